// The registry functions over per-root stores: a file lock shared by all processes, a cached tree
// reloaded whenever the file changed, and atomic saves of the whole tree after each change.
#include "platform/registry/registry.h"

#include "platform/files/atomic_save.h"
#include "platform/registry/internal/tree.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <new>
#include <unordered_map>

namespace fs = std::filesystem;

namespace platform::registry {

namespace {

using detail::Key;
using detail::Value;

// Result of guarded for std::bad_alloc, kept apart from the read and write failures that other
// exceptions become.
constexpr std::uint32_t ERROR_OUTOFMEMORY = 14;
// 256 * 2^20 = 268435456 bytes. refresh checks a file against it before opening, and readStoreText
// checks again on the opened file before sizing its buffer.
constexpr std::uintmax_t maxStoreFileSize = 256u << 20;

// Indexed by rootIndex, so the order must follow the numbers of the predefined handles, and the
// count must equal rootCount. A name serves both as the file's base name and as the root name
// passed to writeTree, so changing one loses sight of existing stores.
constexpr const char* rootNames[] = { "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE" };
constexpr int rootCount = 3;

// Maps 0x80000000, 0x80000001 and 0x80000002 to 0, 1 and 2, and everything else to -1, including 0
// and the numbers given out by addHandle. withTree does the reverse when it asks for the store
// file.
int rootIndex(HKEY key)
{
    auto v = static_cast<std::uintptr_t>(key);
    if (v >= 0x80000000u && v < 0x80000000u + rootCount)
        return int(v - 0x80000000u);
    return -1;
}

// Snapshot of what stat tells about a store file. refresh compares it with the one taken at the
// last load to decide whether the cached tree still stands.
struct FileIdentity
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec mtime {};
    timespec ctime {};
    // Part of the identity because the folder is worked out from the environment on each call:
    // after a change of XDG_CONFIG_HOME, two absent files at different paths must not count as the
    // same.
    std::string path;

