// UI actions and the action handler: labels and accelerators, change marks, triggers, menu items,
// AUI tools, batched refreshes, a shortcut pressed on the keyboard, the handler's dispatch rules and
// the grey and highlighted forms of icons.
#include "vork/gui/action_handler.h"
#include "vork/gui/ui_action.h"

#include "testing/testsupport.h"
#include "vork/base/exception.h"
#include "vork/gui/help.h"
#include "vork/gui/menu.h"
#include "vork/gui/tests/gui_test_app.h"
#include "vork/gui/window_help.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <utility>
#include <wx/aui/auibar.h>
#include <wx/aui/framemanager.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cmath>
#include <vector>

namespace {

using namespace vork::gui::wx;
using vork::String;

// UiAction objects are driven here against the one shared ActionHandler, and what reaches menus,
// tool bars, accelerator tables and bitmaps is checked. Setters mark an action as changed; the
// widgets follow on a later refresh, run by the event loop inside settle() or at once by
// handler().refresh(). The handler outlives the tests, so several of them let pending refreshes
// run before counting new ones, and attached windows are detached again. Triggers go the other
// way: an event arrives with a command id, the handler looks up the action for it, and the
// action's toggled signal fires.
ActionHandler& handler()
{
    return ActionHandler::instance();
}

// Lets every queued refresh run.
void settle()
{
    // The condition never becomes true, so the loop pumps until its limit of 30 runs out. That is
    // the expected end, which is why the result is ignored.
    qor::testing::pumpUntil([] { return false; }, 30);
}

TEST(UiAction, PlainLabelsAndAccelerators)
{
    struct Case
    {
        const char* label;
        const char* plain;
        int modifiers;
        int key;
    };
    // The part after the tab is the key, the part before it the text. In the text "&&" stands for
    // one ampersand and a single "&" is dropped, so "A&&B&C" becomes "A&BC". A key text that
    // cannot be read leaves key code 0 but still keeps the label before the tab.
    const Case cases[] = {
        { "&Save\tCtrl+S", "Save", wxACCEL_CTRL, 'S' },
        { "Fish && Chips", "Fish & Chips", 0, 0 },
        { "A&&B&C\tAlt+Shift+F5", "A&BC", wxACCEL_ALT | wxACCEL_SHIFT, WXK_F5 },
        { "&Open", "Open", 0, 0 },
        { "Broken\tNoSuchKey+", "Broken", 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        UiAction action;
        // No owner window is needed to parse a label, so the owner is null here.
        action.setup(nullptr, c.label);
        EXPECT_EQ(action.plainLabel(), String(c.plain));
        // Without a tool tip of its own the action answers with its plain label.
        EXPECT_EQ(action.toolTipText(), String(c.plain));
        EXPECT_EQ(action.accelerator().keyCode, c.key);
        // Key code 0 means that there is no accelerator, so the modifiers and the command id are
        // compared only for labels that carry a key.
        if (c.key) {
            EXPECT_EQ(action.accelerator().modifiers, c.modifiers);
            EXPECT_EQ(action.accelerator().commandId, action.id());
        }
        // Nothing has replaced the key from the label yet, so the default and the current
        // accelerator are equal.
        EXPECT_EQ(action.defaultAccelerator(), action.accelerator());
    }
}

TEST(UiAction, SettersMarkChangesOnlyForNewValues)
{
    UiAction action;
    action.setup(nullptr, "&Save\tCtrl+S", "Saves");
    // Setup itself leaves the action marked. The marks are cleared next, or they would hide
    // whether the setters below add any.
    EXPECT_TRUE(action.flags() & UiAction::AppearanceChanged);
    action.clearChangedMarks();
    action.setLabel("&Save\tCtrl+S");
    action.setStatusText("Saves");
    // This is the key that setup already read from the label, so it counts as no new value.
    action.setAccelerator(wxACCEL_CTRL, 'S');
    // The mask picks out the two change marks, so that other bits in the flags cannot upset the
    // comparison.
    EXPECT_EQ(action.flags() & (UiAction::AppearanceChanged | UiAction::StateChanged), 0u);
    // A new label sets both marks, while the enabled state further down sets the state mark alone.
    action.setLabel("Save &as");
    EXPECT_EQ(action.plainLabel(), String("Save as"));
    EXPECT_EQ(action.flags() & (UiAction::AppearanceChanged | UiAction::StateChanged),
        UiAction::AppearanceChanged | UiAction::StateChanged);
    action.clearChangedMarks();
    action.setIcon(Icon()); // icons always count as changed
    EXPECT_TRUE(action.flags() & UiAction::AppearanceChanged);
    action.clearChangedMarks();
    action.setEnabled(false);
    EXPECT_EQ(action.flags() & (UiAction::AppearanceChanged | UiAction::StateChanged),
        unsigned(UiAction::StateChanged));
    EXPECT_FALSE(action.isEnabled());
    // A tool tip given explicitly takes the place of the plain label, which would be "Save as" by
    // now.
    action.setToolTip("Write it");
    EXPECT_EQ(action.toolTipText(), String("Write it"));
    settle();
}

TEST(UiAction, TriggerAndCheckedState)
{
    // Neither action in this test is given a label or an owner: triggering does not depend on
    // setup().
    UiAction plain;
    std::vector<bool> seen;
    plain.toggled.connect(nullptr, [&](bool checked, ActionEventArgs& args) {
        seen.push_back(checked);
        EXPECT_EQ(args.action, &plain);
    });
    ActionEventArgs args(&plain);
    plain.trigger(args);
    // An action that is not checkable still fires the signal when triggered, with false as its
    // checked value.
    EXPECT_EQ(seen, std::vector<bool> { false });

    UiAction toggle;
    toggle.setCheckable();
    std::vector<bool> states;
    toggle.toggled.connect(nullptr, [&](bool checked, ActionEventArgs&) { states.push_back(checked); });
    ActionEventArgs t(&toggle);
    toggle.trigger(t);
    toggle.trigger(t);
    toggle.setChecked(true);
    toggle.setChecked(true); // no change, no signal
    // The action starts unchecked, so the two triggers send true and false. The first
    // setChecked(true) sends true again and the second finds nothing to change: four calls, three
    // signals. Setting the state from code signals just as a trigger does.
    EXPECT_EQ(states, (std::vector<bool> { true, false, true }));
    EXPECT_TRUE(toggle.isChecked());
    settle();
}

// The gate is asked before every trigger: while it answers false nothing runs, a checkable action
// keeps its state and the arguments say the action was held; answering true lets it run.
TEST(UiAction, AGateThatAnswersNoHoldsTheTrigger)
{
    // Both kinds run the same steps, because holding a trigger has to protect the checked state as
    // well as keep the signal from firing.
    for (const bool checkable : { false, true }) {
        SCOPED_TRACE(checkable ? "checkable" : "plain");
        UiAction action;
        if (checkable)
            action.setCheckable();
        int runs = 0;
        action.toggled.connect(nullptr, [&](bool, ActionEventArgs&) { ++runs; });
        bool open = false;
        int asked = 0;
        // The gate captures its answer by reference, so changing the variable later opens the same
        // gate without setting a new one.
        action.setGate([&] {
            ++asked;
            return open;
        });
        ActionEventArgs held(&action);
        // The flag starts as true, so the check below proves that a held trigger clears it rather
        // than just leaving it alone.
        held.handled = true;
        action.trigger(held);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(runs, 0);
        EXPECT_TRUE(held.held);
        EXPECT_FALSE(held.handled);
        EXPECT_FALSE(action.isChecked());
        open = true;
        ActionEventArgs ran(&action);
        // It is preset again for the opposite check: a trigger that runs leaves the flag as it
        // was.
        ran.handled = true;
        action.trigger(ran);
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(runs, 1);
        EXPECT_FALSE(ran.held);
        EXPECT_TRUE(ran.handled);
        // After one trigger that ran, the checkable action is checked and the plain one is not,
        // which is exactly the value of the loop variable.
        EXPECT_EQ(action.isChecked(), checkable);
    }
    settle();
}

TEST(UiAction, MenuItemsCallBackThroughTheHandler)
{
    // The frame is created with new and ended with Destroy(), as wxWidgets wants for top-level
    // windows: they are deleted later, once their pending events are done.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "actions");
    int triggered = 0;
    {
        // The action is declared before the menu, so at the end of the block the menu goes first.
        // The block also ends before the frame, the action's owner, is destroyed.
        UiAction save;
        save.setup(frame, "&Save\tCtrl+S", "Saves the project");
        save.setMenuHelp("Save it");
        save.toggled.connect(nullptr, [&](bool, ActionEventArgs&) { ++triggered; });
        MenuPopup menu;
        MenuItem* item = save.addToPopup(menu);
        EXPECT_EQ(item->GetId(), save.id());
        EXPECT_EQ(item->GetItemLabel(), wxString("&Save\tCtrl+S"));
        // The item's help is the status text given to setup, even though a separate menu help was
        // set as well.
        EXPECT_EQ(item->GetHelp(), wxString("Saves the project"));
        // The event is sent straight through the menu, so the popup need not be shown on screen
        // for the action to be triggered.
        menu.SendEvent(save.id());
        EXPECT_EQ(triggered, 1);
        EXPECT_EQ(handler().currentId(), save.id());

        save.setEnabled(false);
        // The disabled state reaches the menu with the refresh and not with the setter, so the
        // loop has to run before the menu is asked.
        settle();
        EXPECT_FALSE(menu.IsEnabled(save.id()));
        // From here the item is looked up by id again instead of through the earlier pointer,
        // because a refresh can take an item out of the menu and put one back.
        save.setLabel("&Store\tCtrl+T");
        settle();
        // the accelerator comes from the label at setup only
        EXPECT_EQ(menu.FindItem(save.id())->GetItemLabel(), wxString("&Store\tCtrl+S"));

        // a checkable action without an icon is a check item
        UiAction grid;
        // This action is declared after the menu and so is destroyed before it, while the menu
        // still holds its item.
        grid.setup(frame, "Show &grid");
        grid.setCheckable();
        grid.setChecked(true);
        MenuItem* gridItem = grid.addToMenu(menu);
        EXPECT_TRUE(gridItem->IsCheckable());
        EXPECT_TRUE(gridItem->IsChecked());
        settle();
    }
    // the action is gone: an item that outlived it does nothing
    EXPECT_FALSE(handler().triggerFromMenu(-12345));
    frame->Destroy();
}

TEST(UiAction, ManyChangesOneRefresh)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "batch");
    UiAction a, b;
    a.setup(frame, "A");
    b.setup(frame, "B");
    MenuPopup menu;
    a.addToPopup(menu);
    b.addToPopup(menu);
    // Setup and adding to the menu ask for refreshes of their own. They have to run before the
    // count is taken, or the changes below would join one already pending.
    settle();
    const int before = handler().postedRefreshes();
    // The last round is i = 19: the label ends as "A 19", 19 % 2 is 1 so the second action ends
    // disabled, and its status is "status 19".
    for (int i = 0; i < 20; ++i) {
        a.setLabel(String::Format("A %d", i));
        b.setEnabled(i % 2 == 0);
        b.setStatusText(String::Format("status %d", i));
    }
    // The first real change posts the refresh and the later ones find it pending, whichever of the
    // two actions they touch.
    EXPECT_EQ(handler().postedRefreshes(), before + 1);
    settle();
    // The widgets take the values that hold when the refresh runs; the ones in between never have
    // to reach them.
    EXPECT_EQ(menu.FindItem(a.id())->GetItemLabel(), wxString("A 19"));
    EXPECT_FALSE(menu.IsEnabled(b.id()));
    EXPECT_EQ(menu.FindItem(b.id())->GetHelp(), wxString("status 19"));
    frame->Destroy();
}

