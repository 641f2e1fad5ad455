// The brightness page: defaults for absent values, all four written in one step when any is
// absent, only the changed one otherwise, and a stored value above 100 kept until its box changes.
#include "trelliq/app/setup_pages/brightness_setup_panel.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <array>

#include "panel_frame.h"
#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"
#include "testing/layout_table.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/spin_box.h"

namespace {

using BrightnessFrame = setupgui::PanelFrame<BrightnessSetupPanel>;

// The order matches the page's spin boxes 0 to 3, so index i means the same setting here, in
// shownValues, storedValues and storeBrightness. Changing the order in one place makes the
// comparisons match the wrong box to the wrong value.
constexpr std::array<std::uint16_t, 4> brightnessVids = { VID_SCREEN_BRIGHT_DAY, VID_SCREEN_BRIGHT_NIGHT,
    VID_SHIFTLIGHT_BRIGHT_DAY, VID_SHIFTLIGHT_BRIGHT_NIGHT };

// Reads the widgets and not the setup, so it can differ from storedValues: a stored 150 appears
// here as 100.
std::array<int, 4> shownValues(BrightnessSetupPanel& panel)
{
    return { panel.spinBox(0)->value(), panel.spinBox(1)->value(), panel.spinBox(2)->value(), panel.spinBox(3)->value() };
}

std::array<int, 4> storedValues(SetupItem& manager)
{
    // An absent value becomes -1, which no stored byte can equal, so an absent value is never
    // mistaken for a stored 0.
    std::array<int, 4> out {};
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = manager.hasValue(brightnessVids[i]) ? manager.getValueT<std::uint8_t>(brightnessVids[i], 0) : -1;
    return out;
}

void storeBrightness(alarmtest::AlarmDocument& doc, SetupItem& manager, const std::array<int, 4>& values)
{
    // All four inserts run inside a single edit of the setup. Each value is cast to a byte, so
    // callers must stay within 0 to 255; 150 still fits although the boxes stop at 100.
    alarmtest::edit(doc.setup(), [&] {
        for (std::size_t i = 0; i < 4; ++i)
            manager.insertValueT<std::uint8_t>(brightnessVids[i], static_cast<std::uint8_t>(values[i]));
    });
}

TEST(BrightnessSetupPanel, AbsentValuesShowDefaultsAndAreAllWrittenInOneStep)
{
    BrightnessFrame f;
    SetupItemPtr manager = setupgui::eventManagerOf(*f.doc);
    // The values go before the page opens, so the boxes have nothing to read and must fall back to
    // their defaults.
    alarmtest::edit(f.doc->setup(), [&] {
        for (std::uint16_t vid : brightnessVids)
            manager->deleteValue(vid);
    });
    f.open();
    EXPECT_EQ(shownValues(*f.panel), (std::array<int, 4> { 100, 40, 100, 40 }));
    // Counted after open(), so the difference below belongs to the box change alone.
    const int before = f.doc->steps();
    f.panel->spinBox(1)->setValue(25);
    EXPECT_EQ(f.doc->steps(), before + 1);
    EXPECT_EQ(f.doc->lastStep(), "Change brightness setup");
    // Only box 1 was touched, yet no slot reads -1: the shown defaults 100, 100 and 40 were stored
    // together with the new 25.
    EXPECT_EQ(storedValues(*manager), (std::array<int, 4> { 100, 25, 100, 40 }));
}

// the page as a person sees it with four stored values
TEST(BrightnessSetupPanel, LayoutTable)
{
    BrightnessFrame f;
    SetupItemPtr manager = setupgui::eventManagerOf(*f.doc);
    storeBrightness(*f.doc, *manager, { 90, 30, 80, 20 });
    f.open();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*f.frame, QOR_TEST_DATA "/layouts/brightness_setup_panel.txt"));
}

TEST(BrightnessSetupPanel, WithAllValuesOnlyTheChangedOneIsWritten)
{
    BrightnessFrame f;
    SetupItemPtr manager = setupgui::eventManagerOf(*f.doc);
    // The first value is above the box maximum of 100, which makes shown and stored differ for box
    // 0 and lets the test see whether the page writes the shown value back by accident.
    storeBrightness(*f.doc, *manager, { 150, 30, 90, 20 });
    f.open();
    EXPECT_EQ(shownValues(*f.panel), (std::array<int, 4> { 100, 30, 90, 20 }));

    const int before = f.doc->steps();
    f.panel->spinBox(3)->setValue(10);
    EXPECT_EQ(f.doc->steps(), before + 1);
    // the stored 150 is not rewritten by a change of another box
    EXPECT_EQ(storedValues(*manager), (std::array<int, 4> { 150, 30, 90, 10 }));

    // Lets the page's deferred refresh run, so the next check reads boxes filled again from the
    // setup and not just what was typed.
    f.cycle();
    EXPECT_EQ(shownValues(*f.panel), (std::array<int, 4> { 100, 30, 90, 10 }));
    f.panel->spinBox(0)->setValue(95);
    EXPECT_EQ(storedValues(*manager), (std::array<int, 4> { 95, 30, 90, 10 }));
    // Two box changes make two steps; the cycle between them must add none.
    EXPECT_EQ(f.doc->steps(), before + 2);
}

