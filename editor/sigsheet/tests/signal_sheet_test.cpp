// The signal sheet in real windows over DBC files: the definition page per value type, its checks
// and the calculate button, the value-table link as one undo step, and the initial value passed
// between the definition and the attribute values page.
#include "editor/sigsheet/signal_sheet.h"

#include "editor/sheets/tests/sheet_test_support.h"
#include "editor/sheets/tests/tab_places.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/profile/profile.h"
#include "editor/data/database.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/gui/editor_lists.h"
#include "editor/gui/link_controls.h"
#include "editor/sigsheet/signal_ranges.h"
#include "editor/tests/subsignal_rows.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/signal_views.h"

#include "mfc/grid_list_ctrl.h"
#include "editor/tests/page_layout_tables.h"
#include "testing/layout_table.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <wx/choice.h>
#include <wx/odcombo.h>
#include <wx/stattext.h>

#include <algorithm>
#include <map>

namespace editor {
namespace {

using namespace vork::gui::wx::testing;

// Every value type a DBC file knows: signed, unsigned, IEEE float and IEEE double.
constexpr char kSignalsBody[] = R"(BU_: N1 N2
VAL_TABLE_ TableA 0 "off" 1 "on" ;
VAL_TABLE_ TableB 0 "zero" 2 "two" ;
BO_ 100 M1: 8 N1
 SG_ Temp : 0|8@1- (-0.5,10) [-53.5|74] "degC" N2
 SG_ Volts : 8|12@1+ (0.1,-40) [-40|369.5] "V" N2
 SG_ Ratio : 32|32@1- (1,0) [0|1] "" N2
BO_ 200 M2: 8 N1
 SG_ Precise : 0|64@1- (1,0) [0|1] "" N2
BA_DEF_ SG_ "GenSigStartValue" INT 0 1000;
BA_DEF_DEF_ "GenSigStartValue" 0;
BA_ "GenSigStartValue" SG_ 100 Volts 500;
SIG_VALTYPE_ 100 Ratio : 1;
SIG_VALTYPE_ 200 Precise : 2;
)";

// The fixture gives each test a fresh database opened from kSignalsBody and small helpers that act
// on the controls as a user would. Derived fixtures reuse the helpers but open a database of their
// own, which is why their SetUp calls ViewFixture::SetUp and passes over the one here.
class SignalSheetTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kSignalsBody, "signals.dbc");
    }
    // The lookup is by current name and is repeated at each call, so after a rename or an undo the
    // test must ask for the name that holds then. An unknown name records a failure without
    // stopping the test, which goes on with the first signal of the list; the list must therefore
    // not be empty.
    VSignalAd& signal(const std::string& name)
    {
        for (VSignalAd* s : db().GetSignalList())
            if (s->GetName() == name)
                return *s;
        ADD_FAILURE() << name;
        return *db().GetSignalList().front();
    }
    VValueTableAd* table(const std::string& name) { return db().FindValueTableByName(name); }
    // The caller owns the view. It must outlive any sheet built on it, since the sheet is
    // constructed from a reference to it.
    std::unique_ptr<VSgbViewSignal> view(const std::string& name)
    {
        return std::make_unique<VSgbViewSignal>(signal(name), *document, 30);
    }
    /// Opens the sheet of the signal, lets the test work on it, then OK or Cancel.
    int run(const std::string& name, const std::function<void(VSgbSignalSheet&, wxDialog*)>& work, bool ok,
        const char* shot = "signal-sheet")
    {
        // The view is declared before the sheet and so is destroyed after it.
        auto shown = view(name);
        VSgbSignalSheet sheet(*shown, "Signal '" + name + "'", nullptr, 0, nullptr);
        // The answerer has to exist before the modal call below, which does not return until a
        // button ends the dialog. An ASSERT that fails within work returns from work alone, so the
        // click still follows and the modal loop still ends.
        DialogAnswerer answerer(shot, [&](wxDialog* dialog) {
            work(sheet, dialog);
            clickButton(dialog, ok ? wxID_OK : wxID_CANCEL);
        });
        // The result is that of the button clicked, such as IDOK; tests that care about a
        // successful save compare it. What work checked or copied out has already happened by the
        // time it is returned.
        return RunObjectSheet(sheet);
    }
    static std::string text(VSgbSignalDialog& page, int id) { return page.Edit(id)->GetValue().ToStdString(); }
    // In wxWidgets SetValue also sends a text event, as typing does, where ChangeValue would stay
    // silent. The page can thus react to the new text.
    static void type(VSgbSignalDialog& page, int id, const std::string& value) { page.Edit(id)->SetValue(value); }
    // Setting a selection from code sends no event in wxWidgets, so the page would not notice it.
    // The helper selects the entry and then sends the event a user's choice would cause. The
    // ASSERTs check the entry first, but on failure they leave this helper alone and the calling
    // test goes on.
    static void choose(VSgbSignalDialog& page, int id, const std::string& entry)
    {
        if (id == VSgbSignalDialog::kValueTable) {
            // the table list is a drawn combo box: it announces a choice as a combo box does
            wxOwnerDrawnComboBox* tables = page.TableChoice();
            ASSERT_NE(tables, nullptr);
            ASSERT_NE(tables->FindString(entry), wxNOT_FOUND) << entry;
            tables->SetStringSelection(entry);
            wxCommandEvent event(wxEVT_COMBOBOX, id);
            event.SetEventObject(tables);
            event.SetInt(tables->GetSelection());
            tables->GetEventHandler()->ProcessEvent(event);
            return;
        }
        // The remaining lists are plain wxChoice controls, which announce a choice with a
        // different event type than the combo box. An entry that the list does not offer fails
        // here rather than leaving the old selection unnoticed.
        wxChoice* choice = page.Choice(id);
        ASSERT_NE(choice->FindString(entry), wxNOT_FOUND) << entry;
        choice->SetStringSelection(entry);
        wxCommandEvent event(wxEVT_CHOICE, id);
        event.SetEventObject(choice);
        choice->GetEventHandler()->ProcessEvent(event);
    }
    // Pages are compared by address, so the result is the position of this very page object in the
    // sheet, starting at 0. A page the sheet does not hold gives -1, which callers can tell from a
    // real position.
    static int pageIndex(VSgbSignalSheet& sheet, CPropertyPage& page)
    {
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (sheet.GetPage(i) == &page)
                return i;
        return -1;
    }
    // The combo box inherits one GetStringSelection from its text field, meaning the marked text,
    // and one from its item list. The cast picks the list's, which returns the chosen entry.
    static wxString selectedTable(VSgbSignalDialog& page)
    {
        return static_cast<wxItemContainerImmutable*>(page.TableChoice())->GetStringSelection();
    }
    // The parameter is the base that wxChoice and the owner-drawn combo box share, so one helper
    // reads both kinds of list. The order of the entries is kept, and comparisons with the result
    // therefore check the order as well.
    static std::vector<std::string> entries(wxItemContainerImmutable* choice)
    {
        std::vector<std::string> texts;
        for (unsigned i = 0; i < choice->GetCount(); ++i)
            texts.push_back(choice->GetString(i).ToStdString());
        return texts;
    }
};

// The type comes from two places in the file. The sign after the byte order gives Signed or
// Unsigned, as for Temp with 8@1- and Volts with 12@1+. An SIG_VALTYPE_ line with 1 or 2 turns the
// signal into a float or a double, as for Ratio and Precise.
TEST_F(SignalSheetTest, TheDefinitionShowsEachDbcValueType)
{
    struct Case
    {
        const char* signal;
        const char* valueType;
        // True for the floating-point types, whose size follows from the type: the page then shows
        // the read-only length field in place of the editable one.
        bool fixed;
        const char* length;
        const char* fixedLength;
    };
    const Case cases[] = {
        { "Temp", "Signed", false, "8", "8" },
        { "Volts", "Unsigned", false, "12", "12" },
        { "Ratio", "IEEE Float", true, "1", "32" }, // the hidden length keeps 1
        { "Precise", "IEEE Double", true, "1", "64" },
    };
    // Each row opens the sheet anew and leaves it with Cancel, so no row changes the database for
    // the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        run(c.signal,
            [&](VSgbSignalSheet& sheet, wxDialog*) {
                VSgbSignalDialog& page = sheet.DefinitionPage();
                EXPECT_EQ(page.Choice(VSgbSignalDialog::kValueType)->GetStringSelection(), c.valueType);
                // The two length fields take turns: exactly one of them is visible. Both are read
                // below regardless, because the hidden one keeps a text that can come back when
                // the type changes.
                EXPECT_EQ(page.Edit(VSgbSignalDialog::kFixedLength)->IsShown(), c.fixed);
                EXPECT_EQ(page.Edit(VSgbSignalDialog::kLength)->IsShown(), !c.fixed);
                EXPECT_EQ(text(page, VSgbSignalDialog::kLength), c.length);
                EXPECT_EQ(text(page, VSgbSignalDialog::kFixedLength), c.fixedLength);
                EXPECT_FALSE(page.Edit(VSgbSignalDialog::kFixedLength)->IsEnabled());
                // a DBC file offers only the four number types
                EXPECT_EQ(entries(page.Choice(VSgbSignalDialog::kValueType)),
                    (std::vector<std::string> { "Signed", "Unsigned", "IEEE Float", "IEEE Double" }));
                EXPECT_EQ(entries(page.TableChoice()),
                    (std::vector<std::string> { "<none>", "TableA", "TableB" }));
            },
            false, "signal-definition");
    }
}

