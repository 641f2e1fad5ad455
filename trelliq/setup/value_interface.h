// Typed value access by value id: the CRTP mixin clbrn::ReadWriteValueMixin with its size-tested
// operations, the abstract ValueInterface of setup items, and SetupItemAdaptor over a bare store item.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "calbrin/calbrin.h"
#include "setupvocab/vocabulary.h"
#include "vork/base/exception.h"
#include "vork/base/string.h"
#include "vork/signals/refcount.h"
#include "vork/sys/uuid.h"
#include "vork/value/colour.h"

/// A font as setups store it: face (VID_FONT), point size (VID_FONT_POINT_SIZE, 2 bytes) and style
/// bits (VID_FONT_STYLE, 4 bytes; absent means 0).
struct FontChoice
{
    vork::String face;
    std::uint16_t pointSize = 18;
    std::uint32_t style = 0;
};

using ColourRgba = vork::ColourRgba<std::uint8_t>;

namespace clbrn {

/// Converts between vork::String and the store's UTF-16 text.
std::u16string toStoreUtf16(const vork::String& text);
vork::String fromStoreUtf16(const std::u16string& text);

/// Typed operations over the byte-level primitives of Derived (getValue, insertValue, vidSize, ...).
/// The size tests throw vork::InternalException and write nothing.
template <class Derived> class ReadWriteValueMixin
{
public:
    /// Writes a value whose width the id fixes to sizeof(T).
    template <class T> bool insertValueT(std::uint16_t vid, const T& value)
    {
        if (self().vidSize(vid, 0) != sizeof(T))
            throw vork::InternalException("ValueInterface::insertValueT: incorrect sizeof");
        return self().insertValue(vid, &value, sizeof(T));
    }

    /// Reads a value whose width the id fixes to sizeof(T); false when absent.
    template <class T> bool getValueTP(std::uint16_t vid, T* out)
    {
        if (self().vidSize(vid, 0) != sizeof(T))
            throw vork::InternalException("ValueInterface::getValueTP: incorrect sizeof");
        return self().getValue(vid, out, sizeof(T));
    }

    /// The value, or the default when absent; no size test.
    template <class T> T getValueT(std::uint16_t vid, T fallback, bool* found = nullptr)
    {
        T value = fallback;
        const bool ok = self().getValue(vid, &value, sizeof(T));
        if (found)
            *found = ok;
        return ok ? value : fallback;
    }

    /// Writes only when the stored value is absent or differs; false when nothing was written.
    template <class T> bool insertValueIfChangedT(std::uint16_t vid, const T& value)
    {
        if (self().vidSize(vid, 0) != sizeof(T))
            throw vork::InternalException("ValueInterface::getValueTP: incorrect sizeof");
        T current {};
        if (self().getValue(vid, &current, sizeof(T)) && std::memcmp(&current, &value, sizeof(T)) == 0)
            return false;
        return insertValueT<T>(vid, value);
    }

    /// The stored bytes; false when none were read.
    bool getBytes(std::uint16_t vid, std::vector<std::uint8_t>& out)
    {
        out.resize(self().getValueSize(vid));
        if (out.empty())
            return false;
        return self().getValue(vid, out.data(), static_cast<std::uint32_t>(out.size()));
    }
    std::vector<std::uint8_t> getBytes(std::uint16_t vid)
    {
        std::vector<std::uint8_t> out;
        getBytes(vid, out);
        return out;
    }

    /// An empty array deletes the value.
    bool insertBytes(std::uint16_t vid, const std::vector<std::uint8_t>& bytes)
    {
        if (bytes.empty())
            return self().deleteValue(vid);
        return self().insertValue(vid, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }

    /// A text value read as UTF-16; false (and empty text) when absent.
    bool getString(std::uint16_t vid, vork::String& out)
    {
        std::u16string wide;
        const bool ok = self().getUtf16(vid, wide);
        out = fromStoreUtf16(wide);
        return ok;
    }
    vork::String getString(std::uint16_t vid)
    {
        vork::String out;
        getString(vid, out);
        return out;
    }

    bool insertUtf16(std::uint16_t vid, const vork::String& text)
    {
        const std::u16string wide = toStoreUtf16(text);
        return self().insertUtf16(vid, wide.c_str());
    }

    /// VID_UUID_STR := 32 upper-case hexadecimal digits of the bytes in memory order, and a zero.
    bool setUuid(const vork::Uuid& id)
    {
        char hex[33];
        vork::uuidToHex(id.data(), hex);
        return self().insertValue(VID_UUID_STR, hex, 33);
    }

    FontChoice getFont()
    {
        FontChoice font;
        getString(VID_FONT, font.face);
        font.pointSize = getValueT<std::uint16_t>(VID_FONT_POINT_SIZE, 18);
        font.style = getValueT<std::uint32_t>(VID_FONT_STYLE, 0);
        return font;
    }
    /// Face and point size; a zero style deletes VID_FONT_STYLE.
    void setFont(const FontChoice& font)
    {
        insertUtf16(VID_FONT, font.face);
        insertValueT<std::uint16_t>(VID_FONT_POINT_SIZE, font.pointSize);
        if (font.style != 0)
            insertValueT<std::uint32_t>(VID_FONT_STYLE, font.style);
        else
            self().deleteValue(VID_FONT_STYLE);
    }

    /// A 0x00BBGGRR value with alpha 255; the default's alpha is ignored.
    ColourRgba getColour(std::uint16_t vid, const ColourRgba& fallback)
    {
        const std::uint32_t v = getValueT<std::uint32_t>(vid, packColour(fallback));
        return ColourRgba { static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16), 255 };
    }
    /// Writes red, green and blue as 0x00BBGGRR; alpha is not stored.
    bool setColour(std::uint16_t vid, const ColourRgba& colour)
    {
        return insertValueT<std::uint32_t>(vid, packColour(colour));
    }

    static std::uint32_t packColour(const ColourRgba& c)
    {
        return std::uint32_t(c.red) | std::uint32_t(c.green) << 8 | std::uint32_t(c.blue) << 16;
    }

private:
    Derived& self() { return static_cast<Derived&>(*this); }
};

} // namespace clbrn

