/*
 * Keeps preview bitmaps in a byte-limited memory cache and as PNG files in a disk store, and loads
 * stored ones on worker threads. The memory cache is guarded by memoryLock, and pixels are copied
 * on the way in and out, so callers and cache share none. The disk store has its own mutex,
 * diskLock. A background load goes into two thread pools, one that decodes and calls back, one
 * that touches the stored object. The two async services only raise a flag when work completes,
 * and deliverResults later drains them on the clock's tick. Workers must be joined before the
 * store they use is released.
 */
#include "trelliq/app/cache_context.h"

#include "vork/base/exception.h"
#include "vork/base/log.h"
#include "vork/cache/disk_cache.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/gui/anim_timer.h"
#include "vork/thread/async_service.h"

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/log.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <list>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace {

// A copy that shares no pixel data with the original (the toolkit's sharing is not thread-safe).
wxBitmap privateCopy(const wxBitmap& bitmap)
{
    // An invalid bitmap has no size to cut a rectangle from, so it comes back as an empty one.
    if (!bitmap.IsOk())
        return wxBitmap();
    return bitmap.GetSubBitmap(wxRect(0, 0, bitmap.GetWidth(), bitmap.GetHeight()));
}

// Every failure (empty path, no regular file, undecodable content) gives an empty bitmap, so
// callers test IsOk() rather than catch errors.
wxBitmap loadPng(const vork::String& path)
{
    if (path.empty() || !vork::isRegularFile(path))
        return wxBitmap();
    // Silences the toolkit's log for this scope; otherwise a damaged PNG could raise a message for
    // each failed preview.
    wxLogNull quiet;
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_PNG))
        return wxBitmap();
    return wxBitmap(image);
}

// The toolkit takes ownership of the handler. This runs in the constructor before any worker
// starts, because the handler list is global and the workers read it while decoding.
void ensurePngHandler()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
}

// Recently used bitmaps up to a budget of bytes; the least recently used go first.
class BitmapCache
{
public:
    explicit BitmapCache(std::size_t budget) : budget_(budget) { }

    // Bytes are rounded up from bits: 100 x 50 pixels at depth 24 are 120000 bits, so 15000 bytes;
    // 10 x 1 at depth 1 are 10 bits, so 2 bytes. The 64-bit product avoids overflow, and the
    // result is capped at UINT32_MAX. An invalid bitmap costs nothing.
    static std::uint32_t costOf(const wxBitmap& bitmap)
    {
        if (!bitmap.IsOk())
            return 0;
        // a bitmap of no stated depth counts four bytes a pixel; one of fewer than 8 bits a share of a byte
        const int depth = bitmap.GetDepth();
        const std::uint64_t bits = depth > 0 ? static_cast<std::uint64_t>(depth) : 32;
        const std::uint64_t pixels =
            static_cast<std::uint64_t>(bitmap.GetWidth()) * static_cast<std::uint64_t>(bitmap.GetHeight());
        return static_cast<std::uint32_t>(std::min<std::uint64_t>((pixels * bits + 7) / 8, UINT32_MAX));
    }

    // A hit counts as a use and moves the entry to the front. The pointer leads into the cache and
    // lasts only until a put replaces or evicts the entry, so the caller copies it under the same
    // lock.
    const wxBitmap* get(const std::string& key)
    {
        auto found = index_.find(key);
        if (found == index_.end())
            return nullptr;
        // Splicing relinks the node without moving it, so the iterator kept in index_ stays valid.
        order_.splice(order_.begin(), order_, found->second);
        return &found->second->bitmap;
    }

    // Adds or replaces, then evicts from the tail until the total fits. With a budget of 64 MiB,
    // sixteen bitmaps of 4 MiB fit exactly, and a seventeenth pushes out the least recently used
    // one. A bitmap dearer than the whole budget evicts all others and finally itself.
    void put(const std::string& key, wxBitmap bitmap)
    {
        const std::uint32_t cost = costOf(bitmap);
        auto found = index_.find(key);
        if (found != index_.end()) {
            // The old cost leaves the total before it is overwritten; the new one is added below
            // for both branches.
            total_ -= found->second->cost;
            found->second->bitmap = std::move(bitmap);
            found->second->cost = cost;
            order_.splice(order_.begin(), order_, found->second);
        } else {
            order_.push_front(Entry { key, std::move(bitmap), cost });
            index_.emplace(key, order_.begin());
        }
        total_ += cost;
        while (total_ > budget_ && !order_.empty()) {
            total_ -= order_.back().cost;
            // The index goes first, because the key it is looked up by lives in the list entry
            // that pop_back destroys.
            index_.erase(order_.back().key);
            order_.pop_back();
        }
    }

