// Input modifier chains.
#include "trelliq/setup/input_modifier_chain.h"

#include <algorithm>
#include <set>

#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_channel.h"
#include "vork/base/format.h"

namespace {

// The scalar kind -100 as the store holds it: the kind goes into an unsigned byte, and 256 - 100
// is 156. modifierKindOf() casts the byte back to -100.
constexpr std::uint8_t kScalarKindByte = 156;

/// link(a, b): b takes a as its input (key 1); a null a removes b's input.
void link(SetupItem* a, SetupItem* b)
{
    // Callers hand over search results untested, such as modifierBefore(), so a missing consumer
    // has to mean that there is nothing to link.
    if (!b)
        return;
    if (!a)
        b->removeReference(1);
    else
        b->setReference(1, a);
}

/// The kind a channel type gives: 2 colour gradient, -100 scalar, 1 every other (filters).
std::int8_t kindOfChannelType(int channelType)
{
    // The kinds double as ranks in addModifier(): the higher value stands nearer the head. 2, 1
    // and -100 therefore give gradient, filters, scalar on the way from the head to the source.
    if (channelType == 11)
        return 2;
    if (channelType == 16)
        return -100;
    return 1;
}

/// Referenced by two or more entries that do not belong to a cross-reference item or to a gauge of
/// the internal page.
bool isSharedModifier(SetupItem& item)
{
    std::vector<SetupItemPtr> entries;
    item.referrers(entries);
    int count = 0;
    for (const SetupItemPtr& entry : entries) {
        SetupItemPtr owner = entry->parentItem();
        if (!owner || owner->tid() == TID_XREF)
            continue;
        if (owner->tid() == TID_GAUGE) {
            SetupItemPtr page = owner->parentItem();
            // The page number falls back to -1, so a gauge on a page without a number still
            // counts; only a page that really holds 0 is left out.
            if (page && page->tid() == TID_SCREEN_PAGES && page->getValueT<std::int16_t>(VID_IDNUM, -1) == 0)
                continue;
        }
        if (++count >= 2)
            return true;
    }
    return false;
}

bool valuesEqualForFilters(SetupItem& a, SetupItem& b, int depth)
{
    if (a.tid() != b.tid())
        return false;
    std::vector<std::uint16_t> va;
    std::vector<std::uint16_t> vb;
    a.getVids(va);
    b.getVids(vb);
    // The id lists must match before single values are compared. The name and the UUID may differ
    // in value, but an item that has a name and one that has none are still unequal.
    if (va != vb)
        return false;
    for (std::uint16_t vid : va)
        if (vid != VID_NAME && vid != VID_UUID_STR && !a.isValueEqual(vid, b))
            return false;
    SetupItemPtr sa = a.getReference(65);
    SetupItemPtr sb = b.getReference(65);
    // The same sensor item, or no sensor on either side, settles it. Two different sensors are
    // compared by value in the same way, and one sensor against none is unequal.
    if (sa == sb)
        return true;
    // sensors rarely have sensors; the depth bound keeps a looping store finite
    return sa && sb && depth < 64 && valuesEqualForFilters(*sa, *sb, depth + 1);
}

} // namespace

std::int8_t modifierKindOf(SetupItem& item)
{
    // Presence decides, not the value: a stored kind of 0 is returned as 0 even when the sensor is
    // a colour gradient. Only an item without the value falls through to the sensor test.
    bool found = false;
    const auto kind = item.getValueT<std::uint8_t>(VID_HX_MOD_TYPE, 0, &found);
    if (found)
        return static_cast<std::int8_t>(kind);
    return item.getReferenceId() == TID_COLOUR_GRADIENT ? 2 : 0;
}

bool isModifierItem(SetupItem& item)
{
    const std::int8_t kind = modifierKindOf(item);
    // A scalar's kind is negative but not 0, so it counts here once VID_AUTO is set.
    // addNewChannel() writes both values for this reason; without them a filter or scalar would be
    // taken for the source and end the walk.
    return kind == 2 || (item.getValueT<std::uint8_t>(VID_AUTO, 0) != 0 && kind != 0);
}

InputModifierChain::InputModifierChain(SetupItemPtr owner, std::uint16_t key)
    : owner_(std::move(owner))
    , key_(key)
{
}

