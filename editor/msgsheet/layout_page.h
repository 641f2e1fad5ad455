// The "Layout" page of the message sheet: the message's bytes as rows of eight bit cells drawn by the
// page, every shown signal in a colour of its own with its name and its msb and lsb arrows; a signal
// dragged to another start bit, brought to front or back, arranged, added and removed, and the
// multiplexed signals chosen by a multiplex value. It works on the sheet's working copies and DLC.
#pragma once

#include "editor/gui/property_sheets.h"
#include "editor/msgsheet/layout_geometry.h"
#include "editor/msgsheet/message_sheet_data.h"
#include "editor/msgsheet/multiplex_choice.h"

#include <wx/gdicmn.h>

#include <memory>
#include <optional>
#include <vector>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxDC;
class wxScrollBar;
class wxTimer;
class wxWindow;

namespace editor {

class CGridListCtrlEx;
class VMessageSignalAd;
class VSgbViewMessage;

class VSgbMessageLayoutDialog : public VSgbPropertyPage
{
public:
    enum : int {
        kTemplateSimple = 137,
        kTemplateExtended = 307,
        kScrollBar = 1027,
        kGrid = 1028,
        kMultiplexorCombo = 1044,
        kMultiplexorList = 1492,
        kArrange = 1297,
        kToFront = 1232,
        kToBack = 1233,
        kAdd = 1088,
        kRemove = 1071,
        kBitIndexGroup = 1259,
        kInverted = 1258,
        kTimerId = 1,
        kTimerMilliseconds = 20,
    };

    /// Editable when the message may change as a whole.
    VSgbMessageLayoutDialog(VSgbViewMessage& view, std::vector<VMessageSignalAd*>& allSignals,
        std::vector<VMessageSignalAd*>& fixedSignals, std::vector<VSgbMultiplexGroup>& groups, int& dlc);
    VSgbMessageLayoutDialog(VSgbViewMessage& view, std::vector<VMessageSignalAd*>& allSignals,
        std::vector<VMessageSignalAd*>& fixedSignals, std::vector<VSgbMultiplexGroup>& groups, int& dlc,
        bool editable);
    ~VSgbMessageLayoutDialog() override;

    bool UsesExtendedMultiplexing() const { return mExtended; }
    bool IsEditable() const { return mEditable; }

    /// The fixed signals, then those the multiplex choice switches on: the drawing and hit order.
    std::vector<VMessageSignalAd*> GetShownSignals() const;
    void UpdateLayout();
    void UpdateScrollBar();
    /// 0 without signals; else the largest last index of all signals / 8 + 1.
    int GetNeededDlc() const;
    /// With the setting on (asked once a run), the DLC the signals need where the message's DLC check
    /// accepts it.
    void AdaptDlc();

    void OnToFront();
    void OnToBack();
    /// Moves the selected signal to the start bits the given layout step computes for it.
    void MoveSelectedSignal(
        std::optional<std::vector<int>> (*firstsAfterMove)(const std::vector<layout::Span>&, std::size_t));
    void OnArrange();
    void OnAdd();
    void OnRemove();
    void OnInverted();
    /// The simple multiplexing choice: item 0 "-- No Multiplexor --", then the groups.
    void SelectMultiplexGroup(int item);
    /// Extended multiplexing: the end of an edit of row's value (as typed or chosen).
    void EndEditValue(int row, const std::string& text);
    /// The offered texts of a row's value; nothing for a free text.
    std::optional<std::vector<std::string>> OfferedValues(int row) const;
    /// Scroll codes: 0 line up, 1 line down, 2 page up, 3 page down, 4 and 5 to the position.
    void Scroll(int code, int position = 0);

    // The mouse on the grid, in the grid window's coordinates.
    void OnButtonDown(const wxPoint& point);
    void OnMouseMove(const wxPoint& point);
    void OnButtonUp(const wxPoint& point);
    /// Escape: ends the timer, and a drag without moving the signal.
    void CancelDrag();
    /// One auto-scroll tick with the cursor at the point (grid coordinates).
    void OnTimerTick(const wxPoint& cursor);

