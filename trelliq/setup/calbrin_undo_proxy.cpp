// The undo proxy: current item and shared locations, recording of commands, edits and listeners.
#include "trelliq/setup/calbrin_undo_proxy.h"

#include <cstdint>

#include "platform/codepage/codepage.h"
#include "trelliq/setup/calbrin_undo_commands.h"
#include "trelliq/setup/internal/store_item_values.h"
#include "vork/base/flag_scope.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/undo/undo_handler.h"

CalbrinUndoListener::~CalbrinUndoListener() = default;

CalbrinUndoProxy::CalbrinUndoProxy()
    : session_(std::make_unique<Calbrin5::LegacySession>())
{
}

CalbrinUndoProxy::~CalbrinUndoProxy()
{
    listeners_.clear();
    current_.reset();
    locations_.clear();
    locationCount_ = 0;
}

// --- files

bool CalbrinUndoProxy::openFile(const vork::String& path)
{
    const std::u16string wide = clbrn::toStoreUtf16(path);
    current_.reset();
    return session_->open(Calbrin5::pathParams(wide.c_str())).ok();
}

bool CalbrinUndoProxy::saveFile(const vork::String& path)
{
    const std::u16string wide = clbrn::toStoreUtf16(path);
    return session_->save(Calbrin5::pathParams(wide.c_str())).ok();
}

bool CalbrinUndoProxy::saveToDescriptor(int fd)
{
    StoreOpenParams params {};
    params.flags = CBX_TARGET_HANDLE;
    params.target = reinterpret_cast<void*>(static_cast<std::intptr_t>(fd));
    return session_->save(params).ok();
}

std::string CalbrinUndoProxy::lastErrorString() const
{
    const char* text = session_->handle() ? CBX_lastErrorString(session_->handle()) : nullptr;
    return text ? text : "";
}

// --- listeners

void CalbrinUndoProxy::addListener(CalbrinUndoListener* listener)
{
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void CalbrinUndoProxy::removeListener(CalbrinUndoListener* listener)
{
    if (!listener)
        return;
    if (notifying_)
        std::replace(
            listeners_.begin(), listeners_.end(), listener, static_cast<CalbrinUndoListener*>(nullptr));
    else
        listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

template <class F> void CalbrinUndoProxy::notify(F&& call)
{
    const bool outer = !notifying_;
    {
        vork::FlagScope scope(notifying_, true);
        // by index: a listener added meanwhile is told as well
        for (std::size_t i = 0; i < listeners_.size(); ++i)
            if (CalbrinUndoListener* l = listeners_[i])
                call(l);
    }
    if (outer)
        listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), nullptr), listeners_.end());
}

void CalbrinUndoProxy::notifyValueChanged(const CalbrinLocation& location, std::uint16_t vid)
{
    notify([&](CalbrinUndoListener* l) { l->valueChanged(location, vid); });
}

void CalbrinUndoProxy::notifyItemsRemoved(const CalbrinLocation& location, const CalbrinRange& range)
{
    notify([&](CalbrinUndoListener* l) { l->itemsRemoved(location, range); });
}

void CalbrinUndoProxy::notifyItemsInserted(const CalbrinLocation& location, const CalbrinRange& range)
{
    notify([&](CalbrinUndoListener* l) { l->itemsInserted(location, range); });
}

void CalbrinUndoProxy::notifyItemMoved(const CalbrinLocation& location, const CalbrinMove& move)
{
    notify([&](CalbrinUndoListener* l) { l->itemMoved(location, move); });
}

// --- current item and locations

bool CalbrinUndoProxy::selectItem(StoreItem* item)
{
    if (!item)
        return false;
    if (item == session_->currentItem())
        return true;
    if (CBX_getItemSession(item) != session_->handle())
        return false;
    dropLocation();
    session_->setCurrentItem(item);
    return true;
}

void CalbrinUndoProxy::dropLocation()
{
    current_.reset();
}

