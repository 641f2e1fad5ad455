/*
 * Carries the multiplexing of imported signals into the destination in the form it can hold.
 * ConvertImportedMultiplexing picks the way from the kinds of both databases: copy the extended
 * rows, derive such rows from the plain multiplex values, or build signal groups. The three
 * workers test their own preconditions again and return without changes when these do not hold.
 * New objects and changes go through the destination document, which gets the same done list
 * throughout. The signals must already have been imported, since the work relies on the
 * source-to-destination pairs in data.
 */
#include "editor/options/import_multiplex.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/commands/command.h"
#include "editor/data/database.h"
#include "editor/document/assign_object.h"
#include "editor/document/sgb_document.h"
#include "editor/options/database_kinds.h"
#include "editor/options/import_run.h"

#include <set>
#include <string>

namespace editor {

namespace {

/// A new signal group of the name and type, or null when the destination refuses it.
VSignalGroupAd* CreateSignalGroup(
    VSgbDatabaseDocument& document, const std::string& name, int groupType, VSgbDoneCommands& done)
{
    VSignalGroupAd* group = nullptr;
    // A result type of 120 or more counts as a failure throughout these functions; the pointer is
    // checked as well before it is used.
    if (document.CreateDataAd(group, &done).Type() >= 120 || !group)
        return nullptr;
    // Changes are made on a copy and handed to AssignObject together with done, instead of being
    // written straight into the object.
    VSignalGroupAd named(*group);
    named.SetName(name);
    named.SetGroupKind(groupType);
    document.AssignObject(*group, named, &done);
    return group;
}

// Finds the first multiplexor group link of the message; a null name accepts any group name.
// Messages are compared by address, so the argument must be the database's own object and not a
// copy.
VMessageSignalGroupAd* FindMultiplexorGroupLink(VSgbDatabase& database, const VMessageAd& message, const std::string* name)
{
    for (VMessageSignalGroupAd* link : database.GetMessageSignalGroupList())
        if (&link->GetMessageAd() == &message && link->IsMultiplexorGroup()
            && (!name || link->GetSignalGroupAd().GetName() == *name))
            return link;
    return nullptr;
}

void CreateMultiplexorSignalGroup(VSgbDatabaseDocument& document, VMessageSignalAd& multiplexor, VSgbDoneCommands& done)
{
    VSgbDatabase& database = document.GetDatabase();
    const std::string name = multiplexor.GetSignalAd().GetName() + "_MUX";
    // Makes a repeated import harmless: for a multiplexor "Gear" whose message already has a
    // "Gear_MUX" link, nothing is created.
    if (FindMultiplexorGroupLink(database, multiplexor.GetMessageAd(), &name))
        return;
    VSignalGroupAd* group = CreateSignalGroup(document, name, VSignalGroupAd::Multiplexor, done);
    if (!group)
        return;
    VMessageSignalGroupAd* link = nullptr;
    if (document.CreateDataAd(multiplexor.GetMessageAd(), *group, link, &done).Type() >= 120 || !link)
        return;
    VMessageSignalGroupAd withMultiplexor(*link);
    withMultiplexor.SetMultiplexorSignal(&multiplexor);
    document.AssignObject(*link, withMultiplexor, &done);
}

// Puts the signal into the group for its multiplex value, beneath the message's multiplexor group.
// Signals of one message with the same value share a group, named after the first of them: "Speed"
// with value 3 creates "Speed_MUX_3", and "Torque" with value 3 joins it.
void CreateMultiplexedSignalGroup(VSgbDatabaseDocument& document, VMessageSignalAd& multiplexed, VSgbDoneCommands& done)
{
    VSgbDatabase& database = document.GetDatabase();
    VMessageSignalGroupAd* parentLink = FindMultiplexorGroupLink(database, multiplexed.GetMessageAd(), nullptr);
    // Without a multiplexor group there is nothing to nest under, so the signal gets no group.
    if (!parentLink)
        return;
    VSignalGroupAd& parent = parentLink->GetSignalGroupAd();
    const int value = multiplexed.GetMultiplexValue();
    VSignalGroupAd* group = nullptr;
    for (VSignalGroupSignalGroupAd* nested : database.GetSignalGroupSignalGroupList())
        if (&nested->GetParentGroupAd() == &parent && nested->GetObjectValue() == value) {
            group = &nested->GetChildGroupAd();
            break;
        }
    if (!group) {
        group = CreateSignalGroup(document,
            multiplexed.GetSignalAd().GetName() + "_MUX_" + std::to_string(value), VSignalGroupAd::Multiplexed, done);
        if (!group)
            return;
        VSignalGroupSignalGroupAd* nested = nullptr;
        if (document.CreateDataAd(parent, *group, nested, &done).Type() >= 120 || !nested)
            return;
        // The nested link carries the multiplex value, and the search above finds the group by it.
        // Without this step the next signal with the same value could not be matched to the group.
        VSignalGroupSignalGroupAd withValue(*nested);
        withValue.SetObjectValue(value);
        document.AssignObject(*nested, withValue, &done);
    }
    // Can only match when an existing group was reused; it keeps the signal from being entered
    // twice.
    for (VSignalGroupSignalAd* member : database.GetSignalGroupSignalList())
        if (&member->GetSignalGroupAd() == group && &member->GetMessageSignalAd() == &multiplexed)
            return;
    VSignalGroupSignalAd* member = nullptr;
    document.CreateDataAd(*group, multiplexed, member, &done);
}

} // namespace

void ConvertImportedMultiplexing(VSgbDatabaseDocument& destination, VSgbDatabaseDocument& source,
    const VImportMultiplexData& data, VSgbDoneCommands& done)
{
    const VSgbDatabase& into = destination.GetDatabase();
    const VSgbDatabase& from = source.GetDatabase();
    if (IsDbcDatabase(from) && IsZodDatabase(into)) {
        // A destination that neither holds nor allows extended rows gets signal groups. Otherwise
        // rows are copied if the source has them, and derived from its plain values if not.
        if (!ContainsExtMultiplexRows(into) && !AllowsExtMultiplexRows(into))
            BuildMultiplexSignalGroups(destination, source, data, done);
        else if (ContainsExtMultiplexRows(from))
            CopyExtMultiplexRows(destination, source, data, done);
        else
            ConvertMultiplexingToExtRows(destination, source, data, done);
    } else if (IsZodDatabase(from) && IsZodDatabase(into)) {
        CopyExtMultiplexRows(destination, source, data, done);
    } else if (IsDbcDatabase(from) && IsDbcDatabase(into)) {
        // The remaining pairing, from a ZOD source to a DBC destination, matches no branch and
        // leaves the multiplexing as it is.
        CopyExtMultiplexRows(destination, source, data, done);
    }
}

void BuildMultiplexSignalGroups(VSgbDatabaseDocument& destination, VSgbDatabaseDocument& source,
    const VImportMultiplexData& data, VSgbDoneCommands& done)
{
    const VSgbDatabase& into = destination.GetDatabase();
    if (!IsDbcDatabase(source.GetDatabase()) || !IsZodDatabase(into) || ContainsExtMultiplexRows(into)
        || AllowsExtMultiplexRows(into))
        return;
    // Two passes, because a multiplexed signal looks up its message's multiplexor group. In a
    // single pass, one that came before its multiplexor would find no parent and be left out.
    for (const auto& pair : data.taken)
        if (pair.second->IsMultiplexor())
            CreateMultiplexorSignalGroup(destination, *pair.second, done);
    for (const auto& pair : data.taken)
        if (pair.second->IsMultiplexedSignal())
            CreateMultiplexedSignalGroup(destination, *pair.second, done);
}

void CopyExtMultiplexRows(VSgbDatabaseDocument& destination, VSgbDatabaseDocument& source,
    const VImportMultiplexData& data, VSgbDoneCommands& done)
{
    VSgbDatabase& into = destination.GetDatabase();
    VSgbDatabase& from = source.GetDatabase();
    if (!ContainsExtMultiplexRows(from))
        return;
    // A ZOD destination must hold or allow such rows; any other needs a DBC source and must itself
    // use extended multiplexing.
    const bool allowed = IsZodDatabase(into) ? ContainsExtMultiplexRows(into) || AllowsExtMultiplexRows(into)
                                             : IsDbcDatabase(from) && UsesExtMultiplexing(into);
    if (!allowed)
        return;
    for (VMultiplexExtAd* row : from.GetMultiplexExtList()) {
        VMessageSignalAd* multiplexed = data.CounterpartOf(row->GetMultiplexedSignalAd());
        VMessageSignalAd* multiplexor = data.CounterpartOf(row->GetMultiplexorAd());
        // A row needs both ends in the destination; if either signal has no counterpart there, the
        // row is skipped and the next one is tried.
        if (!multiplexed || !multiplexor)
            continue;
        VMultiplexExtAd* created = nullptr;
        destination.CreateDataAd(*multiplexed, *multiplexor, row->GetValueRangesText(), created, &done);
    }
}

void ConvertMultiplexingToExtRows(VSgbDatabaseDocument& destination, VSgbDatabaseDocument& source,
    const VImportMultiplexData& data, VSgbDoneCommands& done)
{
    const VSgbDatabase& into = destination.GetDatabase();
    if (!IsDbcDatabase(source.GetDatabase()) || !IsZodDatabase(into)
        || !(ContainsExtMultiplexRows(into) || AllowsExtMultiplexRows(into)))
        return;
    // Roles and values are read from the first of each pair, while changes go to the second.
    // Clearing a multiplexor flag below therefore doesn't disturb the tests in later rounds.
    for (const auto& multiplexorPair : data.multiplexing) {
        if (!multiplexorPair.first->IsMultiplexor())
            continue;
        VMessageSignalAd& multiplexor = *multiplexorPair.second;
        // Stays false when the message has no multiplexed signal among the pairs; the multiplexor
        // then has no row to take its role from and keeps its flag.
        bool any = false;
        for (const auto& pair : data.multiplexing) {
            if (!pair.first->IsMultiplexedSignal() || &pair.first->GetMessageAd() != &multiplexorPair.first->GetMessageAd())
                continue;
            const int value = pair.first->GetMultiplexValue();
            // A single value is written as a range with equal ends: 3 becomes "3-3".
            const std::string ranges = std::to_string(value) + "-" + std::to_string(value);
            VMultiplexExtAd* created = nullptr;
            destination.CreateDataAd(*pair.second, multiplexor, ranges, created, &done);
            VMessageSignalAd multiplexed(*pair.second);
            multiplexed.SetMultiplexed(true);
            multiplexed.SetMultiplexValue(value);
            // Assigns only when the flag or value really differs, so an unchanged signal adds no
            // change to done.
            if (!(multiplexed == *pair.second))
                destination.AssignObject(*pair.second, multiplexed, &done);
            any = true;
        }
        // The stored flag: with rows in use the multiplexor role comes from the rows alone.
        if (any && multiplexor.GetRow().multiplexorSignal.value != 0) {
            VMessageSignalAd cleared(multiplexor);
            cleared.SetMultiplexor(false);
            destination.AssignObject(multiplexor, cleared, &done);
        }
    }
}

} // namespace editor
