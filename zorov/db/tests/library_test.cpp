// Name rules, qualified names, file states and the "None" placeholders.
#include "zorov/db/library.h"

#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

TEST(SigbaseLibrary, VerifyDatabaseName)
{
    struct Case
    {
        std::string name;
        bool legal;
    };
    const Case cases[] = {
        { "_x1", true },
        { std::string(32, 'a'), true },
        { "Net_2", true },
        { "1x", false },
        { "x-y", false },
        { "", false },
        { std::string(33, 'a'), false },
        { "a b", false },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SigbaseVerifyDatabaseName(row.name.c_str()), row.legal);
    }
    EXPECT_FALSE(SigbaseVerifyDatabaseName(nullptr));
}

TEST(SigbaseLibrary, SplitQualifiedName)
{
    struct Case
    {
        const char* text;
        bool split;
        const char* db;
        const char* object;
    };
    const Case cases[] = {
        { "Net1::EngineData", true, "Net1", "EngineData" },
        { "a:b::c", true, "a:b", "c" },
        { "a::b::c", true, "a", "b::c" },
        { "EngineData", false, "EngineData", nullptr },
        { "a:b", false, "a:b", nullptr },
        { "::x", true, "", "x" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        std::string buffer = row.text;
        const char* db = nullptr;
        const char* object = "unset";
        EXPECT_EQ(SigbaseSplitQualifiedName(buffer.data(), &db, &object), row.split);
        EXPECT_STREQ(db, row.db);
        if (row.object)
            EXPECT_STREQ(object, row.object);
        else
            EXPECT_EQ(object, nullptr);
    }
}

TEST(SigbaseLibrary, SplitWithoutOutputsIsAnAssertion)
{
    platform::ui::ScriptedUi ui;
    char text[] = "a::b";
    const char* db = nullptr;
    EXPECT_FALSE(SigbaseSplitQualifiedName(text, &db, nullptr));
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_NE(ui.texts()[0].find("dbName != NULL && objName != NULL"), std::string::npos);
    EXPECT_STREQ(text, "a::b");
}

TEST(SigbaseLibrary, FileState)
{
    auto folder = qor::testing::scratchFolder();
    auto writable = folder / "w.dbc";
    auto readOnly = folder / "r.dbc";
    qor::testing::writeFile(writable, "VERSION \"\"\n");
    qor::testing::writeFile(readOnly, "VERSION \"\"\n");
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    EXPECT_EQ(GetFileState(writable.c_str()), 0);
    EXPECT_EQ(GetFileState(readOnly.c_str()), 8);
    EXPECT_EQ(GetFileState((folder / "missing.dbc").c_str()), 2);

    platform::ui::ScriptedUi ui;
    EXPECT_EQ(GetFileState(nullptr), 2);
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_NE(ui.texts()[0].find("path != NULL"), std::string::npos);
}

TEST(SigbaseLibrary, PlaceholdersAreNamedNone)
{
    EXPECT_STREQ(SigbaseNoneFilterCategory().name, "None");
    EXPECT_EQ(SigbaseNoneFilterCategory().id, 0);
    EXPECT_EQ(SigbaseNoneFilterCategory().value, 0);
    EXPECT_STREQ(SigbaseNoneFilterNode().name, "None");
    EXPECT_STREQ(SigbaseNoneSubsignal().name, "None");
    EXPECT_EQ(SigbaseNoneSubsignal().length, 1);
    EXPECT_EQ(&SigbaseNoneFilterNode(), &SigbaseNoneFilterNode());
}

// After the last detach no placeholder is made: the fixed records stand in (both share one name
// text); attached again, the library makes its own once more.
TEST(SigbaseLibrary, WhileUnloadingTheFixedPlaceholdersStandIn)
{
    SigbaseLibraryAttach();
    SigbaseLibraryDetach();
    ASSERT_TRUE(SigbaseLibraryUnloading());
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        EXPECT_STREQ(SigbaseNoneFilterNode().name, "None");
        EXPECT_EQ(SigbaseNoneFilterNode().name, SigbaseNoneSubsignal().name);
        EXPECT_EQ(SigbaseNoneSubsignal().length, 1);
    }
    SigbaseLibraryAttach();
    EXPECT_FALSE(SigbaseLibraryUnloading());
    EXPECT_STREQ(SigbaseNoneFilterNode().name, "None");
    EXPECT_STREQ(SigbaseNoneSubsignal().name, "None");
    EXPECT_NE(SigbaseNoneFilterNode().name, SigbaseNoneSubsignal().name) << "each its own copy";
}

} // namespace
