// Value primitives over a bare store item, and SetupItemAdaptor and the deep item comparison on top.
#include "trelliq/setup/internal/store_item_values.h"

#include <stdexcept>
#include <utility>

#include "platform/codepage/codepage.h"
#include "trelliq/setup/setup_node.h"
#include "trelliq/setup/value_interface.h"

namespace storevalues {

namespace {

/// Reads a text through one of the store's text getters: first into the string's capacity, again
/// with the reported size when that was too small; cut at the first terminator.
template <class Str, class Getter> bool readText(StoreItem* item, std::uint16_t vid, Str& out, Getter get)
{
    // A string that arrives with spare capacity often saves the second store call, and 15 only
    // serves a string without any capacity. The size counts characters of Str, not bytes, so the
    // same code serves UTF-8 and UTF-16.
    out.resize(out.capacity() > 0 ? out.capacity() : 15);
    std::uint32_t n = get(item, vid, out.data(), static_cast<std::uint32_t>(out.size()));
    if (n > out.size()) {
        out.resize(n);
        n = get(item, vid, out.data(), static_cast<std::uint32_t>(out.size()));
    }
    // No text came back, or it still does not fit after the second try. hasValue then separates a
    // stored but empty text (true) from a missing value (false); out is empty in both cases.
    if (n == 0 || n > out.size()) {
        out.clear();
        return hasValue(item, vid);
    }
    out.resize(n);
    const auto zero = out.find(typename Str::value_type(0));
    if (zero != Str::npos)
        out.resize(zero);
    return true;
}

} // namespace

// True means that the store copied something, not that it filled all of size. A caller that needs
// every byte compares the count itself, as readBytes and readDataBlock do.
bool getValue(StoreItem* item, std::uint16_t vid, void* buffer, std::uint32_t size)
{
    return item && CBX_getValue(item, vid, buffer, size) != 0;
}

bool insertValue(StoreItem* item, std::uint16_t vid, const void* data, std::uint32_t size)
{
    // The store's setters and deleters report success as 0, while CBX_getValue returns the number
    // of bytes copied, hence the opposite comparisons in these wrappers.
    return item && CBX_setValue(item, vid, data, size) == 0;
}

bool hasValue(StoreItem* item, std::uint16_t vid)
{
    // Asks for the handle rather than the size, so a value of zero length still counts as present.
    return item && CBX_valueHandle(item, vid) != nullptr;
}

bool getVids(StoreItem* item, std::vector<std::uint16_t>& out)
{
    out.clear();
    if (!item)
        return false;
    // The first call, without a buffer, only asks for the number of ids; the second fills the list
    // and trims it to what was written. An item without values gives true and an empty list; only
    // a null item gives false.
    out.resize(CBX_getValueList(item, nullptr, 0));
    if (!out.empty())
        out.resize(CBX_getValueList(item, out.data(), static_cast<std::uint32_t>(out.size())));
    return true;
}

std::uint32_t getValueSize(StoreItem* item, std::uint16_t vid)
{
    return item ? CBX_getValueSize(item, vid) : 0;
}

bool deleteValue(StoreItem* item, std::uint16_t vid)
{
    return item && CBX_deleteValue(item, vid) == 0;
}

bool insertString(StoreItem* item, std::uint16_t vid, const char* text)
{
    return item && CBX_setValue(item, vid, text, 0) == 0;
}

bool insertUtf8(StoreItem* item, std::uint16_t vid, const char* text)
{
    return item && CBX_setUtf8(item, vid, text) == 0;
}

bool insertUtf16(StoreItem* item, std::uint16_t vid, const char16_t* text)
{
    return item && CBX_setUtf16(item, vid, text) == 0;
}

// Takes size and data in the opposite order to writeDataBlock. Size 0 removes the stored block
// instead of storing an empty one.
bool insertData(StoreItem* item, std::uint32_t size, const void* data)
{
    return writeDataBlock(item, data, size);
}

bool insertDataText(StoreItem* item, const char16_t* text)
{
    if (!item)
        return false;
    // The braces zero the whole descriptor, so size stays 0 for a text; only the binary form in
    // writeDataBlock fills it in.
    StoreDataDescriptor d {};
    d.flags = 2;
    d.data = text;
    return CBX_insertData(item, &d, 0) == 0;
}

// Takes the raw bytes without any text conversion and cuts them at the first zero: the bytes 'A',
// 'B', 0, 'C' give "AB". The result tells whether the value exists, so an empty text also returns
// true.
bool getString(StoreItem* item, std::uint16_t vid, std::string& out)
{
    out.clear();
    if (!hasValue(item, vid))
        return false;
    const std::vector<std::uint8_t> bytes = readBytes(item, vid);
    out.assign(bytes.begin(), bytes.end());
    const auto zero = out.find('\0');
    if (zero != std::string::npos)
        out.resize(zero);
    return true;
}

bool getUtf8(StoreItem* item, std::uint16_t vid, std::string& out)
{
    // Checked before the null test, so asking for this id throws even without an item, and out is
    // then left as it was.
    if (vid == VID_VERSION)
        throw std::domain_error("getUtf8(VID_VERSION) not allowed");
    if (!item) {
        out.clear();
        return false;
    }
    return readText(item, vid, out,
        [](StoreItem* i, std::uint16_t v, char* b, std::uint32_t n) { return CBX_getUtf8(i, v, b, n); });
}

bool getUtf16(StoreItem* item, std::uint16_t vid, std::u16string& out)
{
    if (vid == VID_VERSION)
        throw std::domain_error("getUtf16(VID_VERSION) not allowed");
    if (!item) {
        out.clear();
        return false;
    }
    return readText(item, vid, out,
        [](StoreItem* i, std::uint16_t v, char16_t* b, std::uint32_t n) { return CBX_getUtf16(i, v, b, n); });
}

// The buffer form hands on the store's count unchanged. A result above size means that the buffer
// was too small and tells the size needed, which is what readText relies on for its second try.
// Unlike the string form it does not refuse VID_VERSION.
std::uint32_t getUtf8(StoreItem* item, std::uint16_t vid, char* buffer, std::uint32_t size)
{
    return item ? CBX_getUtf8(item, vid, buffer, size) : 0;
}

std::uint32_t getUtf16(StoreItem* item, std::uint16_t vid, char16_t* buffer, std::uint32_t size)
{
    return item ? CBX_getUtf16(item, vid, buffer, size) : 0;
}

// All or nothing: a read that returns fewer bytes than the reported size gives an empty vector,
// never a partly filled one. Empty therefore also stands for a null item, a missing value or a
// value of length 0; hasValue tells the last two apart.
std::vector<std::uint8_t> readBytes(StoreItem* item, std::uint16_t vid)
{
    std::vector<std::uint8_t> bytes;
    if (!item || !CBX_valueHandle(item, vid))
        return bytes;
    bytes.resize(CBX_getValueSize(item, vid));
    if (!bytes.empty()
        && CBX_getValue(item, vid, bytes.data(), static_cast<std::uint32_t>(bytes.size())) != bytes.size())
        bytes.clear();
    return bytes;
}

std::vector<std::uint8_t> readDataBlock(StoreItem* item)
{
    std::vector<std::uint8_t> block;
    std::uint32_t size = 0;
    // The block's length is a value of its own, four bytes wide, and has to be known before the
    // buffer can be sized. Without it, or when it is 0, there is no block to read.
    if (!item || CBX_getValue(item, VID_DATA_SIZE, &size, 4) != 4 || size == 0)
        return block;
    block.resize(size);
    if (CBX_getValue(item, VID_DATA, block.data(), size) != size)
        block.clear();
    return block;
}

bool writeDataBlock(StoreItem* item, const void* data, std::uint32_t size)
{
    if (!item)
        return false;
    if (size == 0) {
        // the size goes after the block: the store keeps the two in step
        const bool a = CBX_deleteValue(item, VID_DATA) == 0 || !CBX_valueHandle(item, VID_DATA);
        // Deleting something that was not there counts as success, so clearing an item without a
        // block returns true. Both results are taken before they are combined; inside one &&
        // expression a failed first delete would skip the second.
        const bool b = CBX_deleteValue(item, VID_DATA_SIZE) == 0 || !CBX_valueHandle(item, VID_DATA_SIZE);
        return a && b;
    }
    StoreDataDescriptor d {};
    d.flags = 8;
    d.size = size;
    d.data = data;
    return CBX_insertData(item, &d, 0) == 0;
}

} // namespace storevalues

