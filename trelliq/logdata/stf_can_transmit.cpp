// CAN transmit definitions of a native log: loading, saving and the store links of the tree.
#include "trelliq/logdata/stf_can_transmit.h"

#include <algorithm>

#include "trelliq/logdata/stf_file.h"
#include "trelliq/logdata/stf_items.h"
#include "setupvocab/vocabulary.h"

namespace zdm {

using stf::readFixed;
using stf::readFixedOr;
using stf::readText;
using stf::writeFixed;
using stf::writeText;

namespace {

/// Child tid of parent at position i: the object's own item when it is linked, else a new child it
/// is linked to; then moved to position i of its siblings. Null when no item can be had.
StoreItem* itemAt(StoreItem* parent, std::uint32_t tid, BookmarkRef& link, std::uint32_t i)
{
    // Finding the child through its bookmark, not its position, lets repeated saves reuse the same
    // item instead of adding duplicates.
    StoreItem* item = link.item();
    if (item == nullptr) {
        if (CBX_appendItems(parent, tid, 1) != 0)
            return nullptr;
        // Appending puts the new child last among its type, hence count - 1.
        item = CBX_getItem(parent, tid, CBX_getItemCount(parent, tid) - 1);
        if (item == nullptr)
            return nullptr;
        link.set(item);
    }
    // Callers go through their list with i rising from 0, so after each step the first i + 1
    // siblings are in list order. Stored A, B, C with list C, A, B: moving C to 0 already gives C,
    // A, B.
    CBX_moveItem(item, i);
    return item;
}

template <class List, class Load> void loadChildren(StoreItem* item, std::uint32_t tid, List& list, Load make)
{
    const std::uint32_t count = CBX_getItemCount(item, tid);
    for (std::uint32_t i = 0; i < count; ++i) {
        auto element = make();
        // The element is loaded, and linked to its item, before it joins the list, so a notified
        // view never sees it half filled.
        element->load(CBX_getItem(item, tid, i));
        list.append(element);
        list.notifyAllChanged();
    }
}

} // namespace

// ---- BookmarkRef

BookmarkRef::~BookmarkRef()
{
    if (session_ != nullptr) {
        // The bookmark belongs to the session and is removed while the reference still holds it.
        // The item itself stays; only deleteItem removes it.
        if (bookmark_ >= 0)
            CBX_removeBookmark(session_, bookmark_);
        CBX_remRefCount(session_);
    }
}

void BookmarkRef::set(StoreItem* item)
{
    if (session_ != nullptr && bookmark_ >= 0)
        CBX_removeBookmark(session_, bookmark_);
    bookmark_ = -1;
    StoreSession* session = item != nullptr ? CBX_getItemSession(item) : nullptr;
    // The new session is referenced before the old one is released. When both are the same and
    // this is the last reference, the count goes 1, 2, 1 instead of touching 0.
    if (session != nullptr)
        CBX_addRefCount(session);
    if (session_ != nullptr)
        CBX_remRefCount(session_);
    session_ = session;
    if (item != nullptr) {
        const std::int32_t number = CBX_createBookmark(item);
        // Numbers of 0 or below count as failure and become -1, after which item() returns null.
        bookmark_ = number > 0 ? number : -1;
    }
}

StoreItem* BookmarkRef::item() const
{
    return session_ != nullptr && bookmark_ >= 0 ? CBX_getBookmark(session_, bookmark_) : nullptr;
}

void BookmarkRef::unlink()
{
    if (session_ != nullptr && bookmark_ >= 0)
        CBX_removeBookmark(session_, bookmark_);
    // Only the bookmark goes; the session reference stays until set or the destructor. Since
    // item() is null from now on, a later deleteItem does nothing and the stored item survives.
    bookmark_ = -1;
}

void BookmarkRef::deleteItem()
{
    // Fetched before unlink, which would make item() return null.
    StoreItem* target = item();
    if (target == nullptr)
        return;
    unlink();
    // An item without a parent, such as a root, is left alone.
    if (CBX_getParent(target) != nullptr)
        CBX_deleteItem(target);
}

// ---- lists

template <class T, class Traits> void CanTxList<T, Traits>::sort(int order)
{
    if (order != 1 && order != 2)
        return;
    auto& elements = this->elements_;
    const Traits& traits = this->traits();
    const auto key = [&](const std::shared_ptr<T>& e) { return traits.text(e, vork::ModelIndex(0, 0), 5); };
    // The elements themselves are reordered, not a row map, so the next save moves the stored
    // items into this order through itemAt.
    std::sort(elements.begin(), elements.end(), [&](const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
        const int c = key(a).CmpNoCase(key(b));
        return order == 1 ? c < 0 : c > 0;
    });
    this->notifyAllChanged();
}

// sort is defined in this source file, so each list type that uses it from elsewhere needs an
// explicit instantiation here or linking fails.
template class CanTxList<CanTxSubSignal, CanTxPointerTraits<CanTxSubSignalPtr>>;
template class CanTxList<CanTxSignal, CanTxSignalModelTraits>;
template class CanTxList<CanTxMessage, CanTxPointerTraits<CanTxMessagePtr>>;

CanTxSignalModelTraits::CanTxSignalModelTraits()
{
    Field& field = addField(vork::String());
    field.displayText = [](const CanTxSignalPtr& s, const vork::ModelIndex&) { return s->name; };
    field.altText = [](const CanTxSignalPtr& s, const vork::ModelIndex&) { return s->bitMaskText(); };
}

// ---- bit masks

CanTxSubSignal::~CanTxSubSignal()
{
    // Destroying a mask also deletes its stored item, so dropping the last pointer to it removes
    // it from the log. To discard just the object, call unlink first. Signals, messages and
    // channels work the same way.
    link.deleteItem();
}

void CanTxSubSignal::load(StoreItem* item)
{
    link.set(item);
    name = readText(item, VID_NAME);
    mask = readFixedOr<std::uint64_t>(item, VID_BITMASK_64, 0);
}

void CanTxSubSignal::save(StoreItem* item)
{
    writeText(item, VID_NAME, name);
    writeFixed<std::uint64_t>(item, VID_BITMASK_64, mask);
}

vork::String CanTxSubSignal::text() const
{
    // The width is rounded up to 2, 4, 8 or 16 digits. Mask 0x1F0 is not below 0x100 but is below
    // 0x10000, so with the name "Gear" it reads "0x01F0: Gear".
    const int digits = mask < 0x100 ? 2 : mask < 0x10000 ? 4 : mask < 0x100000000ull ? 8 : 16;
    const vork::String hex = vork::String::Format("%0*llX", digits, static_cast<unsigned long long>(mask));
    return "0x" + hex + ": " + name;
}

// ---- signals

CanTxSignal::~CanTxSignal()
{
    link.deleteItem();
}

void CanTxSignal::load(StoreItem* item)
{
    // Expects a fresh signal, as loadChildren supplies. On a loaded one, clear() could destroy
    // masks that are still linked and so delete their stored items.
    bitMasks.clear();
    link.set(item);
    name = readText(item, VID_NAME);
    number = readFixedOr<std::uint16_t>(item, VID_IDNUM, 0);
    startBit = readFixedOr<std::uint8_t>(item, VID_CAN_DBC_START_BIT, 0);
    length = readFixedOr<std::uint8_t>(item, VID_CAN_DBC_LENGTH, 0);
    dataType = readFixedOr<std::uint8_t>(item, VID_CAN_DBC_DATA_TYPE, 0);
    littleEndian = readFixedOr<std::uint8_t>(item, VID_LITTLE_ENDIAN, 0) != 0;
    loadChildren(item, TID_ALIAS, bitMasks, [] { return std::make_shared<CanTxSubSignal>(); });
}

void CanTxSignal::save(StoreItem* item)
{
    writeText(item, VID_NAME, name);
    writeFixed<std::uint16_t>(item, VID_IDNUM, number);
    writeFixed<std::uint8_t>(item, VID_CAN_DBC_START_BIT, startBit);
    writeFixed<std::uint8_t>(item, VID_CAN_DBC_LENGTH, length);
    writeFixed<std::uint8_t>(item, VID_CAN_DBC_DATA_TYPE, dataType);
    writeFixed<std::uint8_t>(item, VID_LITTLE_ENDIAN, littleEndian ? 1 : 0);
    // Masks removed earlier have already deleted their items in their destructor, so only the
    // remaining ones need writing.
    for (int i = 0; i < bitMasks.size(); ++i)
        if (StoreItem* target = itemAt(item, TID_ALIAS, bitMasks.at(i)->link, static_cast<std::uint32_t>(i)))
            bitMasks.at(i)->save(target);
}

void CanTxSignal::unlink()
{
    link.unlink();
    // The masks need this too: each has its own link and would otherwise delete its own item when
    // destroyed.
    for (const CanTxSubSignalPtr& mask : bitMasks.elements())
        mask->unlink();
}

vork::String CanTxSignal::bitMaskText() const
{
    vork::String text;
    for (int i = 0; i < bitMasks.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += bitMasks.at(i)->text();
    }
    return text;
}

// ---- messages

CanTxMessage::~CanTxMessage()
{
    link.deleteItem();
}

void CanTxMessage::load(StoreItem* item)
{
    signalList.clear();
    std::uint32_t id = 0;
    // If no identifier can be read, the member keeps the value it had.
    if (stf::File::readCanId(item, id))
        identifier = id;
    dataLength = readFixedOr<std::uint8_t>(item, VID_CAN_DLC, 0);
    period = readFixedOr<std::uint16_t>(item, VID_MILLISECS, 0);
    link.set(item);
    loadChildren(item, TID_SIGNAL, signalList, [] { return std::make_shared<CanTxSignal>(); });
}

void CanTxMessage::save(StoreItem* item)
{
    // Built anew from the identifier on each save; load does not read it back.
    writeText(item, VID_NAME, "Message: " + identifierText());
    stf::File::writeCanId(item, identifier);
    writeFixed<std::uint8_t>(item, VID_CAN_DLC, dataLength);
    writeFixed<std::uint16_t>(item, VID_MILLISECS, period);
    for (int i = 0; i < signalList.size(); ++i)
        if (StoreItem* target = itemAt(item, TID_SIGNAL, signalList.at(i)->link, static_cast<std::uint32_t>(i)))
            signalList.at(i)->save(target);
}

void CanTxMessage::unlink()
{
    link.unlink();
    for (const CanTxSignalPtr& signal : signalList.elements())
        signal->unlink();
}

vork::String CanTxMessage::identifierText() const
{
    // Bit 29 marks an extended identifier and is masked off for display. 0x20000123 gives
    // "0x00000123", while plain 0x123 gives "0x123".
    const bool extended = (identifier & (1u << 29)) != 0;
    return vork::String::Format("0x%0*X", extended ? 8 : 3, identifier & 0x1FFFFFFFu);
}

// ---- channels

CanTxChannel::~CanTxChannel()
{
    link.deleteItem();
}

void CanTxChannel::load(StoreItem* item)
{
    // A second item with the same index replaces the messages of the first; those stay stored.
    for (const CanTxMessagePtr& message : messages.elements())
        message->unlink();
    messages.clear();
    link.set(item);
    // Only the low 8 bits are kept, the same reduction CanTxDefinitions::load applies to find the
    // channel, so index stays equal to the map key.
    index = static_cast<std::uint8_t>(readFixedOr<std::uint16_t>(item, VID_IDNUM, 0));
    loadChildren(item, TID_MESSAGE, messages, [] { return std::make_shared<CanTxMessage>(); });
}

void CanTxChannel::save(StoreItem* item)
{
    // The stored index counts from 0 and the name from 1: index 0 is "CAN TX 1".
    writeText(item, VID_NAME, vork::String::Format("CAN TX %d", index + 1));
    writeFixed<std::uint16_t>(item, VID_IDNUM, index);
    for (int i = 0; i < messages.size(); ++i)
        if (StoreItem* target = itemAt(item, TID_MESSAGE, messages.at(i)->link, static_cast<std::uint32_t>(i)))
            messages.at(i)->save(target);
}

void CanTxChannel::unlink()
{
    link.unlink();
    for (const CanTxMessagePtr& message : messages.elements())
        message->unlink();
}

// ---- the tree

CanTxDefinitions::~CanTxDefinitions()
{
    // Must run before the map is destroyed; otherwise the channel destructors would delete the
    // stored definitions along with the objects.
    unlinkAll();
}

void CanTxDefinitions::load(StoreItem* logItem)
{
    // Also covers a null logItem or one without definitions: the tree ends up empty and disabled.
    clear();
    StoreItem* root = logItem != nullptr && CBX_getItemCount(logItem, TID_CAN_TRANSMIT) > 0
        ? CBX_getItem(logItem, TID_CAN_TRANSMIT, 0)
        : nullptr;
    if (root == nullptr) {
        enabled = false;
        return;
    }
    enabled = readFixedOr<std::uint8_t>(root, VID_ENABLED, 0) != 0;
    const std::uint32_t count = CBX_getItemCount(root, TID_CHANNEL);
    for (std::uint32_t i = 0; i < count; ++i) {
        StoreItem* item = CBX_getItem(root, TID_CHANNEL, i);
        const auto index = static_cast<std::uint8_t>(readFixedOr<std::uint16_t>(item, VID_IDNUM, 0));
        // channel() creates the entry or returns the existing one, so a second item with the same
        // index loads into the same object.
        channel(index)->load(item);
    }
}

void CanTxDefinitions::save(StoreItem* logItem)
{
    if (logItem == nullptr)
        return;
    if (CBX_getItemCount(logItem, TID_CAN_TRANSMIT) == 0 && CBX_appendItems(logItem, TID_CAN_TRANSMIT, 1) != 0)
        return;
    StoreItem* root = CBX_getItem(logItem, TID_CAN_TRANSMIT, 0);
    if (root == nullptr)
        return;
    writeFixed<std::uint8_t>(root, VID_ENABLED, enabled ? 1 : 0);
    // Channels are not moved into position as messages and signals are; load finds them by their
    // stored index, so their order among the items does not matter.
    for (auto& [index, channel] : channels) {
        if (!channel)
            continue;
        StoreItem* item = channel->link.item();
        if (item == nullptr) {
            // A channel made after loading gets an item of its own once, and keeps it.
            if (CBX_appendItems(root, TID_CHANNEL, 1) != 0)
                continue;
            item = CBX_getItem(root, TID_CHANNEL, CBX_getItemCount(root, TID_CHANNEL) - 1);
            if (item == nullptr)
                continue;
            channel->link.set(item);
        }
        channel->save(item);
    }
}

void CanTxDefinitions::unlinkAll()
{
    for (auto& [index, channel] : channels)
        if (channel)
            channel->unlink();
}

void CanTxDefinitions::clear()
{
    // Without unlinking first, clearing the map would destroy linked channels and so delete their
    // items from the log.
    unlinkAll();
    channels.clear();
}

CanTxChannelPtr& CanTxDefinitions::channel(std::uint8_t index)
{
    // operator[] inserts a null entry for a new index, which is filled at once, so the returned
    // reference is not null. It refers to the map's own entry, so a caller can replace or reset
    // the channel through it.
    CanTxChannelPtr& entry = channels[index];
    if (!entry) {
        entry = std::make_shared<CanTxChannel>();
        entry->index = index;
    }
    return entry;
}

} // namespace zdm
