// One file's pages from its cached record, and the pipeline that keeps the record current.
#include "trelliq/screens/library/file_source.h"

#include "trelliq/screens/library/internal/bitmaps.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <exception>
#include <functional>
#include <mutex>
#include <set>
#include <vector>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include "trelliq/common/cache_context_base.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/screens/library/setup_source.h"
#include "trelliq/screens/library/tag_filter.h"
#include "trelliq/setup/screen.h"
#include "vork/base/format.h"
#include "vork/base/hex.h"
#include "vork/base/log.h"
#include "vork/crypto/file_digest.h"
#include "vork/crypto/sha1.h"
#include "vork/files/paths.h"
#include "vork/thread/async_service.h"
#include "vork/thread/delegate_server.h"

/// What the pipeline's jobs share with their source: fixed after construction but for the weak
/// pointer (set once on the GUI thread before the first job) and the counters.
struct ScreenLibraryPipeline
{
    CacheContext* context = nullptr;
    vork::String path;
    std::atomic<unsigned> epoch { 0 };
    std::atomic<bool> regenerating { false };

    std::shared_ptr<ScreenLibrarySourceFile> source() const
    {
        std::lock_guard<std::mutex> hold(lock);
        // The caller keeps the source alive while it uses the result. Workers ask sourceGone
        // instead: a worker holding the last reference would destroy the source and its items on
        // its own thread.
        return owner.lock();
    }
    bool sourceGone() const
    {
        std::lock_guard<std::mutex> hold(lock);
        // Also true as long as no owner was set, which pipeline() relies on.
        return owner.expired();
    }
    void setSource(const std::shared_ptr<ScreenLibrarySourceFile>& s)
    {
        std::lock_guard<std::mutex> hold(lock);
        owner = s;
    }
    /// Thumbnail keys whose load is under way (queued or running).
    bool beginLoad(const std::string& key)
    {
        std::lock_guard<std::mutex> hold(lock);
        // False means the key is already in the set: another load owns it, and the caller must
        // neither start one nor call endLoad.
        return loading.insert(key).second;
    }
    void endLoad(const std::string& key)
    {
        std::lock_guard<std::mutex> hold(lock);
        loading.erase(key);
    }

    mutable std::mutex lock;
    // Weak, because the source holds the pipeline: a shared pointer here would close a ring, and
    // neither would be freed.
    std::weak_ptr<ScreenLibrarySourceFile> owner;
    std::set<std::string> loading;
};

namespace {

// Stages rank the results within one epoch, the higher one winning. refresh and prefetch set the
// applied stage to 0, for nothing applied yet.
constexpr int kCachedStage = 1;
constexpr int kBuiltStage = 2;

/// Runs on the GUI thread later; the source is looked up there, never kept alive from a worker.
template <class F> void postToGui(F f)
{
    vork::MessageDelegateServer::instance().post(new vork::MessageDelegate0<F>(std::move(f)));
}

void deliver(const std::shared_ptr<ScreenLibraryPipeline>& pipeline, std::shared_ptr<ScreenLibraryCacheData> record,
    unsigned epoch)
{
    postToGui([pipeline, record, epoch] {
        if (std::shared_ptr<ScreenLibrarySourceFile> source = pipeline->source())
            source->applyRecordFromPipeline(record, epoch);
    });
}

} // namespace

// --- ScreenLibraryItemFile

ScreenLibraryItemFile::ScreenLibraryItemFile(std::weak_ptr<ScreenLibrarySourceFile> source, ScreenLibraryPageData page)
    : source_(std::move(source)), page_(std::move(page))
{
}

ScreenLibraryItemFile::~ScreenLibraryItemFile() = default;

const vork::String& ScreenLibraryItemFile::path() const
{
    static const vork::String none;
    std::shared_ptr<ScreenLibrarySourceFile> source = source_.lock();
    // the source owns the text; callers use it on the GUI thread while the source lives
    return source ? source->path() : none;
}

std::uint64_t ScreenLibraryItemFile::modified() const
{
    std::shared_ptr<ScreenLibrarySourceFile> source = source_.lock();
    return source && source->record() ? source->record()->modified : 0;
}

