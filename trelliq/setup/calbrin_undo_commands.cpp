// The undoable store commands: value, data, text, append, copy, delete and move.
#include "trelliq/setup/calbrin_undo_commands.h"

#include <algorithm>
#include <typeinfo>

#include "trelliq/setup/internal/store_item_values.h"
#include "setupvocab/vocabulary.h"
#include "vork/base/format.h"
#include "vork/base/log.h"

namespace {

// The text is translated while it still holds its %0 placeholder and the number is filled in
// afterwards, so the literal passed here is the lookup key for the translation. Changing its
// wording changes that key.
vork::String describe(const char* text, unsigned a)
{
    return vork::FormatArgs(vork::translate(text)).argNumber(a).str();
}

} // namespace

// --- base

CalbrinUndoCmd::CalbrinUndoCmd(CalbrinUndoProxy& proxy)
    : proxy_(&proxy)
    , location_(proxy.currentLocation())
    , revision_(proxy.revision())
{
}

// Does not call revertIfRefused itself: by the time this destructor runs the derived part is gone,
// and the pure virtual undoStore could no longer reach the derived class. That is why the derived
// destructors make the call.
CalbrinUndoCmd::~CalbrinUndoCmd() = default;

void CalbrinUndoCmd::beginReplay()
{
    proxy_->beforeUndoRedo.emit();
    proxy_->resolveLocation(location_);
}

// revision_ is the proxy's revision from before the command was built. With revision_ 7, an undo
// puts the proxy back to 7 and a redo sets it to 8. The revision is set before the signal goes
// out, so handlers of afterUndoRedo already see the new one.
void CalbrinUndoCmd::endReplay(bool redone)
{
    proxy_->setRevision(redone ? revision_ + 1 : revision_);
    proxy_->afterUndoRedo.emit();
}

// Does nothing unless the command is destroyed while pushing_ is set. The store work runs without
// the replay signals and without changing the revision. An exception from it is swallowed because
// this runs inside destructors, and the proxy is told of the refusal whether or not the revert
// succeeded.
void CalbrinUndoCmd::revertIfRefused() noexcept
{
    if (!pushing_)
        return;
    pushing_ = false;
    try {
        proxy_->resolveLocation(location_);
        undoStore();
    } catch (...) {
        // nothing more can be done from a destructor
    }
    proxy_->commandRefused();
}

// --- values

CalbrinUndoCmdInsertValue::CalbrinUndoCmdInsertValue(
    CalbrinUndoProxy& proxy, std::uint16_t vid, const void* bytes, std::uint32_t length)
    : CalbrinUndoCmd(proxy)
    , vid_(vid)
{
    // A null pointer or a zero length leaves new_ empty, which apply turns into a deletion.
    if (length && bytes) {
        const auto* p = static_cast<const std::uint8_t*>(bytes);
        new_.assign(p, p + length);
    }
    // The old bytes must be read before apply overwrites them, since undo has no other source for
    // them. If nothing was read, old_ stays empty and undo deletes the value.
    const std::vector<std::uint8_t> old = storevalues::readBytes(proxy.currentItem(), vid);
    old_.assign(old.begin(), old.end());
    apply(new_);
}

// Also serves the delete command, which adds no state and no undoStore of its own, so the call
// still reaches the right apply.
CalbrinUndoCmdInsertValue::~CalbrinUndoCmdInsertValue()
{
    revertIfRefused();
}

// Shared by the constructor, redo, undo and the revert of a refused command. It resolves the
// location itself, so it acts on the command's item even if the proxy's current item has moved
// meanwhile. Empty bytes mean that the value is to be absent. Only a refused write throws; the
// result of a deletion is not checked.
void CalbrinUndoCmdInsertValue::apply(const Bytes& bytes)
{
    proxy()->resolveLocation(location());
    StoreItem* item = proxy()->currentItem();
    if (bytes.empty()) {
        CBX_deleteValue(item, vid_);
        return;
    }
    if (CBX_setValue(item, vid_, bytes.data(), static_cast<std::uint32_t>(bytes.size())) != 0)
        throw CalbrinError("CalbrinUndoCmdInsertValue: failed", session());
}

void CalbrinUndoCmdInsertValue::redo()
{
    beginReplay();
    apply(new_);
    endReplay(true);
    proxy()->notifyValueChanged(*location(), vid_);
}

void CalbrinUndoCmdInsertValue::undo()
{
    beginReplay();
    apply(old_);
    endReplay(false);
    proxy()->notifyValueChanged(*location(), vid_);
}

