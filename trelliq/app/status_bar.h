// The main window's status bar: a message, a progress gauge, the attached display and the summary of
// the setup checks; and that summary panel.
#pragma once

#include "vork/base/string.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"
#include "vork/widgets/icon.h"
#include "vork/widgets/panel.h"

#include <wx/statusbr.h>

#include <cstdint>
#include <functional>
#include <memory>

class Setup;
class SetupCheckModel;
class AttachedDisplayPanel;
class wxGauge;
namespace Display {
class DeviceModel;
}

namespace vork::gui::wx {
class AnimTimer;
class Label;
} // namespace vork::gui::wx

/// The summary of the open setup's check messages: icon, "%0 Error(s)"..., a tool tip with the first
/// messages of the shown severity, a short flash on each update, "Refresh" and a double click that
/// opens the setup check window.
class SetupCheckStatusPanel : public vork::gui::wx::Panel
{
public:
    using TickSource = std::function<std::uint32_t()>;

    explicit SetupCheckStatusPanel(wxWindow* parent);
    ~SetupCheckStatusPanel() override;

    static SetupCheckStatusPanel* instance();
    /// The millisecond tick the clock is extended from (the system's by default; tests drive it).
    static void setTickSource(TickSource source);

    void setSetup(Setup* setup);
    void setModel(SetupCheckModel* model);
    /// Recomputes the summary now.
    void update();

    const vork::String& text() const { return text_; }
    int severity() const { return severity_; }
    const vork::gui::wx::Icon& icon() const { return icon_; }
    /// The resource name of the shown icon.
    const vork::String& iconName() const { return iconName_; }
    /// Updates run so far (for tests).
    int updateCount() const { return updates_; }
    bool flashing() const { return static_cast<bool>(animation_); }
    /// The background of the flash at this moment.
    wxColour fillColour();
    /// One tick of the flash animation.
    void onAnimationTick();

    /// The flash colour of a severity.
    static wxColour flashColour(int severity);
    /// A summary to look at and double-click: no stop for Tab, which would show no focus on it.
    bool AcceptsFocusFromKeyboard() const override { return false; }

protected:
    void onPaint(wxPaintEvent& event) override;
    void onEraseBackground(wxEraseEvent&) override { }

private:
    std::uint64_t clock();
    void onModelChanged();
    void onContextMenu(wxContextMenuEvent& event);

    vork::GuardedPtr<SetupCheckModel> model_;
    vork::gui::wx::Icon icon_;
    vork::String iconName_;
    vork::String text_;
    bool updatePending_ = false;
    vork::Signal<> updateSignal_;
    vork::RefCountedGuardedPtr<vork::gui::wx::AnimTimer> animation_;
    std::uint64_t clock_ = 0;
    std::uint64_t lastUpdate_ = 0;
    int severity_ = -1;
    int updates_ = 0;
    std::vector<vork::Connection> modelConnections_;
};

class StatusBar : public wxStatusBar, public vork::GuardedObject
{
public:
    explicit StatusBar(wxWindow* frame);
    ~StatusBar() override;

    vork::gui::wx::Label* label() const { return label_; }
    wxGauge* gauge() const { return gauge_; }
    AttachedDisplayPanel* attachedDisplayPanel() const { return attachedDisplayPanel_; }
    /// Hands the display controller's device model (or none) to the attached-display indicator.
    void setDeviceModel(Display::DeviceModel* model);
    SetupCheckStatusPanel* setupCheckPanel() const { return setupCheckPanel_; }
    /// The width of the three fixed fields.
    int fixedFieldWidth() const { return fixedWidth_; }

protected:
    /// The label shows the first field's text; the bar draws none itself.
    void DoUpdateStatusText(int field) override;

private:
    void onSize(wxSizeEvent& event);
    void onPaint(wxPaintEvent& event);
    void placeChildren();

    vork::gui::wx::Label* label_ = nullptr;
    wxGauge* gauge_ = nullptr;
    AttachedDisplayPanel* attachedDisplayPanel_ = nullptr;
    SetupCheckStatusPanel* setupCheckPanel_ = nullptr;
    int fixedWidth_ = 0;
};

/// Puts the text in the first field of the main frame's status bar and shows it at once; nothing
/// without a main frame or status bar.
void showStatusMessage(const vork::String& text);
