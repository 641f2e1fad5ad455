// Sessions: lifetime, result texts, the library version and the global temporary folder.
#include "calbrin/internal/session.h"

#include "calbrin/internal/cipher.h"
#include "calbrin/internal/refs.h"
#include "calbrin/internal/tree.h"

#include "platform/resource/version_record.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <mutex>

namespace calbrin {
namespace {

// Sets up a session with a root item, frees what it holds at the end, and turns its last error
// code into text. The library version and the global temporary folder belong to the process rather
// than to a session, so both are used under the one recursive mutex returned here. The version is
// looked up on request in the version record of the module that holds this code, then kept in a
// static buffer.
std::recursive_mutex& libraryLock()
{
    static std::recursive_mutex m;
    return m;
}

std::u16string& globalTemp()
{
    static std::u16string folder;
    return folder;
}

char g_version[128];

const char* codeText(int32_t code)
{
    static const char* const texts[] = {
        "No error",
        "Error accessing file",
        "File type is not recognised",
        "No default session has been specified",
        "Session number is invalid",
        "The specified type could not been found",
        "Cannot seek past end of item block",
        "The specified value could not be found",
        "Cannot seek before first item block",
        "The specified file does not exist",
        "This item block referred to could not be found",
        "The specified reference does not exist",
        "The specified count is invalid",
        "The bookmark does not exist",
        "Cannot export to the specified file type",
        "A rate is out of range for the current logger",
        "The size of the data could not be determined",
        "The specified type is not a data logger",
        "An error occurred calculating the record table",
        "Rates faster than 100Hz not supported with flash cards",
        nullptr,
        "Insufficient buffer",
        "Item is streamed",
        "Invalid parameter",
        nullptr,
        "File is in use by another application or operation",
    };
    // Codes 20 and 24 are in range but have no text, so they end up here like -1 or 26. The range
    // test comes first because it guards the index.
    if (code < 0 || code > 25 || !texts[code])
        return "Unknown error";
    return texts[code];
}

} // namespace

void StoreFile::readAt(uint64_t offset, void* out, uint64_t n)
{
    if (!stream)
        throw EReadError();
    stream->readAt(offset, out, n);
    // The cipher gets the same absolute offset as the read, so a part from the middle of a file is
    // deciphered in place without the bytes before it.
    if (cipher)
        cipher->apply(offset, static_cast<uint8_t*>(out), n);
}

void resetRoot(StoreSession* s)
{
    ++s->changeStamp;
    s->root = newItem(s, nullptr, 0);
}

int32_t mapFileError(int err)
{
    if (err == ENOENT)
        return kFileNotFound;
    if (err == EBUSY || err == ETXTBSY || err == EWOULDBLOCK)
        return kFileInUse;
    return kFileAccess;
}

std::string errorString(StoreSession* s)
{
    int32_t code = s->lastError.load(std::memory_order_relaxed);
    return "Calbrin Error " + std::to_string(code) + ": " + codeText(code);
}

namespace {
// The product version of the UK English string table in the version record of the file this code was
// loaded from; empty when there is none.
std::string moduleProductVersion()
{
    Dl_info info {};
    // Looking up this function's own address finds the library or program that contains this code.
    if (!::dladdr(reinterpret_cast<const void*>(&moduleProductVersion), &info) || !info.dli_fname)
        return {};
    namespace pr = platform::resource;
    std::optional<std::string> block = pr::readVersionBlock(info.dli_fname);
    if (!block)
        return {};
    std::optional<std::string> translations = pr::queryVersionValue(*block, "\\VarFileInfo\\Translation");
    if (!translations)
        return {};
    for (size_t i = 0; i + 4 <= translations->size(); i += 4) {
        // An entry is four bytes, low byte first: 09 08 B0 04 gives language 0x0809 and code page
        // 0x04B0, hence the table name 080904B0.
        auto byte = [&](size_t k) { return uint32_t(static_cast<uint8_t>((*translations)[i + k])); };
        uint32_t language = byte(0) | (byte(1) << 8);
        uint32_t codePage = byte(2) | (byte(3) << 8);
        if (language != 0x0809)
            continue;
        char table[9];
        std::snprintf(table, sizeof table, "%04X%04X", language, codePage);
        std::string path = std::string("\\StringFileInfo\\") + table + "\\ProductVersion";
        return pr::queryVersionValue(*block, path).value_or(std::string());
    }
    return {};
}
} // namespace

const char* version()
{
    std::lock_guard<std::recursive_mutex> lock(libraryLock());
    // The buffer starts as zeros and takes at most 127 bytes, so the text stays terminated. While
    // it is empty, the next call looks again.
    if (!g_version[0]) {
        std::string text = moduleProductVersion();
        std::strncpy(g_version, text.c_str(), sizeof g_version - 1);
    }
    return g_version;
}

void setGlobalTempDir(const char16_t* folder)
{
    std::lock_guard<std::recursive_mutex> lock(libraryLock());
    globalTemp() = folder ? std::u16string(folder) : std::u16string();
}

} // namespace calbrin

StoreSession::StoreSession()
    : store(std::make_unique<calbrin::TreeStore>(this))
{
    calbrin::resetRoot(this);
}

StoreSession::~StoreSession()
{
    // Handles still open are deleted directly, since destroyStream would erase from the list this
    // loop walks. Callers must not use them once the session is gone.
    for (StoreStreamHandle* h : streams)
        delete h;
    streams.clear();
    referenceMap.reset();
    findIndex.reset();
    while (externals) {
        StoreExternalRef* next = externals->next;
        delete externals;
        externals = next;
    }
}