// In a DBC file @1 marks Intel and @0 Motorola, and a Motorola start bit names the most
// significant bit. Big therefore begins at bit 39, the top bit of the byte at index 4, and fills
// that byte and the next, clear of Little in bits 0 to 15.
constexpr char kByteOrderBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Little : 0|16@1+ (1,0) [0|65535] "" N2
 SG_ Big : 39|16@0+ (1,0) [0|65535] "" N2
)";

class ByteOrderTest : public SignalSheetTest
{
protected:
    // The base of the base is called on purpose: SignalSheetTest::SetUp would first open the other
    // file body.
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kByteOrderBody, "byte_orders.dbc");
    }
};

// The page shows the signal's own byte order, an OK without a change keeps it and the other one
// chosen is written.
TEST_F(ByteOrderTest, ThePageShowsKeepsAndWritesEachByteOrder)
{
    // GetByteOrder counts the other way round from the digit in the file: Intel, written @1, is 0
    // and Motorola, written @0, is 1.
    const struct
    {
        const char* signal;
        const char* shown;
        int kept;
        const char* other;
    } cases[] = { { "Little", "Intel", 0, "Motorola" }, { "Big", "Motorola", 1, "Intel" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        ASSERT_EQ(signal(c.signal).GetByteOrder(), c.kept);
        // The first pass changes nothing and still ends with OK, which would expose a page that
        // shows one order but saves another. The second pass starts from the order the first has
        // kept.
        EXPECT_EQ(run(c.signal,
                      [&](VSgbSignalSheet& sheet, wxDialog*) {
                          EXPECT_EQ(sheet.DefinitionPage().Choice(VSgbSignalDialog::kByteOrder)->GetStringSelection(),
                              c.shown);
                      },
                      true),
            IDOK);
        EXPECT_EQ(signal(c.signal).GetByteOrder(), c.kept);
        EXPECT_EQ(run(c.signal,
                      [&](VSgbSignalSheet& sheet, wxDialog*) {
                          choose(sheet.DefinitionPage(), VSgbSignalDialog::kByteOrder, c.other);
                      },
                      true),
            IDOK);
        // The values are 0 and 1, so 1 - kept is the other order: Little goes from 0 to 1 and Big
        // from 1 to 0.
        EXPECT_EQ(signal(c.signal).GetByteOrder(), 1 - c.kept);
    }
}

// Ratio shows 32 in the fixed field while the hidden length field holds 1. Changing the type to
// Signed brings that field back with its own 1; the 32 of the float type is not carried over.
TEST_F(SignalSheetTest, FloatToSignedShowsTheKeptLength)
{
    run("Ratio",
        [&](VSgbSignalSheet& sheet, wxDialog*) {
            VSgbSignalDialog& page = sheet.DefinitionPage();
            choose(page, VSgbSignalDialog::kValueType, "Signed");
            EXPECT_TRUE(page.Edit(VSgbSignalDialog::kLength)->IsShown());
            EXPECT_EQ(text(page, VSgbSignalDialog::kLength), "1");
            EXPECT_EQ(page.LengthLabelControl()->GetLabel(), "Length [Bit]:");
        },
        false);
}

// The limits come from the raw range of the length and type, scaled. Temp is signed with 8 bits,
// raw -128 to 127: -0.5 x 127 + 10 = -53.5 and -0.5 x -128 + 10 = 74, so a negative factor swaps
// the ends. Volts is unsigned with 12 bits, raw 0 to 4095: 0 gives -40 and 0.1 x 4095 - 40 =
// 369.5.
TEST_F(SignalSheetTest, TheCalculateButtonFillsMinimumAndMaximum)
{
    struct Case
    {
        const char* signal;
        const char* length;
        const char* factor;
        const char* offset;
        const char* minimum;
        const char* maximum;
    };
    // A length of 65 bits is beyond what the calculation takes, and both fields keep their text.
    // With a factor of 0 every raw value maps to the offset, so minimum and maximum both become 3.
    const Case cases[] = {
        { "Temp", "8", "-0.5", "10", "-53.5", "74" },
        { "Volts", "12", "0.1", "-40", "-40", "369.5" },
        { "Temp", "65", "1", "0", "-53.5", "74" }, // unchanged
        { "Temp", "8", "0", "3", "3", "3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.signal) + " " + c.length + " " + c.factor);
        run(c.signal,
            [&](VSgbSignalSheet& sheet, wxDialog*) {
                VSgbSignalDialog& page = sheet.DefinitionPage();
                // Known limits are typed before the other fields, so that the 65-bit row can tell
                // limits left alone from limits calculated anew.
                type(page, VSgbSignalDialog::kMinimum, "-53.5");
                type(page, VSgbSignalDialog::kMaximum, "74");
                type(page, VSgbSignalDialog::kLength, c.length);
                type(page, VSgbSignalDialog::kFactor, c.factor);
                type(page, VSgbSignalDialog::kOffset, c.offset);
                // The handler is called directly instead of clicking the button; it works on the
                // texts that stand in the fields at that moment, without a save before it.
                page.OnCalculateMinMax();
                EXPECT_EQ(text(page, VSgbSignalDialog::kMinimum), c.minimum);
                EXPECT_EQ(text(page, VSgbSignalDialog::kMaximum), c.maximum);
            },
            false);
    }
}

// The refusal has to come before the first write: the sheet reports failure, the stored factor
// stays -0.5 and no undo step appears. A check made halfway through the writing would leave a step
// behind, which the count taken at the start would reveal.
TEST_F(SignalSheetTest, AZeroFactorFailsBeforeAnythingIsWritten)
{
    const std::size_t before = UndoSteps();
    int errors = 0;
    run("Temp",
        [&](VSgbSignalSheet& sheet, wxDialog* shown) {
            VSgbSignalDialog& page = sheet.DefinitionPage();
            type(page, VSgbSignalDialog::kFactor, "0");
            // Boxes recorded earlier are dropped, so the count below covers the apply alone.
            ui.clear();
            EXPECT_FALSE(sheet.OnApplyNow());
            for (const std::string& box : ui.texts())
                errors += box.find("Invalid factor") != std::string::npos ? 1 : 0;
            (void)shown;
        },
        false);
    // Exactly one box may name the factor: 0 would mean a silent refusal, 2 that the check ran or
    // reported twice.
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(signal("Temp").GetFactor(), -0.5);
    EXPECT_EQ(UndoSteps(), before);
}

// A minimum above the maximum is refused for integer and floating-point signals alike; an equal pair
// is taken.
TEST_F(SignalSheetTest, AMinimumAboveTheMaximumIsRefused)
{
    struct Case
    {
        const char* signal;
        const char* minimum;
        const char* maximum;
        bool taken;
    };
    const Case cases[] = {
        { "Temp", "10", "5", false },
        { "Temp", "0", "0", true }, // the initial value 0 stays inside
        { "Ratio", "0.75", "0.5", false },
        { "Ratio", "0", "0", true },
    };
    // Each row works on the database as the rows before it left it. A taken row stays stored,
    // since the Cancel at the end of run does not take back what Apply has written.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.signal) + " " + c.minimum + ".." + c.maximum);
        std::vector<std::string> boxes;
        bool applied = false;
        run(c.signal,
            [&](VSgbSignalSheet& sheet, wxDialog*) {
                VSgbSignalDialog& page = sheet.DefinitionPage();
                type(page, VSgbSignalDialog::kMinimum, c.minimum);
                type(page, VSgbSignalDialog::kMaximum, c.maximum);
                ui.clear();
                // The result and the boxes are copied out here and judged after the sheet has
                // closed. The same pattern is used wherever a test also wants to look at the
                // stored signal.
                applied = sheet.OnApplyNow();
                boxes = ui.texts();
            },
            false);
        EXPECT_EQ(applied, c.taken);
        EXPECT_EQ(boxes.size(), c.taken ? 0u : 1u);
        for (const std::string& box : boxes)
            EXPECT_NE(box.find("Minimum value is greater than the maximum."), std::string::npos) << box;
        // Each typed maximum differs from the one stored before its row (5 and 0 against 74 for
        // Temp, 0.5 and 0 against 1 for Ratio). Equality afterwards therefore means that the row
        // was written, and it must hold exactly for the rows that are taken.
        EXPECT_EQ(signal(c.signal).GetMaximum() == std::stod(c.maximum), c.taken);
    }
}

// The length must be a whole integer: an empty field or trailing text is refused with one box and
// the stored length stays; blanks around the number are dropped.
TEST_F(SignalSheetTest, TheLengthMustBeAnInteger)
{
    struct Case
    {
        const char* typed;
        bool taken;
        int length; ///< the length taken
        bool integerBox; ///< the refusal names the missing integer
    };
    // A blank inside the number, as in \"1 4\", is refused although blanks around it are dropped.
    // The text -3 is a whole integer, so it passes that first test and is refused with a different
    // message, which is why its integerBox is false.
    const Case cases[] = {
        { "", false, 0, true },
        { "12x", false, 0, true },
        { "1 4", false, 0, true },
        { "-3", false, 0, false },
        { " 14 ", true, 14, false },
        { "13", true, 13, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.typed + "'");
        // The length is read afresh for each row because a taken row changes it: Volts starts with
        // 12 bits, has 14 after the fifth row and 13 after the last.
        const int before = signal("Volts").GetBitsize();
        std::vector<std::string> boxes;
        bool applied = false;
        run("Volts",
            [&](VSgbSignalSheet& sheet, wxDialog*) {
                VSgbSignalDialog& page = sheet.DefinitionPage();
                type(page, VSgbSignalDialog::kLength, c.typed);
                ui.clear();
                applied = sheet.OnApplyNow();
                boxes = ui.texts();
            },
            false);
        EXPECT_EQ(applied, c.taken);
        EXPECT_EQ(signal("Volts").GetBitsize(), c.taken ? c.length : before);
        EXPECT_EQ(boxes.size(), c.taken ? 0u : 1u) << ::testing::PrintToString(boxes);
        for (const std::string& box : boxes)
            EXPECT_EQ(box.find("Please enter an integer.") != std::string::npos, c.integerBox) << box;
    }
}

// A typed initial value the signal cannot take is refused: its box offers OK alone, and OK leaves
// the value unwritten with the field focused. So is the stored value that a new minimum leaves
// outside the range: the page's change is judged, not the stored signal.
TEST_F(SignalSheetTest, ATypedInitialValueOutsideTheRangeIsRefused)
{
    struct Case
    {
        const char* name;
        const char* typed; ///< null: the field keeps the stored value
        const char* minimum; ///< null: kept
        bool applied;
        int boxes;
        unsigned buttons;
        double stored; ///< the initial value afterwards
    };
    // Temp: (-0.5, 10) in [-53.5, 74]; its initial value is the start value's (0 to 1000) default:
    // -0.5 x 0 + 10 = 10.
    const Case cases[] = {
        { "above the maximum", "75", nullptr, false, 1, platform::ui::MB_OK, 10 },
        { "below the minimum", "-60", nullptr, false, 1, platform::ui::MB_OK, 10 },
        { "raw below the start value's range", "20", nullptr, false, 1, platform::ui::MB_OK, 10 },
        { "stored, below a new minimum", nullptr, "15", false, 1, platform::ui::MB_OK, 10 },
        { "inside", "5", "-53.5", true, 0, 0, 5 },
    };
    // Worked with raw = (physical - 10) / -0.5. The texts 75 and -60 lie outside -53.5 to 74. The
    // text 20 lies inside, but its raw value is -20, below the start value's 0. With a new minimum
    // of 15 the untouched 10 falls outside. The text 5 gives raw 10, which fits both ranges and is
    // stored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool applied = false;
        std::vector<platform::ui::MessageBoxRequest> boxes;
        wxWindow* focused = nullptr;
        VSgbSignalDialog* definition = nullptr;
        wxWindow* field = nullptr;
        run("Temp",
            [&](VSgbSignalSheet& sheet, wxDialog*) {
                definition = &sheet.DefinitionPage();
                field = definition->Edit(VSgbSignalDialog::kInitialValue);
                if (c.typed)
                    type(*definition, VSgbSignalDialog::kInitialValue, c.typed);
                if (c.minimum)
                    type(*definition, VSgbSignalDialog::kMinimum, c.minimum);
                ui.clear();
                // The answer is set up before the apply, because the box appears and is answered
                // while OnApplyNow runs.
                ui.answer(platform::ui::IDOK);
                applied = sheet.OnApplyNow();
                boxes = ui.boxes();
                // The focus must be read while the dialog is still open; once run has returned,
                // the field is no longer there to hold it.
                focused = wxWindow::FindFocus();
            },
            false);
        EXPECT_EQ(applied, c.applied);
        ASSERT_EQ(boxes.size(), static_cast<std::size_t>(c.boxes));
        if (c.boxes) {
            // As in a Win32 message box style, the low four bits hold the set of buttons and the
            // icon flags lie above them. The mask leaves just the buttons to compare.
            EXPECT_EQ(boxes.front().style & 0xF, c.buttons);
        }
        EXPECT_EQ(signal("Temp").GetInitialValue(), c.stored);
        if (!c.applied)
            EXPECT_EQ(focused, field);
    }
}