// Keeps this command's new bytes and takes over the older command's old bytes. If the older one
// changed 1 to 2 and this one 2 to 3, the merged command undoes straight to 1 and redoes to 3. The
// exact type test keeps an older delete command from being absorbed, although it derives from this
// class. Locations are compared as shared pointers, so both commands must hold the same location
// object, not just equal ones.
bool CalbrinUndoCmdInsertValue::mergeWith(vork::Command* older)
{
    if (!older || typeid(*older) != typeid(CalbrinUndoCmdInsertValue))
        return false;
    auto* o = static_cast<CalbrinUndoCmdInsertValue*>(older);
    if (o->proxy() != proxy() || o->vid_ != vid_ || o->location() != location())
        return false;
    old_ = o->old_;
    return true;
}

void CalbrinUndoCmdInsertValue::description(vork::String& out, int, int) const
{
    out = describe("Set Value (%0)", vid_);
}

bool CalbrinUndoCmdInsertValue::hasEffect() const
{
    // The size test has to come first: this form of std::equal reads as many bytes from new_ as
    // old_ holds and would run past the end of a shorter new_.
    return old_.size() != new_.size() || !std::equal(old_.begin(), old_.end(), new_.begin());
}

// Passing no bytes leaves new_ empty, so building and redoing delete the value, while undo writes
// the old bytes back through the inherited code.
CalbrinUndoCmdDeleteValue::CalbrinUndoCmdDeleteValue(CalbrinUndoProxy& proxy, std::uint16_t vid)
    : CalbrinUndoCmdInsertValue(proxy, vid, nullptr, 0)
{
}

void CalbrinUndoCmdDeleteValue::description(vork::String& out, int, int) const
{
    out = describe("Delete Value (%0)", vid_);
}

// --- data block

CalbrinUndoCmdInsertData::CalbrinUndoCmdInsertData(
    CalbrinUndoProxy& proxy, std::uint32_t length, const void* bytes)
    : CalbrinUndoCmd(proxy)
    , length_(length)
{
    StoreItem* item = proxy.currentItem();
    // Saved before the write below replaces it. From here on kept_ holds whichever block is not in
    // the store.
    kept_ = storevalues::readDataBlock(item);
    storevalues::writeDataBlock(item, bytes, bytes ? length : 0);
}

CalbrinUndoCmdInsertData::~CalbrinUndoCmdInsertData()
{
    revertIfRefused();
}

// Exchanges the stored block with kept_, so the same call serves undo, redo and the revert. The
// current block is read before it is overwritten; otherwise the next step in the other direction
// would have nothing to restore. It works on the proxy's current item and relies on the caller
// having resolved the location.
void CalbrinUndoCmdInsertData::swap()
{
    StoreItem* item = proxy()->currentItem();
    std::vector<std::uint8_t> current = storevalues::readDataBlock(item);
    storevalues::writeDataBlock(item, kept_.data(), static_cast<std::uint32_t>(kept_.size()));
    kept_.swap(current);
}

void CalbrinUndoCmdInsertData::redo()
{
    beginReplay();
    swap();
    endReplay(true);
    proxy()->notifyValueChanged(*location(), VID_DATA);
}

void CalbrinUndoCmdInsertData::undo()
{
    beginReplay();
    swap();
    endReplay(false);
    proxy()->notifyValueChanged(*location(), VID_DATA);
}

void CalbrinUndoCmdInsertData::description(vork::String& out, int, int) const
{
    out = describe("Insert Data (%0 bytes)", length_);
}

// --- texts

CalbrinUndoCmdInsertString::CalbrinUndoCmdInsertString(CalbrinUndoProxy& proxy, std::uint16_t vid)
    : CalbrinUndoCmd(proxy)
    , vid_(vid)
    , existed_(storevalues::hasValue(proxy.currentItem(), vid))
{
}

// The swap comes first even when the value is going to be deleted, because it moves the new text
// into kept_, where redo finds it. The deletion then removes the value that the swap has just
// written, so a value that did not exist before is absent again rather than left with an empty
// text.
void CalbrinUndoCmdInsertString::undoStore()
{
    swapText();
    if (!existed_)
        CBX_deleteValue(proxy()->currentItem(), vid_);
}

void CalbrinUndoCmdInsertString::redo()
{
    beginReplay();
    swapText();
    endReplay(true);
    proxy()->notifyValueChanged(*location(), vid_);
}