vork::String ScreenLibraryItemFile::tooltip() const
{
    const vork::String tags = page_.tags.empty() ? vork::translate("none") : page_.tags;
    return page_.name + "\n" + path() + "\n" + vork::translate("Tags: ") + tags + "\n" + page_.comment;
}

std::string ScreenLibraryItemFile::thumbnailKey(int height) const
{
    // The height is part of the key, so one image at 96 and at 128 pixels makes two entries,
    // "ab12:96" and "ab12:128". Pages with the same image hash share them.
    return page_.image_hash + ":" + std::to_string(height);
}

// True only with a usable bitmap in out. When false is returned because a load was started here,
// itemChanged follows once it ends, and asking again then finds the bitmap in the cache.
bool ScreenLibraryItemFile::getThumbnail(wxBitmap& out, const wxSize& size)
{
    if (page_.image_hash.empty())
        return false;
    std::shared_ptr<ScreenLibrarySourceFile> source = source_.lock();
    if (!source || !source->cacheContext())
        return false;
    CacheContext& context = *source->cacheContext();
    const int h = thumbnailHeight(size, source->screenSize());
    const std::string key = thumbnailKey(h);
    out = context.getBitmap(key);
    if (out.IsOk())
        return true;
    const std::shared_ptr<ScreenLibraryPipeline>& pipeline = source->pipeline();
    // beginLoad claims the key for this pipeline. Once it has succeeded, every way out must lead
    // to endLoad, or this source would never load the key again.
    if (context.pendingRequests(key) != 0 || !pipeline->beginLoad(key))
        return false;
    // a load that ended between the look above and the begin has put its bitmap already
    out = context.getBitmap(key);
    if (out.IsOk()) {
        pipeline->endLoad(key);
        return true;
    }
    // Keeps the item, and with it its address, until the notification: rowOf compares addresses,
    // and a freed one could be taken by another item.
    std::shared_ptr<ScreenLibraryItem> self = shared_from_this();
    AsyncDiskCacheRequest request;
    request.hash = page_.image_hash;
    request.tag = key;
    request.callback = [pipeline, self, h](const AsyncDiskCacheRequest& r, const wxBitmap& loaded) {
        if (pipeline->sourceGone()) {
            pipeline->endLoad(r.tag);
            return;
        }
        if (loaded.IsOk()) {
            wxBitmap bitmap = loaded;
            // The key promises height h, so a bitmap of another height is scaled before it is
            // stored; with h of 0 it stays as loaded.
            if (h != 0 && bitmap.GetHeight() != h)
                bitmap = scaledToHeight(bitmap, h);
            if (bitmap.IsOk())
                pipeline->context->putBitmap(r.tag, bitmap);
        } else {
            ScreenLibrarySourceFile::regenerateFor(pipeline);
        }
        // The order matters. The bitmap is put before the key is freed, or a getThumbnail between
        // the two would load it again. The key is freed before the notification, or a new request
        // after a failed load would be turned away.
        pipeline->endLoad(r.tag);
        postToGui([pipeline, self] {
            if (std::shared_ptr<ScreenLibrarySourceFile> source = pipeline->source())
                source->notifyItemChanged(self.get());
        });
    };
    context.loadBitmapAsync(request);
    return false;
}

void ScreenLibraryItemFile::assignTo(ScreenPage& target)
{
    if (std::shared_ptr<ScreenLibrarySourceFile> source = source_.lock())
        source->assignPage(page_.page, target);
}

// --- ScreenLibrarySourceFile

ScreenLibrarySourceFile::ScreenLibrarySourceFile(CacheContext& context, const vork::String& path)
    : ScreenLibrarySource(&context), path_(path), pipeline_(std::make_shared<ScreenLibraryPipeline>())
{
    // The owner cannot be set here: shared_from_this works only once a shared_ptr holds the
    // object. pipeline() does it on first use.
    pipeline_->context = &context;
    pipeline_->path = path;
}

ScreenLibrarySourceFile::~ScreenLibrarySourceFile() = default;

