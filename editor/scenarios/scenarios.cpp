#include "editor/scenarios/scenarios.h"

#include "editor/adapters/message_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/checks.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/shell/assertion.h"

#include <algorithm>
#include <unordered_map>
#include <cctype>

namespace editor {

namespace {

constexpr char kScenarioSource[] = "Data\\SgbScenarios";
constexpr int kMessageObjectType = 8;

} // namespace

bool IsValidScenarioName(const std::string& name)
{
    if (name.empty() || name.size() > kMaxScenarioNameLength)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x80 && std::isalnum(u)) || c == '_';
    });
}

std::string MakeScenarioAttrDefName(const std::string& name)
{
    std::string pattern = kScenarioPattern;
    pattern.replace(pattern.find('*'), 1, name);
    return pattern;
}

VSgbScenarioManager::VSgbScenarioManager(VSgbDatabase& database)
    : mDatabase(&database)
    , mName(csUnnamedScenario)
    , mOriginalName(csUnnamedScenario)
{
}

VSgbScenarioManager::VSgbScenarioManager(VSgbDatabase& database, const std::string& name)
    : mDatabase(&database)
    , mName(name)
    , mOriginalName(name)
{
    VAttrDefAd* definition = database.FindAttrDefsByName(kMessageObjectType, MakeScenarioAttrDefName(name));
    if (!definition)
        return;
    const std::vector<VMessageAd*> messages = database.GetMessageAds();
    if (messages.empty())
        return;
    for (VMessageAd* message : messages)
        message->GetAttributeList(); // values are read on demand
    mComment = definition->GetComment();
    std::vector<VAttrValAd*> values;
    // A value made in this run may stand on another adapter of its message (the one it was made
    // through): its message is found by its key.
    std::unordered_map<std::int32_t, VMessageAd*> byId;
    for (VMessageAd* message : messages)
        byId.emplace(message->GetDbID()->id, message);
    for (const VAttrValAd* value : database.CollectAttrValuesOfDef(*definition->GetDbID(), values)) {
        const auto found = byId.find(value->GetRow().objectId.id);
        if (found != byId.end() && *found->second->GetDbID() == value->GetRow().objectId)
            mCycleTimes[found->second] = static_cast<int>(value->GetNumberValue());
    }
}

int VSgbScenarioManager::GetCycleTime(const VMessageAd& message) const
{
    const auto found = mCycleTimes.find(const_cast<VMessageAd*>(&message));
    return found == mCycleTimes.end() ? 0 : found->second;
}

bool VSgbScenarioManager::HasEntry(const VMessageAd& message) const
{
    return mCycleTimes.count(const_cast<VMessageAd*>(&message)) != 0;
}

bool VSgbScenarioManager::IsActive(const VMessageAd& message) const
{
    return !HasEntry(message) || GetCycleTime(message) >= 0;
}

void VSgbScenarioManager::Save(VSgbScenarioDocument& document)
{
    SgbAssert(mName != csUnnamedScenario, "mName != csUnnamedScenario", kScenarioSource, __LINE__);
    if (mOriginalName != csUnnamedScenario)
        DeleteScenarioAttrDef(document, mOriginalName);
    const bool previous = document.DeferUpdates(true);
    VAttrDefAd* definition = document.CreateAttrDef();
    SgbAssert(definition != nullptr, "attrDef", kScenarioSource, __LINE__);
    VAttrDefAd properties(*definition);
    properties.SetName(MakeScenarioAttrDefName(mName));
    properties.SetObjectType(kMessageObjectType);
    properties.SetValueType(0);
    // every value a scenario keeps: -1 for an inactive message, else a cycle time up to the largest
    // 32-bit number
    properties.SetMinMax(-1, 2147483647);
    properties.SetDefaultNumber(0);
    // A comment the text check refuses (a double quote, 256 characters or more) is left as created.
    if (mComment.find('"') == std::string::npos && mComment.size() < 256)
        properties.SetComment(mComment);
    document.AssignAttrDef(*definition, properties);
    for (const auto& [message, cycleTime] : mCycleTimes)
        document.SetAttributeValue(*message, *definition, cycleTime, std::string());
    document.DeferUpdates(previous);
    mOriginalName = mName;
}

int LoadScenarios(VSgbDatabase& database, std::vector<VSgbScenarioManager>& list)
{
    std::vector<VAttrDefAd*> definitions;
    database.CollectAttrDefsBySimilarName(kScenarioPattern, definitions);
    const std::size_t prefix = sizeof kScenarioPrefix - 1;
    for (const VAttrDefAd* definition : definitions) {
        const std::string name = definition->GetName();
        list.emplace_back(database, name.size() > prefix ? name.substr(prefix) : std::string());
    }
    return static_cast<int>(definitions.size());
}

void DeleteScenarioAttrDef(VSgbScenarioDocument& document, const std::string& name)
{
    VAttrDefAd* definition
        = document.GetDatabase().FindAttrDefsByName(kMessageObjectType, MakeScenarioAttrDefName(name));
    if (!definition)
        return;
    const bool previous = document.DeferUpdates(true);
    document.DeleteAttrDef(*definition);
    document.DeferUpdates(previous);
}

VSgbScenarioManager* FindScenarioManager(std::vector<VSgbScenarioManager>& list, const std::string& name)
{
    for (VSgbScenarioManager& manager : list)
        if (manager.GetName() == name)
            return &manager;
    return nullptr;
}

} // namespace editor