TEST(ActionHandler, StateRefreshRequestsShareOneEvent)
{
    // Creating an action registers it with the handler, which by itself can leave a refresh
    // pending.
    UiAction a;
    handler().refresh(); // nothing pending from the registration
    // The direct refresh does the work, and pumping then takes any event already posted off the
    // queue, so that counting starts from a quiet handler.
    settle();
    const int before = handler().postedRefreshes();
    handler().requestStateRefresh();
    handler().requestStateRefresh();
    EXPECT_EQ(handler().postedRefreshes(), before + 1);
    handler().requestFullRefresh(); // after a state request: a second event, which finds nothing to do
    EXPECT_EQ(handler().postedRefreshes(), before + 2);
    settle();
}

TEST(ActionHandler, ShortcutFromTheKeyboard)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "shortcut", wxPoint(80, 80), wxSize(300, 200));
    auto* field = new wxTextCtrl(frame, wxID_ANY, "");
    // Attaching is what lets the handler see the frame's command events; the key press arrives as
    // such an event.
    handler().attachWindow(frame);
    UiAction save;
    save.setup(frame, "&Save\tCtrl+S", "Saves");
    int triggered = 0;
    save.toggled.connect(nullptr, [&](bool, ActionEventArgs& args) {
        ++triggered;
        EXPECT_NE(args.event, nullptr); // from the command event of the owner
    });
    // Refreshing directly puts the key into the frame's accelerator table now, without waiting for
    // the event loop.
    handler().refresh();
    ASSERT_TRUE(frame->GetAcceleratorTable()->IsOk());
    // Simulated keys go to whatever window has the keyboard, so the test stops here if the field
    // cannot get the focus.
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(field));
    wxUIActionSimulator sim;
    sim.Char('s', wxMOD_CONTROL);
    // The key press travels through the system's input queue, so the trigger comes some time later
    // and has to be waited for.
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return triggered == 1; }));
    vork::gui::wx::testing::saveScreenshot(frame, "ui-action-shortcut");
    // The handler lives on after the frame, so the window is detached while it still exists.
    handler().detachWindow(frame);
    frame->Destroy();
}

