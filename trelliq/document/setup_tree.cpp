// The item tree over the store session: items and groups, loading, structural edits routed through
// the document, replayed changes, expiry. Deep trees are walked with explicit stacks, and a subtree is
// destroyed node by node rather than by nested destructors.
#include "trelliq/document/internal/setup_tree.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "trelliq/document/setup_model.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/format.h"

namespace {

// Nodes whose destruction was deferred by an outer destruction; drained one at a time.
thread_local std::vector<SetupNodePtr>* g_graveyard = nullptr;

template <class Ptr> void bury(std::vector<Ptr>& children)
{
    if (children.empty())
        return;
    if (g_graveyard) {
        for (Ptr& child : children)
            if (child)
                g_graveyard->push_back(SetupNodePtr(child.get()));
        children.clear();
        return;
    }
    std::vector<SetupNodePtr> pending;
    g_graveyard = &pending;
    for (Ptr& child : children)
        if (child)
            pending.push_back(SetupNodePtr(child.get()));
    children.clear();
    while (!pending.empty()) {
        SetupNodePtr node = std::move(pending.back());
        pending.pop_back();
        node.reset(); // may bury more
    }
    g_graveyard = nullptr;
}

} // namespace

// --- SetupItemImpl

namespace {

std::atomic<std::uint64_t> writeClock { 0 };

} // namespace

void SetupItemImpl::noteWritten()
{
    written_ = ++writeClock;
}

std::uint64_t SetupItemImpl::stampNow()
{
    return ++writeClock;
}

SetupItemImpl::SetupItemImpl(SetupGroupImpl* group, StoreItem* storeItem)
    : group_(group)
    , store_(storeItem)
    , written_(++writeClock)
{
    if (!group)
        throw vork::InternalException(vork::translate("SetupItemImpl must have a parent."));
    if (store_)
        CBX_setClientPtr(store_, this);
}

SetupItemImpl::~SetupItemImpl()
{
    if (entry_) {
        if (SetupModel* m = model(); m && m->referenceIndex())
            m->referenceIndex()->remove(*this);
        entry_.reset();
    }
    if (store_)
        CBX_setClientPtr(store_, nullptr);
    for (auto& g : groups_)
        if (g)
            g->forgetParent();
    bury(groups_);
}

SetupModel* SetupItemImpl::model() const
{
    return group_ ? group_->model() : nullptr;
}

Setup& SetupItemImpl::setup() const
{
    if (!group_)
        throw vork::InternalException("Invalid setup pointer");
    return group_->setup();
}

SetupItemPtr SetupItemImpl::parentItem() const
{
    return group_ ? group_->parentItem() : nullptr;
}

void SetupItemImpl::requireValid() const
{
    if (!store_)
        throw vork::ObjectExpiredException();
}

void SetupItemImpl::raise(std::uint32_t flags)
{
    SetupNodeEvent event(this, flags);
    if (SetupModel* m = model())
        m->raiseEvent(event);
    else
        notify(event);
}

void SetupItemImpl::notify(const SetupNodeEvent& event)
{
    const bool removedItem = (event.flags & NodeItem) && (event.flags & NodeRemoved);
    SetupItemPtr self(this);
    if (isValid()) {
        listeners_.dispatch([&](SetupNodeListener* l) { l->onNodeEvent(event); });
    } else if (removedItem && event.node.get() == static_cast<SetupNode*>(this)) {
        const SetupNodeEvent fresh(this, NodeRemoved);
        listeners_.dispatch([&](SetupNodeListener* l) { l->onNodeEvent(fresh); });
    }
    if (!removedItem)
        SetupGroupImpl::passUp(group_, event);
}

// ValueInterface: reads go straight to the store, writes through the document.

bool SetupItemImpl::getValue(std::uint16_t vid, void* buffer, std::uint32_t size)
{
    return store_ && SetupItemAdaptor(store_).getValue(vid, buffer, size);
}