void CalbrinUndoCmdInsertString::undo()
{
    beginReplay();
    undoStore();
    endReplay(false);
    proxy()->notifyValueChanged(*location(), vid_);
}

void CalbrinUndoCmdInsertString::description(vork::String& out, int, int) const
{
    out = vork::translate("Insert String");
}

// The kinds pass the result of a dynamic_cast, so a command of another kind arrives here as null
// and is turned down. Locations match only when both commands share one location object.
bool CalbrinUndoCmdInsertString::canMerge(const CalbrinUndoCmdInsertString* older) const
{
    return older && typeid(*older) == typeid(*this) && older->proxy() == proxy() && older->vid_ == vid_
        && older->location() == location();
}

namespace {

// Returns just the text. Whether the value was there at all is tracked separately in existed_,
// which the base constructor fills before a kind writes anything.
std::string readRaw(StoreItem* item, std::uint16_t vid)
{
    std::string text;
    storevalues::getString(item, vid, text);
    return text;
}

std::string readUtf8(StoreItem* item, std::uint16_t vid)
{
    std::string text;
    storevalues::getUtf8(item, vid, text);
    return text;
}

std::u16string readUtf16(StoreItem* item, std::uint16_t vid)
{
    std::u16string text;
    storevalues::getUtf16(item, vid, text);
    return text;
}

} // namespace

CalbrinUndoCmdInsertStringRaw::CalbrinUndoCmdInsertStringRaw(
    CalbrinUndoProxy& proxy, std::uint16_t vid, const char* text)
    : CalbrinUndoCmdInsertString(proxy, vid)
{
    const std::string wanted = text ? text : "";
    StoreItem* item = proxy.currentItem();
    kept_ = readRaw(item, vid);
    CBX_setValue(item, vid, wanted.c_str(), 0);
    // Compares with the text from before the write. Together with existed_ this decides hasEffect:
    // writing an empty text to a missing value leaves changed_ false when the old text read as
    // empty, yet the command still counts because the value is new.
    changed_ = wanted != kept_;
}

CalbrinUndoCmdInsertStringRaw::~CalbrinUndoCmdInsertStringRaw()
{
    revertIfRefused();
}

// Reads the current text before overwriting it, then leaves it in kept_, so that calling this
// twice restores the first state. The caller must have resolved the location.
void CalbrinUndoCmdInsertStringRaw::swapText()
{
    StoreItem* item = proxy()->currentItem();
    std::string current = readRaw(item, vid_);
    CBX_setValue(item, vid_, kept_.c_str(), 0);
    kept_.swap(current);
}

// Takes both the older text and the older existed_. If the older command created the value with
// "a" and this one made it "ab", existed_ becomes false and a single undo removes the value
// instead of going back to "a".
bool CalbrinUndoCmdInsertStringRaw::mergeWith(vork::Command* older)
{
    auto* o = dynamic_cast<CalbrinUndoCmdInsertStringRaw*>(older);
    if (!canMerge(o))
        return false;
    kept_ = o->kept_;
    takeExisted(*o);
    return true;
}

CalbrinUndoCmdInsertStringUTF8::CalbrinUndoCmdInsertStringUTF8(
    CalbrinUndoProxy& proxy, std::uint16_t vid, const char* text)
    : CalbrinUndoCmdInsertString(proxy, vid)
{
    // A null text is treated as an empty one, so it writes an empty text and does not delete the
    // value.
    const std::string wanted = text ? text : "";
    StoreItem* item = proxy.currentItem();
    kept_ = readUtf8(item, vid);
    CBX_setUtf8(item, vid, wanted.c_str());
    changed_ = wanted != kept_;
}

CalbrinUndoCmdInsertStringUTF8::~CalbrinUndoCmdInsertStringUTF8()
{
    revertIfRefused();
}

// Reads and writes through the UTF-8 calls on both sides, so the kept text goes back in the
// encoding it was read in.
void CalbrinUndoCmdInsertStringUTF8::swapText()
{
    StoreItem* item = proxy()->currentItem();
    std::string current = readUtf8(item, vid_);
    CBX_setUtf8(item, vid_, kept_.c_str());
    kept_.swap(current);
}

bool CalbrinUndoCmdInsertStringUTF8::mergeWith(vork::Command* older)
{
    auto* o = dynamic_cast<CalbrinUndoCmdInsertStringUTF8*>(older);
    if (!canMerge(o))
        return false;
    kept_ = o->kept_;
    takeExisted(*o);
    return true;
}

