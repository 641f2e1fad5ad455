// Tests of the version record reader.
#include "vork/process/version_info.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace vork;

namespace {

using Numbers = std::array<std::uint32_t, 4>;

} // namespace

TEST(VersionInfo, ProgramRecordGivesNumbersAndStrings)
{
    std::unique_ptr<VersionInfo> info = VersionInfo::forProgram();
    ASSERT_TRUE(info->isValid());
    EXPECT_EQ(info->fileVersion(), (Numbers {4, 1, 2, 77})); // major, minor, patch, build
    EXPECT_EQ(info->buildDateTime(), String("2024-05-06 07:08:09"));
    EXPECT_EQ(info->string(String("FileVersion")), String("4.1.2.77"));
    EXPECT_EQ(info->string(String("fileversion")), String("4.1.2.77"));
    EXPECT_EQ(info->string(String("FileDescription")), String("vork_process_tests"));
    EXPECT_TRUE(info->string(String("NoSuchKey")).empty());
    EXPECT_TRUE(info->string(String("")).empty());
    EXPECT_TRUE(info->string(String(std::string(300, 'K').c_str())).empty());

    // The string table of the first translation, 0409 with code page 1200, is the one asked.
    EXPECT_EQ(info->translationCount(), 1u);
    EXPECT_EQ(info->selectedTranslation(), 0u);
    EXPECT_EQ(info->languageId(), 0x0409u);
    EXPECT_EQ(info->codePage(), 0x04B0u);
    EXPECT_EQ(info->translation(0), 0x04B00409u);
    EXPECT_EQ(info->translation(1), 0u);
    EXPECT_EQ(info->languageId(1), 0u);
    EXPECT_EQ(info->codePage(7), 0u);

    VersionInfo again;
    EXPECT_TRUE(again.loadProgram());
    EXPECT_EQ(again.fileVersion(), info->fileVersion());
}

TEST(VersionInfo, OtherFilesAndFilesWithoutARecord)
{
    std::unique_ptr<VersionInfo> helper = VersionInfo::forFile(String(VERSIONED_HELPER));
    ASSERT_TRUE(helper->isValid());
    // High and low word of the first half, then the low and the high word of the second.
    EXPECT_EQ(helper->fileVersion(), (Numbers {2, 5, 7, 3}));
    EXPECT_EQ(helper->buildDateTime(), String("helper build"));
    EXPECT_EQ(helper->string(String("FileDescription")), String("Versioned helper"));
    // "\StringFileInfo\040904B0\" and the key: 260 characters are asked, 261 are not
    EXPECT_EQ(helper->string(String(std::string(235, 'A').c_str())), String("fits"));
    EXPECT_TRUE(helper->string(String(std::string(236, 'B').c_str())).empty());

    const auto text = qor::testing::scratchFolder() / "plain.txt";
    qor::testing::writeFile(text, "VORKVERSION 1\n");
    for (const char* path : {CHILD_HELPER, "/nonexistent/file", text.c_str(), "/proc/self"}) {
        SCOPED_TRACE(path);
        VersionInfo info;
        EXPECT_FALSE(info.load(String::fromUtf8(path, std::strlen(path))));
        EXPECT_FALSE(info.isValid());
        EXPECT_EQ(info.fileVersion(), (Numbers {0, 0, 0, 0}));
        EXPECT_TRUE(info.buildDateTime().empty());
        EXPECT_TRUE(info.string(String("FileVersion")).empty());
        EXPECT_EQ(info.translationCount(), 0u);
        EXPECT_EQ(info.languageId(), 0u);
        EXPECT_EQ(info.codePage(), 0u);
        EXPECT_EQ(info.translation(0), 0u);
    }

    // Loading a file without a record forgets the record loaded before.
    EXPECT_FALSE(helper->load(String(CHILD_HELPER)));
    EXPECT_EQ(helper->fileVersion(), (Numbers {0, 0, 0, 0}));
}

// A query names the table and the key; one longer than 260 characters finds nothing, even a key the
// record holds.
TEST(VersionInfo, KeysUpToTheLongestQuery)
{
    std::unique_ptr<VersionInfo> helper = VersionInfo::forFile(String(VERSIONED_HELPER));
    ASSERT_TRUE(helper->isValid());
    const struct
    {
        const char* name;
        std::string key;
        const char* value;
    } cases[] = {
        { "a key of 235 characters", std::string(235, 'A'), "fits" },
        { "the same in other case", std::string(235, 'a'), "fits" },
        { "a key of 236 characters", std::string(236, 'B'), "" },
        { "a key of 234 characters the record lacks", std::string(234, 'A'), "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(helper->string(String(c.key.c_str())), String(c.value));
    }
}

// Indexes past the table give 0, however large.
TEST(VersionInfo, TranslationsPastTheTableAreZero)
{
    std::unique_ptr<VersionInfo> info = VersionInfo::forProgram();
    ASSERT_TRUE(info->isValid());
    ASSERT_EQ(info->translationCount(), 1u);
    for (const std::uint32_t index : { 0x40000000u, 1u, 2u, 3u, 100u, 0x40000001u, 0x3FFFFFFFu, 0x80000000u }) {
        SCOPED_TRACE(index);
        EXPECT_EQ(info->translation(index), 0u);
        EXPECT_EQ(info->languageId(index), 0u);
        EXPECT_EQ(info->codePage(index), 0u);
    }
}

// Copies of the helper with its record's text changed in place: a record must start with its
// header and carry a translation table, and strings come from the table of the selected translation.
TEST(VersionInfo, ChangedRecordsOfACopy)
{
    using Edits = std::vector<std::pair<std::string, std::string>>;
    const struct
    {
        const char* name;
        Edits edits;
        bool valid;
        const char* description;
    } cases[] = {
        { "unchanged", {}, true, "Versioned helper" },
        { "no header line", { { "VORKVERSION 1", "XORKVERSION 1" } }, false, "" },
        { "no translation table", { { "\nTRANSLATION ", "\nXRANSLATION " } }, false, "" },
        { "another translation than the table's", { { "TRANSLATION 0409 04B0", "TRANSLATION 0407 04E4" } }, true, "" },
        { "translation and table changed alike",
            { { "TRANSLATION 0409 04B0", "TRANSLATION 0407 04E4" }, { "BLOCK 040904B0", "BLOCK 040704E4" } }, true,
            "Versioned helper" },
    };
    const std::string original = qor::testing::readFile(VERSIONED_HELPER);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = original;
        for (const auto& [from, to] : c.edits) {
            ASSERT_EQ(from.size(), to.size());
            const std::size_t at = bytes.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            ASSERT_EQ(bytes.find(from, at + 1), std::string::npos) << from << " is not unique";
            bytes.replace(at, from.size(), to);
        }
        const auto path = qor::testing::scratchFolder() / "changed_helper";
        qor::testing::writeFile(path, bytes);
        VersionInfo info;
        EXPECT_EQ(info.load(String::fromUtf8(path.c_str(), std::strlen(path.c_str()))), c.valid);
        EXPECT_EQ(info.isValid(), c.valid);
        EXPECT_EQ(info.fileVersion(), c.valid ? (Numbers {2, 5, 7, 3}) : (Numbers {0, 0, 0, 0}));
        EXPECT_EQ(info.translationCount(), c.valid ? 1u : 0u);
        EXPECT_EQ(info.string(String("FileDescription")), String(c.description));
    }
}
