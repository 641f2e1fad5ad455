// Node events, and the operations of setup items that are built on the tree's own operations.
#include "trelliq/setup/setup_node.h"

#include <algorithm>

#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup.h"
#include "vork/base/format.h"
#include "vork/sys/uuid.h"

// --- events

SetupNodeEvent::SetupNodeEvent(SetupGroup* group, std::uint32_t bits)
    : node(group)
    , flags(bits | NodeGroup)
{
    // Exactly one kind bit must be set, because group(), item() and tid() pick their static_cast
    // by it. NodeInserted (4) passed here is stored as 5, while passing NodeItem as well would let
    // one node be cast to both types.
    if (bits & NodeItem)
        throw vork::InternalException("SetupNodeEvent: Invalid flags");
}

SetupNodeEvent::SetupNodeEvent(SetupItem* item, std::uint32_t bits)
    : node(item)
    , flags(bits | NodeItem)
{
    if (bits & NodeGroup)
        throw vork::InternalException("SetupNodeEvent: Invalid flags");
}

void SetupNodeEvent::combineWith(const SetupNodeEvent& other)
{
    // Merging is limited to one node, since OR-ing in the flags of another could set both kind
    // bits. Combining 5 and 9 for the same group gives 13: inserted and removed.
    if (other.node != node)
        throw vork::InternalException("SetupNodeEvent::combineWith not allowed");
    flags |= other.flags;
}

SetupGroupPtr SetupNodeEvent::group() const
{
    return (flags & NodeGroup) ? SetupGroupPtr(static_cast<SetupGroup*>(node.get())) : SetupGroupPtr();
}

SetupItemPtr SetupNodeEvent::item() const
{
    return (flags & NodeItem) ? SetupItemPtr(static_cast<SetupItem*>(node.get())) : SetupItemPtr();
}

// Works from the kind bit like group() and item(), but casts the raw pointer and takes no extra
// reference.
std::uint16_t SetupNodeEvent::tid() const
{
    if (flags & NodeGroup)
        return static_cast<SetupGroup*>(node.get())->tid();
    if (flags & NodeItem)
        return static_cast<SetupItem*>(node.get())->tid();
    return 0;
}

SetupNodeListener::~SetupNodeListener() = default;
SetupUpdateListener::~SetupUpdateListener() = default;
Setup::~Setup() = default;

// --- SetupItem operations over the virtual ones

namespace {

// The found flag tells an entry without VID_RID from one that stores 0; both return 0.
std::uint16_t ridOf(SetupItem& entry, bool* found)
{
    return entry.getValueT<std::uint16_t>(VID_RID, 0, found);
}

} // namespace

vork::String SetupItem::name()
{
    return getString(VID_NAME);
}

SetupItemPtr SetupItem::childAt(std::uint16_t tid, int index)
{
    // Looks the group up without creating it, so asking for a child that does not exist leaves the
    // tree as it was.
    SetupGroupPtr g = childGroup(tid, false);
    if (!g || index < 0 || index >= g->size())
        return nullptr;
    return g->item(index);
}

// Finds the entry by its stored id and does not resolve it, so an entry whose target is gone is
// still returned. isReferenceBroken() depends on that difference. With a duplicate id the first
// entry in store order wins.
SetupItemPtr SetupItem::findReferenceEntry(std::uint16_t rid)
{
    SetupGroupPtr g = childGroup(TID_REFERENCE, false);
    if (!g)
        return nullptr;
    for (int i = 0; i < g->size(); ++i) {
        SetupItemPtr entry = g->item(i);
        bool found = false;
        // ridOf sets found in the left operand, which && evaluates first. The check keeps an entry
        // without VID_RID from matching a search for id 0.
        if (entry && ridOf(*entry, &found) == rid && found)
            return entry;
    }
    return nullptr;
}

bool SetupItem::hasReference(std::uint16_t rid)
{
    return static_cast<bool>(findReferenceEntry(rid));
}

bool SetupItem::setReference(std::uint16_t rid, SetupItem* target)
{
    SetupItemPtr entry = findReferenceEntry(rid);
    if (!target) {
        if (!entry)
            return false;
        removeReference(rid);
        return true;
    }
    // An entry keyed by something other than VID_NAME is rewritten even when it already resolves
    // to the target, so after a successful call the reference is keyed by name.
    if (entry && entry->hasValue(VID_NAME) && getReference(rid).get() == target)
        return false;
    createReference(rid, VID_NAME, target);
    return true;
}

