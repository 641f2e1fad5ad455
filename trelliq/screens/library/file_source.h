// ScreenLibrarySourceFile: the pages of one setup or screen file, listed from the file's cached
// record. A background pipeline reads the record, checks it against the file and, when it is stale
// or incomplete, opens the file, draws every page and stores a new record and new images.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "trelliq/screens/library/library_source.h"

class wxSize;

class ScreenLibrarySourceFile;
struct ScreenLibraryPipeline;

class ScreenLibraryItemFile final : public ScreenLibraryItem
{
public:
    ScreenLibraryItemFile(std::weak_ptr<ScreenLibrarySourceFile> source, ScreenLibraryPageData page);
    ~ScreenLibraryItemFile() override;

    std::uint16_t pageId() const override { return page_.page; }
    const vork::String& name() const override { return page_.name; }
    /// Empty once the source is gone.
    const vork::String& path() const override;
    vork::String tooltip() const override;
    std::uint64_t modified() const override;
    const ScreenLibraryPageData& pageData() const override { return page_; }
    /// Never for a page without image; otherwise from the memory cache, or false after queueing
    /// one load of the stored image.
    bool getThumbnail(wxBitmap& out, const wxSize& size) override;
    /// Nothing once the source is gone.
    void assignTo(ScreenPage& target) override;
    bool isDefault() const override { return page_.is_default; }

    /// "<image hash>:<height>".
    std::string thumbnailKey(int height) const;

private:
    std::weak_ptr<ScreenLibrarySourceFile> source_;
    ScreenLibraryPageData page_;
};

class ScreenLibrarySourceFile : public ScreenLibrarySource
{
public:
    /// Nothing is read until refresh.
    ScreenLibrarySourceFile(CacheContext& context, const vork::String& path);
    ~ScreenLibrarySourceFile() override;

    /// Starts the pipeline. Throws "AsyncService::post: service is stopped" when the cache context's
    /// services no longer run (the list stays as it is).
    void refresh() override;
    /// refresh for a source that nobody else holds yet, on the worker thread that made it: the
    /// cached record is read at once and the check starts; applyPrefetched shows the record.
    void prefetch();
    /// On the GUI thread: the list of what prefetch read (empty without a record).
    void applyPrefetched();
    std::size_t count() const override { return items_.size(); }
    ScreenLibraryItemPtr getItem(int row) const override;
    int rowOf(const ScreenLibraryItem* item) const override;
    int rowFromPageId(std::uint16_t pageId) const override;
    std::uint16_t pageIdFromRow(int row) const override;
    void collectTags(TagFilterModel& tags) const override;

    const vork::String& path() const { return path_; }
    const std::shared_ptr<const ScreenLibraryCacheData>& record() const { return record_; }
    /// The record's screen size, or 640 x 480 without a record or with a 0 in it.
    wxSize screenSize() const;
    /// Copies the page of that id onto target; lets an error of opening the file through.
    void assignPage(std::uint16_t pageId, ScreenPage& target);

    /// Replaces every item by the record's pages (none for an empty record); emits itemsChanged.
    void applyRecord(std::shared_ptr<const ScreenLibraryCacheData> record);
    /// itemChanged with the item's row (-1 when it left the list).
    void notifyItemChanged(const ScreenLibraryItem* item);
    /// Rebuilds the record in the background (called when a stored image is missing); one rebuild
    /// at a time; nothing once the render service has stopped.
    void regenerate();
    static void regenerateFor(const std::shared_ptr<ScreenLibraryPipeline>& pipeline);
    /// A record the pipeline built or checked, posted to the GUI thread.
    void applyRecordFromPipeline(std::shared_ptr<const ScreenLibraryCacheData> record, unsigned epoch);

    /// Keys in the disk cache: SHA-1 of the file's bytes, and of the path's UTF-8 bytes.
    static std::string contentKey(const vork::String& path);
    static std::string pathKey(const vork::String& path);
    /// The pipeline's steps; they run on worker threads and touch only the file and the cache.
    static std::shared_ptr<ScreenLibraryCacheData> loadCached(ScreenLibraryPipeline& pipeline);
    static void validate(const std::shared_ptr<ScreenLibraryPipeline>& pipeline, unsigned epoch, bool listed);
    static std::shared_ptr<ScreenLibraryCacheData> generate(ScreenLibraryPipeline& pipeline, const std::string& key);
    static bool renderPreviews(ScreenLibraryPipeline& pipeline, ScreenLibraryCacheData& record);

private:
    friend class ScreenLibraryItemFile;
    friend struct ScreenLibraryPipeline;
    void applyResult(std::shared_ptr<const ScreenLibraryCacheData> record, unsigned epoch, int stage);
    const std::shared_ptr<ScreenLibraryPipeline>& pipeline();

    vork::String path_;
    std::shared_ptr<const ScreenLibraryCacheData> record_;
    std::vector<std::shared_ptr<ScreenLibraryItemFile>> items_;
    std::shared_ptr<ScreenLibraryPipeline> pipeline_;
    unsigned epoch_ = 0;
    int appliedStage_ = 0;
    std::shared_ptr<ScreenLibraryCacheData> prefetched_;
};
