// Path checks and the atomic save of the LIN and NCF writes.
#include "zorov/lin/internal/write_target.h"

#include "zorov/core/heap.h"
#include "zorov/db/library.h"

#include "platform/files/atomic_save.h"

#include <cstring>
#include <new>
#include <strings.h>
#include <system_error>

namespace zorov_lin {

namespace {

// Decides which file a LIN or NCF write goes to and then replaces that file as a whole. The checks
// in selectWritePath run before it touches the stored path, so a refused write leaves that path as
// it was. saveText turns the exceptions of a failed save into a return code.
bool isMemoryText(const char* path)
{
    return path && std::strncmp(path, "DMP::", 5) == 0;
}

} // namespace

SigbaseError selectWritePath(
    const SigbaseDatabase& self, char*& storedPath, const char* path, FindDatabase find, bool adopt)
{
    if (!path && !storedPath)
        return kSigbaseFileMissing;
    // An in-memory text has no file to write to.
    if (isMemoryText(path ? path : storedPath))
        return kSigbaseFileMissing;
    if (path) {
        const SigbaseDatabase* owner = find(path);
        if (owner && owner != &self)
            return kSigbaseTargetExists;
    }
    // A given path with the same text as the stored one counts as the stored one, so a caller may
    // pass storedPath itself without having it freed below.
    const bool ownPath = !path || (storedPath && std::strcmp(path, storedPath) == 0);
    const int state = GetFileState(ownPath ? storedPath : path);
    if (state == kSigbaseWriteProtected)
        return kSigbaseWriteProtected;
    if (!ownPath && adopt) {
        // Copied before the old string is freed: a failed allocation returns with storedPath
        // intact.
        char* copy = sig_db_strdup(path);
        if (!copy)
            return kSigbaseNotWritten;
        sig_db_mfree(storedPath);
        storedPath = copy;
    }
    return kSigbaseOk;
}

bool isDbcPath(const char* path)
{
    const std::size_t length = path ? std::strlen(path) : 0;
    // The length test keeps path + length - 4 inside the string.
    return length >= 4 && strncasecmp(path + length - 4, ".dbc", 4) == 0;
}

SigbaseError saveText(const char* path, std::string_view text)
{
    try {
        platform::files::AtomicSave save(path);
        save.write(text);
        save.commit();
        return kSigbaseOk;
    } catch (const std::system_error&) {
        return kSigbaseNotWritten;
    } catch (const std::bad_alloc&) {
        return kSigbaseNotWritten;
    }
}

} // namespace zorov_lin
