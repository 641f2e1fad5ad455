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
                            "    XTRA_\n"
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
                            "BO_ 0300 Extra: 1 Engine\n"
                            "\n"
                            "EV_ Gear: 0 [0|5] \"\" 0 1 DUMMY_NODE_KORVID0 Korvid__XXX;\n"
                            "SGTYPE_ Percent : 8@1+ (0.5,0) [0|100] \"%\" 0;\n"
                            "CM_ BU_ Brake \"\";\n"
                            "CM_ SG_ 100 Speed \"Vehicle speed\";\n"
                            "CM_ SG_ 200 Force \"Pedal \\\"force\\\"\";\n"
                            "BA_DEF_ SG_ \"Start\" FLOAT 0 1E+3;\n"
                            "BA_DEF_ BO_ \"Cycle\" INT 0 1000;\n"
                            "BA_DEF_  \"Bus\" STRING ;\n"
                            "BA_DEF_REL_ BU_SG_REL_ \"Timeout\" INT 0 100;\n"
                            "BA_DEF_DEF_ \"Start\" 0.0;\n"
                            "BA_DEF_DEF_ \"Cycle\" 100;\n"
                            "BA_ \"Start\" SG_ 100 Temp 40.;\n"
                            "BA_ \"Start\" SG_ 100 Speed 1.50;\n"
                            "BA_ \"Cycle\" BO_ 100 10;\n"
                            "BA_REL_ \"Timeout\" BU_SG_REL_ Gateway SG_ 100 Temp 50;\n"
                            "BA_REL_ \"Timeout\" BU_SG_REL_ Brake SG_ 100 Temp 60;\n"
                            "VAL_ 100 Speed 0 \"Stop\" 1 \"Slow\";\n"
                            "VAL_ 200 Mode 0 \"Off\" 1 \"On\" ;\n"
                            "VAL_ Gear 0 \"P\" 1 \"R\";\n"
                            "CAT_DEF_ 1 Fast 0;\n"
                            "CAT_DEF_ 2 Slow 0;\n"
                            "CAT_ BO_ 100  1;\n"
                            "CAT_ BO_ 200  1;\n"
                            "SG_MUL_VAL_ 200 Force Mode 1-1;\n"
                            "XTRA_ words of a newer format;\n";

// A file without comments, signal groups or multiplexor ranges, where new ones go where their kind of
// statement stands.
const std::string kPlain = "VERSION \"\"\n"
                           "BS_:\n"
                           "BU_: A\n"
                           "BO_ 1 M: 8 A\n"
                           " SG_ S : 0|32@1+ (1,0) [0|255] \"\" A\n"
                           " SG_ T : 32|32@1+ (1,0) [0|255] \"\" A\n"
                           "BA_DEF_ BO_ \"X\" INT 0 1;\n"
                           "SIG_VALTYPE_ 1 S :  1;\n"
                           "SIG_VALTYPE_ 1 T : 1;\n";

// A file whose last statement ends with a number and no line end.
const std::string kEnd = "VERSION \"\"\n"
                         "BS_:\n"
                         "BU_: A\n"
                         "BO_ 1 M: 8 A\n"
                         " SG_ S : 0|8@1+ (1,0) [0|255] \"\" A\n"
                         "SGTYPE_ Last : 8@1+ (1,0) [0|1] \"\" 5";

// Returns the first signal of that name in a message with that identifier, or null. The edits
// below use the result without a check, so they must name a signal that their source has.
sigblk* findSignal(Db& db, unsigned id, const char* name)
{
    for (msgblk* m = db.messages; m; m = m->next) {
        // The identifier is tested in the loop condition, so the signals of other messages are
        // skipped without ending the outer search.
        for (sigblk* s = m->signals; m->id == id && s; s = s->next) {
            if (std::strcmp(s->name, name) == 0)
                return s;
        }
    }
    return nullptr;
}