TEST(ActionHandler, DispatchRules)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "dispatch");
    // Two actions share one id on purpose. The first is held by a pointer so that it can be
    // destroyed while the second stays registered.
    auto first = std::make_unique<UiAction>(5700);
    UiAction second(5700);
    EXPECT_EQ(handler().findAction(5700), &second); // the one registered last
    // Removing the older action must not take the newer one's entry for the same id with it.
    first.reset();
    EXPECT_EQ(handler().findAction(5700), &second);

    int triggered = 0, mode = -1;
    second.toggled.connect(nullptr, [&](bool, ActionEventArgs& args) {
        ++triggered;
        mode = args.mode;
    });
    handler().attachWindow(frame);
    // Attachments are counted: the second call asks for a second detachment, but it must not make
    // one event trigger the action twice.
    handler().attachWindow(frame);
    wxCommandEvent command(wxEVT_MENU, 5700);
    // ProcessEvent() handles the event before it returns, so the count can be checked without
    // running the loop.
    frame->GetEventHandler()->ProcessEvent(command);
    EXPECT_EQ(triggered, 1);
    handler().detachWindow(frame); // attached twice: still attached
    wxCommandEvent again(wxEVT_MENU, 5700);
    frame->GetEventHandler()->ProcessEvent(again);
    EXPECT_EQ(triggered, 2);

    // a drop-down action: the menu event is consumed, the drop-down event triggers it
    second.setDropDown(true);
    wxCommandEvent consumed(wxEVT_MENU, 5700);
    EXPECT_TRUE(frame->GetEventHandler()->ProcessEvent(consumed));
    EXPECT_EQ(triggered, 2);
    wxAuiToolBarEvent arrow(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, 5700);
    // The flag tells a click on the arrow from one on the body of the tool. The action sees the
    // difference as mode 2 for the arrow and mode 0 for the body.
    arrow.SetDropDownClicked(true);
    frame->GetEventHandler()->ProcessEvent(arrow);
    EXPECT_EQ(triggered, 3);
    EXPECT_EQ(mode, 2);
    wxAuiToolBarEvent body(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, 5700);
    // This is the fourth trigger: two came from menu events, one from the arrow and one from the
    // body.
    frame->GetEventHandler()->ProcessEvent(body);
    EXPECT_EQ(mode, 0);

    // an unknown id goes on to the window's own handlers
    int own = 0;
    frame->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++own; }, 5701);
    wxCommandEvent unknown(wxEVT_MENU, 5701);
    frame->GetEventHandler()->ProcessEvent(unknown);
    EXPECT_EQ(own, 1);

    handler().detachWindow(frame); // the last detachment: events pass untouched
    wxCommandEvent untouched(wxEVT_MENU, 5700);
    frame->GetEventHandler()->ProcessEvent(untouched);
    EXPECT_EQ(triggered, 4);
    frame->Destroy();
}

