/*
 * Keeps a report list's rows and columns in a CListRowsModel that the grid base class draws from.
 * Texts are stored by column index and the screen works in positions, so the model translates one
 * to the other through its order. Methods that alter the rows change the store first, then call
 * RowsChanged where the cached selection or the stamp depends on it, then notify the model. The
 * state flags of the rows are the record of what is selected: PushSelection copies them to the
 * grid, and SyncSelection brings the grid's own selection changes back into them.
 */
#include "mfc/list_ctrl.h"

#include "vork/grid/cell_renderer.h"
#include "vork/grid/header_adapter.h"
#include "vork/grid/header_view.h"
#include "vork/model/model.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/image.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

namespace editor {

// One row. Both vectors may be shorter than the column count: a missing text reads as empty and a
// missing callback flag as false, so a new row needs only its first text.
struct CListRow
{
    std::vector<std::string> texts;
    std::vector<bool> callbacks; // cells whose text is asked for
    // An index into the model's images; -1 or an index past their end draws no picture.
    int image = -1;
    std::intptr_t data = 0;
    // The LVIS_ flags. Selection and focus are kept here and travel with the row when rows are
    // inserted or reordered; the state image number sits in the same word.
    unsigned state = 0;
    // CLR_DEFAULT means the row has no colour of its own and the grid's applies.
    std::uint32_t textColour = CLR_DEFAULT;
};

// The rows and columns of a report list as a model of the core grid.
class CListRowsModel : public vork::Model
{
public:
    std::vector<CListRow> rows;
    std::vector<std::string> titles;
    std::vector<int> order; // column index shown at each position
    // Set while the list is alive. With an owner, texts go through its GetItemText and so reach
    // the callbacks; without one, only the stored texts are read.
    const CListCtrl* owner = nullptr;
    std::vector<wxBitmap> images;
    std::vector<wxBitmap> stateImages;

    bool validRow(int row) const { return row >= 0 && row < static_cast<int>(rows.size()); }
    // Turns a position on screen into a column index. With the order {2, 0, 1}, position 0 gives
    // index 2. A position outside the order comes back unchanged, so an empty order means the
    // natural one.
    int indexAt(int position) const
    {
        return position >= 0 && position < static_cast<int>(order.size()) ? order[static_cast<std::size_t>(position)]
                                                                           : position;
    }

