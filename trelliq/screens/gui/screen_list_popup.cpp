// The screen list popup.
#include "trelliq/screens/gui/screen_list_popup.h"

#include <wx/sizer.h>

#include "trelliq/screens/gui/library_panel.h"
#include "trelliq/screens/library/setup_source.h"
#include "vork/base/format.h"
#include "vork/grid/model_grid.h"
#include "vork/settings/settings.h"
#include "vork/settings/settings_property.h"
#include "vork/thread/app.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/dpi.h"

namespace {

// The constructor loads the list options from this key and the destructor stores them under it, so
// both must keep using the same text.
constexpr const char* kOptionsKey = "ScreenListPopup/options";

// The application's listener entry is an object plus a plain function, so this thunk leads back to
// the popup. Removal has to pass the same pair that was added.
int popupFilterThunk(void* object, wxEvent& event)
{
    return static_cast<ScreenListPopup*>(object)->filterEvent(event);
}

// Climbs the parent chain starting at the window itself, so a window counts as inside itself; a
// null window gives false.
bool isInside(const wxWindow* window, const wxWindow* ancestor)
{
    for (const wxWindow* w = window; w; w = w->GetParent())
        if (w == ancestor)
            return true;
    return false;
}

} // namespace

ScreenListPopup::ScreenListPopup(
    wxWindow* parent, std::shared_ptr<Setup> setup, CacheContext* cache, vork::Settings* settings)
    : setup_(std::move(setup))
    , settings_(settings)
{
    create(parent, wxString(vork::translate("Screens")), "ScreensFrame");
    SetBackgroundColour(vork::gui::wx::SmartColour(15).colour());
    libraryPanel_ = new ScreenLibraryPanel(this, 32);
    if (setup_) {
        source_ = std::make_shared<ScreenLibrarySourceSetup>(cache, setup_);
        libraryPanel_->setSource(source_);
    }
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(libraryPanel_, 1, wxEXPAND);
    SetSizer(box);
    if (vork::gui::wx::theApp) {
        vork::gui::wx::theApp->addListener(vork::gui::wx::App::ListenerEntry { this, &popupFilterThunk });
        focusConnection_ = vork::gui::wx::theApp->focusChangedSignal().connect(
            this, [this](wxWindow*, wxWindow* now) {
                // Focus on a child of the popup, or on no window at all (now is null), keeps the
                // list open.
                if (now && now != this && !isInside(now, this))
                    closeNow();
            });
    }
    owner_ = parent ? wxGetTopLevelParent(parent) : nullptr;
    if (owner_)
        ownerSize_ = owner_->GetSize();
    if (parent) {
        // The margin is 32 pixels scaled for the screen and is taken off each side: at a margin of
        // 32, a parent of 800 x 600 gives a popup of 736 x 536.
        const int margin = static_cast<int>(vork::gui::wx::dpiScale(this, 32u));
        wxRect area = parent->GetScreenRect();
        area.Deflate(margin);
        SetSize(area);
    }
    libraryPanel_->itemActivated.connect(this, [this](ScreenLibraryItemPtr) { choose(); });
    libraryPanel_->grid()->SetFocus();
    if (settings_) {
        options_ = libraryPanel_->settingsProperty(vork::String(kOptionsKey));
        const vork::Variant stored = settings_->getValue(vork::String(kOptionsKey));
        // With nothing stored yet, the panel keeps its own defaults.
        if (!stored.toString().empty())
            options_->apply(stored);
    }
}

ScreenListPopup::~ScreenListPopup()
{
    // Repeated from closeNow because the popup can also be destroyed without it, for example
    // together with its parent; an entry left behind would hold a dangling pointer.
    if (vork::gui::wx::theApp)
        vork::gui::wx::theApp->removeListener(vork::gui::wx::App::ListenerEntry { this, &popupFilterThunk });
    focusConnection_.disconnect();
    if (settings_ && options_)
        settings_->setValue(vork::String(kOptionsKey), options_->value());
    libraryPanel_->itemActivated.disconnect(this);
}

bool ScreenListPopup::Show(bool show)
{
    const bool changed = ShadowFrame::Show(show);
    if (show) {
        Refresh();
        Update();
    }
    return changed;
}

void ScreenListPopup::showPage(std::uint16_t number)
{
    if (!source_)
        return;
    // A negative row means that the list has no entry for the page, and the selection stays as it
    // is.
    const int row = source_->rowFromPageId(number);
    if (row < 0)
        return;
    ScreenLibraryItemPtr item = source_->getItem(row);
    if (item)
        libraryPanel_->selectItem(item.get());
}

void ScreenListPopup::closeNow()
{
    // Closing moves the focus and raises more events that lead back here, so the flag is set
    // before anything else and lets the sequence run once.
    if (closing_)
        return;
    closing_ = true;
    focusConnection_.disconnect();
    if (vork::gui::wx::theApp)
        vork::gui::wx::theApp->removeListener(vork::gui::wx::App::ListenerEntry { this, &popupFilterThunk });
    Close(false);
}

void ScreenListPopup::choose()
{
    // A receiver of pageChosen may move the focus; still connected, that would close the popup in
    // the middle of the emit.
    focusConnection_.disconnect();
    const int page = libraryPanel_->selectedPageNumber();
    // A receiver may also destroy the popup, so members are touched again only if the guarded
    // pointer still holds it.
    vork::GuardedPtr<ScreenListPopup> self(this);
    if (page >= 1)
        pageChosen.emit(static_cast<std::uint16_t>(page));
    if (self.get())
        closeNow();
}

int ScreenListPopup::filterEvent(wxEvent& event)
{
    if (closing_)
        return -1;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_KEY_DOWN || type == wxEVT_CHAR_HOOK) {
        const int key = static_cast<wxKeyEvent&>(event).GetKeyCode();
        if (key == WXK_ESCAPE)
            closeNow();
        else if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER)
            choose();
    } else if (type == wxEVT_LEFT_DOWN || type == wxEVT_MIDDLE_DOWN || type == wxEVT_RIGHT_DOWN) {
        if (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject())) {
            // Mouse positions are relative to the window that got the click, so they are converted
            // to screen coordinates before the comparison.
            const wxPoint at = window->ClientToScreen(static_cast<wxMouseEvent&>(event).GetPosition());
            if (!GetScreenRect().Contains(at))
                closeNow();
        }
    } else if (type == wxEVT_ACTIVATE) {
        if (!static_cast<wxActivateEvent&>(event).GetActive() && event.GetEventObject() == this)
            closeNow();
    } else if (type == wxEVT_SIZE) {
        auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
        // the window that holds the list was resized (a size event that keeps the size is layout)
        if (window && window == owner_ && static_cast<wxSizeEvent&>(event).GetSize() != ownerSize_)
            closeNow();
    }
    return -1;
}