// Saving also tidies the field: the text -2.50 is read as a number and comes back as -2.5.
// UpdateData(true) follows the MFC convention, from the controls into the page, and by itself does
// not yet write the signal; the OK at the end does.
TEST_F(SignalSheetTest, NumbersAreWrittenBackWhenThePageSaves)
{
    run("Temp",
        [&](VSgbSignalSheet& sheet, wxDialog*) {
            VSgbSignalDialog& page = sheet.DefinitionPage();
            type(page, VSgbSignalDialog::kMinimum, "-2.50");
            EXPECT_TRUE(page.UpdateData(true));
            EXPECT_EQ(text(page, VSgbSignalDialog::kMinimum), "-2.5");
        },
        true);
    EXPECT_EQ(signal("Temp").GetMinimum(), -2.5);
}

// Apply writes at once, as the unit read in the middle shows, yet the later OK joins the same undo
// step. One undo after both must therefore take back the unit from Apply and the name from OK
// together.
TEST_F(SignalSheetTest, ApplyAndOkAreOneUndoStep)
{
    const std::size_t before = UndoSteps();
    run("Temp",
        [&](VSgbSignalSheet& sheet, wxDialog*) {
            VSgbSignalDialog& page = sheet.DefinitionPage();
            type(page, VSgbSignalDialog::kUnit, "K");
            EXPECT_TRUE(sheet.OnApplyNow());
            EXPECT_EQ(signal("Temp").GetUnit(), "K");
            type(page, VSgbSignalDialog::kName, "Temperature");
        },
        true);
    EXPECT_EQ(signal("Temperature").GetUnit(), "K");
    EXPECT_EQ(UndoSteps(), before + 1);
    Undo();
    // Finding the signal under its old name already proves that the rename was undone; the unit
    // proves the same for the applied part.
    EXPECT_EQ(signal("Temp").GetUnit(), "degC");
}

// Walks the link through its changes in one database: none to TableA, TableA to TableB with an
// undo, TableA chosen again, and then none. Each part starts from the link the part before it has
// left, so their order matters.
TEST_F(SignalSheetTest, ValueTableLinksChangeAsOneUndoStep)
{
    VSignalAd& temp = signal("Temp");
    // Opens the sheet, chooses the entry and presses OK; the result is handed on so that a refused
    // save fails where it happens.
    auto pick = [&](const char* entry) {
        return run("Temp", [&](VSgbSignalSheet& sheet, wxDialog*) { choose(sheet.DefinitionPage(), VSgbSignalDialog::kValueTable, entry); },
            true);
    };
    ASSERT_EQ(pick("TableA"), IDOK);
    ASSERT_EQ(db().FindValueTableOfObject(temp), table("TableA"));
    // A to B: one undo restores A
    const std::size_t before = UndoSteps();
    ASSERT_EQ(pick("TableB"), IDOK);
    EXPECT_EQ(db().FindValueTableOfObject(temp), table("TableB"));
    // Replacing a table means removing one link and making another, yet the user must be able to
    // take it back with a single undo.
    EXPECT_EQ(UndoSteps(), before + 1);
    Undo();
    EXPECT_EQ(db().FindValueTableOfObject(temp), table("TableA"));
    // the same table changes no link; the other changes are still assigned
    run("Temp",
        [&](VSgbSignalSheet& sheet, wxDialog*) {
            // The entry is chosen again explicitly, which sends the page a change event although
            // the table stays the same. The unit changes along with it to show that an unchanged
            // link does not hold back the rest of the save.
            choose(sheet.DefinitionPage(), VSgbSignalDialog::kValueTable, "TableA");
            type(sheet.DefinitionPage(), VSgbSignalDialog::kUnit, "F");
        },
        true);
    EXPECT_EQ(db().FindValueTableOfObject(temp), table("TableA"));
    EXPECT_EQ(temp.GetUnit(), "F");
    // clearing deletes the link and creates none
    ASSERT_EQ(pick("<none>"), IDOK);
    EXPECT_EQ(db().FindValueTableOfObject(temp), nullptr);
}

// The descriptions page follows the table chosen on the definition page: a table's entries, then
// none once the choice is cleared.
TEST_F(SignalSheetTest, TheDescriptionsPageFollowsTheChosenTable)
{
    // Row counts are gathered while the sheet is open and compared as one list, so a failure shows
    // the whole sequence.
    std::vector<int> rows;
    run("Temp",
        [&](VSgbSignalSheet& sheet, wxDialog*) {
            const int descriptions = pageIndex(sheet, sheet.DescriptionsPage());
            // The definition page sits at index 0, so the descriptions page must come after it;
            // the check also catches the -1 for a page that is not in the sheet.
            ASSERT_GT(descriptions, 0);
            // TableA and TableB have two entries each, and the empty choice stands between them.
            // That way rows left over from TableA would show up as 2 where 0 is expected.
            for (const char* chosen : { "TableA", "<none>", "TableB" }) {
                SCOPED_TRACE(chosen);
                // Each round goes back to the definition page before choosing, so the descriptions
                // page is activated anew afterwards and has to show the latest choice, which has
                // not been saved.
                ASSERT_TRUE(sheet.SetActivePage(0));
                choose(sheet.DefinitionPage(), VSgbSignalDialog::kValueTable, chosen);
                ASSERT_TRUE(sheet.SetActivePage(descriptions));
                rows.push_back(sheet.DescriptionsPage().List()->GetItemCount());
            }
        },
        false, "signal-sheet-descriptions-follow");
    EXPECT_EQ(rows, (std::vector<int> { 2, 0, 2 }));
}

