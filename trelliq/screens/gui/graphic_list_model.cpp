// The list of chosen graphic sources.
#include "trelliq/screens/gui/graphic_list_model.h"

#include "trelliq/gauges/graphic.h"

// Shows a chosen list of graphic sources through the same model interface as a setup's own
// graphics. append adds rows, which hold guarded pointers; text, name and thumbnail are looked up
// through liveAt, so a row whose source has died keeps its place but reads as empty. A change in
// the underlying graphic model is passed on as a change of all rows.
GraphicListModel::GraphicListModel(GraphicModel* model)
    : model_(model)
{
    if (model)
        model->dataChanged.connect(this, [this] { notifyAllChanged(); });
}

GraphicListModel::~GraphicListModel() = default;

void GraphicListModel::append(const vork::GuardedPtr<GraphicSource>& source)
{
    const int row = static_cast<int>(rows_.size());
    rows_.push_back(source);
    notifyRowsInserted(vork::ModelIndex(), row, row);
    notifyAllChanged();
}

// Returns null both for a row out of range and for one whose source has died, so callers need just
// one check.
GraphicSource* GraphicListModel::liveAt(int row) const
{
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return nullptr;
    return rows_[static_cast<std::size_t>(row)].get();
}

vork::String GraphicListModel::text(const vork::ModelIndex& index, int kind) const
{
    GraphicSource* source = liveAt(index.row());
    if (!source || (kind != 5 && kind != 6 && kind != 17))
        return vork::String();
    return source->text(kind);
}

int GraphicListModel::rowCount(const vork::ModelIndex& parent) const
{
    // Only the root has children, which makes this a flat list.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int GraphicListModel::columnCount(const vork::ModelIndex&) const
{
    return 1;
}

vork::String GraphicListModel::nameAt(int row) const
{
    GraphicSource* source = liveAt(row);
    return source ? source->fullName() : vork::String();
}

wxImage GraphicListModel::thumbnailAt(int row, int width, int height) const
{
    GraphicSource* source = liveAt(row);
    return source ? sourceBitmap(*source, width, height) : wxImage();
}

vork::ModelIndex GraphicListModel::indexOfName(const vork::String& name) const
{
    return findRow([&](int row) {
        GraphicSource* source = liveAt(row);
        return source && source->fullName() == name;
    });
}

vork::ModelIndex GraphicListModel::indexOfSource(const vork::GuardedPtr<GraphicSource>& source) const
{
    GraphicSource* wanted = source.get();
    // The test on wanted keeps a dead source from matching the first dead row, since both read as
    // null.
    return findRow([&](int row) { return wanted && liveAt(row) == wanted; });
}

vork::GuardedPtr<GraphicSource> GraphicListModel::sourceAt(int row) const
{
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return {};
    return rows_[static_cast<std::size_t>(row)];
}

vork::GuardedPtr<GraphicSource> GraphicListModel::sourceForItem(const SetupItemPtr& item) const
{
    if (!item)
        return {};
    // Dead rows are skipped, and the first live source with that item wins.
    for (const vork::GuardedPtr<GraphicSource>& row : rows_)
        if (GraphicSource* source = row.get(); source && source->setupItem() == item)
            return row;
    return {};
}

bool GraphicListModel::isInputRow(int row) const
{
    GraphicSource* source = liveAt(row);
    return source && source->isMultiple();
}
