// Tests of the version record reader.
#include "vork/process/version_info.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <cstring>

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
    EXPECT_EQ(helper->string(String(std::string(235, 'K').c_str())), String("at the limit"));
    EXPECT_TRUE(helper->string(String(std::string(236, 'L').c_str())).empty());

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