// A database without a saving provider (the test provider over the file) offers every value type.
class AllValueTypesTest : public SignalSheetTest
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        // The database is put together by hand instead of through OpenBody, because the test
        // provider has to stand between it and the file.
        path = testing::WriteDbc(std::string(testing::kHeader) + kSignalsBody, "types.dbc");
        auto database = std::make_unique<VSgbDatabase>();
        ASSERT_EQ(OpenOverDbc(*database, path, testing::TestTableContent {}), 0);
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
        // The tests below depend on this property: were the provider able to save, types such as
        // Packet, Boolean and BCD could be missing from the list.
        ASSERT_FALSE(db().ProviderCanSave());
    }
    // Sets type and length directly in the signal's row, since the DBC text cannot express these
    // types. A copy of the row is changed and then set back; columns not touched keep their
    // values. The OLE DB status DBSTATUS_S_OK marks a column as holding a value rather than null.
    void prepare(const std::string& name, int valueType, int bits)
    {
        VSignal row = signal(name).GetRow();
        row.valuetype.Set(valueType, DBSTATUS_S_OK);
        row.bitsize.Set(bits, DBSTATUS_S_OK);
        signal(name).SetRow(row);
    }
};

// A BCD digit takes four bits, so the 8 bits set here are shown as a length of 2 digits. The raw
// maximum 153 is 0x99 and appears as 99. Of the typed texts, 123 has one digit too many, 12A holds
// a letter, and 98 fits.
TEST_F(AllValueTypesTest, BcdShowsDigitsAndChecksItsValueTexts)
{
    prepare("Volts", kValueBcd, 8);
    VSignal row = signal("Volts").GetRow();
    row.maximum.Set(153, DBSTATUS_S_OK); // 0x99
    row.minimum.Set(0, DBSTATUS_S_OK);
    row.offset.Set(0, DBSTATUS_S_OK);
    row.factor.Set(1, DBSTATUS_S_OK);
    // The scaling is set to factor 1 and offset 0, so the digits shown are those of the raw value;
    // with the file's 0.1 and -40 they would not be.
    signal("Volts").SetRow(row);
    struct Case
    {
        const char* maximum;
        bool passes;
        const char* message;
    };
    const Case cases[] = {
        { "123", false, "exceeds the permissible length of 2 digits" },
        { "12A", false, "must only consist of the numbers" },
        { "98", true, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maximum);
        run("Volts",
            [&](VSgbSignalSheet& sheet, wxDialog*) {
                VSgbSignalDialog& page = sheet.DefinitionPage();
                EXPECT_EQ(text(page, VSgbSignalDialog::kLength), "2");
                EXPECT_EQ(page.LengthLabelControl()->GetLabel(), "Length [Digit]:");
                EXPECT_EQ(text(page, VSgbSignalDialog::kMaximum), "99");
                // The file gives Volts the start value 500, which two digits cannot hold. A 0 in
                // its place leaves the maximum as the one thing that decides whether the save
                // passes.
                type(page, VSgbSignalDialog::kInitialValue, "0");
                type(page, VSgbSignalDialog::kMaximum, c.maximum);
                ui.clear();
                // UpdateData(true) runs the text checks without applying anything, and the Cancel
                // afterwards leaves the signal as prepared for the next row.
                EXPECT_EQ(page.UpdateData(true), c.passes);
                if (c.message) {
                    ASSERT_FALSE(ui.texts().empty());
                    EXPECT_NE(ui.texts().back().find(c.message), std::string::npos) << ui.texts().back();
                }
            },
            false);
    }
}

// A packet has no scaling of its own, so the page resets the fields to neutral values: factor 1,
// everything else 0, and no unit. The sheet regards the signal as a packet as soon as the type is
// chosen, before any save.
TEST_F(AllValueTypesTest, ChoosingPacketClearsTheScalingAndTheValueTable)
{
    run("Temp",
        [&](VSgbSignalSheet& sheet, wxDialog*) {
            VSgbSignalDialog& page = sheet.DefinitionPage();
            EXPECT_NE(page.Choice(VSgbSignalDialog::kValueType)->FindString("Packet"), wxNOT_FOUND);
            choose(page, VSgbSignalDialog::kValueTable, "TableA");
            choose(page, VSgbSignalDialog::kValueType, "Packet");
            EXPECT_EQ(selectedTable(page), "<none>");
            for (int id : { VSgbSignalDialog::kMinimum, VSgbSignalDialog::kMaximum, VSgbSignalDialog::kOffset,
                     VSgbSignalDialog::kInitialValue })
                EXPECT_EQ(text(page, id), "0");
            EXPECT_EQ(text(page, VSgbSignalDialog::kFactor), "1");
            EXPECT_EQ(text(page, VSgbSignalDialog::kUnit), "");
            EXPECT_TRUE(sheet.IsPacket());
            EXPECT_NE(sheet.PacketsPage(), nullptr);
        },
        false);
}

// The page hands on the chosen value table entry's text, the first ("<none>") too.
TEST_F(AllValueTypesTest, TheWrittenTableNameIsTheChosenEntry)
{
    // The name travels separately from the signal, because the table is linked to it and is not
    // part of its row. For no table the page passes the entry's own text, not an empty string.
    for (const char* entry : { "TableA", "<none>" }) {
        SCOPED_TRACE(entry);
        run("Temp",
            [&](VSgbSignalSheet& sheet, wxDialog*) {
                VSgbSignalDialog& page = sheet.DefinitionPage();
                choose(page, VSgbSignalDialog::kValueTable, entry);
                // UpdateData(true) takes the texts and choices from the controls into the page and
                // has to come before WriteToSignal, which hands them on.
                ASSERT_TRUE(page.UpdateData(true));
                // The page writes into a copy, so the signal in the database stays untouched and
                // the result can be examined without pressing OK.
                VSignalAd copy(signal("Temp"));
                std::string table;
                page.WriteToSignal(copy, table);
                EXPECT_EQ(table, selectedTable(page).utf8_string());
                // Searching backwards from position 0 can match at the very start alone, so the
                // check means that the name begins with the entry.
                EXPECT_EQ(table.rfind(entry, 0), 0u);
            },
            false);
    }
}

// A signal made Boolean is written with the scaling 1, 0 and the range 0 to 1.
TEST_F(AllValueTypesTest, ChoosingBooleanWritesTheRangeZeroToOne)
{
    // Temp starts with factor -0.5, offset 10 and the range -53.5 to 74. None of the four expected
    // values matches what it had, so each check shows that the type change replaced the old value.
    run("Temp",
        [&](VSgbSignalSheet& sheet, wxDialog*) {
            VSgbSignalDialog& page = sheet.DefinitionPage();
            choose(page, VSgbSignalDialog::kValueType, "Boolean");
            ASSERT_TRUE(page.UpdateData(true));
            VSignalAd copy(signal("Temp"));
            std::string table;
            page.WriteToSignal(copy, table);
            EXPECT_EQ(copy.GetValueType(), kValueBoolean);
            EXPECT_DOUBLE_EQ(copy.GetFactor(), 1);
            EXPECT_DOUBLE_EQ(copy.GetOffset(), 0);
            EXPECT_DOUBLE_EQ(copy.GetMinimum(), 0);
            EXPECT_DOUBLE_EQ(copy.GetMaximum(), 1);
        },
        false);
}

// The initial value of a Boolean signal is the chosen entry: true 1, false 0; choosing marks the page
// changed.
TEST_F(AllValueTypesTest, TheBooleanInitialValueIsTheChosenEntry)
{
    for (const auto& chosen : { std::pair { "true", 1.0 }, std::pair { "false", 0.0 } }) {
        // names the lambda can capture (a structured binding it cannot, in every compiler)
        const char* const entry = chosen.first;
        const double value = chosen.second;
        SCOPED_TRACE(entry);
        run("Temp",
            [&](VSgbSignalSheet& sheet, wxDialog*) {
                VSgbSignalDialog& page = sheet.DefinitionPage();
                choose(page, VSgbSignalDialog::kValueType, "Boolean");
                // For a Boolean the initial value is picked from a list instead of being typed, so
                // this list has to be visible before an entry can be chosen.
                ASSERT_TRUE(page.Choice(VSgbSignalDialog::kBoolInitial)->IsShown());
                // Choosing the type has already changed the page. The mark is cleared here so that
                // the check after the next choice speaks for that choice alone.
                page.SetModified(0);
                choose(page, VSgbSignalDialog::kBoolInitial, entry);
                EXPECT_TRUE(page.IsModified());
                ASSERT_TRUE(page.UpdateData(true));
                VSignalAd copy(signal("Temp"));
                std::string table;
                page.WriteToSignal(copy, table);
                EXPECT_DOUBLE_EQ(copy.GetInitialValue(), value);
            },
            false);
    }
}