// Makes references 1 to 64 resolve to the same targets as in the other item. Higher ids, such as
// the 65 and 66 used below, are left alone. A reference that resolves here but not there is
// removed, because setReference then gets a null target.
bool SetupItem::copyReferencesFrom(SetupItem& other)
{
    bool changed = false;
    for (std::uint16_t rid = 1; rid <= 64; ++rid) {
        SetupItemPtr theirs = other.getReference(rid);
        if (getReference(rid) != theirs) {
            setReference(rid, theirs.get());
            changed = true;
        }
    }
    return changed;
}

// Reads the type id stored in the entry without resolving it, so the answer is the same when the
// target no longer exists.
std::uint16_t SetupItem::getReferenceId()
{
    SetupItemPtr entry = findReferenceEntry(65);
    return entry ? entry->getValueT<std::uint16_t>(VID_REF, 0) : 0;
}

vork::String SetupItem::getReferenceName(std::uint16_t rid)
{
    SetupItemPtr target = getReference(rid);
    return target ? target->name() : vork::String();
}

// Compares the stored type first, then the stored key: the name if there is one, else the UUID.
// The reference is resolved only when the entry has neither, so a match by name or UUID does not
// depend on which item a lookup would find first.
bool SetupItem::pointsTo(SetupItem& item)
{
    SetupItemPtr entry = findReferenceEntry(66);
    if (!entry)
        return false;
    if (entry->getValueT<std::uint16_t>(VID_REF, 0) != item.tid())
        return false;
    if (entry->hasValue(VID_NAME))
        return entry->isValueEqual(VID_NAME, item);
    if (entry->hasValue(VID_UUID_STR))
        return entry->isValueEqual(VID_UUID_STR, item);
    return getReference(66).get() == &item;
}

bool SetupItem::isReferenceBroken()
{
    // Broken means that the entry exists but resolves to nothing; an item without reference 66 is
    // not broken.
    return findReferenceEntry(66) && !getReference(66);
}

// Covers entries of any id, including those above 64, and drops entries without VID_RID too.
bool SetupItem::removeBrokenReferences()
{
    SetupGroupPtr g = childGroup(TID_REFERENCE, false);
    if (!g)
        return false;
    bool removed = false;
    // Runs backwards because remove(i) shifts the entries behind i down by one; going forwards
    // would skip the entry after each removal.
    for (int i = g->size() - 1; i >= 0; --i) {
        SetupItemPtr entry = g->item(i);
        if (!entry)
            continue;
        bool found = false;
        const std::uint16_t rid = ridOf(*entry, &found);
        if (!found || !getReference(rid)) {
            g->remove(i);
            removed = true;
        }
    }
    return removed;
}

// Matches by resolved identity, whatever the id, so an entry above 64 can be the one returned.
SetupItemPtr SetupItem::findReferenceEntryTo(SetupItem& item)
{
    SetupGroupPtr g = childGroup(TID_REFERENCE, false);
    if (!g)
        return nullptr;
    for (int i = 0; i < g->size(); ++i) {
        SetupItemPtr entry = g->item(i);
        bool found = false;
        const std::uint16_t rid = entry ? ridOf(*entry, &found) : 0;
        if (found && getReference(rid).get() == &item)
            return entry;
    }
    return nullptr;
}

// Lists ids from 1 to 64 in store order, unsorted. Entries count even when their target does not
// resolve, and duplicates are listed twice.
std::vector<std::uint16_t> SetupItem::usedReferenceIds()
{
    std::vector<std::uint16_t> ids;
    SetupGroupPtr g = childGroup(TID_REFERENCE, false);
    if (!g)
        return ids;
    for (int i = 0; i < g->size(); ++i) {
        SetupItemPtr entry = g->item(i);
        bool found = false;
        const std::uint16_t rid = entry ? ridOf(*entry, &found) : 0;
        if (found && rid >= 1 && rid <= 64)
            ids.push_back(rid);
    }
    return ids;
}

void SetupItem::rename(const vork::String& newName)
{
    std::vector<SetupItemPtr> entries;
    // The referring entries have to be collected before the name changes: once it has, an entry
    // that still holds the old name no longer leads to this item.
    referrers(entries);
    insertUtf16(VID_NAME, newName);
    for (const SetupItemPtr& entry : entries)
        if (entry->hasValue(VID_NAME))
            entry->insertUtf16(VID_NAME, newName);
}