    int rowCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override
    {
        // The rows are flat: asked for the children of a row, the model answers 0.
        return parent.isValid() ? 0 : static_cast<int>(rows.size());
    }
    int columnCount(const vork::ModelIndex& = vork::ModelIndex()) const override
    {
        // At least one column even without titles, which matches the max(1, ...) limits in
        // SetItemText and SetItemTextCallback: column 0 can be filled before a column is inserted.
        return std::max(1, static_cast<int>(titles.size()));
    }
    vork::String columnTitle(int column, const vork::ModelIndex& = vork::ModelIndex()) const override
    {
        column = indexAt(column);
        return column >= 0 && column < static_cast<int>(titles.size())
            ? vork::String(wxString::FromUTF8(titles[static_cast<std::size_t>(column)]))
            : vork::String();
    }
    vork::String text(const vork::ModelIndex& index, int kind) const override
    {
        if (!validRow(index.row()) || (kind != vork::RoleDisplay && kind != vork::RoleAltText))
            return vork::String();
        if (owner)
            return vork::String(wxString::FromUTF8(owner->GetItemText(index.row(), indexAt(index.column()))));
        const CListRow& row = rows[static_cast<std::size_t>(index.row())];
        const auto column = static_cast<std::size_t>(indexAt(index.column()));
        return column < row.texts.size() ? vork::String(wxString::FromUTF8(row.texts[column])) : vork::String();
    }
    vork::Variant data(const vork::ModelIndex& index, int role) const override
    {
        if (!validRow(index.row()))
            return vork::noValue();
        if (role == vork::RoleDisplay)
            return vork::Variant(text(index, role));
        // The picture belongs to column index 0, so it moves with that column when the order on
        // screen changes.
        if (role == vork::RoleIcon && indexAt(index.column()) == 0) {
            const CListRow& row = rows[static_cast<std::size_t>(index.row())];
            // The callback's answer stands in for the stored state here only to choose the
            // picture; the row's own flags stay as they are.
            const unsigned state = owner && owner->onGetStateImage ? owner->onGetStateImage(index.row()) : row.state;
            // The state image number is held in bits 12 to 15 and counts from 1, with 0 for none:
            // a state of 0x2000 gives 2, which is stateImages[1].
            const int stateImage = static_cast<int>((state & LVIS_STATEIMAGEMASK) >> 12);
            const bool hasState = stateImage > 0 && stateImage <= static_cast<int>(stateImages.size());
            const bool hasImage = row.image >= 0 && row.image < static_cast<int>(images.size());
            if (hasState && hasImage)
                return vork::Variant(combined(stateImage - 1, row.image));
            if (hasState)
                return vork::Variant(stateImages[static_cast<std::size_t>(stateImage - 1)]);
            if (hasImage)
                return vork::Variant(images[static_cast<std::size_t>(row.image)]);
        }
        return vork::noValue();
    }
    bool colour(const vork::ModelIndex& index, int role, vork::ModelColour& out) const override
    {
        if (role != vork::RoleTextColour || !validRow(index.row()))
            return false;
        const std::uint32_t value = rows[static_cast<std::size_t>(index.row())].textColour;
        if (value == CLR_DEFAULT)
            return false;
        // The value has red in its lowest byte, as a COLORREF does: 0x00336699 gives red 0x99,
        // green 0x66 and blue 0x33.
        out.red = static_cast<unsigned char>(value & 0xFF);
        out.green = static_cast<unsigned char>((value >> 8) & 0xFF);
        out.blue = static_cast<unsigned char>((value >> 16) & 0xFF);
        out.alpha = 0xFF;
        return true;
    }
    std::uint32_t flags(const vork::ModelIndex& index) const override
    {
        return validRow(index.row()) ? static_cast<std::uint32_t>(vork::ItemSelectable) : 0u;
    }

    /// The state image left of the object image, as one picture (kept once made).
    const wxBitmap& combined(int state, int image) const
    {
        // The lookup adds an empty bitmap for a new pair, which fails IsOk and is then made below.
        // The key is a pair of indexes, not the pictures themselves, so imagesChanged has to run
        // whenever either picture list is replaced.
        wxBitmap& both = pairs[{ state, image }];
        if (!both.IsOk()) {
            const wxBitmap& left = stateImages[static_cast<std::size_t>(state)];
            const wxBitmap& right = images[static_cast<std::size_t>(image)];
            // As wide as both pictures and as high as the taller one: 16x16 beside 32x32 gives
            // 48x32, both aligned at the top.
            wxImage joined(left.GetWidth() + right.GetWidth(), std::max(left.GetHeight(), right.GetHeight()));
            joined.InitAlpha();
            // The image starts opaque. Without clearing the alpha, the area under the shorter
            // picture would show as a solid block.
            for (int y = 0; y < joined.GetHeight(); ++y)
                for (int x = 0; x < joined.GetWidth(); ++x)
                    joined.SetAlpha(x, y, 0);
            joined.Paste(left.ConvertToImage(), 0, 0, wxIMAGE_ALPHA_BLEND_COMPOSE);
            joined.Paste(right.ConvertToImage(), left.GetWidth(), 0, wxIMAGE_ALPHA_BLEND_COMPOSE);
            both = wxBitmap(joined);
        }
        return both;
    }
    void imagesChanged() { pairs.clear(); }

private:
    // Mutable because it is filled from data(), which is const.
    mutable std::map<std::pair<int, int>, wxBitmap> pairs;
};

namespace {

// Draws each cell's text beside the picture the rows give for it.
class CListRowsRenderer : public vork::gui::wx::AbstractBitmapGridCellRenderer
{
public:
    explicit CListRowsRenderer(CListRowsModel* rows)
        : model(rows)
    {
    }
    void paint(vork::gui::wx::GridCellPaintContext& c) override
    {
        prepareCellText(c);
        draw(c, bitmapOf(c));
    }
    int preferredWidth(vork::gui::wx::GridCellPaintContext& c) override
    {
        // Must count the same picture that paint draws, or a column sized to this width would cut
        // off the text beside it.
        const wxBitmap bitmap = bitmapOf(c);
        return policy.textWidth(c) + policy.marginX + (bitmap.IsOk() ? bitmap.GetWidth() : 0);
    }
    wxBitmap bitmapOf(vork::gui::wx::GridCellPaintContext& c) const
    {
        if (!model || !c.grid)
            return wxBitmap();
        const vork::Variant value = model->data(c.grid->index(c.row, c.column), vork::RoleIcon);
        return isBlank(value) ? wxBitmap() : value.toBitmap();
    }

