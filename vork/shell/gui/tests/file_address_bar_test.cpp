// The file address bar under a real display: which segments a width shows, clicks and presses on
// labels and chevrons, the sub-folder menus, edit mode with completions, Enter and focus, and the
// drop-down list's keys; the bar's look against a golden image.
#include "vork/shell/gui/file_address_bar.h"

#include "platform/shell/shell.h"
#include "testing/testsupport.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/auto_complete.h"
#include "vork/gui/scrolled_menu.h"
#include "vork/gui/transient_window.h"
#include "vork/model/model.h"
#include "vork/model/standard_item_model.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace vork;
using namespace vork::gui::wx;
using qor::testing::pumpFor;
using qor::testing::pumpUntil;
namespace fs = std::filesystem;
using Kind = FileAddressBarPartKind;

// Drives a live FileAddressBar with simulated mouse and keyboard input and compares its state and
// its emitted paths with a folder tree on disk. Most tests build a Scene, which makes the folders,
// shows the bar in a frame and collects what pathSelected emits. Pointer positions come from the
// bar's current crumbs, so they are worked out again after a path or size change. Menus,
// completions and the drop-down list fill while events are pumped, so the tests wait for a state
// before they read it. The tests of painting, hit testing and list height work on those parts
// directly, without a Scene.
String str(const fs::path& path)
{
    return String(path.wstring());
}

// A frame with the bar and a button, over a folder tree made in the test's folder:
// base/Setups/Race 2026/Qualifying/{Laps, Sectors}, base/Setups/Testing, base/Setups/empty (a file only).
struct Scene
{
    // The members initialise in declaration order: each path extends the one above it, and the
    // frame must exist before the bar and the button that take it as parent. The frame owns both
    // windows, so only the frame is destroyed.
    fs::path base = qor::testing::scratchFolder();
    fs::path setups = base / "Setups";
    fs::path race = setups / "Race 2026";
    fs::path qualifying = race / "Qualifying";
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "address bar", wxPoint(30, 30), wxSize(700, 400));
    FileAddressBar* bar = new FileAddressBar(frame);
    wxButton* other = new wxButton(frame, wxID_ANY, "other", wxPoint(20, 200), wxSize(120, 40));
    // Each path the bar emits through pathSelected, in order. Tests that expect no choice check
    // that it stays empty.
    std::vector<String> selected;

    // Builds the folders first, so the bar finds them when it gets its path. The default width of
    // 600 fits the frame's 700 pixels.
    explicit Scene(int width = 600)
    {
        // create_directories makes the missing parents too, so the two leaves under Qualifying
        // also produce Race 2026 and Setups.
        for (const fs::path& p :
            { qualifying / "Laps", qualifying / "Sectors", setups / "Testing", setups / "empty" })
            fs::create_directories(p);
        qor::testing::writeFile(setups / "empty" / "notes.txt", "x");
        // A plain file beside the folders of Setups. The menu and completion tests count 3 entries
        // for Setups, which holds only if files are left out.
        qor::testing::writeFile(setups / "sheet.txt", "x");
        bar->SetSize(20, 20, width, bar->GetBestSize().y + 4);
        // Connected before setPath, so a path that setPath itself emitted would be recorded. Tests
        // that find the list empty afterwards therefore also show that setting a path by code is
        // not a user's choice.
        bar->pathSelected.connect(nullptr, [this](ShellPath p) { selected.push_back(p.fileSystemPath()); });
        bar->setPath(ShellPath(str(qualifying)));
        frame->Show();
        // Clicks go to whatever is on the screen at that point, so the frame must be up before a
        // test moves the pointer.
        pumpUntil([this] { return frame->IsShownOnScreen(); });
        repaint();
    }
    ~Scene()
    {
        // Destroying a top-level window is deferred to the event loop. Pumping until no top-level
        // window is left, for 2 seconds at most, keeps this frame out of the next test. It also
        // lets the bar go while the lambda's captured Scene still exists.
        frame->Destroy();
        pumpUntil([] { return wxTopLevelWindows.empty(); }, 2000);
    }
    // Update paints at once instead of waiting for a paint event, so the crumbs read afterwards
    // belong to the bar's present size and path.
    void repaint()
    {
        bar->Refresh();
        bar->Update();
        pumpFor(30);
    }
    // The index counts hidden segments too: 0 is the outermost folder and last() the shown one. An
    // index out of range throws from at() instead of reading past the end.
    const FileAddressBarCrumb& segment(int i) const
    {
        return bar->crumbs().segments.at(static_cast<std::size_t>(i));
    }
    int last() const { return static_cast<int>(bar->crumbs().segments.size()) - 1; }
    // Three pixels into the label, at half the bar's height. A hidden segment has x -1, so the
    // point is only meaningful for a visible one.
    wxPoint labelPoint(int i) const
    {
        return bar->ClientToScreen(wxPoint(segment(i).x + 3, bar->GetClientSize().y / 2));
    }
    // The label part is the text plus 8 pixels and the chevron is the 12 pixels after it. For a
    // segment at x 31 with text 30 wide this gives 31 + 30 + 8 + 5 = 74, inside the chevron's 69
    // to 80.
    wxPoint chevronPoint(int i) const
    {
        const FileAddressBarCrumb& s = segment(i);
        return bar->ClientToScreen(wxPoint(s.x + s.textWidth + 8 + 5, bar->GetClientSize().y / 2));
    }
    // The simulated move arrives asynchronously. The first wait is for the pointer to reach the
    // point, the second lets the bar handle the motion, which may switch menus.
    void moveTo(const wxPoint& screen)
    {
        wxUIActionSimulator sim;
        sim.MouseMove(screen);
        pumpUntil([&] { return wxGetMousePosition() == screen; });
        pumpFor(40);
    }
    // Leaves the button down on return, so a test can look at the state between press and release.
    // Each press needs a later release, or the button stays down for what follows.
    void press(const wxPoint& screen)
    {
        moveTo(screen);
        wxUIActionSimulator().MouseDown();
        pumpFor(60);
    }
    // Moves first with the button still held, so releasing on another point than the press is a
    // drag off the part and not a second click.
    void release(const wxPoint& screen)
    {
        moveTo(screen);
        wxUIActionSimulator().MouseUp();
        pumpFor(60);
    }
    // Hands the key straight to the window's event filter, so no keyboard focus is needed and the
    // result is there on return. The parameter type matters: the drop window is converted to
    // TransientFrame* before it becomes void*, and that is the address passed on.
    int key(TransientFrame* target, int code)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetEventObject(target);
        return TransientFrame::filterEvent(static_cast<void*>(target), event);
    }
};