TEST(ActionHandler, AcceleratorTablesFollowTheActions)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "accelerators");
    {
        // The action lives only inside this block; its end takes away the frame's one key.
        UiAction zoom;
        zoom.setup(frame, "&Zoom\tCtrl+Z");
        // The table is built by the refresh from the actions that have this frame as owner.
        handler().refresh();
        ASSERT_NE(frame->GetAcceleratorTable(), nullptr);
        EXPECT_TRUE(frame->GetAcceleratorTable()->IsOk());
    }
    handler().refresh(); // no action with a key is left: the window keeps its table
    EXPECT_TRUE(frame->GetAcceleratorTable()->IsOk());
    frame->Destroy();
}

TEST(ActionHandler, WindowUpdateLocksNest)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "locks");
    {
        // A lock on a null window is allowed and does not count as a level of nesting.
        WindowUpdateLock none(nullptr);
        EXPECT_EQ(WindowUpdateLock::nesting(), 0);
        WindowUpdateLock outer(frame);
        EXPECT_TRUE(frame->IsFrozen());
        {
            WindowUpdateLock inner(frame);
            // Both locks on the frame count, so the depth is 2 here and returns to 0 once the
            // outer one is gone as well.
            EXPECT_EQ(WindowUpdateLock::nesting(), 2);
        }
        // The end of the inner lock undoes only its own freeze. Thawing the frame completely here
        // would let it repaint in the middle of the outer update.
        EXPECT_TRUE(frame->IsFrozen());
    }
    EXPECT_FALSE(frame->IsFrozen());
    EXPECT_EQ(WindowUpdateLock::nesting(), 0);
    frame->Destroy();
}