    // Not owned. The grid shares the renderer by reference count, so the list sets this to null
    // before its rows go, and bitmapOf then gives no picture.
    CListRowsModel* model;
};

} // namespace

// The rows get their owner before the model is attached, so the first texts the grid reads already
// come through GetItemText. The header view has to be created before its click signal can be
// connected.
CListCtrl::CListCtrl(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
    : ModelGrid(parent, 0)
    , mRows(new CListRowsModel())
{
    SetId(id);
    mRows->owner = this;
    setSelectionBehavior(1);
    setSelectionMode(4);
    // a text wider than its cell ends in an ellipsis instead of running into the next cell
    setEllipsizeText(true);
    if (pos != wxDefaultPosition || size != wxDefaultSize)
        SetSize(pos.x, pos.y, size.x, size.y);
    setModel(mRows.get());
    // A plain pointer is kept beside the counted one so that the destructor can reach the renderer
    // and cut its link to the rows.
    mRenderer = new CListRowsRenderer(mRows.get());
    setDefaultRenderer(vork::RCPtr<vork::gui::wx::IGridCellRenderer>(mRenderer));
    vork::gui::wx::createHeaderView(this);
    selectionChanged.connect(this, [this](const vork::ModelSelection&) { SyncSelection(); });
    if (auto* header = dynamic_cast<vork::gui::wx::HeaderViewGridAdapter*>(columnHeader())) {
        header->view()->columnClicked.connect(this, [this](int column) {
            if (onColumnClick)
                onColumnClick(column);
        });
    }
}

CListCtrl::~CListCtrl()
{
    // Emptying the model below clears the selection: its owner, being destroyed, hears nothing.
    onItemChanged = nullptr;
    // From here the model no longer calls into a list that is being destroyed.
    mRows->owner = nullptr;
    static_cast<CListRowsRenderer*>(mRenderer)->model = nullptr;
    // The grid was given a plain pointer to the rows, and its base class is destroyed after this
    // class's members, so it has to let go of the model here.
    clearModel();
}

// Inserts the column at the index, or at the end when the index is out of range, and returns where
// it went. The order on screen goes back to the natural one. Widths are read by column index
// before anything changes and set again afterwards: widths {80, 50} with a 60 wide column inserted
// at 1 become {80, 60, 50}.
int CListCtrl::InsertColumn(int column, const std::string& title, int width)
{
    CListRowsModel& model = *mRows;
    const int count = static_cast<int>(model.titles.size());
    if (column < 0 || column > count)
        column = count;
    std::vector<int> widths;
    for (int c = 0; c < count; ++c)
        widths.push_back(GetColumnWidth(c));
    widths.insert(widths.begin() + column, std::max(width, 0));
    model.titles.insert(model.titles.begin() + column, title);
    // A row with no text at or after this column needs no gap, as its missing texts read as empty.
    for (CListRow& row : model.rows)
        if (static_cast<int>(row.texts.size()) > column)
            row.texts.insert(row.texts.begin() + column, std::string());
    mOrder.clear();
    // The count was taken before the insertion, so the loop runs to count inclusive to cover the
    // new column.
    for (int i = 0; i <= count; ++i)
        mOrder.push_back(i);
    model.order = mOrder;
    model.notifyColumnsInserted(vork::ModelIndex(), column, column);
    model.notifyAllChanged();
    updateLayout();
    // The order is natural again, so a column's index is also its position on the axis.
    for (std::size_t c = 0; c < widths.size(); ++c)
        columnAxis()->resize(static_cast<int>(c), static_cast<float>(widths[c]));
    relayout();
    return column;
}

int CListCtrl::GetColumnCount() const
{
    return static_cast<int>(mRows->titles.size());
}

std::string CListCtrl::GetColumnTitle(int column) const
{
    return column >= 0 && column < GetColumnCount() ? mRows->titles[static_cast<std::size_t>(column)] : std::string();
}

bool CListCtrl::SetColumnTitle(int column, const std::string& title)
{
    if (column < 0 || column >= GetColumnCount())
        return false;
    mRows->titles[static_cast<std::size_t>(column)] = title;
    mRows->notifyAllChanged();
    updateLayout();
    return true;
}

// Mirrors InsertColumn: the widths of the remaining columns are saved first, the order becomes the
// natural one and the widths are put back. An index out of range changes nothing and gives false.
bool CListCtrl::DeleteColumn(int column)
{
    CListRowsModel& model = *mRows;
    if (column < 0 || column >= GetColumnCount())
        return false;
    std::vector<int> widths;
    for (int c = 0; c < GetColumnCount(); ++c)
        if (c != column)
            widths.push_back(GetColumnWidth(c));
    model.titles.erase(model.titles.begin() + column);
    for (CListRow& row : model.rows)
        if (static_cast<int>(row.texts.size()) > column)
            row.texts.erase(row.texts.begin() + column);
    mOrder.clear();
    // The title is already erased, so this is the count of the columns that remain.
    for (int i = 0; i < GetColumnCount(); ++i)
        mOrder.push_back(i);
    model.order = mOrder;
    model.notifyColumnsRemoved(vork::ModelIndex(), column, column);
    model.notifyAllChanged();
    updateLayout();
    for (std::size_t c = 0; c < widths.size(); ++c)
        columnAxis()->resize(static_cast<int>(c), static_cast<float>(widths[c]));
    relayout();
    return true;
}

// Takes a column index and a width in pixels, or LVSCW_AUTOSIZE_USEHEADER to fit the title and the
// widest text. Fitting reads each row's text, so for callback cells it calls the owner once per
// row.
bool CListCtrl::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= GetColumnCount())
        return false;
    if (width == LVSCW_AUTOSIZE_USEHEADER) {
        wxClientDC dc(this);
        dc.SetFont(GetFont());
        width = dc.GetTextExtent(wxString::FromUTF8(GetColumnTitle(column))).x;
        for (int row = 0; row < GetItemCount(); ++row)
            width = std::max(width, dc.GetTextExtent(wxString::FromUTF8(GetItemText(row, column))).x);
        // Room beside the text: a title 40 wide and a widest cell of 73 give a column of 85.
        width += 12;
    }
    const int position = ColumnPositionOf(column);
    // The axis is addressed by position, not by index.
    columnAxis()->resize(position < 0 ? column : position, static_cast<float>(width));
    relayout();
    return true;
}