// Hidden segments stay in the vector, so its size is the depth of the path and not what the bar
// shows.
int visibleCount(const FileAddressBarCrumbs& crumbs)
{
    int n = 0;
    for (const auto& s : crumbs.segments)
        n += s.visible ? 1 : 0;
    return n;
}

} // namespace

// Recomputes the layout by hand from the segment widths and compares it with the bar's, at a width
// that fits everything, one that fits some and one that fits nothing.
TEST(FileAddressBar, AWidthShowsTheInnermostFoldersThatFit)
{
    Scene s;
    const int all = static_cast<int>(s.bar->crumbs().segments.size());
    // The middle case is only interesting if the path is deep enough to be cut.
    ASSERT_GE(all, 5);
    EXPECT_EQ(s.segment(s.last()).label, String(L"Qualifying"));
    const struct
    {
        const char* name;
        int width;
    } cases[] = { { "wide", 3000 }, { "middle", 330 }, { "too narrow for one", 60 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.bar->SetSize(c.width, s.bar->GetSize().y);
        s.repaint();
        const FileAddressBarCrumbs& crumbs = s.bar->crumbs();
        const int shown = visibleCount(crumbs);
        ASSERT_GE(shown, 1);
        // The first visible segment starts after the icon and the 12 pixels of the root chevron:
        // 19 + 12 = 31 with the usual icon.
        int x = crumbs.iconWidth + 12;
        int used = x;
        for (int i = 0; i < all; ++i) {
            const FileAddressBarCrumb& seg = crumbs.segments[static_cast<std::size_t>(i)];
            // Visible segments are one unbroken run at the end. With 7 segments and 3 shown,
            // indexes 4, 5 and 6 are visible and 0 to 3 are not.
            EXPECT_EQ(seg.visible, i >= all - shown) << i; // the innermost ones
            // Visible segments touch, each starting where the one before ends, and a hidden one is
            // marked with x -1.
            EXPECT_EQ(seg.x, seg.visible ? x : -1) << i;
            if (seg.visible)
                x += seg.width, used += seg.width;
        }
        // The drop arrow takes the last 15 pixels and another 31 are kept free. At a client width
        // of 330 the sum in used, which already starts at 31, may reach 330 - 46 = 284.
        const int available = s.bar->GetClientSize().x - 31 - 15;
        // One segment is shown even when it does not fit, so the limit can only be checked from
        // two upwards.
        if (shown > 1) {
            EXPECT_LE(used, available);
        }
        if (shown < all) {
            // The innermost hidden segment: with 7 segments and 3 shown, index 7 - 3 - 1 = 3.
            const int next = crumbs.segments[static_cast<std::size_t>(all - shown - 1)].width;
            EXPECT_GT(used + next, available); // the next one outward would not fit
        }
        if (c.width == 3000) {
            EXPECT_EQ(shown, all);
        }
        if (c.width == 330)
            vork::gui::wx::testing::saveScreenshot(s.frame, "file-address-bar");
        // Here 60 - 46 leaves at most 14 pixels, less than the 31 before the first segment, and
        // the innermost folder is still shown.
        if (c.width == 60) {
            EXPECT_EQ(shown, 1);
        }
    }
}

// A label acts on release, and only if the press was on the same label.
TEST(FileAddressBar, PressOnOneLabelAndReleaseOnAnotherDoesNothing)
{
    Scene s;
    const int inner = s.last();
    s.press(s.labelPoint(inner));
    s.release(s.labelPoint(inner - 1));
    EXPECT_TRUE(s.selected.empty());
    EXPECT_EQ(s.bar->path().fileSystemPath(), str(s.qualifying));
    // a completed click goes to that folder
    s.press(s.labelPoint(inner - 1));
    // The path has not changed between press and release, so inner - 1 still names Race 2026.
    // After the release the bar ends at that folder, so the next lines ask for last() again.
    s.release(s.labelPoint(inner - 1));
    EXPECT_EQ(s.selected, std::vector<String> { str(s.race) });
    EXPECT_EQ(s.bar->path().fileSystemPath(), str(s.race));
    EXPECT_EQ(s.segment(s.last()).label, String(L"Race 2026"));
}

// Walks the pointer over the bar while a menu is open and checks which segment's menu is open,
// which part is active and how many folders it lists.
TEST(FileAddressBar, AChevronOpensOnButtonDownAndMovingOverAnotherSegmentSwitchesMenus)
{
    Scene s;
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(s.other));
    const int inner = s.last();
    s.press(s.chevronPoint(inner));
    ScrolledMenu* first = s.bar->openMenu();
    ASSERT_NE(first, nullptr); // before the button comes up
    EXPECT_TRUE(first->IsShown());
    EXPECT_EQ(s.bar->openMenuIndex(), inner);
    // The active part is the one under the pointer and the menu index is the segment whose menu is
    // open. They are separate, as the move onto a label below shows.
    EXPECT_EQ(s.bar->activePart(), (FileAddressBarPart { Kind::Chevron, inner }));
    // Laps and Sectors, the sub-folders of the segment itself and not its siblings.
    ASSERT_EQ(first->panel()->count(), 2);
    // Releasing on the chevron that opened the menu leaves the menu open.
    s.release(s.chevronPoint(inner));
    EXPECT_TRUE(first->IsShown());
    vork::gui::wx::testing::saveScreenshot(first, "file-address-bar-menu");

    // A plain move is enough to switch, with no button down. A label counts as well as a chevron
    // while a menu is open.
    s.moveTo(s.labelPoint(inner - 1)); // Race 2026: one sub-folder
    ScrolledMenu* second = s.bar->openMenu();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsShown());
    EXPECT_EQ(s.bar->openMenuIndex(), inner - 1);
    EXPECT_EQ(s.bar->activePart(), (FileAddressBarPart { Kind::Label, inner - 1 }));
    EXPECT_EQ(second->panel()->count(), 1);
    // The menu's left edge lines up with the start of its segment, not with the chevron.
    EXPECT_EQ(second->GetPosition().x, s.bar->ClientToScreen(wxPoint(s.segment(inner - 1).x, 0)).x);

    s.moveTo(s.chevronPoint(inner - 2)); // Setups: empty, Race 2026, Testing (no file)
    ScrolledMenu* third = s.bar->openMenu();
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(third->IsShown());
    EXPECT_EQ(s.bar->openMenuIndex(), inner - 2);
    EXPECT_EQ(third->panel()->count(), 3);
    // Four pixels past the icon's width, so x is 23 with an icon of 19, inside the root chevron's
    // 19 to 30.
    s.moveTo(s.bar->ClientToScreen(wxPoint(s.bar->crumbs().iconWidth + 4, 5))); // the root chevron
    ASSERT_NE(s.bar->openMenu(), nullptr);
    EXPECT_EQ(s.bar->openMenuIndex(), -1);
    EXPECT_EQ(s.bar->activePart(), (FileAddressBarPart { Kind::RootChevron, -1 }));
    EXPECT_GE(s.bar->openMenu()->panel()->count(), 2); // the Desktop's folders and Documents
    // Going back opens the menu of Setups anew, so the pointer to it is fetched again below before
    // it is used.
    s.moveTo(s.chevronPoint(inner - 2));
    ASSERT_EQ(s.bar->openMenuIndex(), inner - 2);
    third = s.bar->openMenu();

    // choosing a row selects its folder and closes the menu
    third->panel()->activate(1);
    // Row 1 is Race 2026 in the order empty, Race 2026, Testing. The short pump lets the choice
    // and the closing of the menu finish.
    pumpFor(50);
    EXPECT_EQ(s.selected, std::vector<String> { str(s.race) });
    EXPECT_EQ(s.bar->activePart(), FileAddressBarPart());
}