bool SetupItemImpl::insertValue(std::uint16_t vid, const void* data, std::uint32_t size)
{
    SetupModel* m = model();
    if (!store_ || !m || !m->insertItemValue(*this, vid, data, size))
        return false;
    raise(NodeValueChanged);
    return true;
}

bool SetupItemImpl::hasValue(std::uint16_t vid)
{
    return store_ && SetupItemAdaptor(store_).hasValue(vid);
}

bool SetupItemImpl::getVids(std::vector<std::uint16_t>& out)
{
    out.clear();
    return store_ && SetupItemAdaptor(store_).getVids(out);
}

std::uint32_t SetupItemImpl::vidSize(std::uint16_t vid, std::uint32_t length)
{
    return SetupItemAdaptor().vidSize(vid, length);
}

std::uint32_t SetupItemImpl::getValueSize(std::uint16_t vid)
{
    return store_ ? SetupItemAdaptor(store_).getValueSize(vid) : 0;
}

bool SetupItemImpl::isVariableSize(std::uint16_t vid)
{
    return SetupItemAdaptor().isVariableSize(vid);
}

bool SetupItemImpl::isLongVariableSize(std::uint16_t vid)
{
    return SetupItemAdaptor().isLongVariableSize(vid);
}

bool SetupItemImpl::deleteValue(std::uint16_t vid)
{
    SetupModel* m = model();
    if (!store_ || !m || !hasValue(vid) || !m->deleteItemValue(*this, vid))
        return false;
    raise(NodeValueChanged);
    return true;
}

bool SetupItemImpl::insertString(std::uint16_t vid, const char* text)
{
    SetupModel* m = model();
    if (!store_ || !m || !m->insertItemStringRaw(*this, vid, text))
        return false;
    raise(NodeValueChanged);
    return true;
}

bool SetupItemImpl::insertUtf8(std::uint16_t vid, const char* text)
{
    SetupModel* m = model();
    if (!store_ || !m || !m->insertItemStringUtf8(*this, vid, text))
        return false;
    raise(NodeValueChanged);
    return true;
}

bool SetupItemImpl::insertUtf16(std::uint16_t vid, const char16_t* text)
{
    SetupModel* m = model();
    if (!store_ || !m || !m->insertItemStringUtf16(*this, vid, text))
        return false;
    raise(NodeValueChanged);
    return true;
}

bool SetupItemImpl::insertData(std::uint32_t size, const void* data)
{
    SetupModel* m = model();
    if (!store_ || !m || !m->insertItemData(*this, size, data))
        return false;
    raise(NodeValueChanged);
    return true;
}

bool SetupItemImpl::insertDataText(const char16_t*)
{
    if (!store_)
        return false;
    throw std::runtime_error("notimpl");
}

bool SetupItemImpl::getString(std::uint16_t vid, std::string& out)
{
    out.clear();
    return store_ && SetupItemAdaptor(store_).getString(vid, out);
}

bool SetupItemImpl::getUtf8(std::uint16_t vid, std::string& out)
{
    out.clear();
    if (!store_) {
        SetupItemAdaptor().getUtf8(vid, out); // the VID_VERSION refusal holds for every item
        return false;
    }
    return SetupItemAdaptor(store_).getUtf8(vid, out);
}

bool SetupItemImpl::getUtf16(std::uint16_t vid, std::u16string& out)
{
    out.clear();
    if (!store_) {
        SetupItemAdaptor().getUtf16(vid, out);
        return false;
    }
    return SetupItemAdaptor(store_).getUtf16(vid, out);
}

std::uint32_t SetupItemImpl::getUtf8(std::uint16_t vid, char* buffer, std::uint32_t size)
{
    return store_ ? SetupItemAdaptor(store_).getUtf8(vid, buffer, size) : 0;
}

std::uint32_t SetupItemImpl::getUtf16(std::uint16_t vid, char16_t* buffer, std::uint32_t size)
{
    return store_ ? SetupItemAdaptor(store_).getUtf16(vid, buffer, size) : 0;
}