TEST(UiAction, AuiToolbarTools)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "toolbar", wxPoint(60, 60), wxSize(300, 100));
    auto* toolbar = new wxAuiToolBar(frame, wxID_ANY);
    wxImage image(16, 16);
    image.SetRGB(wxRect(0, 0, 16, 16), 30, 90, 200);
    const Icon icon = IconSourceScaled::create(wxBitmap(image));
    {
        // The actions go out of scope at the end of this block, before the frame and with it the
        // tool bar is destroyed.
        UiAction grid;
        grid.setup(frame, "Show &grid", "Shows the grid", icon);
        grid.setCheckable();
        grid.setDropDown(true);
        grid.setChecked(true);
        wxAuiToolBarItem* tool = grid.addToToolBar(toolbar);
        ASSERT_NE(tool, nullptr);
        // The tool gets the plain label without the "&" mark. The short help falls back to the
        // same text and the long help is the status text.
        EXPECT_EQ(tool->GetLabel(), wxString("Show grid"));
        EXPECT_EQ(tool->GetShortHelp(), wxString("Show grid"));
        EXPECT_EQ(tool->GetLongHelp(), wxString("Shows the grid"));
        EXPECT_EQ(tool->GetKind(), wxITEM_CHECK);
        EXPECT_FALSE(tool->HasDropDown()); // checkable tools never get one
        EXPECT_TRUE(tool->GetState() & wxAUI_BUTTON_STATE_CHECKED);

        // A fixed id lets the tool be found again in the bar after a refresh.
        UiAction more(5800);
        more.setup(frame, "More");
        more.setDropDown(true);
        more.setEnabled(false);
        wxAuiToolBarItem* moreTool = more.addToToolBar(toolbar);
        EXPECT_TRUE(moreTool->HasDropDown());
        // State set before the tool is added shows at once; a change made afterwards has to wait
        // for a refresh.
        EXPECT_TRUE(moreTool->GetState() & wxAUI_BUTTON_STATE_DISABLED);
        EXPECT_FALSE(moreTool->GetBitmapBundle().IsOk()); // no icon, no bitmap
        more.setEnabled(true);
        settle();
        EXPECT_FALSE(toolbar->FindTool(5800)->GetState() & wxAUI_BUTTON_STATE_DISABLED);
        // The handler must let go of the tool bar while it still exists, since destroying the
        // frame deletes its child windows too.
        handler().removeAuiToolbar(toolbar);
    }
    settle();
    frame->Destroy();
}

