// The channel lock with its lock-order check, and publishing descriptors.
#include "trelliq/mathbase/log_channel_base.h"

#include "vork/base/exception.h"
#include "vork/thread/rw_mutex.h"

namespace zdm {

// Initialisation follows the member declarations, so id_ reads the GUID before info_ takes the
// pointer; declaring info_ first would leave it a null pointer to read.
LogChannelBase::LogChannelBase(LogChannelInfoConstPtr info, const vork::RwMutex* lockOrder)
    : lockOrder_(lockOrder)
    , id_(info ? info->guid : vork::Uuid())
    , info_(std::move(info))
{
}

LogChannelBase::~LogChannelBase() = default;

void LogChannelBase::setInfo(LogChannelInfoConstPtr info)
{
    {
        std::lock_guard<std::mutex> guard(infoGuard_);
        info_.swap(info);
    }
    // Counted after the exchange, so a reader that sees the new revision also gets this descriptor
    // or a later one from info().
    revision_.fetch_add(1, std::memory_order_acq_rel);
    info.reset(); // the old descriptor, released outside the guard
}

void LogChannelBase::lock()
{
    // Checked before blocking: waiting here with the lock-order lock held exclusively could
    // deadlock against a thread that holds this channel and wants that lock.
    if (lockOrder_ && lockOrder_->writer() == vork::currentThreadId())
        throw vork::Exception("Lock ordering violation");
    lock_.lock();
}

void LogChannelBase::unlock()
{
    lock_.unlock();
}

bool LogChannelBase::setSourceTexts(const vork::String& first, const vork::String& second)
{
    bool changed = false;
    publishCopy([&](LogChannelInfo& copy) { changed = copy.setSourceTextPair(first, second); });
    return changed;
}

} // namespace zdm