// SetupItem

SetupGroupPtr SetupItemImpl::group() const
{
    return SetupGroupPtr(group_);
}

std::uint16_t SetupItemImpl::tid() const
{
    return group_ ? group_->tid() : 0;
}

int SetupItemImpl::index() const
{
    return group_ ? group_->indexOf(this) : -1;
}

bool SetupItemImpl::setIndex(int newIndex)
{
    const int current = index();
    if (newIndex == current)
        return true;
    SetupModel* m = model();
    if (!store_ || !m || current < 0 || newIndex < 0 || newIndex >= group_->size())
        return false;
    if (!m->moveItem(store_, newIndex))
        return false;
    group_->reorder(current, newIndex);
    return true;
}

SetupItemPtr SetupItemImpl::getReference(std::uint16_t rid)
{
    SetupModel* m = model();
    if (!store_ || !m)
        return nullptr;
    if (ReferenceIndex* index = m->referenceIndex())
        return index->resolve(*this, rid);
    return m->itemForStoreItem(CBX_getReference(store_, rid));
}

void SetupItemImpl::createReference(std::uint16_t rid, std::uint16_t keyVid, SetupItem* target)
{
    const vork::String failure = vork::translate("Could not create reference");
    if (!store_ || !target || !target->isValid())
        throw vork::Exception(failure);
    const std::uint16_t targetTid = target->tid();
    // a key the target does not hold cannot be read, whatever size the vocabulary gives it
    std::vector<std::uint8_t> key = target->getBytes(keyVid);
    if (key.empty())
        throw vork::Exception(failure);
    SetupUndoScope scope(setup(), vork::String());
    removeReference(rid);
    SetupItemPtr entry = appendChild(TID_REFERENCE);
    if (!entry || !entry->insertValueT<std::uint16_t>(VID_RID, rid)
        || !entry->insertValueT<std::uint16_t>(VID_REF, targetTid)
        || !entry->insertValue(keyVid, key.data(), static_cast<std::uint32_t>(key.size())))
        throw vork::Exception(failure);
}

void SetupItemImpl::removeReference(std::uint16_t rid)
{
    if (!store_)
        return;
    if (SetupItemPtr entry = findReferenceEntry(rid))
        entry->remove();
}

std::uint16_t SetupItemImpl::getReferenceVid(std::uint16_t rid)
{
    return store_ ? static_cast<std::uint16_t>(CBX_getReferenceVid(store_, rid)) : 0;
}

SetupGroupImpl* SetupItemImpl::findGroup(std::uint16_t tid) const
{
    auto it = std::lower_bound(groups_.begin(), groups_.end(), tid,
        [](const vork::RCPtr<SetupGroupImpl>& g, std::uint16_t t) { return g->tid() < t; });
    return it != groups_.end() && (*it)->tid() == tid ? it->get() : nullptr;
}

SetupGroupPtr SetupItemImpl::childGroup(std::uint16_t tid, bool create)
{
    if (SetupGroupImpl* g = findGroup(tid))
        return SetupGroupPtr(g);
    if (!create)
        return nullptr;
    auto it = std::lower_bound(groups_.begin(), groups_.end(), tid,
        [](const vork::RCPtr<SetupGroupImpl>& g, std::uint16_t t) { return g->tid() < t; });
    vork::RCPtr<SetupGroupImpl> g(new SetupGroupImpl(model(), this, tid));
    groups_.insert(it, g);
    return SetupGroupPtr(g.get());
}

SetupGroupPtr SetupItemImpl::childGroupAt(int index) const
{
    if (index < 0 || index >= childGroupCount())
        return nullptr;
    return SetupGroupPtr(groups_[static_cast<std::size_t>(index)].get());
}

void SetupItemImpl::remove()
{
    const int i = index();
    if (i >= 0)
        group_->remove(i);
}