// The folder holds only a file, so there is nothing a menu could list, and the bar must not be
// left with a part marked active.
TEST(FileAddressBar, AFolderWithoutSubFoldersOpensNoMenu)
{
    Scene s;
    s.bar->setPath(ShellPath(str(s.setups / "empty")));
    s.repaint();
    EXPECT_FALSE(s.bar->showSegmentMenu(s.last()));
    // One past the last segment: an index that names no segment is refused with false, the same
    // answer as for an empty menu.
    EXPECT_FALSE(s.bar->showSegmentMenu(s.last() + 1));
    s.press(s.chevronPoint(s.last()));
    s.release(s.chevronPoint(s.last()));
    EXPECT_EQ(s.bar->openMenu(), nullptr);
    EXPECT_EQ(s.bar->activePart(), FileAddressBarPart());
    EXPECT_TRUE(s.selected.empty());
}

// Follows completionRequest, which is -1 until the first request, through edits that must not ask,
// one typed letter that must, and the keys that use the result.
TEST(FileAddressBar, TypingAsksForCompletionsOnlyForANewText)
{
    Scene s;
    s.bar->beginEdit();
    ASSERT_TRUE(s.bar->isEditing());
    EXPECT_EQ(s.bar->edit()->GetValue(), str(s.qualifying));
    EXPECT_EQ(s.bar->completionRequest(), -1);
    // ChangeValue sends no text event, while WriteText and typed keys do.
    s.bar->edit()->ChangeValue(str(s.setups)); // programmatic: no request
    EXPECT_EQ(s.bar->completionRequest(), -1);

    // the shown path's own address-bar text asks for nothing
    s.bar->edit()->ChangeValue(String());
    // WriteText does send an event, so here it is the comparison with the bar's own text that
    // holds the request back.
    s.bar->edit()->WriteText(s.bar->path().getDisplayPathAddressBar());
    EXPECT_EQ(s.bar->completionRequest(), -1);

    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(s.bar->edit()));
    // The prefix is set silently and the caret put behind it, so the single typed letter is the
    // only change that can start a request.
    s.bar->edit()->ChangeValue(str(s.setups) + L"/");
    s.bar->edit()->SetInsertionPointEnd();
    wxUIActionSimulator sim;
    sim.Char('e');
    ASSERT_TRUE(pumpUntil([&] { return s.bar->completionRequest() >= 0; }));
    // The text is just what was typed: the arriving completions do not fill in the rest by
    // themselves.
    EXPECT_EQ(toUtf8(s.bar->edit()->GetValue()), toUtf8(str(s.setups) + L"/e"));
    // Kept to show that neither the arriving rows nor a highlighted row starts another request.
    const int request = s.bar->completionRequest();
    // the folders of Setups arrive and the popup shows those that match
    ASSERT_TRUE(pumpUntil([&] { return s.bar->completionModel()->rowCount() == 3; }, 20000));
    EXPECT_EQ(s.bar->completionRequest(), request);
    ASSERT_TRUE(pumpUntil([&] { return s.bar->isEditing() && s.bar->completionModel()->rowCount() > 0; }));
    std::vector<String> texts;
    for (int row = 0; row < 3; ++row)
        texts.push_back(s.bar->completionModel()->text(s.bar->completionModel()->index(row, 0), RoleDisplay));
    // The order of arrival is not part of the check. Sorting by code unit puts capitals first, so
    // Race 2026 and Testing come before empty.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(
        texts, (std::vector<String> { str(s.race), str(s.setups / "Testing"), str(s.setups / "empty") }));

    // Down highlights the one match and shows its path in the edit; Enter goes there.
    sim.Char(WXK_DOWN);
    // The model holds all 3 folders, but only empty starts with the typed e, so one Down reaches
    // it.
    ASSERT_TRUE(pumpUntil([&] { return s.bar->edit()->GetValue() == str(s.setups / "empty"); }));
    EXPECT_EQ(s.bar->completionRequest(), request); // a highlighted row asks for nothing
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(pumpUntil([&] { return !s.selected.empty(); }));
    EXPECT_EQ(s.selected, std::vector<String> { str(s.setups / "empty") });
    EXPECT_FALSE(s.bar->isEditing());
}

