// Data edits through the built editor as a user makes them under the test's X server. The number
// fields of the sheets (a signal's placement in its message among them): letters, a number too large,
// a negative one and an empty field are refused with a box when the sheet is ended by Return or a
// click on OK, the sheet stays open, and after Escape, Ctrl+S and File > Exit the file is unchanged;
// an untouched sheet closes without a box. The DLC cut below the signals (sheet and list), the byte
// order turned in the Signals list (also saved by Ctrl+S or the close question while its choice is
// still open), the enumeration attribute cells by every gesture and the timing analysis' scenario
// cells typed over the old time: saved, and exactly that value changed in the file.
#include "editor/app/tests/binary_run_steps.h"
#include "editor/app/tests/binary_sheet_steps.h"
#include "editor/app/tests/sigbase_run.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using editor::testing::SigbaseRun;
using qor::testing::XWindow;
using namespace std::chrono_literals;

// Zeta sends Qwilgear, whose signals reach into its fourth byte; an environment variable, a message
// attribute with a range and a node address kept as an attribute.
#define QWIL_MESSAGES                                                                                      \
    "VERSION \"\"\n\n\nNS_ :\n\nBS_:\n\nBU_: Zeta Qwil\n\n\n"                                                 \
    "BO_ 100 Qwilgear: 8 Zeta\n"                                                                              \
    " SG_ Gear : 0|8@1+ (1,0) [0|255] \"\" Qwil\n"                                                            \
    " SG_ Temp : 8|8@1+ (0.5,-40) [-40|87.5] \"C\" Qwil\n"                                                    \
    " SG_ Vane : 22|1@1+ (1,0) [0|1] \"\" Qwil\n"                                                             \
    " SG_ Wick : 24|8@1+ (1,10) [20|100] \"\" Qwil\n\n\n"
#define QWIL_ATTRIBUTES                                                                                    \
    "BA_DEF_ BO_  \"QwilCount\" INT 0 100;\n"                                                                 \
    "BA_DEF_ BU_  \"NmStationAddress\" HEX 0 254;\n"                                                          \
    "BA_DEF_ BO_  \"QwilMode\" ENUM  \"Slow\",\"Fast\",\"Idle\";\n"                                               \
    "BA_DEF_DEF_  \"QwilCount\" 10;\n"                                                                        \
    "BA_DEF_DEF_  \"NmStationAddress\" 0;\n"                                                                  \
    "BA_DEF_DEF_  \"QwilMode\" \"Slow\";\n"                                                                     \
    "BA_ \"NmStationAddress\" BU_ Zeta 16;\n"
constexpr char kFields[] = QWIL_MESSAGES QWIL_ATTRIBUTES;
#define QWIL_MULTIPLEXED                                                                                   \
    "VERSION \"\"\n\n\nNS_ :\n\nBS_:\n\nBU_: Zeta Qwil\n\n\n"                                             \
    "BO_ 100 Qwilgear: 8 Zeta\n"                                                                              \
    " SG_ Gear M : 0|8@1+ (1,0) [0|255] \"\" Qwil\n"                                                          \
    " SG_ Temp m1 : 8|8@1+ (0.5,-40) [-40|87.5] \"C\" Qwil\n"                                                 \
    " SG_ Vane : 22|1@1+ (1,0) [0|1] \"\" Qwil\n"                                                             \
    " SG_ Wick : 24|8@1+ (1,10) [20|100] \"\" Qwil\n\n\n"
// Gear switches Temp (by value 1)
constexpr char kMultiplexedFields[] = QWIL_MULTIPLEXED QWIL_ATTRIBUTES;
#undef QWIL_MULTIPLEXED
// the same with an environment variable
constexpr char kEnvVarFields[] = QWIL_MESSAGES "EV_ Zetaspeed: 0 [0|300] \"km/h\" 5 1 DUMMY_NODE_ZETA0 Zeta;\n\n" QWIL_ATTRIBUTES;
#undef QWIL_MESSAGES
#undef QWIL_ATTRIBUTES

using editor::testing::Sheet;

