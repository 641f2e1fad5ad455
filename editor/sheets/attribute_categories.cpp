/*
 * Sorts visible attributes into named groups by lists of name patterns, and holds two small
 * helpers for combined show states and stored column widths. GroupAttributesByCategory expands the
 * patterns of each category through CategoryMembers, keeps the resulting name sets, and uses them
 * afterwards to collect what no category took.
 */
#include "editor/sheets/attribute_categories.h"

#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad.h"

#include <cstdint>

namespace editor {

// A pattern ending in '*' matches its text up to the first '*' anywhere in a name, so Gen* takes
// MyGenX too and * alone takes all names. Other patterns enter as they are, even without a
// definition.
std::set<std::string> CategoryMembers(const std::vector<std::string>& patterns, const std::vector<std::string>& definitionNames)
{
    std::set<std::string> members;
    for (const std::string& pattern : patterns) {
        if (pattern.empty() || pattern.back() != '*') {
            members.insert(pattern);
            continue;
        }
        const std::string text = pattern.substr(0, pattern.find('*'));
        for (const std::string& name : definitionNames)
            if (name.find(text) != std::string::npos)
                members.insert(name);
    }
    return members;
}

std::vector<VSgbAttributeGroup> GroupAttributesByCategory(const std::vector<VSgbAttribute*>& attributes,
    const VSgbAttrCategories& categories, const std::vector<std::string>& definitionNames,
    const std::function<bool(const VSgbAttribute&)>& isHidden, const std::string& noCategoryName)
{
    std::vector<VSgbAttributeGroup> groups;
    std::vector<std::set<std::string>> memberSets;
    for (const auto& category : categories) {
        std::set<std::string> members = CategoryMembers(category.second, definitionNames);
        if (members.empty())
            continue;
        VSgbAttributeGroup group { category.first, {} };
        // An attribute may land in several groups.
        for (VSgbAttribute* attribute : attributes)
            if (!isHidden(*attribute) && members.count(attribute->GetAttrDefAd()->GetName()))
                group.attributes.push_back(attribute);
        memberSets.push_back(std::move(members));
        if (!group.attributes.empty())
            groups.push_back(std::move(group));
    }
    VSgbAttributeGroup rest { noCategoryName, {} };
    for (VSgbAttribute* attribute : attributes) {
        if (isHidden(*attribute))
            continue;
        const std::string& name = attribute->GetAttrDefAd()->GetName();
        bool inSome = false;
        for (const auto& members : memberSets)
            inSome = inSome || members.count(name) != 0;
        if (!inSome)
            rest.attributes.push_back(attribute);
    }
    if (!rest.attributes.empty())
        groups.push_back(std::move(rest));
    return groups;
}

// Entries of -1 do not count, and unequal states give 2: {0, -1, 0} yields 0, {0, 1} yields 2, an
// empty list -1.
int CombineShowStates(const std::vector<int>& states)
{
    int combined = -1;
    for (int state : states) {
        if (state == -1)
            continue;
        if (combined == -1)
            combined = state;
        else if (combined != state)
            combined = 2;
    }
    return combined;
}

// Widths below 10, negative ones included, become 20; others keep their low 16 bits, so 65636
// gives 100.
int RestoredAttributeColumnWidth(int stored)
{
    return stored < 10 ? 20 : static_cast<int>(static_cast<std::uint16_t>(stored));
}

} // namespace editor
