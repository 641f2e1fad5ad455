// Named sets of channel definitions and functions.
#include "trelliq/mathbase/math_library.h"

#include <algorithm>

namespace zdm {

MathLibrary::MathLibrary()
    : guid(true)
{
}

MathLibrary::~MathLibrary() = default;

void MathLibrary::assign(const MathLibrary& other)
{
    name = other.name;
    if (&other == this)
        return;
    // Only the references are copied, so a change to a channel info shows in both libraries.
    channels_ = other.channels_;
    functions = other.functions;
}

void MathLibrary::assignDeep(const MathLibrary& other)
{
    name = other.name;
    // The copies are gathered apart because other may be this library, and growing channels_ while
    // cloneChannels walks it would invalidate the iteration.
    std::vector<LogChannelInfoPtr> copies;
    other.cloneChannels(copies);
    channels_.insert(channels_.end(), copies.begin(), copies.end());
    // Assigning a library to itself has doubled its channels by now, for example from 2 to 4, and
    // leaves its functions as they are.
    if (&other == this)
        return;
    // Functions are replaced, not appended like the channels. With 3 here and 5 in other, the
    // first 3 are overwritten and 2 are added; with 5 and 3, the last 2 are erased.
    const std::size_t kept = std::min(functions.size(), other.functions.size());
    for (std::size_t i = 0; i < kept; ++i)
        functions[i] = other.functions[i];
    if (functions.size() > other.functions.size())
        functions.erase(functions.begin() + std::ptrdiff_t(other.functions.size()), functions.end());
    for (std::size_t i = kept; i < other.functions.size(); ++i)
        functions.push_back(other.functions[i]);
}

void MathLibrary::cloneChannels(std::vector<LogChannelInfoPtr>& list) const
{
    list.reserve(list.size() + channels_.size());
    // A null entry is copied as null, so positions in the copy match those in the source.
    for (const LogChannelInfoPtr& info : channels_)
        list.push_back(info ? info->cloneDeep() : LogChannelInfoPtr());
}

bool MathLibrary::containsChannel(const LogChannelInfo* info) const
{
    // Compares addresses, not contents: a deep copy of a listed info counts as a different
    // channel.
    return std::any_of(
        channels_.begin(), channels_.end(), [&](const LogChannelInfoPtr& p) { return p.get() == info; });
}

bool MathLibrary::addChannel(const LogChannelInfoPtr& info)
{
    if (containsChannel(info.get()))
        return false;
    channels_.push_back(info);
    return true;
}

void MathLibrary::removeChannel(const LogChannelInfo* info)
{
    channels_.erase(std::remove_if(channels_.begin(), channels_.end(),
                        [&](const LogChannelInfoPtr& p) { return p.get() == info; }),
        channels_.end());
}

} // namespace zdm
