/*
 * Derives a message's send type from numeric attributes and from its signals' send types, by rules
 * that depend on the OEM profile, and turns consistency entries into validation results on
 * messages. The rules object is chosen once from the profile, and an unlisted profile gets base
 * rules that report no support. Korvid's computation reads the message and its signals directly,
 * while Brannock's lets values on the node-to-message relation take precedence. The consistency
 * run first collects entries from the rules object, then maps severities to result codes, stores
 * the results and lists the affected messages.
 */
#include "editor/collectors/send_type_rules.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/data/data_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/filters/filter.h"
#include "editor/profile/profile.h"
#include "editor/shell/assertion.h"
#include "editor/strings/res_string.h"

#include "platform/ui/ui.h"

#include <algorithm>
#include <map>
#include <set>

namespace editor {

namespace {

constexpr char kRulesSource[] = "Database\\SgbComputeAttributes";
const std::string kSendType = "GenMsgSendType";
const std::string kCycleTime = "GenMsgCycleTime";
const std::string kFastCycleTime = "GenMsgCycleTimeFast";
const std::string kDelayTime = "GenMsgDelayTime";
const std::string kSignalSendType = "GenSigSendType";

/// A number attribute, -1 when the kind has no numeric definition of that name.
int NumberOf(VSgbDatabase& database, int kind, const VSgbKey& object, const std::string& name,
    const VSgbKey& key3 = NoKey())
{
    // The cast drops fractions, so a cycle time of 0.5 reads as 0 and fails the "> 0" tests
    // further down.
    double number = -1;
    database.GetAttrNumberValue(kind, object, name, number, key3, NoKey());
    return static_cast<int>(number);
}

/// The relation's number when a numeric relation definition of the name exists, else the second's.
int RelationFirst(VSgbDatabase& database, int relationKind, const VSgbKey& first, const VSgbKey& second,
    int objectKind, const VSgbKey& object, const std::string& name)
{
    // The call's return value decides, not the number: a relation value of 0 or below still hides
    // the second object's value.
    double number = -1;
    if (database.GetAttrNumberValue(relationKind, first, name, number, second, NoKey()))
        return static_cast<int>(number);
    return NumberOf(database, objectKind, object, name);
}

// Reads the send type set on the signal's place in this message first, then the signal's own, so
// one signal can count differently in two messages.
int MessageSignalSendType(VSgbDatabase& database, const VMessageSignalAd& mapping)
{
    return RelationFirst(
        database, 9, *mapping.GetDbID(), *mapping.GetOptID1(), 10, *mapping.GetOptID1(), kSignalSendType);
}

// Makes an undefined attribute (-1) equal to an explicit 0, for rules that merely ask whether a
// time is set.
int NonNegative(int value)
{
    return value < 0 ? 0 : value;
}

// Gathered by OR over a message's signals, so one matching signal is enough and signal order does
// not matter.
struct SignalFlags
{
    bool cyclic = false;
    bool spontaneous = false;
    bool fast = false;
};

std::string TextOr(int id, const char* fallback)
{
    const std::string text = VResString(id).str();
    return text.empty() ? fallback : text;
}

} // namespace

// No maker.

int VOEMSpecificDLL::CheckConsistency(VSgbDatabase&, std::vector<VOemEntry>&, const VSgbFilter&)
{
    // Zero counts as success; RunOemConsistencyCheck treats a negative result as failure, so these
    // rules simply report nothing.
    return 0;
}

int VOEMSpecificDLL::ComputeRelationSendType(VSgbDatabase&, const VNodeTxMsgAd&, const std::string&)
{
    // 255 is the key that GetSendTypeName below shows as no OEM support, distinct from 0 for not
    // available.
    return 255;
}

int VOEMSpecificDLL::ComputeMessageSendType(VSgbDatabase&, const VMessageAd&, const std::string&)
{
    return 255;
}

const std::string& VOEMSpecificDLL::GetSendTypeName(int value) const
{
    // Built on the first call and kept, so returned references stay valid and resource texts are
    // not looked up again. Key 0 must stay in the map because unknown values fall back to it.
    static const std::map<int, std::string> names = {
        { 0, TextOr(33801, "<n.a.>") },
        { 1, TextOr(33795, "Undefined") },
        { 2, TextOr(33796, "Mixed") },
        { 3, TextOr(33797, "FastIfActive") },
        { 4, TextOr(33798, "Periodic") },
        { 5, TextOr(33799, "Direct") },
        { 255, TextOr(33800, "No OEM IL support") },
    };
    const auto found = names.find(value);
    return found == names.end() ? names.at(0) : found->second;
}

int VOEMSpecificDLL::GetMessageCycleTime(
    VSgbDatabase& database, const VMessageAd& message, const std::string& name)
{
    return NonNegative(NumberOf(database, 8, *message.GetDbID(), name));
}

std::unique_ptr<VOEMSpecificDLL> VOEMSpecificDLL::Create(int oemProfile)
{
    // The default branch still returns an object, so the result is not null for any profile
    // number.
    switch (oemProfile) {
    case 0:
        return std::make_unique<VKorvidSpecifics>();
    case 1:
        return std::make_unique<VCastellSpecifics>();
    case 2:
        return std::make_unique<VBrannockSpecifics>();
    default:
        return std::make_unique<VOEMSpecificDLL>();
    }
}

VOEMSpecificDLL& VOEMSpecificDLL::Instance()
{
    // The profile is read on the first call; changing it later does not replace the rules object,
    // which all callers share.
    static const std::unique_ptr<VOEMSpecificDLL> sInstance = Create(GetSgbProfile().GetOEMProfile());
    SgbAssert(sInstance != nullptr, "sInstance", kRulesSource, __LINE__);
    return *sInstance;
}

// Korvid and Castell.

bool VKorvidSpecifics::IsPeriodicMsgSendType(int type) const
{
    return type == 0 || type == 2 || type == 5;
}

bool VKorvidSpecifics::IsCyclicSigSendType(int type) const
{
    return type == 0;
}

// Overlaps with the fast types 5 and 6, so such a signal sets both flags. An undefined type (-1)
// matches none of Korvid's signal tests.
bool VKorvidSpecifics::IsSpontaneousSigSendType(int type) const
{
    return type >= 1 && type <= 6;
}

bool VKorvidSpecifics::IsRepeatedSigSendType(int type) const
{
    return type == 2 || type == 4 || type == 6;
}

bool VKorvidSpecifics::IsFastSigSendType(int type, int, int) const
{
    return type == 5 || type == 6;
}

int VKorvidSpecifics::ComputeMessageSendType(
    VSgbDatabase& database, const VMessageAd& message, const std::string& name)
{
    if (name != kSendType)
        return 255;
    const VSgbKey& key = *message.GetDbID();
    const int type = NumberOf(database, 8, key, kSendType);
    // Without a numeric send type on the message the signals are not examined, and the answer is
    // 0, not available.
    if (type < 0)
        return 0;
    const int cycle = NonNegative(NumberOf(database, 8, key, kCycleTime));
    const int fast = NonNegative(NumberOf(database, 8, key, kFastCycleTime));
    const bool periodic = IsPeriodicMsgSendType(type);
    SignalFlags flags;
    std::vector<VSignalAd*> signals;
    for (const VSignalAd* signal : database.CollectSignalsInMessage(message, signals)) {
        // Reads the signal's own attribute, without the per-message value that
        // MessageSignalSendType would prefer.
        const int s = NumberOf(database, 10, *signal->GetDbID(), kSignalSendType);
        flags.cyclic |= IsCyclicSigSendType(s);
        flags.spontaneous |= IsSpontaneousSigSendType(s);
        IsRepeatedSigSendType(s);
        flags.fast |= IsFastSigSendType(s, cycle, fast);
    }
    // Spontaneous is tested before fast. With Korvid's tests, message type 0 and signals of type 0
    // give 4; adding a signal of type 5 sets fast and spontaneous and gives 2. Message type 1 with
    // a signal of type 3 gives 5, and with no typed signals 1.
    if (periodic || flags.cyclic || flags.fast)
        return flags.spontaneous ? 2 : flags.fast ? 3 : 4;
    return flags.spontaneous ? 5 : 1;
}

int VKorvidSpecifics::GetMessageCycleTime(
    VSgbDatabase& database, const VMessageAd& message, const std::string& name)
{
    // Narrower than the base, which reads whatever attribute is named: asking for the fast cycle
    // time yields 255 here.
    if (name != kCycleTime)
        return 255;
    return VOEMSpecificDLL::GetMessageCycleTime(database, message, name);
}

bool VCastellSpecifics::IsSpontaneousSigSendType(int type) const
{
    return (type >= 1 && type <= 5) || type == 7;
}

bool VCastellSpecifics::IsRepeatedSigSendType(int type) const
{
    return type == 2 || type == 4 || type == 7;
}

// Both times must be set as well: type 5 with times 100 and 20 is fast, with 100 and 0 it is not,
// though it still counts as spontaneous.
bool VCastellSpecifics::IsFastSigSendType(int type, int cycleTime, int fastCycleTime) const
{
    return (type == 5 || type == 7) && cycleTime > 0 && fastCycleTime > 0;
}

// Brannock.

namespace {

/// A message attribute as a Brannock rule reads it: the relation's when it has a numeric
/// definition, else the message's.
struct BrannockReader
{
    // The reader holds references and a pointer and owns nothing, so it must not outlive the call
    // that builds it.
    VSgbDatabase& database;
    const VNodeTxMsgAd* relation; ///< null: the message alone
    const VMessageAd& message;