    std::size_t total() const { return total_; }
    std::size_t count() const { return order_.size(); }

private:
    struct Entry
    {
        // Repeated here so that eviction, which starts from the list, can find the matching index
        // entry.
        std::string key;
        wxBitmap bitmap;
        // Stored, so that removal subtracts exactly what was added.
        std::uint32_t cost;
    };
    std::size_t budget_;
    std::size_t total_ = 0;
    std::list<Entry> order_; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

} // namespace

// --- CacheContextDefault

namespace {

// Queued requests served newest first by a few threads.
class RequestPool
{
public:
    using Handler = std::function<void(AsyncDiskCacheRequest&)>;

    RequestPool(unsigned threads, Handler handler) : handler_(std::move(handler))
    {
        for (unsigned i = 0; i < threads; ++i)
            threads_.emplace_back([this] { run(); });
    }
    ~RequestPool() { stop(); }

    // Clears the flag under the mutex, so that no worker can miss the wake-up between testing the
    // flag and going to sleep. A handler already running is waited for, while queued requests stay
    // unserved. Calling it again does nothing, as the thread list is empty by then. It must not be
    // called from a worker, which would join itself.
    void stop()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            running_ = false;
        }
        wake_.notify_all();
        for (std::thread& t : threads_)
            if (t.joinable())
                t.join();
        threads_.clear();
    }

    void push(AsyncDiskCacheRequest request)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(std::move(request));
        }
        wake_.notify_one();
    }

    // Reaches only requests still in the queue; one that a worker has taken runs to its end and
    // still calls back.
    std::size_t cancel(const std::string& tag)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::size_t before = queue_.size();
        queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                         [&](const AsyncDiskCacheRequest& r) { return r.tag == tag; }),
            queue_.end());
        return before - queue_.size();
    }

    std::size_t countTagged(const std::string& tag) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<std::size_t>(std::count_if(
            queue_.begin(), queue_.end(), [&](const AsyncDiskCacheRequest& r) { return r.tag == tag; }));
    }

    // A request leaves the queue before its handler starts, so this tells of waiting work, not of
    // running work.
    bool hasQueued() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return !queue_.empty();
    }

private:
    void run()
    {
        for (;;) {
            AsyncDiskCacheRequest request;
            {
                // The lock covers only taking the request. The handler runs without it, so pushes,
                // cancels and the other workers go on during a slow load.
                std::unique_lock<std::mutex> lock(mutex_);
                while (running_ && queue_.empty())
                    wake_.wait_for(lock, std::chrono::milliseconds(1000));
                if (!running_)
                    return;
                // Taken from the end where push adds: after pushes A, B, C the order is C, B, A,
                // so the latest previews asked for come first.
                request = std::move(queue_.back());
                queue_.pop_back();
            }
            // An exception leaving a thread function would end the process, so a failed request is
            // logged and the worker takes the next one.
            try {
                handler_(request);
            } catch (const std::exception& error) {
                vork::logging::logError("Preview cache request failed: ", vork::String(error.what()));
            } catch (...) {
                vork::logging::logError("Preview cache request failed.");
            }
        }
    }

    Handler handler_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool running_ = true;
    std::deque<AsyncDiskCacheRequest> queue_;
    std::vector<std::thread> threads_;
};

} // namespace

struct CacheContextDefault::Impl : public vork::AsyncServiceListener
{
    mutable std::mutex memoryLock;
    BitmapCache memory { MemoryBudget };

    std::mutex diskLock;
    std::unique_ptr<vork::DiskCache> disk;
    bool purgePending = true; // only read and written under diskLock

    std::atomic<bool> deliveryPending { false };
    bool secondFirst = false; // GUI thread only
    std::shared_ptr<vork::AsyncService> first;
    std::shared_ptr<vork::AsyncService> second;
    std::unique_ptr<RequestPool> loads;
    std::unique_ptr<RequestPool> touches;
    vork::RefCountedGuardedPtr<vork::gui::wx::AnimTimer> timer;

