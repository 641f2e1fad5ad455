// The interface every preview cache offers the screen library: the memory cache, the disk store,
// background loads of stored pictures and the two asynchronous services, with the listeners told
// around each delivery of results on the GUI thread.
#pragma once

#include "vork/base/string.h"
#include "vork/signals/guarded.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxBitmap;
class wxImage;

namespace vork {
class AsyncService;
}

/// Told on the GUI thread around each delivery of asynchronous results.
class CacheContextListener
{
public:
    virtual ~CacheContextListener() = default;
    virtual void beforeDelivery() = 0;
    virtual void afterDelivery() = 0;
};

struct AsyncDiskCacheRequest
{
    std::string hash;
    std::string tag;
    /// Runs on a worker thread with an invalid bitmap when the object is missing or unreadable.
    std::function<void(const AsyncDiskCacheRequest&, const wxBitmap&)> callback;
    bool touch = false;
};

class CacheContext : public vork::GuardedObject
{
public:
    CacheContext() = default;
    /// Clears the process-wide pointer when it points here.
    ~CacheContext() override;
    CacheContext(const CacheContext&) = delete;
    CacheContext& operator=(const CacheContext&) = delete;

    /// The memory cache's copy of the bitmap (shares no pixels); invalid for a miss or an empty key.
    virtual wxBitmap getBitmap(const std::string& key) = 0;
    /// Stores a private copy; throws vork::InternalException "Invalid cache key" for an empty key.
    virtual void putBitmap(const std::string& key, const wxBitmap& bitmap) = 0;
    /// Writes the picture as PNG into the disk store; its hash, or empty when it could not be saved.
    virtual std::string storeBitmap(const wxBitmap& bitmap) = 0;
    virtual std::string storeImage(const wxImage& image) = 0;
    /// The stored picture; invalid when unknown or unreadable.
    virtual wxBitmap loadBitmap(const std::string& hash) = 0;
    virtual vork::String newTempFilePath() = 0;
    virtual std::string storeFile(const vork::String& path) = 0;
    virtual vork::String objectPath(const std::string& hash) = 0;
    virtual void setValue(const std::string& key, const std::string& value) = 0;
    virtual std::string getValue(const std::string& key) = 0;
    virtual void removeKey(const std::string& key) = 0;
    virtual void removeValue(const std::string& value) = 0;
    virtual std::shared_ptr<vork::AsyncService> firstService() = 0;
    virtual std::shared_ptr<vork::AsyncService> secondService() = 0;
    /// Drops the queued requests with this tag (their callbacks never run); answers how many load
    /// requests went.
    virtual std::size_t cancelRequests(const std::string& tag) = 0;
    /// Queues the load, newest first, and a touch of the same hash.
    virtual void loadBitmapAsync(const AsyncDiskCacheRequest& request) = 0;
    /// Requests queued or a service working.
    virtual bool isBusy() = 0;
    /// Load requests with this tag still waiting.
    virtual std::size_t pendingRequests(const std::string& tag) = 0;

    /// Quick cache reads and folder listings.
    std::shared_ptr<vork::AsyncService> ioService() { return firstService(); }
    /// Heavy preview work.
    std::shared_ptr<vork::AsyncService> renderService() { return secondService(); }

    /// A listener may remove itself or others while being told.
    void addListener(CacheContextListener* listener);
    void removeListener(CacheContextListener* listener);

    /// The main frame's instance; null when there is none.
    static CacheContext* current();
    static void setCurrent(CacheContext* context);

protected:
    void notifyBeforeDelivery();
    void notifyAfterDelivery();

private:
    void notify(void (CacheContextListener::*call)());

    std::vector<CacheContextListener*> listeners_;
    bool notifying_ = false;
};