const std::shared_ptr<ScreenLibraryPipeline>& ScreenLibrarySourceFile::pipeline()
{
    // A method runs on a living source, so this is true only while no owner has been set. The
    // source must be held by a shared_ptr, or shared_from_this throws.
    if (pipeline_->sourceGone())
        pipeline_->setSource(std::static_pointer_cast<ScreenLibrarySourceFile>(shared_from_this()));
    return pipeline_;
}

void ScreenLibrarySourceFile::refresh()
{
    // One call can bring two results: the cached record from the io service, for a quick list, and
    // a record that validate built or corrected on the render service. The epoch weeds out results
    // of earlier calls, the stage settles the order of these two.
    std::shared_ptr<ScreenLibraryPipeline> shared = pipeline();
    const unsigned epoch = epoch_ + 1;
    shared->epoch = epoch;
    cacheContext_->ioService()->post(
        cacheContext_,
        [shared, epoch]() -> std::shared_ptr<ScreenLibraryCacheData> {
            try {
                std::shared_ptr<ScreenLibraryCacheData> record = loadCached(*shared);
                try {
                    // Tells validate whether a cached list is on its way. If none is, validate
                    // must deliver a record even when nothing needs rendering.
                    const bool listed = static_cast<bool>(record);
                    shared->context->renderService()->post(
                        shared->context, [shared, epoch, listed] { validate(shared, epoch, listed); },
                        [](CacheContext&) { });
                } catch (const std::exception&) {
                    return nullptr; // shutting down
                }
                return record;
            } catch (const std::exception& error) {
                vork::logging::logError("Screen Library: cached record not read: ", vork::String(error.what()));
                return nullptr;
            }
        },
        [shared, epoch](CacheContext&, std::shared_ptr<ScreenLibraryCacheData> record) {
            if (std::shared_ptr<ScreenLibrarySourceFile> source = shared->source())
                source->applyResult(record, epoch, kCachedStage);
        });
    // Moved on only after post has accepted the job: if it throws, results of the previous refresh
    // still count as current.
    epoch_ = epoch;
    appliedStage_ = 0;
}

void ScreenLibrarySourceFile::prefetch()
{
    // Reads the record on the calling thread and holds it back in prefetched_. The folder source
    // calls this on a new source that no other code knows yet, so plain members can be written
    // without a lock. They are set before validate is posted, since its result may reach the GUI
    // thread ahead of applyPrefetched.
    std::shared_ptr<ScreenLibraryPipeline> shared = pipeline();
    const unsigned epoch = epoch_ + 1;
    shared->epoch = epoch;
    epoch_ = epoch;
    appliedStage_ = 0;
    try {
        prefetched_ = loadCached(*shared);
    } catch (const std::exception& error) {
        vork::logging::logError("Screen Library: cached record not read: ", vork::String(error.what()));
        prefetched_.reset();
    }
    const bool listed = static_cast<bool>(prefetched_);
    try {
        shared->context->renderService()->post(
            shared->context, [shared, epoch, listed] { validate(shared, epoch, listed); }, [](CacheContext&) { });
    } catch (const std::exception&) {
        prefetched_.reset(); // shutting down
    }
}

void ScreenLibrarySourceFile::applyPrefetched()
{
    // The move leaves prefetched_ null, so call this once per prefetch: a second call would apply
    // a null record and empty the list, unless a built one has been applied meanwhile.
    std::shared_ptr<ScreenLibraryCacheData> record = std::move(prefetched_);
    applyResult(std::move(record), epoch_, kCachedStage);
}

void ScreenLibrarySourceFile::applyRecordFromPipeline(std::shared_ptr<const ScreenLibraryCacheData> record, unsigned epoch)
{
    applyResult(std::move(record), epoch, kBuiltStage);
}

void ScreenLibrarySourceFile::applyResult(std::shared_ptr<const ScreenLibraryCacheData> record, unsigned epoch, int stage)
{
    // a result of an earlier refresh, or the cached list after a newly built one, is stale
    if (epoch != epoch_ || stage < appliedStage_)
        return;
    // Equal stages pass, so a later rebuild in the same epoch can replace an earlier one: after a
    // 2, another 2 is applied and a 1 is dropped.
    appliedStage_ = stage;
    applyRecord(std::move(record));
}

