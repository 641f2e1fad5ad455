// The tree's texts name no dummy node but the project's own: first the scan on a small tree, then the
// project itself (the public files under ../shared are not part of it).
#include "testing/house_rules.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>


namespace qor::testing {
namespace {

namespace fs = std::filesystem;

// Made of pieces, so that this file itself holds no such word.
std::string dummy(const std::string& name)
{
    return name + "__" + "XXX";
}

TEST(HouseRules, TheScanFindsEveryOtherDummyNodeAndOnlyThose)
{
    const fs::path root = qor::testing::scratchFolder() / "house_rules";
    writeFile(root / "a/one.cpp", "BO_ 1 M: 8 " + std::string(kOwnDummyNode) + "\nBO_ 2 N: 8 " + dummy("Other") + "\n");
    writeFile(root / "a/two.dbc", " SG_ S : 0|8@1+ (1,0) [0|0] \"\" " + dummy("Other") + "," + dummy("Zed") + "\n");
    writeFile(root / "b/longer.txt", dummy("Other") + "Y " + dummy("xKorvid") + " \\t" + std::string(kOwnDummyNode) + " \\n" + dummy("Tab") + " _" + "_XXX\n");
    writeFile(root / "build/gen.cpp", dummy("Other"));
    writeFile(root / "build-sanitize/gen.cpp", dummy("Other"));
    writeFile(root / ".git/objects/x", dummy("Other"));
    writeFile(root / "b/picture.png", std::string("\0\0", 2) + dummy("Other"));
    EXPECT_EQ(foreignDummyNodes(root), (std::vector<std::string>{
        "a/one.cpp:2: " + dummy("Other"),
        "a/two.dbc:1: " + dummy("Other"),
        "a/two.dbc:1: " + dummy("Zed"),
        "b/longer.txt:1: " + dummy("xKorvid"),
        "b/longer.txt:1: t" + std::string(kOwnDummyNode),
        "b/longer.txt:1: " + dummy("nTab"),
    }));
}

TEST(HouseRules, TheProjectNamesNoDummyNodeButItsOwn)
{
    std::string list;
    for (const std::string& line : foreignDummyNodes(QOR_SOURCE_DIR))
        list += line + "\n";
    EXPECT_EQ(list, "") << "use " << kOwnDummyNode << " in DBC texts";
}

} // namespace
} // namespace qor::testing
