// ScreenListPopup: the floating list of the setup's screen pages (with previews) from which the
// user picks the page to edit. It covers its parent panel less a margin, emits the chosen page and
// closes itself after a choice, on Escape, on a click outside, when the application loses the
// focus to another window or when a window outside it is resized. Closing destroys it.
#pragma once

#include <cstdint>
#include <memory>

#include <wx/gdicmn.h>

#include "vork/gui/shadow.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

class CacheContext;
class ScreenLibraryPanel;
class ScreenLibrarySourceSetup;
class Setup;
class wxEvent;

namespace vork {
class Settings;
class SettingsProperty;
} // namespace vork

class ScreenListPopup : public vork::gui::wx::ShadowFrame, public vork::GuardedObject
{
public:
    /// settings keeps the list's own options under "ScreenListPopup/options" (null: none kept).
    ScreenListPopup(wxWindow* parent, std::shared_ptr<Setup> setup, CacheContext* cache, vork::Settings* settings);
    ~ScreenListPopup() override;

    bool Show(bool show = true) override;
    /// Selects the page's entry; nothing for a page the list does not hold.
    void showPage(std::uint16_t number);
    /// Emits the first selected page (when there is one, numbered 1 or more), then closes.
    void choose();
    /// The application's event filter; never stops an event (-1).
    int filterEvent(wxEvent& event);

    ScreenLibraryPanel* libraryPanel() const { return libraryPanel_; }
    vork::Signal<std::uint16_t> pageChosen;

private:
    void closeNow();

    std::shared_ptr<Setup> setup_;
    std::shared_ptr<ScreenLibrarySourceSetup> source_;
    ScreenLibraryPanel* libraryPanel_ = nullptr;
    vork::Settings* settings_;
    std::shared_ptr<vork::SettingsProperty> options_;
    vork::Connection focusConnection_;
    wxWindow* owner_ = nullptr;
    wxSize ownerSize_;
    bool closing_ = false;
};