void ScreenLibrarySourceFile::applyRecord(std::shared_ptr<const ScreenLibraryCacheData> record)
{
    // A null record is valid and leaves the list empty. Items are made anew each time, so pointers
    // to earlier ones give -1 in rowOf. They refer to the source weakly, because the source owns
    // them.
    record_ = std::move(record);
    items_.clear();
    if (record_) {
        std::weak_ptr<ScreenLibrarySourceFile> self = std::static_pointer_cast<ScreenLibrarySourceFile>(shared_from_this());
        for (const ScreenLibraryPageData& page : record_->pages)
            items_.push_back(std::make_shared<ScreenLibraryItemFile>(self, page));
    }
    itemsChanged.emit();
}

void ScreenLibrarySourceFile::notifyItemChanged(const ScreenLibraryItem* item)
{
    itemChanged.emit(rowOf(item));
}

ScreenLibraryItemPtr ScreenLibrarySourceFile::getItem(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= items_.size())
        return nullptr;
    return items_[static_cast<std::size_t>(row)];
}

int ScreenLibrarySourceFile::rowOf(const ScreenLibraryItem* item) const
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item)
            return static_cast<int>(i);
    return -1;
}

int ScreenLibrarySourceFile::rowFromPageId(std::uint16_t pageId) const
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->pageId() == pageId)
            return static_cast<int>(i);
    return -1;
}

std::uint16_t ScreenLibrarySourceFile::pageIdFromRow(int row) const
{
    ScreenLibraryItemPtr item = getItem(row);
    return item ? item->pageId() : 0;
}

void ScreenLibrarySourceFile::collectTags(TagFilterModel& tags) const
{
    for (const auto& item : items_)
        tags.addPage(item->pageData());
}

wxSize ScreenLibrarySourceFile::screenSize() const
{
    if (!record_ || record_->screen_size.width == 0 || record_->screen_size.height == 0)
        return wxSize(640, 480);
    return wxSize(record_->screen_size.width, record_->screen_size.height);
}

void ScreenLibrarySourceFile::assignPage(std::uint16_t pageId, ScreenPage& target)
{
    // The page is taken from the setup as it is on disk now, not from the record. If its id no
    // longer exists there, the row is -1 and target stays as it was.
    std::shared_ptr<Setup> setup = SetupModel::openForEditing(path_);
    auto source = std::make_shared<ScreenLibrarySourceSetup>(cacheContext_, setup);
    const int row = source->rowFromPageId(pageId);
    if (row >= 0)
        source->getItem(row)->assignTo(target);
}

void ScreenLibrarySourceFile::regenerate()
{
    regenerateFor(pipeline());
}

void ScreenLibrarySourceFile::regenerateFor(const std::shared_ptr<ScreenLibraryPipeline>& pipeline)
{
    // one rebuild at a time, however many images turned out missing
    if (pipeline->regenerating.exchange(true))
        return;
    // Taken when the rebuild is requested: a refresh started before it ends makes the result
    // stale, and applyResult drops it.
    const unsigned epoch = pipeline->epoch;
    try {
        pipeline->context->renderService()->post(
            pipeline->context,
            [pipeline]() -> std::shared_ptr<ScreenLibraryCacheData> {
                try {
                    std::shared_ptr<ScreenLibraryCacheData> record = generate(*pipeline, contentKey(pipeline->path));
                    // Lowered on success, on failure and when post is refused. A way out that left
                    // it raised would block every later rebuild for this source.
                    pipeline->regenerating = false;
                    return record;
                } catch (const std::exception& error) {
                    vork::logging::logError("Screen Library: fail preview: ", vork::String(error.what()));
                    pipeline->regenerating = false;
                    return nullptr;
                }
            },
            [pipeline, epoch](CacheContext&, std::shared_ptr<ScreenLibraryCacheData> record) {
                if (std::shared_ptr<ScreenLibrarySourceFile> source = pipeline->source())
                    source->applyResult(record, epoch, kBuiltStage);
            });
    } catch (const std::exception&) {
        pipeline->regenerating = false; // the service has stopped: nothing to do at shut-down
    }
}

