// Report lists with a current cell: CGridListCtrl frames one cell of the focused row, moves it with
// Left and Right and asks its owner to edit it on F2; CGridListCtrlEx also asks on a second click in
// the same column and opens the in-place edit box or choice list over the cell. The owner decides
// through onBeginLabelEdit and takes the result in onEndLabelEdit (a null text: cancelled).
#pragma once

#include "mfc/document.h"
#include "mfc/list_ctrl.h"

#include <wx/combobox.h>
#include <wx/weakref.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

namespace editor {

/// The control id of the in-place windows.
inline constexpr int kInPlaceControlId = 103;

/// The rectangle of a choice list over a cell (list client coordinates): the cell's row and the
/// lines of up to ten entries (one more than the choices) below it.
wxRect ChoiceListRect(const wxRect& row, int columnOffset, int columnWidth, int clientRight, int choices);

class CGridListCtrl : public CListCtrlEx
{
public:
    CGridListCtrl(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    /// In-place windows still open no longer report to the list.
    ~CGridListCtrl() override;

    /// Full-row selection in report form; true.
    virtual bool SetGridStyle();
    /// Position of the current cell's column, -1 for none.
    int GetCurColumn() const { return mCurColumn; }
    void SetCurColumn(int position) { mCurColumn = position; }
    /// The fill of the current cell.
    virtual wxColour GetCellBackColour() const;

    void ScrollColumnIntoView(int column);
    /// Moves the window over the cell (row, column index); false when the column is 4 pixels wide or
    /// less.
    bool PlaceOverCell(wxWindow* window, int row, int column);
    /// The cell's rectangle in list client coordinates.
    wxRect CellClientRect(int row, int column);

    /// Asks the owner to edit the cell (row, column index) with its text; the owner opens an editor
    /// or refuses.
    std::function<void(int row, int column, const std::string& text)> onBeginLabelEdit;
    /// The edited cell's new text, or null when the edit was cancelled.
    std::function<void(int row, int column, const std::string* text)> onEndLabelEdit;

    /// What the keys do (Left, Right, F2); false for a key that goes on.
    bool HandleGridKey(int keyCode);
    void SendBeginLabelEdit(int row, int column);

protected:
    void onViewportKeyDown(wxKeyEvent& event) override;
    void paintOverlay(wxDC& dc, const wxRect& rect) override;

    int mCurColumn = -1;
};

class CInPlaceEdit;
class CInPlaceList;

/// Hides an in-place window at once and deletes it once the event being handled is over (its owner
/// often closes it from inside the window's own focus or key handlers). Null is ignored.
void CloseInPlaceWindow(wxWindow* window);

class CGridListCtrlEx : public CGridListCtrl
{
public:
    using CGridListCtrl::CGridListCtrl;
    ~CGridListCtrlEx() override;

    bool SetGridStyle() override;
    /// Opens the edit box over the cell with the text; false (the list does no editing of its own).
    bool StartCellEdit(int row, int column, const std::string& text);
    /// Closes the edit box once the owner took its text.
    void EndListLabelEdit();
    CInPlaceEdit* GetInPlaceEdit() const { return mInPlaceEdit; }
    /// Opens a drop-down of the choices over the cell, the current text selected; null when the row or
    /// column is not there or the column is narrower than 10 pixels. The list deletes itself.
    CInPlaceList* StartCellChoice(int row, int column, const std::vector<std::string>& choices, const std::string& current);

    /// A left click on the cell (row, column index): the second one in the same column asks for an edit.
    void HandleCellClick(int row, int column);
    int GetClickColumn() const { return mClickColumn; }

    /// Lets a double click on a row, Return, F2 and a typed character start an edit as well as a
    /// second click on the current cell; they ask for the current cell, or for `column` (a column
    /// index) when no cell is current or `always` is set. A typed character becomes the edit box's
    /// text. The mouse gestures open the editor once the button is released.
    void SetEditGestures(int column, bool always);
    /// What a typed character does with the edit gestures on: true when it started an edit.
    bool StartEditWithCharacter(wxChar character);

protected:
    void onCellMouseDown(vork::gui::wx::GridCellEvent& event) override;
    void onCellClick(vork::gui::wx::GridCellEvent& event) override;
    void onCellDoubleClick(vork::gui::wx::GridCellEvent& event) override;
    void onViewportKeyDown(wxKeyEvent& event) override;

private:
    /// The column an edit gesture asks for on the focused row, -1 for none.
    int GestureColumn() const;
    /// Asks for the edit after the event being handled, when the list still shows the row.
    void BeginEditLater(int row, int column);

