// LayoutLockedWarning: the strip at the start of the gauge bar that shows and toggles the layout
// lock. The state is the check state of the main window's lock-layout action; unlocked the strip is
// a lock button, locked a yellow button followed by "The layout is locked." and "Unlock Layout".
#pragma once

#include "vork/widgets/colour.h"
#include "vork/widgets/panel.h"

class wxBoxSizer;

namespace vork::gui::wx {
class Hyperlink;
class ImageWidget;
class Label;
class UiAction;
} // namespace vork::gui::wx

class LayoutLockedWarning : public vork::gui::wx::Panel
{
public:
    /// action is the lock-layout action (null: the strip toggles nothing); the look starts from
    /// its check state.
    LayoutLockedWarning(wxWindow* parent, vork::gui::wx::UiAction* action);

    /// Shows the look; the action is not changed.
    void setLocked(bool locked);
    bool isLocked() const { return locked_; }
    /// Flips the action's check state (the look follows when the holder passes the state back).
    void toggle();
    /// Clears the action, then shows the unlocked look at once.
    void unlock();

    vork::gui::wx::Panel* lockButton() const { return lockButton_; }
    vork::gui::wx::ImageWidget* lockIcon() const { return lockIcon_; }
    vork::gui::wx::Label* message() const { return message_; }
    vork::gui::wx::Hyperlink* unlockLink() const { return unlockLink_; }

private:
    vork::gui::wx::UiAction* action_;
    vork::gui::wx::Panel* lockButton_ = nullptr;
    vork::gui::wx::ImageWidget* lockIcon_ = nullptr;
    wxBoxSizer* textRow_ = nullptr;
    vork::gui::wx::Label* message_ = nullptr;
    vork::gui::wx::Hyperlink* unlockLink_ = nullptr;
    vork::gui::wx::SmartColour stripColour_;
    bool locked_ = true;
};
