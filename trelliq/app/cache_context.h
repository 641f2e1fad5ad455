// The program's one entry to its preview caches: recent bitmaps in memory under a size budget, the
// store on disk behind a lock, worker threads loading stored previews in the background, and two
// asynchronous services whose results reach the GUI thread on the animation clock's ticks.
#pragma once

#include "trelliq/common/cache_context_base.h"

#include <cstddef>
#include <memory>

class CacheContextDefault : public CacheContext
{
public:
    static constexpr std::size_t MemoryBudget = 0x4000000;
    /// Milliseconds of results handed over per tick of the clock.
    static constexpr int DeliveryBudgetMs = 6;

    /// Opens the disk store under root (empty: "cache" in the program's data folder) and starts
    /// the worker threads. Throws what the store's opening throws.
    explicit CacheContextDefault(const vork::String& root = vork::String());
    /// Stops and joins the workers; requests still queued are dropped without their callbacks.
    ~CacheContextDefault() override;

    wxBitmap getBitmap(const std::string& key) override;
    void putBitmap(const std::string& key, const wxBitmap& bitmap) override;
    std::string storeBitmap(const wxBitmap& bitmap) override;
    std::string storeImage(const wxImage& image) override;
    wxBitmap loadBitmap(const std::string& hash) override;
    vork::String newTempFilePath() override;
    std::string storeFile(const vork::String& path) override;
    vork::String objectPath(const std::string& hash) override;
    void setValue(const std::string& key, const std::string& value) override;
    std::string getValue(const std::string& key) override;
    void removeKey(const std::string& key) override;
    void removeValue(const std::string& value) override;
    std::shared_ptr<vork::AsyncService> firstService() override;
    std::shared_ptr<vork::AsyncService> secondService() override;
    std::size_t cancelRequests(const std::string& tag) override;
    void loadBitmapAsync(const AsyncDiskCacheRequest& request) override;
    bool isBusy() override;
    std::size_t pendingRequests(const std::string& tag) override;

    /// Runs on every tick of the animation clock: when a service has finished work, tells the
    /// listeners and lets both services hand their results over on this thread, for at most
    /// DeliveryBudgetMs; what is left goes on the next tick.
    void deliverResults();
    /// Bytes and entries the memory cache holds now.
    std::size_t memoryCost() const;
    std::size_t memoryEntries() const;
    /// Threads per pool: half the hardware threads, at least one.
    static unsigned poolThreads();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
