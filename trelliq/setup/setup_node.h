// The setup item tree as the rest of the program sees it: SetupNode, SetupGroup (all children of one
// type id under one item) and SetupItem (one store item with typed value access), the node events that
// announce every change, and the listener interfaces. The implementation is the setup document's.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "calbrin/calbrin.h"
#include "trelliq/setup/value_interface.h"
#include "vork/base/string.h"
#include "vork/signals/guarded.h"
#include "vork/signals/refcount.h"

class Setup;
class SetupChannel;
class SetupNode;
class SetupGroup;
class SetupItem;

using SetupNodePtr = vork::RCPtr<SetupNode>;
using SetupGroupPtr = vork::RCPtr<SetupGroup>;
using SetupItemPtr = vork::RCPtr<SetupItem>;

/// Flag bits of a node event.
enum SetupNodeFlag : std::uint32_t {
    NodeGroup = 1,
    NodeItem = 2,
    NodeInserted = 4, ///< items were inserted into the group
    NodeRemoved = 8, ///< the item was removed; on a group: items were removed from it
    NodeMoved = 16, ///< the order of the group's items changed
    NodeValueChanged = 32, ///< a value of the item was written or deleted
};

/// One change of one node. Keeps the node alive.
class SetupNodeEvent
{
public:
    /// Flags | 1; flag 2 throws vork::InternalException "SetupNodeEvent: Invalid flags".
    SetupNodeEvent(SetupGroup* group, std::uint32_t flags);
    /// Flags | 2; flag 1 throws the same.
    SetupNodeEvent(SetupItem* item, std::uint32_t flags);

    /// ORs the other event's flags in; another node throws vork::InternalException
    /// "SetupNodeEvent::combineWith not allowed".
    void combineWith(const SetupNodeEvent& other);

    /// The node as a group (bit 1) or item (bit 2), else null.
    SetupGroupPtr group() const;
    SetupItemPtr item() const;
    /// The group's own type id or the item's; 0 when neither bit is set.
    std::uint16_t tid() const;

    SetupNodePtr node;
    std::uint32_t flags;
};

class SetupNodeListener
{
public:
    virtual ~SetupNodeListener();
    virtual void onNodeEvent(const SetupNodeEvent& event) = 0;
};

/// Told when the document's outermost change bracket opens and closes.
class SetupUpdateListener
{
public:
    virtual ~SetupUpdateListener();
    virtual void beginUpdate() = 0;
    virtual void endUpdate(bool changed) = 0;
};

/// Base of items and groups: a plain (single-thread) reference count; held through vork::RCPtr.
class SetupNode : public vork::RCObjectBase<int>
{
public:
    SetupNode() = default;
    SetupNode(const SetupNode&) = delete;
    SetupNode& operator=(const SetupNode&) = delete;
    // inline: value access code that holds setup items links without the tree
    ~SetupNode() override = default;

    /// The owning document; a group that has none throws vork::InternalException "Invalid setup pointer".
    virtual Setup& setup() const = 0;
    /// The item that owns this node (for an item: its group's parent item); null at the root.
    virtual SetupItemPtr parentItem() const = 0;
    /// Listeners are not owned; one entry per listener.
    virtual void addListener(SetupNodeListener* listener) = 0;
    virtual void removeListener(SetupNodeListener* listener) = 0;
    /// Delivers the event here and passes it upwards.
    virtual void notify(const SetupNodeEvent& event) = 0;
};

/// All children of one type id under one item, in store order.
class SetupGroup : public SetupNode
{
public:
    virtual std::uint16_t tid() const = 0;
    virtual int size() const = 0;
    /// Null outside 0 .. size-1.
    virtual SetupItemPtr item(int index) = 0;
    /// A new, empty item at the index (-1 appends); null when the store refused it.
    virtual SetupItemPtr insert(int index) = 0;
    /// Throws vork::InternalException "Failed to delete calbrin item" when the store refused.
    virtual void remove(int index) = 0;
    virtual void clear() = 0;
    /// Appends a copy; a store item of another type throws vork::Exception "Can't insert item of the
    /// wrong TID into a group.".
    virtual SetupItemPtr insertCopyOf(StoreItem* storeItem) = 0;
};

/// One store item. Reads go to the store; writes go through the document (undoable, node events).
/// An item whose store item was removed has expired: it reads as empty, refuses writes, and the
/// operations that need it throw vork::ObjectExpiredException.
class SetupItem : public SetupNode, public ValueInterface
{
public:
    using SetupNode::removeReference; // the count's release, beside removeReference(rid)
    using ValueInterface::getString;
    using ValueInterface::getUtf16;
    using ValueInterface::getUtf8;
    using ValueInterface::insertUtf16;