/// Value access of one item by value id. Reads go to the store; a setup item routes its writes
/// through the setup document (undoable, with node events).
class ValueInterface : public clbrn::ReadWriteValueMixin<ValueInterface>
{
public:
    using Mixin = clbrn::ReadWriteValueMixin<ValueInterface>;
    using Mixin::getString;
    using Mixin::insertUtf16;

    virtual ~ValueInterface();
    /// Copies the value into the buffer; true when it was found.
    virtual bool getValue(std::uint16_t vid, void* buffer, std::uint32_t size) = 0;
    virtual bool insertValue(std::uint16_t vid, const void* data, std::uint32_t size) = 0;
    virtual bool hasValue(std::uint16_t vid) = 0;
    /// The ids of the item's values in stored order; true while the item is live.
    virtual bool getVids(std::vector<std::uint16_t>& out) = 0;
    /// Width of values of the id (variable-size ids: length + 1), from the vocabulary.
    virtual std::uint32_t vidSize(std::uint16_t vid, std::uint32_t length) = 0;
    /// Size of the value stored on this item, 0 when absent.
    virtual std::uint32_t getValueSize(std::uint16_t vid) = 0;
    virtual bool isVariableSize(std::uint16_t vid) = 0;
    virtual bool isLongVariableSize(std::uint16_t vid) = 0;
    virtual bool deleteValue(std::uint16_t vid) = 0;
    /// Stores zero-terminated narrow text as raw bytes with its terminator.
    virtual bool insertString(std::uint16_t vid, const char* text) = 0;
    virtual bool insertUtf8(std::uint16_t vid, const char* text) = 0;
    virtual bool insertUtf16(std::uint16_t vid, const char16_t* text) = 0;
    /// VID_DATA_SIZE and VID_DATA; size 0 removes both.
    virtual bool insertData(std::uint32_t size, const void* data) = 0;
    /// A data block described by wide text (store descriptor kind 2).
    virtual bool insertDataText(const char16_t* text) = 0;
    /// The raw bytes cut at the first zero byte; false and empty when absent.
    virtual bool getString(std::uint16_t vid, std::string& out) = 0;
    /// Text as UTF-8 or UTF-16; VID_VERSION throws std::domain_error.
    virtual bool getUtf8(std::uint16_t vid, std::string& out) = 0;
    virtual bool getUtf16(std::uint16_t vid, std::u16string& out) = 0;
    /// Into a caller's buffer; returns the store's result (the size needed).
    virtual std::uint32_t getUtf8(std::uint16_t vid, char* buffer, std::uint32_t size) = 0;
    virtual std::uint32_t getUtf16(std::uint16_t vid, char16_t* buffer, std::uint32_t size) = 0;
};