int CListCtrl::GetColumnWidth(int column)
{
    if (column < 0 || column >= GetColumnCount())
        return 0;
    const int position = ColumnPositionOf(column);
    return static_cast<int>(columnAxis()->size(position < 0 ? column : position));
}

// Takes the column index to show at each position and always returns true. The array is kept in
// mOrder whatever it holds, but the model's order, which decides what is drawn, only takes a full
// permutation.
bool CListCtrl::SetColumnOrderArray(const std::vector<int>& order)
{
    std::vector<int> widths;
    for (int index : order)
        widths.push_back(GetColumnWidth(index));
    mOrder = order;
    // a full permutation is shown in that order; anything else keeps the natural order on screen
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    // Sorted, a permutation reads 0, 1, 2 and so on: {2, 0, 1} passes, {0, 0, 1} and {0, 2} do not
    // when there are three columns.
    bool permutation = static_cast<int>(sorted.size()) == GetColumnCount();
    for (std::size_t i = 0; permutation && i < sorted.size(); ++i)
        permutation = sorted[i] == static_cast<int>(i);
    if (permutation) {
        // Widths by column index, read while the old order still applies. With widths {80, 50, 30}
        // and the order {2, 0, 1}, the positions below get 30, 80 and 50.
        std::vector<int> before(static_cast<std::size_t>(GetColumnCount()));
        for (int index = 0; index < GetColumnCount(); ++index)
            before[static_cast<std::size_t>(index)] = GetColumnWidth(index);
        mRows->order = order;
        mRows->notifyAllChanged();
        updateLayout();
        for (std::size_t position = 0; position < order.size(); ++position)
            columnAxis()->resize(static_cast<int>(position), static_cast<float>(before[static_cast<std::size_t>(order[position])]));
        relayout();
    }
    return true;
}

