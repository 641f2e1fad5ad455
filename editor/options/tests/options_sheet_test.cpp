// The Settings sheet on screen: each page's rules driven through its controls as a user does, the
// records the sheet writes, the settings stored at exit, the opener's follow-ups after OK, the
// new-database template dialog, and a screenshot of each page and dialog.
#include "editor/options/color_static.h"

#include "editor/gui/link_controls.h"
#include "editor/options/options_sheet.h"
#include "editor/options/template_dialog.h"

#include "editor/settings/accessors.h"
#include "editor/shell/settings.h"
#include "mfc/bmp_for_ev_info.h"
#include "mfc/menu_resource.h"

#include "platform/ui/scripted_ui.h"
#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/fontenum.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace editor {
namespace {

namespace wxt = vork::gui::wx::testing;

// Looks the control up by its resource id, turned into the toolkit's id, among the page's child
// windows. The result is null both when there is no such window and when it is of another class
// than T; checked() relies on the second case to tell a check box from a radio button.
template <typename T> T* control(CPropertyPage& page, int id)
{
    return dynamic_cast<T*>(page.GetSafeWnd()->FindWindow(ToToolkitId(id)));
}

// A click on a check box or radio button, as the user makes it.
void click(CPropertyPage& page, int id)
{
    wxWindow* window = page.GetSafeWnd()->FindWindow(ToToolkitId(id));
    // A failed ASSERT returns from this helper only. The calling test goes on, so a wrong id shows
    // up here with its number and then again in the checks that follow.
    ASSERT_NE(window, nullptr) << id;
    if (auto* box = dynamic_cast<wxCheckBox*>(window)) {
        // SetValue changes the box but sends no event, so the page would not notice. The value is
        // set first and the event sent after it, as in a real click, so that a handler reading the
        // box sees the new state. A handler may still set the box back, as the extended
        // multiplexing question does on No.
        box->SetValue(!box->GetValue());
        wxCommandEvent event(wxEVT_CHECKBOX, id);
        event.SetEventObject(box);
        event.SetInt(box->GetValue() ? 1 : 0);
        box->ProcessWindowEvent(event);
    } else if (auto* radio = dynamic_cast<wxRadioButton*>(window)) {
        // The event goes out even when the button was already selected. The tests use this to show
        // that choosing the current value again does not mark the page as modified.
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, id);
        event.SetEventObject(radio);
        radio->ProcessWindowEvent(event);
    }
}

void choose(CPropertyPage& page, int id, const wxString& text)
{
    auto* list = control<wxChoice>(page, id);
    ASSERT_NE(list, nullptr);
    // The search is case-sensitive and takes the whole entry, so "Intel sequential" has to match
    // the list text exactly. An entry whose text has changed fails on the next line and not as a
    // puzzling later result.
    const int index = list->FindString(text, true);
    ASSERT_NE(index, wxNOT_FOUND) << text;
    // As with the check box, SetSelection alone raises no event. The choice event built below,
    // with the index in its integer, is what runs the page's rules, including any message box it
    // asks.
    list->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, id);
    event.SetEventObject(list);
    event.SetInt(index);
    list->ProcessWindowEvent(event);
}

bool checked(CPropertyPage& page, int id)
{
    // Tries the check box first. For a radio button the cast gives null and the second lookup, as
    // a radio button, supplies the value.
    if (auto* box = control<wxCheckBox>(page, id))
        return box->GetValue();
    return control<wxRadioButton>(page, id)->GetValue();
}

// Holds the settings, the scripted message boxes and the refresh counter for one test. The
// settings object is registered as the editor's own before the test body and unregistered after
// it, so code that reaches the settings through the global accessor sees the same record as the
// test. Each test starts from a newly constructed app object.
class SettingsSheet : public ::testing::Test
{
protected:
    void SetUp() override { SetEditorAppSettings(&app); }
    void TearDown() override
    {
        // The host may hold lambdas that capture local variables of a test by reference. Those
        // variables are gone by now, so the host is emptied before anything can call it; the
        // settings pointer goes for the same reason, since app is destroyed after TearDown.
        SetSettingsSheetHost({});
        SetEditorAppSettings(nullptr);
    }
    // Opens the sheet on a page without a modal loop.
    std::unique_ptr<VSgbOptionsDialog> Open(unsigned page, VOptionsContext context = {})
    {
        auto sheet = std::make_unique<VSgbOptionsDialog>(record(), context, nullptr, page);
        // The callback captures the fixture. The sheet is owned by the test body through the
        // returned pointer, so it is destroyed before the counter it writes to.
        sheet->refreshViews = [this] { ++refreshes; };
        // A modal loop would block the test until the sheet closed. Created modeless, the sheet
        // lets the test work its controls from ordinary code. EXPECT is used because a fatal
        // ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(sheet->CreateModeless());
        sheet->Show();
        return sheet;
    }
    // A reference into app, not a copy: a test sets fields through it before opening the sheet and
    // reads the result of Apply or OK through it afterwards.
    VSgbEditorSettings& record() { return app.Settings(); }
    VSgbAppSettings app;
    // Takes the place of the real message boxes. Answers are queued with answer() before the
    // action that asks, and each box shown is kept in boxes(), so a test can check both that a
    // question came and that none did.
    platform::ui::ScriptedUi ui;
    int refreshes = 0;
};

// The box for the inverted layout is questioned in two situations: both lists sequential with the
// box off, and neither list sequential with the box on. A mixed pair asks nothing. The steps walk
// through these in turn, so the number of boxes goes 0, 1, 1, 2, and each step depends on the
// state the one before it left.
TEST_F(SettingsSheet, DisplayAsksForTheBitLayoutOnlyWhenItDoesNotFit)
{
    auto sheet = Open(VSgbOptionsDialog::kDisplayPage);
    VSgbDisplayOptionsDialog& page = sheet->DisplayPage();
    wxt::saveScreenshot(sheet.get(), "settings_display");
    EXPECT_FALSE(checked(page, VSgbDisplayOptionsDialog::kInverted));

    // Motorola sequential with Intel standard: nothing asked.
    choose(page, VSgbDisplayOptionsDialog::kMotorola, "Motorola sequential");
    EXPECT_TRUE(ui.boxes().empty());

    // Intel sequential too: 33663, Yes checks the box.
    ui.answer(platform::ui::IDYES);
    choose(page, VSgbDisplayOptionsDialog::kIntel, "Intel sequential");
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_NE(ui.boxes()[0].text.find("is displayed using the \"sequential\" format"), std::string::npos);
    EXPECT_TRUE(checked(page, VSgbDisplayOptionsDialog::kInverted));

    // Both back to non-sequential with the box on: 33664, Yes clears it.
    choose(page, VSgbDisplayOptionsDialog::kIntel, "Intel standard");
    EXPECT_EQ(ui.boxes().size(), 1u) << "Motorola is still sequential";
    // The answer has to be queued before the choice, because the question comes up inside the
    // list's event handler, while choose() is still running.
    ui.answer(platform::ui::IDYES);
    choose(page, VSgbDisplayOptionsDialog::kMotorola, "Motorola forward MSB");
    ASSERT_EQ(ui.boxes().size(), 2u);
    EXPECT_NE(ui.boxes()[1].text.find("is not displayed using the \"sequential\" format"), std::string::npos);
    EXPECT_FALSE(checked(page, VSgbDisplayOptionsDialog::kInverted));

    // Apply writes the final state of the lists and the box, with no trace of the sequential
    // choices made on the way: "Motorola forward MSB" is stored as 3 and "Intel standard" as 0.
    EXPECT_TRUE(sheet->PressApply());
    EXPECT_EQ(record().motSigDisplayFormat, 3);
    EXPECT_EQ(record().intelSigDisplayFormat, 0);
    EXPECT_FALSE(record().useInvertedLayoutIndexing);
}

