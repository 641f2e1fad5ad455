// Saves after an edit: the source text with only the edited objects' statements written anew, byte
// for byte, for each kind of edit; and what an edit that cannot be placed gives back.
#include "dbc_test_support.h"

#include "platform/ui/scripted_ui.h"
#include "zorov/core/dbc_merge.h"
#include "zorov/core/heap.h"
#include "zorov/core/record_functions.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

using zorov_test::Db;

namespace {

// Forms the writer would not choose: comment lines, blank lines, number spellings, an empty comment,
// a node listed twice, a redundant multiplexor value line, a statement after a comment on its line.
const std::string kSource = "VERSION \"1.0\"\n"
                            "// a file kept by hand\n"
                            "\n"
                            "NS_ :\n"
                            "    CM_\n"
                            "\n"
                            "BS_:\n"
                            "BU_: Engine Gateway Engine Brake\n"
                            "\n"
                            "BO_ 100 EngineData: 8 Engine\n"
                            " SG_ Speed : 0|16@1+ (0.10,0.0) [0|6553.5] \"km/h\" Gateway\n"
                            " SG_ Temp : 16|8@1- (1.0,-40.0) [-40|215] \"degC\"  Gateway,Brake\n"
                            "\n"
                            "\n"
                            "BO_ 200 BrakeData: 2 Brake  // the brake unit\n"
                            " SG_ Mode M : 0|4@1+ (1,0) [0|15] \"\" Engine\n"
                            " SG_ Force m1 : 8|8@1+ (1,0) [0|255] \"N\" Engine\n"
                            "\n"
                            "CM_ BU_ Brake \"\";\n"
                            "CM_ SG_ 100 Speed \"Vehicle speed\";\n"
                            "CM_ SG_ 200 Force \"Pedal force\";\n"
                            "BA_DEF_ SG_ \"Start\" FLOAT 0 1E+3;\n"
                            "BA_DEF_DEF_ \"Start\" 0.0;\n"
                            "BA_ \"Start\" SG_ 100 Temp 40.;\n"
                            "BA_ \"Start\" SG_ 100 Speed 1.50;\n"
                            "VAL_ 100 Speed 0 \"Stop\" 1 \"Slow\";\n"
                            "VAL_ 200 Mode 0 \"Off\" 1 \"On\" ;\n"
                            "SG_MUL_VAL_ 200 Force Mode 1-1;\n";

sigblk* findSignal(Db& db, unsigned id, const char* name)
{
    for (msgblk* m = db.messages; m; m = m->next) {
        for (sigblk* s = m->signals; m->id == id && s; s = s->next) {
            if (std::strcmp(s->name, name) == 0)
                return s;
        }
    }
    return nullptr;
}

symblk* findNode(Db& db, const char* name)
{
    for (symblk* n = db.nodes; n; n = n->next) {
        if (std::strcmp(n->name, name) == 0)
            return n;
    }
    return nullptr;
}

void rename(char*& name, const char* now)
{
    sig_db_mfree(name);
    name = sig_db_strdup(now);
}

// The source with text replaced (each piece once, in order).
std::string edited(std::string text, std::initializer_list<std::pair<std::string, std::string>> pieces)
{
    for (const auto& [from, to] : pieces) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
    }
    return text;
}

struct Case
{
    const char* name;
    std::function<void(Db&)> edit;
    std::string expected;
};

class MergeEdit : public ::testing::TestWithParam<Case>
{
protected:
    platform::ui::ScriptedUi ui;
};

TEST_P(MergeEdit, ChangesOnlyTheEditedStatements)
{
    const Case& c = GetParam();
    Db db;
    ASSERT_EQ(db.readText(kSource), 0) << zorov_test::lastError(1);
    const std::string before = db.writeText(true, DbcLineEnds::Lf);
    c.edit(db);
    const std::string after = db.writeText(true, DbcLineEnds::Lf);
    const std::optional<std::string> merged = dbc_merge_edit(kSource, before, after);
    ASSERT_TRUE(merged);
    EXPECT_EQ(*merged, c.expected);
    // The text reads back to the edited records.
    Db back;
    ASSERT_EQ(back.readText(*merged), 0) << zorov_test::lastError(1) << *merged;
    EXPECT_EQ(zorov_test::dump(back, true), zorov_test::dump(db, true));
}

