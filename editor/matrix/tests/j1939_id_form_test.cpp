// The J1939 dialog's rules without windows: splitting and composing identifiers, the PGN's effect on
// the address boxes, typed addresses and the checks of OK.
#include "editor/matrix/j1939_id_form.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace editor {
namespace {

TEST(J1939IdForm, ComposesAndSplitsIdentifiers)
{
    const struct
    {
        const char* name;
        J1939IdFields fields;
        std::uint32_t id;
    } cases[] = {
        { "PDU1 with destination", { 0xEF00, 6, 0x80, 0x20, 0 }, 0x18EF2080 },
        { "PDU2 group extension", { 0xFEF1, 6, 0x00, 255, 0 }, 0x18FEF100 },
        { "data page 1", { 0x1F000 | 0xC0, 3, 0x11, 255, 1 }, 0x0DF0C011 },
        { "both page bits, PDU1", { 0x32100, 7, 0xFE, 0x05, 3 }, 0x1F2105FE },
        { "priority 0, address claim", { 0xEE00, 0, 0x01, 0xFF, 0 }, 0x00EEFF01 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ComposeJ1939Identifier(c.fields), c.id);
        const J1939IdFields back = SplitJ1939Identifier(c.id);
        EXPECT_EQ(back.pgn, c.fields.pgn);
        EXPECT_EQ(back.priority, c.fields.priority);
        EXPECT_EQ(back.source, c.fields.source);
        EXPECT_EQ(back.destination, c.fields.destination);
        EXPECT_EQ(back.dataPage, c.fields.dataPage);
    }
}

// A form opened on an identifier, as the dialog opens it.
J1939IdForm openedForm(std::uint32_t id, bool hex, bool pgMode = false)
{
    J1939IdForm form(hex);
    form.SetPgMode(pgMode);
    form.SetIds(id, id);
    form.Open();
    return form;
}

TEST(J1939IdForm, OpensWithTheSplitFieldsInTheDisplayBase)
{
    J1939IdForm form = openedForm(0x18EF2080, true);
    EXPECT_EQ(form.controls.pgnText, "0xEF00");
    EXPECT_EQ(form.controls.priorityText, "0x6");
    EXPECT_EQ(form.controls.sourceText, "0x80");
    EXPECT_EQ(form.controls.destinationText, "0x20");
    EXPECT_TRUE(form.controls.sourceEnabled);
    EXPECT_TRUE(form.controls.destinationEnabled);

    J1939IdForm decimal = openedForm(0x18FEF100, false);
    EXPECT_EQ(decimal.controls.pgnText, "65265");
    EXPECT_EQ(decimal.controls.destinationText, "All");
    EXPECT_FALSE(decimal.controls.destinationEnabled);
    EXPECT_EQ(decimal.controls.sourceText, "0");
    ASSERT_FALSE(decimal.Accept(nullptr));
    EXPECT_EQ(decimal.GetId(), 0x18FEF100u);
}

TEST(J1939IdForm, EntriesAndTitle)
{
    J1939IdForm form(true);
    form.SetIds(0x18EF2080, 0);
    form.SetMessageName("PropA");
    EXPECT_EQ(form.Title(), "Message 'PropA (0x18EF2080)'");
    const std::vector<std::string> sources = form.SourceEntries();
    ASSERT_EQ(sources.size(), 255u);
    EXPECT_EQ(sources.front(), "* (Null Address)");
    EXPECT_EQ(sources[1], "0x0");
    EXPECT_EQ(sources.back(), "0xFD");
    const std::vector<std::string> destinations = form.DestinationEntries();
    ASSERT_EQ(destinations.size(), 256u);
    EXPECT_EQ(destinations[1], "All");
    EXPECT_EQ(form.PriorityEntries().size(), 8u);
}

TEST(J1939IdForm, SourceAddress255IsResetToZero)
{
    J1939IdForm form(true);
    EXPECT_FALSE(form.SetIds(0x18FEF1FF, 0x18FEF1FF));
    form.Open();
    EXPECT_EQ(form.controls.sourceText, "0x0");
    EXPECT_TRUE(form.SetIds(0x18FEF1FE, 0));
}

TEST(J1939IdForm, ANewPgnMovesItsLowByteIntoTheDestination)
{
    J1939IdForm form = openedForm(0x18EF2080, true);
    form.controls.pgnText = "0xEF20";
    EXPECT_FALSE(form.PgnLeft());
    EXPECT_EQ(form.controls.pgnText, "0xEF00");
    EXPECT_EQ(form.controls.destinationText, "0x20");
    EXPECT_TRUE(form.controls.destinationEnabled);

    form.controls.pgnText = "0xFEF1";
    EXPECT_FALSE(form.PgnLeft());
    EXPECT_EQ(form.controls.pgnText, "0xFEF1");
    EXPECT_EQ(form.controls.destinationText, "All");
    EXPECT_FALSE(form.controls.destinationEnabled);

    form.controls.pgnText = "";
    EXPECT_FALSE(form.PgnLeft());
    EXPECT_EQ(form.Fields().pgn, 0u);
}

TEST(J1939IdForm, APgnTextThatDoesNotReadIsRefusedWithTheRange)
{
    J1939IdForm form = openedForm(0x18EF2080, true);
    form.controls.pgnText = "zz";
    const J1939IdForm::Problem problem = form.PgnLeft();
    EXPECT_EQ(problem.field, J1939IdForm::Field::Pgn);
    EXPECT_EQ(problem.text, "Please enter a value between 0x0 and 0x3FFFF.");
    EXPECT_EQ(form.Fields().pgn, 0xEF00u);
    EXPECT_EQ(form.controls.destinationText, "0x20");
}

TEST(J1939IdForm, PgModeEnablesTheAddressesByPduFormat)
{
    const struct
    {
        const char* name;
        std::uint32_t id;
        bool sourceEnabled;
        bool destinationEnabled;
        const char* source;
        const char* destination;
    } cases[] = {
        { "proprietary A keeps both", 0x18EF2080, true, true, "0x80", "0x20" },
        { "proprietary B keeps the source", 0x18FF1280, true, false, "0x80", "All" },
        { "other PDU1 drops both", 0x18EA2080, false, false, "* (Null Address)", "* (Null Address)" },
        { "other PDU2 drops both", 0x18FEF180, false, false, "* (Null Address)", "All" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        J1939IdForm form = openedForm(c.id, true, true);
        EXPECT_EQ(form.controls.sourceEnabled, c.sourceEnabled);
        EXPECT_EQ(form.controls.destinationEnabled, c.destinationEnabled);
        EXPECT_EQ(form.controls.sourceText, c.source);
        EXPECT_EQ(form.controls.destinationText, c.destination);
    }
}

TEST(J1939IdForm, TypedAddresses)
{
    J1939IdForm hex(true);
    J1939IdForm dec(false);
    const struct
    {
        const char* name;
        J1939IdForm* form;
        const char* text;
        bool destination;
        std::optional<std::string> result;
    } cases[] = {
        { "star", &hex, "*", false, "* (Null Address)" },
        { "null text in other case", &hex, "* (null address)", true, "* (Null Address)" },
        { "all in destination", &hex, "aLL", true, "All" },
        { "all in a decimal source does not read", &dec, "All", false, std::nullopt },
        { "all in a hexadecimal source reads its A", &hex, "All", false, "0xA" },
        { "hex digits without prefix", &hex, "20", false, "0x20" },
        { "decimal number", &dec, "32", true, "32" },
        { "decimal hex prefix", &dec, "0x20", true, "32" },
        { "254 is the null entry", &dec, "254", false, "* (Null Address)" },
        { "255 in destination", &dec, "255", true, "All" },
        { "255 in source written back", &dec, "255", false, "255" },
        { "255 in hex source written back", &hex, "ff", false, "0xff" },
        { "out of range written back", &dec, "300", true, "300" },
        { "no number stays", &dec, "abc", true, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.form->AddressTyped(c.text, c.destination), c.result);
    }
    EXPECT_EQ(J1939IdForm::ReadAddress("*"), 254);
    EXPECT_EQ(J1939IdForm::ReadAddress("ALL"), 255);
    EXPECT_EQ(J1939IdForm::ReadAddress("0x1f"), 31);
    EXPECT_EQ(J1939IdForm::ReadAddress("017"), 15);
    EXPECT_EQ(J1939IdForm::ReadAddress("x"), std::nullopt);
}

TEST(J1939IdForm, OkRefusesPartsOutOfRange)
{
    const struct
    {
        const char* name;
        const char* pgn;
        const char* priority;
        const char* source;
        const char* destination;
        J1939IdForm::Field field;
        const char* text;
    } cases[] = {
        { "PGN too large", "0x40000", "0x6", "0x80", "0x20", J1939IdForm::Field::Pgn,
            "Please enter a value between 0x0 and 0x3FFFF." },
        { "PGN no number", "g", "0x6", "0x80", "0x20", J1939IdForm::Field::Pgn,
            "Please enter a value between 0x0 and 0x3FFFF." },
        { "priority 8", "0xEF00", "8", "0x80", "0x20", J1939IdForm::Field::Priority,
            "Please enter a value between 0x0 and 0x7." },
        { "priority -1", "0xEF00", "-1", "0x80", "0x20", J1939IdForm::Field::Priority,
            "Please enter a value between 0x0 and 0x7." },
        { "source All", "0xEF00", "0x6", "All", "0x20", J1939IdForm::Field::Source,
            "Please enter a value between 0x0 and 0xFE." },
        { "destination 256", "0xEF00", "0x6", "0x80", "256", J1939IdForm::Field::Destination,
            "Please enter a value between 0x0 and 0xFF." },
        { "source is checked first", "0x40000", "9", "0x1FF", "0x20", J1939IdForm::Field::Source,
            "Please enter a value between 0x0 and 0xFE." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        J1939IdForm form = openedForm(0x18EF2080, true);
        form.controls = { c.pgn, c.priority, c.source, c.destination, true, true };
        const J1939IdForm::Problem problem = form.Accept(nullptr);
        EXPECT_EQ(problem.field, c.field);
        EXPECT_EQ(problem.text, c.text);
    }

    J1939IdForm form = openedForm(0x18EF2080, false);
    form.controls.destinationText = "All";
    EXPECT_FALSE(form.Accept(nullptr));
    EXPECT_EQ(form.GetId(), 0x18EFFF80u);
    EXPECT_EQ(form.Fields().destination, 255u);
}

// The ends of each field's range are taken: the smallest and the largest of every field.
TEST(J1939IdForm, OkTakesTheEndsOfEachRange)
{
    const struct
    {
        const char* name;
        const char* pgn;
        const char* priority;
        const char* source;
        const char* destination;
        std::uint32_t id;
    } cases[] = {
        { "all smallest", "0", "0", "0", "0", 0x00000000 },
        { "all largest", "0x3FFFF", "7", "0xFE", "0xFF", 0x1FFFFFFE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        J1939IdForm form = openedForm(0x18EF2080, true);
        form.controls = { c.pgn, c.priority, c.source, c.destination, true, true };
        const J1939IdForm::Problem problem = form.Accept(nullptr);
        EXPECT_FALSE(problem) << problem.text;
        EXPECT_EQ(form.GetId(), c.id);
    }
}

TEST(J1939IdForm, OkRefusesAnIdentifierAnotherMessageUses)
{
    const std::map<std::uint32_t, std::string> used = { { 0x18EF2180, "Other" }, { 0x14EA0080, "Request" } };
    int lookups = 0;
    auto lookup = [&](std::uint32_t id) -> std::optional<std::string> {
        ++lookups;
        const auto it = used.find(id);
        return it == used.end() ? std::nullopt : std::optional<std::string>(it->second);
    };

    J1939IdForm form = openedForm(0x18EF2080, true);
    form.controls.destinationText = "0x21";
    J1939IdForm::Problem problem = form.Accept(lookup);
    EXPECT_EQ(problem.field, J1939IdForm::Field::Pgn);
    EXPECT_EQ(
        problem.text, "Message ID '0x18EF2180' is already used by message 'Other'. Please use another ID.");

    // The shown identifier itself passes without a search.
    lookups = 0;
    form.controls.destinationText = "0x20";
    EXPECT_FALSE(form.Accept(lookup));
    EXPECT_EQ(lookups, 0);

    // In PG mode only the key counts: another priority or source of a PF that is not proprietary
    // passes without a search.
    J1939IdForm pg = openedForm(0x18EA0080, true, true);
    pg.controls.priorityText = "0x5";
    pg.controls.sourceText = "0x80";
    EXPECT_FALSE(pg.Accept(lookup));
    EXPECT_EQ(lookups, 0);
    J1939IdForm plain = openedForm(0x18EA0080, true, false);
    plain.controls.priorityText = "0x5";
    EXPECT_TRUE(plain.Accept(lookup));
    EXPECT_EQ(lookups, 1);

    // The message's stored identifier passes without a search too, though another one is shown.
    J1939IdForm moved(true);
    moved.SetIds(0x18EF2080, 0x18EF2180);
    moved.Open();
    moved.controls.destinationText = "0x21";
    lookups = 0;
    EXPECT_FALSE(moved.Accept(lookup));
    EXPECT_EQ(moved.GetId(), 0x18EF2180u);
    EXPECT_EQ(lookups, 0);
}

} // namespace
} // namespace editor