// each page as the sheet opens on it with the stored settings, and the more-info window
TEST_F(SettingsSheet, LayoutTable)
{
    const struct
    {
        unsigned page;
        const char* table;
    } cases[] = {
        { VSgbOptionsDialog::kDisplayPage, QOR_TEST_DATA "/layouts/settings_display.txt" },
        { VSgbOptionsDialog::kEditPage, QOR_TEST_DATA "/layouts/settings_edit.txt" },
        { VSgbOptionsDialog::kCheckPage, QOR_TEST_DATA "/layouts/settings_check.txt" },
        { VSgbOptionsDialog::kDefaultsPage, QOR_TEST_DATA "/layouts/settings_defaults.txt" },
        { VSgbOptionsDialog::kLongNamesPage, QOR_TEST_DATA "/layouts/settings_long_names.txt" },
        { VSgbOptionsDialog::kVersionPage, QOR_TEST_DATA "/layouts/settings_version.txt" },
    };
    // Each page gets a sheet of its own, opened directly on it, so a page's layout is compared
    // without any page change before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        auto sheet = Open(c.page);
        EXPECT_TRUE(qor::testing::matchesLayoutTable(*sheet, c.table));
    }
    // The more-info window is a separate dialog and not a page of the sheet, so it is created on
    // its own, also without a modal loop. Its text has two lines, which the table then covers.
    VSgbInfoDialog info("Program: /opt/sigbase\r\nProfile: sigbase.ini", nullptr);
    ASSERT_TRUE(info.CreateModeless());
    info.Show();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(info, QOR_TEST_DATA "/layouts/more_info.txt"));
}

// Stored settings other than the defaults: each page shows them, and OK without a change keeps
// every one of them.
TEST_F(SettingsSheet, OtherStoredSettingsAreShownAndKeptByOK)
{
    VSgbEditorSettings& r = record();
    r.numberFormat = 1;
    r.captionFormat = 1;
    r.signalSorting = 1;
    r.intAttribDisplayFormat = false;
    r.hexAttribDisplayFormat = false;
    r.motSigDisplayFormat = 3;
    r.intelSigDisplayFormat = 1;
    r.useInvertedLayoutIndexing = true;
    r.compareMessages = 2;
    r.layoutSettingSeparately = true;
    r.country = 81;
    r.archivePath = "archive";
    r.userName = "ann";
    r.workingFolder = "work";
    r.displayAsterisk = false;
    r.automaticMinMaxCalc = false;
    r.automaticDlcAdaption = false;
    r.noConfirmForObjectsDeletion = false;
    r.noConfirmForCopyMoveObjects = false;
    r.radioCopyMoveConfirm = false;
    r.enableExtMultiplexing = false;
    r.enableExtMultiplexingZOD = false;
    r.ignoreNetworkNameForDBC = false;
    r.checkSmallSignalsByteBorder = false;
    r.checkLargeSignalsByteBorder = false;
    r.checkMessageByteOrderMix = false;
    r.signalByteorder = false;
    r.signalValuetype = false;
    r.msgType = false;
    r.msgTypeDefaultValue = 2;
    r.sigByteorderDefaultValue = 1;
    r.sigValuetypeDefaultValue = 3;
    r.environmentVariableLen = 20;
    r.valueDescriptionLen = 21;
    r.signalNameLen = 22;
    r.messageNameLen = 23;
    r.nodeNameLen = 24;
    // This must be a copy. r refers to the live record that the sheet writes to, so comparing the
    // record with r after OK would compare it with itself and could never fail.
    const VSgbEditorSettings stored = r;
    const struct
    {
        unsigned page;
        const char* table;
    } cases[] = {
        { VSgbOptionsDialog::kDisplayPage, QOR_TEST_DATA "/layouts/settings_display_stored.txt" },
        { VSgbOptionsDialog::kEditPage, QOR_TEST_DATA "/layouts/settings_edit_stored.txt" },
        { VSgbOptionsDialog::kDefaultsPage, QOR_TEST_DATA "/layouts/settings_defaults_stored.txt" },
        { VSgbOptionsDialog::kLongNamesPage, QOR_TEST_DATA "/layouts/settings_long_names_stored.txt" },
        { VSgbOptionsDialog::kVersionPage, QOR_TEST_DATA "/layouts/settings_version_stored.txt" },
    };
    // The record is not reset between the pages. A field that one page damaged would therefore
    // fail in its own round and in the later ones too; the first trace in the output names the
    // page responsible.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        auto sheet = Open(c.page);
        EXPECT_TRUE(qor::testing::matchesLayoutTable(*sheet, c.table));
        sheet->PressOK();
        // Pressing OK with nothing changed must not raise a question or a refusal either. If it
        // does, the texts of the boxes are printed.
        EXPECT_TRUE(ui.boxes().empty()) << ::testing::PrintToString(ui.texts());
        const VSgbEditorSettings& after = record();
        // Each field is listed as a member pointer with its name, so one loop compares them all
        // and a failure says which field it was. The whole list is checked after every page,
        // because a page must also leave alone the fields it does not show.
        const std::pair<const char*, int VSgbEditorSettings::*> ints[] = { { "numberFormat", &VSgbEditorSettings::numberFormat },
            { "captionFormat", &VSgbEditorSettings::captionFormat }, { "signalSorting", &VSgbEditorSettings::signalSorting },
            { "motSigDisplayFormat", &VSgbEditorSettings::motSigDisplayFormat },
            { "intelSigDisplayFormat", &VSgbEditorSettings::intelSigDisplayFormat },
            { "compareMessages", &VSgbEditorSettings::compareMessages }, { "country", &VSgbEditorSettings::country },
            { "msgTypeDefaultValue", &VSgbEditorSettings::msgTypeDefaultValue },
            { "sigByteorderDefaultValue", &VSgbEditorSettings::sigByteorderDefaultValue },
            { "sigValuetypeDefaultValue", &VSgbEditorSettings::sigValuetypeDefaultValue },
            { "environmentVariableLen", &VSgbEditorSettings::environmentVariableLen },
            { "valueDescriptionLen", &VSgbEditorSettings::valueDescriptionLen },
            { "signalNameLen", &VSgbEditorSettings::signalNameLen }, { "messageNameLen", &VSgbEditorSettings::messageNameLen },
            { "nodeNameLen", &VSgbEditorSettings::nodeNameLen } };
        for (const auto& [name, field] : ints)
            EXPECT_EQ(after.*field, stored.*field) << name;
        // The flags need a second list, since a pointer to a bool member has another type than a
        // pointer to an int member.
        const std::pair<const char*, bool VSgbEditorSettings::*> flags[] = {
            { "intAttribDisplayFormat", &VSgbEditorSettings::intAttribDisplayFormat },
            { "hexAttribDisplayFormat", &VSgbEditorSettings::hexAttribDisplayFormat },
            { "useInvertedLayoutIndexing", &VSgbEditorSettings::useInvertedLayoutIndexing },
            { "layoutSettingSeparately", &VSgbEditorSettings::layoutSettingSeparately },
            { "displayAsterisk", &VSgbEditorSettings::displayAsterisk },
            { "automaticMinMaxCalc", &VSgbEditorSettings::automaticMinMaxCalc },
            { "automaticDlcAdaption", &VSgbEditorSettings::automaticDlcAdaption },
            { "noConfirmForObjectsDeletion", &VSgbEditorSettings::noConfirmForObjectsDeletion },
            { "noConfirmForCopyMoveObjects", &VSgbEditorSettings::noConfirmForCopyMoveObjects },
            { "radioCopyMoveConfirm", &VSgbEditorSettings::radioCopyMoveConfirm },
            { "enableExtMultiplexing", &VSgbEditorSettings::enableExtMultiplexing },
            { "enableExtMultiplexingZOD", &VSgbEditorSettings::enableExtMultiplexingZOD },
            { "ignoreNetworkNameForDBC", &VSgbEditorSettings::ignoreNetworkNameForDBC },
            { "checkSmallSignalsByteBorder", &VSgbEditorSettings::checkSmallSignalsByteBorder },
            { "checkLargeSignalsByteBorder", &VSgbEditorSettings::checkLargeSignalsByteBorder },
            { "checkMessageByteOrderMix", &VSgbEditorSettings::checkMessageByteOrderMix },
            { "signalByteorder", &VSgbEditorSettings::signalByteorder },
            { "signalValuetype", &VSgbEditorSettings::signalValuetype }, { "msgType", &VSgbEditorSettings::msgType } };
        for (const auto& [name, field] : flags)
            EXPECT_EQ(after.*field, stored.*field) << name;
        EXPECT_EQ(after.archivePath, "archive");
        EXPECT_EQ(after.userName, "ann");
        EXPECT_EQ(after.workingFolder, "work");
    }
}