// Makes Setups the documents folder, so the bar shows it as a branch named Documents, and checks
// that typed paths extend or shorten that branch instead of starting again from the file system's
// root.
TEST(FileAddressBar, EnterBelowTheShownFolderKeepsItsBranch)
{
    Scene s;
    // Written before setPath, which resolves the path against it. The file outlives this test, so
    // a later test that depends on the documents folder writes its own.
    qor::testing::writeFile(fs::path(std::getenv("XDG_CONFIG_HOME")) / "user-dirs.dirs",
        "XDG_DOCUMENTS_DIR=\"" + s.setups.string() + "\"\n");
    s.bar->setPath(ShellPath::fromFileSystemPath(str(s.qualifying)));
    s.repaint();
    // Documents, Race 2026 and Qualifying: Setups appears under the name Documents and nothing
    // stands above it.
    ASSERT_EQ(s.bar->crumbs().segments.size(), 3u);
    EXPECT_EQ(s.segment(0).label, String(L"Documents"));

    s.bar->beginEdit();
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(s.bar->edit()));
    s.bar->edit()->ChangeValue(str(s.qualifying / "Laps"));
    s.bar->edit()->SetInsertionPointEnd();
    wxUIActionSimulator().Char(WXK_RETURN);
    ASSERT_TRUE(pumpUntil([&] { return !s.selected.empty(); }));
    EXPECT_EQ(s.selected, std::vector<String> { str(s.qualifying / "Laps") });
    std::vector<String> labels;
    for (const auto& segment : s.bar->crumbs().segments)
        labels.push_back(segment.label);
    EXPECT_EQ(labels, (std::vector<String> { L"Documents", L"Race 2026", L"Qualifying", L"Laps" }));

    // an ancestor's path goes back up the same branch
    s.selected.clear();
    s.bar->beginEdit();
    s.bar->edit()->ChangeValue(str(s.race));
    // Called directly instead of through Enter, so the selection is made before it returns and no
    // pumping is needed.
    s.bar->goToTypedText();
    EXPECT_EQ(s.selected, std::vector<String> { str(s.race) });
    // Documents and Race 2026: the path got shorter and still starts at the same root.
    ASSERT_EQ(s.bar->crumbs().segments.size(), 2u);
    EXPECT_EQ(s.segment(0).label, String(L"Documents"));
}

