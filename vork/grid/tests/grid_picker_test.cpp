// The grid picker in a real window: the current index and its announcements, the accept test,
// typed search, the keys of the open and closed popup, the wheel, and the combo popup's size.
#include "vork/grid/grid_picker.h"

#include "vork/gui/auto_complete.h"
#include "vork/gui/transient_window.h"
#include "vork/model/tests/test_models.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>

#include <string>
#include <vector>

namespace vork::gui::wx {
namespace {

using qor::testing::pumpFor;

// Puts a model picker over five rows into a shown frame and records what it announces: rows in
// `changes`, texts in `texts`. Tests act on the picker directly or through `key()`, then compare
// three things that can differ: the picker's current index, the row selected in the popup's grid,
// and the text in the field.
struct PickerFixture
{
    PickerFixture()
    {
        // The windows are created with new and held by raw pointers because wxWidgets deletes
        // child windows with their parent. Destroying the frame is therefore enough for the panel
        // and the picker too.
        frame = new wxFrame(nullptr, wxID_ANY, "picker", wxPoint(40, 40));
        auto* background = new wxPanel(frame);
        picker = new AbstractModelGridPicker(background);
        frame->SetClientSize(wxSize(240, 44));
        picker->SetSize(wxRect(10, 10, 220, 24));
        model.reset(new modeltest::ListModel);
        model->fill({ { "Alpha", 1 }, { "Beta", 2 }, { "Gamma", 3 }, { "Delta", 4 }, { "Epsilon", 5 } });
        picker->setModel(model.get());
        frame->Show();
        // Both recorders are connected after the model is set, so nothing announced during the
        // setup ends up in the vectors and a test starts with both empty.
        picker->currentChanged.connect(nullptr, [this](const ModelIndex& i) { changes.push_back(i.row()); });
        picker->textChanged.connect(nullptr, [this](const String& t) { texts.push_back(t.utf8_string()); });
        pumpFor(20);
    }
    ~PickerFixture()
    {
        // The popup is closed while its picker still exists. Destroying a frame only queues its
        // deletion, so the events are pumped here, in the destructor's body, where the model and
        // the vectors the recorders write to are still alive.
        picker->closePopup();
        frame->Destroy();
        pumpFor(10);
    }
    // The row of the first selected index in the popup's grid, or -1 with nothing selected. This
    // is the row the popup's keys move, not the picker's current index, which stays put until a
    // row is accepted.
    int gridRow() const
    {
        const ModelSelection& s = picker->grid()->selection();
        return s.isEmpty() ? -1 : s.at(0).row();
    }
    // Calls the picker's key handler directly, so the result does not depend on the keyboard focus
    // or on event routing. The caller says which handler is meant: `toPopup` is for keys of the
    // open popup, false for keys pressed on the picker itself.
    void key(int code, bool toPopup)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        if (toPopup)
            picker->onPopupKey(event);
        else
            picker->onPickerKey(event);
    }