namespace clbrn {

std::u16string toStoreUtf16(const vork::String& text)
{
    // The view is built with the explicit length, so the text handed to the conversion does not
    // end early at an embedded zero.
    return platform::codepage::toUtf16(std::wstring_view(text.wc_str(), text.length()));
}

vork::String fromStoreUtf16(const std::u16string& text)
{
    return vork::String(platform::codepage::fromUtf16(text));
}

} // namespace clbrn

ValueInterface::~ValueInterface() = default;

// Works directly on the store through the storevalues functions. The pointer is only kept, not
// owned, so the item must outlive the adaptor and its copies.
SetupItemAdaptor::SetupItemAdaptor(StoreItem* item)
    : item_(item)
{
}

// Leaves item_ null, because every access asks setupItem_ first. A null argument gives an empty
// adaptor: reads and writes then reach storevalues with a null item and return false or 0.
SetupItemAdaptor::SetupItemAdaptor(SetupItem* item)
    : item_(nullptr)
    , setupItem_(item)
{
}

// A copy refers to the same item, so a write through one is seen through the other.
SetupItemAdaptor::SetupItemAdaptor(const SetupItemAdaptor& other)
    : ValueInterface(other)
    , item_(other.item_)
    , setupItem_(other.setupItem_)
{
}

SetupItemAdaptor& SetupItemAdaptor::operator=(const SetupItemAdaptor& other)
{
    item_ = other.item_;
    setupItem_ = other.setupItem_;
    return *this;
}