// --- the pipeline's steps

std::string ScreenLibrarySourceFile::contentKey(const vork::String& path)
{
    // Depends on the content alone, so a renamed or copied file yields the same key, whereas
    // pathKey stays the same when the content changes. validate compares the objects the two lead
    // to.
    const std::array<std::uint8_t, 20> digest = vork::fileSha1(path);
    return vork::toHex(digest.data(), digest.size());
}

std::string ScreenLibrarySourceFile::pathKey(const vork::String& path)
{
    const std::string bytes = vork::toUtf8(path);
    std::uint8_t digest[20];
    vork::Sha1::digest(bytes.data(), bytes.size(), digest);
    return vork::toHex(digest, sizeof digest);
}

std::shared_ptr<ScreenLibraryCacheData> ScreenLibrarySourceFile::loadCached(ScreenLibraryPipeline& pipeline)
{
    CacheContext& context = *pipeline.context;
    const std::string object = context.getValue(pathKey(pipeline.path));
    if (object.empty())
        return nullptr;
    const vork::String recordFile = context.objectPath(object);
    if (recordFile.empty() || !vork::isRegularFile(recordFile))
        return nullptr;
    // The setup must be strictly older than its record. Equal times count as stale, since the file
    // may have been written again within the clock's resolution: 10:00:05 against 10:00:05 gives
    // null, and validate then goes by the content.
    if (!(vork::fileWriteTime(pipeline.path) < vork::fileWriteTime(recordFile)))
        return nullptr;
    auto record = std::make_shared<ScreenLibraryCacheData>();
    try {
        record->load(recordFile);
    } catch (const std::exception& error) {
        vork::logging::logError("Screen Library: cached record not read: ", vork::String(error.what()));
        return nullptr;
    }
    return record;
}

void ScreenLibrarySourceFile::validate(const std::shared_ptr<ScreenLibraryPipeline>& pipeline, unsigned epoch, bool listed)
{
    if (pipeline->sourceGone())
        return;
    try {
        CacheContext& context = *pipeline->context;
        const std::string content = contentKey(pipeline->path);
        const std::string a = context.getValue(content);
        const std::string p = context.getValue(pathKey(pipeline->path));
        std::shared_ptr<ScreenLibraryCacheData> built;
        // A stored record is reused only if content and path lead to the same object. For an edit
        // with new content a is empty; for a fresh copy of a known file a is set but p is empty.
        // Both are rendered.
        if (a.empty() || a != p) {
            built = generate(*pipeline, content);
        } else {
            auto found = std::make_shared<ScreenLibraryCacheData>();
            // Stays false when load throws, so an unreadable record is built again, just like one
            // with a missing image. A record without pages counts as complete.
            bool complete = false;
            try {
                found->load(context.objectPath(a));
                complete = std::all_of(found->pages.begin(), found->pages.end(), [&](const ScreenLibraryPageData& page) {
                    const vork::String image = context.objectPath(page.image_hash);
                    return !image.empty() && vork::isRegularFile(image);
                });
            } catch (const std::exception& error) {
                vork::logging::logError("Screen Library: cached record not read: ", vork::String(error.what()));
            }
            if (!complete) {
                built = generate(*pipeline, content);
            } else if (!listed) {
                // the file was touched without a change: the record of its content still holds
                found->path = pipeline->path;
                found->modified = vork::fileWriteTime(pipeline->path);
                built = found;
            }
        }
        // Null means that the cached list still holds or that rendering failed; either way the
        // source keeps what it shows.
        if (built)
            deliver(pipeline, built, epoch);
    } catch (const std::exception& error) {
        vork::logging::logError(
            "Screen Library: check failed: ",
            vork::FormatArgs(vork::String("%0: %1")).arg(pipeline->path).arg(vork::String(error.what())).str());
    }
}

