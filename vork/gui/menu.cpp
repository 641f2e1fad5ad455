// Popup menus with item actions, titles and the selected id; the menu bar's dispatch; mnemonics.
#include "vork/gui/menu.h"

#include "vork/gui/action_handler.h"

namespace vork::gui::wx {

// Builds menus whose items carry their own action and runs that action when the item's id comes
// back in a menu event. The append() overloads share appendItem(), which stores action and icon
// before the item joins the menu. onMenu() of a popup or the bar then finds the item by id and
// calls its action. mnemonicIndex() stands apart and works on label text only.
MenuItem::MenuItem(MenuPopup* parent, int id, const String& text, const String& help, wxMenu* subMenu)
    : wxMenuItem(parent, id, text, help, wxITEM_NORMAL, subMenu)
{
}

MenuItem::~MenuItem() = default;

void MenuItem::setIcon(const Icon& icon)
{
    icon_ = icon;
    hasIcon_ = true;
    updateBitmaps();
}

void MenuItem::updateBitmaps()
{
    wxMenu* menu = GetMenu();
    const wxWindow* window = menu ? menu->GetWindow() : nullptr;
    const wxBitmap bitmap = icon_.bitmapForWindow(window);
    if (!bitmap.IsOk())
        return;
    // the platform builds an item's picture when the item goes into its menu
    int position = -1;
    // The constructor already gave the item its parent menu, so a menu here does not mean the item
    // was appended; only finding it in the list does. Until then position stays -1 and nothing is
    // taken out or put back.
    if (menu) {
        const wxMenuItemList& items = menu->GetMenuItems();
        int i = 0;
        for (auto node = items.GetFirst(); node; node = node->GetNext(), ++i)
            if (node->GetData() == this)
                position = i;
    }
    // Remove() detaches the item without deleting it, so the same object can return to its old
    // index.
    if (position >= 0)
        menu->Remove(this);
    SetBitmap(bitmap);
    if (position >= 0)
        menu->Insert(std::size_t(position), this);
}

MenuPopup::MenuPopup(const String& title)
    : wxMenu(title)
{
    Bind(wxEVT_MENU, &MenuPopup::onMenu, this);
}

MenuPopup::~MenuPopup()
{
    ActionHandler::instance().removeMenu(this);
}

MenuItem* MenuPopup::appendItem(MenuItem* item, MenuItem::Action action, const Icon& icon)
{
    item->action = std::move(action);
    // Set before Append(), the icon needs no taking out and putting back of the item.
    if (icon.source())
        item->setIcon(icon);
    Append(item);
    return item;
}

MenuItem* MenuPopup::append(const String& text, MenuItem::Action action)
{
    return appendItem(new MenuItem(this, wxID_ANY, text), std::move(action), Icon());
}

MenuItem* MenuPopup::append(const String& text, const Icon& icon, MenuItem::Action action)
{
    return appendItem(new MenuItem(this, wxID_ANY, text), std::move(action), icon);
}

MenuItem* MenuPopup::append(int id, const String& text, const String& help, MenuItem::Action action)
{
    return appendItem(new MenuItem(this, id, text, help), std::move(action), Icon());
}

MenuItem* MenuPopup::append(const String& text, const String& help, const Icon& icon, MenuItem::Action action)
{
    return appendItem(new MenuItem(this, wxID_ANY, text, help), std::move(action), icon);
}

MenuItem* MenuPopup::appendSeparator()
{
    auto* item = new MenuItem(this, wxID_SEPARATOR, String());
    Append(item);
    return item;
}

MenuPopup* MenuPopup::appendSubMenu(const String& text, const Icon& icon)
{
    auto* sub = new MenuPopup();
    appendItem(new MenuItem(this, wxID_ANY, text, String(), sub), {}, icon);
    return sub;
}

void MenuPopup::setTitle(const String& text)
{
    if (titleItem_ && !text.empty()) {
        titleItem_->SetItemLabel(text);
        return;
    }
    if (titleItem_) {
        const wxMenuItemList& items = GetMenuItems();
        wxMenuItem* separator = nullptr;
        for (auto node = items.GetFirst(); node; node = node->GetNext())
            if (node->GetData() == titleItem_ && node->GetNext())
                separator = node->GetNext()->GetData();
        // The separator is looked up before this, because Destroy() deletes the title item and
        // takes its node out of the list.
        Destroy(titleItem_);
        if (separator && separator->IsSeparator())
            Destroy(separator);
        titleItem_ = nullptr;
        return;
    }
    if (text.empty())
        return;
    // the platform draws every item in its own font: the title is an ordinary item
    auto* title = new MenuItem(this, wxID_ANY, text, text);
    auto* separator = new MenuItem(this, wxID_SEPARATOR, String());
    // Both go in at index 0, separator first, so the title ends up above it.
    if (GetMenuItemCount() > 0)
        Insert(0, separator);
    else
        Append(separator);
    Insert(0, title);
    titleItem_ = title;
}

void MenuPopup::onMenu(wxCommandEvent& event)
{
    // the event reaches a sub-menu first: its ancestors record the choice too
    for (wxMenu* m = this; m; m = m->GetParent())
        if (auto* popup = dynamic_cast<MenuPopup*>(m))
            popup->selectedId_ = event.GetId();
    auto* item = dynamic_cast<MenuItem*>(FindItem(event.GetId()));
    if (item && item->action) {
        MenuItem::Action action = item->action; // the action may remove the item
        action();
        return;
    }
    event.Skip();
}

MenuBar::MenuBar() = default;

void MenuBar::applyTheme() { }

void MenuBar::onMenu(wxCommandEvent& event)
{
    auto* item = dynamic_cast<MenuItem*>(FindItem(event.GetId()));
    if (!item) {
        event.Skip();
        return;
    }
    if (item->action) {
        MenuItem::Action action = item->action;
        action();
    }
}

// An ampersand sets `result` to the count of characters shown so far, and the next character
// settles it: another ampersand cancels it and counts as one shown character, anything else ends
// the loop. In "A&&B&C" the pair leaves `shown` at 2, B makes it 3, and the last ampersand gives
// 3.
int mnemonicIndex(const String& label)
{
    int result = -1;
    int shown = 0;
    for (std::size_t i = 0; i < label.length(); ++i) {
        const bool amp = label[i] == L'&';
        if (result == -1 && amp) {
            result = shown;
        } else if (result != -1 && amp) {
            result = -1;
            ++shown;
        } else if (result != -1) {
            break;
        } else {
            ++shown;
        }
    }
    // A label ending in a lone ampersand, such as "File&", gives 4, one past its last shown
    // character, so a caller checks the index against the shown length.
    return result;
}

} // namespace vork::gui::wx