SetupItemPtr SetupItemImpl::findLocalUInt8(std::uint16_t tid, std::uint16_t vid, std::uint8_t value)
{
    if (vidSize(vid, 0) != 1)
        throw vork::InternalException("Invalid value size in SetupItemImpl::findLocalUInt8");
    SetupModel* m = model();
    return store_ && m ? m->itemForStoreItem(CBX_findShallow(store_, tid, vid, &value)) : nullptr;
}

SetupItemPtr SetupItemImpl::findLocalUInt16(std::uint16_t tid, std::uint16_t vid, std::uint16_t value)
{
    if (vidSize(vid, 0) != 2)
        throw vork::InternalException("Invalid value size in SetupItemImpl::findLocalUInt16");
    SetupModel* m = model();
    return store_ && m ? m->itemForStoreItem(CBX_findShallow(store_, tid, vid, &value)) : nullptr;
}

SetupItemPtr SetupItemImpl::findShallowUtf8(std::uint16_t tid, std::uint16_t vid, const std::string& text)
{
    SetupModel* m = model();
    if (!store_ || !m)
        return nullptr;
    SetupItemPtr found;
    if (ReferenceIndex* index = m->referenceIndex(); index && index->findChild(*this, tid, vid, text, found))
        return found;
    return m->itemForStoreItem(CBX_findShallowUtf8(store_, tid, vid, text.c_str()));
}

SetupItemPtr SetupItemImpl::findShallowUtf16(std::uint16_t tid, std::uint16_t vid, const vork::String& text)
{
    SetupModel* m = model();
    if (!store_ || !m)
        return nullptr;
    SetupItemPtr found;
    if (ReferenceIndex* index = m->referenceIndex();
        index && index->findChild(*this, tid, vid, vork::toUtf8(text), found))
        return found;
    const std::u16string wide = clbrn::toStoreUtf16(text);
    return m->itemForStoreItem(CBX_findShallowUtf16(store_, tid, vid, wide.c_str()));
}

SetupItemPtr SetupItemImpl::findUtf8(std::uint16_t tid, std::uint16_t vid, const std::string& text)
{
    SetupModel* m = model();
    return store_ && m ? m->itemForStoreItem(CBX_findUtf8(store_, tid, vid, text.c_str())) : nullptr;
}

SetupItemPtr SetupItemImpl::findUtf16(std::uint16_t tid, std::uint16_t vid, const vork::String& text)
{
    SetupModel* m = model();
    if (!store_ || !m)
        return nullptr;
    const std::u16string wide = clbrn::toStoreUtf16(text);
    return m->itemForStoreItem(CBX_findUtf16(store_, tid, vid, wide.c_str()));
}

SetupItemPtr SetupItemImpl::appendCopyOf(StoreItem* storeItem)
{
    requireValid();
    SetupModel* m = model();
    const auto tid = static_cast<std::uint16_t>(storeItem ? CBX_getTid(storeItem, nullptr) : 0);
    if (!m || tid == 0)
        throw vork::InternalException("SetupModel::appendCopyOf failed");
    const int first = childCount(tid);
    SetupGroupPtr group = childGroup(tid, true);
    if (!m->copyStoreItem(store_, storeItem))
        throw vork::InternalException("SetupModel::appendCopyOf failed");
    const int last = static_cast<int>(CBX_getItemCount(store_, tid)) - 1;
    static_cast<SetupGroupImpl*>(group.get())->loadRange(first, last);
    return childItem(tid, first);
}