// Enter ends edit mode in all three cases, but a path is emitted only for an existing folder other
// than the shown one.
TEST(FileAddressBar, EnterGoesToTheTypedPath)
{
    const struct
    {
        const char* name;
        std::string relative; // to Setups
        bool selects;
    } cases[] = {
        { "a folder that does not exist only ends edit mode", "missing", false },
        { "the shown folder itself changes nothing", "Race 2026/Qualifying", false },
        { "a folder goes there", "Testing", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Scene for each case, so one case's path and selections cannot affect the next.
        Scene s;
        const fs::path target = s.setups / c.relative;
        s.bar->beginEdit();
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(s.bar->edit()));
        s.bar->edit()->ChangeValue(str(target));
        s.bar->edit()->SetInsertionPointEnd();
        wxUIActionSimulator().Char(WXK_RETURN);
        ASSERT_TRUE(pumpUntil([&] { return !s.bar->isEditing(); }));
        // Edit mode may end before a selection is emitted. The extra wait gives an unwanted one
        // time to show up.
        pumpFor(50);
        if (c.selects) {
            EXPECT_EQ(s.selected, std::vector<String> { str(target) });
            EXPECT_EQ(s.bar->path().fileSystemPath(), str(target));
        } else {
            EXPECT_TRUE(s.selected.empty());
            EXPECT_EQ(s.bar->path().fileSystemPath(), str(s.qualifying));
        }
    }
}

// Focus going from the edit to the bar itself does not count as leaving. The edit is focused again
// before the button takes it, so the last step is a real move from the edit to the outside.
TEST(FileAddressBar, FocusMovingOutsideTheBarEndsEditMode)
{
    Scene s;
    s.bar->beginEdit();
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(s.bar->edit()));
    EXPECT_TRUE(s.bar->isEditing());
    s.bar->SetFocus(); // the bar itself
    pumpFor(50);
    EXPECT_TRUE(s.bar->isEditing());
    s.bar->edit()->SetFocus();
    pumpFor(50);
    s.other->SetFocus();
    ASSERT_TRUE(pumpUntil([&] { return !s.bar->isEditing(); }));
    EXPECT_TRUE(s.selected.empty());
}