// Returns the first node record of that name, compared with case, or null; the edits use the
// result unchecked here too.
symblk* findNode(Db& db, const char* name)
{
    for (symblk* n = db.nodes; n; n = n->next) {
        if (std::strcmp(n->name, name) == 0)
            return n;
    }
    return nullptr;
}

// Replaces a string that a record owns, be it a name, a comment, the version or a value's text.
// The pointer is taken by reference so that the record itself changes, and the new string comes
// from sig_db_strdup to match the sig_db_mfree that releases it. The old string goes first, so the
// new text must not point into it.
void rename(char*& name, const char* now)
{
    sig_db_mfree(name);
    name = sig_db_strdup(now);
}

// The source with text replaced (each piece once, in order).
std::string edited(std::string text, std::initializer_list<std::pair<std::string, std::string>> pieces)
{
    for (const auto& [from, to] : pieces) {
        // The search starts at the beginning of the text as changed so far and takes the first
        // hit. With "SIG_VALTYPE_" in kPlain, which occurs twice, only the first statement is
        // touched, so a piece needs enough text around it to hit the right place.
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        // Replacing at npos would throw; a piece that is not found is reported above and the text
        // goes on unchanged.
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
    }
    return text;
}

// One edit: a function that changes the records read from the source, and the complete text
// expected after the merge, so that an unwanted change anywhere in the file shows.
struct Case
{
    const char* name;
    std::function<void(Db&)> edit;
    std::string expected;
    // Rows that leave out this last field use kSource; those that need a file without certain
    // statements, or without a final line end, point to kPlain or kEnd.
    const std::string* source = &kSource;
};

class MergeEdit : public ::testing::TestWithParam<Case>
{
protected:
    // As a fixture member it is built before the test body runs and outlives the databases, which
    // are locals of that body.
    platform::ui::ScriptedUi ui;
};

// The merge sees texts only, never the records. It gets the source as kept by hand and the
// writer's output before and after the edit. The last two come from the same writer with the same
// arguments, so their differences are the edit alone, and spellings the writer would not choose do
// not count as changes.
TEST_P(MergeEdit, ChangesOnlyTheEditedStatements)
{
    const Case& c = GetParam();
    Db db;
    ASSERT_EQ(db.readText(*c.source), 0) << zorov_test::lastError(1);
    // Has to be written before the edit runs, as the edit changes these same records in place.
    const std::string before = db.writeText(true, DbcLineEnds::Lf);
    c.edit(db);
    const std::string after = db.writeText(true, DbcLineEnds::Lf);
    const std::optional<std::string> merged = dbc_merge_edit(*c.source, before, after);
    // Ends the test on a refusal, because the text is dereferenced from here on.
    ASSERT_TRUE(merged);
    EXPECT_EQ(*merged, c.expected);
    // The text reads back to the edited records.
    Db back;
    ASSERT_EQ(back.readText(*merged), 0) << zorov_test::lastError(1) << *merged;
    // The byte comparison checks the form, this one the content: the merged text, read again, must
    // give the same dump as the edited records, so a statement left with an old name or value
    // would show.
    EXPECT_EQ(zorov_test::dump(back, true), zorov_test::dump(db, true));
}

