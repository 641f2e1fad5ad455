/*
 * Gives panels in docked windows a title, a link to the current setup, a context menu, and drawing
 * to bitmaps, printer and clipboard. The title is cached in the panel and kept in step with its
 * dock tab, whether it is set in code, by the rename dialog, by the property editor or from an
 * archive. Screen commands that reach the code here are passed to the nearest enclosing panel,
 * with a flag against re-entry. The hooks into the rest of the program are statics shared by all
 * panels, and the settings event type has to be set before a panel is constructed for that panel
 * to react to it.
 */
#include "trelliq/dock/app_panel.h"

#include "trelliq/dock/dock_events.h"
#include "trelliq/dock/dock_panel.h"
#include "trelliq/dock/docked_window.h"
#include "trelliq/dock/panel_serialization.h"

#include "vork/base/format.h"
#include "vork/gui/custom_dialog.h"
#include "vork/gui/menu.h"
#include "vork/gui/window_snapshot.h"
#include "vork/property/property.h"
#include "vork/property/property_model.h"
#include "vork/stream/archive.h"

#include <wx/clipbrd.h>
#include <wx/textctrl.h>
#include <wx/sizer.h>
#include <wx/dcmemory.h>

namespace {

// The hooks are function-local statics, built on first use, so a setter can run during static
// initialisation without depending on file order.
std::function<void()>& actionStateUpdater()
{
    static std::function<void()> f;
    return f;
}

std::function<wxWindow*()>& centralPageProvider()
{
    static std::function<wxWindow*()> f;
    return f;
}

int& settingsChangedType()
{
    static int type = wxEVT_NULL;
    return type;
}

std::function<void(const wxBitmap&)>& pictureReceiver()
{
    static std::function<void(const wxBitmap&)> f;
    return f;
}

} // namespace

AppPanel::AppPanel(wxWindow* parent, long style, const vork::String& name)
    : vork::gui::wx::Panel(parent, style, name)
{
    SetMinSize(wxSize(10, 10));
    setupChangedSignal().connect(this, [this](std::shared_ptr<Setup> setup) { setSetup(std::move(setup)); });
    Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& e) { showContextMenu(&e); });
    Bind(EVT_NOTIFY_DOCKED_WINDOW, &AppPanel::onNotifyDocked, this);
    // The type is read only here: a panel constructed while it is still wxEVT_NULL gets no
    // handler, and a later change does not rebind existing panels.
    if (settingsChangedType() != wxEVT_NULL)
        Bind(wxEventTypeTag<wxEvent>(settingsChangedType()), [this](wxEvent& e) {
            refreshView();
            // Lets the event travel on, so other handlers for it still run.
            e.Skip();
        });
}

void AppPanel::setSettingsChangedType(int type)
{
    settingsChangedType() = type;
}

AppPanel::~AppPanel()
{
    // By now the derived part of the object is gone, so listeners must use the pointer as a plain
    // AppPanel. The setup is released only after they have run.
    if (!destroyed.isBlocked())
        destroyed.emit(this);
    setup_.reset();
}

void AppPanel::setActionStateUpdater(std::function<void()> updater)
{
    actionStateUpdater() = std::move(updater);
}

void AppPanel::setCentralPageProvider(std::function<wxWindow*()> provider)
{
    centralPageProvider() = std::move(provider);
}

wxWindow* AppPanel::centralPage()
{
    // Asks the provider on each call, so the answer can change over time; without a provider it is
    // null.
    return centralPageProvider() ? centralPageProvider()() : nullptr;
}

vork::Signal<std::shared_ptr<Setup>>& AppPanel::setupChangedSignal()
{
    static vork::Signal<std::shared_ptr<Setup>> signal;
    return signal;
}

void AppPanel::setPictureReceiver(std::function<void(const wxBitmap&)> receiver)
{
    pictureReceiver() = std::move(receiver);
}

wxSize AppPanel::DoGetBestSize() const
{
    // A negative width means that no best size was set; the height is not tested.
    if (bestSize_.x >= 0)
        return bestSize_;
    return vork::gui::wx::Panel::DoGetBestSize();
}

// The search starts at the window itself. To find an enclosing panel, pass the parent, as
// forward() does.
AppPanel* AppPanel::nearestAppPanel(wxWindow* window)
{
    for (wxWindow* w = window; w; w = w->GetParent())
        if (auto* p = dynamic_cast<AppPanel*>(w))
            return p;
    return nullptr;
}

vork::String AppPanel::title()
{
    // Fetches the title from the dock tab on first need and caches it. An empty result is not
    // remembered as final, so a panel asked before it was docked looks again on the next call.
    if (title_.empty()) {
        if (DockComponent* c = DockPanel::findComponentOfPanel(this))
            if (DockedWindow* w = c->asDockedWindow())
                if (DockedWindowInfo* tab = w->findTabOfWindow(this))
                    title_ = tab->title;
    }
    return title_;
}

