// Popup menus (append forms, titles, sub-menus, the choice and its action), the menu bar's dispatch
// and mnemonic positions.
#include "vork/gui/menu.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

namespace {

using namespace vork::gui::wx;
using vork::String;

// Builds menus and a menu bar in memory and checks what they hold and which action a choice runs.
// No popup is shown: a choice is simulated with SendEvent on a menu, or by handing a made command
// event to the bar's onMenu. The menu contents are compared as plain lists of strings from
// labels(), and the icon helper paints a bitmap of one colour so that no image file is needed.
// Actions count their runs in local variables, which must therefore outlive the choices.
Icon colourIcon(int size)
{
    wxImage image(size, size);
    image.SetRGB(wxRect(0, 0, size, size), 10, 120, 200);
    return IconSourceScaled::create(wxBitmap(image));
}

// Lists one level of the menu in order: a sub-menu shows up by its label and its items are not
// visited. Separators become "-", so a test can check their place too.
std::vector<String> labels(wxMenu& menu)
{
    std::vector<String> out;
    for (wxMenuItem* item : menu.GetMenuItems())
        out.push_back(item->IsSeparator() ? String("-") : String(item->GetItemLabel()));
    return out;
}

TEST(MenuPopup, AppendForms)
{
    MenuPopup menu;
    int ran = 0;
    MenuItem* a = menu.append("Open", [&] { ++ran; });
    MenuItem* b = menu.append("Save", colourIcon(16), [&] { ++ran; });
    MenuItem* c = menu.append(5400, "Close", "Closes it", [&] { ++ran; });
    MenuItem* d = menu.append("Print", "Prints it", Icon(), [&] { ++ran; });
    MenuItem* sep = menu.appendSeparator();
    MenuPopup* sub = menu.appendSubMenu("More");
    // An item added without an id must still get a real one of its own, because a choice is
    // reported by id.
    EXPECT_NE(a->GetId(), wxID_ANY);
    EXPECT_NE(a->GetId(), b->GetId());
    EXPECT_TRUE(b->hasIcon());
    EXPECT_TRUE(b->GetBitmap().IsOk());
    EXPECT_FALSE(d->hasIcon()); // an icon without a source is not set
    EXPECT_EQ(c->GetId(), 5400);
    EXPECT_EQ(c->GetHelp(), wxString("Closes it"));
    EXPECT_TRUE(sep->IsSeparator());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(labels(menu), (std::vector<String> { "Open", "Save", "Close", "Print", "-", "More" }));
    // -1 stands for no choice made so far.
    EXPECT_EQ(menu.selectedId(), -1);
}

TEST(MenuPopup, ChoosingRunsTheActionAndRecordsTheId)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "menus");
    int reached = -1;
    // Sees just the events that no menu handled, so reached stays -1 as long as an item's action
    // took the choice.
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent& e) { reached = e.GetId(); });
    MenuPopup menu;
    menu.SetInvokingWindow(frame); // as while it is shown over the frame
    int ran = 0;
    MenuItem* open = menu.append("Open", [&] { ++ran; });
    // Has no action attached, so its choice is recorded by the popup but must travel on to the
    // frame.
    wxMenuItem* plain = menu.Append(5500, "Plain"); // an item of the toolkit's own
    MenuPopup* sub = menu.appendSubMenu("More");
    int subRan = 0;
    MenuItem* deep = sub->append("Deep", [&] { ++subRan; });

    menu.SendEvent(open->GetId());
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(menu.selectedId(), open->GetId());
    EXPECT_EQ(reached, -1); // handled by the item's action

    menu.SendEvent(plain->GetId());
    EXPECT_EQ(menu.selectedId(), 5500);
    EXPECT_EQ(reached, 5500); // goes on to the window that showed the popup

    sub->SendEvent(deep->GetId());
    EXPECT_EQ(subRan, 1);
    EXPECT_EQ(sub->selectedId(), deep->GetId());
    EXPECT_EQ(menu.selectedId(), deep->GetId()); // a choice in a sub-menu counts for the popup
    // The popup lives until the end of the test, after the frame was told to go, so it must not
    // keep pointing at it.
    menu.SetInvokingWindow(nullptr);
    frame->Destroy();
}

TEST(MenuPopup, Title)
{
    MenuPopup menu;
    menu.setTitle(String()); // nothing to remove
    EXPECT_EQ(menu.GetMenuItemCount(), 0u);
    menu.setTitle("Gauges");
    EXPECT_EQ(labels(menu), (std::vector<String> { "Gauges", "-" }));
    menu.append("Add", [] {});
    // The old title is replaced, not pushed down: there is still one title and one separator.
    menu.setTitle("Gauges and bars");
    EXPECT_EQ(labels(menu), (std::vector<String> { "Gauges and bars", "-", "Add" }));
    menu.setTitle(String());
    EXPECT_EQ(labels(menu), (std::vector<String> { "Add" }));
    EXPECT_EQ(menu.titleItem(), nullptr);
    // a title on a popup that already has items goes above them
    menu.setTitle("Top");
    EXPECT_EQ(labels(menu), (std::vector<String> { "Top", "-", "Add" }));
    EXPECT_EQ(menu.titleItem()->GetHelp(), wxString("Top"));
}

