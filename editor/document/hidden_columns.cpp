// The attribute columns the document keeps out of its lists whatever the stored layouts say.
#include "editor/document/sgb_document.h"

#include "editor/adapters/network_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/strings/res_string.h"
#include "editor/userinfo/user_infos.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace editor {

namespace {

// Compared with GetProtocol(), while the next constant is compared with GetProtocolType(): the two
// values belong to different properties and can't be exchanged.
constexpr int kJ1939Protocol = 9;
constexpr int kCanFdProtocolType = 10;
// The attribute definition list's "Comment" column, hidden whenever a database opens.
constexpr int kAttrDefCommentColumn = 6;
constexpr int kAttrDefListKind = 1022;

// The definition whose columns leave only the object lists; it stays among the definitions.
std::string listsOnlyName()
{
    // The name comes from the string resources, so the column is recognised by whatever text the
    // resource holds.
    return VResString(33218).str();
}

// Gives the names to hide by exact match. The list stays empty when the provider cannot save, and
// only the first network decides about "VFrameFormat"; a database without networks never adds it.
std::vector<std::string> namesToHide(const VSgbDatabase& database)
{
    std::vector<std::string> names;
    if (!database.ProviderCanSave())
        return names;
    names = { "DBName", listsOnlyName() };
    const VNetworkAd* first = database.GetFirstNetwork();
    if (first && (first->GetProtocol() == kJ1939Protocol || first->GetProtocolType() == kCanFdProtocolType))
        names.push_back("VFrameFormat");
    return names;
}

} // namespace

// Works out the hidden set from scratch on each call and hands it to every column manager, so a
// definition that no longer qualifies becomes available again.
void VSgbDatabaseDocument::UpdateHiddenColumns()
{
    // The returned value is passed back at the end, so a caller that had already switched
    // immediate updates off finds them still off.
    const bool immediate = EnableImmediateUpdates(false);
    VSgbDatabase& database = GetDatabase();
    const std::vector<std::string> names = namesToHide(database);
    std::set<long> hidden;
    mListsOnlyHidden.clear();
    for (const VAttrDefAd* definition : database.GetAttrDefList()) {
        const std::string name = definition->GetName();
        // The marker matches anywhere in a name and does not depend on namesToHide: "A_Sgb_Sc_B"
        // is hidden even when that list is empty.
        if (std::find(names.begin(), names.end(), name) != names.end() || name.find("_Sgb_Sc_") != std::string::npos)
            hidden.insert(static_cast<long>(definition->GetDbID()->id));
        // Testing the set first keeps mListsOnlyHidden a subset of hidden.
        if (hidden.count(static_cast<long>(definition->GetDbID()->id)) && name == listsOnlyName())
            mListsOnlyHidden.insert(static_cast<long>(definition->GetDbID()->id));
    }
    bool changed = false;
    for (VSgbColumnManager* manager : mUserInfos->GetAllColumnManagers()) {
        // Managers that already hold this set are left alone, so a call that changes nothing does
        // not refresh the views.
        if (manager->GetRuleHiddenDefinitions() == hidden)
            continue;
        manager->SetRuleHiddenDefinitions(hidden);
        changed = true;
    }
    if (changed)
        UpdateAllViews(nullptr, 0, nullptr);
    EnableImmediateUpdates(immediate);
}

void VSgbDatabaseDocument::HideOpeningColumns()
{
    if (!GetDatabase().ProviderCanSave())
        return;
    // The manager may be null, in which case no column is hidden.
    if (VSgbColumnManager* manager = mUserInfos->GetColumnManager(kAttrDefListKind))
        manager->HideFixedColumnOnSetup(kAttrDefCommentColumn);
}

} // namespace editor
