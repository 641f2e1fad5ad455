/*
 * Checks a database document for consistency and lists the findings. Fill drives the whole: it
 * calls Retrieve, which settles the filter, runs the maker's rules and then one collector per kind
 * of object, and turns the collected objects into rows and counts for the title. The findings are
 * held by the data objects themselves; the lists between the two steps hold only pointers to them.
 * Retrieve and Fill must agree on which kinds the database has, so both ask CheckKindsOf.
 */
#include "editor/checkview/check_results.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/checkview/check_list.h"
#include "editor/checkview/result_rows.h"
#include "editor/collectors/collectors.h"
#include "editor/collectors/send_type_rules.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/document/sgb_document.h"
#include "editor/filters/filter.h"
#include "editor/settings/accessors.h"
#include "editor/shell/assertion.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/group_views.h"
#include "editor/viewdata/value_table_views.h"
#include "editor/viewdata/vehicle_views.h"
#include "editor/viewdata/view_factory.h"
#include "editor/shell/wait_cursor.h"

#include <algorithm>
#include <type_traits>

namespace editor {

namespace {

constexpr int kCheckListKind = 30;

// Stands in for the stored widths when there are no application settings. It starts empty, so the
// first Fill puts the default widths in, and it keeps them until the program ends.
std::vector<int>& OwnCheckColumnWidths()
{
    static std::vector<int> widths;
    return widths;
}

template <typename Ad> std::unique_ptr<VSgbViewDataRoot> MakeCheckRowView(VSgbDatabaseDocument& document, Ad& adapter)
{
    return CreateViewFor(document, adapter, kCheckListKind);
}

// An entry counts as known only when both code and parameters match; the same code with other
// parameters is added as a further entry.
void AddFindingOnce(VDataAdRoot& object, const VValidationResult& finding)
{
    const std::vector<VValidationResult>& held = object.GetValidationResult().GetEntries();
    const bool known = std::any_of(held.begin(), held.end(), [&finding](const VValidationResult& entry) {
        return entry.Code() == finding.Code() && entry.Params() == finding.Params();
    });
    if (!known)
        object.AddValidationEntry(finding);
}

// One kind's retrieval: the collector's objects with their fresh results, the maker's findings added
// to them again, then the flagged objects the collector did not list, with the maker's findings alone.
template <typename Ad, typename Collect>
void RetrieveCheckKind(std::vector<Ad*>& list, Collect collect, std::vector<VDataAdRoot*>& flagged,
    const std::vector<VSgbMakerFinding>& findings, bool takeFlagged)
{
    list.clear();
    collect(list);
    // Returns before the flagged objects are taken. Rules that flag an object must therefore also
    // give a finding, or the flagged list is not empty at the end of Retrieve and its assertion
    // fails.
    if (findings.empty())
        return;
    for (Ad* adapter : list)
        for (const VSgbMakerFinding& finding : findings)
            if (finding.object == adapter)
                AddFindingOnce(*adapter, finding.entry);
    if (!takeFlagged)
        return;
    // Marks where the collector's objects end. Only the objects after it get a new result set;
    // replacing the set of an earlier one would lose what its collector found.
    const std::size_t before = list.size();
    TakeOEMFlaggedAdapters(list, flagged);
    for (std::size_t i = before; i < list.size(); ++i) {
        VValidationResultSet own;
        for (const VSgbMakerFinding& finding : findings)
            if (finding.object == list[i])
                own.Add(finding.entry);
        // Replaces whatever the object held before, so findings do not pile up when the check runs
        // again.
        list[i]->SetValidationResult(own);
    }
}

} // namespace

// With a line feed as the cut, "ab\ncd" becomes "ab...". A text that starts with the cut becomes
// "..." alone, and one without it comes back unchanged.
std::string TruncateAtChar(const std::string& text, char cut)
{
    const std::size_t at = text.find(cut);
    if (at == std::string::npos)
        return text;
    return text.substr(0, at) + "...";
}

VSgbCheckOptions CurrentCheckOptions()
{
    VSgbCheckOptions options;
    // Without application settings the defaults of VSgbCheckOptions apply.
    if (!FindEditorAppSettings())
        return options;
    const auto& flags = GetConsistencyCheckViewOptions().flags;
    // The position in this array ties each option to the stored flag of the same index. The
    // assertion below compares only the number of entries, so a new option has to be put at the
    // matching place by hand.
    bool* targets[] = { &options.showInfo, &options.showWarnings, &options.showErrors, &options.nodes,
        &options.messages, &options.signals, &options.networks, &options.others, &options.values,
        &options.rxTxRelation, &options.signalArrangement, &options.compatibility, &options.missingConnections,
        &options.manufacturerSpecific, &options.valueRangeViolations, &options.systemMessages, &options.messageDlc,
        &options.signalLengths, &options.indicateUnmappedObjects };
    static_assert(sizeof targets / sizeof targets[0] == ConsistencyCheckViewOptions::FlagCount);
    for (std::size_t i = 0; i < flags.size(); ++i)
        *targets[i] = flags[i];
    return options;
}

VSgbCheckKindsPresent CheckKindsOf(VSgbDatabase& database)
{
    VSgbCheckKindsPresent present;
    present.envVars = database.HasEnvVars();
    present.vehicles = database.HasVehicleTable();
    // Groups are checked only when the database has a group table and its provider cannot save.
    present.groups = database.HasGroupTable() && !database.ProviderCanSave();
    return present;
}

// For callers that need only the flagged objects; the findings themselves are dropped.
void CheckOEMConsistency(VSgbDatabase& database, std::vector<VDataAdRoot*>& flagged, const VSgbFilter& filter)
{
    std::vector<VSgbMakerFinding> findings;
    RunMakerRules(database, filter, flagged, findings);
}

void RunMakerRules(VSgbDatabase& database, const VSgbFilter& filter, std::vector<VDataAdRoot*>& flagged,
    std::vector<VSgbMakerFinding>& findings)
{
    // The rules deliver message pointers, and a vector of those does not convert to one of base
    // pointers. They are collected here and converted one by one on insertion. Both outputs are
    // appended to, not cleared.
    std::vector<VMessageAd*> messages;
    std::vector<VOemFinding> found;
    RunOemConsistencyCheck(VOEMSpecificDLL::Instance(), database, messages, filter, &found);
    flagged.insert(flagged.end(), messages.begin(), messages.end());
    for (const VOemFinding& finding : found)
        findings.push_back({ finding.object, finding.entry });
}

std::string CheckViewTitle(const VSgbCheckCounts& counts)
{
    // With 5 findings of which the options show 3, the title names both numbers, 3 first; when all
    // are shown the plain title is enough.
    if (counts.shown == counts.found)
        return VResString(1191).str();
    return VResString(33850).ArgInt(counts.shown).ArgInt(counts.found).str();
}

// The caller gets a reference to the stored widths, so what it writes there is kept for the next
// view.
std::vector<int>& CheckViewColumnWidths()
{
    if (VSgbAppSettings* settings = FindEditorAppSettings())
        return settings->ColumnWidths("VSgbValidationResultListView_ColWidths");
    return OwnCheckColumnWidths();
}

const std::vector<int>& DefaultCheckViewColumnWidths()
{
    // One width per column. The number has to match the titles in Fill, which resets the widths
    // whenever the two differ.
    static const std::vector<int> widths = { 100, 250, 250, 150, 150 };
    return widths;
}

// ---------------------------------------------------------------------------------------------------

VSgbCheckResults::VSgbCheckResults(VSgbDatabaseDocument& document)
    : makerRules(RunMakerRules)
    , mDocument(document)
{
}

// Gives back the reference that TakeFilter took on the filter's network; there is none when the
// filter is of another kind or the network has gone.
VSgbCheckResults::~VSgbCheckResults()
{
    if (mFilterNetwork)
        mFilterNetwork->Release();
}

void VSgbCheckResults::TakeFilter()
{
    VSgbDatabase& database = mDocument.GetDatabase();
    // The document's pending filter is taken once, on the first call, and must be there by then.
    // Later calls keep it and only check whether its network still exists.
    if (!mFilter) {
        mFilter = mDocument.TakePendingFilter();
        SgbAssert(mFilter != nullptr, "mFilter", kCheckViewSource, 322);
        if (const auto* network = dynamic_cast<const VSgbFilterNetwork*>(mFilter.get())) {
            mFilterNetwork = &network->GetNetwork();
            // The own reference keeps the network object alive after the database drops it, so the
            // pointer can still be looked up on the next retrieval.
            mFilterNetwork->AddRef();
        }
    }
    if (mFilterNetwork) {
        VSgbDataAdList<VNetworkAd>& networks = database.GetNetworkList();
        if (std::find(networks.begin(), networks.end(), mFilterNetwork) == networks.end()) {
            // The network is gone: the view covers nothing from now on.
            mFilter = std::make_unique<VSgbFilterNone>(database);
            // Released only after the filter that refers to the network has been replaced. With
            // the pointer cleared, later calls skip the lookup and the empty filter stays.
            mFilterNetwork->Release();
            mFilterNetwork = nullptr;
        }
    }
}

void VSgbCheckResults::Retrieve()
{
    const VSgbWaitCursor wait;
    VSgbDatabase& database = mDocument.GetDatabase();
    database.LinkMultiplexExtensions();
    TakeFilter();
    const VSgbFilter& filter = *mFilter;
    const VSgbCheckKindsPresent present = CheckKindsOf(database);

    std::vector<VDataAdRoot*> flagged;
    std::vector<VSgbMakerFinding> findings;
    // The rules can be exchanged or left empty; without them the lists hold only what the
    // collectors find.
    if (makerRules)
        makerRules(database, filter, flagged, findings);

    VSgbCheckKindLists& k = mLists;
    auto run = [&](auto& list, auto collector, bool condition, bool takeFlagged = true) {
        // A skipped kind keeps its list from an earlier retrieval, whose pointers may be out of
        // date. Fill must therefore skip it under the same condition.
        if (!condition)
            return;
        RetrieveCheckKind(
            list, [&](auto& out) { collector(database, out, filter); }, flagged, findings, takeFlagged);
    };
    run(k.attrDefs, ValidateAttrDefs, true);
    run(k.envVars, ValidateEnvVars, present.envVars);
    run(k.valueTables, ValidateValueTables, true);
    run(k.signals, ValidateSignals, true);
    run(k.messages, ValidateMessages, true);
    run(k.nodes, ValidateNodes, true);
    run(k.controlUnits, ValidateControlUnits, true);
    run(k.controlUnitNodes, ValidateControlUnitNodes, true);
    run(k.controlUnitEnvVars, ValidateControlUnitEnvVars, present.envVars);
    run(k.networks, ValidateNetworks, true);
    run(k.vehicles, ValidateVehicles, present.vehicles);
    run(k.messageSignals, ValidateMessageSignals, true);
    run(k.nodeRxSignals, ValidateNodeRxSignals, true);
    run(k.nodeRxSigs, ValidateNodeRxSigs, true);
    run(k.nodeTxSigs, ValidateNodeTxSigs, true);
    run(k.nodeTxMsgs, ValidateNodeTxMsgs, true);
    run(k.networkNodes, ValidateNetworkNodes, true);
    run(k.vehicleNetworks, ValidateVehicleNetworks, present.vehicles);
    run(k.vehicleControlUnits, ValidateVehicleControlUnits, present.vehicles);
    run(k.nodeGroups, ValidateNodeGroups, present.groups);
    run(k.nodeGroupNodes, ValidateNodeGroupNodes, present.groups);
    run(k.networkNodeGroups, ValidateNetworkNodeGroups, present.groups);
    // This kind takes no flagged objects: the maker's findings go only to objects that its
    // collector lists.
    run(k.signalSubsignals, ValidateSignalSubsignals, true, false);
    run(k.valueDescriptions, ValidateValueDescriptions, true);

    // Each run takes the flagged objects of its kind out of the shared list. One that is left
    // belongs to a kind that was not run or does not take any.
    SgbAssert(flagged.empty(), "invalidOEMList.size() == 0", kCheckViewSource, 418);
}

VSgbCheckCounts VSgbCheckResults::Fill(VSgbCheckList& list, const VSgbCheckOptions& options)
{
    Retrieve();
    const std::vector<std::string> titles = { VResString(33311).str(), VResString(33214).str(),
        VResString(33189).str(), VResString(33313).str(), VResString(33314).str() };
    std::vector<int>& widths = CheckViewColumnWidths();
    // Widths not yet stored, or stored for another number of columns, give way to the defaults. As
    // widths is a reference, this also changes the stored ones.
    if (widths.size() != titles.size())
        widths = DefaultCheckViewColumnWidths();
    list.DeleteAllItemsAndColumns();
    list.InsertListColumns(titles, widths);

    const VSgbCheckKindsPresent present = CheckKindsOf(mDocument.GetDatabase());
    int okCount = 0;
    int total = 0;
    const VSgbCheckKindLists& k = mLists;
    // Adds one kind's rows and counts all its objects, also those that get no row. The adapter
    // type comes from the list's element type, so one lambda serves every kind.
    auto add = [&](const auto& objects, bool condition) {
        if (!condition)
            return;
        using Ad = std::remove_pointer_t<typename std::decay_t<decltype(objects)>::value_type>;
        AddResultRows<Ad>(list, mDocument, objects, okCount, options, MakeCheckRowView<Ad>);
        total += static_cast<int>(objects.size());
    };
    add(k.attrDefs, true);
    add(k.envVars, present.envVars);
    add(k.valueTables, true);
    add(k.signals, true);
    add(k.messages, true);
    add(k.nodes, true);
    add(k.controlUnits, true);
    add(k.controlUnitNodes, true);
    add(k.controlUnitEnvVars, present.envVars);
    add(k.networks, true);
    add(k.vehicles, present.vehicles);
    add(k.messageSignals, true);
    add(k.nodeRxSignals, true);
    add(k.nodeRxSigs, true);
    add(k.nodeTxSigs, true);
    add(k.nodeTxMsgs, true);
    add(k.networkNodes, true);
    add(k.vehicleNetworks, present.vehicles);
    add(k.vehicleControlUnits, present.vehicles);
    add(k.nodeGroups, present.groups);
    add(k.nodeGroupNodes, present.groups);
    add(k.networkNodeGroups, present.groups);
    add(k.valueDescriptions, true);
    add(k.signalSubsignals, true);

    VSgbCheckCounts counts;
    // With 40 objects of which 33 are counted as in order, 7 are found. The list was emptied
    // above, so its item count is the number of rows shown, which the options can make smaller.
    counts.found = total - okCount;
    counts.shown = list.GetItemCount();
    list.SetTitle(CheckViewTitle(counts));
    list.RedrawNow();
    return counts;
}

} // namespace editor