// Follows the same order as the other kinds: existed_ is set in the base, the old text is read,
// and only then is the new one written.
CalbrinUndoCmdInsertStringUTF16::CalbrinUndoCmdInsertStringUTF16(
    CalbrinUndoProxy& proxy, std::uint16_t vid, const char16_t* text)
    : CalbrinUndoCmdInsertString(proxy, vid)
{
    const std::u16string wanted = text ? text : u"";
    StoreItem* item = proxy.currentItem();
    kept_ = readUtf16(item, vid);
    CBX_setUtf16(item, vid, wanted.c_str());
    changed_ = wanted != kept_;
}

CalbrinUndoCmdInsertStringUTF16::~CalbrinUndoCmdInsertStringUTF16()
{
    revertIfRefused();
}

void CalbrinUndoCmdInsertStringUTF16::swapText()
{
    StoreItem* item = proxy()->currentItem();
    std::u16string current = readUtf16(item, vid_);
    CBX_setUtf16(item, vid_, kept_.c_str());
    kept_.swap(current);
}

bool CalbrinUndoCmdInsertStringUTF16::mergeWith(vork::Command* older)
{
    auto* o = dynamic_cast<CalbrinUndoCmdInsertStringUTF16*>(older);
    if (!canMerge(o))
        return false;
    kept_ = o->kept_;
    takeExisted(*o);
    return true;
}

// --- append

CalbrinUndoCmdAppendItem::CalbrinUndoCmdAppendItem(CalbrinUndoProxy& proxy, std::uint16_t tid)
    : CalbrinUndoCmd(proxy)
    , tid_(tid)
{
    append();
}

CalbrinUndoCmdAppendItem::~CalbrinUndoCmdAppendItem()
{
    revertIfRefused();
}

// Used by both the constructor and redo. The new children go to the end of their type's group,
// which is what undo and the reported ranges count on.
void CalbrinUndoCmdAppendItem::append()
{
    if (CBX_appendItems(proxy()->currentItem(), tid_, count_) != 0)
        throw CalbrinError(session());
}

// Expects n to be the current child count and at least count_, since the unsigned n - count_ would
// wrap otherwise; both callers check this. It runs from the last index down, so that a deletion
// does not shift the children still to be deleted: with n 5 and count_ 1, only index 4 goes. A
// failed deletion is logged and the loop carries on.
void CalbrinUndoCmdAppendItem::removeAppended(std::uint32_t n)
{
    StoreItem* parent = proxy()->currentItem();
    for (std::uint32_t i = n; i-- > n - count_;) {
        StoreItem* child = CBX_getItem(parent, tid_, i);
        if (!child || CBX_deleteItem(child) != 0)
            vork::logging::logError(
                ("Could not delete item: " + std::to_string(tid_) + ": " + std::to_string(i)).c_str());
    }
}

// Unlike undo, it quietly leaves the store alone when fewer children remain than were appended, as
// it runs while a refused command is being destroyed.
void CalbrinUndoCmdAppendItem::undoStore()
{
    const std::uint32_t n = CBX_getItemCount(proxy()->currentItem(), tid_);
    if (n >= count_)
        removeAppended(n);
}

void CalbrinUndoCmdAppendItem::redo()
{
    beginReplay();
    append();
    const auto n = static_cast<std::int32_t>(CBX_getItemCount(proxy()->currentItem(), tid_));
    endReplay(true);
    // n was counted after the append, so the new children are the last count_ ones: with n 5 and
    // count_ 1 the range is 4 to 4.
    proxy()->notifyItemsInserted(*location(), CalbrinRange { tid_, n - count_, n - 1 });
}

void CalbrinUndoCmdAppendItem::undo()
{
    beginReplay();
    const std::uint32_t n = CBX_getItemCount(proxy()->currentItem(), tid_);
    if (n < count_)
        throw vork::InternalException(
            vork::FormatArgs(vork::translate("CalbrinUndoCmdAppendItem: Unexpected item count for %0"))
                .argNumber(unsigned(tid_))
                .str());
    // Worked out from the count before the removal, because listeners are told the indices at
    // which the children used to stand.
    const CalbrinRange range { tid_, static_cast<std::int32_t>(n - count_),
        static_cast<std::int32_t>(n) - 1 };
    removeAppended(n);
    endReplay(false);
    proxy()->notifyItemsRemoved(*location(), range);
}

void CalbrinUndoCmdAppendItem::description(vork::String& out, int, int) const
{
    out = describe("Insert Items (%0)", tid_);
}

