// Comments of LIN objects and the global data: versions, speed, conflicts and channel name.
#include "zorov/lin/global.h"

#include "lin_test_support.h"

#include "zorov/db/write_manager.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads the comment back by index and checks both ends of the range: an index below the count must
// give a line, and the index equal to the count must be refused. It uses EXPECT_* because the
// ASSERT_* macros only work in functions that return void.
std::vector<std::string> lines(const I_lin_db_item& item)
{
    std::vector<std::string> result;
    for (unsigned i = 0; i < item.GetCommentLineCount(); ++i) {
        const char* line = nullptr;
        EXPECT_TRUE(item.GetCommentLine(&line, i));
        result.push_back(line);
    }
    const char* past = nullptr;
    EXPECT_FALSE(item.GetCommentLine(&past, item.GetCommentLineCount()));
    return result;
}

TEST(LinComment, LinesAndPieces)
{
    const std::string a512(512, 'a');
    const std::string b512(512, 'b');
    // 512 + 512 + 6 characters. The three different letters show a cut that falls one character
    // too early or too late.
    const std::string long1030 = a512 + b512 + "cccccc";
    struct Case
    {
        const char* label;
        std::string text;
        std::vector<std::string> lines;
    };
    // A line longer than 512 characters is cut into pieces, and the "// " prefix does not count
    // towards the 512. Text of 1030 characters gives pieces of 512, 512 and 6, while exactly 512
    // gives one piece with no empty one after it. A final line feed, in contrast, does open one
    // more, empty line.
    const std::vector<Case> cases = {
        { "empty text", "", { "// " } },
        { "one line", "Engine ECU", { "// Engine ECU" } },
        { "carriage returns dropped, final line feed", "first\r\nsecond\n",
            { "// first", "// second", "// " } },
        { "empty lines kept", "x\n\ny", { "// x", "// ", "// y" } },
        { "1030 characters", long1030, { "// " + a512, "// " + b512, "// cccccc" } },
        { "exactly 512", a512, { "// " + a512 } },
        { "1024 characters", a512 + b512, { "// " + a512, "// " + b512 } },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        V_lin_db_global_t global(nullptr);
        EXPECT_EQ(global.HasComment(), 0);
        EXPECT_STREQ(global.GetComment(), "");
        global.SetComment(row.text.c_str());
        EXPECT_EQ(lines(global), row.lines);
        std::string text;
        // GetComment joins the same lines with a line feed after the last one too, so "x\n\ny"
        // reads back as "// x\n// \n// y\n".
        for (const std::string& line : row.lines)
            text += line + "\n";
        EXPECT_EQ(global.GetComment(), text);
        // Setting the empty text still counts as having a comment, unlike never setting one.
        EXPECT_EQ(global.HasComment(), 1);
    }
}

TEST(LinComment, NullChangesNothingAndANewTextReplaces)
{
    V_lin_db_global_t global(nullptr);
    global.SetComment("old\nlines");
    // Null is no way to clear a comment: both old lines must still be there. The next call shows
    // that a real text replaces them instead of being appended.
    global.SetComment(nullptr);
    EXPECT_EQ(global.GetCommentLineCount(), 2u);
    global.SetComment("new");
    EXPECT_EQ(lines(global), std::vector<std::string> { "// new" });
}

TEST(LinGlobal, VersionsAndDefaults)
{
    V_lin_db_global_t global(nullptr);
    EXPECT_EQ(global.GetProtocolVersion(), nullptr);
    EXPECT_EQ(global.GetLanguageVersion(), nullptr);
    EXPECT_EQ(global.GetSpeed(), 0.0);
    EXPECT_FALSE(global.HasChannelPostfix());

    // The result only reports the problem. A version that is not recognised is stored all the
    // same, as the getter shows.
    EXPECT_EQ(global.SetProtocolVersion("2.2"), VGlobalDataConflicts::kInvalidProtocolVersion);
    EXPECT_STREQ(global.GetProtocolVersion(), "2.2");
    // Null returns 0 and keeps the earlier text, so a version once set cannot be removed this way.
    EXPECT_EQ(global.SetProtocolVersion(nullptr), 0u);
    EXPECT_STREQ(global.GetProtocolVersion(), "2.2");
    // The two setters accept different J2602 texts: J2602_1_1.0 is valid as a protocol version but
    // is refused as a language version, which takes J2602_3_1.0.
    EXPECT_EQ(global.SetProtocolVersion("J2602_1_1.0"), 0u);
    EXPECT_EQ(global.SetLanguageVersion("J2602_1_1.0"), VGlobalDataConflicts::kInvalidLanguageVersion);
    EXPECT_EQ(global.SetLanguageVersion("J2602_3_1.0"), 0u);
    EXPECT_EQ(global.SetLanguageVersion(nullptr), 0u);
    EXPECT_STREQ(global.GetLanguageVersion(), "J2602_3_1.0");

    V_lin_db_global_t given("2.1", nullptr, 19.2, nullptr);
    EXPECT_STREQ(given.GetProtocolVersion(), "2.1");
    EXPECT_EQ(given.GetLanguageVersion(), nullptr);
    EXPECT_EQ(given.GetSpeed(), 19.2);
}