const Sheet kMessage { { "m" }, 140, "Message 'Qwilgear'" };
const Sheet kGear { { "s" }, 140, "Signal 'Gear'" };
const Sheet kTemp { { "s" }, 163, "Signal 'Temp'" };
// raw 0 lies below Wick's minimum: an initial value the file does not keep
const Sheet kWick { { "s" }, 209, "Signal 'Wick'" };
const Sheet kEnvVar { { "e" }, 140, "Env. Variable 'Zetaspeed'" };
// View's "&Overview" and "N&odes" share their key: the second O, then Return
const Sheet kNode { { "o", "o", "Return" }, 163, "Node 'Zeta'" };
const Sheet kDefinition { { "a" }, 163, "Attribute Definition 'QwilCount'" };
const Sheet kHexDefinition { { "a" }, 140, "Attribute Definition 'NmStationAddress'" };
const Sheet kTempPlacement { {}, 163, "Qwilgear::Temp", true };

/// One number field of a sheet (its place on the sheet's first page) and the texts it refuses.
struct FieldCase
{
    const char* name;
    Sheet sheet;
    int x, y;
    std::vector<const char*> refused;
    const char* text = kFields; ///< the file

    friend void PrintTo(const FieldCase& c, std::ostream* out) { *out << c.name; }
};

class SigbaseSheetSteps : public ::testing::Test, protected editor::testing::SheetSteps
{
protected:
    void SetUp() override
    {
        qor::testing::freshUserFolders();
        folder = qor::testing::scratchFolder();
        editor::testing::registerProvider();
        file = folder / "fields.dbc";
        qor::testing::writeFile(file, kFields);
    }

    /// The Signals list's Byte Order cell of Vane (inside one byte) opened by F2 and Motorola picked in
    /// its drop-down by Alt+Down, Down and Return: the cell shows the pick and is still open.
    bool PickMotorolaForVane(const XWindow& main)
    {
        // the Signals list (View > Signals again while a busy start drops the keys), Vane's row clicked
        // until it shows chosen
        int tries = 0;
        if (!qor::testing::waitFor(
                [&] {
                    if (tries++ % 4 == 0) {
                        screen.activate(main);
                        screen.key("Escape");
                        screen.key("alt+v");
                        screen.key("s");
                        Settled(main);
                    }
                    screen.click(main, 63, 186); // Vane's row
                    return qor::testing::waitFor(
                        [&] { return Region(main, 300, 176, 400, 196) != Region(main, 300, 155, 400, 175); }, 2s);
                },
                60s))
            return false;
        screen.click(main, 350, 186); // its Byte Order cell, now the current cell
        // F2 opens the cell's choice, Alt+Down its list, Down goes to Motorola, Return picks it; each
        // key once the program has handled what came before it (the click, the choice taking the keys)
        if (!screen.inputHandled(main) || !KeyUntilChanged(main, "F2", 300, 176, 400, 210) || !screen.inputHandled(main)
            || !KeyUntilChanged(main, "alt+Down", 300, 176, 420, 260))
            return false;
        screen.screenshot(main, "binary_byte_order_choice");
        return KeyUntilChanged(main, "Down", 300, 176, 420, 260) && KeyUntilChanged(main, "Return", 300, 176, 420, 260);
    }

    fs::path folder;
    fs::path file;
};

class SigbaseNumberFields : public SigbaseSheetSteps, public ::testing::WithParamInterface<FieldCase>
{
};

// Each refused text in turn, the sheet ended alternately by Return and by a click on OK.
TEST_P(SigbaseNumberFields, ABadNumberIsRefusedWithABoxAndTheFileKeepsTheOldValue)
{
    const FieldCase& c = GetParam();
    qor::testing::writeFile(file, c.text);
    {
        SigbaseRun program(editor::testing::sigbaseProgram(), { file.string() });
        const std::optional<XWindow> main = Window(program, "fields");
        ASSERT_TRUE(main) << Titles(program) << program.output();
        std::optional<XWindow> sheet = OpenSheet(program, *main, c.sheet);
        ASSERT_TRUE(sheet) << Titles(program);
        for (std::size_t i = 0; i < c.refused.size(); ++i) {
            const bool byReturn = i % 2 == 0;
            SCOPED_TRACE(std::string("\"") + c.refused[i] + (byReturn ? "\" ended by Return" : "\" ended by OK"));
            ASSERT_TRUE(TypeInto(*sheet, c.x, c.y, c.refused[i])) << "the field does not show the text";
            if (i == 0) {
                Settled(*sheet);
                screen.screenshot(*sheet, std::string("binary_number_field_") + c.name + "_typed");
            }
            if (byReturn)
                screen.key("Return");
            else
                screen.click(*sheet, sheet->width - 59, sheet->height - 22);
            std::optional<XWindow> box;
            const bool answered = qor::testing::waitFor(
                [&] {
                    box = Box(program, c.sheet.title, 0ms);
                    return box || Gone(program, c.sheet.title, 0ms);
                },
                30s);
            ASSERT_TRUE(answered) << "neither a box nor the sheet closed: " << Titles(program);
            if (!box) {
                ADD_FAILURE() << "the sheet took the text without a box";
                sheet = OpenSheet(program, *main, c.sheet);
                ASSERT_TRUE(sheet) << Titles(program);
                continue;
            }
            Drawn(*box);
            screen.screenshot(*box, std::string("binary_number_field_") + c.name + "_box_" + std::to_string(i));
            ASSERT_TRUE(Dismiss(program, *box)) << Titles(program);
            EXPECT_TRUE(Window(program, c.sheet.title, 2s)) << "the sheet closed: " << Titles(program);
            ASSERT_TRUE(Box(program, c.sheet.title, 0ms) == std::nullopt) << "a second box: " << Titles(program);
        }
        screen.activate(*sheet);
        ASSERT_TRUE(screen.keyUntil("Escape", [&] { return Gone(program, c.sheet.title, 1s); }, 30s)) << Titles(program);
        SaveAndExit(program, *main);
    }
    EXPECT_EQ(qor::testing::readFile(file), c.text) << "the file changed";
}