// Two separate rules are checked on one page. The language is stored as a number and 44 selects
// the English button, while Japanese is stored as 81. With a database open, the choice of how
// messages are compared is greyed but still shows the stored value.
TEST_F(SettingsSheet, DisplayLanguageAndComparisonWithAnOpenDatabase)
{
    record().country = 44;
    VOptionsContext context;
    // This flag alone, with the other context fields left at their defaults, is what disables the
    // two comparison buttons.
    context.documentOpen = true;
    auto sheet = Open(VSgbOptionsDialog::kDisplayPage, context);
    VSgbDisplayOptionsDialog& page = sheet->DisplayPage();
    EXPECT_TRUE(checked(page, VSgbDisplayOptionsDialog::kEnglish)) << "44 shows as English";
    EXPECT_FALSE(page.GetSafeWnd()->FindWindow(ToToolkitId(VSgbDisplayOptionsDialog::kCompareName))->IsEnabled());
    EXPECT_FALSE(page.GetSafeWnd()->FindWindow(ToToolkitId(VSgbDisplayOptionsDialog::kCompareId))->IsEnabled());
    EXPECT_TRUE(checked(page, VSgbDisplayOptionsDialog::kCompareName)) << "disabled, the value kept";

    // The handler runs although nothing changes, so the page has to compare the value and must not
    // mark itself merely because an event arrived.
    click(page, VSgbDisplayOptionsDialog::kHex); // already selected
    EXPECT_FALSE(page.IsPageModified());
    click(page, VSgbDisplayOptionsDialog::kJapanese);
    EXPECT_TRUE(page.IsPageModified());
    sheet->PressOK();
    EXPECT_EQ(record().country, 81);
}

// Two limits are at work for each name. The fixed steps choose the colour and icon of the hint: 32
// is black with icon 0, 33 is navy with icon 1, and 129 is red with icon 2. The maximum from the
// context decides whether the number is accepted at all, so the red step can be reached here only
// for message names, which may go up to 200.
TEST_F(SettingsSheet, LongNameHintsAndTheProfileMaximum)
{
    VOptionsContext context;
    context.maxSignalNameLen = 64;
    context.maxMsgNameLen = 200;
    auto sheet = Open(VSgbOptionsDialog::kLongNamesPage, context);
    VSgbLongNameOptionsDialog& page = sheet->LongNamesPage();
    // Index into Controls(), Hint() and Icon(), which share one order of the name kinds. 2 is the
    // signal name here, and 3, used further down, is the message name.
    constexpr int signal = 2;
    const int edit = VSgbLongNameOptionsDialog::Controls()[signal].edit;
    struct Case
    {
        const char* typed;
        wxColour colour;
        int icon;
        const char* start;
    };
    const Case cases[] = {
        { "32", wxColour(0, 0, 0), 0, "The specified length is compatible" },
        { "33", wxColour(0, 0, 127), 1, "Older tools use only up to 32 characters as signal name" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Unlike the check box and list setters, SetValue on a text field sends a text event by
        // itself. The hint is therefore already updated when the next line reads it.
        control<wxTextCtrl>(page, edit)->SetValue(c.typed);
        EXPECT_EQ(page.Hint(signal)->GetTextColor(), c.colour);
        EXPECT_EQ(page.Icon(signal)->GetImageIndex(), c.icon);
        EXPECT_TRUE(page.Hint(signal)->GetLabel().StartsWith(c.start));
    }
    wxt::saveScreenshot(sheet.get(), "settings_long_names");
    EXPECT_TRUE(ui.boxes().empty());

    // 65 is over the profile's 64: refused with the range message, the page stays.
    control<wxTextCtrl>(page, edit)->SetValue("65");
    // The refusal comes while the text is being entered, before any button is pressed. Apply then
    // fails because the field still holds 65, and the record keeps the 32 it had.
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "Please enter an integer between 1 and 64.");
    EXPECT_FALSE(sheet->PressApply());
    EXPECT_EQ(record().signalNameLen, 32);

    // Message names go to 200 here: 129 is red.
    const int messageEdit = VSgbLongNameOptionsDialog::Controls()[3].edit;
    // The signal name goes back into its range first; with 65 left in the field, Apply would be
    // refused again and the message name could not be stored.
    control<wxTextCtrl>(page, edit)->SetValue("40");
    control<wxTextCtrl>(page, messageEdit)->SetValue("129");
    // The last box is still the one that names 64. A refusal of 129 against the message name's own
    // limit of 200 would have put another text at the end of the list.
    EXPECT_EQ(ui.boxes().back().text, "Please enter an integer between 1 and 64.") << "no new refusal";
    EXPECT_EQ(page.Hint(3)->GetTextColor(), wxColour(255, 0, 0));
    EXPECT_EQ(page.Icon(3)->GetImageIndex(), 2);
    EXPECT_TRUE(sheet->PressApply());
    EXPECT_EQ(record().signalNameLen, 40);
    EXPECT_EQ(record().messageNameLen, 129);
}

