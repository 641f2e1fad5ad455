// ChannelReference: a handle on the reference by which an item (a gauge) reaches a channel through its
// pre-modifier chain; PreModifierChain: the filters of such a chain as a comparable value.
#pragma once

#include <cstdint>

#include "trelliq/setup/input_modifier_chain.h"

/// The filters of the chain under {item, key}. Two chains are equal when their filters are.
class PreModifierChain
{
public:
    PreModifierChain() = default;
    PreModifierChain(SetupItemPtr item, std::uint16_t key)
        : chain_(std::move(item), key)
    {
    }

    const InputModifierChain& chain() const { return chain_; }
    std::uint16_t key() const { return chain_.key(); }
    bool isNull() const { return !chain_.owner(); }

    friend bool operator==(const PreModifierChain& a, const PreModifierChain& b);

private:
    InputModifierChain chain_;
};

/// {item, key}. Callers open the undo macro around the changing operations.
class ChannelReference
{
public:
    ChannelReference(SetupItemPtr item, std::uint16_t key)
        : item_(std::move(item))
        , key_(key)
    {
    }

    const SetupItemPtr& item() const { return item_; }
    std::uint16_t key() const { return key_; }

    /// The channel at the source end of the chain; empty when none.
    vork::GuardedPtr<Channel> resolve() const;
    /// Points the chain's source at the channel (a unified channel stands for its main channel);
    /// an empty pointer removes the reference.
    void repoint(const vork::GuardedPtr<Channel>& channel);
    /// Gives this chain private copies of the other chain's filters.
    void copyChainFrom(const PreModifierChain& chain);
    /// For a reference to an output channel: the chain gets its own copies of shared modifiers.
    /// True when it changed.
    bool refreshOutput();

    /// The setup channel a channel stands for (a unified channel's main channel); empty for none.
    static vork::GuardedPtr<Channel> storedChannel(const vork::GuardedPtr<Channel>& channel);

private:
    SetupItemPtr item_;
    std::uint16_t key_;
};