    wxFrame* frame;
    AbstractModelGridPicker* picker;
    RefCountedGuardedPtr<modeltest::ListModel> model;
    // Rows from `currentChanged`; an invalid index would be recorded as -1.
    std::vector<int> changes;
    std::vector<std::string> texts;
};

TEST(GridPicker, SettingTheCurrentIndex)
{
    PickerFixture f;
    const ModelIndex beta = f.model->index(1, 0);
    EXPECT_TRUE(f.picker->setCurrent(beta));
    // the model picker announces the item's text in place of the index
    EXPECT_EQ(f.texts, (std::vector<std::string> { "Beta" }));
    EXPECT_TRUE(f.changes.empty());
    EXPECT_EQ(f.picker->textField()->getValue(), String("Beta"));
    gui::wx::testing::saveScreenshot(f.frame, "grid-picker");
    // the same index again: true, and nothing is announced
    EXPECT_TRUE(f.picker->setCurrent(beta));
    EXPECT_EQ(f.texts.size(), 1u);
    // assigning stores silently
    f.picker->assignCurrent(f.model->index(3, 0));
    EXPECT_EQ(f.picker->current().row(), 3);
    EXPECT_EQ(f.texts.size(), 1u);
    // The stored index moved to Delta's row, but the field was not refreshed: assigning touches
    // neither the signals nor the shown text.
    EXPECT_EQ(f.picker->textField()->getValue(), String("Beta"));
}

/// The bare picker with a model grid of its own.
class PlainPicker : public GridPicker
{
public:
    PlainPicker(wxWindow* parent, Model* model)
        : GridPicker(parent)
    {
        // The grid starts as a child of the picker, so the window tree owns it. `attachGrid` gets
        // no key window here, which leaves that choice to the picker.
        auto* grid = new ModelGrid(this, wxBORDER_NONE);
        grid->setModel(model);
        attachGrid(grid);
    }
};

TEST(GridPicker, TheBarePickerAnnouncesTheIndex)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "plain picker", wxPoint(40, 40));
    RefCountedGuardedPtr<modeltest::ListModel> model(new modeltest::ListModel);
    model->fill({ { "one", 1 }, { "two", 2 } });
    auto* picker = new PlainPicker(frame, model.get());
    frame->Show();
    std::vector<int> changes;
    picker->currentChanged.connect(nullptr, [&](const ModelIndex& i) { changes.push_back(i.row()); });
    EXPECT_TRUE(picker->setCurrent(model->index(1, 0)));
    // Repeating the index succeeds without a second announcement, and the invalid index after it
    // is accepted as clearing the selection. Three successful calls thus leave two entries, 1 and
    // -1.
    EXPECT_TRUE(picker->setCurrent(model->index(1, 0)));
    EXPECT_TRUE(picker->setCurrent(ModelIndex()));
    EXPECT_EQ(changes, (std::vector<int> { 1, -1 }));
    // With no current index, a step of one lands on the first row, as if counting from -1.
    picker->stepCurrent(1);
    EXPECT_EQ(picker->current().row(), 0);
    frame->Destroy();
}

/// The bare picker whose popup keys come from a window the test picks.
class KeyWindowPicker : public GridPicker
{
public:
    // Names the window handed to `attachGrid` as the source of the popup's keys. `ByDefault`
    // passes null, and the test expects the grid's viewport to be used then.
    enum class Keys { ByDefault, FromTheGrid, FromTheViewport };
    KeyWindowPicker(wxWindow* parent, Model* model, Keys keys)
        : GridPicker(parent)
    {
        modelGrid = new ModelGrid(this, wxBORDER_NONE);
        modelGrid->setModel(model);
        // The cast gives the branches of the conditional a common type, since the grid, the
        // viewport and null would not otherwise combine into one `wxWindow` pointer.
        attachGrid(modelGrid, keys == Keys::FromTheGrid ? static_cast<wxWindow*>(modelGrid)
                       : keys == Keys::FromTheViewport                      ? modelGrid->viewport()
                                                                            : nullptr);
    }
    // Public so that the test can send events to the grid and its viewport separately. The window
    // tree owns the grid.
    ModelGrid* modelGrid = nullptr;
};