// Leaving the packet type would lose the members, so the page asks first. With No the list jumps
// back to Packet and the member stays; with Yes the type becomes Unsigned, the working list is
// emptied and the length field shows 8.
TEST_F(AllValueTypesTest, APacketWithMembersAsksBeforeBecomingUnsigned)
{
    prepare("Ratio", kValuePacket, 16);
    struct Case
    {
        int answer;
        const char* type;
        std::size_t members;
        const char* length;
    };
    // Both rows end with Cancel, so the second again starts from the prepared packet. For No the
    // length is not compared, which the null stands for.
    for (const Case& c : { Case { platform::ui::IDNO, "Packet", 1, nullptr }, Case { platform::ui::IDYES, "Unsigned", 0, "8" } }) {
        SCOPED_TRACE(c.type);
        run("Ratio",
            [&](VSgbSignalSheet& sheet, wxDialog*) {
                VSgbSignalDialog& page = sheet.DefinitionPage();
                // a member in the sheet's working list, as the Packets page adds one
                VSignalSubsignalAd* member = nullptr;
                db().CreateDataAdImp(signal("Ratio"), signal("Temp"), 0, member, true);
                ASSERT_NE(member, nullptr);
                // The working list holds a counted reference to each of its entries, so one is
                // taken before the pointer is put in. The sheet may then release it when the
                // member leaves the list.
                member->AddRef();
                sheet.Subsignals().push_back(member);
                ui.clear();
                // The question comes up during the choice below, so its answer must be ready
                // beforehand.
                ui.answer(c.answer);
                choose(page, VSgbSignalDialog::kValueType, "Unsigned");
                EXPECT_EQ(ui.texts().size(), 1u);
                EXPECT_EQ(page.Choice(VSgbSignalDialog::kValueType)->GetStringSelection(), c.type);
                EXPECT_EQ(sheet.Subsignals().size(), c.members);
                if (c.length)
                    EXPECT_EQ(text(page, VSgbSignalDialog::kLength), c.length);
            },
            false);
    }
}

// Temp is a member of two packets (Ratio and Precise), Volts of Ratio only.
class MemberOfPacketsTest : public AllValueTypesTest
{
protected:
    // The file cannot describe packets, so the memberships come from the test provider's rows. The
    // rows refer to signals by their IDs, which is why the IDs of the file are read before the
    // database is opened.
    void SetUp() override
    {
        ViewFixture::SetUp();
        path = testing::WriteDbc(std::string(testing::kHeader) + kSignalsBody, "members.dbc");
        const std::map<std::string, DB_ID> ids = IdsOf(path);
        testing::TestTableContent content;
        content.writable = true;
        content.groupObjects = testing::SubsignalRows(ids.at("Ratio"), { { ids.at("Temp"), 0 }, { ids.at("Volts"), 8 } });
        // The second packet gets its row separately, so Temp appears twice: at bit 0 of Ratio and
        // at bit 16 of Precise.
        content.groupObjects->push_back(testing::SubsignalRow(ids.at("Precise"), ids.at("Temp"), 16));
        auto database = std::make_unique<VSgbDatabase>();
        ASSERT_EQ(OpenOverDbc(*database, path, content), 0) << ::testing::PrintToString(ui.texts());
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
        // In the file both signals are floating-point; their type is changed to Packet once the
        // database is open. Each keeps the length it has in the file.
        prepare("Ratio", kValuePacket, 32);
        prepare("Precise", kValuePacket, 64);
    }
    /// "packet:member@offset" of every sub-signal relation of the database, sorted.
    std::vector<std::string> memberships()
    {
        std::vector<std::string> texts;
        for (VSignalSubsignalAd* link : db().GetSignalSubsignalAds())
            texts.push_back(link->GetPacketSignalAd().GetName() + ":" + link->GetSignalAd().GetName() + "@"
                + std::to_string(link->GetBitOffset()));
        // Sorting makes the list independent of the order in which the database holds the
        // relations, so tests can compare it with a fixed list.
        std::sort(texts.begin(), texts.end());
        return texts;
    }
};

// A signal that becomes a packet cannot stay a member of other packets. Temp leaves both Ratio and
// Precise when OK is pressed, while Volts, which did not change, stays in Ratio.
TEST_F(MemberOfPacketsTest, ASubsignalMadeAPacketLeavesEveryPacketItWasIn)
{
    const std::vector<std::string> before { "Precise:Temp@16", "Ratio:Temp@0", "Ratio:Volts@8" };
    ASSERT_EQ(memberships(), before);
    ASSERT_TRUE(db().IsSubsignal(signal("Temp")));
    // The steps are counted after the setup, so anything recorded there does not disturb the
    // comparison.
    const std::size_t steps = UndoSteps();
    const int answer = run(
        "Temp",
        [&](VSgbSignalSheet& sheet, wxDialog*) {
            choose(sheet.DefinitionPage(), VSgbSignalDialog::kValueType, "Packet");
            EXPECT_TRUE(sheet.IsPacket());
        },
        true);
    EXPECT_EQ(answer, IDOK);
    EXPECT_TRUE(signal("Temp").IsPacketSignal());
    EXPECT_FALSE(db().IsSubsignal(signal("Temp")));
    EXPECT_EQ(memberships(), (std::vector<std::string> { "Ratio:Volts@8" }));
    // one step: the type change and both departures
    EXPECT_EQ(UndoSteps(), steps + 1);
    Undo();
    // Comparing with the full list also proves that the bit offsets 0 and 16 come back, not just
    // the relations.
    EXPECT_EQ(memberships(), before);
    EXPECT_FALSE(signal("Temp").IsPacketSignal());
}

// A packet's length is the bits its members use as the chosen byte order reads them: Intel members at
// 0 (8 bits) and 8 (12 bits) end at bit 19 of an Intel packet and, mirrored, within the fourth byte of a
// Motorola one.
TEST_F(MemberOfPacketsTest, ThePacketLengthFollowsTheChosenByteOrder)
{
    run(
        "Ratio",
        [&](VSgbSignalSheet& sheet, wxDialog*) {
            VSgbSignalDialog& page = sheet.DefinitionPage();
            // Ratio is stored with 32 bits, but the page shows what the members need: Volts starts
            // at bit 8 and has 12 bits, 8 + 12 = 20.
            EXPECT_EQ(text(page, VSgbSignalDialog::kLength), "20");
            choose(page, VSgbSignalDialog::kByteOrder, "Motorola");
            EXPECT_EQ(text(page, VSgbSignalDialog::kLength), "24");
            // Going back must give 20 again, so the length is worked out from the members at each
            // choice and not built up from the figure shown before.
            choose(page, VSgbSignalDialog::kByteOrder, "Intel");
            EXPECT_EQ(text(page, VSgbSignalDialog::kLength), "20");
        },
        false);
}

