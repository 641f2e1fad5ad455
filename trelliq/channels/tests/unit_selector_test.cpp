// The unit selector: its completion rows and match, committing typed texts, showing stored values,
// the dialog with and without quantities, and the units overview page.
#include "trelliq/channels/unit_selector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>

#include <wx/frame.h>
#include <wx/sizer.h>

#include "testing/layout_table.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "testing/testsupport.h"
#include "trelliq/channels/tests/channels_test_app.h"
#include "trelliq/common/html_frame.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/appinfo.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/auto_complete.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/tests/gui_util.h"

namespace {

using vork::String;
using vork::UnitAndQuantity;

/// pressure: kPa, bar, psi; temperature: C, F; count: press ("Presses"), pc ("Prescaled count"), cnt.
vork::RefCountedGuardedPtr<UnitQuantityModel> testCatalogue()
{
    // The order of the appends matters, since tests address quantities as rows 0 to 2 and, in the
    // flat completion list, units as rows 0 to 8. Pressure takes rows 0 to 2, temperature 3 and 4,
    // count 5 to 8, so row 7 is cnt and row 8 the second bar.
    vork::RefCountedGuardedPtr<UnitQuantityModel> model(new UnitQuantityModel);
    vork::RCPtr<UnitQuantity> pressure(new UnitQuantity(L"pressure", L"Pressure"));
    pressure->addUnit(Unit(L"Kilopascal", L"kPa", L"kPa", 1.0, 0.0));
    // The alias "bars" is also the symbol of count's bar, so a lookup that ignores the quantity
    // could land on the wrong unit.
    pressure->addUnit(Unit(Unit(L"Bar", L"bar", L"bar", 100.0, 0.0), { String(L"bars") }));
    pressure->addUnit(Unit(L"Pounds per square inch", L"psi", L"psi", 6.895, 0.0));
    vork::RCPtr<UnitQuantity> temperature(new UnitQuantity(L"temperature", L"Temperature"));
    temperature->addUnit(Unit(L"Celsius", L"\u00B0C", L"C", 1.0, 0.0));
    // Read as factor and offset, the last two numbers turn 212 F into 117.78 - 17.78 = 100 C. No
    // test here converts a value.
    temperature->addUnit(Unit(L"Fahrenheit", L"\u00B0F", L"F", 5.0 / 9.0, -32.0 * 5.0 / 9.0));
    // Key and name differ in more than case, so an expected text shows which of the two was used.
    // The apostrophe exercises the escaping on the overview page.
    vork::RCPtr<UnitQuantity> count(new UnitQuantity(L"count", L"Driver's Count"));
    count->addUnit(Unit(L"Presses", L"presses", L"press", 1.0, 0.0));
    count->addUnit(Unit(L"Prescaled count", L"pc", L"pc", 1.0, 0.0));
    count->addUnit(Unit(L"Count", L"cnt", L"cnt", 1.0, 0.0));
    count->addUnit(Unit(L"Bar", L"bars", L"bar", 1.0, 0.0)); // the same key as a pressure unit
    model->append(pressure);
    model->append(temperature);
    model->append(count);
    return model;
}

// Writes rows as "quantity:key" in the order given. The rows must be valid ones, since unitAt
// returns null for others and the result is dereferenced.
std::vector<String> unitKeysOf(const UnitsAutoCompleteModel& model, const std::vector<int>& rows)
{
    std::vector<String> keys;
    for (int row : rows)
        keys.push_back(model.unitAt(row)->quantity + L":" + model.unitAt(row)->plainSymbol);
    return keys;
}

TEST(UnitsAutoCompleteModel, RowsTextsAndFilter)
{
    // The model's items point at units inside the catalogue, so the catalogue is declared first
    // and destroyed after the model.
    auto units = testCatalogue();
    UnitsAutoCompleteModel model;
    model.fill(*units, String());
    ASSERT_EQ(model.rowCount(), 9);
    EXPECT_EQ(model.text(model.index(0, 0), 5), L"pressure:kPa [kPa, Kilopascal]");
    EXPECT_EQ(model.text(model.index(3, 0), 6), L"temperature:C [\u00B0C, Celsius]");
    EXPECT_EQ(model.text(model.index(0, 0), 17), String());
    // The last row is 8, so 9 is one past the end and gives an empty text.
    EXPECT_EQ(model.text(model.index(9, 0), 5), String());
    EXPECT_EQ(unitDescription(nullptr), String());

    // fill appends to what is there: without clear the two temperature rows would join the nine
    // and the count would be 11.
    model.clear();
    model.fill(*units, L"temperature");
    EXPECT_EQ(model.rowCount(), 2);
    model.clear();
    model.fill(*units, L"Temperature"); // exact key only
    EXPECT_EQ(model.rowCount(), 0);
}

// Sorting orders the rows by their text without regard to case, either way; other modes leave them.
TEST(UnitsAutoCompleteModel, SortsByTextWithoutRegardToCase)
{
    auto units = testCatalogue();
    UnitsAutoCompleteModel model;
    model.fill(*units, String());
    // States the expected order independently of CmpNoCase: texts are lowered character by
    // character and then compared as plain strings.
    const auto lower = [&](int row) {
        std::wstring t = model.text(model.index(row, 0), 5).ToStdWstring();
        for (wchar_t& c : t)
            c = static_cast<wchar_t>(std::towlower(c));
        return t;
    };
    // The map starts reversed, 8 down to 0, which is neither of the two sorted orders, so an
    // untouched map can be told from a sorted one.
    vork::ModelRowMap all(static_cast<std::size_t>(model.rowCount()));
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<int>(all.size() - 1 - i);
    // Works out to 8, 7, 6, 5, 1, 0, 2, 3, 4: count's bar, cnt, pc and press, then pressure's bar,
    // kPa and psi, then C and F.
    vork::ModelRowMap wanted = all;
    std::sort(wanted.begin(), wanted.end(), [&](int a, int b) { return lower(a) < lower(b); });
    vork::ModelRowMap rows = all;
    model.sort(nullptr, rows, 0, vork::ModelSortMode::Ascending);
    EXPECT_EQ(rows, wanted);
    model.sort(&model, rows, 0, vork::ModelSortMode::Descending);
    // An exact reversal can be expected because no two rows share a text; equal texts would have
    // no fixed order under std::sort.
    EXPECT_EQ(rows, vork::ModelRowMap(wanted.rbegin(), wanted.rend()));
    vork::ModelRowMap kept = all;
    model.sort(nullptr, kept, 0, vork::ModelSortMode::Unsorted);
    EXPECT_EQ(kept, all);
}

TEST(UnitsAutoCompleteModel, Match)
{
    auto units = testCatalogue();
    UnitsAutoCompleteModel model;
    model.fill(*units, String());
    struct Case
    {
        const char* name;
        const wchar_t* typed;
        std::vector<String> expected;
    };
    // Typed "pres" takes three rows through their quantity, press through its key and pc through
    // its name "Prescaled count". Typed "ps" takes psi alone, as no other key, quantity or name
    // begins that way.
    const Case cases[] = {
        { "quantity key or unit key or name", L"pres",
            { L"pressure:kPa", L"pressure:bar", L"pressure:psi", L"count:press", L"count:pc" } },
        { "any case", L"PReS", { L"pressure:kPa", L"pressure:bar", L"pressure:psi", L"count:press", L"count:pc" } },
        { "unit key", L"ps", { L"pressure:psi" } },
        { "a whole unit key", L"psi", { L"pressure:psi" } },
        { "longer than every field", L"pressure:kPa and more", {} },
        { "nothing", L"xyz", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> rows;
        // Begins one row before the first and ends one past the last; neither may match, whatever
        // is typed.
        for (int r = -1; r <= model.rowCount(); ++r)
            if (model.matches(r, c.typed))
                rows.push_back(r);
        EXPECT_EQ(unitKeysOf(model, rows), c.expected);
    }
}

// A selector in a frame of its own, which owns it as a child window. It starts at kPa of pressure
// without a catalogue; a test that needs units sets one first. Values sent through valueChanged
// collect in changes, so its size tells how often the selector reported a change.
struct SelectorFixture
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "units", wxPoint(40, 40), wxSize(360, 120));
    UnitSelector* selector;
    std::vector<UnitAndQuantity> changes;

