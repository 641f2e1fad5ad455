// The framework's MDI frames over the toolkit's document frames, with menus and accelerators built
// from menu resources, a one-row splitter with two panes and a status bar of indicator panes.
#pragma once

#include "mfc/doc_template.h"
#include "mfc/menu_resource.h"

#include <wx/docmdi.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class wxMenuBar;
class wxAcceleratorTable;

namespace editor {

/// A menu bar of the template's popups; the caller owns it.
wxMenuBar* CreateMenuBar(const CMenuTemplate& menu);
/// The accelerator table of the entries (unknown keys are left out).
wxAcceleratorTable CreateAcceleratorTable(const std::vector<CAccelEntry>& entries);
/// The position of the first item of the menu whose label (with its mnemonic and accelerator) equals
/// the text byte for byte; -1 when there is none.
int FindMenuItemByText(const wxMenu& menu, const std::string& text);
int FindMenuItemById(const wxMenu& menu, unsigned id);

/// Paints the window's invalid parts at once, after the toolkit has laid out whatever waits for
/// layout in its top-level window (a frame just opened, its new tab); nothing while the window is not
/// on screen (its next paint shows it).
void UpdateWindowNow(wxWindow& window);

class CMDIChildWnd;

/// The status bar: one pane per indicator; indicator 0 is the stretching message pane, the others
/// are as wide as their longest text.
class CStatusBar : public wxStatusBar
{
public:
    CStatusBar() = default;
    /// id: the framework's id of the bar (the toolkit's window id is its own).
    bool Create(wxWindow* parent, long style = wxSTB_DEFAULT_STYLE, unsigned id = 0xE801);
    unsigned GetBarId() const { return mId; }
    bool SetIndicators(const std::vector<unsigned>& ids);
    /// The widths of the panes that are not indicator 0, in pixels.
    void SetPaneWidth(int index, int width);
    int CommandToIndex(unsigned id) const;
    void SetPaneText(int index, const std::string& text);
    std::string GetPaneText(int index) const;
    std::size_t GetCount() const { return mIndicators.size(); }

protected:
    /// A pane's new text is drawn with the next paint, not at once: the toolkit's forced paint (at
    /// each menu item's prompt) would draw the whole window in the middle of its layout.
    void DoUpdateStatusText(int number) override;

private:
    unsigned mId = 0;
    std::vector<unsigned> mIndicators;
    std::vector<int> mWidths;
};

/// A static splitter of one row and two columns.
class CSplitterWnd : public wxSplitterWindow
{
public:
    CSplitterWnd() = default;
    /// Only one row and two columns can be made; false for any other shape or a failed creation.
    bool CreateStatic(wxWindow* parent, int rows, int cols, long style = wxSP_3D | wxSP_LIVE_UPDATE, unsigned id = 59648);
    unsigned GetPaneId() const { return mId; }
    /// Makes pane (row, col) with the maker; the first column gets width as its initial width. The panes
    /// are split once both exist. False when the maker makes nothing or the pane exists.
    bool CreateView(int row, int col, const std::function<wxWindow*(wxWindow* parent)>& maker, wxSize size);
    /// The pane's window, null when there is none.
    wxWindow* GetPane(int row, int col) const;
    /// The current width of the column's pane.
    int GetColumnWidth(int col) const;

private:
    unsigned mId = 0;
    wxWindow* mPanes[2] = { nullptr, nullptr };
    int mFirstWidth = 0;
};

/// A frame's default attributes as the toolkit gives them, kept until the system's colours or the
/// screen's resolution change.
class CFrameAttributes
{
public:
    /// Drops what is kept at each such change of the frame's (the events go on to the frame).
    void Watch(wxWindow& frame);
    /// What is kept, else `compute`'s answer, which is kept.
    wxVisualAttributes Get(const std::function<wxVisualAttributes()>& compute) const;

private:
    mutable std::optional<wxVisualAttributes> mKept;
};

/// The MDI main frame.
class CMDIFrameWnd : public wxDocMDIParentFrame
{
public:
    CMDIFrameWnd() = default;
    bool Create(wxDocManager* manager, const std::string& title, const wxPoint& pos, const wxSize& size, long style);
    /// The active child frame, null when none is.
    CMDIChildWnd* MDIGetActive() const;
    /// The active child's active document, null when there is none.
    CDocumentHolder* GetActiveDocument() const;
    /// Sets the caption from the active document: style bit add-to-title (0x8000) set by default.
    virtual void OnUpdateFrameTitle(bool addToTitle);
    bool HasAddToTitleStyle() const { return mAddToTitle; }
    void SetAddToTitleStyle(bool on) { mAddToTitle = on; }
    /// The caption for a document title ("<app> - <doc>").
    void UpdateFrameTitleForDocument(const std::string& title);
    void SetAppTitle(const std::string& title) { mAppTitle = title; }
    const std::string& GetAppTitle() const { return mAppTitle; }
    /// The toolkit's default colours and font of the frame, kept from the first ask until the system's
    /// colours or the screen's resolution change (each paint of a frame asks three times, and the
    /// toolkit works them out from a new style context at every ask).
    wxVisualAttributes GetDefaultAttributes() const override;

protected:
    /// Commands reach the application after the active child, its view and its document.
    void OnMenuCommand(wxCommandEvent& event);

private:
    std::string mAppTitle;
    bool mAddToTitle = true;
    CFrameAttributes mDefaultAttributes;
};

/// An MDI child frame: its menu and accelerators come from the template it was made for, its client
/// from OnCreateClient.
class CMDIChildWnd : public wxDocMDIChildFrame
{
public:
    CMDIChildWnd() = default;
    ~CMDIChildWnd() override;