    /// Draws the grid into the DC (grid window coordinates).
    void DrawGrid(wxDC& dc);
    /// The 3D frame on the page around the grid and its scroll bar.
    void DrawGridFrame(wxDC& dc) const;

    wxWindow* GridWindow() const { return mGridWindow; }
    wxScrollBar* ScrollBar() const { return mScrollBar; }
    wxChoice* MultiplexorCombo() const { return mMultiplexorCombo; }
    CGridListCtrlEx* MultiplexorList() const { return mMultiplexorList; }
    wxCheckBox* InvertedCheck() const { return mInvertedCheck; }
    const layout::Grid& Geometry() const { return mGrid; }
    int GetScrollPos() const { return mScrollPos; }
    VMessageSignalAd* GetSelectedSignal() const { return mSelectedSignal; }
    void SetSelectedSignal(VMessageSignalAd* signal) { mSelectedSignal = signal; }
    bool IsDragging() const { return mDragging; }
    /// A press in the cells not yet released (dragging or not).
    bool IsPressed() const { return mPressed || mDragging; }
    bool IsTimerRunning() const;
    int GetDlc() const { return *mDlc; }
    std::optional<int> ColourNumberOf(const VMessageSignalAd* signal) const;
    const mux::Records& MultiplexRecords() const { return mRecords; }
    /// The signal whose cells lie under the point, or null.
    VMessageSignalAd* SignalAt(const wxPoint& point) const;
    /// The middle of the cell of a layout index in the signal's numbering (grid coordinates).
    wxPoint CellCentre(int index, bool motorola) const;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    bool OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX, bool full) override;
    void OnSize(int cx, int cy) override;
    void OnDestroy() override;

private:
    void FillMultiplexorCombo();
    void BuildRecords();
    void FillMultiplexorList();
    void LoadColumnWidths();
    void SaveColumnWidths();
    void InitControls();
    void Finish(bool adapt);
    void Invalidate();
    layout::Span SpanOf(const VMessageSignalAd& signal) const;
    int LayoutIndexAt(const wxPoint& point) const;
    bool InCells(const wxPoint& point) const;
    std::map<long long, std::string> ValueDescriptions(const VMessageSignalAd& signal) const;
    int RecordKeyOfRow(int row) const;

    VSgbViewMessage* mViewMessage;
    std::vector<VMessageSignalAd*>* mAllSignals;
    std::vector<VMessageSignalAd*>* mFixedSignals;
    std::vector<VSgbMultiplexGroup>* mMultiplexGroups;
    int* mDlc;
    bool mEditable;
    bool mExtended;

    wxWindow* mGridWindow = nullptr;
    wxScrollBar* mScrollBar = nullptr;
    wxChoice* mMultiplexorCombo = nullptr;
    CGridListCtrlEx* mMultiplexorList = nullptr;
    wxCheckBox* mInvertedCheck = nullptr;
    wxButton* mArrangeButton = nullptr;
    wxButton* mToFrontButton = nullptr;
    wxButton* mToBackButton = nullptr;
    wxButton* mAddButton = nullptr;
    wxButton* mRemoveButton = nullptr;
    std::unique_ptr<wxTimer> mTimer;

    layout::Grid mGrid;
    int mScrollPos = 0;
    VMessageSignalAd* mSelectedSignal = nullptr;
    const VSgbMultiplexGroup* mCurrentGroup = nullptr;
    mux::Records mRecords;
    std::vector<int> mListKeys;
    std::map<int, VMessageSignalAd*> mRecordSignals;
    mutable layout::ColourNumbers mColours;
    bool mPressed = false;
    bool mDragging = false;
    wxPoint mPressPoint;
    int mDragStart = 0;
    int mDragCurrent = 0;
    int mTickCount = 0;
};

} // namespace editor
