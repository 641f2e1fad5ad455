// The texts of the tree's branches, by branch number.
#include "editor/data/data_ad_templates.h"

#include "editor/strings/res_string.h"

#include <map>

namespace editor {
namespace {

struct BranchTextId
{
    int branch;
    unsigned id;
};

constexpr BranchTextId kBranchTexts[] = {
    { 38, 33170 },
    { 1000, 32875 },
    { 1001, 32874 },
    { 1002, 32870 },
    { 1003, 32865 },
    { 1004, 32878 },
    { 1005, 32871 },
    { 1006, 32872 },
    { 1007, 32873 },
    { 1008, 32881 },
    { 1009, 32876 },
    { 1010, 32877 },
    { 1011, 32867 },
    { 1012, 32873 },
    { 1014, 33416 },
    { 1015, 32867 },
    { 1016, 32866 },
    { 1019, 32868 },
    { 1020, 32869 },
    { 1021, 32880 },
    { 1022, 32864 },
    { 1023, 32878 },
    { 1024, 33557 },
    { 1025, 33556 },
    { 1026, 32879 },
    { 1027, 33890 },
    { 1028, 32867 },
    { 1029, 32873 },
};

} // namespace

const std::string& BranchText(int branch)
{
    static std::map<int, std::string> texts;
    auto found = texts.find(branch);
    if (found != texts.end())
        return found->second;
    std::string text;
    for (const BranchTextId& entry : kBranchTexts)
        if (entry.branch == branch)
            text = VResString(entry.id).str();
    return texts.emplace(branch, text).first->second;
}

} // namespace editor