// The same members read in their own byte order end at bit 19 (20 bits); read mirrored, Volts ends
// within the fourth byte (24 bits), whichever order the members themselves have.
TEST_F(MemberOfPacketsTest, ThePacketLengthComparesTheMembersOrderWithThePackets)
{
    // The pairs are mirror images: what counts is whether packet and members share a byte order,
    // 20 bits if they do and 24 if not.
    const struct
    {
        const char* name;
        int memberOrder;
        const char* intelLength;
        const char* motorolaLength;
    } cases[] = {
        { "Intel members", 0, "20", "24" },
        { "Motorola members", 1, "24", "20" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both members of Ratio get the order of the row, so the packet has no mixed members. The
        // rows are set directly and stay so until the next case overwrites them.
        for (const char* name : { "Temp", "Volts" }) {
            VSignal row = signal(name).GetRow();
            row.byteorder.Set(c.memberOrder, DBSTATUS_S_OK);
            signal(name).SetRow(row);
        }
        run(
            "Ratio",
            [&](VSgbSignalSheet& sheet, wxDialog*) {
                VSgbSignalDialog& page = sheet.DefinitionPage();
                // Ratio is an Intel signal in the file, so the length at opening is the Intel one
                // without any choice being made. The Cancel at the end keeps it so for the second
                // case.
                EXPECT_EQ(text(page, VSgbSignalDialog::kLength), c.intelLength);
                choose(page, VSgbSignalDialog::kByteOrder, "Motorola");
                EXPECT_EQ(text(page, VSgbSignalDialog::kLength), c.motorolaLength);
                choose(page, VSgbSignalDialog::kByteOrder, "Intel");
                EXPECT_EQ(text(page, VSgbSignalDialog::kLength), c.intelLength);
            },
            false);
    }
}

// A sheet opened read-only offers no member to add or take out of a packet; an editable one does.
TEST_F(MemberOfPacketsTest, AReadOnlySheetLeavesThePacketsMembersAlone)
{
    for (bool editable : { true, false }) {
        SCOPED_TRACE(editable);
        auto shown = view("Ratio");
        // The last argument decides whether the sheet can be edited. The helper run leaves it out,
        // which is why the sheet is built by hand here.
        VSgbSignalSheet sheet(*shown, "Signal 'Ratio'", nullptr, 0, nullptr, editable);
        DialogAnswerer answerer("signal-sheet-packets", [&](wxDialog* dialog) {
            VSgbSignalSignalListDialog* page = sheet.PacketsPage();
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(sheet.SetActivePage(pageIndex(sheet, *page)));
            ASSERT_EQ(page->List()->GetItemCount(), 2);
            // A row is selected before the buttons are judged, so that a disabled Remove button is
            // not simply the result of an empty selection.
            page->List()->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
            page->UpdateButtons();
            EXPECT_EQ(page->Button(VSgbSignalSignalListDialog::kAdd)->IsEnabled(), editable);
            EXPECT_EQ(page->Button(VSgbSignalSignalListDialog::kRemove)->IsEnabled(), editable);
            // Looking at a member changes nothing, so View stays available in both kinds of sheet.
            EXPECT_TRUE(page->Button(VSgbSignalSignalListDialog::kView)->IsEnabled());
            clickButton(dialog, wxID_CANCEL);
        });
        RunObjectSheet(sheet);
    }
}

// OK writes the packet's members as the sheet's working list leaves them: a member taken out is
// deleted, a moved one keeps its relation at the new offset, and one put in is made at its offset and
// loses the message mappings it had of its own.
TEST_F(MemberOfPacketsTest, OkWritesTheMembersAsTheSheetLeavesThem)
{
    ASSERT_FALSE(db().IsSubsignal(signal("Precise")));
    EXPECT_EQ(run(
                  "Ratio",
                  [&](VSgbSignalSheet& sheet, wxDialog*) {
                      // A reference, not a copy: the edits below go straight into the list that
                      // the sheet writes on OK.
                      std::vector<VSignalSubsignalAd*>& members = sheet.Subsignals();
                      ASSERT_EQ(members.size(), 2u);
                      // Erasing invalidates the iterator, so the loop continues from the one erase
                      // returns and steps forward itself only when an entry stays. The reference
                      // the list held on the removed member is released before its pointer is
                      // dropped.
                      for (auto at = members.begin(); at != members.end();) {
                          if ((*at)->GetSignalAd().GetName() == "Volts") {
                              (*at)->Release();
                              at = members.erase(at);
                          } else {
                              (*at)->SetBitOffset(4);
                              ++at;
                          }
                      }
                      // as the packets page marks itself after an edit
                      ASSERT_NE(sheet.PacketsPage(), nullptr);
                      sheet.PacketsPage()->SetModified(1);
                  },
                  true),
        IDOK);
    EXPECT_EQ(memberships(), (std::vector<std::string> { "Precise:Temp@16", "Ratio:Temp@4" }));
    // Counts the message mappings of a signal; the comparison adds 1 for each mapping with that
    // name and 0 for the rest.
    auto mapped = [&](const std::string& name) {
        std::size_t count = 0;
        for (VMessageSignalAd* mapping : db().GetMessageSignalList())
            count += mapping->GetSignalAd().GetName() == name;
        return count;
    };
    // Volts still has its place in M1 after leaving the packet. The 1 here is what gives the 0 at
    // the end its meaning.
    ASSERT_EQ(mapped("Volts"), 1u);
    EXPECT_EQ(run(
                  "Ratio",
                  [&](VSgbSignalSheet& sheet, wxDialog*) {
                      VSignalSubsignalAd* member = nullptr;
                      db().CreateDataAdImp(signal("Ratio"), signal("Volts"), 0, member, true);
                      ASSERT_NE(member, nullptr);
                      member->AddRef();
                      // The relation is created at offset 0 and then moved. At 20 the 12 bits of
                      // Volts fill bits 20 to 31, clear of Temp in bits 4 to 11 and within the
                      // packet's 32.
                      member->SetBitOffset(20);
                      sheet.Subsignals().push_back(member);
                      sheet.PacketsPage()->SetModified(1);
                  },
                  true),
        IDOK);
    EXPECT_EQ(memberships(), (std::vector<std::string> { "Precise:Temp@16", "Ratio:Temp@4", "Ratio:Volts@20" }));
    EXPECT_EQ(mapped("Volts"), 0u);
}

// Without both tables the sheet has no page for editing transmitters or receivers. In their place
// a page derived from the message mappings follows directly after the messages page and lists N2,
// the receiver named in the file, with nothing but a way to view it.
TEST_F(SignalSheetTest, WithoutNodeSignalTablesTheReceiversAreShownReadOnly)
{
    ASSERT_FALSE(db().HasNodeTxSigTable() && db().HasNodeRxSigTable());
    const std::size_t before = UndoSteps();
    run("Temp",
        [&](VSgbSignalSheet& sheet, wxDialog* dialog) {
            EXPECT_EQ(sheet.TransmittersPage(), nullptr);
            EXPECT_EQ(sheet.ReceiversPage(), nullptr);
            // The messages carrying the signal stay editable.
            EXPECT_TRUE(sheet.MessagesPage().IsPageModifiable());
            VSgbRxNodeListDialog* page = sheet.MappedReceiversPage();
            ASSERT_NE(page, nullptr);
            const int index = pageIndex(sheet, *page);
            EXPECT_EQ(index, pageIndex(sheet, sheet.MessagesPage()) + 1);
            // The page has to be active before its relations are read, because the receptions are
            // made when it first shows.
            sheet.SetActivePage(index);
            EXPECT_EQ(page->GetCaption(), "Receivers");
            ASSERT_EQ(page->GetRelations().size(), 1u);
            EXPECT_EQ(page->GetRelations().front()->GetNodeAd().GetName(), "N2");
            EXPECT_EQ(page->List()->GetItemCount(), 1);
            // nothing to add or remove: only View...
            EXPECT_EQ(dialog->FindWindow(VSgbNodeListDialog::kAdd), nullptr);
            EXPECT_TRUE(page->ViewButton()->IsEnabled());
        },
        true, "signal-sheet-receivers");
    EXPECT_EQ(UndoSteps(), before); // nothing changed: nothing applied
}

// The receptions a file's open leaves unmade (every node reception of the database) are made when
// the Receivers page first shows, not when the sheet opens on any other page.
TEST_F(SignalSheetTest, OnlyTheReceiversPageMakesTheReceptionsOfTheOpen)
{
    // The precondition gives the test its meaning: with nothing pending, no page could be seen to
    // trigger the work or to leave it alone.
    ASSERT_TRUE(db().HasPendingReceptions());
    run("Volts",
        [&](VSgbSignalSheet& sheet, wxDialog*) {
            VSgbRxNodeListDialog* receivers = sheet.MappedReceiversPage();
            ASSERT_NE(receivers, nullptr);
            // Every other page is visited first and the receivers page left for last, because
            // showing it ends the pending state for the whole database and cannot be repeated in
            // this test.
            for (int i = 0; i < sheet.GetPageCount(); ++i) {
                CPropertyPage* page = sheet.GetPage(i);
                SCOPED_TRACE(page->GetCaption());
                if (page == receivers)
                    continue;
                sheet.SetActivePage(i);
                EXPECT_TRUE(db().HasPendingReceptions());
            }
            sheet.SetActivePage(pageIndex(sheet, *receivers));
            EXPECT_FALSE(db().HasPendingReceptions());
            ASSERT_EQ(receivers->List()->GetItemCount(), 1);
            ASSERT_EQ(receivers->GetRelations().size(), 1u);
            EXPECT_EQ(receivers->GetRelations().front()->GetNodeAd().GetName(), "N2");
            // The addresses are compared, so the reception must lead to the very signal object in
            // the database and not to a copy with the same name.
            EXPECT_EQ(&receivers->GetRelations().front()->GetMessageSignalAd().GetSignalAd(), &signal("Volts"));
        },
        false);
}

// The page as a relation sheet shows it: on another view's signal, nothing editable.
class RelationFormSheet : public VSgbObjectSheet
{
public:
    // The page is a member, so it exists by the time the constructor body adds it. The sheet keeps
    // the pointer, and page and sheet share one lifetime. The last argument given to the page
    // makes it read-only.
    RelationFormSheet(VSgbViewDataRoot& view, VSignalAd& signal, VValueTableAd** table)
        : VSgbObjectSheet("Node Tx Signal 'Temp'", nullptr, 0)
        , page(view, signal, table, 0u, false)
    {
        AddPage(&page);
    }
    // Nothing can be edited, so there is nothing to write, and an empty result set reports no
    // problem.
    VValidationResultSet ApplyChanges() override { return VValidationResultSet(); }
    VSgbSignalDialog page;
};

// A page that can be edited in the signal sheet must be fully locked when a relation sheet shows
// it. The test goes through the text fields, both choices, the table list and the calculate
// button, so a control added to the page needs a place in these lists too.
TEST_F(SignalSheetTest, TheReadOnlyFormLeavesNothingEditable)
{
    auto shown = view("Temp");
    VValueTableAd* table = nullptr;
    RelationFormSheet sheet(*shown, signal("Temp"), &table);
    DialogAnswerer answerer("signal-definition-read-only", [&](wxDialog* dialog) {
        VSgbSignalDialog& page = sheet.page;
        EXPECT_EQ(text(page, VSgbSignalDialog::kName), "Temp");
        for (int id : { VSgbSignalDialog::kName, VSgbSignalDialog::kLength, VSgbSignalDialog::kUnit,
                 VSgbSignalDialog::kInitialValue, VSgbSignalDialog::kFactor, VSgbSignalDialog::kOffset,
                 VSgbSignalDialog::kMinimum, VSgbSignalDialog::kMaximum }) {
            SCOPED_TRACE(id);
            EXPECT_FALSE(page.Edit(id)->IsEnabled());
        }
        for (int id : { VSgbSignalDialog::kByteOrder, VSgbSignalDialog::kValueType }) {
            SCOPED_TRACE(id);
            EXPECT_FALSE(page.Choice(id)->IsEnabled());
        }
        EXPECT_FALSE(page.TableChoice()->IsEnabled());
        EXPECT_FALSE(dialog->FindWindow(VSgbSignalDialog::kCalculate)->IsEnabled());
        clickButton(dialog, wxID_CANCEL);
    });
    // The sheet is run directly, so the result of the button is not of interest; the answerer
    // above must already be waiting when the modal loop begins.
    sheet.DoModal();
}

// Views do not know the sheets; they call the openers that InstallSignalSheets registers. One
// answerer serves both dialogs in turn and notes each title, so the number of titles also shows
// that each view opened exactly one sheet.
TEST_F(SignalSheetTest, TheViewsOpenTheInstalledSheets)
{
    InstallSignalSheets();
    std::vector<std::string> titles;
    {
        DialogAnswerer answerer("signal-sheet-opened", [&](wxDialog* dialog) {
            titles.push_back(dialog->GetTitle().ToStdString());
            clickButton(dialog, wxID_CANCEL);
        });
        view("Temp")->EditProperties();
        VSgbViewMessageSignal placed(*db().GetMessageSignalList().front(), *document, 20, 30);
        placed.EditProperties();
    }
    // The openers are shared by the whole process and outlive the test, so they are reset for the
    // tests that follow.
    SetSignalSheetOpener(nullptr);
    SetMessageSignalSheetOpener(nullptr);
    // The size is asserted before the titles are read by index, as a sheet that did not open would
    // leave the list short.
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0], "Signal 'Temp'");
    EXPECT_EQ(titles[1], "M1::Temp");
}