    // Does no delivery itself; the flag is atomic so that it can be raised outside the GUI thread.
    void completionsPending(vork::AsyncService&) override { deliveryPending = true; }
};

// Eight hardware threads give 4 per pool, so 8 workers over both pools. The library may report 0
// when the number is unknown, which becomes 1.
unsigned CacheContextDefault::poolThreads()
{
    return std::max(1u, std::thread::hardware_concurrency() / 2);
}

CacheContextDefault::CacheContextDefault(const vork::String& root) : impl_(std::make_unique<Impl>())
{
    ensurePngHandler();
    impl_->disk = std::make_unique<vork::DiskCache>(root.empty() ? vork::commonDataPath("cache") : root);
    impl_->first = std::make_shared<vork::AsyncService>(impl_.get());
    impl_->second = std::make_shared<vork::AsyncService>(impl_.get());
    // The handlers hold a plain pointer; it stays valid because the destructor joins both pools
    // while Impl still exists.
    Impl* impl = impl_.get();
    impl_->loads = std::make_unique<RequestPool>(poolThreads(), [impl](AsyncDiskCacheRequest& request) {
        if (request.touch) {
            std::lock_guard<std::mutex> lock(impl->diskLock);
            impl->disk->touch(request.hash);
            return;
        }
        // A missing or damaged file still reaches the callback, as an empty bitmap, so the
        // requester learns that the load ended. The callback runs on a worker thread.
        const wxBitmap bitmap = loadPng(impl->disk->objectFile(request.hash));
        if (!request.callback)
            throw std::bad_function_call();
        request.callback(request, bitmap);
    });
    impl_->touches = std::make_unique<RequestPool>(poolThreads(), [impl](AsyncDiskCacheRequest& request) {
        std::lock_guard<std::mutex> lock(impl->diskLock);
        impl->disk->touch(request.hash);
    });
    impl_->timer = vork::gui::wx::AnimTimer::shared();
    // Connected last, since deliverResults dereferences both services.
    if (impl_->timer)
        impl_->timer->tick.connect(this, &CacheContextDefault::deliverResults);
}

CacheContextDefault::~CacheContextDefault()
{
    impl_->timer = nullptr;
    // Both pools are joined before the services and the store go, because a handler still running
    // uses impl->disk.
    impl_->touches->stop();
    impl_->loads->stop();
    impl_->first->stop();
    impl_->second->stop();
    impl_->first.reset();
    impl_->second.reset();
    impl_->disk.reset();
}

wxBitmap CacheContextDefault::getBitmap(const std::string& key)
{
    if (key.empty())
        return wxBitmap();
    std::lock_guard<std::mutex> lock(impl_->memoryLock);
    const wxBitmap* found = impl_->memory.get(key);
    // Copied while the lock is held, as another thread's put could evict the found entry.
    return found ? privateCopy(*found) : wxBitmap();
}

void CacheContextDefault::putBitmap(const std::string& key, const wxBitmap& bitmap)
{
    if (key.empty())
        throw vork::InternalException(vork::String("Invalid cache key"));
    std::lock_guard<std::mutex> lock(impl_->memoryLock);
    impl_->memory.put(key, privateCopy(bitmap));
}

std::size_t CacheContextDefault::memoryCost() const
{
    std::lock_guard<std::mutex> lock(impl_->memoryLock);
    return impl_->memory.total();
}

std::size_t CacheContextDefault::memoryEntries() const
{
    std::lock_guard<std::mutex> lock(impl_->memoryLock);
    return impl_->memory.count();
}

std::string CacheContextDefault::storeBitmap(const wxBitmap& bitmap)
{
    if (!bitmap.IsOk())
        return std::string();
    wxImage image = bitmap.ConvertToImage();
    // A bitmap of depth 24 has no transparency of its own, so an alpha channel gained in the
    // conversion is dropped before it is written to the PNG.
    if (image.HasAlpha() && bitmap.GetDepth() == 24)
        image.ClearAlpha();
    return storeImage(image);
}