const FieldCase kFieldCases[] = {
    { "message_id", kMessage, 255, 157, { "xyz", "0x100000000", "-5", "" } },
    { "message_dlc", kMessage, 167, 199, { "eight", "4294967298", "-1", "" } },
    { "signal_length", kGear, 171, 107, { "ten", "4294967304", "-3", "" } },
    { "signal_factor", kGear, 201, 251, { "big", "1e999", "" } },
    { "signal_offset", kGear, 409, 251, { "left", "1e400", "" } },
    { "signal_minimum", kTemp, 201, 288, { "low", "" } },
    { "signal_maximum", kTemp, 409, 288, { "1e", "" } },
    { "signal_initial_value", kTemp, 201, 215, { "warm", "" } },
    { "envvar_initial_value", kEnvVar, 231, 293, { "4294967296", "" }, kEnvVarFields },
    { "envvar_minimum", kEnvVar, 231, 336, { "zero", "99999999999", "" }, kEnvVarFields },
    { "envvar_maximum", kEnvVar, 231, 378, { "top" }, kEnvVarFields },
    { "node_address", kNode, 177, 127, { "xyz", "0x100000000", "-1", "", "0x1FF" } },
    { "definition_default", kDefinition, 265, 214, { "often", "4294967296", "" } },
    { "definition_minimum", kDefinition, 265, 261, { "few", "99999999999", "" } },
    { "definition_maximum", kDefinition, 265, 308, { "many" } },
    // hexadecimal fields: letters past F, more than 8 digits, empty
    { "hex_definition_default", kHexDefinition, 265, 214, { "0xZZ", "0x100000000", "" } },
    { "hex_definition_minimum", kHexDefinition, 265, 261, { "xyz", "" } },
    { "hex_definition_maximum", kHexDefinition, 265, 308, { "0x1G", "0x123456789" } },
    // a signal's placement in its message: the start bit, the multiplex value (shown in hexadecimal)
    { "placement_start_bit", kTempPlacement, 207, 144, { "8th", "4294967304", "" }, kMultiplexedFields },
    { "placement_multiplex_value", kTempPlacement, 290, 215, { "one", "0x100000000", "" }, kMultiplexedFields },
};

