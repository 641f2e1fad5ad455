// Every setup and screen file of a folder as one list.
#include "trelliq/screens/library/dir_source.h"

#include <algorithm>

#include "trelliq/common/cache_context_base.h"
#include "trelliq/display/display_model.h"
#include "trelliq/screens/library/file_source.h"
#include "vork/base/exception.h"
#include "vork/files/paths.h"
#include "vork/sys/directory_watcher.h"
#include "vork/sys/folder_scan.h"
#include "vork/thread/async_service.h"

namespace {

using Listing = std::shared_ptr<std::vector<vork::String>>;

} // namespace

ScreenLibrarySourceDir::ScreenLibrarySourceDir(CacheContext* context, const vork::String& folder, int includeSubfolders)
    : ScreenLibrarySource(context), folder_(folder), includeSubfolders_(includeSubfolders),
      watcher_(std::make_unique<vork::DirectoryWatcher>())
{
    // A failed watch leaves watch_ null; only the automatic rescans are lost.
    try {
        watch_ = std::make_unique<vork::WatchConnection>(
            vork::DirectoryWatcher::watch(*watcher_, folder_, this, &ScreenLibrarySourceDir::onFolderChanged));
    } catch (const std::exception&) {
        // a folder that cannot be watched is still listed on request
    }
}

ScreenLibrarySourceDir::~ScreenLibrarySourceDir()
{
    cancelScan();
    watch_.reset();
    watcher_.reset();
    entries_.clear();
}

vork::String ScreenLibrarySourceDir::filePattern()
{
    return DisplayModelTable::fileWildcard() + ";*.vxscreen";
}

void ScreenLibrarySourceDir::sortScreenFiles(std::vector<vork::String>& paths)
{
    const vork::String screen(".vxscreen");
    // Names are compared only within a group: "z.vxscreen" goes before "a.txt", while "z.VXSCREEN"
    // counts among the others. std::sort needs a strict order, hence < 0 and not <= 0.
    std::sort(paths.begin(), paths.end(), [&screen](const vork::String& a, const vork::String& b) {
        const bool sa = a.endsWith(screen);
        const bool sb = b.endsWith(screen);
        if (sa != sb)
            return sa;
        return compareFolded(a, b) < 0;
    });
}

void ScreenLibrarySourceDir::cancelScan()
{
    if (continueFlag_) {
        *continueFlag_ = false;
        continueFlag_.reset();
    }
}

void ScreenLibrarySourceDir::rescan()
{
    cancelScan();
    // Each scan gets its own flag. Its value tells the worker to stop, its identity tells the
    // reply whether this scan is still the latest. One shared flag, raised again, would revive a
    // cancelled scan.
    auto flag = std::make_shared<std::atomic<bool>>(true);
    continueFlag_ = flag;
    const vork::String folder = folder_;
    const bool recursive = includeSubfolders_ != 0;
    cacheContext_->ioService()->post(
        this,
        [folder, recursive, flag]() -> Listing {
            std::list<vork::String> found;
            vork::findFiles(folder, filePattern(), found, recursive, flag.get());
            // A cancelled search may hold only part of the files, and pruneEntries would then drop
            // the rest.
            if (!*flag)
                return nullptr;
            auto listing = std::make_shared<std::vector<vork::String>>(found.begin(), found.end());
            sortScreenFiles(*listing);
            return listing;
        },
        [flag](ScreenLibrarySourceDir& self, Listing listing) {
            // a listing overtaken by a newer scan is dropped, even when it finished first
            if (listing && self.continueFlag_ == flag)
                self.applyListing(std::list<vork::String>(listing->begin(), listing->end()));
        });
}

void ScreenLibrarySourceDir::onFolderChanged(const vork::String&)
{
    try {
        rescan();
    } catch (const std::exception&) {
        // shutting down: the services no longer run
    }
}

void ScreenLibrarySourceDir::applyListing(const std::list<vork::String>& listing)
{
    // Checks are only queued here, so the prune and the count below work on the entries as they
    // stand; new and changed files arrive later through mergeEntry.
    for (const vork::String& path : listing)
        checkFile(path);
    pruneEntries(listing);
    updateCounts();
}

void ScreenLibrarySourceDir::checkFile(const vork::String& path)
{
    const int found = findEntry(path);
    // 0 stands for a file not listed yet and makes the worker build a source in any case. Looked
    // up before posting, so that the worker never touches entries_.
    const std::uint64_t known = found >= 0 ? entries_[static_cast<std::size_t>(found)].modified : 0;
    CacheContext* context = cacheContext_;
    cacheContext_->ioService()->post(
        this,
        [path, known, context]() -> ScreenLibraryDirEntry {
            ScreenLibraryDirEntry result;
            result.path = path;
            try {
                result.modified = vork::readFileTime(path);
                // With its path emptied the result matches no entry in mergeEntry and is dropped
                // there. Known 500 and read 500 is no news; 501 makes a new source.
                if (known != 0 && known == result.modified) {
                    result.path.clear();
                    return result;
                }
                result.source = std::make_shared<ScreenLibrarySourceFile>(*context, path);
                // its cached list is read here, off the GUI thread
                result.source->prefetch();
            } catch (const std::exception&) {
                // The exception may come after the source was made, so it is taken out again. The
                // path stays, for mergeEntry to find the entry and erase it.
                result.source.reset();
                result.failed = true;
            }
            return result;
        },
        [](ScreenLibrarySourceDir& self, ScreenLibraryDirEntry entry) { self.mergeEntry(std::move(entry)); });
}