// The long-name hints, each at its longest text, are wrapped inside the page with a margin to its
// edge and fit their rows, whichever page the sheet opened on and after the sheet was made larger;
// the sheet can be resized, not below its opening size.
TEST_F(SettingsSheet, TheLongNameHintsFitThePageAndTheSheetResizes)
{
    for (const int theme : { 0, 1 }) {
        // The page can get its size in two ways: at once when the sheet opens on it, or later when
        // it is first activated. Both orders are tried, in both themes, which gives four rounds.
        for (const unsigned first : { unsigned(VSgbOptionsDialog::kDisplayPage), unsigned(VSgbOptionsDialog::kLongNamesPage) }) {
            // The page number doubles as a condition here and in the screenshot name, which works
            // because the Display page has the number 0.
            SCOPED_TRACE(std::string(theme ? "dark" : "light") + (first ? ", opened on Long names" : ", opened on Display"));
            // The theme is set before the sheet is built and, as the scope is declared first, is
            // restored only after the sheet is destroyed. Its windows thus live under one theme
            // throughout.
            wxt::ThemeScope scope(theme);
            VOptionsContext context;
            // 33 is just over the 32 that older tools accept and well within 64. The hints
            // therefore show their warnings, and no range message interrupts the typing.
            context.maxEnvVarNameLen = context.maxSignalNameLen = context.maxMsgNameLen = context.maxNodeNameLen = 64;
            auto sheet = Open(first, context);
            EXPECT_TRUE(sheet->HasFlag(wxRESIZE_BORDER));
            const wxSize opened = sheet->GetSize();
            // The opening size is the lower limit for resizing, so the sheet can never become too
            // small for what was laid out at the start.
            EXPECT_EQ(sheet->GetMinSize(), opened);
            ASSERT_TRUE(sheet->SetActivePage(VSgbOptionsDialog::kLongNamesPage));
            VSgbLongNameOptionsDialog& page = sheet->LongNamesPage();
            // the warnings of every kind: the longest texts
            for (int kind = 0; kind < 5; ++kind)
                control<wxTextCtrl>(page, VSgbLongNameOptionsDialog::Controls()[static_cast<std::size_t>(kind)].edit)->SetValue("33");
            // Gives the pending layout and paint events time to run, so the positions measured
            // below are the settled ones.
            qor::testing::pumpFor(50);
            // The same checks run twice, before and after the sheet is made larger. The page is
            // captured by reference and its rectangles are read anew each time.
            const auto expectFitting = [&page](const char* when) {
                SCOPED_TRACE(when);
                wxWindow* panel = page.GetSafeWnd();
                // The margin is given in dialog units and converted, so it grows with the font and
                // holds at other display scales, where a fixed pixel count would not.
                const int margin = panel->ConvertDialogToPixels(wxSize(4, 0)).x;
                int previousBottom = 0;
                for (int kind = 0; kind < 5; ++kind) {
                    SCOPED_TRACE(kind);
                    VColorStatic* hint = page.Hint(kind);
                    EXPECT_TRUE(hint->GetLabel().StartsWith("Older tools")) << hint->GetLabel();
                    const wxRect rect = hint->GetRect();
                    EXPECT_LE(rect.GetRight() + margin, panel->GetClientSize().x) << "the hint keeps off the page's edge";
                    EXPECT_GE(rect.y, previousBottom) << "the rows do not overlap";
                    previousBottom = rect.GetBottom();
                    // The wrapping depends on the font of the device context it is measured with.
                    // The hint's own font has to be selected first, or the lines would be broken
                    // for another font than the one painted.
                    wxClientDC dc(hint);
                    dc.SetFont(hint->GetOwnFont());
                    const wxArrayString lines = hint->WrappedLines(dc);
                    // Counts the lines against the height of the field: three lines of 15 pixels
                    // need 45, and a lower field would cut off the last one.
                    EXPECT_LE(static_cast<int>(lines.size()) * dc.GetCharHeight(), rect.height) << "every line shows";
                    for (const wxString& line : lines)
                        EXPECT_LE(dc.GetTextExtent(line).x, rect.width) << line;
                    // the spin button has the toolkit's least size, and no field of the row covers the next
                    const VSgbLongNameOptionsDialog::KindControls& ids
                        = VSgbLongNameOptionsDialog::Controls()[static_cast<std::size_t>(kind)];
                    auto* spin = control<wxSpinButton>(page, ids.spin);
                    ASSERT_NE(spin, nullptr);
                    // The toolkit and theme decide how small a spin button can be and still be
                    // usable, so the least size is asked from the control instead of being written
                    // down here.
                    const wxSize least = spin->GetBestSize();
                    EXPECT_GE(spin->GetSize().x, least.x);
                    EXPECT_GE(spin->GetSize().y, least.y);
                    const wxRect row[] = { control<wxTextCtrl>(page, ids.edit)->GetRect(), spin->GetRect(),
                        page.Icon(kind)->GetRect(), rect };
                    // Walks the row from left to right: text field, spin button, icon, hint.
                    // GetRight is the last pixel inside a rectangle, so a field at 10 with a width
                    // of 20 ends at 29 and the next may start at 30 but not at 29.
                    for (std::size_t at = 0; at + 1 < std::size(row); ++at)
                        EXPECT_LT(row[at].GetRight(), row[at + 1].x) << "field " << at << " of the row";
                }
                EXPECT_LE(previousBottom, panel->GetClientSize().y);
            };
            expectFitting("as opened");
            const int before = page.Hint(0)->GetSize().x;
            wxt::saveScreenshot(sheet.get(), std::string("settings_long_names_warnings") + (first ? "" : "_after_display") + (theme ? "-dark" : "-light"));
            sheet->SetSize(wxSize(opened.x + 200, opened.y + 40));
            // The new size reaches the page through events, so the loop waits until the hint has
            // grown at all. The result is not used, because the next line checks the exact width
            // and reports a failure better.
            qor::testing::pumpUntil([&page, before] { return page.Hint(0)->GetSize().x > before; });
            // All 200 pixels go to the hint. The fields to its left keep their widths, which the
            // second round of row checks would show if they were pushed into each other.
            EXPECT_EQ(page.Hint(0)->GetSize().x, before + 200) << "the hints take the sheet's new width";
            expectFitting("made larger");
            sheet->PressCancel();
        }
    }
}