bool InputModifierChain::ownerValid() const
{
    return owner_ && owner_->isValid();
}

Setup& InputModifierChain::setup() const
{
    if (!owner_)
        throw vork::InternalException("InputModifierChain::setup(): Invalid item");
    return owner_->setup();
}

SetupItemPtr InputModifierChain::head() const
{
    return ownerValid() ? owner_->getReference(key_) : nullptr;
}

std::vector<SetupItemPtr> InputModifierChain::modifiers() const
{
    // The list is built anew on each call, so the changing methods can relink items while they
    // work through a list taken earlier. It shows the chain as it was, and must be fetched again
    // after unshare().
    std::vector<SetupItemPtr> list;
    std::set<SetupItem*> seen; // a looping store ends the walk
    for (SetupItemPtr item = head(); item && isModifierItem(*item) && seen.insert(item.get()).second;
         item = item->getReference(1))
        list.push_back(item);
    return list;
}

std::vector<SetupItemPtr> InputModifierChain::modifiersFromSource() const
{
    std::vector<SetupItemPtr> list = modifiers();
    std::reverse(list.begin(), list.end());
    return list;
}

SetupItemPtr InputModifierChain::source() const
{
    // When the modifiers loop back on themselves, the walk stops at the first repeated item and
    // the answer is null, as for a chain without a source.
    std::set<SetupItem*> seen;
    for (SetupItemPtr item = head(); item && seen.insert(item.get()).second; item = item->getReference(1))
        if (!isModifierItem(*item))
            return item;
    return nullptr;
}

vork::GuardedPtr<Channel> InputModifierChain::sourceChannel() const
{
    SetupItemPtr item = source();
    return item ? item->setup().channelForItem(item.get()) : vork::GuardedPtr<Channel>();
}

std::vector<SetupItemPtr> InputModifierChain::filters() const
{
    std::vector<SetupItemPtr> list;
    for (const SetupItemPtr& item : modifiers())
        if (modifierKindOf(*item) == 1)
            list.push_back(item);
    return list;
}

std::vector<SetupItemPtr> InputModifierChain::filtersFromSource() const
{
    std::vector<SetupItemPtr> list = filters();
    std::reverse(list.begin(), list.end());
    return list;
}

SetupItemPtr InputModifierChain::firstFilter() const
{
    for (const SetupItemPtr& item : modifiers())
        if (modifierKindOf(*item) == 1)
            return item;
    return nullptr;
}

SetupItemPtr InputModifierChain::lastBeforeFilters() const
{
    // With gradient, filter, scalar from the head, this gives the gradient. With a filter at the
    // head the loop breaks before anything is stored, and the result is null.
    SetupItemPtr last;
    for (const SetupItemPtr& item : modifiers()) {
        if (modifierKindOf(*item) == 1)
            break;
        last = item;
    }
    return last;
}

SetupItemPtr InputModifierChain::lastModifier() const
{
    const std::vector<SetupItemPtr> list = modifiers();
    return list.empty() ? nullptr : list.back();
}

// "Before" means one step nearer the head. A null item matches the last modifier of a chain that
// has no source, because that modifier's input is null too.
SetupItemPtr InputModifierChain::modifierBefore(SetupItem* item) const
{
    for (const SetupItemPtr& m : modifiers())
        if (m->getReference(1).get() == item)
            return m;
    return nullptr;
}

bool InputModifierChain::isEmpty() const
{
    SetupItemPtr h = head();
    return !h || !isModifierItem(*h);
}

SetupItemPtr InputModifierChain::findColourGradient() const
{
    // Goes by the type of the item under key 65, not by the kind byte, so a kind-2 modifier
    // without such a sensor is passed over.
    for (const SetupItemPtr& m : modifiers())
        if (SetupItemPtr sensor = m->getReference(65); sensor && sensor->tid() == TID_COLOUR_GRADIENT)
            return m;
    return nullptr;
}

SetupItemPtr InputModifierChain::findScalar() const
{
    for (const SetupItemPtr& m : modifiers())
        if (m->getValueT<std::uint8_t>(VID_HX_MOD_TYPE, 0) == kScalarKindByte)
            return m;
    return nullptr;
}