void ScreenLibrarySourceDir::mergeEntry(ScreenLibraryDirEntry entry)
{
    // Connected before applyPrefetched, or the child's first list would go unheard. The lambda
    // holds a plain pointer: a shared one, stored in the child's own signal, would keep the child
    // alive.
    if (entry.source) {
        ScreenLibrarySourceFile* child = entry.source.get();
        child->itemsChanged.connect(this, [this] { onChildItemsChanged(); });
        child->itemChanged.connect(this, [this, child](int row) { onChildItemChanged(child, row); });
    }
    const int found = findEntry(entry.path);
    if (found >= 0) {
        ScreenLibraryDirEntry& existing = entries_[static_cast<std::size_t>(found)];
        // Replaced in place, so the file keeps its position. Copied rather than moved, as
        // entry.source is used again below.
        if (entry.source)
            existing = entry;
        else if (entry.failed)
            entries_.erase(entries_.begin() + found);
    } else if (entry.source) {
        entries_.push_back(entry);
    } else {
        return;
    }
    // A rebuilt list can reach the child before this merge, while nobody listened to its signals;
    // this count picks it up. applyPrefetched then drops the cached list as the older one.
    updateCounts();
    if (entry.source)
        entry.source->applyPrefetched();
}

void ScreenLibrarySourceDir::pruneEntries(const std::list<vork::String>& listing)
{
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                       [&listing](const ScreenLibraryDirEntry& e) {
                           return std::find(listing.begin(), listing.end(), e.path) == listing.end();
                       }),
        entries_.end());
}

void ScreenLibrarySourceDir::updateCounts()
{
    // Running totals: children with 3, 0 and 2 pages give 3, 3, 5. The listeners of itemsChanged
    // may ask for rows at once, so the totals must be complete before it is emitted.
    counts_.resize(entries_.size());
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        total += entries_[i].source ? entries_[i].source->count() : 0;
        counts_[i] = total;
    }
    itemsChanged.emit();
}

int ScreenLibrarySourceDir::findEntry(const vork::String& path) const
{
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].path.length() == path.length() && entries_[i].path == path)
            return static_cast<int>(i);
    return -1;
}

std::size_t ScreenLibrarySourceDir::count() const
{
    return counts_.empty() ? 0 : static_cast<std::size_t>(counts_.back());
}

ScreenLibraryItemPtr ScreenLibrarySourceDir::getItem(int row) const
{
    if (row < 0)
        return nullptr;
    // The first total above the row names the entry and skips files without pages. With totals 3,
    // 3, 5, row 3 lands on the third entry; its first row is 5 - 2 = 3, so the child is asked for
    // row 0.
    const auto at = std::upper_bound(counts_.begin(), counts_.end(), static_cast<std::uint64_t>(row));
    if (at == counts_.end())
        return nullptr;
    const std::size_t j = static_cast<std::size_t>(at - counts_.begin());
    const ScreenLibraryDirEntry& entry = entries_[j];
    const std::uint64_t c = entry.source ? entry.source->count() : 0;
    const std::uint64_t first = counts_[j] - c;
    // Catches totals out of step with a child. It also covers an entry without a source: first is
    // then counts_[j], which lies above the row, so the null pointer below is not reached.
    if (static_cast<std::uint64_t>(row) < first)
        throw vork::InternalException(vork::String("Unexpected prior count in ScreenLibrarySourceDir::getItem"));
    return entry.source->getItem(static_cast<int>(static_cast<std::uint64_t>(row) - first));
}

int ScreenLibrarySourceDir::rowOf(const ScreenLibraryItem* item) const
{
    std::uint64_t before = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].source) {
            const int row = entries_[i].source->rowOf(item);
            if (row >= 0)
                return static_cast<int>(before + static_cast<std::uint64_t>(row));
        }
        before = i < counts_.size() ? counts_[i] : before;
    }
    return -1;
}

int ScreenLibrarySourceDir::rowFromPageId(std::uint16_t) const
{
    throw vork::InternalException(vork::String("Unexpected: ScreenLibrarySourceDir::rowFromPageId"));
}

std::uint16_t ScreenLibrarySourceDir::pageIdFromRow(int) const
{
    throw vork::InternalException(vork::String("Unexpected: ScreenLibrarySourceDir::pageIdFromRow"));
}

void ScreenLibrarySourceDir::collectTags(TagFilterModel& tags) const
{
    for (const ScreenLibraryDirEntry& entry : entries_)
        if (entry.source)
            entry.source->collectTags(tags);
}

void ScreenLibrarySourceDir::onChildItemsChanged()
{
    updateCounts();
}

void ScreenLibrarySourceDir::onChildItemChanged(const ScreenLibrarySourceFile* child, int row)
{
    for (std::size_t j = 0; j < entries_.size(); ++j) {
        if (entries_[j].source.get() != child)
            continue;
        // Child row 1 of the third entry, with totals 3, 3, 5, becomes row 4. A row of -1, for an
        // item no longer in the child's list, is passed on unchanged.
        if (row >= 0 && j > 0 && j < counts_.size())
            row += static_cast<int>(counts_[j - 1]);
        itemChanged.emit(row);
        return;
    }
}
