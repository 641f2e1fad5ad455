/*
 * Answers which signals of a message lie inside or outside its signal groups, or carry a given
 * multiplex value, by walking the link lists of the database. The collectors append to the
 * caller's list and never clear it, so a caller who wants only the new results passes an empty
 * one. The ungrouped signals are found by subtracting the grouped ones from all signals of the
 * message. A separate lookup turns transmission-method codes into texts.
 */
#include "editor/document/message_signal_groups.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/strings/res_string.h"

#include <algorithm>
#include <array>

namespace editor {

void CollectUngroupedMessageSignals(const VMessageAd& message, std::vector<VMessageSignalAd*>& list,
    const VSgbDatabase& database, bool nested)
{
    std::vector<VMessageSignalAd*> grouped;
    CollectGroupMessageSignals(message, grouped, database, nested);
    std::vector<VMessageSignalAd*> all;
    database.CollectSignalsOfMessage(message, all);
    // Walking the full list keeps the message's order. With signals A, B, C and only B grouped, A
    // and C are appended.
    for (VMessageSignalAd* messageSignal : all)
        if (std::find(grouped.begin(), grouped.end(), messageSignal) == grouped.end())
            list.push_back(messageSignal);
}

void CollectGroupMessageSignals(const VMessageAd& message, std::vector<VMessageSignalAd*>& list,
    const VSgbDatabase& database, bool nested)
{
    // The const_cast is there only to reach the list getter; the loop changes nothing.
    for (VMessageSignalGroupAd* link : const_cast<VSgbDatabase&>(database).GetMessageSignalGroupList()) {
        // Links are matched by address, so the message must be the database's own object and not a
        // copy.
        if (&link->GetMessageAd() != &message)
            continue;
        VSignalGroupAd& group = link->GetSignalGroupAd();
        database.CollectSignalGroupSignals(group, list);
        if (nested)
            CollectNestedGroupMessageSignals(group, list, database, nested);
    }
}

// Called directly with nested false, it still gives the members of the direct child groups; the
// flag only controls the deeper levels. The recursion ends only if no group is nested, directly or
// through others, in itself.
void CollectNestedGroupMessageSignals(const VDataAdRoot& group, std::vector<VMessageSignalAd*>& list,
    const VSgbDatabase& database, bool nested)
{
    for (VSignalGroupSignalGroupAd* link : const_cast<VSgbDatabase&>(database).GetSignalGroupSignalGroupList()) {
        if (&link->GetParentGroupAd() != &group)
            continue;
        VSignalGroupAd& child = link->GetChildGroupAd();
        database.CollectSignalGroupSignals(child, list);
        if (nested)
            CollectNestedGroupMessageSignals(child, list, database, nested);
    }
}

void CollectMultiplexedMessageSignals(const VMessageAd& message, int multiplexValue,
    std::vector<VMessageSignalAd*>& list, const VSgbDatabase& database)
{
    std::vector<VMessageSignalAd*> all;
    database.CollectSignalsOfMessage(message, all);
    // Both tests are needed: a plain signal is left out even if its stored multiplex value happens
    // to equal the one asked for.
    for (VMessageSignalAd* messageSignal : all)
        if (messageSignal->IsMultiplexedSignal() && messageSignal->GetMultiplexValue() == multiplexValue)
            list.push_back(messageSignal);
}

// The texts are loaded once, on the first call, and the returned reference stays valid until the
// program ends.
const std::string& GetMsgTxMethodText(int code)
{
    // Codes 0 to 5 and 255, then the text of any other code.
    static const std::array<std::string, 8> texts = { VResString(33801).str(), VResString(33795).str(),
        VResString(33796).str(), VResString(33797).str(), VResString(33798).str(), VResString(33799).str(),
        VResString(33800).str(), VResString(33801).str() };
    if (code >= 0 && code <= 5)
        return texts[static_cast<std::size_t>(code)];
    // Code 255 maps to index 6; others, such as 6 or -1, map to index 7, which holds the same text
    // as code 0.
    return code == 255 ? texts[6] : texts[7];
}

} // namespace editor