bool InputModifierChain::sameFilters(const InputModifierChain& other) const
{
    if (owner_ == other.owner_)
        return true;
    // Filters are compared pair by pair from the source, so order matters: the same two filters in
    // reverse order are equal only if they equal each other.
    const std::vector<SetupItemPtr> mine = filtersFromSource();
    const std::vector<SetupItemPtr> theirs = other.filtersFromSource();
    if (mine.size() != theirs.size())
        return false;
    for (std::size_t i = 0; i < mine.size(); ++i)
        if (!valuesEqualForFilters(*mine[i], *theirs[i], 0))
            return false;
    return true;
}

bool InputModifierChain::allModifiersPassThrough() const
{
    for (const SetupItemPtr& m : modifiers()) {
        if (SetupChannel* channel = m->associatedChannel()) {
            if (!channel->takesUnitsFromSource())
                return false;
            continue;
        }
        // A modifier without a channel object gets one for the length of the test, so that both
        // cases are judged by the same rule. A chain without modifiers passes.
        SetupChannel temporary(m, 0);
        if (!temporary.takesUnitsFromSource())
            return false;
    }
    return true;
}

// --- changes

void InputModifierChain::setHead(SetupItem* item)
{
    if (!ownerValid())
        return;
    if (item)
        owner_->setReference(key_, item);
    else
        owner_->removeReference(key_);
}

void InputModifierChain::setSource(SetupItem* item)
{
    // The source is the input of the last modifier. Were that modifier shared, linking it would
    // change the source of the other chains as well, so the copies come first and lastModifier()
    // is asked afterwards.
    unshare();
    if (SetupItemPtr last = lastModifier())
        link(item, last.get());
    else
        setHead(item);
}

void InputModifierChain::setSourceChannel(const vork::GuardedPtr<Channel>& channel)
{
    SetupChannel* setupChannel = channel ? channel->asSetupChannel() : nullptr;
    // An empty pointer, or a channel that is not a setup channel, ends up as a null item and so
    // removes the present source.
    setSource(setupChannel ? setupChannel->item().get() : nullptr);
}

SetupItemPtr InputModifierChain::addModifier(int channelType)
{
    // The new modifier goes above the first one, from the head, whose kind is not higher. With
    // kinds 2, 1, -100 in the chain, a new filter (1) passes the gradient and lands just above the
    // old filter. If nothing matches, it goes directly above the source.
    const std::int8_t rank = kindOfChannelType(channelType);
    for (const SetupItemPtr& m : modifiers())
        if (modifierKindOf(*m) <= rank)
            return addNewChannel(channelType, m.get());
    return addNewChannel(channelType, source().get());
}

vork::String InputModifierChain::modifierName() const
{
    if (!owner_)
        return vork::String();
    vork::String base;
    if (SetupItemPtr gauge = owner_->findAncestor(TID_GAUGE))
        base = gauge->name();
    else
        base = owner_->name();
    // The source's name is used only when the gauge or owner has none. A base of "Oil" with an
    // untranslated suffix proposes "Oil:Modifier.1".
    if (base.empty())
        if (SetupItemPtr src = source())
            base = src->name();
    const vork::String prefix = base + vork::translate(":Modifier.");
    return setup().uniqueName(TID_OUTPUT, prefix + L"1", prefix, vork::String());
}

SetupItemPtr InputModifierChain::addNewChannel(int channelType, SetupItem* position)
{
    if (!ownerValid())
        throw vork::InternalException("InputModifierChain::addNewChannel: invalid item");
    const std::int8_t kind = kindOfChannelType(channelType);
    SetupItemPtr modifier = setup().addChannelUndoable(channelType, modifierName());
    if (!modifier)
        return nullptr;
    modifier->insertValueT<std::uint8_t>(VID_AUTO, 1);
    modifier->insertValueT<std::uint8_t>(VID_HIDDEN, 1);
    modifier->insertValueT<std::uint8_t>(VID_HX_MOD_TYPE, static_cast<std::uint8_t>(kind));
    // Taken before any relinking, since the tests below must compare against the head as it was.
    SetupItemPtr oldHead = head();
    if (position) {
        // The new modifier gets its input first. It cannot be reached from the head yet, so
        // modifierBefore() still finds the old consumer of the position, which is then moved over
        // to the new modifier.
        link(position, modifier.get());
        if (position != oldHead.get())
            link(modifier.get(), modifierBefore(position).get());
    } else if (oldHead) {
        // a chain without source: the new modifier goes below the last one
        link(modifier.get(), lastModifier().get());
    }
    // Covers two cases: insertion above the old head, and an owner that referenced nothing, where
    // both pointers are null.
    if (position == oldHead.get())
        setHead(modifier.get());
    return modifier;
}