// Each key reaches the popup once, whether it comes from the grid or from the key window.
TEST(GridPicker, PopupKeysFromTheGridAndItsKeyWindowAreHandledOnce)
{
    using Keys = KeyWindowPicker::Keys;
    const struct
    {
        const char* name;
        Keys keys;
    } cases[] = {
        { "the viewport by default", Keys::ByDefault },
        { "the grid itself", Keys::FromTheGrid },
        { "the viewport named", Keys::FromTheViewport },
    };
    RefCountedGuardedPtr<modeltest::ListModel> model(new modeltest::ListModel);
    model->fill({ { "a", 1 }, { "b", 2 }, { "c", 3 }, { "d", 4 }, { "e", 5 }, { "f", 6 } });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "key window picker", wxPoint(40, 40));
        auto* picker = new KeyWindowPicker(frame, model.get(), c.keys);
        frame->Show();
        pumpFor(10);
        // Unlike the fixture's `key()`, this goes through the window's event handler, so the
        // handlers attached by the picker really run. A key handled twice on its way would show up
        // as a move of two rows.
        auto send = [](wxWindow* window, int code) {
            wxKeyEvent event(wxEVT_KEY_DOWN);
            event.m_keyCode = code;
            window->GetEventHandler()->ProcessEvent(event);
        };
        auto row = [picker] {
            const ModelSelection& s = picker->grid()->selection();
            return s.isEmpty() ? -1 : s.at(0).row();
        };
        picker->setCurrent(model->index(1, 0));
        picker->openPopup();
        ASSERT_TRUE(picker->isPopupShown());
        // The window the picker should be listening to in this case. The default and the named
        // viewport share the same expectation.
        wxWindow* keyWindow = c.keys == Keys::FromTheGrid ? static_cast<wxWindow*>(picker->modelGrid)
                                                          : picker->modelGrid->viewport();
        // The moves are measured from the row the popup opened on. Starting at row 1, Down in the
        // key window must give 2 and Down in the grid 3; a double handling would already give 3
        // after the first key.
        const int start = row();
        send(keyWindow, WXK_DOWN);
        EXPECT_EQ(row(), start + 1) << "Down in the key window";
        send(picker->modelGrid, WXK_DOWN);
        EXPECT_EQ(row(), start + 2) << "Down in the grid";
        send(keyWindow, WXK_RETURN);
        EXPECT_FALSE(picker->isPopupShown()) << "Return in the key window accepts";
        EXPECT_EQ(picker->current().row(), start + 2);
        // Reopened to show that Escape closes through the grid's own handler as well, and that the
        // index accepted before is kept.
        picker->openPopup();
        send(picker->modelGrid, WXK_ESCAPE);
        EXPECT_FALSE(picker->isPopupShown()) << "Escape in the grid closes";
        EXPECT_EQ(picker->current().row(), start + 2);
        frame->Destroy();
        pumpFor(10);
    }
}

TEST(GridPicker, ARefusedIndexKeepsThePopupAndTheCurrentIndex)
{
    PickerFixture f;
    f.picker->setCurrent(f.model->index(0, 0));
    // Refuses row 2, Gamma, and accepts the others. The test applies to `setCurrent` as well as to
    // Return in the popup, and `setCurrent` reports the refusal by returning false.
    f.picker->setAcceptTest([](GridPicker*, const ModelIndex& i) { return i.row() != 2; });
    EXPECT_FALSE(f.picker->setCurrent(f.model->index(2, 0)));
    f.picker->openPopup();
    ASSERT_TRUE(f.picker->isPopupShown());
    // Two steps from the current row 0 reach the refused row. The accept test does not stop the
    // popup's selection from resting there; it is asked when the row is to become current.
    f.key(WXK_DOWN, true);
    f.key(WXK_DOWN, true);
    ASSERT_EQ(f.gridRow(), 2);
    f.key(WXK_RETURN, true);
    EXPECT_TRUE(f.picker->isPopupShown()) << "refused: the popup stays open";
    EXPECT_EQ(f.picker->current().row(), 0);
    // The popup is still usable after the refusal: one more Down reaches row 3, which Return
    // accepts.
    f.key(WXK_DOWN, true);
    f.key(WXK_RETURN, true);
    EXPECT_FALSE(f.picker->isPopupShown());
    EXPECT_EQ(f.picker->current().row(), 3);
    // Neither refused attempt, by call or by Return, left an announcement.
    EXPECT_EQ(f.texts, (std::vector<std::string> { "Alpha", "Delta" }));
}