std::shared_ptr<ScreenLibraryCacheData> ScreenLibrarySourceFile::generate(ScreenLibraryPipeline& pipeline, const std::string& key)
{
    auto record = std::make_shared<ScreenLibraryCacheData>();
    record->modified = vork::fileWriteTime(pipeline.path);
    record->path = pipeline.path;
    record->hash = key;
    if (!renderPreviews(pipeline, *record))
        return nullptr;
    CacheContext& context = *pipeline.context;
    const vork::String temp = context.newTempFilePath();
    record->save(temp);
    // The values are set last, once the record is in the store, so that no key leads to a record
    // not yet written. Giving both keys the same object lets the next validate find a equal to p
    // while the content is unchanged.
    const std::string object = context.storeFile(temp);
    context.setValue(key, object);
    context.setValue(pathKey(pipeline.path), object);
    return record;
}

bool ScreenLibrarySourceFile::renderPreviews(ScreenLibraryPipeline& pipeline, ScreenLibraryCacheData& record)
{
    vork::logging::logInfo("Screen Library: preview setup: ", pipeline.path);
    CacheContext& context = *pipeline.context;
    std::shared_ptr<vork::AsyncService> service = context.renderService();
    const std::function<bool()> stopping = [service] { return !service || service->isStopping(); };
    // The setup is opened and let go of on the GUI thread: its gauges make toolkit fonts.
    struct Preview
    {
        std::shared_ptr<Setup> setup;
        std::shared_ptr<ScreenLibrarySourceSetup> source;
        std::vector<std::shared_ptr<ScreenLibraryItemSetup>> items;
    };
    auto preview = std::make_shared<Preview>();
    bool failed = false;
    const bool opened = runOnGuiThread(
        [&] {
            try {
                preview->setup = SetupModel::openForPreview(pipeline.path);
                preview->source = std::make_shared<ScreenLibrarySourceSetup>(&context, preview->setup);
                preview->source->setTemporary(true);
                preview->source->setStopCheck(stopping);
                record.notes = preview->setup->notes();
                const auto [width, height] = preview->setup->screen().displaySize();
                record.screen_size.width = width;
                record.screen_size.height = height;
                record.pages.clear();
                for (std::size_t row = 0; row < preview->source->count(); ++row) {
                    const std::uint16_t id = preview->source->pageIdFromRow(static_cast<int>(row));
                    if (std::shared_ptr<ScreenLibraryItemSetup> item = preview->source->itemByPageId(id)) {
                        // Both lists grow together, so an index names the same page in each; the
                        // drawing loop below relies on this.
                        preview->items.push_back(item);
                        record.pages.push_back(item->pageData());
                    }
                }
            } catch (const std::exception& error) {
                vork::logging::logError("Screen Library: setup not opened: ", vork::String(error.what()));
                failed = true;
            }
        },
        stopping);
    // A setup without pages skips the drawing and, unless the service is stopping, still succeeds:
    // generate stores its empty record.
    bool done = opened && !failed;
    if (done) {
        std::vector<ScreenLibraryPageData> pages;
        // All candidates move out and only drawn pages go back: if the second of three cannot be
        // drawn, the record ends up with the first and the third.
        pages.swap(record.pages);
        for (std::size_t i = 0; i < preview->items.size(); ++i) {
            wxImage image = preview->source->renderPageImage(preview->items[i]->page());
            if (!image.IsOk())
                continue; // a page that cannot be drawn is left out
            // Every pixel is made opaque before storing. The product is formed as std::size_t, as
            // an int could overflow with a large image.
            if (image.HasAlpha())
                std::fill(image.GetAlpha(), image.GetAlpha() + std::size_t(image.GetWidth()) * image.GetHeight(), 255);
            try {
                pages[i].image_hash = context.storeImage(image);
            } catch (const std::exception&) {
                // Leaves the loop, not the function: the preview must still be released on the GUI
                // thread below.
                done = false;
                break;
            }
            record.pages.push_back(std::move(pages[i]));
        }
    }
    if (stopping())
        done = false; // pages left undrawn: nothing incomplete is kept
    // Moved away, so that this worker keeps no reference whose end would destroy the setup here.
    releaseOnGuiThread(std::move(preview));
    if (!done) {
        vork::logging::logError("Screen Library: fail preview: ", pipeline.path);
        return false;
    }
    vork::logging::logInfo("Screen Library: done preview: ", pipeline.path);
    return true;
}
