// ScreenLibrarySourceDir: the pages of every setup and screen file of a folder (optionally with its
// subfolders), one file source per file, presented file after file. Listing and checking run in the
// background; a watch on the folder rescans it when its contents change.
#pragma once

#include <atomic>
#include <list>
#include <memory>
#include <vector>

#include "trelliq/screens/library/library_source.h"

class ScreenLibrarySourceFile;

namespace vork {
struct DirectoryWatcher;
class WatchConnection;
}

struct ScreenLibraryDirEntry
{
    vork::String path;
    /// Empty in a check result that carries no news.
    std::shared_ptr<ScreenLibrarySourceFile> source;
    std::uint64_t modified = 0;
    bool failed = false;
};

class ScreenLibrarySourceDir : public ScreenLibrarySource
{
public:
    /// Starts watching the folder; scans nothing until refresh.
    ScreenLibrarySourceDir(CacheContext* context, const vork::String& folder, int includeSubfolders);
    /// Cancels the scan, stops the watch, then releases the entries.
    ~ScreenLibrarySourceDir() override;

    /// A new scan; the one still running is cancelled. Throws "AsyncService::post: service is
    /// stopped" when the cache context's services no longer run.
    void refresh() override { rescan(); }
    std::size_t count() const override;
    ScreenLibraryItemPtr getItem(int row) const override;
    int rowOf(const ScreenLibraryItem* item) const override;
    /// Page ids are not unique across files: both throw vork::InternalException.
    int rowFromPageId(std::uint16_t pageId) const override;
    std::uint16_t pageIdFromRow(int row) const override;
    void collectTags(TagFilterModel& tags) const override;

    const vork::String& folder() const { return folder_; }
    const std::vector<ScreenLibraryDirEntry>& entries() const { return entries_; }

    void rescan();
    void cancelScan();
    /// A sorted listing from the scan.
    void applyListing(const std::list<vork::String>& listing);
    void checkFile(const vork::String& path);
    void mergeEntry(ScreenLibraryDirEntry entry);

    /// The files of a folder that the library shows: setup files and screen files.
    static vork::String filePattern();
    /// Screen files (".vxscreen", case counts) before all others; each group by folded comparison.
    static void sortScreenFiles(std::vector<vork::String>& paths);

private:
    void pruneEntries(const std::list<vork::String>& listing);
    void updateCounts();
    int findEntry(const vork::String& path) const;
    void onChildItemsChanged();
    void onChildItemChanged(const ScreenLibrarySourceFile* child, int row);
    void onFolderChanged(const vork::String& path);

    vork::String folder_;
    int includeSubfolders_;
    std::shared_ptr<std::atomic<bool>> continueFlag_;
    std::unique_ptr<vork::DirectoryWatcher> watcher_;
    std::unique_ptr<vork::WatchConnection> watch_;
    std::vector<ScreenLibraryDirEntry> entries_;
    std::vector<std::uint64_t> counts_;
};