void AppPanel::setTitle(const vork::String& text)
{
    // The signal depends on the cached title, the tab update on the tab's own text. A tab that
    // differs is therefore corrected even when the cached title stays the same, and then no signal
    // is sent.
    const bool changed = text != title_;
    title_ = text;
    if (DockComponent* c = DockPanel::findComponentOfPanel(this))
        if (DockedWindow* w = c->asDockedWindow())
            if (DockedWindowInfo* tab = w->findTabOfWindow(this); tab && tab->title != text)
                w->setTabTitle(tab, text);
    if (changed)
        titleChanged.emit(text);
}

bool AppPanel::showRenameDialog()
{
    vork::String text = title();
    std::vector<vork::gui::wx::CustomDialog::ButtonDescription> buttons(2);
    buttons[0].id = 5100;
    buttons[0].label = vork::translate("&OK");
    buttons[0].flags = 1;
    buttons[1].id = 5101;
    buttons[1].label = vork::translate("&Cancel");
    const int result = vork::gui::wx::CustomDialog::askText(
        vork::translate("Enter a new title for the window:"), text, vork::gui::wx::Icon(), buttons);
    // Any result but the OK id leaves the title untouched.
    if (result != 5100)
        return false;
    wxString trimmed = text;
    // Trims the right end, then the left: "  Map " becomes "Map", and input of blanks only gives
    // an empty title.
    trimmed.Trim(true).Trim(false);
    setTitle(vork::String(trimmed));
    return true;
}

void AppPanel::serialize(vork::Archive& archive)
{
    // On loading, the panel takes the current setup before its properties are read.
    if (archive.isLoading())
        setSetup(currentSetup());
    serializeProperties(archive);
}