    SelectorFixture()
    {
        selector = new UnitSelector(frame, 0, UnitAndQuantity { L"kPa", L"pressure" });
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(selector, 0, wxEXPAND | wxALL, 8);
        frame->SetSizer(sizer);
        frame->Layout();
        // Connected last, so changes holds only what is sent once the fixture is built.
        selector->valueChanged.connect(selector, [this](const UnitAndQuantity& v) { changes.push_back(v); });
    }
    ~SelectorFixture()
    {
        // Destroy defers the deletion of a top-level window until events are processed, so the
        // pump lets the frame go before the next fixture is built. The members still exist
        // meanwhile, which keeps changes valid for a late signal.
        frame->Destroy();
        qor::testing::pumpFor(20);
    }
    // Called by the tests that need the field on screen, for the place of the popup or for the
    // focus; the others work with the hidden frame.
    void show(const std::string& name)
    {
        frame->Show();
        qor::testing::pumpFor(50);
        vork::gui::wx::testing::saveScreenshot(frame, name);
    }
};

TEST(UnitSelector, TypingListsMatchingUnitsAndChoosingOneSelectsIt)
{
    SelectorFixture f;
    f.selector->setCatalogue(testCatalogue());
    f.show("unit_selector_typing");
    f.selector->completion()->showPopup(String(L"pres"), f.selector->GetScreenRect());
    std::vector<int> rows;
    for (const vork::ModelIndex& index : f.selector->completion()->matches())
        rows.push_back(index.row());
    // The popup may have an order of its own; sorting the row numbers gives back catalogue order,
    // which the expected keys use.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(unitKeysOf(f.selector->unitsModel(), rows),
        (std::vector<String> { L"pressure:kPa", L"pressure:bar", L"pressure:psi", L"count:press", L"count:pc" }));
    // The index is a row of the unit model, not a position in the popup: "pres" does not even list
    // cnt. Emitting the signal stands for the user's choice.
    f.selector->completion()->itemChosen.emit(vork::ModelIndex(7, 0)); // count:cnt
    f.selector->completion()->hidePopup();
    EXPECT_EQ(f.changes, (std::vector<UnitAndQuantity> { { L"cnt", L"count" } }));
    EXPECT_EQ(f.selector->edit()->getValue(), L"cnt (Driver's Count)") << "the symbol and its quantity's name";

    // A quantity filter offers that quantity's units only.
    f.selector->setQuantityFilter(L"temperature");
    EXPECT_EQ(f.selector->unitsModel().rowCount(), 2);
    // The rows point into the catalogue, so dropping it has to empty the list as well.
    f.selector->setCatalogue({});
    EXPECT_EQ(f.selector->unitsModel().rowCount(), 0);
}