int CListCtrl::ColumnAtPosition(int position) const
{
    return mRows->indexAt(position);
}

// The inverse of ColumnAtPosition, by a search through the order; -1 when the column is not there.
// An empty order puts each existing column at its own index.
int CListCtrl::ColumnPositionOf(int column) const
{
    for (std::size_t position = 0; position < mRows->order.size(); ++position)
        if (mRows->order[position] == column)
            return static_cast<int>(position);
    return column >= 0 && column < GetColumnCount() && mRows->order.empty() ? column : -1;
}

int CListCtrl::GetItemCount() const
{
    return static_cast<int>(mRows->rows.size());
}

// Inserts a row with its text in column 0, at the end when the row is out of range, and returns
// its place. The flags of later rows move down with them while the grid selects by row number, so
// the selection is pushed again: with row 3 selected, an insertion at 1 makes the grid select row
// 4.
int CListCtrl::InsertItem(int row, const std::string& text, int image)
{
    CListRowsModel& model = *mRows;
    const int count = GetItemCount();
    if (row < 0 || row > count)
        row = count;
    CListRow entry;
    entry.texts.push_back(text);
    entry.image = image;
    model.rows.insert(model.rows.begin() + row, entry);
    // Comes before the notifications, so that anything asking for the selection while they run
    // does not get row numbers from before the change.
    RowsChanged();
    model.notifyRowsInserted(vork::ModelIndex(), row, row);
    model.notifyAllChanged();
    PushSelection();
    return row;
}

bool CListCtrl::DeleteItem(int row)
{
    CListRowsModel& model = *mRows;
    if (!model.validRow(row))
        return false;
    // Called while the row is still in place, so the handler can read its texts and data. It must
    // not add or remove rows, because the same index is erased right after.
    if (onDeleteItem)
        onDeleteItem(row, model.rows[static_cast<std::size_t>(row)].data);
    model.rows.erase(model.rows.begin() + row);
    RowsChanged();
    model.notifyRowsRemoved(vork::ModelIndex(), row, row);
    model.notifyAllChanged();
    PushSelection();
    return true;
}

bool CListCtrl::DeleteAllItems()
{
    CListRowsModel& model = *mRows;
    const int count = GetItemCount();
    if (count == 0)
        return true;
    // Each row is told from the last on, as single deletions tell them; the model changes once.
    if (onDeleteItem)
        for (int row = count - 1; row >= 0; --row)
            onDeleteItem(row, model.rows[static_cast<std::size_t>(row)].data);
    model.rows.clear();
    RowsChanged();
    model.notifyRowsRemoved(vork::ModelIndex(), 0, count - 1);
    model.notifyAllChanged();
    PushSelection();
    return true;
}