const Case kCases[] = {
    { "untouched", [](Db&) {}, kSource },
    { "signal renamed", [](Db& db) { rename(findSignal(db, 100, "Speed")->name, "VehSpeed"); },
        edited(kSource,
            { { " SG_ Speed : 0|16@1+ (0.10,0.0) [0|6553.5] \"km/h\" Gateway",
                  " SG_ VehSpeed : 0|16@1+ (0.1,0) [0|6553.5] \"km/h\"  Gateway" },
                { "CM_ SG_ 100 Speed", "CM_ SG_ 100 VehSpeed" },
                { "BA_ \"Start\" SG_ 100 Speed 1.50;", "BA_ \"Start\" SG_ 100 VehSpeed 1.5;" },
                { "VAL_ 100 Speed 0 \"Stop\" 1 \"Slow\";", "VAL_ 100 VehSpeed 0 \"Stop\" 1 \"Slow\" ;" } }) },
    { "factor changed", [](Db& db) { findSignal(db, 100, "Temp")->factor = 0.5; },
        edited(kSource,
            { { " SG_ Temp : 16|8@1- (1.0,-40.0) [-40|215] \"degC\"  Gateway,Brake",
                " SG_ Temp : 16|8@1- (0.5,-40) [-40|215] \"degC\"  Gateway,Brake" } }) },
    { "comment added after the comments of the signals before it",
        [](Db& db) { findSignal(db, 200, "Mode")->comment = sig_db_strdup("Switch"); },
        edited(kSource,
            { { "CM_ SG_ 100 Speed \"Vehicle speed\";\n",
                "CM_ SG_ 100 Speed \"Vehicle speed\";\nCM_ SG_ 200 Mode \"Switch\";\n" } }) },
    { "empty comment given a text", [](Db& db) { rename(findNode(db, "Brake")->comment, "Brake unit"); },
        edited(kSource, { { "CM_ BU_ Brake \"\";", "CM_ BU_ Brake \"Brake unit\";" } }) },
    { "signal removed",
        [](Db& db) { can_delete_sig(db.messages, findSignal(db, 100, "Speed")); },
        edited(kSource,
            { { " SG_ Speed : 0|16@1+ (0.10,0.0) [0|6553.5] \"km/h\" Gateway\n", "" },
                { "CM_ SG_ 100 Speed \"Vehicle speed\";\n", "" },
                { "BA_ \"Start\" SG_ 100 Speed 1.50;\n", "" },
                { "VAL_ 100 Speed 0 \"Stop\" 1 \"Slow\";\n", "" } }) },
    { "message renamed", [](Db& db) { rename(db.messages->next->name, "BrakeState"); },
        edited(kSource, { { "BO_ 200 BrakeData: 2 Brake", "BO_ 200 BrakeState: 2 Brake" } }) },
    { "multiplexor value changed", [](Db& db) {
         sigblk* force = findSignal(db, 200, "Force");
         force->mux_ranges->first = force->mux_ranges->last = 2;
     },
        edited(kSource,
            { { " SG_ Force m1 : 8|8@1+ (1,0) [0|255] \"N\" Engine", " SG_ Force m2 : 8|8@1+ (1,0) [0|255] \"N\"  Engine" },
                { "SG_MUL_VAL_ 200 Force Mode 1-1;\n", "" } }) },
};

INSTANTIATE_TEST_SUITE_P(Edits, MergeEdit, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// Texts the splitter does not take: nothing comes back, and the caller writes the records whole.
TEST(MergeEditRefused, TextsItCannotSplit)
{
    const std::string valid = "BS_:\nBU_:\n";
    const struct
    {
        const char* name;
        std::string source;
        std::string before;
        std::string after;
    } rows[] = {
        { "string without end in the source", "BS_:\nBU_: \"A\n", valid, valid },
        { "stray number in the text after", valid, valid, "BS_:\nBU_:\nCM_ \"x\";\n12\n" },
        { "object keyword at the start of a statement", "BS_:\nBU_:\nINT\n", valid, valid },
        { "comment without its object", valid, valid, "BS_:\nBU_:\nCM_ SG_" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(dbc_merge_edit(row.source, row.before, row.after));
    }
    EXPECT_EQ(dbc_merge_edit(valid, valid, valid), valid);
}

} // namespace