// Appends the copy to the end of this item's own group. Throws when the item has no group; returns
// null when the store refuses the insertion.
SetupItemPtr SetupItem::duplicate(const vork::String& newName)
{
    SetupGroupPtr g = group();
    if (!g)
        throw vork::ObjectExpiredException();
    SetupItemPtr copy = g->insert(-1);
    if (!copy)
        return nullptr;
    copy->copyFrom(*this);
    // copyFrom brings the source's values along, so the UUID is replaced here and the name below.
    // Both steps must follow the copy, or it would overwrite them.
    if (copy->hasValue(VID_UUID_STR))
        copy->setUuid(vork::Uuid(true));
    copy->insertUtf16(VID_NAME, newName);
    return copy;
}

// An item with no referrers gives true, since all_of holds for an empty list. Owners are compared
// by pointer, and the owner of an entry is its parent item.
bool SetupItem::isOnlyReferencedFrom(const std::set<SetupItem*>& owners)
{
    std::vector<SetupItemPtr> entries;
    referrers(entries);
    return std::all_of(entries.begin(), entries.end(),
        [&](const SetupItemPtr& entry) { return owners.count(entry->parentItem().get()) != 0; });
}

// Removes the reference entries, not the items that hold them. The vector keeps the entry objects
// alive while the store shrinks.
bool SetupItem::removeReferrers()
{
    if (!isValid())
        return false;
    std::vector<SetupItemPtr> entries;
    referrers(entries);
    for (const SetupItemPtr& entry : entries)
        entry->remove();
    return !entries.empty();
}

// True means that the item is gone afterwards, whether it was removed here or had expired before;
// false means that something still refers to it.
bool SetupItem::removeIfUnreferenced()
{
    if (!isValid())
        return true;
    if (!isUnreferenced())
        return false;
    remove();
    return true;
}

bool SetupItem::isUnreferenced()
{
    std::vector<SetupItemPtr> entries;
    referrers(entries);
    return entries.empty();
}

// Works from a list of type ids taken beforehand, so clearing a group does not disturb the loop.
// The item's own values stay.
void SetupItem::clearChildren()
{
    std::vector<std::uint16_t> tids;
    childTids(tids);
    for (std::uint16_t tid : tids)
        if (SetupGroupPtr g = childGroup(tid, false))
            g->clear();
}

void SetupItem::deleteValuesExcept(const std::vector<std::uint16_t>& keep)
{
    std::vector<std::uint16_t> vids;
    getVids(vids);
    // The ids were copied into vids first, so deleting values does not disturb this loop. An empty
    // keep list deletes all of them, which clearAll() uses.
    for (std::uint16_t vid : vids)
        if (std::find(keep.begin(), keep.end(), vid) == keep.end())
            deleteValue(vid);
}

void SetupItem::clearAll()
{
    clearChildren();
    deleteValuesExcept({});
}

void SetupItem::removeLastGroupChild()
{
    SetupGroupPtr g = childGroup(TID_GROUP, false);
    if (g && g->size() > 0)
        g->remove(g->size() - 1);
}

// May edit the setup: when no child of the type exists, one is appended and returned.
SetupItemPtr SetupItem::firstChildOrAppend(std::uint16_t tid)
{
    if (SetupItemPtr first = childAt(tid, 0))
        return first;
    return appendChild(tid);
}

SetupItemPtr SetupItem::appendChild(std::uint16_t tid)
{
    return insertChild(tid, -1);
}

// The search starts at the item itself, so an item of the wanted type returns itself and not a
// parent.
SetupItemPtr SetupItem::findAncestor(std::uint16_t tid)
{
    for (SetupItemPtr item(this); item; item = item->parentItem())
        if (item->tid() == tid)
            return item;
    return nullptr;
}

bool SetupItem::isWithin(SetupItem& item)
{
    for (SetupItemPtr p(this); p; p = p->parentItem())
        if (p.get() == &item)
            return true;
    return false;
}

SetupItemPtr SetupItem::xrefTarget(std::uint16_t rid)
{
    SetupItemPtr xref = childAt(TID_XREF, 0);
    return xref ? xref->getReference(rid) : nullptr;
}

