// zdm::MathLibrary: a named set of channel definitions with a list of math functions, identified by
// a GUID; log data sources build their computed channels from one and stf files store one.
#pragma once

#include <vector>

#include "trelliq/mathbase/log_channel_info.h"
#include "trelliq/mathbase/math_info.h"

namespace zdm {

class MathLibrary
{
public:
    /// Empty name, no channels, no functions, a fresh GUID.
    MathLibrary();
    virtual ~MathLibrary();
    MathLibrary(const MathLibrary&) = default;
    MathLibrary& operator=(const MathLibrary&) = default;

    /// Name, shared channel references and copies of the functions; the GUID stays. Assigning a
    /// library to itself changes nothing.
    void assign(const MathLibrary& other);
    /// Name, deep copies of the channel infos appended to this library's, and copies of the
    /// functions (unless other is this library); the GUID stays.
    void assignDeep(const MathLibrary& other);
    /// Appends a deep copy of every channel info, in order.
    void cloneChannels(std::vector<LogChannelInfoPtr>& list) const;
    /// The i-th channel info (i must be valid).
    LogChannelInfoPtr channelAt(std::size_t i) const { return channels_[i]; }
    std::size_t channelCount() const { return channels_.size(); }
    /// Whether that very object is in the list.
    bool containsChannel(const LogChannelInfo* info) const;
    /// Appends unless the same object is already there; true when added.
    bool addChannel(const LogChannelInfoPtr& info);
    /// Removes every entry referring to that object; the others keep their order.
    void removeChannel(const LogChannelInfo* info);
    void clearChannels() { channels_.clear(); }

    vork::String name;
    std::vector<MathFunction> functions;
    vork::Uuid guid;

private:
    std::vector<LogChannelInfoPtr> channels_;
};

/// The i-th reference of a list of shared references, as a new reference.
template <class P> P sharedAt(const std::vector<P>& list, std::size_t i)
{
    return list[i];
}

} // namespace zdm