// Apply on the opened sheet stores the new name and the title follows it; the view-only sheet opens
// on its first page with the same kind of title and stores nothing.
TEST_F(SignalSheetTest, TheOpenedSheetRetitlesOnApplyAndTheViewOnlySheetStoresNothing)
{
    InstallSignalSheets();
    std::vector<std::string> titles;
    {
        DialogAnswerer answerer("signal-sheet-renamed", [&](wxDialog* dialog) {
            // The view creates the sheet, so the test has no object of its own to work on. The
            // dialog that opens is the sheet itself, and the cast gives access to its pages.
            auto* sheet = dynamic_cast<VSgbSignalSheet*>(dialog);
            ASSERT_NE(sheet, nullptr);
            titles.push_back(dialog->GetTitle().ToStdString());
            type(sheet->DefinitionPage(), VSgbSignalDialog::kName, "Heat");
            // Apply keeps the dialog open, so the title can be read again at once. The Cancel
            // after it does not take the rename back, which the lookup under the new name
            // confirms.
            clickButton(dialog, wxID_APPLY);
            titles.push_back(dialog->GetTitle().ToStdString());
            clickButton(dialog, wxID_CANCEL);
        });
        view("Temp")->EditProperties();
    }
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0], "Signal 'Temp'");
    EXPECT_EQ(titles[1], "Signal 'Heat'");
    EXPECT_EQ(signal("Heat").GetName(), "Heat");

    std::string viewOnlyTitle;
    int firstPage = -1;
    {
        DialogAnswerer answerer("signal-sheet-view-only", [&](wxDialog* dialog) {
            auto* sheet = dynamic_cast<VSgbSignalSheet*>(dialog);
            ASSERT_NE(sheet, nullptr);
            viewOnlyTitle = dialog->GetTitle().ToStdString();
            firstPage = pageIndex(*sheet, sheet->DefinitionPage());
            EXPECT_EQ(sheet->GetActivePage(), &sheet->DefinitionPage());
            // Even OK must store nothing in the view-only sheet; with Cancel the check of the name
            // afterwards would say little.
            clickButton(dialog, wxID_OK);
        });
        view("Volts")->ShowPropertySheet();
    }
    SetSignalSheetOpener(nullptr);
    SetMessageSignalSheetOpener(nullptr);
    EXPECT_EQ(viewOnlyTitle, "Signal 'Volts'");
    EXPECT_EQ(firstPage, 0);
    EXPECT_EQ(signal("Volts").GetName(), "Volts");
}

using AttributeModeTest = SignalSheetTest;

// An observer that counts what reaches it.
struct CountingObserver : IInitialValueObserver
{
    void OnInitialValueChanged(double raw) override { received.push_back(raw); }
    std::vector<double> received;
};

// The sheet passes a published value on to the observers attached to it but not back to the one it
// came from, which would otherwise react to its own change. It also keeps the value itself:
// afterwards it holds 42 and no longer counts as being at the default.
TEST_F(AttributeModeTest, APublishedValueReachesEveryObserverButItsSource)
{
    struct Case
    {
        const char* profile;
        std::size_t delivered;
    };
    // A DBC file keeps initial values in the attribute in both modes: its signal table has no column
    // for them.
    for (const Case& c : { Case { "[Attribute_Settings]\nPropsFromUserAttrs=1\n", 1 },
             Case { "[Attribute_Settings]\nPropsFromUserAttrs=0\n", 1 } }) {
        SCOPED_TRACE(c.profile);
        // The profile is set before the sheet is built, so the sheet sees its mode from the start.
        testing::TestProfile profile(c.profile);
        auto shown = view("Volts");
        VSgbSignalSheet sheet(*shown, "Signal 'Volts'", nullptr, 0, nullptr);
        CountingObserver source;
        CountingObserver other;
        sheet.Attach(&source);
        sheet.Attach(&other);
        // The second attachment of the same observer must not lead to a second delivery; the count
        // of 1 below would otherwise be 2.
        sheet.Attach(&other); // held once
        sheet.PublishInitialValue(42, &source, false);
        EXPECT_TRUE(source.received.empty());
        EXPECT_EQ(other.received.size(), c.delivered);
        EXPECT_DOUBLE_EQ(sheet.GetRawInitialValue(), 42);
        EXPECT_FALSE(sheet.IsInitialValueAtDefault());
        // The observers are destroyed before the sheet, since they were declared after it.
        // Detaching them keeps the sheet from holding pointers to objects that are gone.
        sheet.Detach(&source);
        sheet.Detach(&other);
    }
}

// One value has two faces: physical on the definition page and raw in the attribute. Raw 600
// arrives as 0.1 x 600 - 40 = 20, and a typed -30 goes back as (-30 + 40) / 0.1 = 100. Each
// direction is checked after switching to the other page.
TEST_F(AttributeModeTest, TheInitialValueTravelsBetweenTheDefinitionAndTheAttributes)
{
    testing::TestProfile profile("[Attribute_Settings]\nPropsFromUserAttrs=1\n");
    run("Volts",
        [&](VSgbSignalSheet& sheet, wxDialog*) {
            VSgbSignalDialog& definition = sheet.DefinitionPage();
            // raw 500 shown as 0.1 * 500 - 40
            EXPECT_EQ(text(definition, VSgbSignalDialog::kInitialValue), "10");
            ASSERT_TRUE(sheet.SetActivePage(pageIndex(sheet, sheet.AttributesPage())));
            VSgbUserAttributeListDialog& attributes = sheet.AttributesPage();
            // The row is looked up by attribute name and not assumed, and a negative result means
            // that the attribute is not listed.
            const int row = attributes.RowOf("GenSigStartValue");
            ASSERT_GE(row, 0);
            EXPECT_TRUE(attributes.CommitValue(row, "600"));
            ASSERT_TRUE(sheet.SetActivePage(0));
            EXPECT_EQ(text(definition, VSgbSignalDialog::kInitialValue), "20");
            // typed on the definition page: (physical - offset) / factor reaches the attributes
            type(definition, VSgbSignalDialog::kInitialValue, "-30");
            ASSERT_TRUE(sheet.SetActivePage(pageIndex(sheet, sheet.AttributesPage())));
            EXPECT_EQ(attributes.Grid()->GetItemText(attributes.RowOf("GenSigStartValue"), 1), "100");
            EXPECT_DOUBLE_EQ(sheet.GetRawInitialValue(), 100);
        },
        true);
    // After OK the stored value is read as the physical one: 0.1 x 100 - 40 = -30. The 600
    // committed in between has been replaced and leaves no trace.
    EXPECT_DOUBLE_EQ(signal("Volts").GetInitialValue(), -30);
}

// Without attribute mode a DBC file still keeps the initial value in the attribute (its signal table
// has no column for it): the raw value 700 shows as 0.1 x 700 - 40 on the definition page.
TEST_F(AttributeModeTest, WithoutAttributeModeADbcFileStillPasses)
{
    testing::TestProfile profile("[Attribute_Settings]\nPropsFromUserAttrs=0\n");
    run("Volts",
        [&](VSgbSignalSheet& sheet, wxDialog*) {
            // The file's raw 500 is shown as 10 here just as in attribute mode, so the starting
            // point is the same and the mode is the one difference.
            VSgbSignalDialog& definition = sheet.DefinitionPage();
            EXPECT_EQ(text(definition, VSgbSignalDialog::kInitialValue), "10");
            ASSERT_TRUE(sheet.SetActivePage(pageIndex(sheet, sheet.AttributesPage())));
            VSgbUserAttributeListDialog& attributes = sheet.AttributesPage();
            const int row = attributes.RowOf("GenSigStartValue");
            ASSERT_GE(row, 0);
            EXPECT_TRUE(attributes.CommitValue(row, "700"));
            ASSERT_TRUE(sheet.SetActivePage(0));
            EXPECT_EQ(text(definition, VSgbSignalDialog::kInitialValue), "30");
        },
        false);
}

