// The "Layout" page of a packet signal: the packet's 64 bits as an 8 x 8 grid with every sub-signal
// drawn as a coloured run of cells; a sub-signal is selected and dragged with the mouse, moved before
// or behind its neighbour, added from the database's signals or removed. The page edits the sheet's
// working list only; the sheet stores it.
#pragma once

#include "editor/gui/property_sheets.h"

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

class wxButton;
class wxCheckBox;
class wxDC;
class wxImage;
class wxWindow;

namespace editor {

class VSgbViewSignal;
class VSignalAd;
class VSignalSubsignalAd;
struct VPacketMember;

class VSgbPacketSignalLayoutDialog : public VSgbPropertyPage
{
public:
    enum : int {
        kTemplateId = 282,
        kArea = 1401,
        kToFront = 1232,
        kToBack = 1233,
        kAdd = 1088,
        kRemove = 1071,
        kBitIndexGroup = 1259,
        kInverted = 1258,
    };
    using SubsignalList = std::vector<VSignalSubsignalAd*>;

    /// Editable when the signal may be modified.
    VSgbPacketSignalLayoutDialog(VSgbViewSignal& view, SubsignalList* subsignals, bool* isPacket);
    VSgbPacketSignalLayoutDialog(VSgbViewSignal& view, SubsignalList* subsignals, bool* isPacket, bool editable);
    ~VSgbPacketSignalLayoutDialog() override;

    /// The buttons follow the editable flag and the sheet's packet flag.
    void UpdateButtons();
    bool IsEditableNow() const;

    // the mouse, in the drawing area's coordinates
    void OnPress(int x, int y);
    void OnMove(int x, int y);
    void OnRelease(int x, int y);
    // the buttons
    void OnToFront();
    void OnToBack();
    /// Moves the selected sub-signal to the offsets the given layout step computes for it.
    void MoveSelection(std::vector<int> (*offsetsAfterMove)(const std::vector<VPacketMember>&, std::size_t));
    void OnRemove();
    void OnAdd();
    void OnInverted();

    VSignalSubsignalAd* GetSelection() const { return mSelection; }
    bool IsDragging() const { return mDragging; }
    /// The grid geometry for an area of that size (as a size change sets it).
    void SetAreaSize(int width, int height);
    int RowHeight() const { return mRowHeight; }
    int ColumnWidth() const { return mColumnWidth; }
    /// The client point at the centre of a bit cell (row, column from the top left).
    wxPoint CellCentre(int row, int column) const;
    /// Draws the area as it is now into an image of its size.
    wxImage Render();
    wxWindow* Area() const { return mArea; }

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    bool OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX, bool full) override;

private:
    void Construct();
    void Paint(wxDC& dc);
    void PaintMember(wxDC& dc, const VSignalSubsignalAd& member, int colour, bool selected);
    bool InBitRect(int x, int y) const;
    int CellIndexAt(int x, int y) const;
    int PositionUnder(const VSignalSubsignalAd& member, int x, int y) const;
    void Repaint();

    VSgbViewSignal* mView;
    SubsignalList* mSubsignals;
    bool* mIsPacket;
    bool mEditable;
    VSignalSubsignalAd* mSelection = nullptr;
    int mAreaWidth = 0;
    int mAreaHeight = 0;
    int mRowHeight = 0;
    int mColumnWidth = 0;
    int mHeaderHeight = 0;
    int mHeaderWidth = 0;
    bool mDragging = false;
    bool mCaptured = false;
    int mPressX = 0;
    int mPressY = 0;
    int mDragAnchor = 0;
    int mDragPosition = 0;
    std::map<const VSignalAd*, int> mColours;
    wxWindow* mArea = nullptr;
};

} // namespace editor