INSTANTIATE_TEST_SUITE_P(Sheets, SigbaseNumberFields, ::testing::ValuesIn(kFieldCases),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

// A signal with an offset whose sheet is opened and ended untouched: no box ("Invalid initial value"
// once), the sheet closes, the file is unchanged.
TEST_F(SigbaseSheetSteps, AnUntouchedSignalWithAnOffsetClosesWithoutABox)
{
    {
        SigbaseRun program(editor::testing::sigbaseProgram(), { file.string() });
        const std::optional<XWindow> main = Window(program, "fields");
        ASSERT_TRUE(main) << Titles(program) << program.output();
        for (const bool byReturn : { true, false }) {
            SCOPED_TRACE(byReturn ? "ended by Return" : "ended by OK");
            const std::optional<XWindow> sheet = OpenSheet(program, *main, kWick);
            ASSERT_TRUE(sheet) << Titles(program);
            screen.activate(*sheet);
            if (byReturn)
                screen.key("Return");
            else
                screen.click(*sheet, sheet->width - 59, sheet->height - 22);
            std::optional<XWindow> box;
            ASSERT_TRUE(qor::testing::waitFor(
                [&] {
                    box = Box(program, kWick.title, 0ms);
                    return box || Gone(program, kWick.title, 0ms);
                },
                30s))
                << Titles(program);
            if (box) {
                Drawn(*box);
                screen.screenshot(*box, "binary_untouched_offset_signal_box");
                ADD_FAILURE() << "a box on an untouched sheet: " << box->title;
                ASSERT_TRUE(Dismiss(program, *box));
                screen.activate(*sheet);
                ASSERT_TRUE(screen.keyUntil("Escape", [&] { return Gone(program, kWick.title, 1s); }, 30s));
            }
        }
        SaveAndExit(program, *main);
    }
    EXPECT_EQ(qor::testing::readFile(file), kFields);
}

// The text of the file with `from` replaced by `to` once.
std::string WithChange(const std::string& text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at == std::string::npos)
        return text;
    return text.substr(0, at) + to + text.substr(at + from.size());
}

/// A cut of Qwilgear's DLC below its signals (4 bytes) in the sheet or in the Messages list's cell,
/// and the answer to the adjustment question.
struct DlcCutCase
{
    const char* name;
    bool inSheet;
    bool yes;

    friend void PrintTo(const DlcCutCase& c, std::ostream* out) { *out << c.name; }
};

class SigbaseDlcCut : public SigbaseSheetSteps, public ::testing::WithParamInterface<DlcCutCase>
{
};

// Yes makes the DLC what the signals need, and only that changes in the saved file; No refuses the
// cut with a box and the file keeps 8.
TEST_P(SigbaseDlcCut, ACutBelowTheSignalsAsksAndKeepsTheSignalsWhole)
{
    const DlcCutCase& c = GetParam();
    {
        SigbaseRun program(editor::testing::sigbaseProgram(), { file.string() });
        const std::optional<XWindow> main = Window(program, "fields");
        ASSERT_TRUE(main) << Titles(program) << program.output();
        std::optional<XWindow> sheet;
        std::string editing;
        if (c.inSheet) {
            sheet = OpenSheet(program, *main, kMessage);
            ASSERT_TRUE(sheet) << Titles(program);
            editing = kMessage.title;
            ASSERT_TRUE(TypeInto(*sheet, 167, 199, "1")) << "the DLC field does not show the text";
        } else {
            // View > Messages, again until the list shows the messages (its first row is not the
            // empty list's background): an "m" that came before the menu went to the tree instead
            ASSERT_TRUE(qor::testing::waitFor(
                [&] {
                    screen.activate(*main);
                    screen.key("Escape");
                    screen.key("alt+v");
                    if (!qor::testing::waitFor([&] { return screen.keyboardGrabbed() || screen.pointerGrabbed(); }, 5s))
                        return false;
                    screen.key("m");
                    screen.inputHandled(*main);
                    Settled(*main);
                    return Region(*main, 300, 130, 480, 150) != Region(*main, 300, 520, 480, 540);
                },
                60s))
                << "the Messages list does not show";
            editing = "Sigbase++ -";
            Settled(*main);
            // the row's DLC cell, clicked until the list shows the row chosen (unlike the row below);
            // clicked again only once the list has handled and drawn the click before, since a
            // second click on the chosen cell starts its edit
            ASSERT_TRUE(qor::testing::waitFor(
                [&] {
                    screen.click(*main, 428, 140);
                    screen.inputHandled(*main);
                    Settled(*main);
                    return Region(*main, 300, 130, 480, 150) != Region(*main, 300, 153, 480, 173);
                },
                30s))
                << "the row is not chosen";
            Settled(*main);
            screen.screenshot(*main, std::string("binary_dlc_cut_") + c.name + "_cell");
            ASSERT_TRUE(KeyUntilChanged(*main, "F2", 380, 130, 480, 150)) << "no editor in the DLC cell";
            screen.key("ctrl+a");
            ASSERT_TRUE(KeyUntilChanged(*main, "1", 380, 130, 480, 150)) << "the DLC cell does not show the text";
        }
        screen.key("Return");
        const std::optional<XWindow> question = Box(program, c.inSheet ? kMessage.title : "", 30s);
        ASSERT_TRUE(question) << "no question: " << Titles(program);
        Drawn(*question);
        screen.screenshot(*question, std::string("binary_dlc_cut_") + c.name + "_question");
        ASSERT_TRUE(Answer(program, *question, c.yes ? "alt+y" : "alt+n")) << Titles(program);
        if (!c.yes) {
            std::optional<XWindow> refusal;
            ASSERT_TRUE(qor::testing::waitFor(
                [&] {
                    refusal = Box(program, c.inSheet ? kMessage.title : "", 0ms);
                    return refusal && refusal->id != question->id;
                },
                30s))
                << "no refusal: " << Titles(program);
            Drawn(*refusal);
            screen.screenshot(*refusal, std::string("binary_dlc_cut_") + c.name + "_refused");
            ASSERT_TRUE(Dismiss(program, *refusal)) << Titles(program);
            if (c.inSheet) {
                EXPECT_TRUE(Window(program, kMessage.title, 2s)) << "the sheet closed";
                screen.activate(*sheet);
                ASSERT_TRUE(screen.keyUntil("Escape", [&] { return Gone(program, kMessage.title, 1s); }, 30s));
            } else {
                screen.activate(*main);
                screen.key("Escape");
            }
        } else if (c.inSheet)
            ASSERT_TRUE(Gone(program, kMessage.title)) << Titles(program);
        if (const std::optional<XWindow> left = Box(program, c.inSheet ? kMessage.title : "", 1s)) {
            screen.screenshot(*left, std::string("binary_dlc_cut_") + c.name + "_left_open");
            ADD_FAILURE() << "a box left open: " << Titles(program);
            Dismiss(program, *left);
        }
        SaveAndExit(program, *main);
    }
    const std::string expected
        = c.yes ? WithChange(kFields, "BO_ 100 Qwilgear: 8 Zeta", "BO_ 100 Qwilgear: 4 Zeta") : std::string(kFields);
    EXPECT_EQ(qor::testing::readFile(file), expected);
}