TEST(GridPicker, SelectingByText)
{
    PickerFixture f;
    // The cases share one picker and run in order. "Zeta" follows a match on row 3, so its -1
    // shows that a failed search clears the current index instead of leaving the old one.
    const struct
    {
        const char* name;
        const char* text;
        int row;
    } cases[] = {
        { "an exact match", "Gamma", 2 },
        { "a match in another case", "delta", 3 },
        { "no match clears", "Zeta", -1 },
        { "a prefix is no match", "Eps", -1 },
        { "the exact text wins over a match ignoring case", "Alpha", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.picker->selectByText(c.text);
        EXPECT_EQ(f.picker->current().isValid() ? f.picker->current().row() : -1, c.row);
    }
}

TEST(GridPicker, TypingKeepsTheTypedTextAndSelectsMatches)
{
    PickerFixture f;
    TextEdit* field = f.picker->textField();
    field->SetFocus();
    // Three letters are a prefix of Gamma and not its whole text, so no index becomes current, yet
    // the completion list appears. The typed text must survive this, or the next letters would be
    // added to something else.
    field->WriteText("gam");
    pumpFor(20);
    EXPECT_FALSE(f.picker->current().isValid());
    EXPECT_EQ(field->getValue(), String("gam"));
    EXPECT_TRUE(f.picker->autoComplete()->isPopupShown()) << "the completion list offers Gamma";
    f.picker->autoComplete()->hidePopup();
    // Continues at the caret, which makes the field read "gamma". That is a full match apart from
    // case, so row 2 becomes current.
    field->WriteText("ma");
    pumpFor(20);
    EXPECT_EQ(f.picker->current().row(), 2) << "gamma matches Gamma ignoring case";
    f.picker->autoComplete()->hidePopup();
}

TEST(GridPicker, KeysOfTheClosedAndOpenPopup)
{
    PickerFixture f;
    // Down on a closed picker opens the popup and moves one row
    f.picker->setCurrent(f.model->index(1, 0));
    // From the current row 1 the key both opens the popup and moves the grid to row 2.
    f.key(WXK_DOWN, false);
    ASSERT_TRUE(f.picker->isPopupShown());
    EXPECT_EQ(f.gridRow(), 2);
    EXPECT_EQ(f.picker->current().row(), 1) << "moving in the popup does not change the current index";
    gui::wx::testing::saveScreenshot(f.picker->popup(), "grid-picker-open");
    // Each step starts from the row the one before left. Page Down from 0 would reach 10 and is
    // held at 4, the last of five rows; Page Up from 4 would reach -6 and is held at 0.
    const struct
    {
        const char* name;
        int key;
        int row;
    } steps[] = {
        { "End goes to the last row", WXK_END, 4 },
        { "Home to the first", WXK_HOME, 0 },
        { "Up stops at the first", WXK_UP, 0 },
        { "Page Down by ten stops at the last", WXK_PAGEDOWN, 4 },
        { "Page Up", WXK_PAGEUP, 0 },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        f.key(s.key, true);
        EXPECT_EQ(f.gridRow(), s.row);
        EXPECT_TRUE(f.picker->isPopupShown());
    }
    // The grid stands on row 0 by now, so a current row of 1 afterwards shows that Escape dropped
    // the popup's row.
    f.key(WXK_ESCAPE, true);
    EXPECT_FALSE(f.picker->isPopupShown());
    EXPECT_EQ(f.picker->current().row(), 1);
    // F4 opens; with no current index, Up opens on the first row
    f.key(WXK_F4, false);
    EXPECT_TRUE(f.picker->isPopupShown());
    f.key(WXK_ESCAPE, true);
    f.picker->setCurrent(ModelIndex());
    f.key(WXK_UP, false);
    EXPECT_EQ(f.gridRow(), 0);
    f.key(WXK_RETURN, true);
    EXPECT_EQ(f.picker->current().row(), 0);
    // the field's Up and Down step the current index directly
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = WXK_DOWN;
    // Down from the field moves the current index from 0 to 1 with the popup still closed, whereas
    // the same key given to the picker's own handler opened the popup.
    f.picker->textField()->GetEventHandler()->ProcessEvent(down);
    EXPECT_FALSE(f.picker->isPopupShown());
    EXPECT_EQ(f.picker->current().row(), 1);
}

// Page Up and Page Down move ten rows, kept within the rows.
TEST(GridPicker, PageKeysMoveTenRows)
{
    // Declared before the fixture so that it is destroyed after it: the picker still refers to
    // this model while the fixture closes the popup and destroys the frame.
    RefCountedGuardedPtr<modeltest::ListModel> many(new modeltest::ListModel);
    std::vector<modeltest::Row> rows;
    for (int i = 0; i < 25; ++i)
        rows.push_back({ String(("Row " + std::to_string(i)).c_str()), i });
    many->fill(rows);
    PickerFixture f;
    f.picker->setModel(many.get());
    f.picker->setCurrent(many->index(0, 0));
    f.picker->openPopup();
    ASSERT_TRUE(f.picker->isPopupShown());
    ASSERT_EQ(f.gridRow(), 0);
    // The rows run from 0 to 24 and each step continues from the last: 0, 10, 20, then 30 held at
    // 24, 14, 4, then -6 held at 0. The Down to row 1 makes the next page land on 11, so paging
    // counts from the selected row and not from fixed page starts.
    const struct
    {
        int key;
        int row;
    } steps[] = {
        { WXK_PAGEDOWN, 10 }, { WXK_NUMPAD_PAGEDOWN, 20 }, { WXK_PAGEDOWN, 24 }, { WXK_PAGEUP, 14 },
        { WXK_NUMPAD_PAGEUP, 4 }, { WXK_PAGEUP, 0 }, { WXK_DOWN, 1 }, { WXK_PAGEDOWN, 11 }, { WXK_UP, 10 },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.key);
        f.key(s.key, true);
        EXPECT_EQ(f.gridRow(), s.row);
    }
    EXPECT_EQ(f.picker->current().row(), 0) << "paging in the popup does not change the current index";
}