    virtual SetupGroupPtr group() const = 0;
    virtual bool isValid() const = 0;
    virtual std::uint16_t tid() const = 0;
    /// The index in the group; -1 when not found there.
    virtual int index() const = 0;
    /// Moves the item within its group; false when the store refused.
    virtual bool setIndex(int index) = 0;
    /// The item the reference resolves to, or null.
    virtual SetupItemPtr getReference(std::uint16_t rid) = 0;
    /// Replaces reference rid by one keyed by keyVid; throws vork::Exception "Could not create
    /// reference" and leaves the old one when the target lacks the key.
    virtual void createReference(std::uint16_t rid, std::uint16_t keyVid, SetupItem* target) = 0;
    virtual void removeReference(std::uint16_t rid) = 0;
    virtual std::uint16_t getReferenceVid(std::uint16_t rid) = 0;
    /// The child group of the type; with create set, an empty in-memory group when missing.
    virtual SetupGroupPtr childGroup(std::uint16_t tid, bool create = false) = 0;
    virtual int childGroupCount() const = 0;
    virtual SetupGroupPtr childGroupAt(int index) const = 0;
    virtual void remove() = 0;
    /// The first direct child of the type whose value equals; null when none. The size of vid must
    /// be 1 (2), else vork::InternalException.
    virtual SetupItemPtr findLocalUInt8(std::uint16_t tid, std::uint16_t vid, std::uint8_t value) = 0;
    virtual SetupItemPtr findLocalUInt16(std::uint16_t tid, std::uint16_t vid, std::uint16_t value) = 0;
    virtual SetupItemPtr findShallowUtf8(std::uint16_t tid, std::uint16_t vid, const std::string& text) = 0;
    virtual SetupItemPtr findShallowUtf16(std::uint16_t tid, std::uint16_t vid, const vork::String& text) = 0;
    /// The same over the whole subtree.
    virtual SetupItemPtr findUtf8(std::uint16_t tid, std::uint16_t vid, const std::string& text) = 0;
    virtual SetupItemPtr findUtf16(std::uint16_t tid, std::uint16_t vid, const vork::String& text) = 0;
    /// Appends a copy of a store item of any session as a new child; throws
    /// vork::InternalException "SetupModel::appendCopyOf failed".
    virtual SetupItemPtr appendCopyOf(StoreItem* storeItem) = 0;
    /// Every value (undoable), then copies of all children.
    virtual void copyContentsFrom(StoreItem* storeItem) = 0;
    /// Copies this subtree into another store item as a new child; no undo, no event.
    virtual void copyTo(StoreItem* storeItem) = 0;
    virtual void copyValuesFrom(SetupItem& other) = 0;
    virtual void copyFrom(SetupItem& other) = 0;
    virtual void childTids(std::vector<std::uint16_t>& out) = 0;
    /// The reference entries anywhere in the setup that point at this item.
    virtual void referrers(std::vector<SetupItemPtr>& out) = 0;
    virtual bool isValueEqual(std::uint16_t vid, SetupItem& other) = 0;
    virtual bool areValuesEqual(SetupItem& other) = 0;
    virtual bool isEqual(SetupItem& other) = 0;
    virtual bool isSubtreeEqual(SetupItem& other) = 0;
    virtual std::uint64_t getValueHash(std::uint16_t vid) = 0;
    virtual int childCount(std::uint16_t tid) = 0;
    virtual SetupItemPtr childItem(std::uint16_t tid, int index) = 0;
    virtual SetupItemPtr insertChild(std::uint16_t tid, int index) = 0;
    virtual void removeChild(std::uint16_t tid, int index) = 0;
    /// VID_PREDEFINED set, or a name the display model reserves.
    virtual bool isPredefined(const std::string& name) = 0;
    virtual StoreItem* storeItem() const = 0;

    // --- built on the operations above
    vork::String name();
    SetupItemPtr childAt(std::uint16_t tid, int index);
    SetupItemPtr findReferenceEntry(std::uint16_t rid);
    bool hasReference(std::uint16_t rid);
    /// Null target removes the reference (false when there was none). Nothing changes when the
    /// reference is keyed by VID_NAME and resolves to the target already.
    bool setReference(std::uint16_t rid, SetupItem* target);
    bool copyReferencesFrom(SetupItem& other);
    /// VID_REF of the entry for reference id 65; 0 when none.
    std::uint16_t getReferenceId();
    vork::String getReferenceName(std::uint16_t rid);
    /// Whether reference 66 names the item.
    bool pointsTo(SetupItem& item);
    bool isReferenceBroken();
    bool removeBrokenReferences();
    SetupItemPtr findReferenceEntryTo(SetupItem& item);
    std::vector<std::uint16_t> usedReferenceIds();
    /// Writes VID_NAME and the same name into every reference entry that named this item.
    void rename(const vork::String& newName);
    SetupItemPtr duplicate(const vork::String& newName);
    bool isOnlyReferencedFrom(const std::set<SetupItem*>& owners);
    bool removeReferrers();
    bool removeIfUnreferenced();
    bool isUnreferenced();
    void clearChildren();
    void deleteValuesExcept(const std::vector<std::uint16_t>& keep);
    void clearAll();
    void removeLastGroupChild();
    SetupItemPtr firstChildOrAppend(std::uint16_t tid);
    SetupItemPtr appendChild(std::uint16_t tid);
    SetupItemPtr findAncestor(std::uint16_t tid);
    /// True when item is this one or one of its ancestors.
    bool isWithin(SetupItem& item);
    SetupItemPtr xrefTarget(std::uint16_t rid);
    /// A screen's display name; "Item" otherwise.
    vork::String displayName();
    /// Gives a lone item (and its group) the type TID_SCREEN_PAGES; no undo, no event. Throws
    /// vork::InternalException "Only intended for single items" when the group holds others.
    void changeToScreenPages();

    /// The channel associated with the item while it lives, else null.
    SetupChannel* associatedChannel() const { return channel_.get(); }
    /// Associates the item with its channel; null clears. A channel over another item throws
    /// vork::InternalException "Unexpected SetupItem <=> SetupChannel association"; another value
    /// while a live channel is associated throws "Unexpected SetupItem <=> SetupChannel change of
    /// association". Defined with the channel classes (trelliq_setup_channels).
    void associateChannel(SetupChannel* channel);

protected:
    /// Sets the type id of the item's group and store item; changeToScreenPages' own step.
    virtual void retype(std::uint16_t tid) = 0;

private:
    vork::GuardedPtr<SetupChannel> channel_;
};
