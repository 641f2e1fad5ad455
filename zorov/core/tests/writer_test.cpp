// DBC writer: byte-exact output of small databases and saves that never damage the old file.
#include "dbc_test_support.h"

#include "platform/files/atomic_save.h"
#include "platform/ui/scripted_ui.h"
#include "zorov/core/dbc_writer.h"
#include "zorov/core/heap.h"
#include "zorov/core/placeholder_names.h"
#include "zorov/core/record_functions.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using zorov_test::Db;

namespace {

// The text with every line feed written as CR LF.
std::string crlf(const std::string& text)
{
    std::string out;
    for (char ch : text) {
        if (ch == '\n')
            out += "\r\n";
        else
            out += ch;
    }
    return out;
}

// The records read from dbc, written as records alone (without what the text held beyond them).
std::string written(const std::string& dbc, bool extended = true)
{
    Db db;
    EXPECT_EQ(db.readText(dbc), 0) << dbc;
    db.notes.clear();
    return db.writeText(extended);
}

bool has(const std::string& text, const std::string& piece)
{
    return text.find(crlf(piece)) != std::string::npos;
}

const std::string kNewSymbols
    = "\nNS_ : \n\tNS_DESC_\n\tCM_\n\tBA_DEF_\n\tBA_\n\tVAL_\n\tCAT_DEF_\n\tCAT_\n\tFILTER\n"
      "\tBA_DEF_DEF_\n\tEV_DATA_\n\tENVVAR_DATA_\n\tSGTYPE_\n\tSGTYPE_VAL_\n\tBA_DEF_SGTYPE_\n"
      "\tBA_SGTYPE_\n\tSIG_TYPE_REF_\n\tVAL_TABLE_\n\tSIG_GROUP_\n\tSIG_VALTYPE_\n"
      "\tSIGTYPE_VALTYPE_\n\tBO_TX_BU_\n\tBA_DEF_REL_\n\tBA_REL_\n\tBA_DEF_DEF_REL_\n"
      "\tBU_SG_REL_\n\tBU_EV_REL_\n\tBU_BO_REL_\n\tSG_MUL_VAL_\n\n";

} // namespace

// The empty sections after BU_: would only add empty lines at the end, which are left out.
TEST(DbcWriter, EmptyDatabase)
{
    Db db;
    EXPECT_EQ(db.writeText(false), crlf("VERSION \"\"\n\nBS_:\n\nBU_:\n"));
    EXPECT_EQ(db.writeText(true), crlf("VERSION \"\"\n\nBS_:\n\nBU_:\n"));
}

TEST(DbcWriter, OneMessageWithOneSignal)
{
    const std::string text = written("VERSION \"3.1\"\nBS_:\n 500:1,22\nBU_: N1 N2\n"
                                     "BO_ 2147484672 Engine: 8 N1\n"
                                     " SG_ Speed : 7|16@0- (0.5,-40) [-40|100000] \"km/h\" N2,N1\n",
        false);
    EXPECT_EQ(text,
        crlf("VERSION \"3.1\"\n\n" + kNewSymbols
            + "BS_:\n   500:  1, 22\n\nBU_: N1 N2\n\n\n"
              "BO_ 2147484672 Engine: 8 N1\n"
              " SG_ Speed : 7|16@0- (0.5,-40) [-40|100000] \"km/h\"  N2,N1\n"));
}