    /// Creates the window: the title is the first part of the template's document string; then
    /// OnCreate and OnCreateClient. False when one of them fails (the window is destroyed then).
    virtual bool LoadFrame(unsigned resourceId, CMDIFrameWnd* parent, CCreateContext& context, long style);
    /// The frame's document, null when it has none.
    CDocumentHolder* GetActiveDocument() const;
    /// The template's view maker in a view of the frame's own.
    virtual bool OnCreateClient(CCreateContext& context);
    CMDIFrameWnd* GetMDIFrame() const;
    bool HasSharedMenu() const { return mHasMenu; }
    unsigned GetResourceId() const { return mResourceId; }
    /// A window view for a window of the frame, added to the document.
    CWindowView* AddWindowView(wxWindow* window, CDocumentHolder& document, bool active);
    /// The frame's caption; SetTitle also sets it.
    virtual void OnUpdateFrameTitle(bool addToTitle);
    bool HasAddToTitleStyle() const { return mAddToTitle; }
    void SetAddToTitleStyle(bool on) { mAddToTitle = on; }
    /// OnDestroy once, then the toolkit's destruction.
    bool Destroy() override;
    /// The frame's title; its tab shows at most 40 characters of it (a longer one shortened in the
    /// middle). GetTitle answers the whole title.
    void SetTitle(const wxString& title) override;
    wxString GetTitle() const override;
    /// The frame's layout, skipped while the frame has less room than a view needs (a new frame
    /// before the toolkit gives it its place): its windows keep the room they were given.
    bool Layout() override;
    /// The document is open: the template's initial update calls it before the views update.
    virtual void OnInitialUpdateFrame(CDocumentHolder*) { }
    /// As CMDIFrameWnd::GetDefaultAttributes.
    wxVisualAttributes GetDefaultAttributes() const override;

protected:
    /// Sizes a view window (and its panes) to the room the frames have, before the frame's first
    /// layout: nothing is drawn at the toolkit's default size.
    void GiveViewTheRoom(wxWindow* window);
    /// After the window exists; false makes the creation fail.
    virtual bool OnCreate(CCreateContext&) { return true; }
    /// The window is going (before its children).
    virtual void OnDestroy() { }
    /// Creation values before the window is made: position, size and style.
    virtual void PreCreateWindow(wxPoint&, wxSize&, long&) { }
    void OnCommand(wxCommandEvent& event);

private:
    /// The windows of the frame's sizer laid out in the frames' room, once the client is made.
    void GiveClientTheRoom();

    unsigned mResourceId = 0;
    bool mHasMenu = false;
    bool mDestroyed = false;
    bool mAddToTitle = true;
    wxString mTitle;
    CFrameAttributes mDefaultAttributes;
};

} // namespace editor
