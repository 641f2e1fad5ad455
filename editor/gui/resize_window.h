// VResizeWindow makes a framework dialog, property page or property sheet resizable: registered
// controls follow a change of the client size by their layout flags, the window keeps at least its
// size after creation (a sheet its size after initialisation), and the placement is restored from and
// saved to the registry profile ("Dialogs\<hex id>").
#pragma once

#include "editor/controls/resize_layout.h"
#include "mfc/windows.h"

#include <wx/cshelp.h>

#include <type_traits>
#include <utility>

namespace editor {

/// The screen's monitors and work areas as the toolkit reports them.
SgbScreen CurrentScreen();
/// Moves the children to their new rectangles; static texts are repainted.
void ApplyControlMoves(wxWindow* window, const std::vector<VResizeLayout::Move>& moves);
/// A child's rectangle in the window's client coordinates; false when there is no such child.
bool ChildClientRect(wxWindow* window, int id, SgbRect& rect);
/// Restores the stored placement of a top-level window (a move and size, a size, or nothing); true
/// when it was moved.
bool RestoreWindowPlacement(wxWindow* window, unsigned placementId);
/// Centres a dialog on the top-level window that holds its parent (a sheet for a dialog of one of its
/// pages), kept inside that window's display.
void CentreOnOwner(wxWindow* window);
/// Saves a window's screen rectangle under the placement id.
void SaveWindowPlacement(wxWindow* window, unsigned placementId);
/// The client size a page's controls were placed for: their extent, with the smallest left and top
/// margin repeated on the right and at the bottom.
wxSize PlacedControlsSize(wxWindow* window);
/// A page made after its sheet was laid out and shown: the sheet grows (and keeps at least that
/// size) until the page has its placed size.
void GrowToPlacedSize(wxWindow* page, const wxSize& placed);
/// Context help of a resizable window: a request from a child control with id n shows topic
/// 0x10000 + n, one from the window itself (its Help button, F1) its own topic.
void HandleContextHelp(wxWindow* window, unsigned ownTopic, wxHelpEvent& event);

template <class Base> class VResizeWindow : public Base
{
public:
    template <class... Args>
    VResizeWindow(unsigned placementId, bool savePlacement, Args&&... args)
        : Base(std::forward<Args>(args)...)
        , mSavePlacement(savePlacement)
        , mPlacementId(placementId)
    {
        if constexpr (!std::is_base_of_v<CPropertyPage, Base>)
            this->mCreateStyle |= wxRESIZE_BORDER;
    }

    /// Registers a child control (16-bit id and flags); flags 0 register nothing. Call before the
    /// window exists.
    void AddControl(unsigned id, unsigned flags) { mLayout.AddControl(id, flags); }
    const VResizeLayout& Layout() const { return mLayout; }
    void SetSplitPos(int y) { mLayout.SetSplitPos(y); }
    /// Lays the controls out again at the last size (after SetSplitPos).
    void UpdateLayout()
    {
        if (wxWindow* window = Target())
            ApplyControlMoves(window, mLayout.Relayout([window](int id, SgbRect& r) { return ChildClientRect(window, id, r); }));
    }
    void SetSavePlacement(bool save) { mSavePlacement = save; }
    bool GetSavePlacement() const { return mSavePlacement; }
    unsigned GetPlacementId() const { return mPlacementId; }
    /// The smallest size the user can make the window; (0, 0) before it is recorded.
    wxSize GetMinTrackSize() const { return mMinTrackSize; }

    /// True when the stored placement moved the window.
    bool RestorePlacement()
    {
        return mSavePlacement && RestoreWindowPlacement(Target(), mPlacementId);
    }
    /// Saves the placement when asked to and the window has been sized at least once.
    void SavePlacement()
    {
        if (mSavePlacement && mLayout.LastWidth() != 0 && mLayout.LastHeight() != 0)
            SaveWindowPlacement(Target(), mPlacementId);
    }
    void LayoutControls(int cx, int cy)
    {
        if (wxWindow* window = Target())
            ApplyControlMoves(window, mLayout.Layout(cx, cy, [window](int id, SgbRect& r) { return ChildClientRect(window, id, r); }));
    }

protected:
    void OnCreate() override
    {
        Base::OnCreate();
        if constexpr (std::is_base_of_v<CDialog, Base>)
            SetMinimum(this->GetSize());
        if (wxWindow* window = Target()) {
            // a page answers with its own child id, a dialog or sheet with its template
            unsigned ownTopic = 0x20000u + mPlacementId;
            if constexpr (std::is_base_of_v<CPropertyPage, Base>)
                ownTopic = window->GetId() > 0 ? 0x50000u + static_cast<unsigned>(window->GetId()) : 0u;
            window->Bind(wxEVT_HELP, [window, ownTopic](wxHelpEvent& event) { HandleContextHelp(window, ownTopic, event); });
            // F1 in a sheet or a dialog asks for help where the focus is, as the toolkit does elsewhere.
            if constexpr (std::is_base_of_v<CPropertySheet, Base> || std::is_base_of_v<CDialog, Base>)
                window->Bind(wxEVT_CHAR_HOOK, [window](wxKeyEvent& event) {
                    if (event.GetKeyCode() != WXK_F1 || event.HasAnyModifiers()) {
                        event.Skip();
                        return;
                    }
                    // a sheet's topic is the focused control's, a dialog's its own
                    wxWindow* focus = wxWindow::FindFocus();
                    wxWindow* source = std::is_base_of_v<CPropertySheet, Base> && focus && window->IsDescendant(focus)
                        ? focus
                        : window;
                    wxHelpEvent request(wxEVT_HELP, source->GetId());
                    request.SetEventObject(source);
                    source->ProcessWindowEvent(request);
                });
            // a page's panel already has the book's size: later sizes count from the placed size
            if constexpr (std::is_base_of_v<CPropertyPage, Base>) {
                const wxSize placed = PlacedControlsSize(window);
                if (placed.x > 0 && placed.y > 0) {
                    mLayout.Layout(placed.x, placed.y, [](int, SgbRect&) { return false; });
                    window->SetMinSize(placed); // the sheet's first layout makes room for it
                }
            }
        }
    }
    bool OnInitDialog() override
    {
        Base::OnInitDialog();
        if constexpr (std::is_base_of_v<CPropertySheet, Base>)
            SetMinimum(this->GetSize());
        if constexpr (std::is_base_of_v<CPropertyPage, Base>) {
            // no size event follows when the panel was sized before the controls were made
            if (wxWindow* window = Target(); window && mLayout.LastWidth() != 0) {
                const wxSize client = window->GetClientSize();
                if (client.x >= mLayout.LastWidth() && client.y >= mLayout.LastHeight())
                    LayoutControls(client.x, client.y);
                else
                    GrowToPlacedSize(window, wxSize(mLayout.LastWidth(), mLayout.LastHeight()));
            }
        }
        const bool placed = RestorePlacement();
        // a dialog placed nowhere opens over the window it belongs to, not over the page that asked
        if constexpr (std::is_base_of_v<CDialog, Base>)
            if (!placed)
                CentreOnOwner(this);
        return false;
    }
    void OnSize(int cx, int cy) override
    {
        Base::OnSize(cx, cy);
        LayoutControls(cx, cy);
    }
    void OnDestroy() override
    {
        SavePlacement();
        Base::OnDestroy();
        mLayout.ForgetSize();
        mMinTrackSize = wxSize(0, 0);
    }

private:
    wxWindow* Target()
    {
        if constexpr (std::is_base_of_v<CPropertyPage, Base>)
            return this->GetSafeWnd();
        else
            return this;
    }
    void SetMinimum(const wxSize& size)
    {
        mMinTrackSize = size;
        this->SetMinSize(size);
    }

    bool mSavePlacement;
    wxSize mMinTrackSize { 0, 0 };
    VResizeLayout mLayout;
    unsigned mPlacementId;
};

/// Every resizable modal dialog of the editor; its placement is saved under its template id.
class VResizingDialog : public VResizeWindow<CDialog>
{
public:
    VResizingDialog(unsigned templateId, wxWindow* parent, bool savePlacement = true)
        : VResizeWindow<CDialog>(templateId, savePlacement, templateId, parent)
    {
    }
};

/// The base of every object dialog page; pages never save a placement of their own.
class VResizingPropertyPage : public VResizeWindow<CPropertyPage>
{
public:
    /// captionId: a string-table text, 0 for none. iconId is kept for the tab (the book shows none).
    VResizingPropertyPage(unsigned templateId, unsigned captionId, unsigned iconId, bool savePlacement);

    /// Keeps the flag as given and tells the sheet that the page changed when it is not 0.
    void SetModified(int flag);
    int GetModifiedFlag() const { return mModified; }
    unsigned GetIconId() const { return mIconId; }

    /// Activation; afterwards a focused text field shows no selection and its caret at the start.
    bool OnSetActive() override;

private:
    int mModified = 0;
    unsigned mIconId;
};

} // namespace editor
