// Which objects of a second database correspond to which of this one: the signal key map of the
// comparison and the counterpart maps the copy operations consult.
#include "editor/data/database.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/data/data_ad_list.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace editor {

void VSgbDatabase::BuildSignalCompareMap(std::map<std::string, VSignalAd*>& map) const
{
    std::set<const VSignalAd*> placed;
    for (VMessageSignalAd* mapping : *mMessageSignals) {
        if (!mapping)
            continue;
        VSignalAd& signal = mapping->GetSignalAd();
        placed.insert(&signal);
        map.emplace(signal.GetName() + "#" + mapping->GetMessageAd().GetCompareKey(), &signal);
    }
    for (VSignalAd* signal : *mSignals)
        if (signal && !placed.count(signal))
            map.emplace(signal->GetName(), signal);
}

void VSgbDatabase::BuildMessageSignalMap(std::map<std::string, std::vector<VSignalAd*>>& map) const
{
    for (VMessageAd* message : *mMessages) {
        if (!message)
            continue;
        std::vector<VSignalAd*>& signals = map[message->GetCompareKey()];
        std::vector<VMessageSignalAd*> mappings;
        for (VMessageSignalAd* mapping : CollectSignalsOfMessage(*message, mappings))
            signals.push_back(&mapping->GetSignalAd());
    }
}

void VSgbDatabase::BuildValueTableUsage(
    std::map<std::int32_t, std::int32_t>& tableOfSignal, std::set<std::int32_t>& unassigned) const
{
    std::set<std::int32_t> used;
    for (const VObjectValueTableAd* use : *mObjectValueTables) {
        if (!use)
            continue;
        used.insert(use->GetValueTableKey()->id);
        if (use->GetLinkedObjectType() == 10)
            tableOfSignal.emplace(use->GetObjectKey()->id, use->GetValueTableKey()->id);
    }
    for (const VValueTableAd* table : *mValueTables)
        if (table && !used.count(table->GetDbID()->id))
            unassigned.insert(table->GetDbID()->id);
}

void VSgbDatabase::ClearCounterpartMaps()
{
    mSignalCounterparts = {};
    mValueTableCounterparts.clear();
}

std::int32_t VSgbDatabase::LookupMappedId(std::int32_t id, const std::map<std::int32_t, std::int32_t>& map)
{
    const auto found = map.find(id);
    return found == map.end() ? 0 : found->second;
}

void VSgbDatabase::BuildCounterpartMaps(const VSgbDatabase& other)
{
    ClearCounterpartMaps();
    std::map<std::string, std::vector<VSignalAd*>> ownMessages, otherMessages;
    BuildMessageSignalMap(ownMessages);
    other.BuildMessageSignalMap(otherMessages);
    std::map<std::int32_t, std::int32_t> ownTables, otherTables;
    std::set<std::int32_t> ownUnassigned, otherUnassigned;
    BuildValueTableUsage(ownTables, ownUnassigned);
    other.BuildValueTableUsage(otherTables, otherUnassigned);

    bool pairedAny = false;
    for (const auto& [key, otherSignals] : otherMessages) {
        const auto own = ownMessages.find(key);
        if (otherSignals.empty() || own == ownMessages.end() || own->second.empty())
            continue;
        pairedAny = true;
        std::map<std::string, VSignalAd*> byName;
        for (VSignalAd* signal : own->second)
            byName.emplace(signal->GetName(), signal);
        for (const VSignalAd* otherSignal : otherSignals) {
            const auto match = byName.find(otherSignal->GetName());
            if (match == byName.end())
                continue;
            const std::int32_t otherId = otherSignal->GetDbID()->id;
            mSignalCounterparts.emplace(otherId, match->second);
            const std::int32_t otherTable = LookupMappedId(otherId, otherTables);
            if (otherTable <= 0)
                continue;
            const std::int32_t ownTable = LookupMappedId(match->second->GetDbID()->id, ownTables);
            if (VValueTableAd* table = ownTable > 0 ? FindValueTable({ ownTable, DBSTATUS_S_OK }) : nullptr)
                mValueTableCounterparts.emplace(otherTable, table);
        }
    }
    // Unused value tables of equal names pair once any message has been paired.
    if (!pairedAny)
        return;
    std::map<std::string, VValueTableAd*> unusedByName;
    for (std::int32_t id : ownUnassigned)
        if (VValueTableAd* table = FindValueTable({ id, DBSTATUS_S_OK }))
            unusedByName.emplace(table->GetName(), table);
    for (std::int32_t id : otherUnassigned)
        if (const VValueTableAd* otherTable = other.FindValueTable({ id, DBSTATUS_S_OK })) {
            const auto match = unusedByName.find(otherTable->GetName());
            if (match != unusedByName.end())
                mValueTableCounterparts.emplace(id, match->second);
        }
}

} // namespace editor
