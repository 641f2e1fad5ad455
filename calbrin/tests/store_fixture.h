// Helpers for the store's tests: a session that releases itself and small open/save wrappers.
#pragma once

#include "calbrin/calbrin.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace storetest {

// Holds one reference on a store session: the constructor takes it and the destructor gives it
// back, so a test that leaves early through an ASSERT_ macro still releases its session. Copying
// is deleted because two copies would give back the same reference twice.
class Session
{
public:
    Session()
        : s_(CBX_newSession())
    {
        CBX_addRefCount(s_);
    }
    ~Session() { CBX_remRefCount(s_); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    StoreSession* get() const { return s_; }
    operator StoreSession*() const { return s_; }
    StoreItem* root() const { return CBX_getRoot(s_); }
    int32_t error() const { return CBX_lastError(s_); }

private:
    StoreSession* s_;
};

// The returned target points into p's own characters, so p must outlive the params. A temporary
// path is gone at the end of the statement that made it.
inline StoreOpenParams pathParams(const std::filesystem::path& p, uint32_t extra = 0)
{
    StoreOpenParams params {};
    params.flags = 1 | extra;
    params.target = const_cast<char*>(p.c_str());
    return params;
}

inline int32_t openPath(StoreSession* s, const std::filesystem::path& p, uint32_t extra = 0)
{
    StoreOpenParams params = pathParams(p, extra);
    return CBX_open(s, &params);
}

inline int32_t savePath(StoreSession* s, const std::filesystem::path& p, StoreItem* item = nullptr)
{
    StoreOpenParams params = pathParams(p);
    params.item = item;
    return CBX_save(s, &params);
}

// The length travels in memorySize, so the bytes may contain zeros.
inline int32_t openMemory(StoreSession* s, const std::string& bytes, uint32_t extra = 0)
{
    StoreOpenParams params {};
    params.flags = 8 | extra;
    params.target = const_cast<char*>(bytes.data());
    params.memorySize = bytes.size();
    return CBX_open(s, &params);
}

/// Saves into memory, growing the buffer to what CBX_saveSize asks for.
inline std::string saveMemory(
    StoreSession* s, StoreItem* item = nullptr, uint32_t extra = 0, const StoreOptionList* options = nullptr)
{
    StoreOpenParams params {};
    params.flags = 8 | extra;
    params.item = item;
    params.options = options;
    // The size is asked for with the same flags, item and options as the save that follows, while
    // target is still null; changing any of them in between could make the size wrong.
    std::string out(CBX_saveSize(s, &params), '\0');
    params.target = out.data();
    params.memorySize = out.size();
    if (CBX_save(s, &params) != 0)
        return "<save failed>";
    return out;
}

// The count from CBX_getUtf8 includes the terminator, so "hello" gives 6 and five characters are
// kept. A count of 0 becomes an empty string, which therefore looks the same as an empty text.
inline std::string text(StoreItem* item, uint32_t vid)
{
    char buf[70000];
    uint32_t n = CBX_getUtf8(item, vid, buf, sizeof buf);
    return n ? std::string(buf, n - 1) : std::string();
}

// Copies the value out instead of using CBX_getValuePtr, so it also works for values that a
// streamed session has left in the file.
inline std::string bytes(StoreItem* item, uint32_t vid)
{
    std::string out(CBX_getValueSize(item, vid), '\0');
    CBX_getValue(item, vid, out.data(), static_cast<uint32_t>(out.size()));
    return out;
}

// Passes the two bytes in the machine's own byte order.
inline void setU16(StoreItem* item, uint32_t vid, uint16_t v)
{
    CBX_setValue(item, vid, &v, 2);
}

inline void setU32(StoreItem* item, uint32_t vid, uint32_t v)
{
    CBX_setValue(item, vid, &v, 4);
}

} // namespace storetest