    bool operator==(const FileIdentity& o) const
    {
        // Two absent files at one path are equal whatever the other fields hold. For existing
        // files, a replacement normally shows in the inode, an edit in place in the size or times;
        // ctime also catches an edit after which mtime was set back.
        return exists == o.exists && path == o.path
            && (!exists
                || (device == o.device && inode == o.inode && size == o.size && mtime.tv_sec == o.mtime.tv_sec
                    && mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec
                    && ctime.tv_nsec == o.ctime.tv_nsec));
    }
};

// Never fails as such: when stat fails, the result has exists false and *error holds errno, so the
// caller can tell an absent file from one it may not look at.
FileIdentity identify(const fs::path& file, int* error)
{
    FileIdentity id;
    id.path = file.string();
    struct stat st;
    if (::stat(file.c_str(), &st) != 0) {
        *error = errno;
        return id;
    }
    *error = 0;
    id.exists = true;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    id.mtime = st.st_mtim;
    id.ctime = st.st_ctim;
    return id;
}

// Cache of one root. The mutex guards the other members and is held by withTree for a whole
// operation; tree is meaningful only while loaded is true, and identity describes the file it came
// from.
struct RootStore
{
    std::mutex mutex;
    Key tree;
    bool loaded = false;
    FileIdentity identity;
};

// One store per root, built on first use. Each has its own mutex, so threads working on different
// roots do not wait for each other.
RootStore& store(int root)
{
    static RootStore stores[rootCount];
    return stores[root];
}

fs::path configHome()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, since the store's place would then depend on the
    // working directory of each process.
    if (xdg && *xdg == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (home && *home)
        return fs::path(home) / ".config";
    if (passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return fs::path(pw->pw_dir) / ".config";
    return "/tmp";
}

fs::path storeFolder()
{
    return configHome() / "QorTools" / "registry";
}

// The inter-process lock of one root, held for one operation.
class FileLock
{
public:
    ~FileLock()
    {
        if (fd_ >= 0)
            ::close(fd_); // closing releases the lock
    }

    // Waits until the lock is granted; there is no timeout. Must be called once per object,
    // because a second call would overwrite fd_ and leave the first descriptor open.
    std::uint32_t acquire(const fs::path& file, bool exclusive)
    {
        std::error_code ec;
        // The error is dropped on purpose of the flow here: if the folder is still missing, the
        // open below fails and reports it.
        fs::create_directories(file.parent_path(), ec);
        fs::path lockPath = file;
        // Locks a neighbour, such as HKEY_CURRENT_USER.lock beside HKEY_CURRENT_USER.xml. flock
        // belongs to the opened file, not to its name, so a lock on the store file itself would
        // stop guarding the path once setAside renamed that file.
        lockPath.replace_extension(".lock");
        fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0)
            return exclusive ? ERROR_CANTWRITE : ERROR_CANTREAD;
        // A signal can interrupt the wait with EINTR, which is no failure, so the call is
        // repeated. On any other error the destructor still closes the descriptor.
        while (::flock(fd_, exclusive ? LOCK_EX : LOCK_SH) != 0) {
            if (errno != EINTR)
                return exclusive ? ERROR_CANTWRITE : ERROR_CANTREAD;
        }
        return ERROR_SUCCESS;
    }

private:
    int fd_ = -1;
};

// Renames a damaged store file aside so that its content is kept for inspection.
void setAside(const fs::path& file)
{
    std::string base = file.string() + ".damaged-" + std::to_string(std::time(nullptr));
    fs::path target = base;
    // Files set aside within the same second get different names: the first ends in the time, the
    // next in the time and "-1", then "-2".
    for (int n = 1; fs::exists(target) && n < 1000; ++n)
        target = base + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(file, target, ec);
}

// Reads the whole store file. False, at once, for anything but a regular file (a FIFO, a folder or a
// device never blocks the reader) and for read errors.
bool readStoreText(const fs::path& file, std::string& text)
{
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    // Checked on the descriptor, not the path, because the file may have been replaced since
    // refresh looked at it. The size must be known to be within the limit before the buffer is
    // allocated.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::uintmax_t(st.st_size) <= maxStoreFileSize;
    if (ok) {
        text.resize(std::size_t(st.st_size));
        std::size_t done = 0;
        // read may deliver less than asked, so the loop continues at done. An end of file before
        // the announced size counts as failure: a shortened text would otherwise be parsed and
        // perhaps set aside as damaged.
        while (ok && done < text.size()) {
            ssize_t n = ::read(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                ok = false;
            else
                done += std::size_t(n);
        }
    }
    ::close(fd);
    return ok;
}

// Brings the cached tree up to date with the file.
std::uint32_t refresh(RootStore& s, const fs::path& file)
{
    int error = 0;
    // Taken before the content is read. If the file changes in between, the stored identity is the
    // older one and the next call reloads; taken afterwards, it could vouch for content never
    // read.
    FileIdentity id = identify(file, &error);
    if (s.loaded && id == s.identity)
        return ERROR_SUCCESS;
    if (!id.exists) {
        // Only a missing file or folder means an empty root. Treating, say, a permission error the
        // same way would let the next write save an almost empty tree over content that was never
        // read.
        if (error != ENOENT && error != ENOTDIR)
            return ERROR_CANTREAD;
        s.tree = Key();
        s.identity = id;
        s.loaded = true;
        return ERROR_SUCCESS;
    }
    if (std::uintmax_t(id.size) > maxStoreFileSize) {
        setAside(file);
        s.tree = Key();
        // Taken again after the rename, when the path is normally free, so that the next call
        // matches the cached empty tree. The value in id still describes the file that was moved.
        s.identity = identify(file, &error);
        s.loaded = true;
        return ERROR_SUCCESS;
    }
    std::string text;
    // Returns with the cache untouched. The old identity still differs from the file's, so the
    // next call tries again.
    if (!readStoreText(file, text))
        return ERROR_CANTREAD;
    std::string why;
    std::optional<Key> tree = detail::readTree(text, &why);
    if (!tree) {
        setAside(file);
        s.tree = Key();
        s.identity = identify(file, &error);
    } else {
        s.tree = std::move(*tree);
        s.identity = id;
    }
    s.loaded = true;
    return ERROR_SUCCESS;
}

// Writes the whole tree, however small the change. The caller must hold the store's mutex and the
// exclusive file lock, otherwise another writer's change could be overwritten.
std::uint32_t save(RootStore& s, const fs::path& file, int root)
{
    std::string text = detail::writeTree(s.tree, rootNames[root]);
    // A true result means failure. The cached tree already contains the change that did not reach
    // the file, so it must not be used again.
    if (platform::files::trySaveFileAtomically(file, text)) {
        s.loaded = false; // the file keeps its old content; re-read it next time
        return ERROR_CANTWRITE;
    }
    int error = 0;
    // Records the file just written, so this process keeps its cache, while other processes see a
    // different identity and reload.
    s.identity = identify(file, &error);
    return ERROR_SUCCESS;
}

// Runs op on the up-to-date tree of a root under the process and file locks; saves when op reports a
// change and succeeded.
template <class Op> std::uint32_t withTree(int root, bool write, Op op)
{
    // The mutex comes before the file lock and, by reverse destruction, goes after it. It is
    // needed even for reads: a shared file lock admits several readers, and two threads could
    // otherwise both replace s.tree in refresh.
    RootStore& s = store(root);
    std::lock_guard<std::mutex> guard(s.mutex);
    fs::path file = storeFile(HKEY(0x80000000u + std::uintptr_t(root)));
    FileLock lock;
    if (std::uint32_t e = lock.acquire(file, write))
        return e;
    std::uint32_t loaded;
    try {
        loaded = refresh(s, file);
    } catch (const std::bad_alloc&) {
        // Passed on so that guarded reports out of memory. Any other exception while loading is a
        // read failure, even in a call that writes, where guarded would have called it a write
        // failure.
        throw;
    } catch (...) {
        loaded = ERROR_CANTREAD;
    }
    if (loaded != ERROR_SUCCESS)
        return loaded;
    bool changed = false;
    // Runs with both locks held, so op must not call a registry function on the same root: the
    // mutex is not recursive and the thread would wait for itself. Pointers into the tree must not
    // outlive op, as a later refresh may replace the tree.
    std::uint32_t result = op(s.tree, changed);
    if (write && changed && result == ERROR_SUCCESS)
        return save(s, file, root);
    if (write && changed)
        s.loaded = false; // a failed change may have left the cache half done
    return result;
}

// Names a key by its path from the root instead of pointing to it, because a refresh replaces all
// nodes. A handle whose key was deleted therefore works again once a key of the same path is
// created.
struct Handle
{
    int root = 0;
    std::vector<std::wstring> path;
    std::uint32_t access = 0;
};

// Guards the handle table and nextHandle. It is never held together with a store's mutex: lookup
// copies the entry and lets go, and addHandle runs after withTree has returned.
std::mutex handlesMutex;
std::unordered_map<std::uintptr_t, Handle>& handles()
{
    static std::unordered_map<std::uintptr_t, Handle> map;
    return map;
}
// Counts up from 0x1000, which keeps 0 free as "no handle" and means that a number just closed is
// not given to the next key opened.
std::uintptr_t nextHandle = 0x1000;

// Copies the entry, so the caller can go on without the table's lock even if another thread closes
// the handle meanwhile. Roots are not in the table; they get an empty path and full access.
bool lookup(HKEY key, Handle& out)
{
    int root = rootIndex(key);
    if (root >= 0) {
        out.root = root;
        out.path.clear();
        out.access = KEY_ALL_ACCESS;
        return true;
    }
    std::lock_guard<std::mutex> guard(handlesMutex);
    auto it = handles().find(static_cast<std::uintptr_t>(key));
    if (it == handles().end())
        return false;
    out = it->second;
    return true;
}

HKEY addHandle(Handle h)
{
    std::lock_guard<std::mutex> guard(handlesMutex);
    std::uintptr_t id = nextHandle++;
    handles().emplace(id, std::move(h));
    return HKEY(id);
}

// Rejects what could not be stored and read back: zero, surrogates and numbers above U+10FFFF,
// which the strict UTF-8 decoding of the tree refuses. A negative wchar_t turns into a large
// unsigned number and fails too. An empty name passes, as the default value needs.
bool validName(std::wstring_view name)
{
    for (wchar_t c : name) {
        auto u = std::uint32_t(c);
        if (u == 0 || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF))
            return false;
    }
    return true;
}

// Splits a sub-key path at '\'; one trailing separator is allowed.
bool splitPath(std::wstring_view path, std::vector<std::wstring>& parts)
{
    parts.clear();
    // An empty path is valid and yields no parts, meaning the parent key itself. A lone "\" is
    // not: nothing is left after its separator is removed, and the empty part fails below.
    if (path.empty())
        return true;
    if (path.back() == L'\\')
        path.remove_suffix(1);
    std::size_t start = 0;
    for (;;) {
        std::size_t end = path.find(L'\\', start);
        std::wstring_view part = path.substr(start, end == std::wstring_view::npos ? end : end - start);
        // Refuses leading and doubled separators, since both produce an empty part: "a\b\" gives a
        // and b, but "a\\b" with two separators fails. On failure, parts may already hold the
        // elements before the bad one.
        if (part.empty() || part.size() > maxKeyNameLength || !validName(part))
            return false;
        parts.emplace_back(part);
        if (end == std::wstring_view::npos)
            break;
        start = end + 1;
    }
    return true;
}

// Walks down from the root by name; an empty path gives the root, which is why a root handle never
// answers ERROR_KEY_DELETED.
Key* resolve(Key& root, const std::vector<std::wstring>& path)
{
    Key* key = &root;
    for (const auto& part : path) {
        key = key->findSubKey(part);
        if (!key)
            return nullptr;
    }
    return key;
}

// The handle's key in the tree; ERROR_KEY_DELETED when another process or call removed it.
std::uint32_t keyOf(Key& tree, const Handle& h, Key*& key)
{
    key = resolve(tree, h.path);
    return key ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

// Runs f; an exception becomes a result code: out of memory, or a failed write or read as the call is
// one that changes the store or one that only reads it.
template <class F> std::uint32_t guarded(bool write, F f) noexcept
{
    try {
        return f();
    } catch (const std::bad_alloc&) {
        return ERROR_OUTOFMEMORY;
    } catch (...) {
        return write ? ERROR_CANTWRITE : ERROR_CANTREAD;
    }
}

// Runs op(node, changed) on the node of an open key after checking the handle and the access right;
// argError, when not ERROR_SUCCESS, is returned after those checks and before the tree is read.
template <class Op>
std::uint32_t withOpenKey(HKEY key, std::uint32_t access, bool write, std::uint32_t argError, Op op) noexcept
{
    return guarded(write, [&]() -> std::uint32_t {
        Handle h;
        if (!lookup(key, h))
            return ERROR_INVALID_HANDLE;
        // Passes when at least one bit is shared, so callers give a single right. A handle opened
        // with KEY_READ (0x20019) has no bit in common with KEY_SET_VALUE (0x2) and is refused.
        if (!(h.access & access))
            return ERROR_ACCESS_DENIED;
        if (argError != ERROR_SUCCESS)
            return argError;
        return withTree(h.root, write, [&](Key& tree, bool& changed) -> std::uint32_t {
            Key* k = nullptr;
            if (std::uint32_t e = keyOf(tree, h, k))
                return e;
            return op(*k, changed);
        });
    });
}

} // namespace

fs::path storeFile(HKEY root)
{
    int index = rootIndex(root);
    if (index < 0)
        return {};
    return storeFolder() / (std::string(rootNames[index]) + ".xml");
}

std::uint32_t openKey(HKEY parent, std::wstring_view subKey, std::uint32_t access, HKEY* result)
{
    return guarded(false, [&]() -> std::uint32_t {
        if (!result)
            return ERROR_INVALID_PARAMETER;
        Handle h;
        if (!lookup(parent, h))
            return ERROR_INVALID_HANDLE;
        std::vector<std::wstring> parts;
        if (!splitPath(subKey, parts) || h.path.size() + parts.size() > maxKeyDepth)
            return ERROR_INVALID_PARAMETER;
        // No handle is added and the store is not touched; the caller gets the root back and may
        // close it without effect.
        if (parts.empty() && rootIndex(parent) >= 0) {
            *result = parent;
            return ERROR_SUCCESS;
        }
        // h is a private copy, so extending its path here leaves the parent's handle alone, and a
        // path left half extended by a missing key is simply dropped.
        std::uint32_t e = withTree(h.root, false, [&](Key& tree, bool&) -> std::uint32_t {
            Key* key = nullptr;
            if (std::uint32_t e = keyOf(tree, h, key))
                return e;
            for (const auto& part : parts) {
                key = key->findSubKey(part);
                if (!key)
                    return ERROR_FILE_NOT_FOUND;
                // Takes the stored spelling, not the caller's, which may differ in the case of
                // ASCII letters.
                h.path.push_back(key->name);
            }
            return ERROR_SUCCESS;
        });
        if (e)
            return e;
        // The new handle carries the rights asked for; those of the parent are neither inherited
        // nor a limit.
        h.access = access;
        *result = addHandle(std::move(h));
        return ERROR_SUCCESS;
    });
}

std::uint32_t createKey(
    HKEY parent, std::wstring_view subKey, std::uint32_t access, HKEY* result, bool* created)
{
    return guarded(true, [&]() -> std::uint32_t {
        if (!result)
            return ERROR_INVALID_PARAMETER;
        Handle h;
        if (!lookup(parent, h))
            return ERROR_INVALID_HANDLE;
        std::vector<std::wstring> parts;
        if (!splitPath(subKey, parts) || h.path.size() + parts.size() > maxKeyDepth)
            return ERROR_INVALID_PARAMETER;
        bool isNew = false;
        // Asks for the exclusive lock even if the key turns out to exist, since looking it up and
        // adding it must be one step for other processes. Nothing is saved when no key was added.
        std::uint32_t e = withTree(h.root, true, [&](Key& tree, bool& changed) -> std::uint32_t {
            Key* key = nullptr;
            if (std::uint32_t e = keyOf(tree, h, key))
                return e;
            for (const auto& part : parts) {
                Key* sub = key->findSubKey(part);
                if (!sub) {
                    // Tests the parent's right, as h.access is replaced only after the tree work.
                    // The right is the same for each part, so a refusal comes at the first missing
                    // key, before anything was added.
                    if (!(h.access & KEY_CREATE_SUB_KEY))
                        return ERROR_ACCESS_DENIED;
                    sub = key->addSubKey(part);
                    changed = true;
                    isNew = true;
                } else {
                    // The flag ends up describing the last part: for a\b with a present and b
                    // missing it goes from false to true. With an empty sub-key it stays false.
                    isNew = false;
                }
                key = sub;
                h.path.push_back(key->name);
            }
            return ERROR_SUCCESS;
        });
        if (e)
            return e;
        if (created)
            *created = isNew;
        // Reached only after the tree was saved, so a failed save gives the caller no handle.
        h.access = access;
        *result = addHandle(std::move(h));
        return ERROR_SUCCESS;
    });
}

std::uint32_t closeKey(HKEY key)
{
    if (rootIndex(key) >= 0)
        return ERROR_SUCCESS;
    std::lock_guard<std::mutex> guard(handlesMutex);
    return handles().erase(static_cast<std::uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

std::uint32_t connectRegistry(std::wstring_view machine, HKEY root, HKEY* result)
{
    if (!machine.empty())
        return ERROR_BAD_NETPATH;
    *result = root;
    return ERROR_SUCCESS;
}

std::uint32_t setValue(
    HKEY key, std::wstring_view name, std::uint32_t type, const void* data, std::size_t size)
{
    // A null pointer is accepted with size 0 and stores an empty value. The upper limit on size
    // exists because queryValue reports sizes in 32 bits.
    const std::uint32_t argError = ((!data && size) || !validName(name) || size > 0xFFFFFFFFu)
        ? ERROR_INVALID_PARAMETER
        : ERROR_SUCCESS;
    auto bytes = static_cast<const std::uint8_t*>(data);
    return withOpenKey(key, KEY_SET_VALUE, true, argError, [&](Key& k, bool& changed) -> std::uint32_t {
        Value* v = k.findValue(name);
        // A new value goes to the end; an existing one keeps its place and the spelling of its
        // name, and only its type and data are replaced.
        if (!v) {
            k.values.emplace_back();
            v = &k.values.back();
            v->name.assign(name);
        }
        v->type = type;
        v->data.assign(bytes, bytes + size);
        // Set even when type and data are the same as before, so each successful call rewrites the
        // file.
        changed = true;
        return ERROR_SUCCESS;
    });
}

std::uint32_t queryValue(
    HKEY key, std::wstring_view name, std::uint32_t* type, void* data, std::uint32_t* size)
{
    // A buffer without a size would have no known capacity. Both may be null, which leaves a test
    // for existence and, if wanted, the type.
    const std::uint32_t argError = (data && !size) ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    return withOpenKey(key, KEY_QUERY_VALUE, false, argError, [&](Key& k, bool&) -> std::uint32_t {
        const Value* v = k.findValue(name);
        if (!v)
            return ERROR_FILE_NOT_FOUND;
        // Written before the size is checked, so the caller knows the type even when the answer is
        // ERROR_MORE_DATA.
        if (type)
            *type = v->type;
        auto needed = std::uint32_t(v->data.size());
        if (data) {
            // Nothing is copied in part: for a 10-byte value and *size 4, the buffer stays as it
            // was and *size becomes 10. The value may grow before the next call, so a caller
            // should be ready to repeat.
            if (*size < needed) {
                *size = needed;
                return ERROR_MORE_DATA;
            }
            // An empty vector may return a null pointer, which memcpy must not be given even for
            // zero bytes.
            if (needed)
                std::memcpy(data, v->data.data(), needed);
        }
        if (size)
            *size = needed;
        return ERROR_SUCCESS;
    });
}

std::uint32_t queryValue(
    HKEY key, std::wstring_view name, std::uint32_t* type, std::vector<std::uint8_t>* data)
{
    // Copies type and data under one lock, so they belong together and the caller needs no second
    // call for the size.
    return withOpenKey(key, KEY_QUERY_VALUE, false, ERROR_SUCCESS, [&](Key& k, bool&) -> std::uint32_t {
        const Value* v = k.findValue(name);
        if (!v)
            return ERROR_FILE_NOT_FOUND;
        if (type)
            *type = v->type;
        if (data)
            *data = v->data;
        return ERROR_SUCCESS;
    });
}

std::uint32_t deleteValue(HKEY key, std::wstring_view name)
{
    return withOpenKey(key, KEY_SET_VALUE, true, ERROR_SUCCESS, [&](Key& k, bool& changed) -> std::uint32_t {
        // Walks the list itself because erase needs an iterator, which findValue does not give. It
        // returns right after the erase, as that iterator is then no longer valid.
        for (auto it = k.values.begin(); it != k.values.end(); ++it) {
            if (detail::compareNames(it->name, name) == 0) {
                k.values.erase(it);
                changed = true;
                return ERROR_SUCCESS;
            }
        }
        return ERROR_FILE_NOT_FOUND;
    });
}

std::uint32_t enumKey(HKEY key, std::uint32_t index, std::wstring* name)
{
    return withOpenKey(
        key, KEY_ENUMERATE_SUB_KEYS, false, ERROR_SUCCESS, [&](Key& k, bool&) -> std::uint32_t {
            // Each call locks and refreshes anew, so an index counts in the tree of that moment.
            // Deleting key 0 moves key 1 to 0: a caller that deletes while enumerating should stay
            // at index 0 or collect the names first.
            if (index >= k.subKeys.size())
                return ERROR_NO_MORE_ITEMS;
            if (name)
                *name = k.subKeys[index]->name;
            return ERROR_SUCCESS;
        });
}

std::uint32_t enumValue(
    HKEY key, std::uint32_t index, std::wstring* name, std::uint32_t* type, std::vector<std::uint8_t>* data)
{
    return withOpenKey(key, KEY_QUERY_VALUE, false, ERROR_SUCCESS, [&](Key& k, bool&) -> std::uint32_t {
        if (index >= k.values.size())
            return ERROR_NO_MORE_ITEMS;
        const Value& v = k.values[index];
        if (name)
            *name = v.name;
        if (type)
            *type = v.type;
        if (data)
            *data = v.data;
        return ERROR_SUCCESS;
    });
}

std::uint32_t queryInfoKey(HKEY key, std::uint32_t* subKeyCount, std::uint32_t* valueCount)
{
    // Asks for KEY_QUERY_VALUE for both counts; the right to enumerate sub-keys alone is not
    // enough.
    return withOpenKey(key, KEY_QUERY_VALUE, false, ERROR_SUCCESS, [&](Key& k, bool&) -> std::uint32_t {
        if (subKeyCount)
            *subKeyCount = std::uint32_t(k.subKeys.size());
        if (valueCount)
            *valueCount = std::uint32_t(k.values.size());
        return ERROR_SUCCESS;
    });
}

namespace {

// Removes the key at parent\subKey; `recursive` allows sub-keys below it.
std::uint32_t removeKey(HKEY parent, std::wstring_view subKey, bool recursive)
{
    Handle h;
    if (!lookup(parent, h))
        return ERROR_INVALID_HANDLE;
    std::vector<std::wstring> parts;
    if (!splitPath(subKey, parts))
        return ERROR_INVALID_PARAMETER;
    // Without the recursive flag an empty path would mean deleting the handle's own key, which is
    // refused for roots and other handles alike.
    if (parts.empty() && !recursive)
        return ERROR_INVALID_PARAMETER;
    // Emptying the handle's own key changes it, so it needs the handle's right to change values; a
    // sub-key is removed whatever rights the parent handle has, as in Win32.
    if (parts.empty() && !(h.access & KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;
    return withTree(h.root, true, [&](Key& tree, bool& changed) -> std::uint32_t {
        Key* k = nullptr;
        if (std::uint32_t e = keyOf(tree, h, k))
            return e;
        if (parts.empty()) {
            // Clearing an empty key counts as no change, so the file is not rewritten.
            changed = !k->values.empty() || !k->subKeys.empty();
            k->values.clear();
            k->subKeys.clear();
            return ERROR_SUCCESS;
        }
        Key* owner = k;
        // Stops one part short of the end: for a\b\c, owner ends as a\b and c is looked up below
        // it. With a single part the loop does not run and owner is the handle's key.
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
            owner = owner->findSubKey(parts[i]);
            if (!owner)
                return ERROR_FILE_NOT_FOUND;
        }
        Key* target = owner->findSubKey(parts.back());
        if (!target)
            return ERROR_FILE_NOT_FOUND;
        if (!recursive && !target->subKeys.empty())
            return ERROR_ACCESS_DENIED;
        // Frees the node with everything below it, so target must not be used from here on.
        // Handles to removed keys stay in the table until closed.
        owner->removeSubKey(parts.back());
        changed = true;
        return ERROR_SUCCESS;
    });
}

} // namespace

std::uint32_t deleteKey(HKEY parent, std::wstring_view subKey)
{
    return guarded(true, [&] { return removeKey(parent, subKey, false); });
}

std::uint32_t deleteTree(HKEY parent, std::wstring_view subKey)
{
    return guarded(true, [&] { return removeKey(parent, subKey, true); });
}

std::vector<std::uint8_t> stringData(std::wstring_view text)
{
    std::vector<std::uint8_t> out;
    // Room for one unit per character and the final zero. Characters above U+FFFF take two units,
    // in which case the vector simply grows.
    out.reserve(2 * text.size() + 2);
    auto push = [&](std::uint32_t unit) {
        out.push_back(std::uint8_t(unit & 0xFF));
        out.push_back(std::uint8_t(unit >> 8));
    };
    for (wchar_t wc : text) {
        auto c = std::uint32_t(wc);
        // Not a code point that UTF-16 can carry, so the replacement character is stored instead;
        // the text then does not read back as given.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c >= 0x10000) {
            // For U+1F600 the rest is 0xF600: the upper ten bits 0x3D give 0xD83D, the lower ten
            // 0x200 give 0xDE00, stored as the bytes 3D D8 00 DE.
            c -= 0x10000;
            push(0xD800 + (c >> 10));
            push(0xDC00 + (c & 0x3FF));
        } else {
            push(c);
        }
    }
    push(0);
    return out;
}

std::wstring textOfData(const std::uint8_t* data, std::size_t size)
{
    std::wstring out;
    std::size_t units = size / 2;
    for (std::size_t i = 0; i < units; ++i) {
        std::uint32_t c = data[2 * i] | (data[2 * i + 1] << 8);
        if (c == 0)
            break;
        // The bound on i makes sure a following unit exists before it is read. The units 0xD83D
        // and 0xDE00 join to 0x10000 + 0xF400 + 0x200 = 0x1F600, and the extra step of i skips the
        // second one.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units) {
            std::uint32_t low = data[2 * i + 2] | (data[2 * i + 3] << 8);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                out += wchar_t(0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        // Reached by a high surrogate without its partner and by a low one on its own. Only this
        // unit is replaced; the next is read normally.
        if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        out += wchar_t(c);
    }
    return out;
}

std::vector<std::uint8_t> unitsData(std::u16string_view units)
{
    std::vector<std::uint8_t> out;
    out.reserve(2 * units.size() + 2);
    for (const char16_t unit : units) {
        out.push_back(std::uint8_t(unit & 0xFF));
        out.push_back(std::uint8_t(unit >> 8));
    }
    out.push_back(0);
    out.push_back(0);
    return out;
}

std::u16string unitsOfData(const std::vector<std::uint8_t>& data)
{
    std::u16string out;
    // The test on i + 1 covers empty data and an odd length without subtracting from an unsigned
    // size: with 5 bytes, the pairs at 0 and 2 are read and byte 4 is left.
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        const auto unit = char16_t(data[i] | (data[i + 1] << 8));
        if (unit == 0)
            break;
        out += unit;
    }
    return out;
}

std::vector<std::uint8_t> dwordData(std::uint32_t value)
{
    // The casts keep the lowest eight bits, so 0x12345678 becomes 78 56 34 12 whatever the byte
    // order of the machine.
    return { std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16),
        std::uint8_t(value >> 24) };
}

} // namespace platform::registry