SetupItemPtr InputModifierChain::colourGradient()
{
    if (SetupItemPtr found = findColourGradient())
        return found;
    return addModifier(11);
}

SetupItemPtr InputModifierChain::scalar()
{
    if (SetupItemPtr found = findScalar())
        return found;
    return addModifier(16);
}

void InputModifierChain::removeColourGradient()
{
    unshareAndRemove(findColourGradient().get());
}

void InputModifierChain::removeScalar()
{
    unshareAndRemove(findScalar().get());
}

bool InputModifierChain::removeModifier(SetupItem* item)
{
    if (!item)
        return false;
    if (head().get() == item) {
        // setHead() takes away the owner's reference to the item, which is still needed for
        // remove() afterwards.
        SetupItemPtr hold(item);
        setHead(item->getReference(1).get());
        item->remove();
        return true;
    }
    const std::vector<SetupItemPtr> list = modifiersFromSource();
    const auto at
        = std::find_if(list.begin(), list.end(), [&](const SetupItemPtr& m) { return m.get() == item; });
    if (at == list.end())
        return false;
    // In source order i - 1 is the input side and i + 1 the consumer side. For a head F1 fed by
    // F2, the list is F2, F1; removing F2 gives i = 0, and the source becomes the input of F1.
    const auto i = static_cast<std::size_t>(at - list.begin());
    SetupItem* next = i + 1 < list.size() ? list[i + 1].get() : nullptr;
    if (i > 0)
        link(list[i - 1].get(), next);
    else
        link(source().get(), next);
    item->remove();
    return true;
}

void InputModifierChain::unshareAndRemove(SetupItem* target)
{
    if (!target)
        return;
    SetupItemPtr src = source();
    std::vector<SetupItemPtr> list = modifiersFromSource();
    const auto at
        = std::find_if(list.begin(), list.end(), [&](const SetupItemPtr& m) { return m.get() == target; });
    if (at == list.end())
        throw vork::InternalException("Modifier does not appear in chain.");
    // The position is kept instead of the pointer, because unshare() may put a copy in the
    // target's place. The copy stands at the same index, which the length check below backs up.
    const auto i = static_cast<std::size_t>(at - list.begin());
    if (unshare()) {
        std::vector<SetupItemPtr> again = modifiersFromSource();
        if (again.size() != list.size())
            throw vork::InternalException("InputModifierChain unshare failure.");
        list.swap(again);
    }
    SetupItemPtr item = list[i];
    SetupItem* prev = i > 0 ? list[i - 1].get() : src.get();
    SetupItem* next = i + 1 < list.size() ? list[i + 1].get() : nullptr;
    link(prev, next);
    item->remove();
    // Without a consumer in the chain, the removed modifier was the head and the link above did
    // nothing. The owner then takes the previous modifier, or the source, or loses its reference
    // when there is neither.
    if (i + 1 == list.size())
        setHead(prev);
}

void InputModifierChain::swapItems(int a, int b)
{
    const std::vector<SetupItemPtr> list = modifiersFromSource();
    const int n = static_cast<int>(list.size());
    if (a < 0 || b < 0 || a >= n || b >= n)
        throw vork::InternalException("InputModifierChain::swapItems invalid indices");
    if (std::abs(a - b) != 1)
        throw vork::InternalException("InputModifierChain::swapItems unhandled case");
    const auto lo = static_cast<std::size_t>(std::min(a, b));
    const auto hi = static_cast<std::size_t>(std::max(a, b));
    SetupItemPtr src = source();
    // Three links are rewritten from the source side up. With source S and the list A, B, C,
    // swapping 0 and 1 makes S the input of B, B the input of A, and A the input of C. If the pair
    // ends the list, the owner takes the lower one as head instead.
    link(lo > 0 ? list[lo - 1].get() : src.get(), list[hi].get());
    link(list[hi].get(), list[lo].get());
    if (hi + 1 == list.size())
        setHead(list[lo].get());
    else
        link(list[lo].get(), list[hi + 1].get());
}