// A number typed outside 0 to 100 is held to the range, and a box says so; one inside it says
// nothing. Each way an edit ends: Tab, Return.
TEST(BrightnessSetupPanel, ATypedNumberOutsideTheRangeIsHeldToItWithAWord)
{
    BrightnessFrame f;
    SetupItemPtr manager = setupgui::eventManagerOf(*f.doc);
    storeBrightness(*f.doc, *manager, { 80, 30, 90, 20 });
    f.open();
    // One typed entry: the text, the key that ends the edit, the value expected both in the box
    // and in the setup, and the message.
    struct Case
    {
        const char* typed;
        int key;
        int held;
        const char* said; // empty: no box
    };
    // The cases share one page and run in this order, so the stored value goes from 80 to 100,
    // then 0, then 55. Each result differs from the one before it, so a write that did not happen
    // would be noticed.
    for (const Case& c : { Case { "150", WXK_TAB, 100, "\"150\" is outside the brightness's range of 0 to 100 %: Normal Mode is set to 100 %." },
             Case { "-5", WXK_RETURN, 0, "\"-5\" is outside the brightness's range of 0 to 100 %: Normal Mode is set to 0 %." },
             Case { "55", WXK_TAB, 55, "" } }) {
        SCOPED_TRACE(c.typed);
        // Made anew for each case and before any typing, so texts() holds just the messages of
        // this case.
        platform::ui::ScriptedUi ui;
        vork::gui::wx::SpinBox* box = f.panel->spinBox(0);
        // The simulator sends its keys to whichever window has the focus, so the edit field must
        // have it first; the pumping gives the focus change time to be handled.
        box->edit()->SetFocus();
        qor::testing::pumpFor(50);
        // With the old number selected, the typed text replaces it; otherwise "150" would be mixed
        // with the digits already there.
        box->edit()->SelectAll();
        wxUIActionSimulator sim;
        sim.Text(c.typed);
        qor::testing::pumpFor(50);
        sim.Char(c.key);
        qor::testing::pumpFor(100);
        EXPECT_EQ(box->value(), c.held);
        EXPECT_EQ(storedValues(*manager)[0], c.held);
        // The test on the first character tells an empty string from a message: an empty one
        // expects an empty list, not a list holding one empty text.
        EXPECT_EQ(ui.texts(), *c.said ? std::vector<std::string> { c.said } : std::vector<std::string> {});
    }
}

TEST(BrightnessSetupPanel, ChangesFromElsewhereShowWithoutWriting)
{
    BrightnessFrame f;
    SetupItemPtr manager = setupgui::eventManagerOf(*f.doc);
    storeBrightness(*f.doc, *manager, { 80, 30, 90, 20 });
    f.open();
    // This goes to the setup directly while the page is open, not through the boxes.
    storeBrightness(*f.doc, *manager, { 70, 35, 60, 5 });
    // Taken after the outside edit, so its own step is not counted. Refilling four boxes during
    // the refresh must not be taken for four user edits, which would raise the count.
    const int before = f.doc->steps();
    f.cycle();
    EXPECT_EQ(shownValues(*f.panel), (std::array<int, 4> { 70, 35, 60, 5 }));
    EXPECT_EQ(f.doc->steps(), before);
}

// The divider of that caption among the page's children; null when there is none.
vork::gui::wx::LabelDivider* divider(wxWindow& page, const char* caption)
{
    // Type and caption must both match, so another kind of window with the same text is passed
    // over. Only direct children are searched, and the first match wins.
    for (wxWindow* child : page.GetChildren())
        if (auto* d = dynamic_cast<vork::gui::wx::LabelDivider*>(child); d && d->GetLabel() == caption)
            return d;
    return nullptr;
}

TEST(BrightnessSetupPanel, TwoBoxesUnderEachDividerInOneColumnToTheRightEdge)
{
    BrightnessFrame f;
    f.open();
    // Positions and sizes are compared below, so the sizers must have placed the windows first.
    f.frame->Layout();
    auto* screen = divider(*f.panel, "Screen");
    auto* lights = divider(*f.panel, "Shift and Warning Lights");
    // Stops the test here if a caption is not found, since both pointers are dereferenced below.
    ASSERT_TRUE(screen && lights);
    const auto top = [&](int i) { return f.panel->spinBox(i)->GetPosition().y; };
    EXPECT_LT(screen->GetPosition().y, top(0));
    EXPECT_LT(top(0), top(1));
    EXPECT_LT(top(1), lights->GetPosition().y);
    EXPECT_LT(lights->GetPosition().y, top(2));
    EXPECT_LT(top(2), top(3));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const wxRect box = f.panel->spinBox(i)->GetRect();
        EXPECT_EQ(box.x, f.panel->spinBox(0)->GetPosition().x) << "the boxes share the second column";
        // Both right edges are compared, so a box that kept its natural width and left a gap at
        // the end of the row would fail.
        EXPECT_EQ(box.GetRight(), screen->GetRect().GetRight())
            << "the second column takes the rest of the width";
        EXPECT_EQ(f.panel->spinBox(i)->minimum(), 0);
        EXPECT_EQ(f.panel->spinBox(i)->maximum(), 100);
    }
}

TEST(BrightnessSetupPanel, WithoutAnEventManagerNothingIsWritten)
{
    BrightnessFrame f;
    // The item is removed before the page opens, so the page starts without a place to store to.
    setupgui::removeEventManager(*f.doc);
    f.open();
    const int before = f.doc->steps();
    // The box still accepts a number; with no item to hold it, the change must neither add a step
    // nor fail.
    f.panel->spinBox(0)->setValue(55);
    EXPECT_EQ(f.doc->steps(), before);
}

} // namespace