TEST(UnitSelector, CommittingTypedTexts)
{
    struct Case
    {
        const char* name;
        const wchar_t* text;
        UnitAndQuantity expected;
        bool emits;
        const wchar_t* shown; // what the field shows afterwards: never the stored keys
    };
    // "bar" is a key in pressure and in count: pressure was appended first and wins, while
    // "count:bar" names the other one, shown by its symbol "bars". A text that finds no unit keeps
    // the value kPa and puts its shown text back. Committing the current value sends no signal.
    const Case cases[] = {
        { "a key selects the first quantity that has it", L"bar", { L"bar", L"pressure" }, true, L"bar (Pressure)" },
        { "quantity and key", L"count:bar", { L"bar", L"count" }, true, L"bars (Driver's Count)" },
        { "blanks around both parts", L"  count :  press ", { L"press", L"count" }, true, L"presses (Driver's Count)" },
        { "parts compared exactly", L"Count:press", { L"kPa", L"pressure" }, false, L"kPa (Pressure)" },
        { "unknown", L"furlong", { L"kPa", L"pressure" }, false, L"kPa (Pressure)" },
        { "the value itself", L"pressure:kPa", { L"kPa", L"pressure" }, false, L"kPa (Pressure)" },
        { "the shown text itself", L"kPa (Pressure)", { L"kPa", L"pressure" }, false, L"kPa (Pressure)" },
        { "empty clears", L"", { String(), String() }, true, L"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectorFixture f;
        f.selector->setCatalogue(testCatalogue());
        // ChangeValue sends no text event, so the commit on the next line is the only thing that
        // can change the value.
        f.selector->edit()->ChangeValue(c.text); // as typed
        f.selector->commitText(c.text);
        EXPECT_EQ(f.selector->value(), c.expected);
        EXPECT_EQ(f.changes.size(), c.emits ? 1u : 0u);
        if (c.emits) {
            EXPECT_EQ(f.changes.front(), c.expected);
        }
        EXPECT_EQ(f.selector->edit()->getValue(), String(c.shown));
    }
    // the shown text of a unit whose key another quantity shares keeps that unit
    {
        SelectorFixture f;
        f.selector->setCatalogue(testCatalogue());
        f.selector->setValue(UnitAndQuantity { L"bar", L"count" });
        // setValue itself sends a change; it is dropped here so that the check below sees only
        // what the commit sends.
        f.changes.clear();
        // Commits "bars (Driver's Count)". Taking its first part as a key or alias would find
        // pressure's bar and change the value.
        f.selector->commitText(f.selector->edit()->getValue());
        EXPECT_EQ(f.selector->value(), (UnitAndQuantity { L"bar", L"count" }));
        EXPECT_TRUE(f.changes.empty());
        // a field of one quantity shows the symbol alone
        f.selector->setQuantityFilter(L"count");
        f.selector->showValue(UnitAndQuantity { L"bar", L"count" });
        EXPECT_EQ(f.selector->edit()->getValue(), L"bars");
    }
    // Without a testCatalogue every commit clears; an empty value commits once.
    SelectorFixture f;
    // The value starts at kPa, so the first commit is a change to the empty value. The second
    // finds it empty already, which leaves one entry for two commits.
    f.selector->commitText(L"bar");
    f.selector->commitText(L"");
    EXPECT_EQ(f.changes, (std::vector<UnitAndQuantity> { UnitAndQuantity() }));
}

TEST(UnitSelector, CommitThroughTheTextField)
{
    SelectorFixture f;
    f.selector->setCatalogue(testCatalogue());
    f.show("unit_selector_commit");
    f.selector->edit()->SetFocus();
    // With everything selected, the written text replaces "kPa (Pressure)"; otherwise it would be
    // inserted into it and name no unit.
    f.selector->edit()->SelectAll();
    f.selector->edit()->WriteText(L"F"); // a user edit: the text event marks the field edited
    f.selector->completion()->hidePopup();
    f.selector->edit()->commit();
    EXPECT_EQ(f.selector->value(), (UnitAndQuantity { L"F", L"temperature" }));
    EXPECT_EQ(f.changes.size(), 1u);
}

TEST(UnitSelector, ShowValueEmitsNothingAndDescribesTheUnit)
{
    SelectorFixture f;
    f.selector->showValue(UnitAndQuantity { L"bar", L"pressure" });
    EXPECT_EQ(f.selector->edit()->GetToolTipText(), String());
    f.selector->setCatalogue(testCatalogue());
    f.selector->showValue(UnitAndQuantity { L"bars", L"pressure" }); // found through its alias
    EXPECT_EQ(f.selector->edit()->getValue(), L"bar (Pressure)");
    // the user's words, never the keys the catalogue files it under
    EXPECT_EQ(f.selector->edit()->GetToolTipText(), L"Bar (bar), Pressure");
    f.selector->showValue(UnitAndQuantity { L"C", L"temperature" });
    EXPECT_EQ(f.selector->edit()->GetToolTipText(), L"Celsius (\u00B0C), Temperature");
    f.selector->showValue(UnitAndQuantity { L"bar", L"volume" });
    // The catalogue has no volume, so the tip must become empty; Celsius left over from the step
    // before would describe the wrong unit.
    EXPECT_EQ(f.selector->edit()->GetToolTipText(), String());
    f.selector->setValue(UnitAndQuantity { L"bar", L"volume" }); // shown already
    // Covers the four showValue calls as well as the setValue just made, which repeats the value
    // already held and so is no change.
    EXPECT_TRUE(f.changes.empty());
    f.selector->setValue(UnitAndQuantity { L"C", L"temperature" });
    EXPECT_EQ(f.changes.size(), 1u);
}

// The button is a square a little higher than a line of text; the field and the whole selector are
// at least two buttons wide.
TEST(UnitSelector, SizesOfTheFieldAndTheButton)
{
    SelectorFixture f;
    const wxSize button = f.selector->button()->GetMinSize();
    EXPECT_EQ(button.x, button.y);
    EXPECT_GT(button.y, vork::gui::wx::textHeight());
    EXPECT_EQ(f.selector->edit()->GetMinSize().x, 2 * button.x);
    EXPECT_EQ(f.selector->GetMinSize(), wxSize(2 * button.x, button.y));
    // placed by hand, without a sizer, it starts 120 pixels wide (at 100 %) and one button high
    auto* loose = new UnitSelector(f.frame, 0, UnitAndQuantity { L"bar", L"pressure" });
    EXPECT_EQ(loose->GetSize(), wxSize(static_cast<int>(dpiScale(loose, 120)), button.y));
}

TEST(UnitSelectorDialog, WithQuantities)
{
    auto units = testCatalogue();
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "owner");
    {
        // An empty quantity leaves the choice open, so the dialog also has a grid of quantities.
        // With a quantity's key in its place that grid is null.
        auto* d = new UnitSelectorDialog(frame, L"Select Units", units, String());
        ASSERT_NE(d->quantitiesGrid(), nullptr);
        // one quantity and one unit at a time
        EXPECT_EQ(d->quantitiesGrid()->selectionMode(), 1);
        EXPECT_EQ(d->unitsGrid()->selectionMode(), 1);
        d->setValue(UnitAndQuantity { L"F", L"temperature" });
        EXPECT_EQ(d->result(), (UnitAndQuantity { L"F", L"temperature" }));
        EXPECT_EQ(d->quantitiesGrid()->selection().at(0).row(), 1);
        EXPECT_EQ(d->unitsGrid()->selection().at(0).row(), 1);
        // A unit of the first quantity other than its first.
        d->setValue(UnitAndQuantity { L"bar", L"pressure" });
        EXPECT_EQ(d->result(), (UnitAndQuantity { L"bar", L"pressure" }));
        // Back to row 1 in both grids, so that selecting quantity 2 below has to replace the units
        // and also move the unit row to 0.
        d->setValue(UnitAndQuantity { L"F", L"temperature" });
        // Another quantity selects its first unit.
        d->quantitiesGrid()->setSelection(vork::ModelSelection(vork::ModelIndex(2, 0)));
        EXPECT_EQ(d->result(), (UnitAndQuantity { L"press", L"count" }));
        d->Show();
        qor::testing::pumpFor(50);
        vork::gui::wx::testing::saveScreenshot(d, "unit_selector_dialog");
        // the quantities stand left of the units, side by side
        const wxRect quantities = d->quantitiesGrid()->GetRect();
        const wxRect unitRows = d->unitsGrid()->GetRect();
        EXPECT_LT(quantities.GetRight(), unitRows.GetLeft());
        EXPECT_EQ(quantities.GetTop(), unitRows.GetTop());
        d->Destroy();
    }
    {
        // An unknown quantity: the first rows.
        auto* d = new UnitSelectorDialog(frame, L"Select Units", units, String());
        d->setValue(UnitAndQuantity { L"x", L"nope" });
        EXPECT_EQ(d->quantitiesGrid()->selection().at(0).row(), 0);
        d->Destroy();
    }
    // Destroy only schedules the deletion of the dialogs. The pump completes it, so anything they
    // store on closing is there to be read.
    qor::testing::pumpFor(20);
    // A dialog for a fixed quantity stores its geometry under another key, so the two forms do not
    // overwrite each other's size.
    EXPECT_FALSE(wxGetApp().settings().getValue(L"UnitSelectorDialog/geometry/withQuantity").toString().empty());
    EXPECT_FALSE(wxGetApp().settings().getValue(L"UnitSelectorDialog/splitter/main").toString().empty());
    frame->Destroy();
}