// Opens the list without the mouse, checks its rows against the tree and then sends the keys
// directly to its filter. The row count and the position of Qualifying are used again after the
// list is reopened.
TEST(FileAddressBar, DropDownListAndItsKeys)
{
    Scene s;
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(s.other));
    s.bar->openDropDown();
    FileAddressBarDropWindow* drop = s.bar->dropWindow();
    ASSERT_NE(drop, nullptr);
    // The rows arrive after the window opens, hence the long limit.
    ASSERT_TRUE(pumpUntil([&] { return s.bar->dropDownModel()->rowCount() > 0; }, 20000));
    EXPECT_TRUE(drop->IsShown());
    Model* model = s.bar->dropDownModel();
    EXPECT_EQ(model->text(model->index(0, 0), RoleDisplay), String(L"Computer"));
    const int rows = model->rowCount();
    // Qualifying's two children come right after it, and it follows its ancestors
    int at = -1;
    for (int row = 0; row < rows; ++row)
        if (model->text(model->index(row, 0), RoleDisplay) == str(s.qualifying))
            at = row;
    // Computer is at row 0 and the rows of the path's ancestors come between it and Qualifying.
    ASSERT_GE(at, 4);
    EXPECT_EQ(model->text(model->index(at + 1, 0), RoleDisplay), str(s.qualifying / "Laps"));
    EXPECT_EQ(model->text(model->index(at - 1, 0), RoleDisplay), str(s.race));
    // Twelve rows at most plus 4 pixels: 30 rows of 20 pixels give 12 * 20 + 4 = 244.
    EXPECT_EQ(drop->preferredHeight(),
        static_cast<int>(drop->grid()->rowAxis()->uniformSize()) * std::min(rows, 12) + 4);
    vork::gui::wx::testing::saveScreenshot(drop, "file-address-bar-drop-down");

    // Up without a current row takes the last; Page Down from the last stays there
    EXPECT_EQ(s.key(drop, WXK_UP), 1);
    EXPECT_EQ(drop->current().row(), rows - 1);
    s.key(drop, WXK_PAGEDOWN);
    EXPECT_EQ(drop->current().row(), rows - 1);
    // A page is 10 rows, so the last row, rows - 1, goes to rows - 11. With 30 rows that is 29 to
    // 19, and a list of 11 rows or fewer stops at row 0.
    s.key(drop, WXK_PAGEUP);
    EXPECT_EQ(drop->current().row(), std::max(0, rows - 11));
    // Tab closes without choosing
    EXPECT_EQ(s.key(drop, WXK_TAB), -1);
    EXPECT_FALSE(drop->IsShown());
    EXPECT_TRUE(s.selected.empty());

    // Enter chooses the current row
    s.bar->openDropDown();
    // The list is loaded again on reopening. Waiting for the same number of rows keeps the
    // position found earlier valid.
    ASSERT_TRUE(pumpUntil([&] { return s.bar->dropDownModel()->rowCount() == rows; }, 20000));
    EXPECT_EQ(s.bar->dropWindow(), drop); // made once
    pumpFor(100);
    ASSERT_TRUE(drop->IsShown());
    drop->moveCurrent(-rows); // kept in the list: the first row... then down to the race folder
    EXPECT_EQ(drop->current().row(), 0);
    // Counted from row 0, so it lands on at - 1, the row found above to hold Race 2026.
    drop->moveCurrent(at - 1);
    s.key(drop, WXK_RETURN);
    EXPECT_FALSE(drop->IsShown());
    EXPECT_EQ(s.selected, std::vector<String> { str(s.race) });
}

// Renders the crumbs off screen with one hovered and one active part, so the image does not depend
// on the real pointer.
TEST(FileAddressBar, LooksAsDrawn)
{
    Scene s;
    // Only the three innermost folders fit, whatever the test's folder is called.
    s.bar->SetSize(3000, s.bar->GetSize().y);
    s.repaint();
    const FileAddressBarCrumbs& laid = s.bar->crumbs();
    const int n = static_cast<int>(laid.segments.size());
    // Three segments need 31 + W against a limit of client width - 46. With 81 + W pixels the
    // limit is 35 + W, which leaves 4 spare, and a fourth segment needs more than its 20 pixels of
    // padding and chevron.
    int width = 31 + 15 + 31 + 4;
    for (int i = n - 3; i < n; ++i)
        width += laid.segments[static_cast<std::size_t>(i)].width;
    // The client size is set, not the outer size, because the fit is worked out from the client
    // width.
    s.bar->SetClientSize(width, s.bar->GetClientSize().y);
    s.repaint();
    ASSERT_EQ(visibleCount(s.bar->crumbs()), 3);

    // A copy, so the hover and active parts set on it do not reach the bar on the screen.
    FileAddressBarCrumbs crumbs = s.bar->crumbs();
    crumbs.hover = { Kind::Label, n - 1 };
    crumbs.setActive({ Kind::Chevron, n - 3 });
    const wxSize size = s.bar->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        // The bitmap stays selected into the memory DC while that exists. The inner scope ends it
        // before the bitmap is converted to an image.
        wxMemoryDC dc(bitmap);
        dc.SetFont(s.bar->GetFont());
        // The copy is laid out again for this DC and font before painting, since paint uses the
        // positions that layout leaves.
        crumbs.layout(dc, size.x);
        crumbs.paint(dc, size);
    }
    const wxImage image = bitmap.ConvertToImage();
    vork::gui::wx::testing::saveImage(image, "file-address-bar-drawn");
    // An empty string means the image matches; anything else is printed as the reason of the
    // failure.
    EXPECT_EQ(vork::gui::wx::testing::compareGolden(image, "file_address_bar.png", 4), "");
}