TEST(DbcWriter, NumberForms)
{
    struct Case
    {
        const char* name;
        double value;
        const char* expected;
    };
    const Case cases[] = {
        { "integer", 1, "1" },
        { "half", 0.5, "0.5" },
        { "large integer", 100000, "100000" },
        { "fourteen digits", 12345678901234, "12345678901234" },
        { "exponent above 14", 1e15, "1E+15" },
        { "fifteen digits read back the same", 123456789012345.0, "123456789012345" },
        { "seventeen digits needed", 123456789012345678.0, "1.2345678901234568E+17" },
        { "sixteen digits needed", 72057594037927935.0, "7.205759403792794E+16" },
        { "scaling factor of 100/255", 0.39215686274509803, "0.39215686274509803" },
        { "fifteen digits of a short fraction", 0.1, "0.1" },
        { "subnormal in fifteen digits", 4.9406564584124654e-324, "4.94065645841247E-324" },
        // Fifteen digits round above it, and the reader takes any larger number as the largest double.
        { "largest double", 1.7976931348623157e308, "1.79769313486232E+308" },
        { "small", 0.0001, "0.0001" },
        { "below 1e-4", 0.00001, "1E-05" },
        { "negative", -0.1, "-0.1" },
        { "third", 1.0 / 3, "0.3333333333333333" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db db;
        db.messages = sig_db_create_msgblk();
        db.messages->name = sig_db_strdup("M");
        sigblk* s = sig_db_create_sigblk();
        s->name = sig_db_strdup("S");
        s->factor = c.value;
        db.messages->signals = s;
        const std::string expected
            = std::string(" SG_ S : 0|1@1+ (") + c.expected + ",0) [0|0] \"\" Korvid__XXX\n";
        EXPECT_TRUE(has(db.writeText(), expected)) << db.writeText();
    }
}

TEST(DbcWriter, SignalMarkersAndPlaceholders)
{
    const std::string text = written("BS_:\nBU_: N1\nBO_ 1 M: 8 Korvid__XXX\n"
                                     " SG_ A M : 0|4@1+ (1,0) [0|0] \"\" N1\n"
                                     " SG_ B m3M : 4|4@1+ (1,0) [0|0] \"\" N1\n"
                                     " SG_ C m1 : 8|4@1+ (1,0) [0|0] \"\" Korvid__XXX\n"
                                     "SG_MUL_VAL_ 1 B A 3-3;\n");
    EXPECT_TRUE(has(text, "\nBO_ 1 M: 8 Korvid__XXX\n"));
    EXPECT_TRUE(has(text, " SG_ A M : 0|4@1+ (1,0) [0|0] \"\"  N1\n"));
    EXPECT_TRUE(has(text, " SG_ B m3M : 4|4@1+ (1,0) [0|0] \"\"  N1\n"));
    EXPECT_TRUE(has(text, " SG_ C m1 : 8|4@1+ (1,0) [0|0] \"\" Korvid__XXX\n"));
    // Two multiplexors in the message: B's single range is written all the same; C has no multiplexor.
    EXPECT_TRUE(has(text, "\nSG_MUL_VAL_ 1 B A 3-3;\n"));
    EXPECT_EQ(text.find("SG_MUL_VAL_ 1 C"), std::string::npos);

    // A multiplexed signal without ranges gets m0.
    Db db;
    ASSERT_EQ(db.readText("BS_:\nBU_:\nBO_ 1 M: 8 Korvid__XXX\n SG_ A M : 0|4@1+ (1,0) [0|0] \"\" X\n"
                          " SG_ B m2 : 4|4@1+ (1,0) [0|0] \"\" X\n"),
        0);
    sig_db_free_muxor_val_range_list(db.messages->signals->next->mux_ranges);
    db.messages->signals->next->mux_ranges = nullptr;
    EXPECT_TRUE(has(db.writeText(), " SG_ B m0 : 4|4@1+"));
}

TEST(DbcWriter, ExtendedMultiplexingEntries)
{
    struct Case
    {
        const char* name;
        std::string muxLines;
        bool written;
    };
    const std::string head = "BS_:\nBU_:\nBO_ 1 M: 8 Korvid__XXX\n SG_ A M : 0|4@1+ (1,0) [0|0] \"\" X\n"
                             " SG_ S m3 : 4|4@1+ (1,0) [0|0] \"\" X\n";
    const Case cases[] = {
        { "single value, one multiplexor", "SG_MUL_VAL_ 1 S A 3-3, 3-3;\n", false },
        { "a real range", "SG_MUL_VAL_ 1 S A 3-4;\n", true },
        { "another value", "SG_MUL_VAL_ 1 S A 3-3, 5-5;\n", true },
        // The switch is not the message's multiplexor: without the entry S would read back under A.
        { "switch not marked as multiplexor", " SG_ T m1 : 8|4@1+ (1,0) [0|0] \"\" X\nSG_MUL_VAL_ 1 S T 3-3;\n",
            true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = written(head + c.muxLines);
        EXPECT_EQ(text.find("\r\nSG_MUL_VAL_ ") != std::string::npos, c.written) << text;
        if (c.written) {
            const std::string entry = c.muxLines.substr(c.muxLines.find("SG_MUL_VAL_"));
            EXPECT_TRUE(has(text, "\n" + entry));
            Db back;
            ASSERT_EQ(back.readText(text), 0);
            const sigblk* s = back.messages->signals->next;
            ASSERT_NE(s->multiplexor, nullptr);
            EXPECT_STREQ(s->multiplexor->name, entry.substr(16, 1).c_str());
        }
        // Without the flag there is no entry and no closing empty line.
        const std::string plain = written(head + c.muxLines, false);
        EXPECT_EQ(plain.find("\r\nSG_MUL_VAL_ "), std::string::npos);
    }
}

TEST(DbcWriter, EnumerationValues)
{
    struct Case
    {
        const char* name;
        const char* values;
        std::string expected;
    };
    const Case cases[] = {
        { "two values", "A\nB", "BA_DEF_ BO_  \"E\" ENUM  \"A\",\"B\";\n" },
        { "empty middle value", "A\n\nB", "BA_DEF_ BO_  \"E\" ENUM  \"A\",\"korvid_leerstring\",\"B\";\n" },
        // An empty text is what an ENUM without values reads as.
        { "empty text", "", "BA_DEF_ BO_  \"E\" ENUM ;\n" },
        { "empty last value", "A\n\n", "BA_DEF_ BO_  \"E\" ENUM  \"A\",\"korvid_leerstring\";\n" },
        // A and an empty value would read back as A and two line feeds: one value that holds the
        // line feed reads back as written.
        { "final line feed", "A\n", "BA_DEF_ BO_  \"E\" ENUM  \"A\n\";\n" },
        { "final line feed after an empty value", "A\n\nB\n", "BA_DEF_ BO_  \"E\" ENUM  \"A\n\nB\n\";\n" },
        { "the placeholder as a piece", "A\nkorvid_leerstring",
            "BA_DEF_ BO_  \"E\" ENUM  \"A\nkorvid_leerstring\";\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db db;
        db.defs = sig_db_create_attr_def();
        std::strcpy(db.defs->name, "E");
        db.defs->obj = kObjMessage;
        db.defs->dtyp = kDtypEnum;
        db.defs->enum_values = sig_db_strdup(c.values);
        db.defs->default_value.text = sig_db_strdup("A");
        const std::string text = db.writeText();
        EXPECT_TRUE(has(text, c.expected)) << text;
        EXPECT_TRUE(has(text, "BA_DEF_DEF_  \"E\" \"A\";\n"));
        Db back;
        ASSERT_EQ(back.readText(text), 0);
        EXPECT_STREQ(back.defs->enum_values, c.values);
    }
}

TEST(DbcWriter, DefinitionsDefaultsAndValues)
{
    const std::string text
        = written("BS_:\nBU_: N1\nBO_ 1 M: 8 N1\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" N1\n"
                  "EV_ E: 0 [0|1] \"\" 0 1 DUMMY_NODE_KORVID0 N1;\n"
                  "SGTYPE_ T : 8@1+ (1,0) [0|0] \"\" 0;\n"
                  "BA_DEF_ \"Net\" STRING ;\nBA_DEF_ SG_ \"Typed\" INT 0 10;\n"
                  "BA_DEF_ BU_ \"H\" HEX 0 255;\nBA_DEF_REL_ BU_SG_REL_ \"Rel\" FLOAT -1 1;\n"
                  "BA_DEF_REL_ BU_EV_REL_ \"EvRel\" INT 0 1;\nBA_DEF_SGTYPE_ \"Typed\";\n"
                  "BA_DEF_DEF_ \"Net\" \"n\";\nBA_DEF_DEF_REL_ \"Rel\" 0.25;\n"
                  "BA_ \"Net\" \"x\";\nBA_ \"H\" BU_ N1 16;\nBA_SGTYPE_ \"Typed\" SGTYPE_ T 4;\n"
                  "BA_REL_ \"Rel\" BU_SG_REL_ N1 SG_ 1 S 0.5;\nBA_REL_ \"EvRel\" BU_EV_REL_ N1 E 1;\n");
    for (const char* line : {
             "BA_DEF_  \"Net\" STRING ;\n",
             "BA_DEF_ SG_  \"Typed\" INT 0 10;\n",
             "BA_DEF_ BU_  \"H\" HEX 0 255;\n",
             "BA_DEF_SGTYPE_ \"Typed\";\n",
             "BA_DEF_REL_ BU_SG_REL_  \"Rel\" FLOAT -1 1;\n",
             "BA_DEF_DEF_  \"Net\" \"n\";\n",
             "BA_DEF_DEF_  \"Typed\" 0;\n",
             "BA_DEF_DEF_REL_ \"Rel\" 0.25;\n",
             "BA_ \"Net\" \"x\";\n",
             "BA_ \"H\" BU_ N1 16;\n",
             "BA_SGTYPE_ \"Typed\" SGTYPE_ T 4;\n",
             "BA_REL_ \"Rel\" BU_SG_REL_ N1 SG_ 1 S 0.5;\n",
             "BA_REL_ \"EvRel\" BU_EV_REL_ N1 E 1;\n",
             "\nEV_ E: 0 [0|1] \"\" 0 1 DUMMY_NODE_KORVID0  N1;\n",
             "SGTYPE_ T : 8@1+ (1,0) [0|0] \"\"  0;\n",
         }) {
        EXPECT_TRUE(has(text, line)) << line << "\n---\n" << text;
    }
    // The signal-type definition appears once as BA_DEF_ and once as BA_DEF_SGTYPE_, its default once.
    EXPECT_EQ(text.find("BA_DEF_DEF_  \"Typed\""), text.rfind("BA_DEF_DEF_  \"Typed\""));
}

// Every text in double quotes gets a backslash before a double quote inside it, not only comments:
// written unescaped, a unit such as in" would make the file unreadable.
TEST(DbcWriter, QuotesInTextsAreEscapedSoTheyReadBack)
{
    const std::string dbc
        = "BS_:\nBU_: N1\nVAL_TABLE_ Empty ;\nVAL_TABLE_ T -1 \"say \\\"hi\\\"\" ;\n"
          "BO_ 1 M: 8 N1\n SG_ S : 0|8@1+ (1,0) [0|0] \"a\\\"b\" N1\n"
          "CM_ \"db\";\nCM_ BU_ N1 \"node\";\nCM_ SG_ 1 S \"a \\\"quoted\\\" word\nnext\";\n"
          "BA_DEF_ BO_ \"Q\" STRING ;\nBA_DEF_DEF_ \"Q\" \"x\\\"y\";\nBA_ \"Q\" BO_ 1 \"back\\\\slash\";\n"
          "VAL_ 1 S 2 \"t\\\"wo\" ;\n";
    const std::string text = written(dbc);
    EXPECT_TRUE(has(text, "VAL_TABLE_ Empty ;\nVAL_TABLE_ T -1 \"say \\\"hi\\\"\" ;\n\n"));
    EXPECT_TRUE(has(text, "[0|0] \"a\\\"b\"  N1\n"));
    EXPECT_TRUE(
        has(text, "CM_ \"db\";\nCM_ BU_ N1 \"node\";\nCM_ SG_ 1 S \"a \\\"quoted\\\" word\nnext\";\n"));
    EXPECT_TRUE(has(text, "BA_DEF_DEF_  \"Q\" \"x\\\"y\";\n"));
    EXPECT_TRUE(has(text, "BA_ \"Q\" BO_ 1 \"back\\\\slash\";\n"));
    EXPECT_TRUE(has(text, "VAL_ 1 S 2 \"t\\\"wo\" ;\n"));
    Db first;
    ASSERT_EQ(first.readText(dbc), 0);
    Db back;
    ASSERT_EQ(back.readText(text), 0);
    EXPECT_EQ(zorov_test::dump(back, true), zorov_test::dump(first, true));
    EXPECT_STREQ(back.messages->signals->unit, "a\"b");
}

// A backslash directly before the closing quote would escape it: a text set by a program that ends
// with backslashes is written without them, so that the file still reads.
TEST(DbcWriter, TextsEndingWithABackslashStayReadable)
{
    struct Case
    {
        const char* comment;
        const char* readBack;
    } cases[] = {
        { "C:\\temp\\", "C:\\temp" },
        { "two\\\\", "two" },
        { "\\", "" },
        { "inside \\ kept", "inside \\ kept" },
        { "quote\\\"", "quote\\\"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comment);
        Db db;
        ASSERT_EQ(db.readText("BS_:\nBU_: N1\nBO_ 1 M: 8 N1\n"), 0);
        db.messages->comment = sig_db_strdup(c.comment);
        Db back;
        ASSERT_EQ(back.readText(db.writeText()), 0) << db.writeText();
        EXPECT_STREQ(back.messages->comment, c.readBack);
    }
}

// The values of an ENUM definition are stored as one text split at line feeds. A value read with a
// backslash before a line feed inside it splits into a piece ending with the backslash, which no
// quoted text can end with: the definition must still read back with the same values.
TEST(DbcWriter, EnumValuesWithABackslashBeforeALineFeedReadBack)
{
    const char* cases[] = {
        "BA_DEF_ BO_ \"E\" ENUM \"a\\\nb\",\"c\";\n", // a\ LF b, c
        "BA_DEF_ BO_ \"E\" ENUM \"a\",\"b\\\n\";\n", // a, b\ LF
        "BA_DEF_ BO_ \"E\" ENUM \"x\\\r\\\ny\";\n", // x\ CR \ LF y
    };
    for (const char* definition : cases) {
        SCOPED_TRACE(definition);
        Db db;
        ASSERT_EQ(db.readText(std::string("BS_:\nBU_: N1\nBO_ 1 M: 8 N1\n") + definition), 0);
        ASSERT_NE(db.defs, nullptr);
        const std::string text = db.writeText();
        Db back;
        ASSERT_EQ(back.readText(text), 0) << text;
        ASSERT_NE(back.defs, nullptr);
        EXPECT_STREQ(back.defs->enum_values, db.defs->enum_values) << text;
    }
}

// A name that is no DBC symbol (a blank in it, a leading digit, a keyword) is written as a
// substitute, with the name itself in the long-name attribute, so that the file reads back.
TEST(DbcWriter, NamesThatAreNoSymbolsTravelAsLongNames)
{
    Db db;
    ASSERT_EQ(db.readText("BS_:\nBU_: N\nBO_ 1 M: 8 N\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" N\n"
                          " SG_ T : 8|8@1+ (1,0) [0|0] \"\" N\n"
                          "EV_ E: 0 [0|1] \"\" 0 1 DUMMY_NODE_KORVID0 Korvid__XXX;\n"),
        0);
    auto rename = [](char*& name, const char* text) {
        sig_db_mfree(name);
        name = sig_db_strdup(text);
    };
    rename(db.nodes->name, "front axle");
    rename(db.messages->name, "BO_");
    rename(db.messages->signals->name, "0_COUNTER");
    rename(db.messages->signals->next->name, "0 COUNTER");
    rename(db.envVars->name, "Korvid__XXX");
    const std::string text = db.writeText();
    EXPECT_TRUE(has(text, "BU_: front_axle______________________\n")) << text;
    EXPECT_TRUE(
        has(text, "BA_ \"SystemNodeLongSymbol\" BU_ front_axle______________________ \"front axle\";\n"));
    Db back;
    ASSERT_EQ(back.readText(text), 0) << zorov_test::lastError(1);
    EXPECT_STREQ(back.nodes->name, "front axle");
    EXPECT_STREQ(back.messages->name, "BO_");
    EXPECT_STREQ(back.messages->signals->name, "0_COUNTER");
    EXPECT_STREQ(back.messages->signals->next->name, "0 COUNTER");
    EXPECT_STREQ(back.envVars->name, "Korvid__XXX");
    EXPECT_EQ(back.defs, nullptr);
}

// A node list names a node once: a second node of the same name would merge with the first when
// the file is read again, taking the other's receptions and attributes with it.
TEST(DbcWriter, NodesOfOneNameStayApart)
{
    Db db;
    ASSERT_EQ(db.readText("BS_:\nBU_: Engine Brake\nBO_ 1 M: 8 Engine\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" Brake\n"
                          "BA_DEF_ BU_ \"Level\" INT 0 9;\nBA_DEF_DEF_ \"Level\" 0;\nBA_ \"Level\" BU_ Brake 7;\n"),
        0);
    sig_db_mfree(db.nodes->next->name);
    db.nodes->next->name = sig_db_strdup("Engine");
    const std::string text = db.writeText();
    EXPECT_TRUE(has(text, "BU_: Engine Engine__________________________\n")) << text;
    EXPECT_TRUE(has(text, "BA_ \"SystemNodeLongSymbol\" BU_ Engine__________________________ \"Engine\";\n"))
        << text;
    Db back;
    ASSERT_EQ(back.readText(text), 0) << zorov_test::lastError(1);
    EXPECT_EQ(zorov_test::dump(back, true), zorov_test::dump(db, true));
    ASSERT_NE(back.nodes->next, nullptr);
    EXPECT_STREQ(back.nodes->next->name, "Engine");
    EXPECT_NE(back.nodes->next->attrs, nullptr); // the second node's level stays its own
    EXPECT_EQ(back.nodes->attrs, nullptr);
}

TEST(DbcWriter, EnvironmentVariablesAndTransmitters)
{
    const std::string text = written("BS_:\nBU_: N1 N2\nBO_ 1 One: 8 N1\nBO_ 2 Two: 8 N1\n"
                                     "BO_TX_BU_ 2 : N1,N2;\n"
                                     "EV_ Str: 0 [0|0] \"\" 0 5 DUMMY_NODE_KORVID8003 Korvid__XXX;\n"
                                     "EV_ Dat: 0 [0|0] \"\" 0 6 DUMMY_NODE_KORVID0 Korvid__XXX;\n"
                                     "EV_DATA_ Dat: 10;\n");
    EXPECT_EQ(text.find("BO_TX_BU_ 1 "), std::string::npos);
    EXPECT_TRUE(has(text, "\n\nBO_TX_BU_ 2 : N1,N2;\n\n"));
    EXPECT_TRUE(has(text, "\nEV_ Str: 0 [0|0] \"\" 0 1 DUMMY_NODE_KORVID8003 Korvid__XXX;\n"));
    EXPECT_TRUE(
        has(text, "\nEV_ Dat: 0 [0|0] \"\" 0 2 DUMMY_NODE_KORVID0 Korvid__XXX;\nENVVAR_DATA_ Dat: 10;\n"));
}

// The access code is written in hexadecimal with capital letters.
TEST(DbcWriter, AccessCodeInCapitalHexadecimal)
{
    const std::string text
        = written("BS_:\nBU_: N1\nEV_ Hex: 1 [0|0] \"\" 0 7 DUMMY_NODE_KORVID00bC Korvid__XXX;\n");
    EXPECT_TRUE(has(text, "\nEV_ Hex: 1 [0|0] \"\" 0 1 DUMMY_NODE_KORVIDBC Korvid__XXX;\n")) << text;
}

TEST(DbcWriter, CategoriesFilterAndTailSections)
{
    Db db;
    ASSERT_EQ(db.readText("BS_:\nBU_: N1\nBO_ 1 M: 8 N1\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" N1\n SG_ R : "
                          "8|8@1+ (1,0) [0|0] \"\" N1\n"
                          "SGTYPE_ T : 8@1+ (1,0) [0|0] \"\" 0;\n"
                          "CAT_DEF_ 2 Cat 7;\nCAT_ BU_ N1 2;\nCAT_ BO_ 1 2;\nFILTER 1 CAT_ BU_ ;\n"
                          "SIG_TYPE_REF_ 1 S : T;\nSIG_GROUP_ 1 G 3 : R S;\nSIG_VALTYPE_ 1 S : "
                          "2;\nSIGTYPE_VALTYPE_ T : 1;\n"),
        0);
    // A filter without references is not written.
    EXPECT_EQ(db.filter.categories, nullptr);
    EXPECT_EQ(db.writeText().find("FILTER "), std::string::npos);
    db.categories->id = -2; // signed numbers keep their sign
    db.filter.nodes = sig_db_create_rx(nullptr);
    const std::string text = db.writeText();
    EXPECT_TRUE(text.ends_with(crlf("CAT_DEF_ -2 Cat 7;\nCAT_ BU_ N1 -2;\nCAT_ BO_ 1 -2;\n"
                                    "FILTER 1 CAT_ 0 BU_ \"<<none>>\" ;\n"
                                    "SIG_TYPE_REF_ 1 S : T;\nSIG_GROUP_ 1 G 3 : R S;\nSIG_VALTYPE_ 1 S : 2;\n"
                                    "SIGTYPE_VALTYPE_ T : 1;\n")))
        << text;
}

TEST(DbcWriter, LongNodeNameGetsSubstituteAndLongNameAttribute)
{
    Db db;
    ASSERT_EQ(db.readText("BS_:\nBU_: N\nBO_ 1 M: 8 N\n"), 0);
    const std::string longName = "Node_with_a_name_of_forty_characters_xyz";
    ASSERT_EQ(longName.size(), 40u);
    sig_db_mfree(db.nodes->name);
    db.nodes->name = sig_db_strdup(longName.c_str());
    const std::string text = db.writeText();
    const std::string shortName = longName.substr(0, 32);
    EXPECT_TRUE(has(text, "BU_: " + shortName + "\n"));
    EXPECT_TRUE(has(text, "\nBO_ 1 M: 8 " + shortName + "\n"));
    EXPECT_TRUE(has(text, "BA_DEF_ BU_  \"SystemNodeLongSymbol\" STRING ;\n"));
    EXPECT_TRUE(has(text, "BA_DEF_DEF_  \"SystemNodeLongSymbol\" \"\";\n"));
    EXPECT_TRUE(has(text, "BA_ \"SystemNodeLongSymbol\" BU_ " + shortName + " \"" + longName + "\";\n"));
    // Reading the text back gives the long name again and no long-name definition.
    Db back;
    ASSERT_EQ(back.readText(text), 0);
    EXPECT_EQ(std::string(back.nodes->name), longName);
    EXPECT_EQ(back.defs, nullptr);
}

TEST(DbcWriter, SavesAtomically)
{
    Db db;
    ASSERT_EQ(
        db.readText("VERSION \"new\"\nBS_:\nBU_: N1\nBO_ 1 M: 8 N1\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" N1\n"),
        0);
    const std::filesystem::path folder = qor::testing::scratchFolder();
    const std::filesystem::path target = folder / "out.dbc";
    const std::string old = "old content";
    qor::testing::writeFile(target, old);
    namespace fault = platform::files::fault;
    int failures = 0;
    for (int step = 1; step < 100; ++step) {
        fault::reset();
        fault::failAt(step);
        const int result = db.write(target.string());
        fault::reset();
        if (result == 0)
            break;
        ++failures;
        SCOPED_TRACE(step);
        EXPECT_EQ(result, 13);
        EXPECT_EQ(qor::testing::readFile(target), old);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "temporary file left";
    }
    EXPECT_GT(failures, 0);
    EXPECT_EQ(qor::testing::readFile(target), db.writeText());
}

TEST(DbcWriter, UnwritableTargetGives13)
{
    Db db;
    EXPECT_EQ(db.write((qor::testing::scratchFolder() / "no" / "such" / "folder.dbc").string()), 13);
    EXPECT_EQ(db.write(""), 13);
}

// A text the reader would refuse (here a signal type of no length) replaces no file: the written
// temporary file is read back before it is renamed over the target.
TEST(DbcWriter, ATextThatDoesNotReadBackReplacesNothing)
{
    platform::ui::ScriptedUi ui;
    Db db;
    ASSERT_EQ(db.readText("BS_:\nBU_: N\nBO_ 1 M: 8 N\nSGTYPE_ T : 8@1+ (1,0) [0|1] \"\" 0;\n"), 0);
    const std::filesystem::path folder = qor::testing::scratchFolder();
    const std::filesystem::path target = folder / "out.dbc";
    ASSERT_EQ(db.write(target.string()), 0);
    const std::string good = qor::testing::readFile(target);
    db.types->length = 0;
    EXPECT_EQ(db.write(target.string()), 13);
    EXPECT_EQ(qor::testing::readFile(target), good);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "temporary file left";
    EXPECT_EQ(zorov_test::lastError(12), "Database: illegal segmentation description, line 42");
    // No warning of the check reaches the user.
    EXPECT_TRUE(ui.boxes().empty());
}

// Names and units longer than 32 characters are written as the text read gave them, also after a
// change: a name given whole stays whole, a name given through a long-name attribute keeps the short
// name the text used, a unit the record holds cut is written whole while the record still holds it.
TEST(DbcWriter, LongNamesAndUnitsAreWrittenAsRead)
{
    const std::string whole = "AMessageNameOfMoreThanThirtyTwoCharacters";
    const std::string longSignal = "ASignalNameOfMoreThanThirtyTwoCharacters";
    const std::string unit = "a unit of more than thirty-two characters";
    const std::string dbc = "BS_:\nBU_: N\n"
                            "BO_ 1 "
        + whole + ": 8 N\n SG_ Short_7 : 0|8@1+ (1,0) [0|1] \"" + unit
        + "\" N\n"
          "BA_DEF_ SG_  \"SystemSignalLongSymbol\" STRING ;\n"
          "BA_ \"SystemSignalLongSymbol\" SG_ 1 Short_7 \""
        + longSignal + "\";\n";
    Db db;
    ASSERT_EQ(db.readText(dbc), 0) << zorov_test::lastError(1);
    EXPECT_EQ(std::string(db.messages->name), whole);
    EXPECT_EQ(std::string(db.messages->signals->name), longSignal);
    EXPECT_EQ(std::string(db.messages->signals->unit), unit.substr(0, 32));
    db.messages->signals->factor = 2;
    const std::string text = db.writeText(true, DbcLineEnds::Lf);
    EXPECT_NE(text.find("\nBO_ 1 " + whole + ": 8 N\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" SG_ Short_7 : 0|8@1+ (2,0) [0|1] \"" + unit + "\"  N\n"), std::string::npos) << text;
    EXPECT_NE(text.find("BA_ \"SystemSignalLongSymbol\" SG_ 1 Short_7 \"" + longSignal + "\";"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("SystemMessageLongSymbol"), std::string::npos) << text;
    // Without what the read noted, the writer's own short forms and the cut unit.
    db.notes.clear();
    const std::string plain = db.writeText(true, DbcLineEnds::Lf);
    EXPECT_NE(plain.find("SystemMessageLongSymbol"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("Short_7"), std::string::npos) << plain;
    EXPECT_NE(plain.find("\"" + unit.substr(0, 32) + "\""), std::string::npos) << plain;
    // A unit changed in the record is written as it is held.
    Db again;
    ASSERT_EQ(again.readText(dbc), 0);
    std::strcpy(again.messages->signals->unit, "km/h");
    EXPECT_NE(again.writeText(true, DbcLineEnds::Lf).find("\"km/h\"  N"), std::string::npos);
}

// Whichever record carries the text's only name past 32 characters, the read notes it as given
// whole, so that a save writes it so again.
TEST(DbcWriter, TheOnlyLongNameOfATextIsNotedWholeWhicheverRecordItNames)
{
    const std::string name = "ANameOfMoreThanThirtyTwoCharactersLong";
    const struct
    {
        const char* record;
        std::string text;
    } cases[] = {
        { "node", "BS_:\nBU_: " + name + "\nBO_ 1 M: 8 " + name + "\n" },
        { "receiving node", "BS_:\nBU_: N\nBO_ 1 M: 8 N\n SG_ S : 0|8@1+ (1,0) [0|1] \"\" " + name + "\n" },
        { "message", "BS_:\nBU_: N\nBO_ 1 " + name + ": 8 N\n" },
        // a common line with a statement after it is read at once, the last one token by token
        { "signal", "BS_:\nBU_: N\nBO_ 1 M: 8 N\n SG_ " + name + " : 0|8@1+ (1,0) [0|1] \"\" N\n SG_ Z : 8|8@1+ (1,0) [0|1] \"\" N\n" },
        { "last signal", "BS_:\nBU_: N\nBO_ 1 M: 8 N\n SG_ " + name + " : 0|8@1+ (1,0) [0|1] \"\" N\n" },
        // a number past 32 bits makes the line be read token by token
        { "signal read by tokens",
            "BS_:\nBU_: N\nBO_ 1 M: 8 N\n SG_ " + name + " : 0|8@1+ (1,0) [0|99999999999] \"\" N\n" },
        { "environment variable", "BS_:\nBU_: N\nEV_ " + name + ": 0 [0|1] \"\" 0 1 DUMMY_NODE_ZETA0 N;\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        Db db;
        ASSERT_EQ(db.readText(c.text), 0) << zorov_test::lastError(1);
        EXPECT_EQ(db.notes.wholeNames.count(name), 1u);
    }
    Db none;
    ASSERT_EQ(none.readText("BS_:\nBU_: N\nBO_ 1 M: 8 N\n SG_ S : 0|8@1+ (1,0) [0|1] \"\" N\n"), 0);
    EXPECT_TRUE(none.notes.wholeNames.empty());
}

// A save after an edit needs a target and the source as it was read; else it writes nothing.
TEST(DbcWriter, EditSavesRefuseWhatTheyCannotWrite)
{
    platform::ui::ScriptedUi ui;
    const std::string text = "BS_:\nBU_: N\nBO_ 1 M: 8 N\n";
    const std::filesystem::path folder = qor::testing::scratchFolder();
    const std::filesystem::path source = folder / "source.dbc";
    qor::testing::writeFile(source, text);
    DbcTextPrint print;
    ASSERT_TRUE(sig_db_source_print(source.c_str(), print));
    Db db;
    ASSERT_EQ(db.read(source.string()), 0);
    auto save = [&](const char* from, const DbcTextPrint& sourcePrint, const char* to) {
        const DbcTextPrint listsPrint = sig_db_write_print(db.nodes, db.messages, db.envVars, db.timings, db.defs,
            db.dbValues, db.categories, db.filter.categories, db.filter.nodes, db.filter.value, db.comment,
            db.userData, db.types, db.tables, 1, DbcLineEnds::Lf, &db.notes);
        return sig_db_write_edit(from, sourcePrint, to, db.nodes, db.messages, db.envVars, db.timings, db.defs,
            db.dbValues, db.categories, db.filter.categories, db.filter.nodes, db.filter.value, db.comment,
            db.userData, db.types, db.tables, 1, DbcLineEnds::Lf, listsPrint, &db.notes);
    };
    const std::string out = (folder / "out.dbc").string();
    EXPECT_EQ(save(source.c_str(), print, ""), 13);
    EXPECT_EQ(save(source.c_str(), print, nullptr), 13);
    EXPECT_EQ(save((folder / "missing.dbc").c_str(), print, out.c_str()), -1);
    EXPECT_EQ(save(source.c_str(), DbcTextPrint {}, out.c_str()), -1);
    EXPECT_FALSE(std::filesystem::exists(out));
    sig_db_mfree(db.messages->name);
    db.messages->name = sig_db_strdup("Renamed");
    EXPECT_EQ(save(source.c_str(), print, out.c_str()), 0);
    EXPECT_EQ(qor::testing::readFile(out), "BS_:\nBU_: N\nBO_ 1 Renamed: 8 N\n");
}

// Every place the writer puts a placeholder: the dummy node in BU_, for a message without sender,
// for a signal without receivers and an environment variable without access nodes; the access-type
// words.
const std::string kPlaceholders = "BS_:\nBU_: N1 Korvid__XXX\n"
                                  "BO_ 1 M: 8 Korvid__XXX\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" Korvid__XXX\n"
                                  "BO_ 2 R: 8 N1\n SG_ T : 0|8@1+ (1,0) [0|0] \"\" N1\n"
                                  "EV_ E0: 0 [0|1] \"\" 0 1 DUMMY_NODE_KORVID0 Korvid__XXX;\n"
                                  "EV_ E1: 0 [0|1] \"\" 0 2 DUMMY_NODE_KORVID8003 N1;\n";

// A text is written back in the words it was read with, as a whole and after a change that writes
// new placeholders; records read from no text get the project's own.
TEST(DbcWriter, PlaceholdersAreWrittenInTheWordsOfTheTextRead)
{
    Db own;
    ASSERT_EQ(own.readText(kPlaceholders), 0);
    const std::string ownText = own.writeText();
    ASSERT_TRUE(has(ownText, "BO_ 1 M: 8 Korvid__XXX\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" Korvid__XXX\n")) << ownText;
    struct Case
    {
        const char* name;
        const char* node;
        const char* upper;
    };
    const Case cases[] = {
        { "one word", "Zeta", "ZETA" },
        { "two words", "Qwil", "VORN" },
        { "the project's word for the node only", "Korvid", "ZETA" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db db;
        ASSERT_EQ(db.readText(zorov_test::placeholdersInWord(kPlaceholders, c.node, c.upper)), 0);
        EXPECT_EQ(db.writeText(), zorov_test::placeholdersInWord(ownText, c.node, c.upper));
        // New placeholders: the receivers, the sender and the access nodes go.
        sig_db_free_rx_list(db.messages->next->signals->receivers);
        db.messages->next->signals->receivers = nullptr;
        db.messages->next->station = nullptr;
        sig_db_free_rx_list(db.messages->next->transmitters);
        db.messages->next->transmitters = nullptr;
        sig_db_free_rx_list(db.envVars->next->access_nodes);
        db.envVars->next->access_nodes = nullptr;
        const std::string changed = db.writeText();
        const std::string node = std::string(c.node) + "__XXX";
        EXPECT_TRUE(has(changed, "BO_ 2 R: 8 " + node + "\n SG_ T : 0|8@1+ (1,0) [0|0] \"\" " + node + "\n"))
            << changed;
        EXPECT_TRUE(has(changed, "DUMMY_NODE_" + std::string(c.upper) + "8003 " + node + ";\n")) << changed;
    }
    // Without the notes of a read (and so without its dummy node in BU_), in the project's word.
    own.notes.clear();
    std::string plain = ownText;
    plain.replace(plain.find("BU_: N1 Korvid__XXX"), 19, "BU_: N1");
    EXPECT_EQ(own.writeText(), plain);
}

// A form the text did not use is written in the word of one it did use, in its own case.
TEST(DbcWriter, APlaceholderTheTextLackedTakesTheWordOfAnother)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        { "access word only", "BS_:\nBU_: N1\nEV_ E: 0 [0|1] \"\" 0 1 DUMMY_NODE_ZETA3 N1;\n",
            "EV_ E: 0 [0|1] \"\" 0 1 DUMMY_NODE_ZETA3 Zeta__XXX;\n" },
        { "dummy node only", "BS_:\nBU_: N1\nBO_ 1 M: 8 Qwil__XXX\nEV_ E: 0 [0|1] \"\" 0 1 N1 N1;\n",
            "EV_ E: 0 [0|1] \"\" 0 1 DUMMY_NODE_QWIL5 Qwil__XXX;\n" },
        { "message only",
            "BS_:\nBU_: N1\nBO_ 3221225472 VORN__INDEPENDENT_SIG_MSG: 0 N1\nEV_ E: 0 [0|1] \"\" 0 1 N1 N1;\n",
            "EV_ E: 0 [0|1] \"\" 0 1 DUMMY_NODE_VORN5 Vorn__XXX;\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db db;
        ASSERT_EQ(db.readText(c.text), 0) << zorov_test::lastError(1);
        sig_db_free_rx_list(db.envVars->access_nodes);
        db.envVars->access_nodes = nullptr;
        const std::string text = db.writeText();
        EXPECT_TRUE(has(text, c.expected)) << text;
    }
}

// An access code that begins with a letter, after an access word other than the dummy node's, is
// written with a leading zero at the first access line so that it reads back the same; beside the
// dummy node's own word it is written as it came.
TEST(DbcWriter, AnAccessCodeReadsBackWhateverItsFirstDigit)
{
    struct Case
    {
        const char* name;
        std::string access;
        std::string written;
        std::uint32_t code;
    };
    const Case cases[] = {
        { "another word, a letter first", "DUMMY_NODE_ZETA0D0", "DUMMY_NODE_ZETA0D0", 0xD0u },
        { "another word, a digit first", "DUMMY_NODE_ZETA8003", "DUMMY_NODE_ZETA8003", 0x8003u },
        { "the node's word, a letter first", "DUMMY_NODE_ZETADA", "DUMMY_NODE_ZETADA", 0xAu },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = "BS_:\nBU_: N1\nBO_ 1 M: 8 N1\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" Zetad__XXX\n\nEV_ E: 0 [0|1] \"\" 0 1 "
            + c.access + " Zetad__XXX;\nEV_ F: 0 [0|1] \"\" 0 2 " + c.access + " Zetad__XXX;\n";
        Db db;
        ASSERT_EQ(db.readText(text), 0) << zorov_test::lastError(1);
        ASSERT_NE(db.envVars, nullptr);
        EXPECT_EQ(db.envVars->access_type | (db.envVars->type == kEnvVarString ? 0x8000u : 0u), c.code);
        const std::string written = db.writeText();
        EXPECT_TRUE(has(written, "0 1 " + c.written + " Zetad__XXX;")) << written;
        Db back;
        ASSERT_EQ(back.readText(written), 0) << zorov_test::lastError(1);
        for (env_var_blk *a = db.envVars, *b = back.envVars; a || b; a = a->next, b = b->next) {
            ASSERT_TRUE(a && b);
            EXPECT_EQ(b->access_type, a->access_type) << a->name;
            EXPECT_EQ(b->type, a->type) << a->name;
        }
    }
}

// A record named in a dummy node's form, in any word, would stand for no node when read: it is
// written under a substitute and keeps its name in a long-name attribute.
TEST(DbcWriter, ANodeNamedLikeADummyNodeTravelsAsALongName)
{
    for (const char* name : { "Korvid__XXX", "Zeta__XXX", "Qwil__XXX" }) {
        SCOPED_TRACE(name);
        Db db;
        ASSERT_EQ(db.readText("BS_:\nBU_: N\nBO_ 1 M: 8 N\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" N\n"), 0);
        sig_db_mfree(db.nodes->name);
        db.nodes->name = sig_db_strdup(name);
        const std::string text = db.writeText();
        EXPECT_TRUE(has(text, "\"SystemNodeLongSymbol\" BU_ ")) << text;
        Db back;
        ASSERT_EQ(back.readText(text), 0) << zorov_test::lastError(1);
        ASSERT_NE(back.nodes, nullptr);
        EXPECT_STREQ(back.nodes->name, name);
        EXPECT_EQ(back.nodes->next, nullptr);
        EXPECT_EQ(back.messages->station, back.nodes);
        ASSERT_NE(back.messages->signals->receivers, nullptr);
        EXPECT_EQ(back.messages->signals->receivers->symbol, back.nodes);
    }
}

// An edit save that leaves no place for a word keeps it for the saves after it.
TEST(DbcWriter, AnEditSaveKeepsTheWordsItHadNoPlaceFor)
{
    platform::ui::ScriptedUi ui;
    const std::filesystem::path folder = qor::testing::scratchFolder();
    const std::filesystem::path source = folder / "source.dbc";
    qor::testing::writeFile(source, "BS_:\nBU_: N\nBO_ 1 M: 8 Zeta__XXX\n");
    DbcTextPrint print;
    ASSERT_TRUE(sig_db_source_print(source.c_str(), print));
    Db db;
    ASSERT_EQ(db.read(source.string()), 0);
    EXPECT_EQ(db.notes.placeholders, (PlaceholderWords { "Zeta", "", "" }));
    db.messages->station = db.nodes;
    db.messages->transmitters = sig_db_create_tx(db.nodes);
    const DbcTextPrint listsPrint = sig_db_write_print(db.nodes, db.messages, db.envVars, db.timings, db.defs,
        db.dbValues, db.categories, db.filter.categories, db.filter.nodes, db.filter.value, db.comment,
        db.userData, db.types, db.tables, 1, DbcLineEnds::Lf, &db.notes);
    ASSERT_EQ(sig_db_write_edit(source.c_str(), print, source.c_str(), db.nodes, db.messages, db.envVars,
                  db.timings, db.defs, db.dbValues, db.categories, db.filter.categories, db.filter.nodes,
                  db.filter.value, db.comment, db.userData, db.types, db.tables, 1, DbcLineEnds::Lf, listsPrint,
                  &db.notes),
        0);
    EXPECT_EQ(qor::testing::readFile(source), "BS_:\nBU_: N\nBO_ 1 M: 8 N\n");
    EXPECT_EQ(db.notes.placeholders, (PlaceholderWords { "Zeta", "", "" }));
    db.messages->station = nullptr;
    EXPECT_TRUE(has(db.writeText(), "BO_ 1 M: 8 Zeta__XXX\n"));
}

// An edit save whose file cannot be written gives 13 and keeps the notes of the text it came from.
TEST(DbcWriter, AnEditSaveThatCannotWriteKeepsItsNotes)
{
    platform::ui::ScriptedUi ui;
    const std::filesystem::path folder = qor::testing::scratchFolder();
    const std::filesystem::path source = folder / "source.dbc";
    qor::testing::writeFile(source, "BS_:\nBU_: N\nBO_ 1 M: 8 Qwil__XXX\nEV_ E: 0 [0|1] \"\" 0 1 DUMMY_NODE_QWIL0 N;\n");
    DbcTextPrint print;
    ASSERT_TRUE(sig_db_source_print(source.c_str(), print));
    Db db;
    ASSERT_EQ(db.read(source.string()), 0);
    db.messages->dlc = 4;
    const DbcReadNotes before = db.notes;
    const DbcTextPrint listsPrint = sig_db_write_print(db.nodes, db.messages, db.envVars, db.timings, db.defs,
        db.dbValues, db.categories, db.filter.categories, db.filter.nodes, db.filter.value, db.comment,
        db.userData, db.types, db.tables, 1, DbcLineEnds::Lf, &db.notes);
    const std::string target = (folder / "no such folder" / "out.dbc").string();
    EXPECT_EQ(sig_db_write_edit(source.c_str(), print, target.c_str(), db.nodes, db.messages, db.envVars,
                  db.timings, db.defs, db.dbValues, db.categories, db.filter.categories, db.filter.nodes,
                  db.filter.value, db.comment, db.userData, db.types, db.tables, 1, DbcLineEnds::Lf, listsPrint,
                  &db.notes),
        13);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(db.notes.placeholders, before.placeholders);
    EXPECT_EQ(db.notes.placeholders, (PlaceholderWords { "Qwil", "QWIL", "" }));
}

TEST(DbcWriter, NewSymbolBlockCondition)
{
    struct Case
    {
        const char* name;
        std::string dbc;
        bool block;
    };
    const Case cases[] = {
        { "nodes only", "BS_:\nBU_: A\nBO_ 1 M: 8 A\n", false },
        { "a signal", "BS_:\nBU_: A\nBO_ 1 M: 8 A\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" A\n", true },
        { "database comment", "BS_:\nBU_:\nCM_ \"c\";\n", true },
        { "a category", "BS_:\nBU_:\nCAT_DEF_ 1 C 0;\n", true },
        { "a definition", "BS_:\nBU_:\nBA_DEF_ \"X\" INT 0 1;\n", true },
        { "a data variable",
            "BS_:\nBU_:\nEV_ E: 0 [0|0] \"\" 0 1 DUMMY_NODE_KORVID0 Korvid__XXX;\nEV_DATA_ E: 1;\n", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = written(c.dbc);
        EXPECT_EQ(has(text, kNewSymbols), c.block);
    }
}

// A database with every statement kind, written byte for byte as the golden file holds it.
TEST(DbcWriter, GoldenFile)
{
    const std::filesystem::path data = QOR_TEST_DATA;
    Db db;
    ASSERT_EQ(db.read((data / "all_statements.dbc").string()), 0) << zorov_test::lastError(1);
    db.notes.clear(); // the records alone
    const std::filesystem::path out = qor::testing::scratchFolder() / "written.dbc";
    ASSERT_EQ(db.write(out.string()), 0);
    EXPECT_EQ(qor::testing::readFile(out), qor::testing::readFile(data / "all_statements_written.dbc"));
    Db back;
    ASSERT_EQ(back.read(out.string()), 0);
    EXPECT_EQ(zorov_test::dump(back, true), zorov_test::dump(db, true));
}

// A file saved in the form it was read: an LF file stays LF and a CR LF file CR LF, byte for byte
// as the golden file holds the LF text, the line feed inside a comment included.
TEST(DbcWriter, SavedFileKeepsTheLineEndsItWasReadWith)
{
    const std::filesystem::path data = QOR_TEST_DATA;
    const std::string input = qor::testing::readFile(data / "line_ends.dbc");
    const std::string golden = qor::testing::readFile(data / "line_ends_saved.dbc");
    ASSERT_EQ(input.find('\r'), std::string::npos);
    ASSERT_EQ(golden.find('\r'), std::string::npos);
    struct Case
    {
        const char* name;
        std::string input;
        DbcLineEnds lineEnds;
        std::string saved;
    };
    const Case cases[] = {
        { "LF", input, DbcLineEnds::Lf, golden },
        { "CR LF", crlf(input), DbcLineEnds::CrLf, crlf(golden) },
    };
    const std::filesystem::path folder = qor::testing::scratchFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = folder / "network.dbc";
        qor::testing::writeFile(file, c.input);
        Db db;
        ASSERT_EQ(db.read(file.string()), 0) << zorov_test::lastError(1);
        EXPECT_EQ(db.readLineEnds, c.lineEnds);
        ASSERT_EQ(db.write(file.string(), true, db.readLineEnds), 0);
        EXPECT_EQ(qor::testing::readFile(file), c.saved);
        EXPECT_EQ(db.writeText(true, db.readLineEnds), c.saved);
        Db back;
        ASSERT_EQ(back.read(file.string()), 0);
        EXPECT_EQ(zorov_test::dump(back), zorov_test::dump(db));
    }
}

// Whatever section comes last, the text ends with the end of its last line and no empty line.
TEST(DbcWriter, NoEmptyLinesAtTheEnd)
{
    struct Case
    {
        const char* name;
        std::string dbc;
        bool extended;
        std::string lastLine;
    };
    const Case cases[] = {
        { "empty", "BS_:\nBU_:\n", true, "BU_:" },
        { "empty, no extended multiplexing", "BS_:\nBU_:\n", false, "BU_:" },
        { "a message", "BS_:\nBU_: N\nBO_ 1 M: 8 N\n", true, "BO_ 1 M: 8 N" },
        { "a signal, no extended multiplexing",
            "BS_:\nBU_: N\nBO_ 1 M: 8 N\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" N\n", false,
            " SG_ S : 0|8@1+ (1,0) [0|0] \"\"  N" },
        { "a comment", "BS_:\nBU_: N\nCM_ BU_ N \"two\nlines\n\n\";\n", true, "\";" },
        { "extended multiplexing",
            "BS_:\nBU_: N\nBO_ 1 M: 8 N\n SG_ A M : 0|4@1+ (1,0) [0|0] \"\" N\n"
            " SG_ B m1M : 4|4@1+ (1,0) [0|0] \"\" N\n SG_ C m2 : 8|4@1+ (1,0) [0|0] \"\" N\n"
            "SG_MUL_VAL_ 1 C B 2-3;\nSG_MUL_VAL_ 1 B A 1-1;\n",
            true, "SG_MUL_VAL_ 1 C B 2-3;" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db db;
        ASSERT_EQ(db.readText(c.dbc), 0) << zorov_test::lastError(1);
        for (DbcLineEnds lineEnds : { DbcLineEnds::Lf, DbcLineEnds::CrLf }) {
            const std::string end = lineEnds == DbcLineEnds::CrLf ? "\r\n" : "\n";
            SCOPED_TRACE(end.size());
            const std::string text = db.writeText(c.extended, lineEnds);
            ASSERT_TRUE(text.ends_with(end)) << text;
            const std::string rest = text.substr(0, text.size() - end.size());
            EXPECT_FALSE(rest.ends_with("\n")) << text;
            EXPECT_EQ(rest.substr(rest.rfind('\n') + 1), c.lastLine) << text;
        }
    }
}

// Numbers that 15 significant digits would change are written with as many digits as reading them
// back needs, so read, write and read give the very same doubles; an integer beyond what a double
// holds exactly is written as it was read.
TEST(DbcWriter, NumbersReadBackExactly)
{
    const std::filesystem::path data = QOR_TEST_DATA;
    Db db;
    ASSERT_EQ(db.read((data / "exact_numbers.dbc").string()), 0) << zorov_test::lastError(1);
    const std::filesystem::path out = qor::testing::scratchFolder() / "exact.dbc";
    ASSERT_EQ(db.write(out.string()), 0);
    const std::string text = qor::testing::readFile(out);
    for (const char* line : { " SG_ Percent : 0|8@1+ (0.39215686274509803,0) [0|100] \"%\"  N1\r\n",
             " SG_ Big : 8|56@1+ (1,0) [0|72057594037927935] \"\"  N1\r\n",
             " SG_ Tiny : 0|8@1+ (9.99999999999997E-311,0.1) [-0.30000000000000004|0] \"\"  N1\r\n",
             "BA_DEF_ SG_  \"Start\" FLOAT 0 1.0000000000000002;\r\n",
             "BA_ \"Start\" SG_ 1 Percent 0.7000000000000001;\r\n" }) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    Db back;
    ASSERT_EQ(back.read(out.string()), 0);
    const sigblk* percent = back.messages->signals;
    const sigblk* big = percent->next;
    const sigblk* tiny = big->next;
    EXPECT_EQ(percent->factor, 0.39215686274509803);
    EXPECT_EQ(big->max, 72057594037927936.0);
    EXPECT_EQ(tiny->factor, 1e-310);
    EXPECT_EQ(tiny->min, -0.30000000000000004);
    EXPECT_EQ(back.defs->max, 1.0000000000000002);
    EXPECT_EQ(percent->attrs->value.number, 0.7000000000000001);
    EXPECT_EQ(zorov_test::dump(back), zorov_test::dump(db));
}

// Whatever the reader accepted is written so that it reads back to the same records: names that a
// long-name value left empty, and texts cut to their field next to a backslash.
TEST(DbcWriter, EdgeRecordsReadBackTheSame)
{
    const std::string head = "BS_:\nBU_: N1\nBO_ 1 M: 8 N1\n SG_ S : 0|8@1+ (1,0) [0|0] \"u\" N1\n";
    const std::string cut = std::string(31, 'x') + "\\\\y";
    struct Case
    {
        const char* name;
        std::string dbc;
    };
    const Case cases[] = {
        { "message and signal left without a name",
            head
                + "BA_DEF_ BO_ \"SystemMessageLongSymbol\" STRING ;\nBA_DEF_ SG_ \"SystemSignalLongSymbol\" "
                  "STRING ;\n"
                  "BA_ \"SystemMessageLongSymbol\" BO_ 1 \"\";\nBA_ \"SystemSignalLongSymbol\" SG_ 1 S "
                  "\"\";\n" },
        { "unit cut after a backslash",
            "BS_:\nBU_: N1\nBO_ 1 M: 8 N1\n SG_ S : 0|8@1+ (1,0) [0|0] \"" + cut + "\" N1\n" },
        { "definition name cut after a backslash",
            head + "BA_DEF_ SG_ \"" + cut + "\" INT 0 9;\nBA_DEF_DEF_ \"" + cut + "\" 1;\nBA_ \"" + cut
                + "\" SG_ 1 S 2;\n" },
        { "transmitter lists other than the sender, with relation values",
            qor::testing::readFile(std::filesystem::path(QOR_TEST_DATA) / "transmitters.dbc") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db db;
        ASSERT_EQ(db.readText(c.dbc), 0) << zorov_test::lastError(1);
        Db back;
        ASSERT_EQ(back.readText(db.writeText()), 0) << zorov_test::lastError(1) << db.writeText();
        EXPECT_EQ(zorov_test::dump(back, true), zorov_test::dump(db, true));
    }
    Db db;
    ASSERT_EQ(
        db.readText(head + "BA_DEF_ SG_ \"" + cut + "\" INT 0 9;\nBA_ \"" + cut + "\" SG_ 1 S 2;\n"), 0);
    EXPECT_EQ(std::string(db.defs->name), std::string(31, 'x'));
    EXPECT_EQ(db.messages->signals->attrs->def, db.defs);
}

// BO_TX_BU_ is written for every transmitter list that the BO_ line alone would not give (its sender as
// the only transmitter); a BO_TX_BU_ without nodes leaves the list as it was.
TEST(DbcWriter, TransmitterListsThatDifferFromTheSender)
{
    Db db;
    ASSERT_EQ(db.read((std::filesystem::path(QOR_TEST_DATA) / "transmitters.dbc").string()), 0)
        << zorov_test::lastError(1);
    const struct
    {
        std::uint32_t id;
        const char* station; // null: none
        const char* transmitters; // names joined by ','
        const char* valued; // the transmitter with a TxMode value
        const char* line; // expected BO_TX_BU_ line, null when none is written
    } cases[] = {
        { 100, "Engine", "Dash", "Dash", "BO_TX_BU_ 100 : Dash;\r\n" },
        { 200, nullptr, "Brake", "Brake", "BO_TX_BU_ 200 : Brake;\r\n" },
        { 300, "Brake", "Brake", "Brake", nullptr },
        { 400, "Engine", "Dash,Engine", "Engine", "BO_TX_BU_ 400 : Dash,Engine;\r\n" },
        { 500, "Dash", "Dash", "Dash", nullptr },
    };
    const std::string text = db.writeText();
    const msgblk* m = db.messages;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->id, c.id);
        EXPECT_STREQ(m->station ? m->station->name : nullptr, c.station);
        std::string names;
        for (const rxblk* r = m->transmitters; r; r = r->next) {
            names += (names.empty() ? "" : ",") + std::string(r->symbol->name);
            EXPECT_EQ(r->attrs != nullptr, std::strcmp(r->symbol->name, c.valued) == 0) << r->symbol->name;
        }
        EXPECT_EQ(names, c.transmitters);
        const std::string prefix = "BO_TX_BU_ " + std::to_string(c.id) + " ";
        if (c.line)
            EXPECT_NE(text.find(c.line), std::string::npos) << text;
        else
            EXPECT_EQ(text.find(prefix), std::string::npos) << text;
        m = m->next;
    }
}

// A save after a change writes what the text held beyond its records as it was read, where the
// records still agree with it: integers beyond what a double holds exactly, definition names longer
// than a definition holds, definitions without a default, and the nodes BU_ declared (a node only
// referred to stays undeclared, a dummy node keeps its place).
TEST(DbcWriter, WhatTheTextHeldBeyondItsRecordsIsWrittenAsRead)
{
    const std::string kLong = "AnAttributeDefinitionOfFortyCharacters__";
    const std::string kRel = "ARelationDefinitionLongerThan32Chars";
    const std::string dbc = "BS_:\nBU_: A Korvid__XXX B\n"
                            "BO_ 1 M: 8 A\n"
                            " SG_ S : 0|64@1+ (1,0) [0|18446744073709551615] \"\" B,R\n"
                            " SG_ T : 0|8@1- (1,0) [-9223372036854775809|0] \"\" R\n"
                            "BO_ 2 N: 8 T\n"
                            "BA_DEF_ BO_ \""
        + kLong + "\" INT 0 18446744073709551615;\nBA_DEF_ \"NoDefault\" STRING ;\nBA_DEF_REL_ BU_SG_REL_ \"" + kRel
        + "\" INT 0 9;\nBA_DEF_DEF_ \"" + kLong + "\" 7;\nBA_ \"" + kLong + "\" BO_ 1 18446744073709551615;\nBA_REL_ \""
        + kRel + "\" BU_SG_REL_ R SG_ 1 S 3;\n";
    const std::vector<std::string> asRead = {
        "\nBU_: A Korvid__XXX B\n",
        " SG_ S : 0|64@1+ (1,0) [0|18446744073709551615] \"\"  B,R\n",
        " SG_ T : 0|8@1- (1,0) [-9223372036854775809|0] \"\"  R\n",
        "BA_DEF_ BO_  \"" + kLong + "\" INT 0 18446744073709551615;\n",
        "BA_DEF_REL_ BU_SG_REL_  \"" + kRel + "\" INT 0 9;\n",
        "BA_DEF_DEF_  \"" + kLong + "\" 7;\n",
        "BA_ \"" + kLong + "\" BO_ 1 18446744073709551615;\n",
        "BA_REL_ \"" + kRel + "\" BU_SG_REL_ R SG_ 1 S 3;\n",
    };
    struct Case
    {
        const char* name;
        void (*edit)(Db&);
        std::vector<std::string> present; ///< besides the lines as read that the edit leaves
        std::vector<std::string> absent;
        std::vector<std::size_t> changed; ///< lines as read that the edit changes
        const char* dropped = nullptr; ///< a node the text leaves out with its last mention
    };
    const Case cases[] = {
        { "untouched", [](Db&) {}, {},
            { "BA_DEF_DEF_  \"NoDefault\"", "BA_DEF_DEF_REL_ \"", "E+1" }, {} },
        { "a maximum changed", [](Db& db) { db.messages->signals->max = 1e19; },
            { " SG_ S : 0|64@1+ (1,0) [0|1E+19] \"\"  B,R\n" }, {}, { 1 } },
        { "a default given",
            [](Db& db) {
                attr_def* def = db.defs->next;
                sig_db_mfree(def->default_value.text);
                def->default_value.text = sig_db_strdup("x");
            },
            { "BA_DEF_DEF_  \"NoDefault\" \"x\";\n" }, { "BA_DEF_DEF_REL_ \"" }, {} },
        { "a definition renamed", [](Db& db) { std::strcpy(db.defs->name, "Short"); },
            { "BA_DEF_ BO_  \"Short\" INT 0 18446744073709551615;\n", "BA_ \"Short\" BO_ 1 18446744073709551615;\n" },
            {}, { 3, 5, 6 } },
        // T, named by N alone, goes with it; R, still named, stays undeclared.
        { "the last reference to a node deleted", [](Db& db) { can_delete_msg(&db.messages, db.messages->next); },
            { "\nBU_: A Korvid__XXX B\n" }, { " T\n", "BO_ 2 " }, {}, "T" },
        // R, named before T, loses its mentions: T stays undeclared behind it.
        { "the last mentions of a node ahead of another undeclared one deleted",
            [](Db& db) {
                sigblk* s = db.messages->signals;
                sig_db_free_rx_list(s->receivers->next);
                s->receivers->next = nullptr;
                s->rx_count = 1;
                sig_db_free_rx_list(s->next->receivers);
                s->next->receivers = nullptr;
                s->next->rx_count = 0;
            },
            { "\nBU_: A Korvid__XXX B\n", " SG_ S : 0|64@1+ (1,0) [0|18446744073709551615] \"\"  B\n" }, {},
            { 1, 2, 7 }, "R" },
        { "the first reference to a node moved behind the next one's",
            [](Db& db) { std::swap(db.messages->signals->receivers->next->symbol, db.messages->next->station); },
            { "\nBU_: A Korvid__XXX B R\n", " SG_ S : 0|64@1+ (1,0) [0|18446744073709551615] \"\"  B,T\n" },
            {}, { 0, 1, 7 } },
        { "a node added",
            [](Db& db) {
                symblk* node = sig_db_create_symbol();
                node->name = sig_db_strdup("New");
                symblk** tail = &db.nodes;
                while (*tail)
                    tail = &(*tail)->next;
                *tail = node;
            },
            { "\nBU_: A Korvid__XXX B R T New\n" }, {}, { 0 } },
        { "records alone", [](Db& db) { db.notes.clear(); },
            { "\nBU_: A B R T\n", "[0|1.8446744073709552E+19]", "BA_DEF_DEF_  \"NoDefault\" \"\";\n",
                "BA_DEF_DEF_REL_ \"ARelationDefinitionLongerThan32C\" 0;\n" },
            {}, { 0, 1, 2, 3, 4, 5, 6, 7 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db db;
        ASSERT_EQ(db.readText(dbc), 0) << zorov_test::lastError(1);
        c.edit(db);
        const std::string text = db.writeText(true, DbcLineEnds::Lf);
        for (std::size_t i = 0; i < asRead.size(); ++i) {
            const bool changed = std::find(c.changed.begin(), c.changed.end(), i) != c.changed.end();
            EXPECT_NE(text.find(asRead[i]) != std::string::npos, changed) << asRead[i] << "---\n" << text;
        }
        for (const std::string& line : c.present)
            EXPECT_NE(text.find(line), std::string::npos) << line << "---\n" << text;
        for (const std::string& piece : c.absent)
            EXPECT_EQ(text.find(piece), std::string::npos) << piece << "---\n" << text;
        if (c.dropped)
            for (symblk** node = &db.nodes; *node; node = &(*node)->next)
                if (std::strcmp((*node)->name, c.dropped) == 0) {
                    can_delete_symbol(&db.nodes, *node);
                    break;
                }
        Db back;
        ASSERT_EQ(back.readText(text), 0) << zorov_test::lastError(1) << text;
        EXPECT_EQ(zorov_test::dump(back), zorov_test::dump(db));
    }
}

// The nodes of BU_ keep the layout and the dummy node's place as read.
TEST(DbcWriter, NodeListKeepsItsFormAsRead)
{
    const std::string tail = "BO_ 1 M: 8 A\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" R\n";
    const struct
    {
        const char* list;
        const char* written;
    } cases[] = {
        { "BU_:\n\tA\n\tB\n", "\nBU_:\n\tA\n\tB\n" },
        { "BU_: A\n\tB\n", "\nBU_: A B\n" },
        { "BU_: Korvid__XXX A B\n", "\nBU_: Korvid__XXX A B\n" },
        { "BU_: A B Korvid__XXX\n", "\nBU_: A B Korvid__XXX\n" },
        { "BU_:\n", "\nBU_:\n" },
        { "BU_: R A\n", "\nBU_: R A\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        Db db;
        ASSERT_EQ(db.readText(std::string("BS_:\n") + c.list + tail), 0) << zorov_test::lastError(1);
        const std::string text = db.writeText(true, DbcLineEnds::Lf);
        EXPECT_NE(text.find(c.written), std::string::npos) << text;
        Db back;
        ASSERT_EQ(back.readText(text), 0) << text;
        EXPECT_EQ(zorov_test::dump(back), zorov_test::dump(db));
    }
}

// A source is copied only while it has the fingerprint it was read with; nothing is written
// otherwise, and a missing target path is a write error.
TEST(DbcWriter, SourceCopiesNeedTheSourceAsItWasRead)
{
    const std::filesystem::path folder = qor::testing::scratchFolder();
    const std::filesystem::path source = folder / "in.dbc";
    const std::string text = std::string("VERSION \"\"\n\n\nNS_ :\n\nBS_:\n\nBU_: A\n") + std::string(70000, ' ') + "\n";
    qor::testing::writeFile(source, text);
    DbcTextPrint print {};
    ASSERT_TRUE(sig_db_source_print(source.c_str(), print));
    DbcTextPrint missing {};
    EXPECT_FALSE(sig_db_source_print((folder / "none.dbc").c_str(), missing));
    EXPECT_FALSE(sig_db_source_print("", missing));
    EXPECT_FALSE(sig_db_source_print(nullptr, missing));

    const std::filesystem::path copy = folder / "out.dbc";
    EXPECT_EQ(sig_db_copy_source(source.c_str(), copy.c_str(), print), 0);
    EXPECT_EQ(qor::testing::readFile(copy), text);
    std::filesystem::remove(copy);

    const struct
    {
        const char* name;
        std::string source;
        const char* path;
        int result;
    } cases[] = {
        { "no path", source.string(), nullptr, 13 },
        { "empty path", source.string(), "", 13 },
        { "empty source", "", copy.c_str(), -1 },
        { "missing source", (folder / "none.dbc").string(), copy.c_str(), -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sig_db_copy_source(c.source.c_str(), c.path, print), c.result);
        EXPECT_FALSE(std::filesystem::exists(copy));
    }
    // One byte changed since the read: the copy is refused.
    std::string changed = text;
    changed[changed.size() - 2] = 'x';
    qor::testing::writeFile(source, changed);
    EXPECT_EQ(sig_db_copy_source(source.c_str(), copy.c_str(), print), -1);
    EXPECT_FALSE(std::filesystem::exists(copy));
}