// With a database open that has no extended multiplexing, the box of its kind carries the hint;
// otherwise both boxes keep their short labels.
TEST_F(SettingsSheet, TheExtendedMultiplexingBoxOfTheOpenDatabasesKindCarriesTheHint)
{
    // A hint needs an open database and the absence of extended multiplexing; the kind then picks
    // the box. In the first row the kind is DBC and the support is missing, yet no hint appears,
    // since nothing is open.
    const struct
    {
        const char* name;
        bool open, dbc, hasExt;
        bool dbcHint, zodHint;
    } cases[] = {
        { "no database", false, true, false, false, false },
        { "a DBC file without it", true, true, false, true, false },
        { "a ZOD database without it", true, false, false, false, true },
        { "a DBC file with it", true, true, true, false, false },
        { "a ZOD database with it", true, false, true, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VOptionsContext context;
        context.documentOpen = c.open;
        context.firstIsDbc = c.dbc;
        context.firstHasExtMultiplexing = c.hasExt;
        auto sheet = Open(VSgbOptionsDialog::kEditPage, context);
        wxWindow* page = sheet->EditPage().GetSafeWnd();
        const wxString dbc = page->FindWindow(ToToolkitId(VSgbEtcOptionsDialog::kExtMuxDbc))->GetLabel();
        const wxString zod = page->FindWindow(ToToolkitId(VSgbEtcOptionsDialog::kExtMuxZod))->GetLabel();
        // Both sides are conditions: the label must equal the short text exactly when no hint is
        // expected. The same line thus tests the rows with a hint and those without, and the next
        // one looks for the wording of the hint.
        EXPECT_EQ(dbc == "Enable in DBC databases", !c.dbcHint) << dbc;
        EXPECT_EQ(dbc.Contains("Hint: Also activate the network attribute 'MultiplexExtEnabled'!"), c.dbcHint);
        EXPECT_EQ(zod == "Enable in ZOD databases", !c.zodHint) << zod;
        EXPECT_EQ(zod.Contains("(Hint: Opened ZOD database doesn't support extended multiplexing)"), c.zodHint);
    }
}

TEST_F(SettingsSheet, EditExtendedMultiplexingQuestion)
{
    // Starts with the DBC box off, so that the click below checks it. The ZOD box is left at its
    // default, which is on, so that its click is an unchecking.
    record().enableExtMultiplexing = false;
    VOptionsContext context;
    context.documentOpen = true;
    context.firstIsDbc = true;
    context.firstHasExtMultiplexing = false;
    auto sheet = Open(VSgbOptionsDialog::kEditPage, context);
    VSgbEtcOptionsDialog& page = sheet->EditPage();
    wxt::saveScreenshot(sheet.get(), "settings_edit");
    EXPECT_TRUE(page.GetSafeWnd()->FindWindow(ToToolkitId(VSgbEtcOptionsDialog::kExtMuxDbc))->GetLabel().Contains(
        "Also activate the network attribute 'MultiplexExtEnabled'"));

    ui.answer(platform::ui::IDNO);
    // The click checks the box, the handler asks, and the answer No takes the check away again.
    // The page must then count as unchanged, since the box is back at the stored value.
    click(page, VSgbEtcOptionsDialog::kExtMuxDbc);
    ASSERT_EQ(ui.boxes().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a test that the
    // text begins with the phrase.
    EXPECT_EQ(ui.boxes()[0].text.rfind("If extended multiplexing is used", 0), 0u);
    EXPECT_FALSE(checked(page, VSgbEtcOptionsDialog::kExtMuxDbc));
    EXPECT_FALSE(page.IsPageModified());

    // Unchecking asks nothing and marks the page.
    click(page, VSgbEtcOptionsDialog::kExtMuxZod);
    EXPECT_EQ(ui.boxes().size(), 1u);
    EXPECT_TRUE(page.IsPageModified());
    EXPECT_TRUE(sheet->PressApply());
    EXPECT_FALSE(record().enableExtMultiplexingZOD);
    EXPECT_FALSE(record().enableExtMultiplexing);
}

// Each property of a new object has a mode and a default value. "Last value" makes the default
// pointless, so its list is greyed, but the stored default is kept for the day the mode is changed
// back. The list index is what is stored: 1 shows as Motorola.
TEST_F(SettingsSheet, DefaultsLastValueDisablesTheDefaultList)
{
    record().sigByteorderDefaultValue = 1;
    auto sheet = Open(VSgbOptionsDialog::kDefaultsPage);
    VSgbNewObjOptionsDlg& page = sheet->DefaultsPage();
    wxt::saveScreenshot(sheet.get(), "settings_defaults");
    auto* byteOrder = control<wxChoice>(page, VSgbNewObjOptionsDlg::kByteOrderDefault);
    EXPECT_TRUE(byteOrder->IsEnabled());
    EXPECT_EQ(byteOrder->GetStringSelection(), "Motorola");
    choose(page, VSgbNewObjOptionsDlg::kByteOrderMode, "Last value");
    EXPECT_FALSE(byteOrder->IsEnabled());
    // Only the mode of the message type is changed here. The check at the end that signalValuetype
    // is still true shows that the two modes are not written to the same field.
    choose(page, VSgbNewObjOptionsDlg::kMsgTypeMode, "Last value");
    sheet->PressOK();
    EXPECT_FALSE(record().signalByteorder);
    EXPECT_EQ(record().sigByteorderDefaultValue, 1) << "the stored default stays";
    EXPECT_FALSE(record().msgType);
    EXPECT_TRUE(record().signalValuetype) << "the message type mode has a key of its own";
}

TEST_F(SettingsSheet, UncheckedInfoIsStoredAtExit)
{
    auto sheet = Open(VSgbOptionsDialog::kCheckPage);
    VSgbCheckOptionsDialog& page = sheet->CheckPage();
    wxt::saveScreenshot(sheet.get(), "settings_consistency_check");
    click(page, 1329);
    EXPECT_TRUE(page.IsPageModified());
    sheet->PressOK();
    EXPECT_FALSE(record().consistencyCheckViewOptions.Shows(ConsistencyCheckViewOptions::Info));
    // OK changes the record in memory. This call writes it to the profile, from which the next
    // lines read it, as happens when the editor closes.
    app.SaveSettings();
    // The fallback of -1 can be neither of the stored flags, so a key that was never written is
    // told apart from one stored as 0.
    EXPECT_EQ(GetAppProfileInt("ConsistencyCheckViewOptions", "Info", -1), 0);
    EXPECT_EQ(GetAppProfileInt("ConsistencyCheckViewOptions", "Warning", -1), 1);
}

TEST_F(SettingsSheet, TheSheetIsTitledSettings)
{
    auto sheet = Open(VSgbOptionsDialog::kDisplayPage);
    EXPECT_EQ(sheet->GetTitle().utf8_string(), "Settings");
    sheet->PressCancel();
}

// Apply calls the refresh each time it is pressed, changed or not, so the counter goes to 1 and
// then 2. Cancel drops what was changed since the last Apply and takes nothing back from before:
// the decimal format stays at 1, and the caption keeps its 3 although another button was clicked.
TEST_F(SettingsSheet, ApplyWithoutChangesRefreshesAndCancelKeepsWhatApplySet)
{
    auto sheet = Open(VSgbOptionsDialog::kDisplayPage);
    EXPECT_TRUE(sheet->PressApply());
    EXPECT_EQ(refreshes, 1);
    click(sheet->DisplayPage(), VSgbDisplayOptionsDialog::kDecimal);
    EXPECT_TRUE(sheet->PressApply());
    EXPECT_EQ(refreshes, 2);
    click(sheet->DisplayPage(), VSgbDisplayOptionsDialog::kCapId);
    sheet->PressCancel();
    EXPECT_EQ(record().numberFormat, 1) << "applied before the Cancel";
    EXPECT_EQ(record().captionFormat, 3) << "changed after the last Apply";
}

TEST_F(SettingsSheet, VersionPageTypingBackIsUnmodified)
{
    record().userName = "ann";
    auto sheet = Open(VSgbOptionsDialog::kVersionPage);
    VSgbVersionOptionsDialog& page = sheet->VersionPage();
    wxt::saveScreenshot(sheet.get(), "settings_version");
    auto* user = control<wxTextCtrl>(page, VSgbVersionOptionsDialog::kUserName);
    user->SetValue("annx");
    // The modified state comes from comparing the text with the stored one, not from a flag that
    // the first keystroke sets for good. Typing "ann" again therefore clears it.
    EXPECT_TRUE(page.IsPageModified());
    user->SetValue("ann");
    EXPECT_FALSE(page.IsPageModified());

    // A cancelled folder choice leaves the text as typed.
    page.chooseFolder = [](std::string&) { return false; };
    control<wxTextCtrl>(page, VSgbVersionOptionsDialog::kWorkingDir)->SetValue("/typed");
    // One event serves both clicks on the browse button. It is sent to the button directly, and
    // the page then asks its chooseFolder hook, which stands in for the system's folder dialog.
    wxCommandEvent browse(wxEVT_BUTTON, VSgbVersionOptionsDialog::kBrowseWorkingDir);
    page.GetSafeWnd()->FindWindow(ToToolkitId(VSgbVersionOptionsDialog::kBrowseWorkingDir))->ProcessWindowEvent(browse);
    EXPECT_EQ(control<wxTextCtrl>(page, VSgbVersionOptionsDialog::kWorkingDir)->GetValue(), "/typed");
    // True with the string filled in means that a folder was chosen, and the page puts it into the
    // text field. With false, as above, the field must be left alone.
    page.chooseFolder = [](std::string& folder) {
        folder = "/chosen";
        return true;
    };
    page.GetSafeWnd()->FindWindow(ToToolkitId(VSgbVersionOptionsDialog::kBrowseWorkingDir))->ProcessWindowEvent(browse);
    EXPECT_EQ(control<wxTextCtrl>(page, VSgbVersionOptionsDialog::kWorkingDir)->GetValue(), "/chosen");
}

// Goes through the function that opens the sheet for the user, not through Open() of the fixture.
// The work after OK is the opener's: it calls the host's callbacks, refreshing the views after
// either OK but closing the version connections only when the Version page was changed.
TEST_F(SettingsSheet, OpenerClosesVersionConnectionsAfterAChangedVersionPage)
{
    int closed = 0;
    int refreshed = 0;
    VSettingsSheetHost host;
    host.context = [] { return VOptionsContext {}; };
    host.refreshViews = [&] { ++refreshed; };
    host.closeVersionConnections = [&] { ++closed; };
    // The host has to be in place before the sheet is opened. Its lambdas refer to the two
    // counters above, which is why TearDown empties it.
    SetSettingsSheetHost(host);

    struct Case
    {
        const char* name;
        bool toggle;
        int closed;
    };
    const Case cases[] = { { "unchanged", false, 0 }, { "mark changes toggled", true, 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count of closings is per case. The count of refreshes is not reset, so that the
        // final 2 stands for one refresh after each of the two OKs, the unchanged one included.
        closed = 0;
        // OpenSettingsSheet does not return until the sheet is closed, so the clicks have to come
        // from inside its modal loop. The answerer is set up beforehand and is handed the dialog
        // once it is showing; without its PressOK the test would hang.
        wxt::DialogAnswerer answerer("settings_sheet", [&](wxDialog* dialog) {
            auto* sheet = dynamic_cast<VSgbOptionsDialog*>(dialog);
            ASSERT_NE(sheet, nullptr);
            EXPECT_EQ(sheet->GetActiveIndex(), static_cast<int>(VSgbOptionsDialog::kVersionPage));
            if (c.toggle)
                click(sheet->VersionPage(), VSgbVersionOptionsDialog::kMarkChanges);
            sheet->PressOK();
        });
        EXPECT_TRUE(OpenSettingsSheet(nullptr, VSgbOptionsDialog::kVersionPage));
        EXPECT_EQ(answerer.count(), 1);
        EXPECT_EQ(closed, c.closed);
    }
    // Shows that the toggle in the second case reached the record: the mark was on by default and
    // is off after OK.
    EXPECT_FALSE(record().displayAsterisk);
    EXPECT_EQ(refreshed, 2);
}

// A changed Edit page with automatic DLC adjustment on counts as the run's DLC question answered: the
// next edit that would adjust a DLC does not ask.
TEST_F(SettingsSheet, AChangedEditPageWithDlcAdjustmentOnAnswersTheDlcQuestion)
{
    struct Case
    {
        const char* name;
        bool adjustment; ///< the setting before the sheet opens
        int click; ///< on the Edit page; 0: none
        bool askedLater;
    };
    const Case cases[] = {
        { "unchanged", true, 0, true },
        { "another flag changed", true, VSgbEtcOptionsDialog::kMinMax, false },
        { "adjustment turned on", false, VSgbEtcOptionsDialog::kDlc, false },
        { "adjustment turned off", true, VSgbEtcOptionsDialog::kDlc, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetEditorAppSettings(&app); // a new run: the question not asked yet
        // Set again in each case, because the sheet of the case before may have changed it.
        record().automaticDlcAdaption = c.adjustment;
        ui.clear();
        wxt::DialogAnswerer answerer("settings_edit", [&](wxDialog* dialog) {
            auto* sheet = dynamic_cast<VSgbOptionsDialog*>(dialog);
            ASSERT_NE(sheet, nullptr);
            if (c.click)
                click(sheet->EditPage(), c.click);
            sheet->PressOK();
        });
        EXPECT_TRUE(OpenSettingsSheet(nullptr, VSgbOptionsDialog::kEditPage));
        EXPECT_EQ(answerer.count(), 1);
        // The sheet itself must not ask. A question here would also spoil the count below, which
        // has to come from the later confirmation alone.
        EXPECT_TRUE(ui.boxes().empty());
        ui.answer(platform::ui::IDYES);
        // The result is true in each case and so proves little by itself; the number of boxes
        // tells the cases apart. With adjustment on and another flag changed, the question counts
        // as answered and no box comes. With adjustment just turned off, it is still open and the
        // queued Yes answers it.
        EXPECT_TRUE(ConfirmAutomaticDlcAdaption(false));
        EXPECT_EQ(ui.boxes().size(), c.askedLater ? 1u : 0u);
    }
}

TEST_F(SettingsSheet, InfoDialogShowsItsTextReadOnly)
{
    VSgbInfoDialog dialog("Program: /opt/sigbase\r\nProfile: sigbase.ini", nullptr);
    ASSERT_TRUE(dialog.CreateModeless());
    dialog.Show();
    auto* text = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(VSgbInfoDialog::kText));
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->IsEditable());
    // Looks for the second line only, so the check does not depend on how the control keeps the
    // line break between the two.
    EXPECT_TRUE(text->GetValue().Contains("Profile: sigbase.ini"));
    wxt::saveScreenshot(&dialog, "more_info");
}

// Provides a template folder with two DBC files and one ZOD file, so the two formats give lists of
// different lengths, 2 and 1. The files are empty, as the tests use only their names.
class TemplateDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder);
        // ProgTemplate.dbc is written first, yet the tests expect it in row 1, after Body.dbc. The
        // rows thus follow the names and not the order in which the files were made.
        for (const char* name : { "ProgTemplate.dbc", "Body.dbc", "Car.zod" })
            qor::testing::writeFile((std::filesystem::path(folder) / name).string(), "");
    }
    // Initialised when the fixture is constructed, so SetUp can already use it to create the
    // folder.
    std::string folder = (qor::testing::scratchFolder() / "Templates").string();
    platform::ui::ScriptedUi ui;
};