SetupItemAdaptor::~SetupItemAdaptor() = default;

StoreItem* SetupItemAdaptor::storeItem() const
{
    return setupItem_ ? setupItem_->storeItem() : item_;
}

// The pattern of all value methods below: a setup item handles the call itself, and only without
// one does it go straight to the store. A new method has to keep this order, since item_ is null
// for an adaptor made from a setup item.
bool SetupItemAdaptor::getValue(std::uint16_t vid, void* buffer, std::uint32_t size)
{
    if (setupItem_)
        return setupItem_->getValue(vid, buffer, size);
    return storevalues::getValue(item_, vid, buffer, size);
}

bool SetupItemAdaptor::insertValue(std::uint16_t vid, const void* data, std::uint32_t size)
{
    if (setupItem_)
        return setupItem_->insertValue(vid, data, size);
    return storevalues::insertValue(item_, vid, data, size);
}

bool SetupItemAdaptor::hasValue(std::uint16_t vid)
{
    if (setupItem_)
        return setupItem_->hasValue(vid);
    return storevalues::hasValue(item_, vid);
}

bool SetupItemAdaptor::getVids(std::vector<std::uint16_t>& out)
{
    if (setupItem_)
        return setupItem_->getVids(out);
    // The result of the store call is dropped: without a setup item the answer is true even for an
    // empty adaptor, with an empty list.
    storevalues::getVids(item_, out);
    return true;
}

// Depends on the id and length alone, not on the item, so it also works on an empty adaptor; the
// two variable-size queries below are alike in this.
std::uint32_t SetupItemAdaptor::vidSize(std::uint16_t vid, std::uint32_t length)
{
    return CBX_vidSize(vid, length);
}

std::uint32_t SetupItemAdaptor::getValueSize(std::uint16_t vid)
{
    if (setupItem_)
        return setupItem_->getValueSize(vid);
    return storevalues::getValueSize(item_, vid);
}

bool SetupItemAdaptor::isVariableSize(std::uint16_t vid)
{
    return CBX_isVariableSize(vid);
}

bool SetupItemAdaptor::isLongVariableSize(std::uint16_t vid)
{
    return CBX_isLongVariableSize(vid);
}

