// zdm::LogChannelBase, the part of every log channel that its descriptor needs: the reference count,
// the channel lock with its lock-order check, the channel id and the published descriptor.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "trelliq/mathbase/log_channel_info.h"
#include "vork/signals/refcount.h"
#include "vork/sys/uuid.h"
#include "vork/thread/mutex.h"

namespace vork {
class RwMutex;
}

namespace zdm {

class LogChannelBase : public vork::RCObject
{
public:
    /// Publishes the descriptor and copies its GUID as the channel id. lockOrder is the
    /// reader/writer lock that must never be held exclusively by a thread taking this channel's lock
    /// (the data source's); null for none.
    LogChannelBase(LogChannelInfoConstPtr info, const vork::RwMutex* lockOrder);
    ~LogChannelBase() override;

    /// The current descriptor, copied atomically; the channel lock is not taken. The caller keeps it
    /// alive while reading.
    LogChannelInfoConstPtr info() const
    {
        std::lock_guard<std::mutex> guard(infoGuard_);
        return info_;
    }
    /// Replaces the descriptor atomically and counts the publication. The caller holds the lock.
    void setInfo(LogChannelInfoConstPtr info);
    /// Incremented after every publication.
    std::uint32_t infoRevision() const { return revision_.load(std::memory_order_acquire); }
    const vork::Uuid& channelId() const { return id_; }

    /// Recursive; throws vork::Exception "Lock ordering violation" when the calling thread holds the
    /// lock-order lock exclusively.
    void lock();
    void unlock();
    bool isLockedByCurrentThread() const { return lock_.isHeldByCurrentThread(); }

    /// Under the lock, publishes a copy whose second pair of source texts is the given pair when none
    /// of its four texts is set and the pair differs; the copy is published either way. True when the
    /// texts were set.
    bool setSourceTexts(const vork::String& first, const vork::String& second);

protected:
    /// Takes the lock, publishes a copy changed by edit, releases the lock.
    template <class Edit> void publishCopy(Edit&& edit);

private:
    vork::Mutex lock_;
    const vork::RwMutex* lockOrder_;
    vork::Uuid id_;
    /// Guards only the copy and the exchange of the pointer.
    mutable std::mutex infoGuard_;
    LogChannelInfoConstPtr info_;
    std::atomic<std::uint32_t> revision_ { 0 };
};

/// Holds a channel's lock for its lifetime.
class LogChannelLock
{
public:
    explicit LogChannelLock(LogChannelBase& channel)
        : channel_(channel)
    {
        channel_.lock();
    }
    ~LogChannelLock() { channel_.unlock(); }
    LogChannelLock(const LogChannelLock&) = delete;
    LogChannelLock& operator=(const LogChannelLock&) = delete;

private:
    LogChannelBase& channel_;
};

template <class Edit> void LogChannelBase::publishCopy(Edit&& edit)
{
    LogChannelLock guard(*this);
    LogChannelInfoPtr copy = info()->cloneDeep();
    edit(*copy);
    setInfo(std::move(copy));
}

} // namespace zdm