void CalbrinUndoProxy::pathOf(StoreItem* item, std::vector<CalbrinLocation::Step>& out)
{
    out.clear();
    while (item) {
        std::int32_t index = -1;
        const auto tid = static_cast<std::uint16_t>(CBX_getTid(item, &index));
        if (tid == 0)
            break;
        out.push_back({ tid, index });
        item = CBX_getParent(item);
    }
    std::reverse(out.begin(), out.end());
}

std::uint64_t CalbrinUndoProxy::pathHash(std::span<const CalbrinLocation::Step> path)
{
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ path.size();
    for (const CalbrinLocation::Step& s : path) {
        h ^= std::uint64_t(s.tid) << 32 | static_cast<std::uint32_t>(s.index);
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    }
    h *= 0xc4ceb9fe1a85ec53ull;
    return h ^ (h >> 29);
}

void CalbrinUndoProxy::growLocations()
{
    std::vector<LocationSlot> slots(locations_.empty() ? 256 : locations_.size() * 2);
    const std::size_t mask = slots.size() - 1;
    for (LocationSlot& from : locations_)
        if (from.location) {
            std::size_t i = from.hash & mask;
            while (slots[i].location)
                i = (i + 1) & mask;
            slots[i] = std::move(from);
        }
    locations_.swap(slots);
}

// The remembered location is never trusted on its own: the store can change beneath the proxy (the
// completion pass, or any write outside the undo history), so the path is walked every time. Equal
// paths still give the one shared object.
std::shared_ptr<CalbrinLocation> CalbrinUndoProxy::currentLocation()
{
    pathOf(session_->currentItem(), scratch_);
    if (current_ && current_->path() == scratch_)
        return current_;
    if ((locationCount_ + 1) * 2 > locations_.size())
        growLocations();
    const std::uint64_t hash = pathHash(scratch_);
    const std::size_t mask = locations_.size() - 1;
    std::size_t i = hash & mask;
    for (; locations_[i].location; i = (i + 1) & mask)
        if (locations_[i].hash == hash && locations_[i].location->path() == scratch_) {
            current_ = locations_[i].location;
            return current_;
        }
    locations_[i].hash = hash;
    locations_[i].location = std::make_shared<CalbrinLocation>(scratch_);
    ++locationCount_;
    current_ = locations_[i].location;
    return current_;
}

void CalbrinUndoProxy::resolveLocation(const std::shared_ptr<CalbrinLocation>& location)
{
    dropLocation();
    StoreItem* item = session_->root();
    if (!location || !item)
        throw CalbrinError(*session_);
    for (const CalbrinLocation::Step& s : location->path()) {
        if (s.index < 0 || static_cast<std::uint32_t>(s.index) >= CBX_getItemCount(item, s.tid))
            throw CalbrinError(*session_);
        item = CBX_getItem(item, s.tid, static_cast<std::uint32_t>(s.index));
        if (!item)
            throw CalbrinError(*session_);
    }
    session_->setCurrentItem(item);
    current_ = location;
}

bool CalbrinUndoProxy::readDataBlock(std::vector<std::uint8_t>& out)
{
    out = storevalues::readDataBlock(session_->currentItem());
    return !out.empty();
}

// --- recording

/// Hands a command to the handler; false when the handler refused it (its change is then undone).
bool CalbrinUndoProxy::push(CalbrinUndoCmd* command)
{
    std::unique_ptr<CalbrinUndoCmd> owned(command);
    if (!owned->hasEffect())
        return true;
    ++revision_;
    if (!handler_ || !recording_)
        return true;
    refused_ = false;
    owned->setPushing(true);
    CalbrinUndoCmd* raw = owned.release();
    try {
        handler_->addCommand(raw);
    } catch (...) {
        // the handler deleted the command it refused, which took the change back out
        if (refused_)
            --revision_;
        throw;
    }
    if (refused_) {
        --revision_;
        return false;
    }
    raw->setPushing(false);
    return true;
}

void CalbrinUndoProxy::pushCommand(CalbrinUndoCmd* command)
{
    push(command);
}

bool CalbrinUndoProxy::tryPush(CalbrinUndoCmd* command)
{
    try {
        return push(command);
    } catch (...) {
        return false;
    }
}

// --- edits