TEST(UiAction, WidgetToolbarItem)
{
    wxImage image(8, 8);
    image.SetRGB(wxRect(0, 0, 8, 8), 255, 255, 255);
    // Alpha is added, and the bitmap made 32 bits deep, so that the disabled form can show its
    // reduced opacity.
    image.InitAlpha();
    UiAction action;
    action.setup(nullptr, "&Run\tF5", "Runs it", IconSourceScaled::create(wxBitmap(image, 32)));
    action.setCheckable();
    action.setChecked(true);
    action.setEnabled(false);
    ToolBarItem item;
    action.fillToolItem(item);
    EXPECT_EQ(item.label, String("Run"));
    EXPECT_EQ(item.longHelp, String("Runs it"));
    EXPECT_TRUE(item.checkable);
    EXPECT_TRUE(item.checked);
    EXPECT_FALSE(item.enabled);
    // Converting an invalid bitmap would fail, so the test stops here if no disabled bitmap was
    // made.
    ASSERT_TRUE(item.disabledBitmap.IsOk());
    wxImage grey = item.disabledBitmap.ConvertToImage();
    // The icon is opaque white, and 126 is the alpha that the table in the DisabledForm test
    // expects for such a pixel.
    EXPECT_EQ(grey.GetAlpha(0, 0), 126);
    settle();
}

// Premultiplied channels of a pixel.
std::array<int, 4> premultiplied(const wxImage& image, int x, int y)
{
    // An image without an alpha channel counts as fully opaque.
    const int a = image.HasAlpha() ? image.GetAlpha(x, y) : 255;
    // The division truncates: 75 at alpha 126 gives 9450 / 255 = 37.06, so 37. At alpha 0 any
    // colour becomes 0, so the meaningless colour of a transparent pixel cannot fail a comparison.
    auto p = [a](int c) { return c * a / 255; };
    return { p(image.GetRed(x, y)), p(image.GetGreen(x, y)), p(image.GetBlue(x, y)), a };
}

// Builds the smallest bitmap with real transparency. The alpha channel has to exist before a value
// can be set in it, and the depth of 32 carries it over into the bitmap.
wxBitmap onePixel(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    wxImage image(1, 1);
    image.SetRGB(0, 0, r, g, b);
    image.InitAlpha();
    image.SetAlpha(0, 0, a);
    return wxBitmap(image, 32);
}

