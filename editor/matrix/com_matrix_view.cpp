/*
 * Shows the matrix model in a grid and links it to the document, the header clicks and a context
 * menu. OnUpdate rebuilds the model and the columns, then FillList copies the texts, so grid row i
 * always mirrors model row i after a fill. Sorting changes the model and only refills. The context
 * menu works in two steps: RecordHit stores the cell under the pointer, and the chosen command
 * later sorts by that stored column.
 */
#include "editor/matrix/com_matrix_view.h"

#include "editor/document/sgb_document.h"
#include "editor/gui/link_controls.h"
#include "editor/strings/res_string.h"

#include <wx/bitmap.h>
#include <wx/busyinfo.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <cmath>

namespace editor {

const wxColour VSgbComMatrixView::kTxTextColour(0, 0, 180);

namespace {

// The signal symbol: a sine wave on a transparent square.
wxBitmap signalSymbol()
{
    wxImage image(16, 16);
    image.InitAlpha();
    // InitAlpha starts with opaque pixels, so the whole square is made transparent before the
    // curve is drawn.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.SetAlpha(x, y, 0);
    for (int x = 1; x < 15; ++x) {
        // One full period over x = 1 to 14. The amplitude of 5 around row 8 keeps y between 3 and
        // 13, so the second pixel at y + 1 stays inside the image; x = 4 gives y = 3.
        const int y = 8 - static_cast<int>(std::lround(5.0 * std::sin((x - 1) * 3.14159265 / 6.5)));
        image.SetRGB(x, y, 0, 0, 128);
        image.SetAlpha(x, y, 255);
        image.SetRGB(x, y + 1, 0, 0, 128);
        image.SetAlpha(x, y + 1, 255);
    }
    return wxBitmap(image);
}

} // namespace

wxColour VSgbComMatrixView::LightFaceColour(const wxColour& face)
{
    // Cuts the distance to white to two thirds: 192 lies 63 below 255 and becomes 213.
    auto lighten = [](unsigned char c) { return static_cast<unsigned char>(255 - (2 * (255 - c)) / 3); };
    return wxColour(lighten(face.Red()), lighten(face.Green()), lighten(face.Blue()));
}

wxColour VSgbComMatrixView::TxTextColour(const wxColour& window)
{
    return editor::ReadableInk(kTxTextColour, window);
}

wxColour VSgbComMatrixView::NameTextColour(const wxColour& lightFace, const wxColour& windowText)
{
    return editor::ReadableInk(windowText, lightFace);
}

VSgbComMatrixView::VSgbComMatrixView(
    wxWindow* parent, VSgbDatabaseDocument& document, const std::vector<VNetworkAd*>& networks)
    : CGridListView(parent, wxID_ANY)
    , mDocument(document)
    , mModel(document)
    , mLightFace(LightFaceColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)))
{
    SetGridStyle();
    SetImages({ signalSymbol() });
    mModel.SetNetworks(networks);
    onColumnClick = [this](int column) { SortColumn(column); };
    Bind(wxEVT_CONTEXT_MENU, &VSgbComMatrixView::OnContextMenuRequest, this);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnSortAlphabetical(); }, kSortAlphabeticalId);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnSortByMessageId(); }, kSortByMessageIdId);
    mDocument.AddView(GetView());
    // This first fill rebuilds the model, so the networks must have been set before it.
    OnUpdate(nullptr, 0, nullptr);
}

VSgbComMatrixView::~VSgbComMatrixView() noexcept
{
    // Without a document the view is no longer attached, and mDocument is not touched.
    if (GetView().GetDocument())
        mDocument.RemoveView(GetView());
}

void VSgbComMatrixView::OnUpdate(CView* /*sender*/, long /*hint*/, CObject* /*hintObject*/)
{
    wxBusyCursor wait;
    mModel.Rebuild();
    if (wxWindow* frame = wxGetTopLevelParent(this))
        frame->SetLabel(wxString::FromUTF8(mModel.BuildCaption()));
    DeleteAllItems();
    // The columns go too, because the nodes may have changed. Removing the last one each time
    // leaves the other indices valid.
    while (GetColumnCount() > 0)
        DeleteColumn(GetColumnCount() - 1);
    for (std::size_t k = 0; k < mModel.ColumnTitles().size(); ++k)
        InsertColumn(static_cast<int>(k), mModel.ColumnTitles()[k], 100);
    FillList();
}