bool SetupItemAdaptor::deleteValue(std::uint16_t vid)
{
    if (setupItem_)
        return setupItem_->deleteValue(vid);
    return storevalues::deleteValue(item_, vid);
}

bool SetupItemAdaptor::insertString(std::uint16_t vid, const char* text)
{
    if (setupItem_)
        return setupItem_->insertString(vid, text);
    return storevalues::insertString(item_, vid, text);
}

bool SetupItemAdaptor::insertUtf8(std::uint16_t vid, const char* text)
{
    if (setupItem_)
        return setupItem_->insertUtf8(vid, text);
    return storevalues::insertUtf8(item_, vid, text);
}

bool SetupItemAdaptor::insertUtf16(std::uint16_t vid, const char16_t* text)
{
    if (setupItem_)
        return setupItem_->insertUtf16(vid, text);
    return storevalues::insertUtf16(item_, vid, text);
}

bool SetupItemAdaptor::insertData(std::uint32_t size, const void* data)
{
    if (setupItem_)
        return setupItem_->insertData(size, data);
    return storevalues::insertData(item_, size, data);
}

bool SetupItemAdaptor::insertDataText(const char16_t* text)
{
    if (setupItem_)
        return setupItem_->insertDataText(text);
    return storevalues::insertDataText(item_, text);
}

bool SetupItemAdaptor::getString(std::uint16_t vid, std::string& out)
{
    if (setupItem_)
        return setupItem_->getString(vid, out);
    return storevalues::getString(item_, vid, out);
}

bool SetupItemAdaptor::getUtf8(std::uint16_t vid, std::string& out)
{
    if (setupItem_)
        return setupItem_->getUtf8(vid, out);
    return storevalues::getUtf8(item_, vid, out);
}

bool SetupItemAdaptor::getUtf16(std::uint16_t vid, std::u16string& out)
{
    if (setupItem_)
        return setupItem_->getUtf16(vid, out);
    return storevalues::getUtf16(item_, vid, out);
}

std::uint32_t SetupItemAdaptor::getUtf8(std::uint16_t vid, char* buffer, std::uint32_t size)
{
    if (setupItem_)
        return setupItem_->getUtf8(vid, buffer, size);
    return storevalues::getUtf8(item_, vid, buffer, size);
}

std::uint32_t SetupItemAdaptor::getUtf16(std::uint16_t vid, char16_t* buffer, std::uint32_t size)
{
    if (setupItem_)
        return setupItem_->getUtf16(vid, buffer, size);
    return storevalues::getUtf16(item_, vid, buffer, size);
}

namespace {

// Same two-step query as getVids: count first, then fill and trim.
std::vector<std::uint16_t> childTypes(StoreItem* item)
{
    std::vector<std::uint16_t> tids(CBX_getTypeList(item, nullptr, 0));
    if (!tids.empty())
        tids.resize(CBX_getTypeList(item, tids.data(), static_cast<std::uint32_t>(tids.size())));
    return tids;
}

} // namespace

// Two null items are equal, a null and a real one are not. Children are paired by type and index,
// so order within a type matters: children A, B against B, A differ unless A and B are equal
// themselves.
bool deepCompareItems(StoreItem* a, StoreItem* b)
{
    if (!a || !b)
        return a == b;
    // explicit stack: stored trees may be thousands of levels deep
    std::vector<std::pair<StoreItem*, StoreItem*>> pending { { a, b } };
    while (!pending.empty()) {
        // The pair is copied out before pop_back, which destroys the element; a reference to it
        // would dangle.
        auto [x, y] = pending.back();
        pending.pop_back();
        const std::vector<std::uint16_t> tids = childTypes(x);
        // Counts are settled for all listed types before any child is fetched, so a difference in
        // number ends the comparison early and index i lies within both items below.
        for (std::uint16_t tid : tids)
            if (CBX_getItemCount(x, tid) != CBX_getItemCount(y, tid))
                return false;
        for (std::uint16_t tid : tids) {
            for (std::uint32_t i = CBX_getItemCount(x, tid); i-- > 0;) {
                StoreItem* cx = CBX_getItem(x, tid, i);
                StoreItem* cy = CBX_getItem(y, tid, i);
                if (!cx || !cy || !CBX_areValuesEqual(cx, cy))
                    return false;
                // A pair of children is queued only once its values have matched; what remains to
                // be checked is what lies beneath it.
                pending.emplace_back(cx, cy);
            }
        }
    }
    return true;
}

