// The base of every panel the main window shows in a docked window or as a tab: its title, the
// setup it works on, its settings in the workspace layout, the commands of the main window that
// reach the panel with the focus, and its picture for printing and the clipboard.
#pragma once

#include "vork/signals/signal.h"
#include "vork/widgets/panel.h"

#include <functional>
#include <memory>

class DockedWindow;
class DockedWindowInfo;
class DockComponent;
class NotifyDockedWindowEvent;
class Setup;
class wxMenu;

namespace vork {
class Archive;
class PropertyModel;
namespace gui::wx {
class MenuPopup;
}
} // namespace vork

/// Margins and page size of a printed page (the page setup's numbers).
struct PrintLayout
{
    int marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    int pageWidth = 1, pageHeight = 1;
};

/// The two size fields of a docking description.
struct DockSizeDescription
{
    int first = 0;
    int second = 0;
};

class AppPanel : public vork::gui::wx::Panel
{
public:
    AppPanel(wxWindow* parent, long style = wxTAB_TRAVERSAL, const vork::String& name = "AppPanel");
    ~AppPanel() override;

    vork::Signal<AppPanel*> destroyed;
    vork::Signal<vork::String> titleChanged;

    /// The title; an empty one takes the title of the tab that holds the panel.
    vork::String title();
    void setTitle(const vork::String& text);
    const std::shared_ptr<Setup>& setup() const { return setup_; }
    void setBestSize(int width, int height) { bestSize_ = wxSize(width, height); }
    /// Runs the rename dialog; true when a title was entered.
    bool showRenameDialog();
    void serializeProperties(vork::Archive& archive);
    /// The panel itself or its first ancestor that is an AppPanel.
    static AppPanel* nearestAppPanel(wxWindow* window);
    void copyImageToClipboard();
    /// Makes the bitmap the panel's size (screen depth) and paints the panel with its visible
    /// descendants into it, whatever covers the panel on screen.
    void renderToBitmap(wxBitmap& bitmap);
    /// A bitmap of the panel as shown.
    wxBitmap renderPicture();
    /// Moves a single-instance panel under another parent (taken out of its sizer first).
    void moveToParent(wxWindow* parent);

    // overridable behaviour
    virtual void setSetup(std::shared_ptr<Setup> setup) { setup_ = std::move(setup); }
    virtual void serialize(vork::Archive& archive);
    /// Fills a property model with the panel's properties: the title under "Appearance".
    virtual void addProperties(vork::PropertyModel& model);
    virtual void selectAll() { }
    virtual void selectNone() { }
    virtual void cut() { }
    virtual void copy() { }
    virtual void paste() { }
    virtual bool deleteSelection(bool /*checkState*/) { return false; }
    virtual void group() { }
    virtual void ungroup() { }
    virtual void raiseSelection() { }
    virtual void lowerSelection() { }
    virtual void raiseSelectionToTop() { }
    virtual void lowerSelectionToBottom() { }
    virtual void selectPrevious() { }
    virtual void selectNext() { }
    virtual void clearScreen();
    virtual void duplicateScreen();
    virtual void importScreen();
    virtual void exportScreen();
    virtual void selectScreen();
    virtual void enableScreen();
    virtual bool canCut() { return false; }
    virtual bool canCopy() { return false; }
    virtual bool canPaste() { return false; }
    virtual bool canDelete() { return false; }
    virtual bool canSelectAll() { return false; }
    virtual bool canSelectNone() { return false; }
    virtual bool canGroup() { return false; }
    virtual bool canUngroup() { return false; }
    virtual bool canRaise() { return false; }
    virtual bool canLower() { return false; }
    virtual bool canRaiseToTop() { return false; }
    virtual bool canLowerToBottom() { return false; }
    virtual bool canSelectNextPrevious() { return false; }
    virtual bool canClearScreen();
    virtual bool canDuplicateScreen();
    virtual bool canImportScreen();
    virtual bool canExportScreen();
    virtual bool canEnableScreen();
    virtual void refreshView() { Refresh(true); }
    virtual void docked(DockedWindow* dockedWindow, DockedWindowInfo* tab);
    virtual bool navigateTo(const void* /*location*/) { return false; }
    virtual void dockSize(DockSizeDescription& description) const;
    virtual bool showItem(const void* /*location*/) { return false; }
    virtual void fillContextMenu(vork::gui::wx::MenuPopup& /*menu*/, int /*second*/, wxContextMenuEvent* /*event*/) { }
    virtual void showContextMenu(wxContextMenuEvent* event);
    virtual bool printPage(wxDC& dc, const PrintLayout& layout);
    virtual void configureView() { }
    virtual bool configureViewAction() { configureView(); return true; }
    virtual bool renameViewAction() { showRenameDialog(); return true; }
    virtual bool screenShotAction();
    virtual bool copySensorAction() { return false; }
    virtual bool pasteSensorAction() { return false; }
    /// The panel that carries out the main window's commands while this one is the active panel:
    /// itself, or for a holder of pages the page it shows.
    virtual AppPanel* commandTarget() { return this; }

    bool AcceptsFocus() const override { return true; }

    /// The window the main window's context menu states are refreshed from (set by the main frame).
    static void setActionStateUpdater(std::function<void()> updater);
    /// The central page of the main window (set by the main frame; none until the configure tab).
    static void setCentralPageProvider(std::function<wxWindow*()> provider);
    static wxWindow* centralPage();
    /// Panels follow the main frame's setup through this signal.
    static vork::Signal<std::shared_ptr<Setup>>& setupChangedSignal();
    /// The event type of the shell's settings-changed event, which panels answer with refreshView
    /// (set by the main frame before panels are made).
    static void setSettingsChangedType(int type);
    /// Where screen shots go (the clipboard unless a test sets a receiver).
    static void setPictureReceiver(std::function<void(const wxBitmap&)> receiver);

protected:
    wxSize DoGetBestSize() const override;
    int dockWidth_ = 0;
    int dockHeight_ = 0;

private:
    void onNotifyDocked(NotifyDockedWindowEvent& event);
    template <class F>
    void forward(F f);
    template <class F>
    bool forwardQuery(F f);

    wxSize bestSize_ { 200, 200 };
    vork::String title_;
    std::shared_ptr<Setup> setup_;
    bool busy_ = false;
};

/// The panel the user works in: the focused window's nearest panel, else the central page when it
/// is a panel, else null.
AppPanel* activeAppPanel();
/// The docking component that holds the panel or one of its ancestors.
DockComponent* findDockEntry(wxWindow* panel);