    int mClickColumn = -1;
    int mPendingRow = -1; ///< a second click waiting for its release
    int mPendingColumn = -1;
    int mGestureColumn = -1;
    bool mGestureColumnAlways = false;
    bool mGestures = false;
    CInPlaceEdit* mInPlaceEdit = nullptr;
    wxWeakRef<CInPlaceList> mInPlaceList; ///< the open choice list; it deletes itself
};

/// The grid as a document view: a click on the current cell of the focused row starts editing when no
/// double click follows within the double-click time; its edit box cancels when the focus goes to
/// another window than the list. The document attaches its view part (GetView).
class CGridListView : public CGridListCtrl
{
public:
    CGridListView(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~CGridListView() noexcept override;

    /// What the document sends to its views.
    virtual void OnUpdate(CView* /*sender*/, long /*hint*/, CObject* /*hintObject*/) { }
    CView& GetView() { return mView; }

    bool StartCellEdit(int row, int column, const std::string& text);
    CInPlaceList* StartCellChoice(int row, int column, const std::vector<std::string>& choices, const std::string& current);
    void EndListLabelEdit();
    void CancelCellEdit();
    CInPlaceEdit* GetInPlaceEdit() const { return mInPlaceCtrl; }

    /// The header's column count.
    int ColumnCount() const { return GetColumnCount(); }
    bool StopEditTimer();
    bool IsEditTimerRunning() const { return mEditTimerRunning; }
    /// A left click on the cell (row, column index); onLabel: on column 0's text. wasFocused: the row
    /// had the focus before the click.
    void HandleCellClick(int row, int column, bool wasFocused, bool onLabel);
    /// The slow-click timer fired: the stored click again.
    virtual void OnEditTimer();

    static constexpr int kEditTimerId = 1034;

protected:
    void onCellMouseDown(vork::gui::wx::GridCellEvent& event) override;
    void onCellDoubleClick(vork::gui::wx::GridCellEvent& event) override;

private:
    class ViewPart : public CView
    {
    public:
        explicit ViewPart(CGridListView& owner)
            : mOwner(owner)
        {
        }
        void OnUpdate(CView* sender, long hint, CObject* hintObject) override { mOwner.OnUpdate(sender, hint, hintObject); }

    private:
        CGridListView& mOwner;
    };

    ViewPart mView { *this };
    bool mEditTimerRunning = false;
    wxTimer mEditTimer;
    CInPlaceEdit* mInPlaceCtrl = nullptr;
    int mClickRow = -1;
    int mClickColumn = -1;
    bool mClickOnLabel = false;
};

class CInPlaceEdit : public wxTextCtrl
{
public:
    /// cancelOnForeignFocus: losing the focus to another window than the list cancels; keepOnFocusLoss
    /// overrides that.
    CInPlaceEdit(CGridListCtrl* list, int row, int column, const std::string& text, bool cancelOnForeignFocus,
        bool keepOnFocusLoss);
    /// Widens (and for several lines heightens) the box to its text, never past the list.
    void FitToText();
    /// The box reached the list's bottom with more lines than it shows: its vertical scroll bar is up.
    bool HasVerticalScrollBar() const { return mVerticalScrollBar; }
    bool IsEscaped() const { return mEscape; }
    /// What losing the focus to `next` does: the end notification.
    void SendEnd(wxWindow* next);
    /// The list goes: nothing more is reported.
    void DetachList() { mList = nullptr; }
    /// The box starts with a typed character: the caret after it, nothing selected once it shows.
    void StartWithTypedText(const wxString& text);

private:
    void OnChar(wxKeyEvent& event);
    void OnKillFocus(wxFocusEvent& event);

    CGridListCtrl* mList;
    int mItem;
    int mColumn;
    bool mEscape = false;
    /// The whole text is selected once the box shows (typing replaces it), unless a key came first.
    bool mSelectWhenShown = true;
    bool mVerticalScrollBar = false;
    bool mCancelOnForeignFocus;
    bool mKeepOnFocusLoss;
};

class CInPlaceList : public wxComboBox
{
public:
    CInPlaceList(CGridListCtrl* list, int row, int column, const std::vector<std::string>& choices, int selection,
        const wxRect& rect);
    bool IsEscaped() const { return mEscape; }
    /// What losing the focus does: the end notification, then the window closes.
    void SendEnd();
    void DetachList() { mList = nullptr; }
    /// Chooses the first entry after the chosen one that begins with the character (any case), from
    /// the top again past the last; false when none does.
    bool ChooseByCharacter(wxChar character);

private:
    void OnChar(wxKeyEvent& event);
    void OnKillFocus(wxFocusEvent& event);

    CGridListCtrl* mList;
    int mItem;
    int mColumn;
    bool mEscape = false;
    bool mEnded = false;
};

/// A drop-down list that edits one cell of a list and reports the chosen entry's text and item data
/// when it loses the focus (only when an entry was chosen), then closes itself.
class CComboInListView : public wxComboBox
{
public:
    /// Made over the cell as a child of the list, holding the choices with none selected; takes the focus.
    CComboInListView(CListCtrl* list, int row, int column, const std::vector<std::string>& choices,
        const wxRect& rect);
    void SetEntryData(int entry, std::intptr_t data);
    bool IsEscaped() const { return mEscape; }

    /// The end of the choice: (row, column, text or null after Escape, the chosen entry's data).
    std::function<void(int row, int column, const std::string* text, std::intptr_t data)> onEndEdit;
    /// What losing the focus does.
    void FocusLost();

private:
    void OnKeys(wxKeyEvent& event);

    CListCtrl* mList;
    int mItem;
    int mColumn;
    std::vector<std::intptr_t> mData;
    bool mEscape = false;
    bool mClosing = false;
};

} // namespace editor