class SetupItem;

/// ValueInterface over a bare store item, whose writes go straight to the store (no undo, no event),
/// or over a setup item, to which every operation is passed (undoable writes with node events). A
/// null item reads as empty and refuses writes. A copy holds the setup item too.
class SetupItemAdaptor : public ValueInterface
{
public:
    explicit SetupItemAdaptor(StoreItem* item = nullptr);
    explicit SetupItemAdaptor(SetupItem* item);
    SetupItemAdaptor(const SetupItemAdaptor& other);
    SetupItemAdaptor& operator=(const SetupItemAdaptor& other);
    ~SetupItemAdaptor() override;

    /// The setup item's store item when there is one, else the bare item.
    StoreItem* storeItem() const;
    SetupItem* setupItem() const { return setupItem_.get(); }

    bool getValue(std::uint16_t vid, void* buffer, std::uint32_t size) override;
    bool insertValue(std::uint16_t vid, const void* data, std::uint32_t size) override;
    bool hasValue(std::uint16_t vid) override;
    bool getVids(std::vector<std::uint16_t>& out) override;
    std::uint32_t vidSize(std::uint16_t vid, std::uint32_t length) override;
    std::uint32_t getValueSize(std::uint16_t vid) override;
    bool isVariableSize(std::uint16_t vid) override;
    bool isLongVariableSize(std::uint16_t vid) override;
    bool deleteValue(std::uint16_t vid) override;
    bool insertString(std::uint16_t vid, const char* text) override;
    bool insertUtf8(std::uint16_t vid, const char* text) override;
    bool insertUtf16(std::uint16_t vid, const char16_t* text) override;
    bool insertData(std::uint32_t size, const void* data) override;
    bool insertDataText(const char16_t* text) override;
    bool getString(std::uint16_t vid, std::string& out) override;
    bool getUtf8(std::uint16_t vid, std::string& out) override;
    bool getUtf16(std::uint16_t vid, std::u16string& out) override;
    std::uint32_t getUtf8(std::uint16_t vid, char* buffer, std::uint32_t size) override;
    std::uint32_t getUtf16(std::uint16_t vid, char16_t* buffer, std::uint32_t size) override;
    using ValueInterface::getString;
    using ValueInterface::insertUtf16;

    /// Neither a store item nor a setup item: what lookups answer for "not found".
    bool isEmpty() const { return !item_ && !setupItem_; }
    /// The first direct TID_GAUGE child whose VID_NAME is the UTF-8 name; empty when none.
    SetupItemAdaptor findGaugeByName(const std::string& name) const;
    /// The direct children of that type, in index order.
    class ChildRange children(std::uint16_t tid) const;
    /// Same setup item, or both without one and the same store item.
    bool samePlace(const SetupItemAdaptor& other) const;

private:
    StoreItem* item_;
    vork::RCPtr<SetupItem> setupItem_;
};

/// The children of one type of an item. The count is fixed when the range is made; iteration stops
/// at the first index that yields no child.
class ChildRange
{
public:
    ChildRange(const SetupItemAdaptor& parent, std::uint16_t tid, std::int16_t count);

    /// A copy at the first child (empty current adaptor when there is none).
    ChildRange begin() const;
    /// A copy past the end.
    ChildRange end() const;
    void advance();
    const SetupItemAdaptor& current() const { return current_; }
    bool operator==(const ChildRange& other) const { return current_.samePlace(other.current_); }
    bool operator!=(const ChildRange& other) const { return !(*this == other); }
    ChildRange& operator++()
    {
        advance();
        return *this;
    }
    const SetupItemAdaptor& operator*() const { return current_; }

private:
    SetupItemAdaptor parent_;
    SetupItemAdaptor current_;
    std::uint16_t tid_;
    std::int16_t count_;
    std::int32_t position_ = -1;
};

/// Writes the 1-byte value only when it differs from the stored one; false when it was equal (nothing
/// written), else the write's result.
bool writeByteIfChanged(ValueInterface& values, std::uint16_t vid, std::uint8_t value);

/// Deep comparison of two store items: for every child type of a, b has as many children of that
/// type, and the children at each index (compared last to first) have equal value sets and compare
/// equal in turn. The values of a and b themselves, and types only b has, are not compared.
bool deepCompareItems(StoreItem* a, StoreItem* b);
