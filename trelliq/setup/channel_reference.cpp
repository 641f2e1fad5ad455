// Channel references of items and their pre-modifier chains.
#include "trelliq/setup/channel_reference.h"

#include "trelliq/setup/channel.h"
#include "trelliq/setup/setup_channel.h"

// Compares, resolves and edits the modifier chain that an item holds under one key. Each
// ChannelReference method builds its InputModifierChain anew from item_ and key_, so no chain
// state is kept between calls, and does nothing or returns an empty result when the item is
// missing or invalid.
bool operator==(const PreModifierChain& a, const PreModifierChain& b)
{
    // Two null chains are equal, a null and a non-null one are not.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.chain_.sameFilters(b.chain_);
}

vork::GuardedPtr<Channel> ChannelReference::resolve() const
{
    if (!item_ || !item_->isValid())
        return {};
    return InputModifierChain(item_, key_).sourceChannel();
}

vork::GuardedPtr<Channel> ChannelReference::storedChannel(const vork::GuardedPtr<Channel>& channel)
{
    Channel* c = channel.get();
    if (!c)
        return {};
    if (c->asSetupChannel())
        return channel;
    // Any other kind of channel is replaced by its main setup channel, which may be empty.
    vork::GuardedPtr<SetupChannel> main = c->getMainChannel();
    return vork::GuardedPtr<Channel>(main.get());
}

void ChannelReference::repoint(const vork::GuardedPtr<Channel>& channel)
{
    if (!item_ || !item_->isValid())
        return;
    InputModifierChain chain(item_, key_);
    const vork::GuardedPtr<Channel> stored = storedChannel(channel);
    // Reached for a null channel and also for one without a main channel; both clear the head.
    if (!stored) {
        chain.setHead(nullptr);
        return;
    }
    chain.setSourceChannel(stored);
}

void ChannelReference::copyChainFrom(const PreModifierChain& other)
{
    if (!item_ || !item_->isValid() || other.isNull())
        return;
    InputModifierChain(item_, key_).copyFiltersFrom(other.chain());
}

bool ChannelReference::refreshOutput()
{
    if (!item_ || !item_->isValid())
        return false;
    SetupItemPtr target = item_->getReference(key_);
    if (!target || target->tid() != TID_OUTPUT)
        return false;
    return InputModifierChain(item_, key_).unshare();
}