// With quantities: both lists side by side, a unit chosen; for a fixed quantity: its units only.
TEST(UnitSelectorDialog, LayoutTable)
{
    const struct
    {
        const wchar_t* quantity;
        const char* table;
    } cases[] = {
        { L"", QOR_TEST_DATA "/layouts/unit_selector_dialog.txt" },
        { L"count", QOR_TEST_DATA "/layouts/unit_selector_dialog_units_only.txt" },
    };
    auto units = testCatalogue();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "owner");
        // Geometry stored by an earlier dialog would change the layout, so all three entries are
        // blanked before the dialog is built.
        wxGetApp().settings().setValue(L"UnitSelectorDialog/geometry/withQuantity", vork::Variant(String()));
        wxGetApp().settings().setValue(L"UnitSelectorDialog/geometry/unitsOnly", vork::Variant(String()));
        wxGetApp().settings().setValue(L"UnitSelectorDialog/splitter/main", vork::Variant(String()));
        auto* d = new UnitSelectorDialog(frame, L"Select Units", units, String(c.quantity));
        // The condition looks at the first character, which is 0 for an empty text. The value has
        // to suit the dialog: pc where only count is listed, F where quantities can be chosen.
        d->setValue(*c.quantity ? UnitAndQuantity { L"pc", L"count" } : UnitAndQuantity { L"F", L"temperature" });
        d->Show();
        EXPECT_TRUE(qor::testing::matchesLayoutTable(*d, c.table));
        d->Destroy();
        frame->Destroy();
        // Lets the dialog go before the next pass blanks the settings; one that stored its
        // geometry later would undo that.
        qor::testing::pumpFor(20);
    }
}