// Removing a title takes the separator under it along, and nothing else, when the caller changed the
// items around the title since.
TEST(MenuPopup, RemovedTitleLeavesTheItemsThatAreNoSeparator)
{
    struct Case
    {
        const char* name;
        bool insertUnderTitle;
        bool removeSeparator;
        bool keepAdd;
        std::vector<String> left;
    };
    const Case cases[] = {
        { "title and separator", false, false, true, { "Add" } },
        { "an item put under the title", true, false, true, { "Under", "-", "Add" } },
        { "the separator removed", false, true, true, { "Add" } },
        { "the separator removed, the title alone", false, true, false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuPopup menu;
        // Added before the title, so setTitle has to insert above an existing item.
        if (c.keepAdd)
            menu.append("Add", [] {});
        menu.setTitle("Title");
        // The title is at 0 and its separator at 1. In the last case this leaves the title alone,
        // so nothing is at position 1 when the title is removed.
        if (c.removeSeparator)
            menu.Destroy(menu.FindItemByPosition(1));
        // Pushes the separator from 1 to 2, so the item right under the title is no longer one and
        // must stay.
        if (c.insertUnderTitle)
            menu.Insert(1, 5600, "Under");
        menu.setTitle(String());
        EXPECT_EQ(labels(menu), c.left);
        EXPECT_EQ(menu.titleItem(), nullptr);
    }
}

// A source that exists but yields an invalid bitmap, which tells "has an icon" apart from "has a
// picture to show".
class NoBitmapSource : public IconSource
{
public:
    wxBitmap bitmap(int) override { return wxBitmap(); }
};

TEST(MenuItem, IconWithoutABitmapLeavesNone)
{
    MenuPopup menu;
    MenuItem* item = menu.append("Open", [] {});
    item->setIcon(Icon(std::make_shared<NoBitmapSource>()));
    EXPECT_TRUE(item->hasIcon());
    EXPECT_FALSE(item->GetBitmap().IsOk());
    item->setIcon(colourIcon(16)); // an item already in its menu gets the picture too
    EXPECT_TRUE(item->GetBitmap().IsOk());
    EXPECT_EQ(labels(menu), std::vector<String> { "Open" });
}

TEST(MenuBar, Dispatch)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bar");
    auto* bar = new MenuBar;
    auto* file = new MenuPopup;
    int ran = 0;
    MenuItem* quit = file->append("Quit", [&] { ++ran; });
    // An empty action still makes this an item of the library's own, so its event counts as
    // handled.
    MenuItem* idle = file->append("Idle", MenuItem::Action());
    file->Append(5600, "Plain");
    bar->Append(file, "&File");
    // The frame takes over the bar, which already owns the file menu, so destroying the frame
    // frees them all.
    frame->SetMenuBar(bar);
    bar->applyTheme();

    wxCommandEvent chosen(wxEVT_MENU, quit->GetId());
    bar->onMenu(chosen);
    EXPECT_EQ(ran, 1);
    // The skip flag is how onMenu reports back: unset means handled, set means the event goes on
    // to other handlers.
    EXPECT_FALSE(chosen.GetSkipped());
    wxCommandEvent quiet(wxEVT_MENU, idle->GetId());
    bar->onMenu(quiet);
    EXPECT_FALSE(quiet.GetSkipped()); // handled: nothing happens
    wxCommandEvent plain(wxEVT_MENU, 5600);
    bar->onMenu(plain);
    EXPECT_TRUE(plain.GetSkipped());
    // No item has this id, so the bar must let the event pass.
    wxCommandEvent none(wxEVT_MENU, 5601);
    bar->onMenu(none);
    EXPECT_TRUE(none.GetSkipped());
    frame->Destroy();
}

TEST(Mnemonics, Table)
{
    struct Case
    {
        const char* label;
        int index;
    };
    // The index counts characters as displayed, where "&&" is one "&". "A&&B&C" shows as "A&BC",
    // so its C is at 3; "&&&X" shows as "&X" with the X at 1.
    const Case cases[] = {
        { "Fi&le", 2 },
        { "&File", 0 },
        { "A&&B", -1 },
        { "A&&B&C", 3 },
        { "File", -1 },
        { "", -1 },
        { "&&&X", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(mnemonicIndex(c.label), c.index);
    }
}

} // namespace
