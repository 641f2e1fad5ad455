// The screen library model.
#include "trelliq/screens/library/library_model.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

#include "vork/base/format.h"

// Presents the current source as flat rows; a null source stands in when none is set, so source_
// is used without a null test. Source signals arrive in onItemChanged and onItemsChanged; between
// batchBegin and batchEnd they are recorded, then passed on together. Beside the rows, a map from
// image hash to one item with that image answers isDuplicate. A source is replaced through
// setSource, which undoes the old connections before it makes new ones.
ScreenLibraryModel::ScreenLibraryModel() : source_(std::make_shared<ScreenLibrarySourceNull>()) { }

ScreenLibraryModel::~ScreenLibraryModel()
{
    detach();
}

void ScreenLibraryModel::detach()
{
    if (source_) {
        source_->itemChanged.disconnect(this);
        source_->itemsChanged.disconnect(this);
    }
    // The guarded pointer gives null once the context is gone, so a context that died first is not
    // touched.
    if (CacheContext* context = listenedContext_.get())
        context->removeListener(this);
    listenedContext_.reset();
    // Rows and a reset gathered in an unfinished batch belong to the old source and are dropped
    // with it.
    batching_ = false;
    resetPending_ = false;
    pendingRows_.clear();
}

void ScreenLibraryModel::setSource(ScreenLibrarySourcePtr source)
{
    beginReset();
    // Has to run while source_ is still the old source, as it disconnects from source_.
    detach();
    source_ = source ? std::move(source) : std::make_shared<ScreenLibrarySourceNull>();
    source_->itemChanged.connect(this, &ScreenLibraryModel::onItemChanged);
    source_->itemsChanged.connect(this, &ScreenLibraryModel::onItemsChanged);
    if (CacheContext* context = source_->cacheContext()) {
        context->addListener(this);
        listenedContext_ = context;
    }
    reset();
    notifyAllChanged();
}

ScreenLibraryItemPtr ScreenLibraryModel::item(int row) const
{
    return isValidRow(row) ? source_->getItem(row) : nullptr;
}

bool ScreenLibraryModel::isValidRow(int row) const
{
    return row >= 0 && static_cast<std::size_t>(row) < source_->count();
}

const ScreenLibraryPageData& ScreenLibraryModel::pageData(int row) const
{
    static const ScreenLibraryPageData empty;
    ScreenLibraryItemPtr found = item(row);
    // the item lives in the source's list, so its record outlives this call
    return found ? found->pageData() : empty;
}

bool ScreenLibraryModel::getThumbnail(int row, wxBitmap& out, const wxSize& size)
{
    ScreenLibraryItemPtr found = item(row);
    return found && found->getThumbnail(out, size);
}

vork::String ScreenLibraryModel::text(const vork::ModelIndex& index, int kind) const
{
    ScreenLibraryItemPtr found = item(index.row());
    if (!found)
        return vork::String();
    if (kind == vork::RoleDisplay && index.column() == 0)
        return found->name();
    if (kind == vork::RoleAltText)
        return found->tooltip();
    return vork::String();
}

bool ScreenLibraryModel::setData(const vork::ModelIndex&, int, const vork::Variant&)
{
    return false;
}

int ScreenLibraryModel::rowCount(const vork::ModelIndex&) const
{
    return static_cast<int>(source_->count());
}

int ScreenLibraryModel::columnCount(const vork::ModelIndex&) const
{
    return 1;
}

vork::String ScreenLibraryModel::columnTitle(int, const vork::ModelIndex&) const
{
    return vork::translate("Screen");
}

void ScreenLibraryModel::rowChanged(int row)
{
    if (!isValidRow(row))
        return;
    notifyDataChanged(vork::ModelSelection(index(row, 0), index(row, columnCount() - 1)));
}

void ScreenLibraryModel::onItemChanged(int row)
{
    if (row < 0)
        return;
    if (!batching_) {
        rowChanged(row);
        return;
    }
    // Keeps the rows sorted and unique: with 2 and 5 pending, row 3 gives 2, 3, 5, and a second 5
    // adds nothing.
    auto at = std::lower_bound(pendingRows_.begin(), pendingRows_.end(), row);
    if (at == pendingRows_.end() || *at != row)
        pendingRows_.insert(at, row);
}

void ScreenLibraryModel::onItemsChanged()
{
    if (batching_) {
        resetPending_ = true;
        return;
    }
    // Indexes the new items before the reset, so that a view asking isDuplicate while it redraws
    // finds them.
    reindex();
    reset();
}

void ScreenLibraryModel::batchBegin()
{
    batching_ = true;
}

void ScreenLibraryModel::batchEnd()
{
    batching_ = false;
    reindex();
    std::vector<int> rows;
    rows.swap(pendingRows_);
    // A reset covers all rows, so the single row changes taken out above are dropped with it.
    if (resetPending_) {
        resetPending_ = false;
        reset();
        return;
    }
    for (int row : rows)
        rowChanged(row);
}

// The first live item with an image keeps the entry; one whose item has gone passes to the next
// item that asks. Pages without an image have an empty hash and are left out, or they would all
// count as the same picture.
void ScreenLibraryModel::indexItem(const ScreenLibraryItemPtr& item)
{
    const std::string& hash = item->pageData().image_hash;
    if (hash.empty())
        return;
    auto found = imageIndex_.find(hash);
    if (found == imageIndex_.end())
        imageIndex_.emplace(hash, item);
    else if (found->second.expired())
        found->second = item;
}

// Goes in row order, so among new items with the same image the lowest row gets the entry.
void ScreenLibraryModel::reindex()
{
    const int n = rowCount();
    for (int row = 0; row < n; ++row)
        if (ScreenLibraryItemPtr found = source_->getItem(row))
            indexItem(found);
}

// When rows 0 and 4 share an image and row 0 holds the entry, row 0 gives false and row 4 gives
// true. An item whose image has no entry yet takes it and is no duplicate.
bool ScreenLibraryModel::isDuplicate(const ScreenLibraryItem& item)
{
    const std::string& hash = item.pageData().image_hash;
    if (hash.empty())
        return false;
    auto found = imageIndex_.find(hash);
    if (found == imageIndex_.end()) {
        imageIndex_.emplace(hash, const_cast<ScreenLibraryItem&>(item).shared_from_this());
        return false;
    }
    ScreenLibraryItemPtr first = found->second.lock();
    if (!first) {
        // the first item with this image has gone: this one takes its place
        found->second = const_cast<ScreenLibraryItem&>(item).shared_from_this();
        return false;
    }
    return first.get() != &item;
}
