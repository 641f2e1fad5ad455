// The leaf of the docking tree that shows panels: a frame with a caption (title, icon, close and
// pin buttons), the current tab's window and, with more than one tab, a tab strip.
#pragma once

#include "trelliq/dock/dock_caption.h"
#include "trelliq/dock/dock_panel.h"
#include "trelliq/dock/resize_handles.h"

#include "vork/gui/custom_dialog.h"
#include "vork/widgets/panel.h"

class DockTabStrip;
class DockedWindow;

/// The frame of a docked window; while its window floats, resize handles surround it and its own
/// edges resize it too.
class DockedWindowPanel : public vork::gui::wx::Panel, public IDragResizable
{
public:
    DockedWindowPanel(wxWindow* parent, DockedWindow* owner);
    ~DockedWindowPanel() override;
    DockedWindow* owner() const { return owner_; }
    void detachOwner() { owner_ = nullptr; }
    void updateBorder();
    wxSizer* innerSizer = nullptr;
    bool borderShown = true;

    /// Makes or removes the handle frame (wide margin and move grip).
    void setFloating(bool on);
    ResizeHandleWin* handles() const { return handles_; }
    bool Show(bool show = true) override;

    // resizing while floating (screen coordinates)
    void setRect(int flags, const wxRect& rect) override;
    wxRect getRect() const override { return GetScreenRect(); }
    void endResize() override;
    wxRect moveGripRect(int) const override { return wxRect(); }
    /// The handles' grip starts a docking drag of the window.
    bool gripPressed(int button, const wxPoint& screenPoint) override;

private:
    void onContextMenu(wxContextMenuEvent& event);
    DockedWindow* owner_;
    bool handingOn_ = false;
    ResizeHandleWin* handles_ = nullptr;
    ResizeDragTracker tracker_;
};

class DockedWindow : public DockComponent, public IDragDockSource, public vork::gui::wx::IDragSource
{
public:
    DockedWindow();
    explicit DockedWindow(const DockedWindowInfoRef& tab);
    DockedWindow(wxWindow* window, const vork::String& title, const DockIcon& icon = {}, unsigned attributes = 0);
    ~DockedWindow() override;

    // component
    void children(std::vector<DockComponent*>& out) override { out.clear(); }
    void serialize(vork::Archive& archive) override;
    void afterRead(vork::Archive& archive) override;
    void updateSizeHints() override;
    void layout() override;
    DockedWindow* asDockedWindow() override { return this; }
    void ownerChanged(DockPanelBase* oldOwner, DockPanelBase* newOwner) override;
    void attached() override;
    void setChild(const DockComponentRef&) override { }
    void replaceChild(DockComponent*, const DockComponentRef&) override { }
    bool canDockAt(int position) override { return frame_ && position != DockInsert && position >= 1 && position <= 5; }
    bool dockAt(IDragDockSource& source, int position) override;
    void stateChanged(int newState, int oldState) override;
    void refreshState() override;
    vork::String title() const override;
    void show(bool visible) override;
    void activate() override;
    bool revealWindow(wxWindow* window) override;
    bool revealTab(DockedWindowInfo* tab);
    DockComponent* findPanel(wxWindow* window) override;
    DockComponent* holdsTab(DockedWindowInfo* tab) override;
    wxWindow* window() const override { return frame_; }

    void addTab(const DockedWindowInfoRef& tab);
    void closeCurrentTab();
    bool togglePin(bool pressed);
    void setTabTitle(DockedWindowInfo* tab, const vork::String& title);
    DockedWindowInfo* findTabOfWindow(wxWindow* window) const;
    DockedWindowInfo* findTabByTitle(const vork::String& title) const;
    void setShowTitleBar(bool on);
    void setShowBorder(bool on);
    bool showTitleBar() const { return showTitleBar_; }
    bool showBorder() const { return showBorder_; }
    /// Moves every tab into list (the current tab's window leaves the frame's sizer).
    void detachWindows(std::vector<DockedWindowInfoRef>& list);
    void layoutChanged();