// A signal without its own initial value keeps none when the sheet writes it, unless another value was typed.
// An initial value left at its default is not stored, and the signal's other attribute values stay
// as they were.
TEST_F(AttributeModeTest, AnInitialValueLeftAtItsDefaultKeepsTheOtherAttributeValues)
{
    testing::TestProfile profile("[Attribute_Settings]\nPropsFromUserAttrs=1\n");
    std::string body = kSignalsBody;
    // The insertions respect the order of a DBC file: the definition goes before the defaults, the
    // value after them and before the value types. Temp thus has a value of its own for SigLevel
    // and none for the start value.
    body.insert(body.find("BA_DEF_DEF_"), "BA_DEF_ SG_ \"SigLevel\" INT 0 100;\n");
    body.insert(body.find("SIG_VALTYPE_"), "BA_ \"SigLevel\" SG_ 100 Temp 7;\n");
    // Replaces the database that SetUp opened, so the attribute definitions must be looked up
    // after this and not before.
    OpenBody(body, "other_attribute.dbc");
    VAttrDefAd* initial = db().FindAttrDef("GenSigStartValue", 10, -1);
    VAttrDefAd* level = db().FindAttrDef("SigLevel", 10, -1);
    ASSERT_TRUE(initial && level);
    bool atDefault = false;
    run("Temp",
        [&](VSgbSignalSheet& sheet, wxDialog*) {
            // The state is read on the open sheet and kept for the check after it has closed.
            atDefault = sheet.IsInitialValueAtDefault();
            // The unit is changed so that OK has something to write. With nothing changed the
            // signal would not be saved, and the test could not show what saving does to the
            // attribute values.
            type(sheet.DefinitionPage(), VSgbSignalDialog::kUnit, "K");
        },
        true);
    EXPECT_TRUE(atDefault);
    EXPECT_EQ(signal("Temp").GetUnit(), "K");
    // No value may exist for the signal: the default must not turn into a stored value just
    // because the signal was saved.
    EXPECT_EQ(db().FindAttributeValue(*signal("Temp").GetDbID(), *initial->GetDbID(), NoKey(), NoKey()), nullptr);
    const VAttrValAd* kept = db().FindAttributeValue(*signal("Temp").GetDbID(), *level->GetDbID(), NoKey(), NoKey());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetNumberValue(), 7);
}

// Storing depends on whether the value differs from the default. Left alone, the start value stays
// without an entry of its own; with 5 typed, raw (5 - 10) / -0.5 = 10 differs from the default 0
// and an entry is made.
TEST_F(AttributeModeTest, AnInitialValueLeftAtItsDefaultIsNotStored)
{
    testing::TestProfile profile("[Attribute_Settings]\nPropsFromUserAttrs=1\n");
    struct Case
    {
        const char* name;
        std::string typed; // physical; empty: left as shown
        bool stored;
        const char* unit;
    };
    // The order matters: the first row must leave nothing stored, because the second again begins
    // by asserting that no value exists. The units differ so that each OK has a change to save.
    const Case cases[] = { { "left at the default", "", false, "K1" }, { "another value", "5", true, "K2" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VAttrDefAd* definition = db().FindAttrDef("GenSigStartValue", 10, -1);
        ASSERT_NE(definition, nullptr);
        ASSERT_EQ(db().FindAttributeValue(*signal("Temp").GetDbID(), *definition->GetDbID(), NoKey(), NoKey()), nullptr);
        run("Temp",
            [&](VSgbSignalSheet& sheet, wxDialog*) {
                EXPECT_TRUE(sheet.IsInitialValueAtDefault());
                VSgbSignalDialog& page = sheet.DefinitionPage();
                type(page, VSgbSignalDialog::kUnit, c.unit);
                if (!c.typed.empty())
                    type(page, VSgbSignalDialog::kInitialValue, c.typed);
            },
            true);
        EXPECT_EQ(signal("Temp").GetUnit(), c.unit);
        const VAttrValAd* value
            = db().FindAttributeValue(*signal("Temp").GetDbID(), *definition->GetDbID(), NoKey(), NoKey());
        EXPECT_EQ(value != nullptr, c.stored);
        if (value)
            EXPECT_DOUBLE_EQ(signal("Temp").GetInitialValue(), 5);
    }
}

// The definition page as the user sees it: a signed signal with a length, and a float one whose length
// is fixed.
TEST_F(SignalSheetTest, DefinitionPageLayoutTables)
{
    // Names a signal and the text file that holds the expected layout. Ratio has a file of its own
    // because its fixed length field takes the place of the editable one.
    struct Case
    {
        const char* signal;
        const char* table;
    };
    for (const Case& c : { Case { "Temp", QOR_TEST_DATA "/layouts/signal_definition_page.txt" },
             Case { "Ratio", QOR_TEST_DATA "/layouts/signal_definition_page_float.txt" } }) {
        editor::testing::ForgetSheetPlacement(); // the sheet at its own size, whatever ran before
        SCOPED_TRACE(c.signal);
        run(c.signal,
            [&](VSgbSignalSheet& sheet, wxDialog*) {
                EXPECT_TRUE(qor::testing::matchesLayoutTable(*sheet.DefinitionPage().GetSafeWnd(), c.table));
            },
            false, "signal-definition-layout");
    }
}

// The tab strip holds every tab of the sheet, in the light and the dark theme (the dark tabs are
// wider): none hides behind the strip's scroll arrows or is cut at its edge.
TEST_F(SignalSheetTest, EveryTabShowsInsideTheStripInBothThemes)
{
    for (const int theme : { 0, 1 }) {
        SCOPED_TRACE(theme ? "dark" : "light");
        // The theme applies before the sheet is built and ends with this round of the loop.
        ThemeScope scope(theme);
        editor::testing::ForgetSheetPlacement();
        // The count is taken while the sheet is open, because the book control goes away with it.
        int pages = 0;
        run("Temp",
            [&](VSgbSignalSheet& sheet, wxDialog*) {
                wxBookCtrlBase* book = sheet.GetBookCtrl();
                ASSERT_NE(book, nullptr);
                pages = static_cast<int>(book->GetPageCount());
                editor::testing::ExpectEveryTabInsideTheStrip(*book);
            },
            false, theme ? "signal-sheet-tabs-dark" : "signal-sheet-tabs-light");
        editor::testing::ForgetSheetPlacement(); // later sheets open at their own size
        // Guards against an empty success: a sheet with few tabs would fit any strip. The count
        // also stays 0 if the book was missing, which fails here as well.
        EXPECT_GE(pages, 6) << "the sheet with all its pages";
    }
}

// The link beside the initial value explains where the value goes: the attribute the profile names
// (raw there, physical here) or that there is none; another link's click shows nothing.
TEST_F(AttributeModeTest, TheInitialValueNoteNamesTheAttribute)
{
    struct Case
    {
        const char* profile;
        std::vector<std::string> parts;
    };
    // The first row names an attribute in the profile, and the note must use that name. The second
    // names none, and the note falls back to GenSigStartValue. In the third the mode is off, so
    // the note reports no mapping even though a name is given.
    const Case cases[] = {
        { "[Attribute_Settings]\nPropsFromUserAttrs=1\nAttrSigInitialStartValue=StartRaw\n",
            { "The initial value is associated with attribute <StartRaw>: \n",
                "the attribute <StartRaw> contains the raw initial value.\nFollowing signal conversion formula",
                "[Physical value] = ( [Raw value] * [Factor] ) + [Offset]" } },
        { "[Attribute_Settings]\nPropsFromUserAttrs=1\n", { "associated with attribute <GenSigStartValue>: " } },
        { "[Attribute_Settings]\nPropsFromUserAttrs=0\nAttrSigInitialStartValue=StartRaw\n",
            { "Currently there is no mapping between the signals physical initial value and a user defined "
              "attribute!?\nIf you are not sure about this setting" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        testing::TestProfile profile(c.profile);
        std::vector<platform::ui::MessageBoxRequest> boxes;
        run("Volts",
            [&](VSgbSignalSheet& sheet, wxDialog*) {
                wxWindow* page = sheet.DefinitionPage().GetSafeWnd();
                // Sends the link's event to the page directly. The ID decides which link was
                // meant, so the same helper serves the link of interest and another one.
                const auto click = [&](int id) {
                    wxCommandEvent event(EVT_SGB_LINK_CLICKED, id);
                    event.SetEventObject(page->FindWindow(id));
                    page->GetEventHandler()->ProcessEvent(event);
                };
                ui.clear();
                // The other link is clicked first, while no box has been recorded. A handler that
                // answered any link would be caught here before the real click adds its box.
                click(VSgbSignalDialog::kLengthLabel);
                EXPECT_TRUE(ui.boxes().empty());
                click(VSgbSignalDialog::kInitialLink);
                boxes = ui.boxes();
            },
            false);
        // Exactly one box must have come up, and the size is asserted before the box is read by
        // index.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Note");
        for (const std::string& part : c.parts)
            EXPECT_NE(boxes[0].text.find(part), std::string::npos) << boxes[0].text;
        EXPECT_EQ(boxes[0].text.find("VarArg"), std::string::npos) << boxes[0].text;
    }
}

} // namespace
} // namespace editor