// Covers what the caller gets from the dialog: DBC offered and selected at first, its first
// template selected, and after OK the full path of the row chosen. Row 1 is selected on purpose,
// so that a path taken from the default row would fail.
TEST_F(TemplateDialog, DbcFirstAndThePathJoinedWithSlash)
{
    wxt::DialogAnswerer answerer("template_list", [&](wxDialog* dialog) {
        auto* templates = dynamic_cast<VTemplateListDialog*>(dialog);
        ASSERT_NE(templates, nullptr);
        EXPECT_EQ(templates->FormatCombo()->GetString(0), "DBC database");
        EXPECT_EQ(templates->FormatCombo()->GetSelection(), 0);
        ASSERT_EQ(templates->List()->GetItemCount(), 2);
        EXPECT_EQ(templates->List()->GetFirstSelected(), 0);
        templates->List()->Select(1);
        templates->OnOK();
    });
    VTemplateListDialog dialog(folder, nullptr);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetTemplatePath(), folder + "/ProgTemplate.dbc");
    EXPECT_EQ(dialog.GetFormat(), VTemplateListDialog::kDbc);
}

// the format choice, the DBC templates with the first one selected, and the buttons
TEST_F(TemplateDialog, LayoutTable)
{
    // The layout is compared while the dialog is open in its modal loop. The Cancel click then
    // ends the loop, and DoModal below can return.
    wxt::DialogAnswerer answerer("template_layout", [&](wxDialog* dialog) {
        EXPECT_TRUE(qor::testing::matchesLayoutTable(*dialog, QOR_TEST_DATA "/layouts/template_dialog.txt"));
        wxt::clickButton(dialog, wxID_CANCEL);
    });
    VTemplateListDialog dialog(folder, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(answerer.count(), 1);
}

TEST_F(TemplateDialog, OkWithoutARowWarnsStaysAndKeepsTheFormat)
{
    VTemplateListDialog dialog(folder, nullptr);
    ASSERT_TRUE(dialog.CreateModeless());
    dialog.Show();
    dialog.ChooseFormat(VTemplateListDialog::kZod);
    ASSERT_EQ(dialog.List()->GetItemCount(), 1);
    EXPECT_EQ(dialog.List()->GetItemText(0), "Car.zod");
    // A file added now is not seen: the folder was read once.
    qor::testing::writeFile((std::filesystem::path(folder) / "Late.zod").string(), "");
    // Switching to DBC and back makes the list fill again. Late.zod exists on disk by then, so a
    // second reading of the folder would give two rows.
    dialog.ChooseFormat(VTemplateListDialog::kDbc);
    dialog.ChooseFormat(VTemplateListDialog::kZod);
    EXPECT_EQ(dialog.List()->GetItemCount(), 1);
    wxt::saveScreenshot(&dialog, "template_list");

    // Takes away the selection, which is the condition for the warning. OnOK is called directly
    // because the OK button is disabled without a selected row and could not be pressed.
    dialog.List()->Select(0, false);
    dialog.OnOK();
    EXPECT_EQ(ui.texts(), (std::vector<std::string> {
        "No template selected: \nTo create a network or a \ndatabase a template is necessary." }));
    // The refused OK leaves everything as it was: the dialog is still open, the format is still
    // ZOD, and no path has been set that a caller could mistake for a choice.
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_EQ(dialog.GetFormat(), VTemplateListDialog::kZod);
    EXPECT_TRUE(dialog.GetTemplatePath().empty());
}

// A double click (activation) takes the selected row as OK does; without a selected row it does
// nothing, not even the warning. The OK button follows the selection.
TEST_F(TemplateDialog, ActivatingTheSelectedRowTakesItAndOkFollowsTheSelection)
{
    std::vector<std::string> seen;
    wxt::DialogAnswerer answerer("template_activate", [&](wxDialog* dialog) {
        auto* templates = dynamic_cast<VTemplateListDialog*>(dialog);
        ASSERT_NE(templates, nullptr);
        wxListView* list = templates->List();
        wxWindow* ok = templates->FindWindow(wxID_OK);
        ASSERT_NE(ok, nullptr);
        // Sends the activation that a double click or Enter causes. The row in the event is given
        // separately from the selection, so the test can activate a row that is not selected.
        const auto activate = [list](long row) {
            wxListEvent event(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
            event.SetEventObject(list);
            event.m_itemIndex = row;
            list->GetEventHandler()->ProcessEvent(event);
        };
        // The dialog opens with the first row selected, so that selection is removed to reach the
        // state with nothing chosen.
        list->Select(0, false);
        EXPECT_FALSE(ok->IsEnabled()) << "nothing selected";
        activate(0);
        EXPECT_TRUE(ui.texts().empty());
        EXPECT_TRUE(templates->IsShown());
        list->Select(1);
        EXPECT_TRUE(ok->IsEnabled());
        // This activation ends the modal loop with IDOK; no OK button is pressed in this test.
        activate(1);
    });
    VTemplateListDialog dialog(folder, nullptr);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetTemplatePath(), folder + "/ProgTemplate.dbc");
}

// Where a coloured text field draws: the box of the pixels in the text colour (none: an empty box).
wxRect InkOf(const wxImage& shot, const wxColour& ink)
{
    // The box starts inside out, with the left and top edges at the far side and the right and
    // bottom at -1. The first matching pixel then sets all four edges, and a right edge still at
    // -1 means that no pixel matched.
    int left = shot.GetWidth(), top = shot.GetHeight(), right = -1, bottom = -1;
    for (int y = 0; y < shot.GetHeight(); ++y)
        for (int x = 0; x < shot.GetWidth(); ++x) {
            // The distance is the sum of the differences in the three channels, from 0 to 765.
            const int distance = std::abs(shot.GetRed(x, y) - ink.Red()) + std::abs(shot.GetGreen(x, y) - ink.Green())
                + std::abs(shot.GetBlue(x, y) - ink.Blue());
            // Leaves room for the softened edges of letters. Against black, a pixel of (30, 30,
            // 30) has a distance of 90 and still counts, while (31, 30, 30) has 91 and does not.
            if (distance > 90)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    // A rectangle built from two corner points includes both, so one matching pixel gives a box of
    // 1 by 1 and not an empty one.
    return right < 0 ? wxRect() : wxRect(wxPoint(left, top), wxPoint(right, bottom));
}

// A face change with no point size, or a size below one, keeps the field's size; a size sets it.
TEST(ColorStaticTest, OnlyAPositiveSizeChangesTheFontSize)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Coloured text");
    auto* field = new VColorStatic(frame, wxID_ANY, "Hg", wxPoint(0, 0), wxSize(200, 80), 0);
    const int start = field->GetOwnFont().GetPointSize();
    ASSERT_GT(start, 0);
    const struct
    {
        int points;
        int size;
    } cases[] = { { 0, start }, { start + 5, start + 5 }, { 0, start + 5 }, { -2, start + 5 }, { 1, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        field->SetFontFace("Sans", c.points, false);
        EXPECT_EQ(field->GetOwnFont().GetPointSize(), c.size);
    }
    // Destroys the field as well, which the frame owns as its child; this is why neither pointer
    // is deleted here.
    frame->Destroy();
}

// The font takes a face name cut to its first 31 characters, installed or not (drawing falls back
// to an installed face); a face change without a size keeps the size the font had.
TEST(ColorStaticTest, TheFontKeepsTheFaceNameCutToThirtyOneCharacters)
{
    // 36 characters, so cuts at 30, 31 and 32 lie on both sides of the limit. The longest name
    // that survives ends in "01234".
    const wxString letters = "Abcdefghijklmnopqrstuvwxyz0123456789";
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Coloured text");
    auto* field = new VColorStatic(frame, wxID_ANY, "Hg", wxPoint(0, 0), wxSize(200, 80), 0);
    const struct
    {
        wxString face;
        int points;
        wxString kept;
        int size;
    } cases[] = {
        { "DejaVu Serif", 12, "DejaVu Serif", 12 },
        { letters.Left(30), 13, letters.Left(30), 13 },
        { letters.Left(31), 14, letters.Left(31), 14 },
        { letters.Left(32), 15, letters.Left(31), 15 },
        { letters, 0, letters.Left(31), 15 },
        { "No Such Face", 0, "No Such Face", 15 },
        { "DejaVu Sans", 0, "DejaVu Sans", 15 },
    };
    // The cases share one field. The 15 set together with the 32-character name has to last
    // through the three cases after it, which give no size.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face.utf8_string());
        field->SetFontFace(c.face, c.points, false);
        const wxFont& font = field->GetOwnFont();
        ASSERT_TRUE(font.IsOk());
        EXPECT_EQ(font.GetFaceName().utf8_string(), c.kept.utf8_string());
        EXPECT_EQ(font.GetPointSize(), c.size);
    }
    frame->Destroy();
}

// The coloured text field on the screen: its text placed by its alignment flags, an icon centred
// instead of the text, and a larger font giving taller text.
TEST(ColorStaticTest, TextAndIconArePlacedAsTheFlagsSay)
{
    const wxSize size(200, 80);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Coloured text", wxPoint(0, 0), wxSize(440, 280));
    // Black on white is set explicitly, so that the search for ink finds the letters whatever
    // colours the theme has.
    const auto field = [&](long style, const wxPoint& at) {
        auto* made = new VColorStatic(frame, wxID_ANY, "Hg", at, size, style);
        made->SetTextColor(*wxBLACK, false);
        made->SetBkColor(*wxWHITE, false);
        return made;
    };
    VColorStatic* centred = field(wxALIGN_CENTRE_VERTICAL | wxALIGN_CENTRE_HORIZONTAL, wxPoint(0, 0));
    VColorStatic* right = field(wxALIGN_RIGHT, wxPoint(220, 0));
    VColorStatic* plain = field(0, wxPoint(0, 100));
    VColorStatic* large = field(0, wxPoint(220, 100));
    // An empty face name with a size is used to change the size alone, to three times that of the
    // plain field.
    large->SetFontFace({}, 3 * plain->GetOwnFont().GetPointSize(), false);
    VColorStatic* icon = field(wxALIGN_CENTRE_VERTICAL, wxPoint(0, 190));
    icon->SetSize(size.x, 60);
    wxImage red(20, 20);
    red.SetRGB(wxRect(0, 0, 20, 20), 255, 0, 0);
    // The icon field keeps its label "Hg", so the test can show that the icon replaces the text
    // and is not drawn beside it.
    icon->SetIcon(wxBitmap(red), false);
    frame->Show();
    // Reads the real pixels of the screen within the field's rectangle. The box that comes back is
    // therefore relative to the field's own corner, and the same limits work wherever the field
    // stands in the frame.
    const auto ink = [](wxWindow* window, const wxColour& colour) {
        return InkOf(wxt::grabScreen(window->GetScreenRect()), colour);
    };
    // Painting happens some time after Show. All five fields must have drawn something before
    // anything is measured, or an empty box would be taken for a wrong position.
    ASSERT_TRUE(qor::testing::pumpUntil([&] {
        for (VColorStatic* shown : { centred, right, plain, large })
            if (ink(shown, *wxBLACK).IsEmpty())
                return false;
        return !ink(icon, *wxRED).IsEmpty();
    }));
    wxt::saveScreenshot(frame, "color-static");
    wxClientDC dc(plain);
    dc.SetFont(plain->GetOwnFont());
    const int lineHeight = dc.GetCharHeight();
    ASSERT_GT(lineHeight, 4);

    const wxRect middle = ink(centred, *wxBLACK);
    // The text has to lie within the middle line of the field, with 2 pixels to spare. With a line
    // height of 18 in the field of 80, that means from 29 down to 51.
    EXPECT_GE(middle.GetTop(), (size.y - lineHeight) / 2 - 2) << "centred vertically";
    EXPECT_LE(middle.GetBottom(), (size.y + lineHeight) / 2 + 2);
    EXPECT_NEAR(middle.GetLeft() + middle.GetWidth() / 2, size.x / 2, 4) << "centred horizontally";

    const wxRect atRight = ink(right, *wxBLACK);
    EXPECT_GE(atRight.GetRight(), size.x - 8);
    EXPECT_GT(atRight.GetLeft(), size.x / 2);
    EXPECT_LE(atRight.GetBottom(), lineHeight + 2) << "at the top";

    const wxRect atLeft = ink(plain, *wxBLACK);
    EXPECT_LE(atLeft.GetLeft(), 6);
    EXPECT_LE(atLeft.GetBottom(), lineHeight + 2);
    // Three times the font size should give about three times the height. Asking for more than
    // twice leaves room for rounding of the glyphs.
    EXPECT_GT(ink(large, *wxBLACK).GetHeight(), 2 * atLeft.GetHeight()) << "the larger font";

    const wxRect picture = ink(icon, *wxRED);
    EXPECT_EQ(picture.GetSize(), wxSize(20, 20));
    // The field has only the flag for vertical centring, yet the icon is centred both ways: 90
    // from the left in a width of 200, and 20 from the top in a height of 60.
    EXPECT_NEAR(picture.GetLeft(), (size.x - 20) / 2, 1);
    EXPECT_NEAR(picture.GetTop(), (60 - 20) / 2, 1);
    EXPECT_TRUE(ink(icon, *wxBLACK).IsEmpty()) << "no text beside the icon";
    frame->Destroy();
}

// Without a background of its own the field paints on its parent's, light or dark, and its text
// colour (the long-name hints' black, navy and red) is made readable there; a background set wins.
TEST(ColorStaticTest, PaintsOnTheParentsBackgroundInAReadableColour)
{
    const wxColour grounds[] = { wxColour(0xF6, 0xF5, 0xF4), wxColour(0x35, 0x35, 0x35) };
    const wxColour inks[] = { *wxBLACK, wxColour(0, 0, 0x7F), wxColour(0xFF, 0, 0) };
    for (const wxColour& ground : grounds)
        for (const wxColour& text : inks) {
            SCOPED_TRACE(ground.GetAsString(wxC2S_HTML_SYNTAX).utf8_string() + " "
                + text.GetAsString(wxC2S_HTML_SYNTAX).utf8_string());
            auto* frame = new wxFrame(nullptr, wxID_ANY, "Coloured text", wxPoint(0, 0), wxSize(300, 120));
            auto* panel = new wxPanel(frame);
            panel->SetBackgroundColour(ground);
            auto* field = new VColorStatic(panel, wxID_ANY, "Hg Hg", wxPoint(10, 10), wxSize(200, 60), 0);
            field->SetTextColor(text, false);
            // The colour reported is the one that was set, even where another is painted. InkShown
            // below gives the colour actually used on the current background.
            EXPECT_EQ(field->GetTextColor(), text);
            EXPECT_EQ(field->GetBkColor(), ground);
            const wxColour ink = field->InkShown();
            EXPECT_GE(editor::ColourContrast(ink, ground), 4.5);
            // Both sides are conditions again: the colour is left as set exactly when its contrast
            // is already 4.5 or more. A field that adjusted every colour would fail here, as would
            // one that adjusted none.
            EXPECT_EQ(ink == text, editor::ColourContrast(text, ground) >= 4.5);
            frame->Show();
            const auto corner = [](const wxImage& image) {
                // A pixel just inside the lower right corner, at (198, 58) for a field of 200 by
                // 60. The short text is placed at the upper left, so only background is found
                // there.
                const int x = image.GetWidth() - 2, y = image.GetHeight() - 2;
                return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
            };
            wxImage image;
            // Waits for the text and the background together, since a grab taken early could show
            // the screen before the field was painted. If the time runs out, the message gives the
            // colour found in the corner.
            EXPECT_TRUE(qor::testing::pumpUntil([&] {
                image = wxt::grabScreen(field->GetScreenRect());
                return image.IsOk() && !InkOf(image, ink).IsEmpty() && corner(image) == ground;
            })) << "painted " << corner(image).GetAsString(wxC2S_HTML_SYNTAX).utf8_string();
            field->SetBkColor(*wxWHITE, false);
            EXPECT_EQ(field->GetBkColor(), *wxWHITE);
            frame->Destroy();
            // Destroying a frame is finished only while events are handled. Without this pause the
            // old frame could still cover the place on the screen where the next round opens its
            // own.
            qor::testing::pumpFor(20);
        }
}

// The text is broken at blanks into lines as wide as the field at most, each paragraph on lines of its
// own; a word wider than the field stands alone; a vertically centred field keeps its text whole.
TEST(ColorStaticTest, TextIsWrappedAtBlanksToTheFieldsWidth)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Wrapped text", wxPoint(0, 0), wxSize(400, 200));
    auto* field = new VColorStatic(frame, wxID_ANY, "", wxPoint(0, 0), wxSize(100, 60), 0);
    frame->Show();
    wxClientDC dc(field);
    dc.SetFont(field->GetOwnFont());
    // Exactly two words wide.
    field->SetClientSize(dc.GetTextExtent("aa aa").x, 60);
    // The field is exactly as wide as "aa aa", so a third word never fits. The break in "aa\naa aa
    // aa" holds although the next word would have fitted on the first line, and the long word is
    // not cut. The vertically centred case stays on one line although it is wider than the field.
    const struct
    {
        const char* text;
        long style;
        std::vector<std::string> lines;
    } cases[] = {
        { "aa aa", 0, { "aa aa" } },
        { "aa aa aa", 0, { "aa aa", "aa" } },
        { "aa aa aa aa aa", 0, { "aa aa", "aa aa", "aa" } },
        { "aa\naa aa aa", 0, { "aa", "aa aa", "aa" } },
        { "aaaaaaaaaaaaaaaa aa", 0, { "aaaaaaaaaaaaaaaa", "aa" } },
        { "aa aa aa", wxALIGN_CENTRE_VERTICAL, { "aa aa aa" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // One field serves all the cases, so the style is set each time along with the text;
        // otherwise a case would be wrapped by the rules of the one before it.
        field->SetWindowStyle(c.style);
        field->SetLabel(c.text);
        std::vector<std::string> lines;
        // Measured with the same device context that gave the field its width, so the two-word
        // line fits exactly and does not depend on which font is installed.
        for (const wxString& line : field->WrappedLines(dc))
            lines.push_back(line.utf8_string());
        EXPECT_EQ(lines, c.lines);
    }
    frame->Destroy();
}

} // namespace
} // namespace editor