bool CalbrinUndoProxy::insertValue(
    StoreItem* item, std::uint16_t vid, const void* bytes, std::uint32_t length)
{
    if (!selectItem(item))
        return false;
    return tryPush(new CalbrinUndoCmdInsertValue(*this, vid, bytes, length));
}

bool CalbrinUndoProxy::deleteValue(StoreItem* item, std::uint16_t vid)
{
    if (!selectItem(item))
        return false;
    return tryPush(new CalbrinUndoCmdDeleteValue(*this, vid));
}

bool CalbrinUndoProxy::insertData(StoreItem* item, std::uint32_t length, const void* bytes)
{
    if (!selectItem(item))
        return false;
    return tryPush(new CalbrinUndoCmdInsertData(*this, length, bytes));
}

bool CalbrinUndoProxy::insertString(StoreItem* item, std::uint16_t vid, const char* text)
{
    if (!selectItem(item))
        return false;
    return tryPush(new CalbrinUndoCmdInsertStringRaw(*this, vid, text));
}

bool CalbrinUndoProxy::insertStringUtf8(StoreItem* item, std::uint16_t vid, const char* text)
{
    if (!selectItem(item))
        return false;
    return tryPush(new CalbrinUndoCmdInsertStringUTF8(*this, vid, text));
}

bool CalbrinUndoProxy::insertStringUtf16(StoreItem* item, std::uint16_t vid, const char16_t* text)
{
    if (!selectItem(item))
        return false;
    return tryPush(new CalbrinUndoCmdInsertStringUTF16(*this, vid, text));
}

StoreItem* CalbrinUndoProxy::appendItem(StoreItem* parent, std::uint16_t tid)
{
    if (!selectItem(parent))
        return nullptr;
    const std::uint32_t n = CBX_getItemCount(parent, tid);
    if (!tryPush(new CalbrinUndoCmdAppendItem(*this, tid)))
        return nullptr;
    return n < CBX_getItemCount(parent, tid) ? CBX_getItem(parent, tid, n) : nullptr;
}

bool CalbrinUndoProxy::appendCopyOf(StoreItem* parent, StoreItem* source)
{
    // a root has no type of its own: copying it would merge it into the parent, which no undo restores
    if (!source || !CBX_getParent(source) || !selectItem(parent))
        return false;
    return tryPush(new CalbrinUndoCmdInsertItemFrom(*this, source));
}

bool CalbrinUndoProxy::deleteItem(StoreItem* parent, std::uint16_t tid, std::int32_t index)
{
    if (!selectItem(parent) || index < 0 || CBX_getItemCount(parent, tid) == 0)
        return false;
    return tryPush(new CalbrinUndoCmdDeleteItem(*this, tid, index));
}

bool CalbrinUndoProxy::deleteItemBlocks(StoreItem* parent, std::uint16_t tid)
{
    if (!parent)
        return false;
    const std::uint32_t n = CBX_getItemCount(parent, tid);
    if (n == 0)
        return true;
    vork::MacroCommand* macro = nullptr;
    if (handler_)
        macro = handler_->beginMacro(
            vork::FormatArgs(vork::translate("Delete item blocks (%0)")).argNumber(unsigned(tid)).str());
    try {
        for (std::uint32_t i = n; i-- > 0;)
            deleteItem(parent, tid, static_cast<std::int32_t>(i));
    } catch (...) {
        if (macro)
            handler_->endMacro();
        throw;
    }
    if (macro)
        handler_->endMacro();
    return true;
}

bool CalbrinUndoProxy::moveCurrentItem(StoreItem* item, std::int32_t newIndex)
{
    if (!item)
        return false;
    std::int32_t index = -1;
    const auto tid = static_cast<std::uint16_t>(CBX_getTid(item, &index));
    if (tid == 0) {
        vork::logging::logError("CalbrinUndoProxy::moveCurrentItem: Could not get parent TID/index");
        return false;
    }
    const auto from = static_cast<std::uint16_t>(index);
    const auto to = static_cast<std::uint16_t>(newIndex);
    if (from == to)
        return true;
    if (!selectItem(CBX_getParent(item)))
        return false;
    return tryPush(new CalbrinUndoCmdMoveItem(*this, tid, from, to));
}
