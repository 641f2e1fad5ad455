// Store session wrapper, its current-item operations and the store error exception.
#include "trelliq/setup/calbrin_session.h"

#include "trelliq/setup/internal/store_item_values.h"
#include "vork/base/format.h"

namespace Calbrin5 {

StoreOpenParams pathParams(const char16_t* path)
{
    StoreOpenParams p {};
    p.flags = CBX_TARGET_WIDE_PATH;
    p.target = const_cast<char16_t*>(path);
    return p;
}

StoreOpenParams memoryParams(void* block, std::uint64_t length)
{
    StoreOpenParams p {};
    p.flags = CBX_TARGET_MEMORY;
    p.memorySize = length;
    p.target = block;
    return p;
}

StoreOpenParams sizeParams()
{
    return StoreOpenParams {};
}

Session::Session()
{
    newStoreSession();
}

Session::~Session()
{
    if (handle_)
        CBX_remRefCount(handle_);
}

void Session::newStoreSession()
{
    StoreSession* s = CBX_newSession();
    if (!s)
        throw Exception("Failed to create session");
    CBX_addRefCount(s);
    if (wantsReferenceMap_)
        CBX_enableReferenceMap(s, 1);
    handle_ = s;
}

void Session::close()
{
    if (handle_)
        CBX_remRefCount(handle_);
    handle_ = nullptr;
}

void Session::create()
{
    close();
    newStoreSession();
}

ResultCode Session::open(const StoreOpenParams& params)
{
    create();
    return ResultCode(CBX_open(handle_, &params));
}

ResultCode Session::save(const StoreOpenParams& params)
{
    return ResultCode(CBX_save(handle_, &params));
}

LegacySession::LegacySession()
    : current_(CBX_getRoot(handle_))
{
}

LegacySession::~LegacySession() = default;

void LegacySession::close()
{
    Session::close();
    current_ = nullptr;
}

void LegacySession::create()
{
    Session::create();
    current_ = CBX_getRoot(handle_);
}

ResultCode LegacySession::open(const StoreOpenParams& params)
{
    create();
    const ResultCode rc(CBX_open(handle_, &params));
    current_ = CBX_getRoot(handle_);
    return rc;
}

StoreItem* LegacySession::root() const
{
    return handle_ ? CBX_getRoot(handle_) : nullptr;
}

bool LegacySession::appendChild(std::uint16_t tid)
{
    StoreItem* child = appendItem(current_, tid);
    if (!child)
        return false;
    current_ = child;
    return true;
}

bool LegacySession::setDataBlock(std::uint32_t length, const void* bytes)
{
    if (!current_)
        return false;
    StoreDataDescriptor d {};
    d.flags = 8;
    d.size = length;
    d.data = bytes;
    return CBX_insertData(current_, &d, 0) == 0;
}

bool LegacySession::referenceBookmark(std::int32_t bookmark, std::uint16_t rid)
{
    StoreItem* target = handle_ ? CBX_getBookmark(handle_, bookmark) : nullptr;
    if (!target || !current_)
        return false;
    return CBX_createReference(current_, rid, VID_NAME, target) != nullptr;
}

bool LegacySession::getValue(std::uint16_t vid, void* buffer, std::uint32_t size)
{
    return storevalues::getValue(current_, vid, buffer, size);
}

bool LegacySession::insertValue(std::uint16_t vid, const void* data, std::uint32_t size)
{
    return storevalues::insertValue(current_, vid, data, size);
}

bool LegacySession::hasValue(std::uint16_t vid)
{
    return storevalues::hasValue(current_, vid);
}

bool LegacySession::getVids(std::vector<std::uint16_t>& out)
{
    return storevalues::getVids(current_, out);
}

std::uint32_t LegacySession::vidSize(std::uint16_t vid, std::uint32_t length)
{
    return CBX_vidSize(vid, length);
}

std::uint32_t LegacySession::getValueSize(std::uint16_t vid)
{
    return storevalues::getValueSize(current_, vid);
}

bool LegacySession::isVariableSize(std::uint16_t vid)
{
    return CBX_isVariableSize(vid);
}

bool LegacySession::isLongVariableSize(std::uint16_t vid)
{
    return CBX_isLongVariableSize(vid);
}

bool LegacySession::deleteValue(std::uint16_t vid)
{
    return storevalues::deleteValue(current_, vid);
}

bool LegacySession::insertString(std::uint16_t vid, const char* text)
{
    return storevalues::insertString(current_, vid, text);
}

bool LegacySession::insertUtf8(std::uint16_t vid, const char* text)
{
    return storevalues::insertUtf8(current_, vid, text);
}

bool LegacySession::insertUtf16(std::uint16_t vid, const char16_t* text)
{
    return storevalues::insertUtf16(current_, vid, text);
}

bool LegacySession::insertData(std::uint32_t size, const void* data)
{
    return storevalues::insertData(current_, size, data);
}

bool LegacySession::getString(std::uint16_t vid, std::string& out)
{
    return storevalues::getString(current_, vid, out);
}

bool LegacySession::getUtf8(std::uint16_t vid, std::string& out)
{
    return storevalues::getUtf8(current_, vid, out);
}

bool LegacySession::getUtf16(std::uint16_t vid, std::u16string& out)
{
    return storevalues::getUtf16(current_, vid, out);
}

StoreItem* appendItem(StoreItem* item, std::uint16_t tid)
{
    if (!item || CBX_appendItems(item, tid, 1) != 0)
        return nullptr;
    const std::uint32_t n = CBX_getItemCount(item, tid);
    return n ? CBX_getItem(item, tid, n - 1) : nullptr;
}

} // namespace Calbrin5

namespace {

vork::String lastErrorText(const Calbrin5::Session& session)
{
    const char* text = session.handle() ? CBX_lastErrorString(session.handle()) : nullptr;
    return vork::String::fromUtf8(text ? text : "", text ? std::strlen(text) : 0);
}

std::int32_t lastErrorCode(const Calbrin5::Session& session)
{
    return session.handle() ? CBX_lastError(session.handle()) : 0;
}

} // namespace

CalbrinError::CalbrinError(const Calbrin5::Session& session)
    : vork::Exception(vork::translate("Calbrin Error: ") + lastErrorText(session))
    , code_(lastErrorCode(session))
{
}

CalbrinError::CalbrinError(const vork::String& text, const Calbrin5::Session& session)
    : vork::Exception(text + ": " + lastErrorText(session))
    , code_(lastErrorCode(session))
{
}