INSTANTIATE_TEST_SUITE_P(Ways, SigbaseDlcCut,
    ::testing::Values(DlcCutCase { "sheet_yes", true, true }, DlcCutCase { "sheet_no", true, false },
        DlcCutCase { "list_yes", false, true }, DlcCutCase { "list_no", false, false }),
    [](const ::testing::TestParamInfo<DlcCutCase>& info) { return std::string(info.param.name); });


// The changed line in the writer's own spacing.
const std::string kVaneMotorola = "Vane : 22|1@0+ (1,0) [0|1] \"\"  Qwil";

// The Byte Order cell of a signal inside one byte set to Motorola in the Signals list: its bits stay
// where they were (22|1@1+ becomes 22|1@0+), and only that line changes.
TEST_F(SigbaseSheetSteps, AByteOrderChangedInTheSignalsListKeepsTheSignalsBits)
{
    {
        SigbaseRun program(editor::testing::sigbaseProgram(), { file.string() });
        const std::optional<XWindow> main = Window(program, "fields");
        ASSERT_TRUE(main) << Titles(program) << program.output();
        ASSERT_TRUE(PickMotorolaForVane(*main));
        // the list shows the pick; Return ends the edit
        ASSERT_TRUE(KeyUntilChanged(*main, "Return", 300, 176, 420, 210));
        screen.screenshot(*main, "binary_byte_order_chosen");
        ASSERT_TRUE(SaveUntilFileHolds(*main, file, "Vane : 22|1@0+")) << qor::testing::readFile(file);
        Exit(program);
    }
    EXPECT_EQ(qor::testing::readFile(file), WithChange(kFields, "Vane : 22|1@1+ (1,0) [0|1] \"\" Qwil", kVaneMotorola));
}

/// How the program is asked to save while the picked choice is still open in its cell: Ctrl+S, the
/// main window's close request (the window manager's close button, Alt+F4) or File > Exit (Alt+F, X)
/// with the save question answered Yes.
enum class Leave { CtrlS, Close, ExitMenu };

struct OpenChoiceCase
{
    const char* name;
    Leave leave;

    friend void PrintTo(const OpenChoiceCase& c, std::ostream* out) { *out << c.name; }
};

class SigbaseOpenChoice : public SigbaseSheetSteps, public ::testing::WithParamInterface<OpenChoiceCase>
{
};

