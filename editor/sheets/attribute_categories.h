// The Attributes page's grouping: which attribute definitions a category's patterns take, and the
// page's attributes by category, the ones in no category last.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace editor {

class VSgbAttribute;

/// Category name to attribute-name patterns: exact names, or a text followed by '*'.
using VSgbAttrCategories = std::map<std::string, std::vector<std::string>>;

/// A pattern ending in '*' takes every definition name containing the text before its first '*'
/// (case-sensitive); any other pattern is an exact name.
std::set<std::string> CategoryMembers(const std::vector<std::string>& patterns, const std::vector<std::string>& definitionNames);

struct VSgbAttributeGroup
{
    std::string category;
    std::vector<VSgbAttribute*> attributes;
};

/// The categories in map order with the attributes (in the given order) whose names they take, then
/// noCategoryName with the attributes no category takes; hidden attributes appear nowhere and groups
/// without attributes are left out.
std::vector<VSgbAttributeGroup> GroupAttributesByCategory(const std::vector<VSgbAttribute*>& attributes,
    const VSgbAttrCategories& categories, const std::vector<std::string>& definitionNames,
    const std::function<bool(const VSgbAttribute&)>& isHidden, const std::string& noCategoryName);

/// The show state of several attribute columns (each 1 shown in every list, 0 hidden in all, 2 mixed,
/// -1 in no list): -1 when none is in a list, 1 or 0 when all agree, else 2.
int CombineShowStates(const std::vector<int>& states);

/// The layout of the attribute grid kept in the profile: a stored width below 10 restores as 20.
int RestoredAttributeColumnWidth(int stored);

} // namespace editor