// Keys typed into the field while the popup is shown: only Enter announces the field's text.
TEST(GridPicker, EnterInTheFieldAnnouncesTheText)
{
    PickerFixture f;
    std::vector<std::string> entered;
    f.picker->textEntered.connect(nullptr, [&](const String& t) { entered.push_back(t.utf8_string()); });
    // Sends the key to the text field, not to the grid. While the popup is shown, the picker
    // passes the moving keys on to the list.
    auto type = [&](int code) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        f.picker->textField()->GetEventHandler()->ProcessEvent(event);
    };
    f.picker->setCurrent(f.model->index(0, 0));
    f.picker->openPopup();
    // The rows go 0, 1, 0, 1. Had Home stayed in the field as a caret move, the second Down would
    // have reached Gamma and Return would announce that instead of Beta.
    type(WXK_DOWN);
    type(WXK_HOME);
    type(WXK_DOWN);
    type('x');
    EXPECT_TRUE(entered.empty());
    type(WXK_RETURN);
    EXPECT_FALSE(f.picker->isPopupShown());
    EXPECT_EQ(entered, (std::vector<std::string> { "Beta" }));
    f.picker->openPopup();
    type(WXK_DOWN);
    type(WXK_ESCAPE);
    EXPECT_FALSE(f.picker->isPopupShown());
    EXPECT_EQ(entered.size(), 1u) << "Escape closes without announcing";
    // Escape left Beta as the current index, so the popup opens on row 1 again and one Down gives
    // Gamma. Had Escape taken its row, this would end on Delta.
    f.picker->openPopup();
    type(WXK_DOWN);
    type(WXK_NUMPAD_ENTER);
    EXPECT_EQ(entered, (std::vector<std::string> { "Beta", "Gamma" }));
}