// --- snapshots

void CalbrinUndoCmdSerialized::takeSnapshot()
{
    // The item is copied under the root of a temporary session, so that only this item with its
    // subtree is saved and not the whole session it lives in.
    Calbrin5::LegacySession temp;
    CBX_copyItem(proxy()->currentItem(), temp.root());
    const StoreOpenParams sizeRecord = Calbrin5::sizeParams();
    const std::uint64_t size = CBX_saveSize(temp.handle(), &sizeRecord);
    // Grows to at least twice the old capacity to avoid frequent reallocation: from 100 bytes, a
    // need of 120 reserves 200 and a need of 300 reserves 300. The resize must come before the
    // save, which writes straight into the vector's memory and is given its size as the length.
    if (snapshot_.capacity() < size)
        snapshot_.reserve(std::max<std::uint64_t>(size, 2 * snapshot_.capacity()));
    snapshot_.resize(size);
    temp.save(Calbrin5::memoryParams(snapshot_.data(), snapshot_.size()));
}

// Opens the snapshot in a temporary session first, so an unreadable one throws before the target
// item is touched.
void CalbrinUndoCmdSerialized::restoreSnapshot()
{
    Calbrin5::LegacySession temp;
    if (!temp.open(Calbrin5::memoryParams(snapshot_.data(), snapshot_.size())).ok())
        throw CalbrinError("Calbrin failed to open buffer.", session());
    proxy()->resolveLocation(location());
    CBX_copyItem(temp.root(), proxy()->currentItem());
    // Swapping with an empty vector releases the memory, which clear() would not do. A snapshot
    // can therefore be restored once; the opposite step takes a fresh one before it is needed
    // again.
    std::vector<std::uint8_t>().swap(snapshot_);
}

// --- copy of an item

CalbrinUndoCmdInsertItemFrom::CalbrinUndoCmdInsertItemFrom(CalbrinUndoProxy& proxy, StoreItem* source)
    : CalbrinUndoCmdSerialized(proxy)
    , tid_(static_cast<std::uint16_t>(CBX_getTid(source, nullptr)))
{
    if (!CBX_copyItem(source, proxy.currentItem()))
        throw CalbrinError(session());
}

CalbrinUndoCmdInsertItemFrom::~CalbrinUndoCmdInsertItemFrom()
{
    revertIfRefused();
}

// Takes the last child of the type to be the copy, since copying appends: with three such children
// it removes index 2 and returns the range 2 to 2. The snapshot taken on the way is what redo
// restores from.
CalbrinRange CalbrinUndoCmdInsertItemFrom::removeCopy()
{
    StoreItem* parent = proxy()->currentItem();
    const auto n = static_cast<std::int32_t>(CBX_getItemCount(parent, tid_));
    const CalbrinRange range { tid_, n - 1, n - 1 };
    proxy()->dropLocation();
    StoreItem* child = n > 0 ? CBX_getItem(parent, tid_, static_cast<std::uint32_t>(n - 1)) : nullptr;
    if (!child)
        throw CalbrinError("Calbrin failed to open redo buffer.", session());
    // takeSnapshot saves the proxy's current item, so the child is selected for it. The parent is
    // selected again before the deletion, so the proxy is not left on a deleted item.
    proxy()->selectItem(child);
    takeSnapshot();
    proxy()->selectItem(parent);
    CBX_deleteItem(child);
    return range;
}

void CalbrinUndoCmdInsertItemFrom::undoStore()
{
    removeCopy();
}

void CalbrinUndoCmdInsertItemFrom::undo()
{
    beginReplay();
    const CalbrinRange range = removeCopy();
    endReplay(false);
    proxy()->notifyItemsRemoved(*location(), range);
}

// The snapshot exists only after an undo, which is the only step that can precede a redo. The
// restored item is again the last of its type, hence the range n - 1.
void CalbrinUndoCmdInsertItemFrom::redo()
{
    beginReplay();
    restoreSnapshot();
    const auto n = static_cast<std::int32_t>(CBX_getItemCount(proxy()->currentItem(), tid_));
    endReplay(true);
    proxy()->notifyItemsInserted(*location(), CalbrinRange { tid_, n - 1, n - 1 });
}

void CalbrinUndoCmdInsertItemFrom::description(vork::String& out, int, int) const
{
    out = describe("Insert Item (%0)", tid_);
}

// --- delete

