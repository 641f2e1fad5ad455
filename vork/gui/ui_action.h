// UI actions: one command of the user interface (id, label with an optional accelerator, help
// texts, icons, enabled, checkable and checked states) shown as popup-menu items, AUI toolbar tools
// and tools of the widgets' toolbar, all brought up to date through the action handler. Also the
// disabled (grey) and checked (highlighted) forms of an action's icon.
#pragma once

#include "vork/base/string.h"
#include "vork/signals/signal.h"
#include "vork/widgets/icon.h"

#include <wx/bitmap.h>

#include <cstdint>
#include <functional>

class wxAuiToolBar;
class wxAuiToolBarEvent;
class wxAuiToolBarItem;
class wxCommandEvent;
class wxMenuItem;
class wxWindow;

namespace vork::gui::wx {

class MenuItem;
class MenuPopup;
class UiAction;

/// The record handed to an action's callback for one trigger.
struct ActionEventArgs
{
    explicit ActionEventArgs(UiAction* a)
        : action(a)
    {
    }
    ActionEventArgs(UiAction* a, wxCommandEvent* e)
        : action(a)
        , event(e)
    {
    }
    /// A tool event is both the event and the tool event.
    ActionEventArgs(UiAction* a, wxAuiToolBarEvent* e);

    bool handled = false; ///< set before the callback runs; the callback may clear it
    bool held = false; ///< the action's gate kept it from running (handled is cleared then)
    UiAction* action = nullptr;
    wxCommandEvent* event = nullptr; ///< null for a programmatic trigger
    wxAuiToolBarEvent* toolEvent = nullptr;
    int mode = 0; ///< 2: the drop-down arrow of a tool was clicked
};
using ActionContext = ActionEventArgs;

/// An accelerator; keyCode 0 means none.
struct ActionAccelerator
{
    int modifiers = 0;
    int keyCode = 0;
    int commandId = 0;
    wxMenuItem* item = nullptr;
    friend bool operator==(const ActionAccelerator&, const ActionAccelerator&) = default;
};

/// A tool of the widgets' toolbar, as an action fills it.
struct ToolBarItem
{
    wxWindow* window = nullptr; ///< whose scale the bitmaps take (the top window's for null)
    String label;
    String shortHelp;
    String longHelp;
    bool checkable = false;
    bool checked = false;
    bool enabled = true;
    wxBitmap bitmap;
    wxBitmap disabledBitmap;
};

class UiAction
{
public:
    enum Flag : std::uint32_t {
        Enabled = 1,
        Checked = 2,
        Checkable = 4,
        DropDown = 8,
        AppearanceChanged = 16,
        StateChanged = 32,
    };

    /// -1 takes a fresh toolkit id. Registers the action (enabled, both changed marks set).
    explicit UiAction(int id = -1);
    /// Unregisters the action.
    ~UiAction();
    UiAction(const UiAction&) = delete;
    UiAction& operator=(const UiAction&) = delete;

    /// Sets owner, label, status text and icon, then reads the accelerator from the label ("text after
    /// the first tab", as "Ctrl+S") into accelerator and defaultAccelerator.
    void setup(
        wxWindow* owner, const String& label, const String& statusText = String(), const Icon& icon = Icon());

    // Setters: an equal value changes nothing, another one marks the action changed.
    void setLabel(const String& label);
    void setStatusText(const String& text);
    void setMenuHelp(const String& text);
    void setToolTip(const String& text);
    void setAccelerator(int modifiers, int keyCode);
    /// There is no way back.
    void setCheckable();
    void setDropDown(bool on);
    /// Always mark the action changed.
    void setIcon(const Icon& icon);
    void setCheckedIcon(const Icon& icon);
    void setHelpId(const String& id) { helpId_ = id; }
    /// Sets the enabled-state mark to the value; true asks for a state refresh.
    void setChanged(bool changed);
    void setEnabled(bool enabled);
    /// A change emits toggled with this action's arguments.
    void setChecked(bool checked);
    /// A checkable action flips its checked state; then toggled is emitted with the state. When the
    /// gate answers false nothing changes: args are marked held and not handled.
    void trigger(ActionEventArgs& args);
    /// Asked before every trigger (null: none), as the place that owns the action requires.
    void setGate(std::function<bool()> gate) { gate_ = std::move(gate); }
    /// Clears both changed marks (the action handler, once the action is brought up to date).
    void clearChangedMarks() { flags_ &= ~std::uint32_t(AppearanceChanged | StateChanged); }

    int id() const { return id_; }
    wxWindow* owner() const { return owner_; }
    const String& label() const { return label_; }
    /// The label up to the first tab, without mnemonic ampersands ("&&" shows as "&").
    const String& plainLabel() const;
    const String& statusText() const { return statusText_; }
    const String& menuHelp() const { return menuHelp_; }
    /// The tool tip, or the plain label without one.
    String toolTipText() const;
    const String& helpId() const { return helpId_; }
    const Icon& icon() const { return icon_; }
    const Icon& checkedIcon() const { return checkedIcon_; }
    std::uint32_t flags() const { return flags_; }
    bool isEnabled() const { return flags_ & Enabled; }
    bool isChecked() const { return flags_ & Checked; }
    bool isCheckable() const { return flags_ & Checkable; }
    const ActionAccelerator& accelerator() const { return accelerator_; }
    const ActionAccelerator& defaultAccelerator() const { return defaultAccelerator_; }

    /// Appends an item (id, label, menu help, a callback through the action handler) and fills it.
    MenuItem* addToMenu(MenuPopup& menu);
    /// With an owner, first registers the popup with the action handler for it.
    MenuItem* addToPopup(MenuPopup& menu);
    /// With an owner registers the toolbar; adds a tool and fills it.
    wxAuiToolBarItem* addToToolBar(wxAuiToolBar* toolbar);
    /// Label with its accelerator, help, enabled and checked state and the bitmaps. A checkable action
    /// with an icon shows its state by the picture (the checked icon, or the icon's checked look); one
    /// without an icon is a check item.
    void fillMenuItem(wxMenuItem* item);
    void fillAuiToolBarItem(wxAuiToolBarItem* item, const wxWindow* toolbar = nullptr);
    void fillToolItem(ToolBarItem& item);

    /// Emitted with the checked state when it changes by setChecked or trigger.
    Signal<bool, ActionEventArgs&> toggled;

private:
    void markChanged();

    wxWindow* owner_ = nullptr;
    int id_;
    ActionAccelerator accelerator_;
    ActionAccelerator defaultAccelerator_;
    String helpId_;
    String label_;
    mutable String plainLabel_;
    String statusText_;
    String toolTip_;
    String menuHelp_;
    Icon icon_;
    Icon checkedIcon_;
    std::uint32_t flags_;
    std::function<bool()> gate_;
};

/// The AUI toolbar item filled from the action (the handler's form of UiAction::fillAuiToolBarItem).
void fillAuiToolBarItem(UiAction& action, wxAuiToolBarItem* item, const wxWindow* toolbar = nullptr);

/// The disabled form: grey by luminance, all four channels times 127/256, transparent where the
/// source's mask is; an invalid bitmap is returned unchanged. Pixels are handled premultiplied.
wxBitmap disabledBitmap(const wxBitmap& bitmap);
/// The checked look: a translucent blue square with a darker one-pixel border under the bitmap.
wxBitmap checkedLookBitmap(const wxBitmap& bitmap);

} // namespace vork::gui::wx