// The save takes the value the open cell shows: the file has Vane in Motorola and nothing else
// changed, the document is left unmodified (File > Exit asks nothing), and a fresh process opens the
// saved file without a box and ends unmodified.
TEST_P(SigbaseOpenChoice, TheSaveTakesTheValueTheOpenCellShows)
{
    const OpenChoiceCase& c = GetParam();
    const std::string expected = WithChange(kFields, "Vane : 22|1@1+ (1,0) [0|1] \"\" Qwil", kVaneMotorola);
    {
        SigbaseRun program(editor::testing::sigbaseProgram(), { file.string() });
        const std::optional<XWindow> main = Window(program, "fields");
        ASSERT_TRUE(main) << Titles(program) << program.output();
        ASSERT_TRUE(PickMotorolaForVane(*main));
        screen.screenshot(*main, std::string("binary_open_choice_") + c.name + "_picked");
        if (c.leave == Leave::CtrlS) {
            screen.key("ctrl+s");
            EXPECT_TRUE(qor::testing::waitFor([&] { return qor::testing::readFile(file) == expected; }, 30s))
                << qor::testing::readFile(file);
            Exit(program);
        } else {
            if (c.leave == Leave::Close)
                screen.closeWindow(*main);
            else {
                screen.key("alt+f");
                screen.key("x");
            }
            const std::optional<XWindow> question = Box(program, "", 30s);
            ASSERT_TRUE(question) << "no save question: " << Titles(program);
            Drawn(*question);
            screen.screenshot(*question, std::string("binary_open_choice_") + c.name + "_question");
            ASSERT_TRUE(Answer(program, *question, "alt+y")) << Titles(program);
            EXPECT_EQ(program.waitForExit(60s), 0) << Titles(program) << program.output();
        }
    }
    EXPECT_EQ(qor::testing::readFile(file), expected);
    SigbaseRun again(editor::testing::sigbaseProgram(), { file.string() });
    ASSERT_TRUE(Window(again, "fields")) << Titles(again) << again.output();
    EXPECT_TRUE(Box(again, "", 2s) == std::nullopt) << Titles(again);
    Exit(again);
    EXPECT_EQ(qor::testing::readFile(file), expected);
}

INSTANTIATE_TEST_SUITE_P(Leave, SigbaseOpenChoice,
    ::testing::Values(OpenChoiceCase { "ctrl_s", Leave::CtrlS }, OpenChoiceCase { "close_answered_yes", Leave::Close },
        OpenChoiceCase { "exit_menu_answered_yes", Leave::ExitMenu }),
    [](const ::testing::TestParamInfo<OpenChoiceCase>& info) { return std::string(info.param.name); });

/// How an edit of the enumeration cell QwilMode on the message sheet's Attributes page begins and
/// ends: a typed letter opens the choice on the first value starting with it and one of the ending
/// gestures ends the edit; the other beginnings open it on the old value, and Alt+Down, Down and
/// Return pick the next value.
struct EnumCase
{
    const char* name;
    const char* begin; ///< "typed", "f2", "space", "alt_down", "double_click", "second_click"
    const char* end; ///< for a typed letter: "Return", "Tab", "click_elsewhere", "ok", "Escape"
    bool changes;

    friend void PrintTo(const EnumCase& c, std::ostream* out) { *out << c.name; }
};

class SigbaseEnumCells : public SigbaseSheetSteps, public ::testing::WithParamInterface<EnumCase>
{
};