CalbrinUndoCmdDeleteItem::CalbrinUndoCmdDeleteItem(
    CalbrinUndoProxy& proxy, std::uint16_t tid, std::int32_t index)
    : CalbrinUndoCmdSerialized(proxy)
    , tid_(tid)
    , index_(index)
{
    remove();
}

CalbrinUndoCmdDeleteItem::~CalbrinUndoCmdDeleteItem()
{
    revertIfRefused();
}

// Returns false, with nothing deleted, for a negative index or when there is no child of the type.
// Otherwise it snapshots the child before deleting it, because undo rebuilds the item from those
// bytes.
bool CalbrinUndoCmdDeleteItem::remove()
{
    StoreItem* parent = proxy()->currentItem();
    proxy()->dropLocation();
    StoreItem* child = index_ >= 0 ? CBX_getItem(parent, tid_, static_cast<std::uint32_t>(index_)) : nullptr;
    if (!child)
        return false;
    // an index past the end took the last child: keep where it really stood
    std::int32_t actual = -1;
    CBX_getTid(child, &actual);
    // With three children and a requested index of 9, index_ becomes 2, so undo and the listeners
    // use the real position.
    index_ = actual;
    proxy()->selectItem(child);
    takeSnapshot();
    proxy()->selectItem(parent);
    CBX_deleteItem(child);
    return true;
}

// n is counted before the restore, which makes it the index at which the restored item lands. For
// A, B, C with B deleted, n is 2: B comes back at index 2 and is then moved to index_ 1.
void CalbrinUndoCmdDeleteItem::undoStore()
{
    StoreItem* parent = proxy()->currentItem();
    const std::uint32_t n = CBX_getItemCount(parent, tid_);
    restoreSnapshot();
    if (StoreItem* back = CBX_getItem(parent, tid_, n))
        CBX_moveItem(back, static_cast<std::uint32_t>(index_));
}

void CalbrinUndoCmdDeleteItem::redo()
{
    beginReplay();
    const bool removed = remove();
    endReplay(true);
    // index_ is read after remove(), which may have corrected it.
    if (removed)
        proxy()->notifyItemsRemoved(*location(), CalbrinRange { tid_, index_, index_ });
}

void CalbrinUndoCmdDeleteItem::undo()
{
    beginReplay();
    undoStore();
    endReplay(false);
    proxy()->notifyItemsInserted(*location(), CalbrinRange { tid_, index_, index_ });
}

void CalbrinUndoCmdDeleteItem::description(vork::String& out, int, int) const
{
    out = describe("Delete Item (%0)", tid_);
}

// --- move

CalbrinUndoCmdMoveItem::CalbrinUndoCmdMoveItem(
    CalbrinUndoProxy& proxy, std::uint16_t tid, std::uint16_t from, std::uint16_t to)
    : CalbrinUndoCmd(proxy)
    , tid_(tid)
    , from_(from)
    , to_(to)
{
    move(from_, to_);
}

CalbrinUndoCmdMoveItem::~CalbrinUndoCmdMoveItem()
{
    revertIfRefused();
}

// The count test is needed because CBX_getItem gives the last child for an index past the end, and
// the wrong item would be moved. Undo calls this with the indices exchanged: a move from 1 to 3 is
// taken back by moving 3 to 1.
void CalbrinUndoCmdMoveItem::move(std::uint16_t a, std::uint16_t b)
{
    StoreItem* parent = proxy()->currentItem();
    StoreItem* child = a < CBX_getItemCount(parent, tid_) ? CBX_getItem(parent, tid_, a) : nullptr;
    if (!child || CBX_moveItem(child, b) != 0)
        throw CalbrinError(session());
}

void CalbrinUndoCmdMoveItem::redo()
{
    beginReplay();
    move(from_, to_);
    endReplay(true);
    proxy()->notifyItemMoved(*location(), CalbrinMove { tid_, from_, to_ });
}

void CalbrinUndoCmdMoveItem::undo()
{
    beginReplay();
    move(to_, from_);
    endReplay(false);
    // Reports the move in the direction it was just made, from to_ back to from_.
    proxy()->notifyItemMoved(*location(), CalbrinMove { tid_, to_, from_ });
}

void CalbrinUndoCmdMoveItem::description(vork::String& out, int, int) const
{
    out = vork::FormatArgs(vork::translate("Move Item (%0) from %1 to %2"))
              .argNumber(unsigned(tid_))
              .argNumber(unsigned(from_))
              .argNumber(unsigned(to_))
              .str();
}
