// Menus: popup menus whose items carry their own action and icon, a selected-id record and an
// optional title, and the main frame's menu bar. GTK draws the menus itself: items are plain toolkit
// items with bitmaps, in the platform's colours.
#pragma once

#include "vork/base/string.h"
#include "vork/widgets/icon.h"

#include <wx/menu.h>

#include <functional>

namespace vork::gui::wx {

class MenuPopup;

class MenuItem : public wxMenuItem
{
public:
    using Action = std::function<void()>;

    /// id -1 takes a fresh toolkit id; -2 makes a separator.
    MenuItem(MenuPopup* parent, int id, const String& text, const String& help = String(),
        wxMenu* subMenu = nullptr);
    ~MenuItem() override;

    /// Stores the icon and sets the item's bitmap at its menu window's scale (the top window's before
    /// the menu is shown); a source without a valid bitmap leaves the bitmap as it was.
    void setIcon(const Icon& icon);
    const Icon& icon() const { return icon_; }
    bool hasIcon() const { return hasIcon_; }

    /// Run when the item is chosen; empty unless an append operation gave one.
    Action action;

private:
    void updateBitmaps();

    Icon icon_;
    bool hasIcon_ = false;
};

class MenuPopup : public wxMenu
{
public:
    explicit MenuPopup(const String& title = String());
    /// Also takes the popup off the action handler's list, where an action may have put it.
    ~MenuPopup() override;

    MenuItem* append(const String& text, MenuItem::Action action);
    /// The icon is set only when it has a source.
    MenuItem* append(const String& text, const Icon& icon, MenuItem::Action action);
    MenuItem* append(int id, const String& text, const String& help, MenuItem::Action action);
    MenuItem* append(const String& text, const String& help, const Icon& icon, MenuItem::Action action);
    MenuItem* appendSeparator();
    /// An item whose sub-menu (returned, owned by the item) the caller fills.
    MenuPopup* appendSubMenu(const String& text, const Icon& icon = Icon());

    /// A non-empty text shows a title item and a separator at the top (the text replaces an existing
    /// title); an empty text removes them.
    void setTitle(const String& text);
    MenuItem* titleItem() const { return titleItem_; }

    /// The id of the item last chosen in this popup or its sub-menus; -1 until one is chosen. It is
    /// never reset.
    int selectedId() const { return selectedId_; }

private:
    MenuItem* appendItem(MenuItem* item, MenuItem::Action action, const Icon& icon);
    void onMenu(wxCommandEvent& event);

    int selectedId_ = -1;
    MenuItem* titleItem_ = nullptr;
};

class MenuBar : public wxMenuBar
{
public:
    MenuBar();
    /// Called once by the frame after SetMenuBar. The platform draws the bar in its own colours here,
    /// so there is nothing to change.
    void applyTheme();
    /// The frame binds it for its menu events: a MenuItem with an action runs it, one without does
    /// nothing; other ids are skipped.
    void onMenu(wxCommandEvent& event);
};

/// The index of the displayed character that a label's mnemonic underlines, or -1 ("&&" shows one
/// "&"): "Fi&le" 2, "&File" 0, "A&&B" -1, "A&&B&C" 3.
int mnemonicIndex(const String& label);

} // namespace vork::gui::wx