void SetupItemImpl::copyContentsFrom(StoreItem* storeItem)
{
    requireValid();
    if (!storeItem)
        return;
    SetupItemAdaptor source(storeItem);
    std::vector<std::uint16_t> vids;
    source.getVids(vids);
    for (std::uint16_t vid : vids) {
        const std::vector<std::uint8_t> bytes = source.getBytes(vid);
        insertValue(vid, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }
    std::vector<std::uint16_t> tids(CBX_getTypeList(storeItem, nullptr, 0));
    if (!tids.empty())
        tids.resize(CBX_getTypeList(storeItem, tids.data(), static_cast<std::uint32_t>(tids.size())));
    for (std::uint16_t tid : tids) {
        const std::uint32_t n = CBX_getItemCount(storeItem, tid);
        for (std::uint32_t i = 0; i < n; ++i)
            appendCopyOf(CBX_getItem(storeItem, tid, i));
    }
}

void SetupItemImpl::copyTo(StoreItem* storeItem)
{
    requireValid();
    if (storeItem)
        CBX_copyItem(store_, storeItem);
}

void SetupItemImpl::copyValuesFrom(SetupItem& other)
{
    requireValid();
    if (!other.isValid())
        throw vork::ObjectExpiredException();
    std::vector<std::uint16_t> vids;
    other.getVids(vids);
    for (std::uint16_t vid : vids) {
        const std::vector<std::uint8_t> bytes = other.getBytes(vid);
        insertValue(vid, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }
}

void SetupItemImpl::copyFrom(SetupItem& other)
{
    copyValuesFrom(other);
    std::vector<std::uint16_t> tids;
    other.childTids(tids);
    for (std::uint16_t tid : tids) {
        SetupGroupPtr theirs = other.childGroup(tid, false);
        if (!theirs)
            continue;
        const int n = theirs->size();
        for (int i = 0; i < n; ++i) {
            SetupItemPtr child = theirs->item(i);
            SetupItemPtr mine = childGroup(tid, true)->insert(-1);
            if (child && mine)
                mine->copyFrom(*child);
        }
    }
}

void SetupItemImpl::childTids(std::vector<std::uint16_t>& out)
{
    out.clear();
    if (!store_)
        return;
    out.resize(CBX_getTypeList(store_, nullptr, 0));
    if (!out.empty())
        out.resize(CBX_getTypeList(store_, out.data(), static_cast<std::uint32_t>(out.size())));
}

void SetupItemImpl::referrers(std::vector<SetupItemPtr>& out)
{
    out.clear();
    requireValid();
    SetupModel* m = model();
    if (m && m->referenceIndex())
        m->referenceIndex()->referrers(*this, out);
}

bool SetupItemImpl::isValueEqual(std::uint16_t vid, SetupItem& other)
{
    requireValid();
    if (!other.isValid())
        throw vork::ObjectExpiredException();
    return CBX_isValueEqual(vid, store_, other.storeItem());
}

bool SetupItemImpl::areValuesEqual(SetupItem& other)
{
    requireValid();
    if (!other.isValid())
        throw vork::ObjectExpiredException();
    return CBX_areValuesEqual(store_, other.storeItem());
}

bool SetupItemImpl::isEqual(SetupItem& other)
{
    return areValuesEqual(other) && deepCompareItems(store_, other.storeItem());
}

bool SetupItemImpl::isSubtreeEqual(SetupItem& other)
{
    requireValid();
    if (!other.isValid())
        throw vork::ObjectExpiredException();
    return deepCompareItems(store_, other.storeItem());
}

std::uint64_t SetupItemImpl::getValueHash(std::uint16_t vid)
{
    return store_ ? CBX_getValueHash(store_, vid) : 0;
}

int SetupItemImpl::childCount(std::uint16_t tid)
{
    const SetupGroupImpl* g = findGroup(tid);
    return g ? g->size() : 0;
}

SetupItemPtr SetupItemImpl::childItem(std::uint16_t tid, int index)
{
    SetupGroupImpl* g = findGroup(tid);
    return g ? g->item(index) : nullptr;
}

SetupItemPtr SetupItemImpl::insertChild(std::uint16_t tid, int index)
{
    return childGroup(tid, true)->insert(index);
}

void SetupItemImpl::removeChild(std::uint16_t tid, int index)
{
    if (SetupGroupImpl* g = findGroup(tid))
        g->remove(index);
}

bool SetupItemImpl::isPredefined(const std::string& name)
{
    if (getValueT<std::uint8_t>(VID_PREDEFINED, 0) != 0)
        return true;
    return group_ && group_->model() && setup().isReservedChannelName(name);
}

// The store moves a retyped item to the end of the other type's group.
void SetupItemImpl::retype(std::uint16_t tid)
{
    SetupGroupImpl* own = group_;
    if (!own || own->tid() == tid)
        return;
    if (SetupModel* m = model())
        m->noteReshaped();
    CBX_changeTid(store_, tid);
    SetupItemImpl* parent = own->parentImpl();
    if (!parent) {
        own->setTid(tid);
        return;
    }
    vork::RCPtr<SetupGroupImpl> keep(own);
    auto& groups = parent->groups_;
    groups.erase(std::find(groups.begin(), groups.end(), keep));
    if (SetupGroupImpl* other = parent->findGroup(tid)) {
        vork::RCPtr<SetupItemImpl> self(this);
        own->items_.clear();
        group_ = other;
        other->items_.push_back(self);
        return;
    }
    own->setTid(tid);
    auto it = std::lower_bound(groups.begin(), groups.end(), tid,
        [](const vork::RCPtr<SetupGroupImpl>& g, std::uint16_t t) { return g->tid() < t; });
    groups.insert(it, keep);
}

void SetupItemImpl::createGroups(std::vector<std::uint16_t>& scratch)
{
    if (!groups_.empty())
        throw vork::InternalException("SetupItemImpl: Can't load into an existing structure.");
    if (tid() == TID_REFERENCE)
        if (SetupModel* m = model(); m && m->referenceIndex())
            m->referenceIndex()->update(*this);
    childTids(scratch);
    std::sort(scratch.begin(), scratch.end());
    scratch.erase(std::unique(scratch.begin(), scratch.end()), scratch.end());
    groups_.reserve(scratch.size());
    for (std::uint16_t t : scratch)
        groups_.push_back(vork::RCPtr<SetupGroupImpl>(new SetupGroupImpl(model(), this, t)));
}

void SetupItemImpl::load(std::vector<std::uint16_t>& scratch)
{
    if (!groups_.empty())
        throw vork::InternalException("SetupItemImpl: Can't load into an existing structure.");
    // preorder with an explicit stack, the order a recursive load would take
    std::vector<SetupItemImpl*> pending { this };
    std::vector<SetupItemImpl*> children;
    while (!pending.empty()) {
        SetupItemImpl* item = pending.back();
        pending.pop_back();
        item->createGroups(scratch);
        children.clear();
        for (auto& g : item->groups_) {
            const auto n = static_cast<int>(CBX_getItemCount(item->store_, g->tid()));
            bury(g->items_);
            g->items_.reserve(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) {
                vork::RCPtr<SetupItemImpl> child = g->wrap(i);
                if (!child)
                    throw vork::InternalException("SetupGroupImpl::load openItem failure");
                g->items_.push_back(child);
                children.push_back(child.get());
            }
        }
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

void SetupItemImpl::expire()
{
    SetupModel* m = model();
    ReferenceIndex* index = m ? m->referenceIndex() : nullptr;
    std::vector<SetupItemImpl*> pending { this };
    while (!pending.empty()) {
        SetupItemImpl* item = pending.back();
        pending.pop_back();
        if (item->entry_) {
            if (index)
                index->remove(*item);
            item->entry_.reset();
        }
        item->resolved_.clear();
        item->store_ = nullptr;
        for (auto& g : item->groups_)
            for (auto& child : g->items_)
                if (child && child->store_)
                    pending.push_back(child.get());
    }
}

void SetupItemImpl::detach()
{
    std::vector<SetupItemImpl*> pending { this };
    while (!pending.empty()) {
        SetupItemImpl* item = pending.back();
        pending.pop_back();
        item->entry_.reset();
        item->resolved_.clear();
        item->store_ = nullptr;
        for (auto& g : item->groups_) {
            g->detach();
            for (auto& child : g->items_)
                if (child)
                    pending.push_back(child.get());
        }
    }
}

// --- SetupGroupImpl

SetupGroupImpl::SetupGroupImpl(SetupModel* model, SetupItemImpl* parent, std::uint16_t tid)
    : model_(model)
    , parent_(parent)
    , tid_(tid)
{
}

SetupGroupImpl::~SetupGroupImpl()
{
    for (auto& item : items_)
        if (item && item->group_ == this)
            item->forgetGroup();
    bury(items_);
}

Setup& SetupGroupImpl::setup() const
{
    if (!model_)
        throw vork::InternalException("Invalid setup pointer");
    return *model_;
}

SetupItemPtr SetupGroupImpl::parentItem() const
{
    return SetupItemPtr(parent_);
}

void SetupGroupImpl::notify(const SetupNodeEvent& event)
{
    passUp(this, event);
}

// Delivery walks up the ancestors in a loop (trees may be thousands of levels deep): each group, then
// its parent item, then that item's group, up to the root group.
void SetupGroupImpl::passUp(SetupGroupImpl* start, const SetupNodeEvent& event)
{
    vork::RCPtr<SetupGroupImpl> group(start);
    while (group) {
        vork::RCPtr<SetupItemImpl> parent(group->parent_);
        if (!parent || parent->isValid())
            group->listeners_.dispatch([&](SetupNodeListener* l) { l->onNodeEvent(event); });
        if (!parent)
            return;
        if (parent->isValid())
            parent->listeners_.dispatch([&](SetupNodeListener* l) { l->onNodeEvent(event); });
        group.reset(parent->group_);
    }
}

void SetupGroupImpl::raise(std::uint32_t flags)
{
    SetupNodeEvent event(this, flags);
    if (model_)
        model_->raiseEvent(event);
    else
        notify(event);
}

StoreItem* SetupGroupImpl::parentStore() const
{
    return parent_ ? parent_->storeItem() : nullptr;
}

vork::RCPtr<SetupItemImpl> SetupGroupImpl::wrap(int index)
{
    StoreItem* parent = parentStore();
    if (!parent || index < 0 || static_cast<std::uint32_t>(index) >= CBX_getItemCount(parent, tid_))
        return nullptr;
    StoreItem* child = CBX_getItem(parent, tid_, static_cast<std::uint32_t>(index));
    if (!child)
        return nullptr;
    return vork::RCPtr<SetupItemImpl>(new SetupItemImpl(this, child));
}

int SetupGroupImpl::indexOf(const SetupItemImpl* item) const
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item)
            return static_cast<int>(i);
    return -1;
}

SetupItemImpl* SetupGroupImpl::itemImpl(int index) const
{
    return index >= 0 && index < size() ? items_[static_cast<std::size_t>(index)].get() : nullptr;
}

SetupItemPtr SetupGroupImpl::item(int index)
{
    if (index < 0 || index >= size())
        return nullptr;
    auto& entry = items_[static_cast<std::size_t>(index)];
    if (!entry) {
        entry = wrap(index);
        if (entry) {
            std::vector<std::uint16_t> scratch;
            entry->load(scratch);
        }
    }
    return SetupItemPtr(entry.get());
}

SetupItemPtr SetupGroupImpl::insert(int index)
{
    StoreItem* parent = parentStore();
    if (!model_ || !parent)
        return nullptr;
    const int n = size();
    StoreItem* created = model_->appendItem(parent, tid_);
    if (!created)
        return nullptr;
    int at = index < 0 || index > n ? n : index;
    if (at != n && !model_->moveItem(created, at))
        at = n;
    StoreItem* store = CBX_getItem(parent, tid_, static_cast<std::uint32_t>(at));
    vork::RCPtr<SetupItemImpl> item(new SetupItemImpl(this, store));
    items_.insert(items_.begin() + at, item);
    model_->noteAddedItem(*item);
    if (tid_ == TID_REFERENCE && parent_)
        parent_->noteWritten(); // its references resolve anew
    raise(NodeInserted);
    return SetupItemPtr(item.get());
}

// The item is expired before its store item goes; when the store refuses, the group is put back in
// step with the store (the refusal restored the store item as a new one).
void SetupGroupImpl::remove(int index)
{
    if (index < 0 || index >= size() || !model_)
        return;
    vork::RCPtr<SetupItemImpl> item(items_[static_cast<std::size_t>(index)]);
    StoreItem* parent = parentStore();
    if (item)
        item->expire();
    items_.erase(items_.begin() + index);
    try {
        model_->deleteItem(parent, tid_, index);
    } catch (...) {
        resync();
        throw;
    }
    if (item)
        item->raise(NodeRemoved);
    raise(NodeRemoved);
}

void SetupGroupImpl::clear()
{
    if (items_.empty() || !model_)
        return;
    std::vector<vork::RCPtr<SetupItemImpl>> removed;
    removed.swap(items_);
    for (auto& item : removed)
        if (item)
            item->expire();
    StoreItem* parent = parentStore();
    try {
        model_->deleteItems(parent, tid_);
    } catch (...) {
        resync();
        throw;
    }
    if (parent && CBX_getItemCount(parent, tid_) != 0)
        resync();
    for (auto& item : removed)
        if (item)
            item->raise(NodeRemoved);
    raise(NodeRemoved);
}

SetupItemPtr SetupGroupImpl::insertCopyOf(StoreItem* storeItem)
{
    if (!storeItem || CBX_getTid(storeItem, nullptr) != tid_)
        throw vork::Exception(vork::translate("Can't insert item of the wrong TID into a group."));
    if (!parent_)
        throw vork::InternalException("SetupModel::appendCopyOf failed");
    return parent_->appendCopyOf(storeItem);
}

void SetupGroupImpl::load(std::vector<std::uint16_t>& scratch)
{
    StoreItem* parent = parentStore();
    const int n = parent ? static_cast<int>(CBX_getItemCount(parent, tid_)) : 0;
    bury(items_);
    for (int i = 0; i < n; ++i) {
        vork::RCPtr<SetupItemImpl> child = wrap(i);
        if (!child)
            throw vork::InternalException("SetupGroupImpl::load openItem failure");
        items_.push_back(child);
        child->load(scratch);
    }
}

void SetupGroupImpl::loadRange(int first, int last)
{
    StoreItem* parent = parentStore();
    if (!parent || first < 0 || first > size() || last < first)
        return;
    // whole subtrees arrive without events of their own
    if (model_)
        model_->noteReshaped();
    std::vector<std::uint16_t> scratch;
    for (int i = first; i <= last; ++i) {
        vork::RCPtr<SetupItemImpl> child = wrap(i);
        if (!child)
            break;
        items_.insert(items_.begin() + i, child);
        child->load(scratch);
    }
    raise(NodeInserted);
}

void SetupGroupImpl::expireRange(int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, size() - 1);
    if (first > last)
        return;
    std::vector<vork::RCPtr<SetupItemImpl>> removed(items_.begin() + first, items_.begin() + last + 1);
    for (auto& item : removed)
        if (item)
            item->expire();
    items_.erase(items_.begin() + first, items_.begin() + last + 1);
    for (auto& item : removed)
        if (item)
            item->raise(NodeRemoved);
    raise(NodeRemoved);
}

void SetupGroupImpl::reorder(int from, int to)
{
    if (from < 0 || to < 0 || from >= size() || to >= size() || from == to)
        return;
    auto first = items_.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    raise(NodeMoved);
}

void SetupGroupImpl::resync()
{
    std::vector<vork::RCPtr<SetupItemImpl>> old;
    old.swap(items_);
    for (auto& item : old)
        if (item && item->isValid())
            item->expire();
    std::vector<std::uint16_t> scratch;
    load(scratch);
    raise(NodeRemoved | NodeInserted);
}

void SetupGroupImpl::detach()
{
    model_ = nullptr;
}