// A highlight's side borders are its border colour blended from the background by the pressed amount
// (else the hover amount); the dark theme has one grey of its own; no amount draws nothing.
TEST(FileAddressBar, HighlightBordersBlendFromTheBackground)
{
    const struct
    {
        const char* name;
        int theme;
        double hover;
        double active;
        wxColour border;
    } cases[] = {
        { "pressed", 0, 0.0, 1.0, wxColour(60, 127, 177) },
        { "hovered halfway", 0, 0.5, 0.0, wxColour(157, 191, 216) },
        { "pressed halfway wins over hovered", 0, 1.0, 0.5, wxColour(157, 191, 216) },
        { "dark, pressed", 1, 0.0, 1.0, wxColour(105, 105, 114) },
        { "neither", 0, 0.0, 0.0, *wxWHITE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The theme is set for this pass of the loop only, so the dark case does not affect the
        // one after it.
        vork::gui::wx::testing::ThemeScope theme(c.theme);
        wxBitmap bitmap(40, 20, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            // The rectangle covers columns 5 to 24, so its side borders are those two columns, and
            // columns 4 and 25 must stay white.
            FileAddressBarCrumbs::paintHighlight(dc, wxRect(5, 0, 20, 18), c.hover, c.active);
        }
        const wxImage image = bitmap.ConvertToImage();
        for (const int x : { 5, 24 }) {
            SCOPED_TRACE(x);
            EXPECT_EQ(wxColour(image.GetRed(x, 9), image.GetGreen(x, 9), image.GetBlue(x, 9)), c.border);
        }
        EXPECT_EQ(wxColour(image.GetRed(4, 9), image.GetGreen(4, 9), image.GetBlue(4, 9)), *wxWHITE);
        EXPECT_EQ(wxColour(image.GetRed(25, 9), image.GetGreen(25, 9), image.GetBlue(25, 9)), *wxWHITE);
    }
}

// Uses the real pointer throughout: a click on the drop arrow, a hover over the second row and a
// click on it.
TEST(FileAddressBar, TheDropDownListFollowsThePointerAndAClickChooses)
{
    // A documents folder of its own, listed after the home folder (one that is the home folder is
    // listed once, as Home), whatever an earlier test of this process left.
    const fs::path documentsFolder = fs::path(std::getenv("HOME")) / "Documents";
    fs::create_directories(documentsFolder);
    qor::testing::writeFile(fs::path(std::getenv("XDG_CONFIG_HOME")) / "user-dirs.dirs",
        "XDG_DOCUMENTS_DIR=\"" + documentsFolder.string() + "\"\n");
    Scene s;
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(s.other));
    // the drop arrow opens the list on a completed click
    const wxPoint arrow = s.bar->ClientToScreen(wxPoint(s.bar->GetClientSize().x - 7, 5));
    s.press(arrow);
    // The list window is made on first use, so it is still null after the press alone.
    EXPECT_EQ(s.bar->dropWindow(), nullptr);
    s.release(arrow);
    FileAddressBarDropWindow* drop = s.bar->dropWindow();
    ASSERT_NE(drop, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return s.bar->dropDownModel()->rowCount() > 3 && drop->IsShown(); }, 20000));
    pumpFor(50);
    ModelGrid* grid = drop->grid();
    const int rowHeight = static_cast<int>(grid->rowAxis()->uniformSize());
    // The middle of row 1: with rows 20 pixels high, y is 30. It is a point of the grid's
    // viewport, converted to the screen for the simulator.
    const wxPoint documents = grid->viewport()->ClientToScreen(wxPoint(30, rowHeight + rowHeight / 2));
    s.moveTo(documents);
    EXPECT_EQ(drop->hoveredRow(), 1);
    // Hovering alone selects the row; no button has been pressed on the list yet.
    ASSERT_EQ(grid->selection().size(), 1);
    EXPECT_EQ(grid->selection().at(0).row(), 1);
    s.press(documents);
    s.release(documents);
    EXPECT_FALSE(drop->IsShown());
    ASSERT_EQ(s.selected.size(), 1u);
    EXPECT_EQ(s.bar->path().displayName(), String(L"Documents"));
}