// Enter in the field announces its text, with the popup closed or open (then after the grid's row
// was taken); other keys announce nothing.
TEST(GridPicker, EnterInTheFieldAnnouncesItsText)
{
    // One key sent to the field, with the state to start from and what is expected after it.
    // `open` puts the grid one row ahead of the field, so Beta or Gamma tells whether the grid's
    // row was taken.
    struct Case
    {
        const char* name;
        bool open;
        int key;
        const char* text; // the field's afterwards
        std::vector<std::string> announced;
    };
    const Case cases[] = {
        { "Return, closed", false, WXK_RETURN, "Beta", { "Beta" } },
        { "keypad Enter, closed", false, WXK_NUMPAD_ENTER, "Beta", { "Beta" } },
        { "Tab, closed", false, WXK_TAB, "Beta", {} },
        { "F4, closed", false, WXK_F4, "Beta", {} },
        { "Return, open", true, WXK_RETURN, "Gamma", { "Gamma" } },
        { "keypad Enter, open", true, WXK_NUMPAD_ENTER, "Gamma", { "Gamma" } },
        { "Escape, open", true, WXK_ESCAPE, "Beta", {} },
        { "Down, open", true, WXK_DOWN, "Beta", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each case, since the keys may leave a popup open or a different
        // current index behind.
        PickerFixture f;
        f.picker->setCurrent(f.model->index(1, 0));
        if (c.open) {
            f.key(WXK_DOWN, false); // opens on the next row
            ASSERT_TRUE(f.picker->isPopupShown());
            ASSERT_EQ(f.gridRow(), 2);
        }
        std::vector<std::string> announced;
        // Connected after the popup was opened, so that the key under test is the only source of
        // announcements.
        f.picker->textEntered.connect(nullptr, [&](const String& t) { announced.push_back(t.utf8_string()); });
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = c.key;
        f.picker->textField()->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(announced, c.announced);
        EXPECT_EQ(f.picker->textField()->getValue().utf8_string(), c.text);
    }
}

// With the completion list of a typed text listed, F4 in the field or on the picker itself opens the
// picker's list as with the completion list closed, and the completion list closes; the list's own
// keys (Down) stay with it.
TEST(GridPicker, F4OverTheCompletionListOpensThePicker)
{
    // Where the key goes and whether the picker's popup should open. The completion list is
    // expected to do the opposite, so exactly one of the two lists is shown afterwards.
    struct Case
    {
        const char* name;
        bool onField; ///< in the text field, else on the picker
        int key;
        bool opens;
    };
    const Case cases[] = {
        { "F4 in the field", true, WXK_F4, true },
        { "F4 on the picker", false, WXK_F4, true },
        { "Down in the field", true, WXK_DOWN, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickerFixture f;
        // Shows the completion list directly for the text "E", without typing into the field or
        // relying on the focus.
        f.picker->autoComplete()->showPopup(String("E"), f.picker->GetScreenRect());
        ASSERT_TRUE(f.picker->autoComplete()->isPopupShown());
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = c.key;
        if (c.onField)
            f.picker->textField()->GetEventHandler()->ProcessEvent(event);
        else
            f.picker->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(f.picker->isPopupShown(), c.opens);
        EXPECT_EQ(f.picker->autoComplete()->isPopupShown(), !c.opens);
        f.picker->autoComplete()->hidePopup();
    }
}

// While the popup is shown, Tab and Shift+Tab inside the picker step its row by one, stopping at the
// ends; a move to another window and a closed popup leave the rows alone.
TEST(GridPicker, NavigationKeysStepTheOpenPopupByOneRow)
{
    PickerFixture f;
    f.picker->setCurrent(f.model->index(2, 0));
    f.key(WXK_F4, false);
    ASSERT_TRUE(f.picker->isPopupShown());
    // Builds the event wxWidgets uses for moves between controls. `windowChange` marks a move to
    // another window, which the picker must not take as a row step.
    auto navigate = [&](bool forward, bool windowChange) {
        wxNavigationKeyEvent event;
        event.SetDirection(forward);
        event.SetWindowChange(windowChange);
        event.SetEventObject(f.picker);
        f.picker->GetEventHandler()->ProcessEvent(event);
    };
    // Moves the grid to row 3, away from the current row 2, so that a step counted from the
    // current index would give a wrong row.
    f.key(WXK_DOWN, true);
    ASSERT_EQ(f.gridRow(), 3);
    // Continuing from row 3, the rows go 2, 1, 2, stay at 2 for the window change, then 1, 0, held
    // at 0, and 1.
    const struct
    {
        const char* name;
        bool forward;
        bool windowChange;
        int row;
    } steps[] = {
        { "back", false, false, 2 },
        { "back again", false, false, 1 },
        { "forward", true, false, 2 },
        { "a window change moves no row", false, true, 2 },
        { "back", false, false, 1 },
        { "back", false, false, 0 },
        { "back stops at the first", false, false, 0 },
        { "forward", true, false, 1 },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        navigate(s.forward, s.windowChange);
        EXPECT_EQ(f.gridRow(), s.row);
        EXPECT_TRUE(f.picker->isPopupShown());
    }
    EXPECT_EQ(f.picker->current().row(), 2) << "stepping in the popup does not change the current index";
}

TEST(GridPicker, WheelNotchesAccumulate)
{
    PickerFixture f;
    f.picker->setCurrent(f.model->index(2, 0));
    // Negative rotation means down, towards higher rows. With a delta of 120, a rotation of 60 is
    // half a notch, which the picker must keep until the rest arrives.
    auto wheel = [&](int rotation) {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        f.picker->onMouseWheel(event);
    };
    wheel(-60);
    EXPECT_EQ(f.picker->current().row(), 2) << "half a notch does nothing yet";
    wheel(-60);
    EXPECT_EQ(f.picker->current().row(), 3) << "a notch down steps one row on";
    // Two notches up take row 3 to 1. The four notches after it would give -3 and are held at 0.
    wheel(240);
    EXPECT_EQ(f.picker->current().row(), 1);
    wheel(480);
    EXPECT_EQ(f.picker->current().row(), 0) << "kept within the rows";
}

// Down past the last row stops at it.
TEST(GridPicker, WheelStopsAtTheLastRow)
{
    PickerFixture f;
    f.picker->setCurrent(f.model->index(3, 0));
    wxMouseEvent event(wxEVT_MOUSEWHEEL);
    // Three notches down from row 3 would reach 6 and are held at 4, the last row. Sending the
    // same event again must leave it there.
    event.m_wheelRotation = -360;
    event.m_wheelDelta = 120;
    f.picker->onMouseWheel(event);
    EXPECT_EQ(f.picker->current().row(), 4);
    f.picker->onMouseWheel(event);
    EXPECT_EQ(f.picker->current().row(), 4);
}

// With the popup open the wheel scrolls its list by whole rows, never above the top, and leaves the
// current index.
TEST(GridPicker, WheelScrollsTheOpenPopup)
{
    PickerFixture f;
    std::vector<modeltest::Row> rows;
    for (int i = 0; i < 60; ++i)
        rows.push_back({ vork::String(("row " + std::to_string(i)).c_str()), i });
    f.model->fill(rows);
    f.picker->setCurrent(f.model->index(0, 0));
    f.key(WXK_F4, false);
    ASSERT_TRUE(f.picker->isPopupShown());
    pumpFor(30);
    AbstractModelGrid* grid = f.picker->grid();
    const int row = grid->rowRect(0).height;
    // A height of zero would make the comparisons below meaningless, so the test stops here.
    ASSERT_GT(row, 0);
    auto wheel = [&](int rotation) {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        f.picker->onMouseWheel(event);
        return grid->viewStartPixels().y;
    };
    const int top = grid->viewStartPixels().y;
    ASSERT_EQ(top, 0);
    const int two = wheel(-240);
    EXPECT_GT(two, 0);
    // The position may be off by about half a row: with rows of 20 pixels, two notches may end
    // anywhere from 29 to 51.
    EXPECT_LE(std::abs(two - 2 * row), row / 2 + 1);
    EXPECT_GT(wheel(-120), two);
    // Ten notches up are far more than the three scrolled down, so the view must stop exactly at
    // the top.
    EXPECT_EQ(wheel(1200), 0);
    EXPECT_EQ(f.picker->current().row(), 0);
}

// A context menu request on a closed picker opens its popup.
TEST(GridPicker, ContextMenuOpensThePopup)
{
    PickerFixture f;
    ASSERT_FALSE(f.picker->isPopupShown());
    wxContextMenuEvent event(wxEVT_CONTEXT_MENU, f.picker->GetId(), wxDefaultPosition);
    event.SetEventObject(f.picker);
    f.picker->GetEventHandler()->ProcessEvent(event);
    EXPECT_TRUE(f.picker->isPopupShown());
    // A second request leaves the open popup open; it does not toggle it.
    f.picker->GetEventHandler()->ProcessEvent(event);
    EXPECT_TRUE(f.picker->isPopupShown());
}

TEST(GridPicker, HidingClosesThePopup)
{
    PickerFixture f;
    f.picker->openPopup();
    ASSERT_TRUE(f.picker->isPopupShown());
    f.picker->Hide();
    EXPECT_FALSE(f.picker->isPopupShown());
}

TEST(ModelGridComboPopup, AdjustedSize)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "combo", wxPoint(40, 40));
    auto* combo = new ModelComboBox(frame);
    RefCountedGuardedPtr<modeltest::ListModel> model(new modeltest::ListModel);
    model->fill({ { "one", 1 }, { "two", 2 }, { "three", 3 } });
    combo->setModel(model.get());
    frame->Show();
    ModelGridComboPopup* popup = combo->gridPopup();
    // The expected sizes are built from the grid's own best size, so they hold whatever the
    // platform's font and row height are.
    const wxSize best = popup->grid()->GetBestSize();
    // `limit` is the height allowed by the two arguments: 10 is below 16, so 30 applies; 20 is
    // used as it is; 400 is cut to 25. The popup then takes the smaller of this and the grid's
    // best height plus 16.
    const struct
    {
        const char* name;
        int preferred;
        int maximum;
        int limit;
    } cases[] = {
        { "a preferred height below 16 uses the maximum", 10, 30, 30 },
        { "a preferred height of 16 or more below the maximum", 20, 300, 20 },
        { "a preferred height above the maximum uses the maximum", 400, 25, 25 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxSize size = popup->GetAdjustedSize(5, c.preferred, c.maximum);
        EXPECT_EQ(size.y, std::min(best.y + 16, c.limit));
        EXPECT_EQ(size.x, std::max(5, best.x + 2));
    }
    // The first argument is a minimum width, so a box wider than the grid stretches the popup.
    EXPECT_EQ(popup->GetAdjustedSize(5000, 10, 30).x, 5000);
    // choosing: hovering selects, the release chooses and tells the box
    int chosen = 0;
    popup->itemChosen.connect(nullptr, [&] { ++chosen; });
    // The search ignores case, and the value read back is the model's own spelling.
    popup->SetStringValue("TWO");
    EXPECT_EQ(popup->GetStringValue(), wxString("two"));
    combo->Popup();
    pumpFor(50);
    const wxRect row2 = popup->grid()->cellRect(2, 0);
    // A point inside the third row's cell, halfway down so that it cannot fall on a neighbouring
    // row.
    popup->onHover(wxPoint(row2.x + 3, row2.y + row2.height / 2));
    EXPECT_EQ(popup->GetStringValue(), wxString("three"));
    EXPECT_TRUE(popup->grid()->selection().contains(model->index(2, 0))) << "the hovered row's cells are selected";
    EXPECT_FALSE(popup->grid()->selection().contains(model->index(1, 0)));
    gui::wx::testing::saveScreenshot(popup->GetControl(), "model-combo-popup");
    // The release carries no position: it chooses the row that was hovered last, announces it once
    // and closes the popup.
    popup->onRelease();
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(popup->chosen().row(), 2);
    EXPECT_TRUE(popup->grid()->selection().contains(model->index(2, 0)));
    EXPECT_FALSE(combo->IsPopupShown());
    frame->Destroy();
}

// The popup's wheel scrolls whole rows; an event without a delta counts 120 to the notch.
TEST(ModelGridComboPopup, WheelScrollsWholeRows)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "combo wheel", wxPoint(40, 40));
    auto* combo = new ModelComboBox(frame);
    RefCountedGuardedPtr<modeltest::ListModel> model(new modeltest::ListModel);
    std::vector<modeltest::Row> rows;
    for (int i = 0; i < 60; ++i)
        rows.push_back({ String(("Row " + std::to_string(i)).c_str()), i });
    model->fill(rows);
    combo->setModel(model.get());
    frame->Show();
    ModelGridComboPopup* popup = combo->gridPopup();
    combo->Popup();
    pumpFor(50);
    ModelGrid* grid = popup->grid();
    const int rowHeight = grid->rowRect(0).height;
    ASSERT_GT(rowHeight, 0);
    // Starts ten rows down so that the steps can go either way without meeting the top.
    grid->scrollTo(wxPoint(0, 10 * rowHeight));
    ASSERT_EQ(grid->viewStartPixels().y, 10 * rowHeight);
    // The top row goes from 10 to 9, 11, 11, 10, 9 and 10. The two halves of 60 add up to one
    // notch, a rotation of 40 is a full notch when the delta is 40, and a zero or negative delta
    // is replaced by 120.
    const struct
    {
        const char* name;
        int rotation;
        int delta;
        int row;
    } steps[] = {
        { "a notch up without a delta", 120, 0, 9 },
        { "two notches down", -240, 120, 11 },
        { "half a notch waits", 60, 120, 11 },
        { "the other half", 60, 120, 10 },
        { "a notch of 40", 40, 40, 9 },
        { "a negative delta counts 120", -120, -5, 10 },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        popup->onWheel(s.rotation, s.delta);
        // Compared exactly, unlike in the picker's test: after each step the view must start on a
        // row's upper edge.
        EXPECT_EQ(grid->viewStartPixels().y, s.row * rowHeight);
    }
    combo->Dismiss();
    frame->Destroy();
}

} // namespace
} // namespace vork::gui::wx