// Adds many rows with a single notification. Returns the first new row, or -1 when the two vectors
// differ in length; with nothing to add it returns the place and changes nothing.
int CListCtrl::InsertCallbackItems(int row, const std::vector<std::intptr_t>& data, const std::vector<int>& images)
{
    CListRowsModel& model = *mRows;
    if (data.size() != images.size())
        return -1;
    const int count = GetItemCount();
    if (row < 0 || row > count)
        row = count;
    if (data.empty())
        return row;
    // The callback flags cover the columns that exist now, and at least column 0.
    const std::size_t columns = static_cast<std::size_t>(std::max(1, GetColumnCount()));
    std::vector<CListRow> added(data.size());
    for (std::size_t i = 0; i < added.size(); ++i) {
        // Callback cells keep no text of their own.
        added[i].callbacks.assign(columns, true);
        added[i].data = data[i];
        added[i].image = images[i];
    }
    model.rows.insert(model.rows.begin() + row, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    RowsChanged();
    // The last row is inclusive: three rows added at 2 are reported as 2 to 4.
    model.notifyRowsInserted(vork::ModelIndex(), row, row + static_cast<int>(data.size()) - 1);
    model.notifyAllChanged();
    PushSelection();
    return row;
}

// Each entry names the old row that goes to that place: {2, 0, 1} puts old row 2 first. Texts,
// data and flags move together, so the same items stay selected.
bool CListCtrl::ReorderItems(const std::vector<int>& order)
{
    CListRowsModel& model = *mRows;
    if (order.size() != model.rows.size())
        return false;
    // The whole order is checked before the first row is moved, as moving empties the old rows.
    // With equal sizes, entries in range and no repeats, it has to be a permutation, and a refused
    // order leaves the list as it was.
    std::vector<bool> seen(order.size(), false);
    for (int old : order) {
        if (!model.validRow(old) || seen[static_cast<std::size_t>(old)])
            return false;
        seen[static_cast<std::size_t>(old)] = true;
    }
    std::vector<CListRow> moved;
    moved.reserve(order.size());
    for (int old : order)
        moved.push_back(std::move(model.rows[static_cast<std::size_t>(old)]));
    model.rows = std::move(moved);
    RowsChanged();
    model.notifyAllChanged();
    PushSelection();
    return true;
}

bool CListCtrl::SetItemText(int row, int column, const std::string& text)
{
    CListRowsModel& model = *mRows;
    if (!model.validRow(row) || column < 0 || column >= std::max(1, GetColumnCount()))
        return false;
    std::vector<std::string>& texts = model.rows[static_cast<std::size_t>(row)].texts;
    // The cells skipped over get empty texts.
    if (static_cast<int>(texts.size()) <= column)
        texts.resize(static_cast<std::size_t>(column) + 1);
    texts[static_cast<std::size_t>(column)] = text;
    model.notifyAllChanged();
    return true;
}

bool CListCtrl::SetItemTextCallback(int row, int column)
{
    CListRowsModel& model = *mRows;
    if (!model.validRow(row) || column < 0 || column >= std::max(1, GetColumnCount()))
        return false;
    std::vector<bool>& callbacks = model.rows[static_cast<std::size_t>(row)].callbacks;
    if (static_cast<int>(callbacks.size()) <= column)
        callbacks.resize(static_cast<std::size_t>(column) + 1, false);
    callbacks[static_cast<std::size_t>(column)] = true;
    model.notifyAllChanged();
    return true;
}

// Takes a column index, not a position. A callback cell is answered by onGetItemText, or is empty
// without a handler; other cells give their stored text. The model calls this when the grid asks
// for a text, so a handler is called often.
std::string CListCtrl::GetItemText(int row, int column) const
{
    const CListRowsModel& model = *mRows;
    if (!model.validRow(row) || column < 0)
        return {};
    const std::vector<bool>& callbacks = model.rows[static_cast<std::size_t>(row)].callbacks;
    if (column < static_cast<int>(callbacks.size()) && callbacks[static_cast<std::size_t>(column)])
        return onGetItemText ? onGetItemText(row, column) : std::string();
    const std::vector<std::string>& texts = model.rows[static_cast<std::size_t>(row)].texts;
    return column < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(column)] : std::string();
}

bool CListCtrl::SetItemData(int row, std::intptr_t data)
{
    if (!mRows->validRow(row))
        return false;
    mRows->rows[static_cast<std::size_t>(row)].data = data;
    // The data is not drawn, so the stamp changes but the model is not notified.
    RowsChanged();
    return true;
}

std::intptr_t CListCtrl::GetItemData(int row) const
{
    return mRows->validRow(row) ? mRows->rows[static_cast<std::size_t>(row)].data : 0;
}

bool CListCtrl::SetItemImage(int row, int image)
{
    if (!mRows->validRow(row))
        return false;
    mRows->rows[static_cast<std::size_t>(row)].image = image;
    mRows->notifyAllChanged();
    return true;
}

int CListCtrl::GetItemImage(int row) const
{
    return mRows->validRow(row) ? mRows->rows[static_cast<std::size_t>(row)].image : -1;
}

bool CListCtrl::SetItemTextColour(int row, std::uint32_t colour)
{
    if (!mRows->validRow(row))
        return false;
    std::uint32_t& current = mRows->rows[static_cast<std::size_t>(row)].textColour;
    // Setting the colour a row already has causes no redraw.
    if (current != colour) {
        current = colour;
        mRows->notifyAllChanged();
    }
    return true;
}

