// The walk over the bytes of one read from an inotify descriptor.
#pragma once

#include <cstddef>
#include <functional>

struct inotify_event;

namespace vork::sysdetail {

/// Calls visit with each whole event in data[0, size), in order, until it answers false; the bytes
/// after the last whole event (a cut header or name) are skipped. False when visit stopped the walk.
bool forEachInotifyEvent(
    const char* data, std::size_t size, const std::function<bool(const inotify_event&)>& visit);

} // namespace vork::sysdetail