// An edited object's statements take the writer's form, the others keep theirs. Renaming Speed
// turns (0.10,0.0) into (0.1,0) and 1.50 into 1.5 in its own lines, and also rewrites its comment
// and value descriptions, while Temp keeps (1.0,-40.0) and "40.". The expected texts are built
// from kSource and kPlain during static initialisation, so those strings must stay defined above
// this table.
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
    { "message removed, with the blank line before it",
        [](Db& db) {
            // The source spells this identifier 0300, and it is found as 300: the leading zero
            // does not make it octal, which would be 192.
            msgblk* extra = db.messages;
            while (extra && extra->id != 300)
                extra = extra->next;
            // The head of the list is passed by address. In the expected text the blank line
            // before the message goes with it, so no double gap remains.
            can_delete_msg(&db.messages, extra);
        },
        edited(kSource, { { "\nBO_ 0300 Extra: 1 Engine\n", "" } }) },
    { "message renamed", [](Db& db) { rename(db.messages->next->name, "BrakeState"); },
        edited(kSource, { { "BO_ 200 BrakeData: 2 Brake", "BO_ 200 BrakeState: 2 Brake" } }) },
    { "multiplexor value changed", [](Db& db) {
         // Both ends are set, which gives the range 2-2. The marker m2 on the signal expresses
         // that alone, so the expected text drops the redundant SG_MUL_VAL_ line, which would
         // still state 1-1. In the rename of the same signal the value is unchanged, and that line
         // stays under the new name.
         sigblk* force = findSignal(db, 200, "Force");
         force->mux_ranges->first = force->mux_ranges->last = 2;
     },
        edited(kSource,
            { { " SG_ Force m1 : 8|8@1+ (1,0) [0|255] \"N\" Engine", " SG_ Force m2 : 8|8@1+ (1,0) [0|255] \"N\"  Engine" },
                { "SG_MUL_VAL_ 200 Force Mode 1-1;\n", "" } }) },
    { "node renamed", [](Db& db) { rename(findNode(db, "Brake")->name, "BrakeUnit"); },
        edited(kSource,
            { { "BU_: Engine Gateway Engine Brake", "BU_: Engine Gateway BrakeUnit" },
                { " SG_ Temp : 16|8@1- (1.0,-40.0) [-40|215] \"degC\"  Gateway,Brake",
                    " SG_ Temp : 16|8@1- (1,-40) [-40|215] \"degC\"  Gateway,BrakeUnit" },
                { "BO_ 200 BrakeData: 2 Brake  //", "BO_ 200 BrakeData: 2 BrakeUnit  //" },
                { "CM_ BU_ Brake \"\";", "CM_ BU_ BrakeUnit \"\";" },
                { "BU_SG_REL_ Brake SG_", "BU_SG_REL_ BrakeUnit SG_" } }) },
    { "multiplexed signal renamed", [](Db& db) { rename(findSignal(db, 200, "Force")->name, "Pressure"); },
        edited(kSource,
            { { " SG_ Force m1 : 8|8@1+ (1,0) [0|255] \"N\" Engine",
                  " SG_ Pressure m1 : 8|8@1+ (1,0) [0|255] \"N\"  Engine" },
                { "CM_ SG_ 200 Force", "CM_ SG_ 200 Pressure" },
                { "SG_MUL_VAL_ 200 Force Mode 1-1;", "SG_MUL_VAL_ 200 Pressure Mode 1-1;" } }) },
    { "signal added after the last of its message",
        [](Db& db) {
            // Only the name, position and length are set here; the factor 1, offset 0 and range
            // [0|0] in the expected line come from the record as it was created.
            sigblk* extra = sig_db_create_sigblk();
            extra->name = sig_db_strdup("Extra");
            extra->start_bit = 24;
            extra->length = 8;
            // The signal needs its way back to the message as well as its place in the message's
            // list.
            extra->message = db.messages;
            // Temp is the last signal of message 100, so linking behind it cuts nothing off.
            findSignal(db, 100, "Temp")->next = extra;
            // The count is kept apart from the list and has to be raised by hand to agree with it.
            ++db.messages->signal_count;
        },
        edited(kSource,
            { { "\"degC\"  Gateway,Brake\n",
                "\"degC\"  Gateway,Brake\n SG_ Extra : 24|8@1+ (1,0) [0|0] \"\" Korvid__XXX\n" } }) },
    { "version changed", [](Db& db) { rename(db.userData, "2.0"); },
        edited(kSource, { { "VERSION \"1.0\"", "VERSION \"2.0\"" } }) },
    { "value descriptions of an environment variable changed",
        [](Db& db) { rename(db.envVars->value_list->next->text, "Reverse"); },
        edited(kSource, { { "VAL_ Gear 0 \"P\" 1 \"R\";", "VAL_ Gear 0 \"P\" 1 \"Reverse\" ;" } }) },
    { "signal type changed", [](Db& db) { db.types->factor = 0.25; },
        edited(kSource,
            { { "SGTYPE_ Percent : 8@1+ (0.5,0) [0|100] \"%\" 0;",
                "SGTYPE_ Percent : 8@1+ (0.25,0) [0|100] \"%\"  0;" } }) },
    { "definition changed", [](Db& db) { db.defs->next->max = 2000; },
        edited(kSource, { { "BA_DEF_ BO_ \"Cycle\" INT 0 1000;", "BA_DEF_ BO_  \"Cycle\" INT 0 2000;" } }) },
    { "category of a message changed", [](Db& db) {
         // The message points to a record of the database's own category list, so the record with
         // number 2 is looked up there instead of a new one being made. The second message, 200,
         // gets it; message 100 keeps its CAT_ line with both blanks.
         for (cat* c = db.categories; c; c = c->next) {
             if (c->id == 2)
                 db.messages->next->category = c;
         }
     },
        edited(kSource, { { "CAT_ BO_ 200  1;", "CAT_ BO_ 200 2;" } }) },
    { "comment added where the file has none", [](Db& db) { db.messages->signals->comment = sig_db_strdup("c"); },
        edited(kPlain, { { "BA_DEF_", "CM_ SG_ 1 S \"c\";\nBA_DEF_" } }), &kPlain },
    { "signal group added where the file has none",
        [](Db& db) {
            // The group gets a list with the signal S alone, hence "1 G 1 : S" in the expected
            // line. It is placed before SIG_VALTYPE_, although the file has no group statement to
            // go by.
            siggroupblk* group = sig_db_create_siggroup(db.messages);
            std::strcpy(group->name, "G");
            group->signals = sig_db_create_siglist(db.messages->signals);
            // Assigned straight to the head, which loses nothing because kPlain has no signal
            // groups.
            db.messages->groups = group;
        },
        edited(kPlain, { { "SIG_VALTYPE_", "SIG_GROUP_ 1 G 1 : S;\nSIG_VALTYPE_" } }), &kPlain },
    { "value type of one of two signals changed",
        [](Db& db) { db.messages->signals->next->value_type = 0; },
        edited(kPlain, { { "SIG_VALTYPE_ 1 T : 1;\n", "" } }), &kPlain },
    { "value table added where the file has none",
        [](Db& db) {
            // The table stays without entries, so its statement is just the name and the
            // semicolon. The source has no table that the assignment to the head could drop, and
            // the new line goes right behind the node list.
            valtable* table = sig_db_create_valtable();
            std::strcpy(table->name, "Levels");
            db.tables = table;
        },
        edited(kSource, { { "BU_: Engine Gateway Engine Brake\n", "BU_: Engine Gateway Engine Brake\nVAL_TABLE_ Levels ;\n" } }) },
    { "multiplexor ranges added where the file has none",
        [](Db& db) {
            sigblk* t = db.messages->signals->next;
            // The order of these two calls shows in the text: the range added last is written
            // first, giving "4-5, 1-2", and the signal's marker takes its first value, m4. The
            // calls also make S the multiplexor, so its own line changes to "S M".
            sig_db_add_multiplexor_value_range(t, db.messages->signals, 1, 2);
            sig_db_add_multiplexor_value_range(t, db.messages->signals, 4, 5);
        },
        edited(kPlain,
            { { " SG_ S : 0|32@1+ (1,0) [0|255] \"\" A", " SG_ S M : 0|32@1+ (1,0) [0|255] \"\"  A" },
                { " SG_ T : 32|32@1+ (1,0) [0|255] \"\" A", " SG_ T m4 : 32|32@1+ (1,0) [0|255] \"\"  A" },
                { "SIG_VALTYPE_ 1 T : 1;\n", "SIG_VALTYPE_ 1 T : 1;\nSG_MUL_VAL_ 1 T S 4-5, 1-2;\n" } }),
        &kPlain },
    { "statement after the last one, which ends the file with a number and no line end",
        [](Db& db) { db.messages->signals->comment = sig_db_strdup("c"); }, kEnd + "\nCM_ SG_ 1 S \"c\";\n",
        &kEnd },
    { "message added after the last one",
        [](Db& db) {
            // Walks to the end of the list, since the new message must follow the last one in the
            // records for its statement to follow it in the text.
            msgblk* last = db.messages;
            while (last->next)
                last = last->next;
            msgblk* added = sig_db_create_msgblk();
            added->name = sig_db_strdup("Added");
            added->id = 400;
            added->dlc = 2;
            // No signals are attached, so the count must be 0. The sender is not set either, and
            // the writer fills in Korvid__XXX for it.
            added->signal_count = 0;
            last->next = added;
        },
        edited(kSource, { { "BO_ 0300 Extra: 1 Engine\n", "BO_ 0300 Extra: 1 Engine\n\nBO_ 400 Added: 2 Korvid__XXX\n" } }) },
    { "message with an identifier in leading zeros renamed",
        [](Db& db) {
            // The renamed message is written anew as a whole, so its identifier loses the leading
            // zero: 0300 becomes 300. An edit that leaves this message alone keeps the spelling of
            // the source.
            for (msgblk* m = db.messages; m; m = m->next) {
                if (m->id == 300)
                    rename(m->name, "More");
            }
        },
        edited(kSource, { { "BO_ 0300 Extra: 1 Engine", "BO_ 300 More: 1 Engine" } }) },
    { "node comment added before the comments that follow it",
        [](Db& db) { findNode(db, "Engine")->comment = sig_db_strdup("Engine unit"); },
        edited(kSource,
            { { "CM_ SG_ 100 Speed \"Vehicle speed\";", "CM_ BU_ Engine \"Engine unit\";\nCM_ SG_ 100 Speed \"Vehicle speed\";" } }) },
    { "relation value changed",
        [](Db& db) {
            // The value belongs to the pair of signal and receiver. Temp has Gateway with 50 and
            // Brake with 60, so the loop picks the receiver by its node's name, and only Brake's
            // line may change.
            for (rxblk* r = findSignal(db, 100, "Temp")->receivers; r; r = r->next) {
                // Brake has a single relation value for this signal, so the first entry of its
                // list is the one to change.
                if (std::strcmp(r->symbol->name, "Brake") == 0)
                    r->attrs->value.number = 70;
            }
        },
        edited(kSource,
            { { "BA_REL_ \"Timeout\" BU_SG_REL_ Brake SG_ 100 Temp 60;",
                "BA_REL_ \"Timeout\" BU_SG_REL_ Brake SG_ 100 Temp 70;" } }) },
};

INSTANTIATE_TEST_SUITE_P(Edits, MergeEdit, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<Case>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names and wants each
        // one unique, so every other character becomes an underscore: "signal renamed" gives
        // "signal_renamed". Two rows whose names differ only in punctuation would collide.
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        // The cast keeps isalnum defined where char is signed, as it must not be given a negative
        // value.
        return name;
    });

// Texts the splitter does not take: nothing comes back, and the caller writes the records whole.
TEST(MergeEditRefused, TextsItCannotSplit)
{
    // The smallest text used here that the splitter takes. It fills the arguments a row does not
    // test, so each refusal has a single cause.
    const std::string valid = "BS_:\nBU_:\n";
    // A row spoils either the source or the text after the edit; the text before it is valid in
    // all of them.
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
        // An empty optional is the refusal: no partly merged text is handed back.
        EXPECT_FALSE(dbc_merge_edit(row.source, row.before, row.after));
    }
    // The counter-check: with the valid text in all three places the merge succeeds and returns
    // the source, so the refusals above come from the spoiled texts.
    EXPECT_EQ(dbc_merge_edit(valid, valid, valid), valid);
}

} // namespace