std::uint32_t CListCtrl::GetItemTextColour(int row) const
{
    return mRows->validRow(row) ? mRows->rows[static_cast<std::size_t>(row)].textColour : CLR_DEFAULT;
}

// Changes only the flags in the mask. With FOCUSED (1) set, state SELECTED (2) and mask SELECTED
// give (1 & ~2) | (2 & 2) = 3, so the focus is kept. onItemChanged is called for this row alone,
// not for the row that gave up the focus.
bool CListCtrl::SetItemState(int row, unsigned state, unsigned mask)
{
    if (!mRows->validRow(row))
        return false;
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
        for (CListRow& other : mRows->rows)
            other.state &= ~LVIS_FOCUSED; // one focused row
    unsigned& current = mRows->rows[static_cast<std::size_t>(row)].state;
    const unsigned before = current;
    current = (current & ~mask) | (state & mask);
    RowsChanged();
    mRows->notifyAllChanged();
    // Pushing walks the whole list, so it is done only when the selected flag really flipped.
    if ((before ^ current) & LVIS_SELECTED)
        PushSelection();
    if (before != current && onItemChanged)
        onItemChanged(row);
    return true;
}

// Applies the flags to every row with one notification and at most one push. Only one row may have
// the focus, so this can clear it but never set it.
void CListCtrl::SetAllItemStates(unsigned state, unsigned mask)
{
    state &= ~LVIS_FOCUSED;
    bool selection = false;
    std::vector<int> changed;
    for (std::size_t r = 0; r < mRows->rows.size(); ++r) {
        unsigned& current = mRows->rows[r].state;
        const unsigned before = current;
        current = (current & ~mask) | (state & mask);
        selection = selection || ((before ^ current) & LVIS_SELECTED) != 0;
        if (before != current)
            changed.push_back(static_cast<int>(r));
    }
    if (changed.empty())
        return;
    RowsChanged();
    mRows->notifyAllChanged();
    if (selection)
        PushSelection();
    // Handlers run once all rows are changed and the grid's selection matches them, so each sees
    // the final state.
    if (onItemChanged)
        for (int row : changed)
            onItemChanged(row);
}

unsigned CListCtrl::GetItemState(int row, unsigned mask) const
{
    return mRows->validRow(row) ? mRows->rows[static_cast<std::size_t>(row)].state & mask : 0;
}

// Marks the rows as changed: the stamp goes up, and the next GetSelectedRows reads the flags
// again. Code that writes the state flags or moves rows has to call this, or the cached rows go
// stale.
void CListCtrl::RowsChanged()
{
    ++mStamp;
    mSelectedKnown = false;
}

const std::vector<int>& CListCtrl::GetSelectedRows() const
{
    // Commands ask for the selection on every idle turn: a long list is read once per change.
    if (!mSelectedKnown) {
        // One pass fills both caches. The rows come out in ascending order, which
        // GetNextSelectedItem relies on, and the returned reference shows new contents after the
        // next rebuild.
        mSelected.clear();
        mFocused = -1;
        for (std::size_t r = 0; r < mRows->rows.size(); ++r) {
            const unsigned state = mRows->rows[r].state;
            if (state & LVIS_SELECTED)
                mSelected.push_back(static_cast<int>(r));
            if ((state & LVIS_FOCUSED) && mFocused < 0)
                mFocused = static_cast<int>(r);
        }
        mSelectedKnown = true;
    }
    return mSelected;
}

int CListCtrl::GetFocusedRow() const
{
    // Called for its side effect: it brings mFocused up to date.
    GetSelectedRows();
    return mFocused;
}

int CListCtrl::GetSelectedCount() const
{
    return static_cast<int>(GetSelectedRows().size());
}

int CListCtrl::GetNextSelectedItem(int after) const
{
    const std::vector<int>& rows = GetSelectedRows();
    // Finds the first selected row greater than the given one. With rows 2 and 5 selected, -1
    // gives 2, 2 gives 5 and 5 gives -1, so a loop starts from -1.
    const auto next = std::upper_bound(rows.begin(), rows.end(), after);
    return next == rows.end() ? -1 : *next;
}