void VSgbComMatrixView::FillList()
{
    const std::vector<VSgbComMatrixModel::Row>& rows = mModel.Rows();
    // After a sort the count is unchanged, so the items are kept and only their texts are
    // overwritten below.
    if (GetItemCount() != static_cast<int>(rows.size())) {
        DeleteAllItems();
        for (std::size_t i = 0; i < rows.size(); ++i)
            AddItem(static_cast<int>(i), 0, rows[i].cellTexts[0], 0);
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t k = 0; k < rows[i].cellTexts.size(); ++k)
            SetItemText(static_cast<int>(i), static_cast<int>(k), rows[i].cellTexts[k]);
    Refresh();
}

void VSgbComMatrixView::cellColours(
    vork::gui::wx::GridCellPaintContext& context, wxColour* background, wxColour* text)
{
    CGridListView::cellColours(context, background, text);
    // Selected cells keep the colours that the base class chose.
    if (context.state & vork::gui::wx::CellSelected)
        return;
    if (context.column == 0) {
        if (background)
            *background = mLightFace;
        if (text)
            *text = NameTextColour(mLightFace, wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
        return;
    }
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    if (background)
        *background = window;
    if (text) {
        // The grid text alone tells a sent signal from a received one, by the prefix that the
        // model puts before it.
        const std::string cell = GetItemText(context.row, context.column);
        *text = cell.find(VSgbComMatrixModel::TxPrefix()) != std::string::npos
            ? TxTextColour(window)
            : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    }
}

void VSgbComMatrixView::SortColumn(int column)
{
    wxBusyCursor wait;
    mModel.SortColumn(column);
    FillList();
}

void VSgbComMatrixView::OnSortAlphabetical()
{
    // Set before sorting, because the model picks its comparison by this mode. Going through
    // SortColumn also means that choosing the command again for the same column reverses the
    // direction.
    mModel.SetSortMode(1);
    if (mHitSubItem > 0)
        SortColumn(mHitSubItem);
}

void VSgbComMatrixView::OnSortByMessageId()
{
    mModel.SetSortMode(2);
    if (mHitSubItem > 0)
        SortColumn(mHitSubItem);
}

// Stores the hit even when it returns false. True means a cell of an existing row in a node
// column; outside the viewport both indices become -1.
bool VSgbComMatrixView::RecordHit(const wxPoint& screen)
{
    int row = -1;
    int column = -1;
    if (viewport()) {
        const wxPoint inViewport = viewport()->ScreenToClient(screen);
        const wxSize size = viewport()->GetClientSize();
        if (inViewport.x >= 0 && inViewport.y >= 0 && inViewport.x < size.x && inViewport.y < size.y) {
            // The cell lookup expects coordinates of the whole grid, so the scroll offset is
            // added.
            const wxPoint logical = inViewport + viewStartPixels();
            cellAt(logical.x, logical.y, &row, &column);
        }
    }
    // A row index at or past the item count belongs to no item and counts as no hit.
    if (row >= GetItemCount())
        row = -1;
    mHitItem = row;
    mHitSubItem = column;
    return row >= 0 && column > 0;
}

void VSgbComMatrixView::OnContextMenuRequest(wxContextMenuEvent& event)
{
    // A menu request from the keyboard carries no position, so the mouse position stands in.
    const wxPoint screen
        = event.GetPosition() == wxDefaultPosition ? wxGetMousePosition() : event.GetPosition();
    if (!RecordHit(screen))
        return;
    wxMenu menu;
    menu.AppendCheckItem(kSortAlphabeticalId, wxString::FromUTF8(VResString(34263).str()));
    menu.AppendCheckItem(kSortByMessageIdId, wxString::FromUTF8(VResString(34264).str()));
    // In mode 0, sorted by name, neither entry is ticked.
    menu.Check(kSortByMessageIdId, mModel.SortMode() == 2);
    menu.Check(kSortAlphabeticalId, mModel.SortMode() == 1);
    PopupMenu(&menu, ScreenToClient(screen));
}

} // namespace editor