TEST(UnitSelectorDialog, FixedQuantityShowsItsUnitsOnly)
{
    auto units = testCatalogue();
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "owner");
    // Blanked so that the dialog opens at its initial size, which is checked below, and not at one
    // stored by an earlier test.
    wxGetApp().settings().setValue(L"UnitSelectorDialog/geometry/unitsOnly", vork::Variant(String()));
    auto* d = new UnitSelectorDialog(frame, L"Select Units", units, L"count");
    EXPECT_EQ(d->quantitiesGrid(), nullptr);
    // 220 wide unless its buttons need more: they are never cut off
    const wxSize initial = vork::gui::wx::dpiScaleSize(d, 220, 350);
    // The larger width wins: at 100 %, a minimum width of 260 gives 260 by 350, and one of 200
    // gives 220 by 350.
    EXPECT_EQ(d->GetSize(), wxSize(std::max(initial.x, d->GetMinSize().x), initial.y));
    EXPECT_EQ(d->GetMinSize(), d->GetBestSize());
    d->setValue(UnitAndQuantity { L"kPa", L"pressure" });
    // The unit kPa belongs to another quantity, so the dialog keeps count and falls back to its
    // first unit, press, in row 0.
    EXPECT_EQ(d->result().quantity, L"count");
    EXPECT_EQ(d->unitsGrid()->selection().at(0).row(), 0);
    d->setValue(UnitAndQuantity { L"pc", L"count" });
    EXPECT_EQ(d->result(), (UnitAndQuantity { L"pc", L"count" }));
    d->Destroy();
    qor::testing::pumpFor(20);
    EXPECT_FALSE(wxGetApp().settings().getValue(L"UnitSelectorDialog/geometry/unitsOnly").toString().empty());
    frame->Destroy();
}