    // drag source: the caption starts a drag of the whole window
    /// Starts a docking drag with the main panel as handler when the owner allows dragging.
    void startDrag(int button, const wxPoint& screenPoint);
    void components(DockPanelBase* panel, bool asFrame, std::vector<DockComponentRef>& out) override;
    using DockComponent::layoutRecord;
    void layoutRecord(DockLayout& out) override { out = layout_; }
    wxWindow* createDragFrame(DockPanelBase* panel) override;
    void dragFinished(bool nothingDropped) override;

    // floating: the window in a frame of its own, out of the layout
    /// Floats the window in a frame of its own with its top left at the screen point (a floating
    /// window moves there), its inside as large as it was docked or of the size given; the frame is
    /// kept on the screen's work area. False without a main panel or a frame.
    bool floatAt(const wxPoint& screenPoint, const wxSize& clientSize = wxDefaultSize);
    /// Docks a floating window on the side of the layout it came from; false when it does not float.
    bool dockBack();
    bool isFloating() const { return floatFrame_ != nullptr; }
    /// The frame a floating window lives in, or null.
    wxFrame* floatFrame() const { return floatFrame_.get(); }
    /// The panel a floating window docks back into.
    DockPanelBase* homePanel() const { return home_.get(); }
    /// Where the window floats again when the layout it is saved in is read: its frame's top left
    /// and inside (empty: it stays docked). Saved in the layout's group "float".
    void setFloatPlace(const wxRect& place) { floatPlace_ = place; }
    const wxRect& floatPlace() const { return floatPlace_; }

    DockedWindowInfoList& tabs() { return tabs_; }
    DockedWindowPanel* frame() const { return frame_; }
    DockCaption* caption() const { return caption_.get(); }
    DockTabStrip* tabStrip() const { return tabStrip_; }
    DockButton* closeButton() const { return closeButton_.get(); }
    DockButton* pinButton() const { return pinButton_.get(); }
    bool active() const { return active_; }
    void frameDestroyed() { frame_ = nullptr; tabStrip_ = nullptr; outerSizer_ = nullptr; captionSizer_ = nullptr; }

private:
    wxWindow* frameParent() const;
    void createFrame(wxWindow* parent);
    void attachFrame();
    void buildCaption();
    void refreshButtons();
    void refreshTabStrip();
    void onCurrentTabChanged(DockedWindowInfo* now, DockedWindowInfo* before);
    void onFocusChanged(wxWindow* focused);
    void adoptWindow(DockedWindowInfo* tab);

    DockedWindowPanel* frame_ = nullptr;
    vork::GuardedPtr<DockCaption> caption_;
    wxBoxSizer* outerSizer_ = nullptr;
    wxBoxSizer* captionSizer_ = nullptr;
    DockedWindowInfoList tabs_;
    DockTabStrip* tabStrip_ = nullptr;
    DockButtonRef closeButton_;
    DockButtonRef pinButton_;
    bool active_ = false;
    bool showTitleBar_ = true;
    bool showBorder_ = true;
    vork::Connection focusConnection_;
    DockComponentRef dragHold_;
    wxWeakRef<wxFrame> floatFrame_;
    vork::GuardedPtr<DockPanelBase> home_;
    int homeSide_ = DockRight;
    wxRect floatPlace_;
};

/// Docks every window floating out of the panel back into it (before its layout is saved); each
/// keeps where it floated as its float place, so the saved layout brings it back floating.
void dockBackFloatingWindows(DockPanelBase& home);
/// Floats again every window of the panel's layout that has a float place (after a layout was read).
void floatSavedWindows(DockPanelBase& home);
/// The rectangle moved, and made smaller where it must be, to lie inside the area.
wxRect keptInside(const wxRect& rect, const wxRect& area);

/// Exchanges a tab icon: "name" (icon library), else "src" (the file it came from), else the picture
/// as Base64 PNG in the CDATA of "data"; a picture that cannot be read leaves the icon empty.
void exchangeDockIcon(vork::Archive& archive, DockIcon& icon);

/// Registers "DockedWindow", "DockSplitter" and "DockDocument" with the component registry and
/// installs the window exchange of tab targets (the window registry's classes).
void registerDockingClasses();