// Down steps the current row on, Up back; Escape closes without choosing.
TEST(FileAddressBar, DropDownDownAndUpKeys)
{
    Scene s;
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(s.other));
    s.bar->openDropDown();
    FileAddressBarDropWindow* drop = s.bar->dropWindow();
    ASSERT_NE(drop, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return s.bar->dropDownModel()->rowCount() > 3 && drop->IsShown(); }, 20000));
    pumpFor(50);
    const int rows = s.bar->dropDownModel()->rowCount();
    // Two calls are needed: the first only makes the last row current, and the second goes up from
    // there and stops at row 0.
    drop->moveCurrent(-rows); // without a current row: the last
    drop->moveCurrent(-rows);
    ASSERT_EQ(drop->current().row(), 0);
    EXPECT_EQ(s.key(drop, WXK_DOWN), 1);
    EXPECT_EQ(drop->current().row(), 1);
    s.key(drop, WXK_DOWN);
    EXPECT_EQ(drop->current().row(), 2);
    s.key(drop, WXK_UP);
    EXPECT_EQ(drop->current().row(), 1);

    EXPECT_TRUE(drop->IsShown());
    s.key(drop, WXK_ESCAPE);
    EXPECT_FALSE(drop->IsShown());
    EXPECT_TRUE(s.selected.empty());
}

// Hit testing along a bar 200 x 24 with the icon 19 wide: two shown segments (text 30 and 40
// wide) after a hidden one; each part's first and last pixel and the pixels around them.
TEST(FileAddressBar, HitTestFindsEachPartToItsEdges)
{
    FileAddressBarCrumbs crumbs;
    // The expected positions below assume this default width.
    ASSERT_EQ(crumbs.iconWidth, 19);
    crumbs.segments.resize(3);
    crumbs.segments[0].visible = false;
    crumbs.segments[0].x = -1;
    crumbs.segments[1] = { {}, String("one"), 31, 30, 50, true };
    // Starts where the first ends, 31 + 50 = 81. Its label is 40 + 8 pixels, 81 to 128, and its
    // chevron the 12 after that, 129 to 140.
    crumbs.segments[2] = { {}, String("two"), 81, 40, 60, true };
    const wxSize size(200, 24);
    const struct
    {
        int x, y;
        FileAddressBarPart part;
    } cases[] = {
        { 0, 0, { Kind::Icon, -1 } },
        { 17, 23, { Kind::Icon, -1 } },
        { 18, 5, { Kind::None, -1 } }, // the pixel between the icon and the root chevron
        { 19, 5, { Kind::RootChevron, -1 } },
        { 30, 5, { Kind::RootChevron, -1 } },
        { 31, 5, { Kind::Label, 1 } },
        { 68, 5, { Kind::Label, 1 } }, // text + 8
        { 69, 5, { Kind::Chevron, 1 } },
        { 80, 5, { Kind::Chevron, 1 } },
        { 81, 5, { Kind::Label, 2 } },
        { 128, 5, { Kind::Label, 2 } },
        { 129, 5, { Kind::Chevron, 2 } },
        { 140, 5, { Kind::Chevron, 2 } },
        { 141, 5, { Kind::None, -1 } },
        { 184, 5, { Kind::None, -1 } },
        { 185, 5, { Kind::DropArrow, -1 } },
        { 199, 23, { Kind::DropArrow, -1 } },
        { 200, 5, { Kind::None, -1 } },
        { 5, 24, { Kind::None, -1 } },
        { 5, -1, { Kind::None, -1 } },
        { -1, 5, { Kind::None, -1 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // The size puts the drop arrow on the last 15 pixels, 185 to 199, and rules out points
        // outside the bar.
        const FileAddressBarPart got = crumbs.hitTest(wxPoint(c.x, c.y), size);
        EXPECT_EQ(int(got.kind), int(c.part.kind));
        EXPECT_EQ(got.index, c.part.index);
    }
}

// The list asks for room for one to twelve rows, whatever the model holds.
TEST(FileAddressBar, DropWindowHeightCountsOneToTwelveRows)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "drop height", wxPoint(30, 30), wxSize(300, 200));
    auto* drop = new FileAddressBarDropWindow(frame);
    const struct
    {
        int rows;
        int counted;
    } cases[] = { { 0, 1 }, { 1, 1 }, { 2, 2 }, { 11, 11 }, { 12, 12 }, { 13, 12 }, { 40, 12 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        RefCountedGuardedPtr<StandardItemModel> model(new StandardItemModel);
        for (int i = 0; i < c.rows; ++i)
            model->appendItem(RCPtr<StandardModelItem>(new StandardModelItem(String(L"row"))));
        drop->grid()->setModel(model.get());
        ASSERT_EQ(drop->grid()->rowCount(), c.rows);
        const int rowHeight = static_cast<int>(drop->grid()->rowAxis()->uniformSize());
        ASSERT_GT(rowHeight, 0);
        EXPECT_EQ(drop->preferredHeight(), rowHeight * c.counted + 4);
        // The grid lets go of the model before the pointer that holds it leaves scope at the end
        // of the pass.
        drop->grid()->setModel(nullptr);
    }
    frame->Destroy();
    // There is no Scene here to do this wait, so the test itself makes sure that its frame is
    // gone.
    pumpUntil([] { return wxTopLevelWindows.empty(); }, 2000);
}
