// Log file types by extension and by content.
#include "trelliq/logdata/log_file_type.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "calbrin/calbrin.h"
#include "platform/error_text/error_text.h"
#include "setupvocab/vocabulary.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/regular_file.h"
#include "vork/files/paths.h"

namespace zdm {

namespace {

/// The first child of the root of the type ids 1 to 32 (9 skipped), trying them in order.
StoreItem* findLogItem(StoreSession* session)
{
    StoreItem* root = CBX_getRoot(session);
    if (!root)
        return nullptr;
    for (std::uint32_t tid = 1; tid <= 32; ++tid) {
        if (tid == 9)
            continue;
        // Index 0 asks for the first child of that type, so a lower type id wins over a higher
        // one.
        if (StoreItem* item = CBX_getItem(root, tid, 0))
            return item;
    }
    return nullptr;
}

} // namespace

// Goes by the name alone and never opens the file, so a missing file gets an answer too. The
// extension keeps its dot and is lower-cased first: "RUN.LOG" gives ".log", hence VEZar.
LogFileType logFileTypeByExtension(const vork::String& path)
{
    const vork::String extension = vork::extensionOf(path).toLower();
    if (extension == ".glo" || extension == ".qorvlog")
        return LogFileCompound;
    if (extension == ".stf" || extension == ".daq")
        return LogFileStore;
    if (extension == ".vezar" || extension == ".ellog" || extension == ".log")
        return LogFileVEZar;
    return LogFileNone;
}

LogFileType logFileTypeByContent(const vork::String& path)
{
    const int fd = vork::openRegularFile(vork::nativePath(path).string());
    if (fd < 0) {
        const std::uint32_t code = platform::error_text::fromErrno(errno);
        throw vork::WinApiException(vork::translate("Failed to open file"), code);
    }
    unsigned char head[64];
    std::size_t got = 0;
    // A read may deliver fewer bytes than asked, so the loop gathers until the buffer is full. An
    // interrupted read is retried; any other error ends the loop just as end of file does. A
    // 40-byte file reads 40, then 0, and leaves got at 40.
    while (got < sizeof head) {
        const ssize_t n = ::read(fd, head + got, sizeof head - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += std::size_t(n);
    }
    ::close(fd);
    // The comparisons below reach up to byte 53 (36 + 18), so they need the full buffer.
    if (got < sizeof head)
        return LogFileNone;
    // The signature only marks a store file, so isStoreLog opens the path again to look for log
    // data.
    if (std::memcmp(head, "CALBRIN", 7) == 0)
        return isStoreLog(path) ? LogFileStore : LogFileNone;
    if (std::memcmp(head + 36, "VORK COMPOUND FILE", 18) == 0)
        return LogFileCompound;
    if (std::memcmp(head, "L-LE", 4) == 0 || std::memcmp(head, "EL-L", 4) == 0)
        return LogFileVEZar;
    return LogFileNone;
}

LogFileType detectLogFileType(const vork::String& path)
{
    // A known extension settles the type without a look at the content, so only other names can
    // lead to the exception.
    const LogFileType byName = logFileTypeByExtension(path);
    return byName != LogFileNone ? byName : logFileTypeByContent(path);
}

bool isStoreLog(const vork::String& path)
{
    StoreSession* session = CBX_newSession();
    if (!session)
        return false;
    CBX_addRefCount(session);
    // params.target points into this string, which therefore has to outlive CBX_open.
    const std::string native = vork::nativePath(path).string();
    StoreOpenParams params {};
    params.flags = CBX_TARGET_NARROW_PATH | CBX_KEEP_ATTACHED;
    params.target = const_cast<char*>(native.c_str());
    bool result = false;
    if (CBX_open(session, &params) == 0)
        if (StoreItem* log = findLogItem(session))
            result = CBX_getItemCount(log, TID_DATA) > 0;
    CBX_remRefCount(session);
    return result;
}

} // namespace zdm
