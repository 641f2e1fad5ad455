// ScreenLibraryModel: the items of one source as the rows of a one-column model, with the source's
// change signals turned into model notifications (gathered while the cache context delivers a
// batch) and the index that tells pages showing the very same image apart.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "trelliq/common/cache_context_base.h"
#include "trelliq/screens/library/library_source.h"
#include "vork/model/model.h"

class ScreenLibraryModel : public vork::Model, public CacheContextListener
{
public:
    ScreenLibraryModel();
    ~ScreenLibraryModel() override;

    /// Empty selects a new null source. Resets the model.
    void setSource(ScreenLibrarySourcePtr source);
    const ScreenLibrarySourcePtr& source() const { return source_; }
    ScreenLibraryItemPtr item(int row) const;
    bool isValidRow(int row) const;
    /// An empty page description (page 0) for a row without an item.
    const ScreenLibraryPageData& pageData(int row) const;
    bool getThumbnail(int row, wxBitmap& out, const wxSize& size);
    /// Another, earlier item shows the same non-empty image.
    bool isDuplicate(const ScreenLibraryItem& item);

    vork::String text(const vork::ModelIndex& index, int kind) const override;
    bool setData(const vork::ModelIndex& index, int role, const vork::Variant& value) override;
    int rowCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    int columnCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    vork::String columnTitle(int column, const vork::ModelIndex& parent = vork::ModelIndex()) const override;

    void batchBegin();
    void batchEnd();
    void beforeDelivery() override { batchBegin(); }
    void afterDelivery() override { batchEnd(); }
    bool isBatching() const { return batching_; }
    const std::vector<int>& pendingRows() const { return pendingRows_; }

private:
    void onItemChanged(int row);
    void onItemsChanged();
    void rowChanged(int row);
    void detach();
    void indexItem(const ScreenLibraryItemPtr& item);
    void reindex();

    ScreenLibrarySourcePtr source_;
    vork::GuardedPtr<CacheContext> listenedContext_;
    bool batching_ = false;
    bool resetPending_ = false;
    std::vector<int> pendingRows_;
    std::unordered_map<std::string, std::weak_ptr<ScreenLibraryItem>> imageIndex_;
};