TEST(ActionBitmaps, DisabledForm)
{
    struct Case
    {
        const char* name;
        wxBitmap source;
        std::array<int, 4> expected; // premultiplied, worked out by hand
    };
    // Red works out like the rows explained below: 0.299 * 255 = 76.2, so 76, and the same factor
    // of about 0.496 gives 37.7, so 37. The factor applies to alpha too: 255 becomes 126 and 128
    // becomes 63. The three colour values are equal in each row, since the result is grey.
    const Case cases[] = {
        { "opaque white", onePixel(255, 255, 255, 255), { 126, 126, 126, 126 } },
        { "opaque red", onePixel(255, 0, 0, 255), { 37, 37, 37, 126 } },
        // grey 0.587 * 255 + 0.114 * 15 = 151.4: 151, scaled 74.9, so 74
        { "opaque green with a little blue", onePixel(0, 255, 15, 255), { 74, 74, 74, 126 } },
        // grey 0.587 * 50 + 0.114 * 255 = 58.4: 58, scaled 28.8, so 28
        { "opaque blue with a little green", onePixel(0, 50, 255, 255), { 28, 28, 28, 126 } },
        { "half-transparent white", onePixel(255, 255, 255, 128), { 63, 63, 63, 63 } },
        { "transparent", onePixel(10, 20, 30, 0), { 0, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(premultiplied(disabledBitmap(c.source).ConvertToImage(), 0, 0), c.expected);
    }
    // An invalid bitmap gives an invalid one back instead of failing, so an action without an icon
    // needs no special case.
    EXPECT_FALSE(disabledBitmap(wxBitmap()).IsOk());

    // the mask's transparent pixels stay transparent
    wxImage masked(2, 1);
    masked.SetRGB(0, 0, 255, 0, 255);
    masked.SetRGB(1, 0, 255, 255, 255);
    // Only the first pixel has exactly the mask colour; the second differs in its green value and
    // stays visible.
    masked.SetMaskColour(255, 0, 255);
    const wxImage out = disabledBitmap(wxBitmap(masked)).ConvertToImage();
    EXPECT_EQ(premultiplied(out, 0, 0), (std::array<int, 4> { 0, 0, 0, 0 }));
    EXPECT_EQ(premultiplied(out, 1, 0), (std::array<int, 4> { 126, 126, 126, 126 }));
}

TEST(ActionBitmaps, CheckedLook)
{
    wxImage clear(4, 4);
    clear.InitAlpha();
    // The picture is made fully transparent first and gets one opaque white pixel at (2, 2), so
    // the frame and the fill can be seen by themselves everywhere else.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            clear.SetAlpha(x, y, 0);
    clear.SetRGB(wxRect(0, 0, 4, 4), 0, 0, 0);
    clear.SetRGB(2, 2, 255, 255, 255);
    clear.SetAlpha(2, 2, 255);
    const wxImage look = checkedLookBitmap(wxBitmap(clear, 32)).ConvertToImage();
    // One step of difference per channel is allowed, because converting to premultiplied values
    // and back can round.
    auto near = [](std::array<int, 4> a, std::array<int, 4> b) {
        for (int i = 0; i < 4; ++i)
            if (std::abs(a[i] - b[i]) > 1)
                return false;
        return true;
    };
    EXPECT_TRUE(near(premultiplied(look, 0, 0), { 0x23, 0x41, 0x73, 0xAF })); // border
    // In a 4 by 4 picture the edge is where x or y is 0 or 3. The points take one from each side
    // and a corner: (1, 0) top, (0, 2) left, (3, 1) right, (2, 3) bottom.
    for (const auto [x, y] : { std::pair { 1, 0 }, { 0, 2 }, { 3, 1 }, { 2, 3 }, { 3, 3 } }) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_TRUE(near(premultiplied(look, x, y), { 0x23, 0x41, 0x73, 0xAF })) << "every edge pixel is border";
    }
    // (1, 1) lies inside the border where the icon is transparent, so the fill alone is seen.
    EXPECT_TRUE(near(premultiplied(look, 1, 1), { 0x06, 0x0B, 0x14, 0x1F })); // fill
    EXPECT_TRUE(near(premultiplied(look, 2, 2), { 255, 255, 255, 255 })); // the icon over it
}

// A checkable action with an icon shows its state through the menu item's picture: the icon while
// unchecked, the checked look of it (or the checked icon given) while checked.
TEST(UiAction, CheckedIconInTheMenu)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "actions");
    wxImage dot(16, 16);
    dot.SetRGB(wxRect(0, 0, 16, 16), 255, 0, 0);
    dot.InitAlpha();
    // Only the pixel at (8, 8) is opaque. The corner therefore has alpha 0 on the bare icon, and
    // anything else there comes from the checked look.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            dot.SetAlpha(x, y, x == 8 && y == 8 ? 255 : 0);
    // This icon has no alpha channel, so it is opaque right to its corners and differs from the
    // dot in its centre colour.
    wxImage blue(16, 16);
    blue.SetRGB(wxRect(0, 0, 16, 16), 0, 0, 255);
    const Icon dotIcon = IconSourceScaled::create(wxBitmap(dot, 32));
    const wxImage look = checkedLookBitmap(dotIcon.bitmap(100)).ConvertToImage();
    ASSERT_TRUE(look.HasAlpha());
    // If the look had a transparent corner too, the corner checks below could not tell checked
    // from unchecked.
    ASSERT_GT(look.GetAlpha(0, 0), 0);
    // the corner's alpha: none on the bare icon, the look's frame when checked
    auto corner = [](MenuItem* item) {
        const wxImage image = item->GetBitmap().ConvertToImage();
        return image.HasAlpha() ? int(image.GetAlpha(0, 0)) : 255;
    };
    auto centre = [](MenuItem* item) {
        const wxImage image = item->GetBitmap().ConvertToImage();
        return wxColour(image.GetRed(8, 8), image.GetGreen(8, 8), image.GetBlue(8, 8));
    };
    {
        MenuPopup menu;
        UiAction plain;
        plain.setup(frame, "Plain", String(), dotIcon);
        plain.setCheckable();
        MenuItem* item = plain.addToMenu(menu);
        // With an icon the item is not a check item: the state is in the picture.
        EXPECT_FALSE(item->IsCheckable());
        EXPECT_EQ(corner(item), 0);
        plain.setChecked(true);
        // Adding the action again makes an item from its present state, so no refresh is needed
        // before looking.
        EXPECT_EQ(corner(plain.addToMenu(menu)), look.GetAlpha(0, 0));

        UiAction own;
        own.setup(frame, "Own", String(), dotIcon);
        own.setCheckable();
        own.setCheckedIcon(IconSourceScaled::create(wxBitmap(blue)));
        EXPECT_EQ(corner(own.addToMenu(menu)), 0);
        own.setChecked(true);
        // The checked icon given is used instead of the look made from the normal icon, so the
        // centre is blue and not red.
        EXPECT_EQ(centre(own.addToMenu(menu)), wxColour(0, 0, 255));

        // a checked action that cannot be checked keeps its icon
        UiAction never;
        never.setup(frame, "Never", String(), dotIcon);
        never.setChecked(true);
        EXPECT_EQ(corner(never.addToMenu(menu)), 0);
        settle();
    }
    frame->Destroy();
}