vork::String SetupItem::displayName()
{
    if (tid() == TID_SCREEN_PAGES) {
        bool found = false;
        const auto number = getValueT<std::uint16_t>(VID_IDNUM, 0, &found);
        // 0xFFFF stands for a missing VID_IDNUM, which keeps it apart from a stored 0. An empty
        // result falls through to the general name below.
        const vork::String text = Screen::displayName(setup(), this, found ? number : 0xFFFF);
        if (!text.empty())
            return text;
    }
    return vork::translate("Item");
}

void SetupItem::changeToScreenPages()
{
    SetupGroupPtr g = group();
    // retype changes the group's type id as well, so siblings would change type with the item. An
    // item without a group is refused in the same way.
    if (!g || g->size() != 1)
        throw vork::InternalException(vork::translate("Only intended for single items"));
    if (isValid())
        retype(TID_SCREEN_PAGES);
}

// --- Setup helpers

namespace {

/// The number of a name of the form prefix + decimal digits + suffix (no digits read as 0).
bool numberedName(
    const std::string& name, const std::string& prefix, const std::string& suffix, std::uint64_t& n)
{
    // The length test keeps prefix and suffix from overlapping: with prefix "A." and suffix ".B",
    // the name "A.B" has 3 characters where 4 are needed, and is rejected.
    if (name.size() < prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0
        || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    n = 0;
    for (std::size_t i = prefix.size(); i < name.size() - suffix.size(); ++i) {
        const char c = name[i];
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return true;
}

} // namespace

// Returns base when no item of the type is named base or fits the numbered pattern; otherwise the
// lowest free number from 1. With base "Map" and prefix "Map ", existing names "Map", "Map 1" and
// "Map 3" give taken = {0, 1, 3} and the result "Map 2". "Map 3" alone gives "Map 1", although
// "Map" itself is free.
vork::String Setup::uniqueName(
    std::uint16_t tid, const vork::String& base, const vork::String& prefix, const vork::String& suffix)
{
    const std::string base8 = vork::toUtf8(base);
    const std::string prefix8 = vork::toUtf8(prefix);
    const std::string suffix8 = vork::toUtf8(suffix);
    std::set<std::uint64_t> taken;
    bool matched = false;
    constexpr std::size_t depthLimit = 65535;
    // An explicit stack replaces recursion, so a deep tree does not use up the call stack. Items
    // below depthLimit levels are not visited.
    std::vector<std::pair<SetupItemPtr, std::size_t>> pending;
    if (SetupItemPtr root = rootItem())
        pending.emplace_back(root, 0);
    std::vector<std::uint16_t> tids;
    while (!pending.empty()) {
        // The pair is copied out before pop_back, which keeps the item referenced while its
        // children are pushed.
        auto [item, depth] = pending.back();
        pending.pop_back();
        if (!item || !item->isValid())
            continue;
        if (item->tid() == tid && item->hasValue(VID_NAME)) {
            std::string name;
            item->getUtf8(VID_NAME, name);
            std::uint64_t n = 0;
            if (name == base8) {
                taken.insert(0);
                matched = true;
            }
            if (numberedName(name, prefix8, suffix8, n)) {
                taken.insert(n);
                matched = true;
            }
        }
        if (depth >= depthLimit)
            continue;
        item->childTids(tids);
        // pushed in reverse so that children are visited in type and index order
        const std::vector<std::uint16_t> order = tids;
        for (auto t = order.rbegin(); t != order.rend(); ++t) {
            SetupGroupPtr group = item->childGroup(*t, false);
            if (!group)
                continue;
            for (int i = group->size() - 1; i >= 0; --i)
                pending.emplace_back(group->item(i), depth + 1);
        }
    }
    if (!matched)
        return base;
    std::uint64_t n = 1;
    // The 0 recorded for base or for a name without digits never blocks a number, because counting
    // starts at 1.
    while (taken.count(n))
        ++n;
    return prefix + vork::String::number(static_cast<unsigned long long>(n)) + suffix;
}

// Expects the item directly under an EQUIP_EXTERNAL item that itself sits directly under the root;
// any other place gives -1. The port is that parent's index in its group.
int Setup::canPortOf(SetupItem& item)
{
    SetupItemPtr parent = item.parentItem();
    SetupItemPtr root = rootItem();
    if (!parent || !root || parent->parentItem() != root || parent->tid() != EQUIP_EXTERNAL)
        return -1;
    return parent->index();
}