// The result has the same kind of access as this adaptor: a setup item yields a setup item, a
// store item yields a store item. It is empty when nothing is found.
SetupItemAdaptor SetupItemAdaptor::findGaugeByName(const std::string& name) const
{
    if (setupItem_) {
        SetupItemPtr found = setupItem_->findShallowUtf8(TID_GAUGE, VID_NAME, name);
        return found ? SetupItemAdaptor(found.get()) : SetupItemAdaptor();
    }
    if (!item_)
        return SetupItemAdaptor();
    return SetupItemAdaptor(CBX_findShallowUtf8(item_, TID_GAUGE, VID_NAME, name.c_str()));
}

// The count is taken once, here. A child added while the range is being walked does not extend it,
// and an empty adaptor gives a range of 0.
ChildRange SetupItemAdaptor::children(std::uint16_t tid) const
{
    int count = 0;
    if (setupItem_)
        count = setupItem_->childCount(tid);
    else if (item_)
        count = static_cast<int>(CBX_getItemCount(item_, tid));
    return ChildRange(*this, tid, static_cast<std::int16_t>(count));
}

// Once either side has a setup item, only the setup items are compared. An adaptor on a setup item
// thus never matches one on a bare store item, even if both lead to the same stored item. Two
// empty adaptors match.
bool SetupItemAdaptor::samePlace(const SetupItemAdaptor& other) const
{
    if (setupItem_ || other.setupItem_)
        return setupItem_.get() == other.setupItem_.get();
    return item_ == other.item_;
}

ChildRange::ChildRange(const SetupItemAdaptor& parent, std::uint16_t tid, std::int16_t count)
    : parent_(parent), tid_(tid), count_(count)
{
}

// The range is its own iterator. Position -1 marks it as not started, and advance turns that into
// 0 and loads the first child.
ChildRange ChildRange::begin() const
{
    ChildRange range(*this);
    range.position_ = -1;
    range.advance();
    return range;
}

// The end state is an empty current_ with position_ at the count, the same state that advance
// leaves after the last child.
ChildRange ChildRange::end() const
{
    ChildRange range(*this);
    range.current_ = SetupItemAdaptor();
    range.position_ = count_;
    return range;
}

// position_ runs one ahead of current_. With two children, begin gives child 0 and position 1, the
// next step child 1 and position 2, and the step after that an empty current_ with position still
// 2. On the last child position_ already equals the count, so only current_ tells it from the end.
void ChildRange::advance()
{
    if (position_ < 0)
        position_ = 0;
    if (position_ < count_) {
        if (SetupItem* item = parent_.setupItem()) {
            SetupItemPtr child = item->childItem(tid_, position_);
            current_ = child ? SetupItemAdaptor(child.get()) : SetupItemAdaptor();
        } else if (StoreItem* store = parent_.storeItem()) {
            current_ = SetupItemAdaptor(CBX_getItem(store, tid_, static_cast<std::uint32_t>(position_)));
        } else {
            current_ = SetupItemAdaptor();
        }
        if (!current_.isEmpty()) {
            ++position_;
            return;
        }
    }
    // Reached past the last child, or when the child at position_ could not be fetched; position_
    // does not move in either case.
    current_ = SetupItemAdaptor();
}

// True only when the byte was really written; false means that it already had this value or that
// the insert failed. With 5 stored, writing 5 leaves the item untouched and writing 6 goes
// through.
bool writeByteIfChanged(ValueInterface& values, std::uint16_t vid, std::uint8_t value)
{
    std::uint8_t stored = 0;
    // The read has to succeed before the comparison counts. Otherwise a missing value would pass
    // for the initial 0, and writing 0 would never create it.
    if (values.getValueTP(vid, &stored) && stored == value)
        return false;
    return values.insertValueT(vid, value);
}
