// The communication matrix window: a read-only report list of signals against the nodes of the chosen
// networks over the grid list, rebuilt on every document update, sorted by a header click or the
// context menu. Name cells on a lightened button face, transmitter cells in dark blue.
#pragma once

#include "editor/matrix/com_matrix_model.h"

#include "mfc/grid_list_ctrl.h"

#include <wx/colour.h>

#include <string>
#include <vector>

namespace editor {

class VSgbComMatrixView : public CGridListView
{
public:
    /// The toolkit takes menu ids below 32767: the sort commands' numbers lose 20000.
    enum : int { kSortAlphabeticalId = 14263, kSortByMessageIdId = 14264 };

    /// The networks are copied once, as the view opens; a frame hosts the window as its child.
    VSgbComMatrixView(
        wxWindow* parent, VSgbDatabaseDocument& document, const std::vector<VNetworkAd*>& networks);
    ~VSgbComMatrixView() noexcept override;

    /// Any update rebuilds columns and rows from the database.
    void OnUpdate(CView* sender, long hint, CObject* hintObject) override;
    void cellColours(
        vork::gui::wx::GridCellPaintContext& context, wxColour* background, wxColour* text) override;

    /// The caption the hosting frame shows.
    std::string GetCaption() const { return mModel.BuildCaption(); }
    const VSgbComMatrixModel& Model() const { return mModel; }
    /// What a header click does.
    void SortColumn(int column);
    /// The sort menu's commands, with the column under the last context-menu request.
    void OnSortAlphabetical();
    void OnSortByMessageId();
    /// Records the cell under a context-menu request (screen point); true when it is a node cell, for
    /// which the menu is shown.
    bool RecordHit(const wxPoint& screen);
    int HitItem() const { return mHitItem; }
    int HitSubItem() const { return mHitSubItem; }

    /// The name column's background: the button face lightened by a third toward white.
    static wxColour LightFaceColour(const wxColour& face);
    static const wxColour kTxTextColour;
    /// The colour of a sending node's cells on that window background: kTxTextColour, moved just far
    /// enough to read on a dark one.
    static wxColour TxTextColour(const wxColour& window);
    /// The name column's ink on its background (LightFaceColour): the window text, moved just far
    /// enough to read on a mid-grey face lightened from a dark one.
    static wxColour NameTextColour(const wxColour& lightFace, const wxColour& windowText);

private:
    void FillList();
    void OnContextMenuRequest(wxContextMenuEvent& event);

    VSgbDatabaseDocument& mDocument;
    VSgbComMatrixModel mModel;
    int mHitItem = -1;
    int mHitSubItem = -1;
    wxColour mLightFace;
};

} // namespace editor