void CListCtrl::SetImages(std::vector<wxBitmap> images)
{
    mRows->images = std::move(images);
    // The joined pictures are kept by index and would still show the old images.
    mRows->imagesChanged();
    mRows->notifyAllChanged();
}

void CListCtrl::SetStateImages(std::vector<wxBitmap> images)
{
    mRows->stateImages = std::move(images);
    mRows->imagesChanged();
    mRows->notifyAllChanged();
}

// Rebuilds the grid's selection from the row flags. While mSyncing is set, SyncSelection ignores
// the signal this raises; otherwise it would write the grid's current row back over the focus
// flags.
void CListCtrl::PushSelection()
{
    vork::ModelSelection selection;
    for (int r = 0; r < GetItemCount(); ++r)
        if (mRows->rows[static_cast<std::size_t>(r)].state & LVIS_SELECTED)
            selection.add(vork::ModelIndex(r, 0));
    selection.toRowSelection();
    mSyncing = true;
    setSelection(selection);
    mSyncing = false;
}

// Carries a selection made in the grid into the row flags, the opposite way to PushSelection. If
// row 1 was selected and focused and a click moves both to row 4, row 1 loses both flags, row 4
// gains them, and exactly those two rows are reported.
void CListCtrl::SyncSelection()
{
    if (mSyncing)
        return;
    const std::vector<int> selectedRows = selection().rows();
    const int focused = currentIndex().isValid() ? currentIndex().row() : -1;
    std::vector<int> changed;
    std::vector<bool> isSelected(static_cast<std::size_t>(GetItemCount()), false);
    // Rows the grid names beyond the current list are skipped.
    for (int r : selectedRows)
        if (r >= 0 && r < GetItemCount())
            isSelected[static_cast<std::size_t>(r)] = true;
    for (int r = 0; r < GetItemCount(); ++r) {
        unsigned& state = mRows->rows[static_cast<std::size_t>(r)].state;
        const bool selected = isSelected[static_cast<std::size_t>(r)];
        unsigned next = selected ? (state | LVIS_SELECTED) : (state & ~LVIS_SELECTED);
        // Without a valid current index the focus flags stay as they were.
        if (focused != -1)
            next = r == focused ? (next | LVIS_FOCUSED) : (next & ~LVIS_FOCUSED);
        if (next != state) {
            state = next;
            changed.push_back(r);
        }
    }
    if (!changed.empty())
        RowsChanged();
    // Reported only after all flags are stored and the cache is reset, so a handler that asks for
    // the selected rows gets the new ones.
    if (onItemChanged)
        for (int r : changed)
            onItemChanged(r);
}

// Makes the column as wide as its title plus 15 pixels: a title 45 wide gives 60. A negative
// column appends.
int CListCtrlEx::AddColumn(const std::string& title, int column)
{
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const int width = dc.GetTextExtent(wxString::FromUTF8(title)).x + 15;
    return InsertColumn(column < 0 ? GetColumnCount() : column, title, width);
}

// For column 0 this inserts a new row and returns its index. For any other column it fills a cell
// of an existing row and returns 1, or 0 when the row or column is not there, so column 0 has to
// be added first.
int CListCtrlEx::AddItem(int item, int column, const std::string& text, int image)
{
    if (column == 0) {
        const int row = InsertItem(item, text, image);
        return row;
    }
    if (item < 0 || item >= GetItemCount())
        return 0;
    if (!SetItemText(item, column, text))
        return 0;
    // -1 keeps the image the row already has.
    if (image != -1)
        SetItemImage(item, image);
    return 1;
}

int CListCtrlEx::AddItem(int item, int column, long number, int image)
{
    return AddItem(item, column, std::to_string(number), image);
}

void CListCtrlEx::GetColumnOrder(std::vector<int>& order) const
{
    const std::vector<int> current = GetColumnOrderArray();
    // Appends to the caller's vector; what it already holds stays in front.
    order.insert(order.end(), current.begin(), current.end());
}

void CListCtrlEx::SetColumnOrder(const std::vector<int>& order)
{
    SetColumnOrderArray(order);
}

} // namespace editor