bool InputModifierChain::unshare()
{
    if (!ownerValid())
        return false;
    bool changed = false;
    // The holder is whatever references the current item: first the owner under its own key, then
    // each modifier passed, under key 1. It is the holder that gets pointed at a copy, so other
    // consumers keep the original.
    SetupItemPtr holder = owner_;
    std::uint16_t holderKey = key_;
    std::set<SetupItem*> seen;
    SetupItemPtr item = head();
    while (item && isModifierItem(*item) && seen.insert(item.get()).second) {
        // Tested only after the step before has been finished. A copy that refers to the same
        // input adds a referrer to the next modifier, so sharing that begins at one item carries
        // on toward the source.
        if (isSharedModifier(*item)) {
            SetupItemPtr copy = item->duplicate(modifierName());
            // The copies made so far stay linked, and the rest of the chain remains shared.
            if (!copy)
                break;
            holder->setReference(holderKey, copy.get());
            item = copy;
            seen.insert(copy.get());
            changed = true;
        }
        holder = item;
        holderKey = 1;
        item = item->getReference(1);
    }
    return changed;
}

void InputModifierChain::copyFiltersFrom(const InputModifierChain& other)
{
    if (owner_ == other.owner_ || sameFilters(other))
        return;
    // Own filters and source are noted before relinking, because afterwards the chain runs through
    // the other chain's filters to the other source.
    const std::vector<SetupItemPtr> oldFilters = filters();
    SetupItemPtr src = source();
    SetupItemPtr theirs = other.firstFilter();
    if (SetupItemPtr anchor = lastBeforeFilters()) {
        if (anchor->getReference(1) != theirs)
            link(theirs.get(), anchor.get());
    } else if (head() != theirs) {
        setHead(theirs.get());
    }
    // Until here both chains use the same filter items. unshare() turns them into copies, and only
    // then can setSource() join the last one to this chain's own source without moving the
    // other's.
    unshare();
    setSource(src.get());
    // An old filter may still serve another chain, so only unreferenced ones go. The list runs
    // from the head, so a filter's consumer in it is dealt with first.
    for (const SetupItemPtr& filter : oldFilters)
        if (filter->isValid() && filter->isUnreferenced())
            filter->remove();
}

void InputModifierChain::clear()
{
    // Looked up first: once the modifiers are removed, no path leads from the owner to the source.
    SetupItemPtr src = source();
    for (const SetupItemPtr& m : modifiersFromSource()) {
        m->removeReferrers();
        m->remove();
    }
    setHead(src.get());
}

bool unshareReferencedChains(SetupItem& item)
{
    bool changed = false;
    std::vector<SetupItemPtr> pending { SetupItemPtr(&item) };
    while (!pending.empty()) {
        SetupItemPtr current = pending.back();
        pending.pop_back();
        if (SetupGroupPtr refs = current->childGroup(TID_REFERENCE, false)) {
            // The keys are collected before any chain is changed, since unshare() sets references
            // on this very item while the group would still be being walked.
            std::vector<std::uint16_t> keys;
            for (int i = 0; i < refs->size(); ++i)
                if (SetupItemPtr entry = refs->item(i))
                    keys.push_back(entry->getValueT<std::uint16_t>(VID_RID, 0));
            for (std::uint16_t key : keys) {
                SetupItemPtr target = current->getReference(key);
                if (target && target->tid() == TID_OUTPUT && InputModifierChain(current, key).unshare())
                    changed = true;
            }
        }
        // Children go on the stack last to first, so they come off in their own order: A, B, C are
        // pushed as C, B, A and A is handled next.
        if (SetupGroupPtr children = current->childGroup(TID_GROUP, false))
            for (int i = children->size() - 1; i >= 0; --i)
                if (SetupItemPtr child = children->item(i))
                    pending.push_back(child);
    }
    return changed;
}