namespace {

// The panel's title as a text property; its editor commits on Enter and when it loses the focus.
class TitleProperty : public vork::Property
{
public:
    explicit TitleProperty(AppPanel* panel)
        : panel_(panel)
        , name_("title")
        , label_(vork::translate("Title"))
        , description_(vork::translate("The title of the window."))
    {
    }
    const vork::String& name() const override { return name_; }
    const vork::String& label() const override { return label_; }
    const vork::String& description() const override { return description_; }
    vork::String valueText() const override
    {
        AppPanel* panel = panel_.get();
        return panel ? panel->title() : vork::String();
    }
    void setValueText(const vork::String& text) override
    {
        // The comparison makes repeated commits harmless: Enter stores "Map", and when the editor
        // then loses the focus the same text arrives again and no second notification is sent.
        if (AppPanel* panel = panel_.get(); panel && panel->title() != text) {
            panel->setTitle(text);
            notifyChanged();
        }
    }
    vork::Variant value() const override { return vork::Variant(valueText()); }
    void setValue(const vork::Variant& value) override { setValueText(value.toString()); }
    wxWindow* createEditor(vork::PropertyModel*, wxWindow* parent) override
    {
        auto* edit = new wxTextCtrl(parent, wxID_ANY, valueText(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
        // The handlers hold a guarded pointer because the editor window may outlive the property;
        // commit then does nothing.
        vork::RefCountedGuardedPtr<vork::Property> self(this);
        auto commit = [self, edit] {
            if (vork::Property* p = self.get())
                p->setValueText(vork::String(edit->GetValue()));
        };
        edit->Bind(wxEVT_TEXT_ENTER, [commit](wxCommandEvent&) { commit(); });
        edit->Bind(wxEVT_KILL_FOCUS, [commit](wxFocusEvent& event) {
            commit();
            // Focus events must be skipped so that the native text control can do its own
            // handling.
            event.Skip();
        });
        return edit;
    }
    bool isDefault() const override { return false; }
    // Derived from the guarded pointer, so it is true after detach() and also once the panel has
    // been destroyed.
    bool isDetached() const override { return panel_.get() == nullptr; }
    void detach() override { panel_.reset(); }

private:
    vork::GuardedPtr<AppPanel> panel_;
    vork::String name_;
    vork::String label_;
    vork::String description_;
};

} // namespace

void AppPanel::addProperties(vork::PropertyModel& model)
{
    vork::PropertyCategory* appearance = model.category("appearance", vork::translate("Appearance"));
    model.addProperty(new TitleProperty(this), appearance);
}

void AppPanel::serializeProperties(vork::Archive& archive)
{
    // the title property, in the layout of the property model: properties/appearance/title value
    const bool present = archive.beginGroup(L"properties");
    // Each guard is created before the result of beginGroup is tested, so the early returns leave
    // through it too. The guards unwind from the innermost group outwards.
    vork::ArchiveGroupGuard properties(archive);
    if (!present)
        return;
    const bool category = archive.beginGroup(L"appearance");
    vork::ArchiveGroupGuard appearance(archive);
    if (!category)
        return;
    const bool property = archive.beginGroup(L"title");
    vork::ArchiveGroupGuard titleGroup(archive);
    if (!property)
        return;
    vork::String text = title();
    if (!archive.isLoading()) {
        archive.exchangeElement(L"value", text);
        return;
    }
    // A title group without a value clears the title, whereas a missing group returned earlier and
    // left it alone.
    if (!archive.exchangeElement(L"value", text))
        text.clear();
    setTitle(text);
}

// Hands a command one AppPanel up; that panel's method may pass it further. If a handler up there
// calls back into this panel, busy_ ends the loop. Without an enclosing panel the command is
// dropped silently.
template <class F>
void AppPanel::forward(F f)
{
    if (busy_)
        return;
    busy_ = true;
    // Clears the flag on leaving the scope, also when f throws; otherwise this panel would ignore
    // further commands.
    struct Reset
    {
        bool& b;
        ~Reset() { b = false; }
    } reset { busy_ };
    if (AppPanel* up = nearestAppPanel(GetParent()))
        f(*up);
}

// As forward(), but false is the answer both when no panel encloses this one and when it is busy.
// Commands and queries share the flag, so a query that comes back here while a command is under
// way also gets false.
template <class F>
bool AppPanel::forwardQuery(F f)
{
    if (busy_)
        return false;
    busy_ = true;
    struct Reset
    {
        bool& b;
        ~Reset() { b = false; }
    } reset { busy_ };
    AppPanel* up = nearestAppPanel(GetParent());
    return up && f(*up);
}

void AppPanel::clearScreen()
{
    forward([](AppPanel& p) { p.clearScreen(); });
}
void AppPanel::duplicateScreen()
{
    forward([](AppPanel& p) { p.duplicateScreen(); });
}
void AppPanel::importScreen()
{
    forward([](AppPanel& p) { p.importScreen(); });
}
void AppPanel::exportScreen()
{
    forward([](AppPanel& p) { p.exportScreen(); });
}
void AppPanel::selectScreen()
{
    forward([](AppPanel& p) { p.selectScreen(); });
}
void AppPanel::enableScreen()
{
    forward([](AppPanel& p) { p.enableScreen(); });
}
bool AppPanel::canClearScreen()
{
    return forwardQuery([](AppPanel& p) { return p.canClearScreen(); });
}
bool AppPanel::canDuplicateScreen()
{
    return forwardQuery([](AppPanel& p) { return p.canDuplicateScreen(); });
}
bool AppPanel::canImportScreen()
{
    return forwardQuery([](AppPanel& p) { return p.canImportScreen(); });
}
bool AppPanel::canExportScreen()
{
    return forwardQuery([](AppPanel& p) { return p.canExportScreen(); });
}
bool AppPanel::canEnableScreen()
{
    return forwardQuery([](AppPanel& p) { return p.canEnableScreen(); });
}

void AppPanel::docked(DockedWindow* dockedWindow, DockedWindowInfo*)
{
    if (dockedWindow) {
        dockedWindow->layoutRecord().horz.priority = 0;
        dockedWindow->layoutRecord().vert.priority = 0;
    }
}

void AppPanel::dockSize(DockSizeDescription& description) const
{
    description.first = dockWidth_;
    description.second = dockHeight_;
}

void AppPanel::onNotifyDocked(NotifyDockedWindowEvent& event)
{
    // Tests the field, not title(), which would read the tab. A panel with a title of its own
    // imposes it on the new tab; otherwise the tab keeps its text and title() picks it up later.
    if (!title_.empty() && event.dockedWindow())
        event.dockedWindow()->setTabTitle(event.tab(), title_);
    docked(event.dockedWindow(), event.tab());
}

void AppPanel::showContextMenu(wxContextMenuEvent* event)
{
    // Focus moves first because activeAppPanel() goes by the focus, and the action states updated
    // next may depend on which panel is active.
    if (activeAppPanel() != this)
        SetFocus();
    if (actionStateUpdater())
        actionStateUpdater()();
    vork::gui::wx::MenuPopup menu;
    fillContextMenu(menu, 0, event);
    if (menu.GetMenuItemCount() == 0)
        return;
    // at the click, or at the pointer over the panel: the toolkit's own placement loses the pointer
    // when the steps above ran events, and the menu then opens at the window's corner
    wxPoint at = wxDefaultPosition;
    // Event positions are in screen coordinates while PopupMenu expects client ones. A menu opened
    // from the keyboard brings no position, so the pointer is used if it lies over the panel, else
    // the toolkit's default.
    if (event && event->GetPosition() != wxDefaultPosition)
        at = ScreenToClient(event->GetPosition());
    else if (const wxPoint pointer = ScreenToClient(wxGetMousePosition()); GetClientRect().Contains(pointer))
        at = pointer;
    PopupMenu(&menu, at);
}

void AppPanel::moveToParent(wxWindow* parent)
{
    if (GetParent() == parent)
        return;
    // The old sizer must let go first, or it would go on laying out a window that has another
    // parent. A null parent only takes the panel out of its sizer.
    if (wxSizer* sizer = GetContainingSizer())
        sizer->Detach(this);
    if (parent)
        Reparent(parent);
}

void AppPanel::renderToBitmap(wxBitmap& bitmap)
{
    const wxSize size = GetSize();
    // A bitmap needs at least one pixel each way, so an empty panel still gives a valid one. Depth
    // -1 means that of the screen; renderPicture() uses a fixed 24 bits.
    bitmap.Create(std::max(size.x, 1), std::max(size.y, 1), -1);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    vork::gui::wx::renderWindowTo(this, dc);
    // A bitmap must not stay selected into a DC while others use it, so it is released before the
    // caller gets it.
    dc.SelectObject(wxNullBitmap);
}

wxBitmap AppPanel::renderPicture()
{
    const wxSize size = GetSize();
    wxBitmap bitmap(std::max(size.x, 1), std::max(size.y, 1), 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    vork::gui::wx::renderWindowTo(this, dc);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

bool AppPanel::printPage(wxDC& dc, const PrintLayout& layout)
{
    int w = 0, h = 0;
    dc.GetSize(&w, &h);
    // Margins count as a share of the page, so the page sizes must not be zero. With margins of 10
    // and 10 on a width of 200, fx is 0.9 and a DC 2000 wide leaves 1800.
    const double fx = 1.0 - static_cast<double>(layout.marginLeft + layout.marginRight) / layout.pageWidth;
    const double fy = 1.0 - static_cast<double>(layout.marginTop + layout.marginBottom) / layout.pageHeight;
    const int aw = static_cast<int>(w * fx);
    const int ah = static_cast<int>(h * fy);
    dc.Clear();
    const wxBitmap picture = renderPicture();
    // Fits the width first, then the height if needed, keeping the proportions. A 600 x 500
    // picture in 1800 x 1000 starts at scale 3, would be 1500 high, and so ends at 2.
    double s = static_cast<double>(aw) / picture.GetWidth();
    if (s * picture.GetHeight() > ah)
        s = static_cast<double>(ah) / picture.GetHeight();
    dc.SetUserScale(s, s);
    dc.DrawBitmap(picture, 0, 0, false);
    return true;
}

void AppPanel::copyImageToClipboard()
{
    wxWindow* source = this;
    // For a docked panel the picture covers the window of its dock entry, not just the panel.
    if (DockComponent* entry = findDockEntry(this))
        if (wxWindow* container = entry->window())
            source = container;
    const wxSize size = source->GetSize();
    wxBitmap bitmap(std::max(size.x, 1), std::max(size.y, 1), 24);
    {
        // The block ends the DC's life, which frees the bitmap before it is handed on.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(source->GetBackgroundColour()));
        dc.Clear();
        vork::gui::wx::renderWindowTo(source, dc);
    }
    // A receiver replaces the clipboard rather than adding to it.
    if (pictureReceiver()) {
        pictureReceiver()(bitmap);
        return;
    }
    if (wxTheClipboard->Open()) {
        // The clipboard takes ownership of the data object, so it is not deleted here. If Open()
        // fails, nothing is copied and the caller is not told.
        wxTheClipboard->SetData(new wxBitmapDataObject(bitmap));
        wxTheClipboard->Close();
    }
}

bool AppPanel::screenShotAction()
{
    copyImageToClipboard();
    return true;
}

// The panel around the focused window wins. Otherwise it is the central page, or null if there is
// none or it is not an AppPanel.
AppPanel* activeAppPanel()
{
    if (AppPanel* p = AppPanel::nearestAppPanel(wxWindow::FindFocus()))
        return p;
    return dynamic_cast<AppPanel*>(AppPanel::centralPage());
}

// Climbs from the window itself to the first ancestor that is docked, so it also works for panels
// nested inside a docked one; null if none is.
DockComponent* findDockEntry(wxWindow* panel)
{
    for (wxWindow* w = panel; w; w = w->GetParent())
        if (DockComponent* c = DockPanel::findComponentOfPanel(w))
            return c;
    return nullptr;
}
