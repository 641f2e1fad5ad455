// The forms of the placeholder names in any word, and the words a text's placeholders are written with.
// Names are written in two pieces, as the house rules ask of words other than the tests' own.
#include "zorov/core/placeholder_names.h"
#include "zorov/core/tests/placeholder_print.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PlaceholderNames, ADummyNodeIsKnownByItsFormInAnyWord)
{
    struct Case
    {
        const char* name;
        const char* word; ///< empty: no dummy node
    };
    const Case cases[] = {
        { "Korvid" "__XXX", "Korvid" },
        { "Zeta" "__XXX", "Zeta" },
        { "QWIL" "__XXX", "QWIL" },
        { "qwil" "__XXX", "qwil" },
        { "Vorn2" "__XXX", "Vorn2" },
        { "Vorn09" "__XXX", "Vorn09" },
        { "Z" "__XXX", "Z" },
        { "__XXX", "" },
        { "2Zeta" "__XXX", "" },
        { "Ze_ta" "__XXX", "" },
        { "_Zeta" "__XXX", "" },
        { "Zeta_" "__XXX", "" },
        { "Zeta" "__XXXY", "" },
        { "Zeta__xxx", "" },
        { "Zeta_XXX", "" },
        { "Zeta", "" },
        { "Zé" "__XXX", "" },
        { "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DummyNodeWord(c.name), c.word);
        EXPECT_EQ(IsDummyNodeName(c.name), *c.word != 0);
    }
}

TEST(PlaceholderNames, AnAccessWordSplitsIntoItsWordAndCode)
{
    struct Case
    {
        const char* text;
        const char* known;
        bool matches;
        const char* word;
        const char* digits;
    };
    const Case cases[] = {
        { "DUMMY_NODE_" "KORVID0", "", true, "KORVID", "0" },
        { "DUMMY_NODE_" "ZETA8000", "", true, "ZETA", "8000" },
        { "DUMMY_NODE_" "ZETA8003", "KORVID", true, "ZETA", "8003" },
        { "DUMMY_NODE_" "ZETAa", "", true, "ZETA", "a" },
        { "DUMMY_NODE_" "ZETA9", "", true, "ZETA", "9" },
        // a code that starts with a capital hexadecimal letter is told apart by the known word only
        { "DUMMY_NODE_" "ZETAB", "ZETA", true, "ZETA", "B" },
        { "DUMMY_NODE_" "ZETAB", "", false, "", "" },
        { "DUMMY_NODE_" "KORVIDFF", "KORVID", true, "KORVID", "FF" },
        // a word that ends in a digit, likewise
        { "DUMMY_NODE_" "QWIL20", "QWIL2", true, "QWIL2", "0" },
        { "DUMMY_NODE_" "QWIL20", "", true, "QWIL", "20" },
        // a known word the text does not go on with, or goes on with without a code
        { "DUMMY_NODE_" "ZETA1", "QWIL", true, "ZETA", "1" },
        { "DUMMY_NODE_" "ZETA", "ZETA", false, "", "" },
        { "DUMMY_NODE_" "ZETA1x", "ZETA", false, "", "" },
        { "DUMMY_NODE_" "Zeta0", "", false, "", "" },
        { "DUMMY_NODE_" "zeta0", "zeta", false, "", "" },
        { "DUMMY_NODE_" "0", "", false, "", "" },
        { "DUMMY_NODE_", "", false, "", "" },
        { "DUMMY_NODE_" "ZETA_0", "", false, "", "" },
        { "DUMMY_NODEZETA0", "", false, "", "" },
        { "dummy_node_ZETA0", "", false, "", "" },
        { "Node1", "", false, "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " known " + c.known);
        const std::optional<DummyAccessParts> parts = SplitDummyAccess(c.text, c.known);
        ASSERT_EQ(parts.has_value(), c.matches);
        if (parts) {
            EXPECT_EQ(parts->word, c.word);
            EXPECT_EQ(parts->digits, c.digits);
        }
    }
}

TEST(PlaceholderNames, TheMessageOfSignalsWithoutAMessageIsKnownByFormAndIdentifier)
{
    struct Case
    {
        const char* name;
        const char* word;
    };
    const Case cases[] = {
        { "KORVID" "__INDEPENDENT_SIG_MSG", "KORVID" },
        { "ZETA" "__INDEPENDENT_SIG_MSG", "ZETA" },
        { "QWIL2" "__INDEPENDENT_SIG_MSG", "QWIL2" },
        { "QWIL90" "__INDEPENDENT_SIG_MSG", "QWIL90" },
        { "Zeta" "__INDEPENDENT_SIG_MSG", "" },
        { "__INDEPENDENT_SIG_MSG", "" },
        { "2ZETA" "__INDEPENDENT_SIG_MSG", "" },
        { "ZETA_INDEPENDENT_SIG_MSG", "" },
        { "ZETA" "__INDEPENDENT_SIG_MSGS", "" },
        { "ZETA__independent_sig_msg", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IndependentSignalsWord(c.name), c.word);
        EXPECT_EQ(IsIndependentSignalsMessage(0xC0000000u, c.name), *c.word != 0);
        EXPECT_FALSE(IsIndependentSignalsMessage(0x40000000u, c.name));
        EXPECT_FALSE(IsIndependentSignalsMessage(0xC0000001u, c.name));
    }
}

TEST(PlaceholderNames, NamesAreMadeOfAWord)
{
    EXPECT_EQ(DummyNodeName("Zeta"), "Zeta" "__XXX");
    EXPECT_EQ(DummyAccessPrefix("ZETA"), "DUMMY_NODE_" "ZETA");
    EXPECT_EQ(IndependentSignalsName("ZETA"), "ZETA" "__INDEPENDENT_SIG_MSG");
    EXPECT_EQ(DummyNodeName(kOwnPlaceholderWord), "Korvid" "__XXX");
}

// Each form keeps the text's own word; a form the text lacks takes another form's word in its own
// case, and a text without placeholders gets the project's own.
TEST(PlaceholderNames, EachFormIsWrittenInTheTextsWord)
{
    struct Case
    {
        const char* name;
        PlaceholderWords words;
        const char* node;
        const char* access;
        const char* message;
    };
    const Case cases[] = {
        { "none", {}, "Korvid", "KORVID", "KORVID" },
        { "all three", { "Zeta", "QWIL", "VORN" }, "Zeta", "QWIL", "VORN" },
        { "node only", { "Zeta", "", "" }, "Zeta", "ZETA", "ZETA" },
        { "node with digits", { "qWil2", "", "" }, "qWil2", "QWIL2", "QWIL2" },
        { "access only", { "", "ZETA", "" }, "Zeta", "ZETA", "ZETA" },
        { "message only", { "", "", "QWIL2" }, "Qwil2", "QWIL2", "QWIL2" },
        { "access and message", { "", "ZETA", "QWIL" }, "Zeta", "ZETA", "QWIL" },
        { "node and message", { "Vorn", "", "QWIL" }, "Vorn", "VORN", "QWIL" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.words.NodeWord(), c.node);
        EXPECT_EQ(c.words.AccessWord(), c.access);
        EXPECT_EQ(c.words.MessageWord(), c.message);
    }
}

TEST(PlaceholderNames, KeepFromFillsOnlyTheMissingForms)
{
    PlaceholderWords later { "", "QWIL", "" };
    later.KeepFrom({ "Zeta", "ZETA", "ZETA" });
    EXPECT_EQ(later, (PlaceholderWords { "Zeta", "QWIL", "ZETA" }));
    PlaceholderWords none;
    none.KeepFrom({});
    EXPECT_EQ(none, PlaceholderWords {});
}

} // namespace