TEST_P(SigbaseEnumCells, TheChosenValueIsSavedAndEscapeKeepsTheOldOne)
{
    const EnumCase& c = GetParam();
    const std::string begin = c.begin;
    const std::string end = c.end;
    {
        SigbaseRun program(editor::testing::sigbaseProgram(), { file.string() });
        const std::optional<XWindow> main = Window(program, "fields");
        ASSERT_TRUE(main) << Titles(program) << program.output();
        const std::optional<XWindow> sheet = OpenSheet(program, *main, kMessage);
        ASSERT_TRUE(sheet) << Titles(program);
        ASSERT_TRUE(NextPages(program, kMessage.title, 5)); // Attributes
        const int cellX = 240, cellY = 139;
        // the row chosen and its value the current cell
        ASSERT_TRUE(qor::testing::waitFor(
            [&] {
                const std::vector<std::uint32_t> before = Region(*sheet, 20, 130, 330, 150);
                screen.click(*sheet, cellX, cellY);
                return qor::testing::waitFor([&] { return Region(*sheet, 20, 130, 330, 150) != before; }, 2s);
            },
            30s));
        const auto changed = [&](const std::function<void()>& act) {
            const std::vector<std::uint32_t> before = Region(*sheet, 190, 125, 420, 260);
            act();
            return qor::testing::waitFor([&] { return Region(*sheet, 190, 125, 420, 260) != before; }, 10s);
        };
        ASSERT_TRUE(changed([&] {
            if (begin == "typed")
                screen.key("f");
            else if (begin == "f2")
                screen.key("F2");
            else if (begin == "space")
                screen.key("space");
            else if (begin == "alt_down")
                screen.key("alt+Down");
            else if (begin == "double_click")
                screen.click(*sheet, cellX, cellY, 1, 2);
            else
                screen.click(*sheet, cellX, cellY);
        })) << "no editor";
        screen.screenshot(*sheet, std::string("binary_enum_cell_") + c.name + "_open");
        if (begin != "typed") {
            if (begin != "alt_down")
                ASSERT_TRUE(changed([&] { screen.key("alt+Down"); })) << "no drop-down";
            ASSERT_TRUE(changed([&] { screen.key("Down"); }));
            ASSERT_TRUE(changed([&] { screen.key("Return"); }));
        } else if (end == "click_elsewhere")
            screen.click(*sheet, 100, 118); // QwilCount's name
        else if (end == "ok")
            screen.click(*sheet, sheet->width - 59, sheet->height - 22);
        else
            screen.key(end);
        screen.screenshot(*sheet, std::string("binary_enum_cell_") + c.name + "_ended");
        if (end != "ok") {
            if (const std::optional<XWindow> still = Window(program, kMessage.title, 2s)) {
                screen.activate(*still);
                screen.click(*still, still->width - 59, still->height - 22); // OK
            }
        }
        ASSERT_TRUE(Gone(program, kMessage.title)) << Titles(program);
        SaveAndExit(program, *main);
    }
    const std::string saved = qor::testing::readFile(file);
    if (!c.changes) {
        EXPECT_EQ(saved, kFields);
        return;
    }
    const std::string line = "BA_ \"QwilMode\" BO_ 100 1;\n";
    const std::size_t at = saved.find(line);
    ASSERT_NE(at, std::string::npos) << saved;
    EXPECT_EQ(saved.substr(0, at) + saved.substr(at + line.size()), kFields) << "more than the value changed";
}

INSTANTIATE_TEST_SUITE_P(Gestures, SigbaseEnumCells,
    ::testing::Values(EnumCase { "typed_return", "typed", "Return", true },
        EnumCase { "typed_tab", "typed", "Tab", true },
        EnumCase { "typed_click_elsewhere", "typed", "click_elsewhere", true },
        EnumCase { "typed_ok", "typed", "ok", true }, EnumCase { "typed_escape", "typed", "Escape", false },
        EnumCase { "f2_pick", "f2", "", true }, EnumCase { "space_pick", "space", "", true },
        EnumCase { "alt_down_pick", "alt_down", "", true }, EnumCase { "double_click_pick", "double_click", "", true },
        EnumCase { "second_click_pick", "second_click", "", true }),
    [](const ::testing::TestParamInfo<EnumCase>& info) { return std::string(info.param.name); });

/// How the scenario cell of MOTOR_CMD's cycle time (100, inherited) is opened before 120 is typed.
struct ScenarioCase
{
    const char* name;
    const char* begin; ///< "f2", "double_click", "second_click", "f2_ctrl_a"

    friend void PrintTo(const ScenarioCase& c, std::ostream* out) { *out << c.name; }
};

class SigbaseScenarioCells : public SigbaseSheetSteps, public ::testing::WithParamInterface<ScenarioCase>
{
protected:
    /// The window titled exactly `title`, once it is up.
    std::optional<XWindow> Titled(ProgramRun& program, const std::string& title, std::chrono::milliseconds timeout)
    {
        return screen.waitForWindow(program.pid(), [&](const XWindow& w) { return w.title == title; }, timeout);
    }
};