// Writes a temporary PNG, then hands it to the store for a hash. The lock is taken twice, briefly:
// newTempFilePath locks it itself, and the mutex is not recursive, so holding it across that call
// would deadlock. Encoding runs between the two without it. An invalid image or failed save
// removes the leftover file and returns an empty string.
std::string CacheContextDefault::storeImage(const wxImage& image)
{
    const vork::String path = newTempFilePath();
    bool saved = false;
    if (image.IsOk()) {
        wxLogNull quiet;
        saved = image.SaveFile(path, wxBITMAP_TYPE_PNG);
    }
    if (!saved) {
        std::error_code ignored;
        std::filesystem::remove(vork::nativePath(path), ignored);
        return std::string();
    }
    std::lock_guard<std::mutex> lock(impl_->diskLock);
    return impl_->disk->storeFile(path);
}

wxBitmap CacheContextDefault::loadBitmap(const std::string& hash)
{
    return loadPng(objectPath(hash));
}

vork::String CacheContextDefault::newTempFilePath()
{
    std::lock_guard<std::mutex> lock(impl_->diskLock);
    return impl_->disk->newTempPath(impl_->purgePending);
}

std::string CacheContextDefault::storeFile(const vork::String& path)
{
    std::lock_guard<std::mutex> lock(impl_->diskLock);
    return impl_->disk->storeFile(path);
}

vork::String CacheContextDefault::objectPath(const std::string& hash)
{
    std::lock_guard<std::mutex> lock(impl_->diskLock);
    return impl_->disk->objectPath(hash);
}

void CacheContextDefault::setValue(const std::string& key, const std::string& value)
{
    std::lock_guard<std::mutex> lock(impl_->diskLock);
    impl_->disk->setValue(key, value);
}

std::string CacheContextDefault::getValue(const std::string& key)
{
    std::lock_guard<std::mutex> lock(impl_->diskLock);
    return impl_->disk->getValue(key);
}

void CacheContextDefault::removeKey(const std::string& key)
{
    std::lock_guard<std::mutex> lock(impl_->diskLock);
    impl_->disk->removeKey(key);
}

void CacheContextDefault::removeValue(const std::string& value)
{
    std::lock_guard<std::mutex> lock(impl_->diskLock);
    impl_->disk->removeValue(value);
}

std::shared_ptr<vork::AsyncService> CacheContextDefault::firstService()
{
    return impl_->first;
}

std::shared_ptr<vork::AsyncService> CacheContextDefault::secondService()
{
    return impl_->second;
}

// Returns the loads dropped, not the touches queued beside them: of three queued calls with one
// tag, one already taken by a worker, the result is 2.
std::size_t CacheContextDefault::cancelRequests(const std::string& tag)
{
    impl_->touches->cancel(tag);
    return impl_->loads->cancel(tag);
}

// Queues the load and a separate touch with the same hash and tag, so the load need not wait for
// diskLock to mark the object, and cancelRequests finds both.
void CacheContextDefault::loadBitmapAsync(const AsyncDiskCacheRequest& request)
{
    impl_->loads->push(request);
    AsyncDiskCacheRequest touch;
    touch.hash = request.hash;
    touch.tag = request.tag;
    touch.touch = true;
    impl_->touches->push(std::move(touch));
}

bool CacheContextDefault::isBusy()
{
    if (impl_->loads->hasQueued())
        return true;
    return impl_->touches->hasQueued() || !impl_->first->isIdle() || !impl_->second->isIdle();
}

std::size_t CacheContextDefault::pendingRequests(const std::string& tag)
{
    return impl_->loads->countTagged(tag);
}

void CacheContextDefault::deliverResults()
{
    // The flag is cleared before draining, so a completion arriving meanwhile raises it again and
    // gets the next tick.
    if (!impl_->deliveryPending.exchange(false))
        return;
    // a burst of results is handed over across several ticks, each a few milliseconds long, so
    // that the GUI thread stays responsive
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(DeliveryBudgetMs);
    // the services take turns at going first, so that neither waits on the other's flood
    impl_->secondFirst = !impl_->secondFirst;
    vork::AsyncService& one = impl_->secondFirst ? *impl_->second : *impl_->first;
    vork::AsyncService& other = impl_->secondFirst ? *impl_->first : *impl_->second;
    notifyBeforeDelivery();
    bool left = one.drainCompletionsUntil(deadline);
    // If the first service used up the 6 ms, the other is not asked at all and counts as having
    // results left; on the next tick it goes first. The drain stands before the || so that a true
    // left cannot skip it.
    if (std::chrono::steady_clock::now() < deadline)
        left = other.drainCompletionsUntil(deadline) || left;
    else
        left = true;
    notifyAfterDelivery();
    if (left)
        impl_->deliveryPending = true;
}
