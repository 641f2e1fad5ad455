// InputModifierChain: one chain of hidden modifier channels (colour gradient, filters, scalar) that
// stands between a consumer (an owner item and its reference key) and the source channel, with the
// operations the editors use to read it, add, remove and reorder modifiers, set its source, copy the
// filters of another chain and give it its own copies of shared modifiers.
#pragma once

#include <cstdint>
#include <vector>

#include "trelliq/setup/setup_node.h"
#include "vork/signals/guarded.h"

class Channel;

/// The modifier kind of a channel item: VID_HX_MOD_TYPE as a signed byte when present, else 2 when
/// its sensor reference names a TID_COLOUR_GRADIENT, else 0.
std::int8_t modifierKindOf(SetupItem& item);
/// Kind 2, or an automatic channel (VID_AUTO set) of a kind other than 0.
bool isModifierItem(SetupItem& item);

/// A value object; copies share the owner. Every change goes through the setup's item operations;
/// callers open the undo macro. Errors throw vork::InternalException (changes made before stay).
class InputModifierChain
{
public:
    InputModifierChain() = default;
    InputModifierChain(SetupItemPtr owner, std::uint16_t key);

    const SetupItemPtr& owner() const { return owner_; }
    std::uint16_t key() const { return key_; }

    /// The owner's setup; without owner vork::InternalException "InputModifierChain::setup(): Invalid
    /// item".
    Setup& setup() const;
    /// What the owner references under the key; null without a valid owner.
    SetupItemPtr head() const;
    /// The first item from the head that is not a modifier, or null.
    SetupItemPtr source() const;
    /// The channel of the source item; empty without source.
    vork::GuardedPtr<Channel> sourceChannel() const;
    /// The modifiers from the head toward the source (head order), and the reverse (source order).
    std::vector<SetupItemPtr> modifiers() const;
    std::vector<SetupItemPtr> modifiersFromSource() const;
    /// Only the kind-1 modifiers (filters), in head or source order.
    std::vector<SetupItemPtr> filters() const;
    std::vector<SetupItemPtr> filtersFromSource() const;
    /// The first filter from the head; null when a non-modifier comes first.
    SetupItemPtr firstFilter() const;
    /// The last modifier of a kind other than 1 passed from the head before a filter or the end of
    /// the modifiers; null when the head is a filter or no modifier.
    SetupItemPtr lastBeforeFilters() const;
    /// The modifier nearest the source; null when the head is no modifier.
    SetupItemPtr lastModifier() const;
    /// The modifier whose input is the item, searched from the head; null when none.
    SetupItemPtr modifierBefore(SetupItem* item) const;
    bool isEmpty() const;
    SetupItemPtr findColourGradient() const;
    /// The first modifier whose kind byte is 156.
    SetupItemPtr findScalar() const;
    /// Same owner; or filter lists of equal length whose filters have the same type, the same value
    /// ids and equal values except VID_NAME and VID_UUID_STR, and the same or equal sensors.
    bool sameFilters(const InputModifierChain& other) const;
    /// No modifier whose channel fails the pass-through test.
    bool allModifiersPassThrough() const;

    /// Points the owner's reference at the item, or removes it for null; nothing without a valid
    /// owner.
    void setHead(SetupItem* item);
    /// unshare, then links the item as input of the last modifier (or as the head).
    void setSource(SetupItem* item);
    void setSourceChannel(const vork::GuardedPtr<Channel>& channel);
    /// A new modifier of the channel type (11 colour gradient, 16 scalar, others filters) at the
    /// place its kind prescribes.
    SetupItemPtr addModifier(int channelType);
    /// Creates a modifier through the setup's add-channel operation and links it in above the
    /// position (the source when position is null). Without a valid owner vork::InternalException
    /// "InputModifierChain::addNewChannel: invalid item".
    SetupItemPtr addNewChannel(int channelType, SetupItem* position);
    SetupItemPtr colourGradient();
    SetupItemPtr scalar();
    void removeColourGradient();
    void removeScalar();
    /// Unlinks and deletes the modifier (not unshared first); false when it is not in the chain.
    bool removeModifier(SetupItem* item);
    /// unshare, then unlinks and deletes the chain's own copy of the modifier.
    void unshareAndRemove(SetupItem* item);
    /// Swaps two neighbouring modifiers given by their positions in source order.
    void swapItems(int a, int b);
    /// Replaces every shared modifier from the head on by a copy of its own; true when any was.
    bool unshare();
    /// Makes this chain's filters private copies of the other chain's.
    void copyFiltersFrom(const InputModifierChain& other);
    /// Deletes every modifier and points the head at the source.
    void clear();

    /// The name for a new modifier: the gauge's (or owner's, or source's) name, ":Modifier." and the
    /// first free number among the output channels.
    vork::String modifierName() const;

private:
    bool ownerValid() const;

    SetupItemPtr owner_;
    std::uint16_t key_ = 0;
};

/// Unshares every chain of the item and of its TID_GROUP children (recursively) whose reference
/// points at an output channel; true when any chain changed.
bool unshareReferencedChains(SetupItem& item);