TEST(LinGlobal, SpeedDependsOnTheProtocol)
{
    struct Case
    {
        const char* protocol;
        double speed;
        unsigned result;
    };
    // The rows sit close to the limits. Under 2.1 the speed 1.0 passes and 0.95 fails, 20.01
    // passes and 20.1 fails. Under J2602_1_1.0, 10.417 passes but 10.4 does not. With no protocol
    // set, 19.2 is refused and 10.417 accepted.
    const Case cases[] = {
        { "2.1", 19.2, 0 },
        { "2.1", 20.1, VGlobalDataConflicts::kInvalidSpeedDefinition },
        { "2.1", 20.01, 0 },
        { "2.1", 1.0, 0 },
        { "2.1", 0.95, VGlobalDataConflicts::kInvalidSpeedDefinition },
        { "1.3", 9.6, 0 },
        { "J2602_1_1.0", 10.417, 0 },
        { "J2602_1_1.0", 10.4, VGlobalDataConflicts::kInvalidSpeedDefinition },
        { "J2602_1_1.0", 19.2, VGlobalDataConflicts::kInvalidSpeedDefinition },
        { nullptr, 19.2, VGlobalDataConflicts::kInvalidSpeedDefinition },
        { nullptr, 10.417, 0 },
    };
    for (const Case& row : cases) {
        // Building a std::string from a null pointer is undefined, so the row without a protocol
        // gets a label of its own.
        SCOPED_TRACE(std::string(row.protocol ? row.protocol : "(none)") + " " + std::to_string(row.speed));
        V_lin_db_global_t global(nullptr);
        // The protocol has to be set before the speed, because SetSpeed judges the value against
        // the protocol known at that moment.
        global.SetProtocolVersion(row.protocol);
        EXPECT_EQ(global.SetSpeed(row.speed), row.result);
        // A refused speed is stored as well, just like a refused version.
        EXPECT_EQ(global.GetSpeed(), row.speed);
    }
}

TEST(LinGlobal, Conflicts)
{
    struct Case
    {
        const char* label;
        const char* protocol;
        const char* language;
        double speed;
        unsigned conflicts;
    };
    // Conflicts are bits that can be combined. "3.0" with "3.0" raises both version bits but no
    // pair conflict, because the texts are equal; "2.1" with "4.0" raises the pair bit as well. A
    // missing text never counts as a differing pair. The rows without a protocol use 10.417, since
    // 19.2 would add the speed bit.
    const Case cases[] = {
        { "consistent", "2.1", "2.1", 19.2, 0 },
        { "pair differs", "2.0", "2.1", 19.2, VGlobalDataConflicts::kConflictingLanguageProtocolVersions },
        { "J2602 pair", "J2602_1_1.0", "J2602_3_1.0", 10.417, 0 },
        { "missing texts raise nothing of their own", nullptr, nullptr, 10.417, 0 },
        { "missing language", "2.1", nullptr, 19.2, 0 },
        { "unknown texts", "3.0", "3.0", 19.2,
            VGlobalDataConflicts::kInvalidLanguageVersion | VGlobalDataConflicts::kInvalidProtocolVersion },
        { "everything wrong", "2.1", "4.0", 50.0,
            VGlobalDataConflicts::kInvalidLanguageVersion | VGlobalDataConflicts::kInvalidSpeedDefinition
                | VGlobalDataConflicts::kConflictingLanguageProtocolVersions },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        V_lin_db_global_t global(row.protocol, row.language, row.speed, nullptr);
        EXPECT_EQ(global.GetConflicts(), row.conflicts);
    }
}

TEST(LinGlobal, ChannelNameOfADatabaseOfAnotherKindGetsNoPostfix)
{
    platform::ui::ScriptedUi ui;
    SigbaseWriteManager manager(static_cast<void*>(nullptr));
    const char* name = nullptr;
    const std::string path = (qor::testing::scratchFolder() / "net.dbc").string();
    // CreateDatabase hands the database's name back through the pointer, and the lookup below
    // needs that name to find the object.
    ASSERT_EQ(manager.CreateDatabase("Can", &name, path.c_str()), kSigbaseOk);
    SigbaseDatabase* can = manager.ListFindDatabase(name);
    ASSERT_NE(can, nullptr);
    V_lin_db_global_t global("2.1", "2.1", 19.2, can);
    EXPECT_EQ(global.SetChannelName(nullptr), VGeneralConflicts::kInvalidParameter);
    EXPECT_EQ(global.SetChannelName("C2"), 0u);
    const char* channel = nullptr;
    EXPECT_TRUE(global.GetChannelName(&channel));
    EXPECT_STREQ(channel, "C2");
    EXPECT_FALSE(global.HasChannelPostfix());
    // Even an explicit request for the postfix has no effect while the global data belongs to a
    // CAN database.
    global.SetChannelPostfix(true);
    EXPECT_FALSE(global.HasChannelPostfix());
}

} // namespace