TEST(WindowHelp, WindowsAndActions)
{
    // The texts are written through the reference into the shared entry, where the lookups by the
    // same id below find them.
    HelpEntry& entry = helpEntryFor("tool.zoom.in");
    entry.title = "Zoom &in";
    entry.tip = "Zooms in";
    entry.status = "Zooms in on the screen";
    auto* frame = new wxFrame(nullptr, wxID_ANY, "help");
    auto* button = new wxButton(frame, wxID_ANY, "x");
    setWindowHelp("tool.zoom.in", button);
    EXPECT_EQ(button->GetToolTipText(), wxString("Zooms in"));
    EXPECT_EQ(button->GetLabel(), wxString("Zoom &in"));
    // A null window is accepted for an id that exists, and nothing happens.
    setWindowHelp("tool.zoom.in", nullptr);
    try {
        setWindowHelp("tool.unknown", button);
        ADD_FAILURE() << "no exception";
    } catch (const vork::HelpIdNotFoundException& e) {
        // The message names the id that was asked for, so a missing help text can be traced to its
        // caller.
        EXPECT_EQ(std::string(e.what()), "Help ID not found: tool.unknown");
    }
    UiAction action;
    applyHelp("tool.zoom.in", action);
    // For an action the tip becomes the menu help and the longer status text goes to the status
    // bar text.
    EXPECT_EQ(action.menuHelp(), String("Zooms in"));
    EXPECT_EQ(action.statusText(), String("Zooms in on the screen"));
    EXPECT_EQ(action.helpId(), String("tool.zoom.in"));
    EXPECT_THROW(applyHelp("tool.unknown", action), vork::HelpIdNotFoundException);
    frame->Destroy();
    settle();
}

// An action's menu item keeps its place in the menu when a refresh puts it back.
TEST(UiAction, ARefreshedItemKeepsItsPlaceInTheMenu)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "order");
    // The first, the middle and the last item are changed in turn, since putting an item back at
    // the end would go unnoticed for the last one.
    for (int changed = 0; changed < 3; ++changed) {
        SCOPED_TRACE(changed);
        UiAction actions[3];
        MenuPopup menu;
        for (int i = 0; i < 3; ++i) {
            actions[i].setup(frame, String::Format("Item %d", i));
            actions[i].addToPopup(menu);
        }
        // The refreshes from setup and adding are done first, so the next one handles only the
        // changed action.
        settle();
        actions[changed].setLabel("Renamed");
        actions[changed].setEnabled(false);
        settle();
        // The ids are read in menu order and compared with the order in which the actions were
        // added.
        std::vector<int> ids;
        for (auto node = menu.GetMenuItems().GetFirst(); node; node = node->GetNext())
            ids.push_back(node->GetData()->GetId());
        EXPECT_EQ(ids, (std::vector<int> { actions[0].id(), actions[1].id(), actions[2].id() }));
        // Order alone would not show that the refresh happened, so the new label must also stand
        // at the changed position.
        EXPECT_EQ(menu.FindItemByPosition(std::size_t(changed))->GetItemLabel(), wxString("Renamed"));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(menu.IsEnabled(actions[i].id()), i != changed);
    }
    frame->Destroy();
}

} // namespace