    int Message(const std::string& name) const
    {
        // A relation value hides the message's even when it is 0, so one sender can switch off a
        // flag that the message sets for the others.
        if (relation)
            return RelationFirst(
                database, 35, relation->GetNodeKey(), relation->GetMessageKey(), 8, *message.GetDbID(), name);
        return NumberOf(database, 8, *message.GetDbID(), name);
    }
};

int BrannockSendType(const VKorvidSpecifics& rules, const BrannockReader& read, const std::string& name)
{
    if (name != kSendType)
        return 255;
    // These three tests come before the send type and return without looking at signals; the first
    // match wins, so a message with both of the first two flags gives 100. Testing for > 0 treats
    // undefined (-1) like 0.
    if (read.Message("NetworkInitializationCommand") > 0)
        return 100;
    if (read.Message("NmMessage") > 0)
        return 101;
    if (read.Message("DiagRequest") > 0 || read.Message("DiagResponse") > 0)
        return 102;
    const int type = read.Message(kSendType);
    if (type < 0)
        return 0;
    const int cycle = NonNegative(read.Message(kCycleTime));
    const int fast = NonNegative(read.Message(kFastCycleTime));
    const bool periodic = rules.IsPeriodicMsgSendType(type);
    SignalFlags flags;
    std::vector<VMessageSignalAd*> mappings;
    for (const VMessageSignalAd* mapping : read.database.CollectSignalsOfMessage(read.message, mappings)) {
        const int s = MessageSignalSendType(read.database, *mapping);
        flags.cyclic |= rules.IsCyclicSigSendType(s);
        flags.spontaneous |= rules.IsSpontaneousSigSendType(s);
        rules.IsRepeatedSigSendType(s);
        flags.fast |= rules.IsFastSigSendType(s, cycle, fast);
    }
    // Fast outranks spontaneous here, the reverse of Korvid's order: a periodic message with both
    // flags gives 3, not 2. Fast also gives 3 without any periodic part.
    if (periodic || flags.cyclic)
        return flags.fast ? 3 : flags.spontaneous ? 2 : 4;
    return flags.fast ? 3 : flags.spontaneous ? 5 : 1;
}

} // namespace

int VBrannockSpecifics::ComputeRelationSendType(
    VSgbDatabase& database, const VNodeTxMsgAd& relation, const std::string& name)
{
    return BrannockSendType(*this, BrannockReader { database, &relation, relation.GetMessageAd() }, name);
}

int VBrannockSpecifics::ComputeMessageSendType(
    VSgbDatabase& database, const VMessageAd& message, const std::string& name)
{
    // With no relation, values set for a particular sender are not seen, so the result can differ
    // from ComputeRelationSendType for the same message.
    return BrannockSendType(*this, BrannockReader { database, nullptr, message }, name);
}

const std::string& VBrannockSpecifics::GetSendTypeName(int value) const
{
    // 255 has no entry, so the value returned for other attribute names is shown as "not
    // available".
    static const std::map<int, std::string> names = {
        { 0, "not available" },
        { 1, "undefined" },
        { 2, "event periodic" },
        { 3, "enabled periodic" },
        { 4, "fixed periodic" },
        { 5, "event" },
        { 100, "Net init" },
        { 101, "NM" },
        { 102, "Diag" },
    };
    const auto found = names.find(value);
    return found == names.end() ? names.at(0) : found->second;
}

// Works per sending relation, not per message: a message with two senders is checked twice, each
// time with that sender's values, and both sets of entries point to the same message.
int VBrannockSpecifics::CheckConsistency(
    VSgbDatabase& database, std::vector<VOemEntry>& entries, const VSgbFilter& filter)
{
    const std::string caption = "Pelm message attribute error";
    VSgbDataAdList<VNodeTxMsgAd>& list = database.GetNodeTxMsgList();
    // Copies the pointers, so the loop does not depend on the list staying unchanged; the
    // relations themselves are not copied.
    const std::vector<VNodeTxMsgAd*> relations(list.begin(), list.end());
    for (const VNodeTxMsgAd* relation : relations) {
        if (!relation || !filter(*relation))
            continue;
        const int derived = ComputeRelationSendType(database, *relation, kSendType);
        // Network initialization, NM and diagnostic messages are exempt from the signal and timing
        // checks below.
        if (derived == 100 || derived == 101 || derived == 102)
            continue;
        VMessageAd& message = relation->GetMessageAd();
        // Captures the current message by reference, so it is valid for this iteration alone.
        auto add = [&](int severity, const std::string& text) {
            entries.push_back(VOemEntry { severity, &message, caption, text });
        };
        // Each string serves as flag and as text: non-empty means at least one such signal, and
        // every line starts with a line break so it can be appended straight to a sentence.
        std::string none, cyclic, ifActive, event;
        std::vector<VMessageSignalAd*> mappings;
        for (const VMessageSignalAd* mapping : database.CollectSignalsOfMessage(message, mappings)) {
            const int s = MessageSignalSendType(database, *mapping);
            const std::string line = "\n" + mapping->GetName();
            // Types 1 to 4 end up as event; an undefined type (-1) or one above 6 lands in the
            // first group.
            if (s < 0 || s > 6)
                none += line + " (no send type)";
            else if (s == 0)
                cyclic += line + " (cyclic)";
            else if (s == 5 || s == 6)
                ifActive += line + " (ifActive)";
            else
                event += line + " (event)";
        }
        const BrannockReader read { database, relation, message };
        // The raw attribute, not the derived type, selects the checks; an undefined one (-1)
        // reaches the default case.
        const int type = read.Message(kSendType);
        // The starting values suit case 0, and the other cases change just what differs.
        bool periodic = true;
        bool checkCycle = true;
        bool checkFast = false;
        bool checkDelay = false;
        switch (type) {
        case 0:
            if (!event.empty() || !ifActive.empty())
                add(8,
                    "FixedPeriodic message should not contain signals with send type event or ifActive."
                        + event + ifActive);
            break;
        case 1:
            periodic = false;
            checkDelay = true;
            if (event.empty())
                add(8, "Event message should contain signals with send type event.");
            if (!cyclic.empty() || !ifActive.empty() || !none.empty())
                add(8,
                    "Event message should not contain signals with send type cylic, ifActive or no send type."
                        + cyclic + ifActive + none);
            break;
        case 2:
            // The ordinary cycle time is not checked for this type; the fast one is required
            // instead.
            checkCycle = false;
            checkFast = true;
            if (ifActive.empty())
                add(8, "EnabledPeriodic message should contain signals with send type ifActive.");
            if (!event.empty() || !cyclic.empty() || !none.empty())
                add(8,
                    "EnabledPeriodic message should not contain signals with send type event, cyclic or no "
                    "send "
                    "type."
                        + event + cyclic + none);
            break;
        case 5:
            // Periodic stays true, so this type needs both a cycle time and a delay time. Its
            // signal findings carry severity 16, where the other types use 8.
            checkDelay = true;
            if (event.empty())
                add(16, "EventPeriodic message should contain signals with send type event.");
            if (!ifActive.empty())
                add(16,
                    "EventPeriodic message should not contain signals with send type ifActive." + ifActive);
            break;
        default:
            checkCycle = false;
            add(16, "Message send type not defined for Brannock NOS.\r\nCheck attribute " + kSendType + ".");
            break;
        }
        if (checkCycle) {
            const int cycle = read.Message(kCycleTime);
            if (periodic && cycle <= 0)
                add(16,
                    "Message cycle time must be defined for periodic message.\r\nSet attribute " + kCycleTime
                        + " to value > 0.");
            if (!periodic && cycle != 0)
                add(8,
                    "Message cycle time has no effect for non-periodic message.\r\nSet attribute "
                        + kCycleTime + " to 0.");
        }
        if (checkFast && read.Message(kFastCycleTime) <= 0)
            add(16,
                "Message cycle time \"fast\" must be defined for enabled periodic message.\r\nSet attribute "
                    + kFastCycleTime + " to value > 0.");
        if (checkDelay && read.Message(kDelayTime) <= 0)
            add(16,
                "Message delay time must be defined for message with send type event or event "
                "periodic.\r\nSet "
                "attribute "
                    + kDelayTime + " to value > 0.");
    }
    return 0;
}

// Taking the findings over.

void RunOemConsistencyCheck(VOEMSpecificDLL& rules, VSgbDatabase& database, std::vector<VMessageAd*>& out,
    const VSgbFilter& filter, std::vector<VOemFinding>* findings)
{
    // Entries are collected separately, so on failure neither the messages nor the caller's lists
    // have been touched.
    std::vector<VOemEntry> entries;
    if (rules.CheckConsistency(database, entries, filter) < 0) {
        platform::ui::messageBox("OEM consistency check failed!", {}, platform::ui::MB_OK);
        return;
    }
    // Covers this run alone: a message already in the caller's list from before is appended again.
    std::set<VMessageAd*> objects;
    for (const VOemEntry& entry : entries) {
        if (entry.severity <= 0 || !entry.object)
            continue;
        // Severities 1 to 8 give 31, 9 to 16 give 106, 17 to 24 give 229 and higher ones 244;
        // Brannock's 8 and 16 therefore become 31 and 106.
        const int code = entry.severity <= 8 ? 31
            : entry.severity <= 16           ? 106
            : entry.severity < 25            ? 229
                                             : 244;
        VValidationResult finding(code);
        finding.AddParam(entry.caption).AddParam(entry.text);
        // Fetched anew for each entry because the add below changes what is held. An equal result,
        // say from a second sender of the same message, is not stored twice.
        const std::vector<VValidationResult>& held = entry.object->GetValidationResult().GetEntries();
        if (std::find(held.begin(), held.end(), finding) == held.end())
            entry.object->AddValidationEntry(finding);
        // Receives the finding even when the message already held an equal one, so it can have
        // more entries than were stored.
        if (findings)
            findings->push_back({ entry.object, finding });
        // In the order of the findings, each message once.
        if (objects.insert(entry.object).second)
            out.push_back(entry.object);
    }
}

void RunOemConsistencyCheck(VSgbDatabase& database, std::vector<VMessageAd*>& out, const VSgbFilter& filter)
{
    // Uses the shared rules for the current profile; null means the findings are not returned
    // separately.
    RunOemConsistencyCheck(VOEMSpecificDLL::Instance(), database, out, filter, nullptr);
}

} // namespace editor