TEST(UnitSelector, DialogAnswers)
{
    struct Case
    {
        const char* name;
        int button; // 0: None
        UnitAndQuantity expected;
        std::size_t changes;
    };
    // The dialog is set to pc in each case, so Cancel and None must disregard that choice. None
    // counts as one change because the value goes from kPa to empty.
    const Case cases[] = {
        { "OK takes the dialog's choice", wxID_OK, { L"pc", L"count" }, 1 },
        { "Cancel changes nothing", wxID_CANCEL, { L"kPa", L"pressure" }, 0 },
        { "None clears", 0, UnitAndQuantity(), 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectorFixture f;
        f.selector->setCatalogue(testCatalogue());
        // Has to exist before openDialog, which does not return until the dialog is answered; the
        // callback runs in the meantime.
        vork::gui::wx::testing::DialogAnswerer answerer("unit_selector_dialog_modal", [&](wxDialog* dialog) {
            auto* d = dynamic_cast<UnitSelectorDialog*>(dialog);
            ASSERT_NE(d, nullptr);
            d->setValue(UnitAndQuantity { L"pc", L"count" });
            if (c.button == 0)
                d->noneButton()->SendClick();
            else
                vork::gui::wx::testing::clickButton(d, c.button);
        });
        f.selector->openDialog();
        // Shows that the dialog did open. Without this check the Cancel case would also pass if
        // nothing had happened at all.
        EXPECT_EQ(answerer.count(), 1);
        EXPECT_EQ(f.selector->value(), c.expected);
        EXPECT_EQ(f.changes.size(), c.changes);
    }
}

// A plain Enter answers Ok wherever the focus is; other keys, and Enter with a modifier, leave
// the dialog open.
TEST(UnitSelector, OnlyAPlainEnterAnswersTheDialog)
{
    struct Case
    {
        const char* name;
        int key;
        bool shift;
        bool answers;
    };
    const Case cases[] = {
        { "Enter", WXK_RETURN, false, true },
        { "keypad Enter", WXK_NUMPAD_ENTER, false, true },
        { "a letter", 'X', false, false },
        { "Shift+Enter", WXK_RETURN, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectorFixture f;
        f.selector->setCatalogue(testCatalogue());
        bool stillOpen = false;
        vork::gui::wx::testing::DialogAnswerer answerer("unit_selector_dialog_modal", [&](wxDialog* dialog) {
            auto* d = dynamic_cast<UnitSelectorDialog*>(dialog);
            ASSERT_NE(d, nullptr);
            d->setValue(UnitAndQuantity { L"pc", L"count" });
            // wx sends this event ahead of the normal key events. Handing it straight to the
            // dialog makes the test independent of which control has the focus.
            wxKeyEvent key(wxEVT_CHAR_HOOK);
            key.m_keyCode = c.key;
            key.m_shiftDown = c.shift;
            key.SetEventObject(d);
            d->GetEventHandler()->ProcessEvent(key);
            stillOpen = d->IsModal();
            // A dialog the key did not answer is cancelled here; otherwise openDialog would go on
            // waiting and the test would hang.
            if (stillOpen)
                vork::gui::wx::testing::clickButton(d, wxID_CANCEL);
        });
        f.selector->openDialog();
        EXPECT_EQ(answerer.count(), 1);
        EXPECT_EQ(stillOpen, !c.answers);
        EXPECT_EQ(f.selector->value(), c.answers ? (UnitAndQuantity { L"pc", L"count" }) : (UnitAndQuantity { L"kPa", L"pressure" }));
    }
}

TEST(UnitsOverview, PageAndFrame)
{
    auto units = testCatalogue();
    const String page = unitsOverviewHtml(*units, L"Product");
    EXPECT_EQ(page.find(L"<h2>Units Overview</h2><h3>Product</h3><p><b>Pressure Units</b><br><table width="), 0u);
    // The third column holds the "quantity:key" text, the same form that commitText accepts for a
    // unit.
    EXPECT_NE(page.find(L"<tr><td valign=\"top\">Kilopascal</td><td valign=\"top\">kPa</td>"
                        L"<td valign=\"top\">pressure:kPa</td></tr>"),
        String::npos);
    EXPECT_NE(page.find(L"<td valign=\"top\">pressure:bar<br><br><i>Aliases:</i><br>bars</td>"), String::npos);
    // Only one unit has aliases; the apostrophe of a name is written as an entity.
    std::size_t aliases = 0;
    for (std::size_t at = page.find(L"Aliases:"); at != String::npos; at = page.find(L"Aliases:", at + 1))
        ++aliases;
    EXPECT_EQ(aliases, 1u);
    EXPECT_NE(page.find(L"<b>Driver&apos;s Count Units</b>"), String::npos);
    EXPECT_NE(page.find(L"<td valign=\"top\">Pounds per square inch</td>"), String::npos);
    // The page's own markup uses double quotes only, so a bare apostrophe could come only from a
    // text that was not escaped.
    EXPECT_EQ(page.find(L"'"), String::npos);
    EXPECT_NE(page.find(L"\u00B0C"), String::npos);

    wxFrame* owner = new wxFrame(nullptr, wxID_ANY, "owner");
    auto* d = new UnitSelectorDialog(owner, L"Select Units", units, String());
    // The dialog itself is never shown here. The overview is a window of its own, which the test
    // destroys before the dialog that opened it.
    auto* frame = dynamic_cast<HtmlFrame*>(d->showOverview());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), L"Unit Info - " + vork::appTitle);
    EXPECT_NE(frame->page().find(L"Pressure Units"), String::npos);
    qor::testing::pumpFor(50);
    vork::gui::wx::testing::saveScreenshot(frame, "units_overview");
    frame->Destroy();
    d->Destroy();
    owner->Destroy();
    qor::testing::pumpFor(20);
}

} // namespace