// Timing Analysis > Define scenarios... > New... "Zeta"; the cycle time typed over the old one: the
// cell holds 120 (not 120 before or after the old text), and after OK, Close and Ctrl+S the file
// gives MOTOR_CMD 120 in the scenario.
TEST_P(SigbaseScenarioCells, ATimeTypedOverTheOldOneIsTheNewTime)
{
    const ScenarioCase& c = GetParam();
    const std::string begin = c.begin;
    const fs::path sample = editor::testing::writableCopy(
        fs::path(QOR_SHARED_TESTDATA) / "dbc/cantools/socialledge.dbc", folder / "scenario.dbc");
    SigbaseRun program(editor::testing::sigbaseProgram(), { sample.string() });
    const std::optional<XWindow> main = Window(program, "scenario");
    ASSERT_TRUE(main) << Titles(program) << program.output();
    std::optional<XWindow> scenarios = NewTimingScenario(program, *main, "Zeta");
    ASSERT_TRUE(scenarios);
    screen.activate(*scenarios);
    const auto changed = [&](const std::function<void()>& act) {
        const std::vector<std::uint32_t> before = Region(*scenarios, 0, 90, scenarios->width, 114);
        act();
        return qor::testing::waitFor([&] { return Region(*scenarios, 0, 90, scenarios->width, 114) != before; }, 10s);
    };
    ASSERT_TRUE(changed([&] { screen.click(*scenarios, 80, 102); })) << "no row chosen";
    if (begin == "double_click")
        ASSERT_TRUE(changed([&] { screen.click(*scenarios, 180, 102, 1, 2); })) << "no editor";
    else if (begin == "second_click") {
        // one click makes the cycle time the current cell, a second one on it starts the edit; the
        // two lie further apart than a double click reaches, so the second is a click of its own
        screen.click(*scenarios, 170, 102);
        ASSERT_TRUE(screen.inputHandled(*scenarios));
        ASSERT_TRUE(changed([&] { screen.click(*scenarios, 240, 102); })) << "no editor";
    } else {
        screen.key("Right");
        screen.key("Right");
        ASSERT_TRUE(changed([&] { screen.key("F2"); })) << "no editor";
        if (begin == "f2_ctrl_a")
            screen.key("ctrl+a");
    }
    screen.screenshot(*scenarios, std::string("binary_scenario_") + c.name + "_open");
    ASSERT_TRUE(changed([&] { screen.type("120"); }));
    screen.screenshot(*scenarios, std::string("binary_scenario_") + c.name + "_typed");
    ASSERT_TRUE(changed([&] { screen.key("Return"); }));
    screen.screenshot(*scenarios, std::string("binary_scenario_") + c.name + "_ended");
    EXPECT_TRUE(NoFailureBox(program)) << Titles(program);
    screen.click(*scenarios, 389, 367); // OK
    ASSERT_TRUE(Gone(program, "Timing Analysis - Scenarios")) << Titles(program);
    const std::optional<XWindow> options = Titled(program, "Timing Analysis", 10s);
    ASSERT_TRUE(options) << Titles(program);
    screen.activate(*options);
    screen.click(*options, 325, 427); // Close
    ASSERT_TRUE(qor::testing::waitFor([&] { return !Titled(program, "Timing Analysis", 0ms); }, 30s)) << Titles(program);
    ASSERT_TRUE(SaveUntilFileHolds(*main, sample, "BA_ \"_Sgb_Sc_CTm_Zeta\" BO_ 101 120;"))
        << qor::testing::readFile(sample);
    Exit(program);
    // the scenario's definition holds its times; the other messages keep the times they had
    const std::string saved = qor::testing::readFile(sample);
    EXPECT_NE(saved.find("\"_Sgb_Sc_CTm_Zeta\" INT -1 2147483647;"), std::string::npos) << saved;
    for (const char* kept : { "BA_ \"GenMsgCycleTime\" BO_ 101 100;", "BA_ \"GenMsgCycleTime\" BO_ 100 1000;" })
        EXPECT_NE(saved.find(kept), std::string::npos) << kept;
    for (const char* other : { " BO_ 100 ", " BO_ 500 ", " BO_ 400 ", " BO_ 200 " })
        EXPECT_EQ(saved.find(std::string("BA_ \"_Sgb_Sc_CTm_Zeta\"") + other), std::string::npos) << other << saved;
}

INSTANTIATE_TEST_SUITE_P(Typing, SigbaseScenarioCells,
    ::testing::Values(ScenarioCase { "f2_over_the_old_text", "f2" },
        ScenarioCase { "double_click_over_the_old_text", "double_click" },
        ScenarioCase { "second_click_over_the_old_text", "second_click" },
        ScenarioCase { "f2_ctrl_a_in_the_box", "f2_ctrl_a" }),
    [](const ::testing::TestParamInfo<ScenarioCase>& info) { return std::string(info.param.name); });

} // namespace
