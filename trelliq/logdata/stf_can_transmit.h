// The CAN transmit definitions a native log keeps under its log item: per CAN channel the messages
// the logger sends, their signals and each signal's named bit masks. Every object stays linked to
// its stored item through a bookmark; the lists are list models. Nothing here sends frames.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <sstream>

#include "calbrin/calbrin.h"
#include "vork/model/field_traits.h"
#include "vork/model/list_model.h"

namespace zdm {

/// A bookmark of an item together with a reference on the item's session.
class BookmarkRef
{
public:
    BookmarkRef() = default;
    BookmarkRef(const BookmarkRef&) = delete;
    BookmarkRef& operator=(const BookmarkRef&) = delete;
    ~BookmarkRef();

    /// Links to item (null unlinks), holding its session.
    void set(StoreItem* item);
    /// The linked item; null when unlinked or when the item is gone.
    StoreItem* item() const;
    /// Forgets the bookmark; the session stays held.
    void unlink();
    /// Unlinks, then deletes the item with its subtree when it still exists.
    void deleteItem();
    bool isLinked() const { return bookmark_ >= 0; }
    std::int32_t bookmark() const { return bookmark_; }

private:
    StoreSession* session_ = nullptr;
    std::int32_t bookmark_ = -1;
};

/// One column whose display text is the element's address as a wide stream writes it (lists of
/// shared objects; kind 6 follows kind 5, other kinds are empty).
template <class P> class CanTxPointerTraits : public vork::FieldTraits<P>
{
public:
    CanTxPointerTraits()
    {
        this->addField(vork::String()).displayText = [](const P& element, const vork::ModelIndex&) {
            std::wostringstream text;
            text << static_cast<const void*>(element.get());
            return vork::String(text.str());
        };
    }
};

/// A list model of shared objects with case-insensitive sorting by display text.
template <class T, class Traits> class CanTxList : public vork::DequeModel<std::shared_ptr<T>, Traits>
{
public:
    /// Order 1 ascending, 2 descending, by the display text ignoring case; anything else: nothing.
    void sort(int order);
    /// Moves the element at from to position to (the others shift) and announces the change.
    void move(int from, int to)
    {
        if (!this->validRow(from) || !this->validRow(to) || from == to)
            return;
        this->moveElement(from, to);
        this->notifyAllChanged();
    }
};

class CanTxSubSignal;
class CanTxSignal;
class CanTxMessage;

using CanTxSubSignalPtr = std::shared_ptr<CanTxSubSignal>;
using CanTxSignalPtr = std::shared_ptr<CanTxSignal>;
using CanTxMessagePtr = std::shared_ptr<CanTxMessage>;

/// Column text kind 5: the signal's name; kind 6: its bit-mask list text.
class CanTxSignalModelTraits : public vork::FieldTraits<CanTxSignalPtr>
{
public:
    CanTxSignalModelTraits();
};

using CanTxSubSignalList = CanTxList<CanTxSubSignal, CanTxPointerTraits<CanTxSubSignalPtr>>;
using CanTxSignalList = CanTxList<CanTxSignal, CanTxSignalModelTraits>;
using CanTxMessageList = CanTxList<CanTxMessage, CanTxPointerTraits<CanTxMessagePtr>>;

class CanTxSubSignalBase
{
public:
    vork::String name;
    std::uint64_t mask = 0;
};

/// A named bit mask of a signal.
class CanTxSubSignal : public CanTxSubSignalBase
{
public:
    /// A linked bit mask takes its stored item with it.
    virtual ~CanTxSubSignal();
    void load(StoreItem* item);
    void save(StoreItem* item);
    void unlink() { link.unlink(); }
    /// "0x%0: %1": the mask in upper-case hexadecimal (2, 4, 8 or 16 digits) and the name.
    vork::String text() const;

    BookmarkRef link;
};

class CanTxSignalBase
{
public:
    vork::String name;
    std::uint16_t number = 0;
    std::uint8_t startBit = 0;
    std::uint8_t length = 0;
    std::uint8_t dataType = 1;
    bool littleEndian = false;
};

class CanTxSignal : public CanTxSignalBase
{
public:
    virtual ~CanTxSignal();
    void load(StoreItem* item);
    void save(StoreItem* item);
    void unlink();
    /// The texts of the bit masks joined by CR LF.
    vork::String bitMaskText() const;

    CanTxSubSignalList bitMasks;
    BookmarkRef link;
};

class CanTxMessage
{
public:
    virtual ~CanTxMessage();
    void load(StoreItem* item);
    void save(StoreItem* item);
    void unlink();
    /// "0x" and the identifier in upper-case hexadecimal: 3 digits, 8 for an extended identifier.
    vork::String identifierText() const;

    std::uint32_t identifier = 0; ///< bits 0-28; bit 29 marks an extended identifier
    std::uint8_t dataLength = 0;
    std::uint16_t period = 100; ///< milliseconds
    CanTxSignalList signalList;
    BookmarkRef link;
};

class CanTxChannel
{
public:
    virtual ~CanTxChannel();
    void load(StoreItem* item);
    void save(StoreItem* item);
    void unlink();

    std::uint8_t index = 0;
    CanTxMessageList messages;
    BookmarkRef link;
};

using CanTxChannelPtr = std::shared_ptr<CanTxChannel>;

class CanTxDefinitions
{
public:
    CanTxDefinitions() = default;
    CanTxDefinitions(const CanTxDefinitions&) = delete;
    CanTxDefinitions& operator=(const CanTxDefinitions&) = delete;
    /// Unlinks first: the stored items stay.
    ~CanTxDefinitions();

    /// Replaces the tree with the definitions stored under the log item.
    void load(StoreItem* logItem);
    /// Writes the tree back; channels, messages, signals and masks without an item get a new one
    /// and are linked to it.
    void save(StoreItem* logItem);
    void unlinkAll();
    /// Unlinks and drops every channel; the stored items stay.
    void clear();
    /// The channel of an index, created (empty, unlinked) when missing.
    CanTxChannelPtr& channel(std::uint8_t index);

    bool enabled = false;
    std::map<std::uint8_t, CanTxChannelPtr> channels;
};

} // namespace zdm
