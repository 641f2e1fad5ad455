// The check file is locked with flock for one process at a time and rewritten with an atomic save;
// a process that waited on the old file notices the new one by its inode and opens again.
#include "vork/sys/shutdown_checker.h"

#include "platform/files/atomic_save.h"
#include "platform/mutex/mutex.h"
#include "vork/base/exception.h"
#include "vork/files/paths.h"
#include "vork/stream/tstream.h"
#include "vork/sys/uuid.h"

#include <sys/file.h>
#include <sys/stat.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vork {

namespace {

struct State
{
    std::mutex mutex;
    std::optional<String> path;
    platform::mutex::NamedMutex own;
    std::string ownName;
    std::optional<bool> lastResult;
};

State& state()
{
    static State s;
    return s;
}

bool sameFile(int fd, const String& path)
{
    struct stat a, b;
    return ::fstat(fd, &a) == 0 && ::stat(nativePath(path).c_str(), &b) == 0 && a.st_dev == b.st_dev
        && a.st_ino == b.st_ino;
}

// The whole file; false when it cannot be read.
bool readAll(TFileStream& stream, std::string& text)
{
    try {
        text.assign(std::size_t(stream.size()), '\0');
        stream.seek(0, SeekBegin);
        if (!text.empty())
            stream.read(text.data(), text.size());
        return true;
    } catch (const Exception&) {
        return false;
    }
}

bool equalsIgnoringCase(const char* a, const std::string& b)
{
    for (std::size_t i = 0; i < b.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = char(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = char(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

// Removes every occurrence of each name followed by a line feed, without regard to case.
std::string removeNames(std::string text, const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        std::string needle = name + '\n';
        std::string kept;
        std::size_t i = 0;
        while (i < text.size()) {
            if (text.size() - i >= needle.size() && equalsIgnoringCase(text.data() + i, needle)) {
                i += needle.size();
            } else {
                kept += text[i++];
            }
        }
        text.swap(kept);
    }
    return text;
}

// Tries every listed name and removes the stale lines from text. Returns whether all listed
// instances live.
bool checkText(std::string& text)
{
    std::vector<std::string> stale;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty())
            continue;
        platform::mutex::NamedMutex probe;
        if (probe.open(line) == platform::mutex::ERROR_FILE_NOT_FOUND)
            stale.push_back(line);
    }
    if (!stale.empty())
        text = removeNames(text, stale);
    return stale.empty();
}

// Opens and locks the check file at path (see ShutdownChecker::openFile).
bool openLocked(TFileStream& stream, const String& path)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!stream.handle().reopenReadWrite(path))
            continue;
        int fd = stream.handle().descriptor();
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, path))
            return true;
        stream.close();
    }
    return false;
}

// Saves the new text in place of the file when it changed; the lock on the old file is held meanwhile.
void saveIfChanged(const String& path, const std::string& before, const std::string& after)
{
    if (after != before)
        platform::files::trySaveFileAtomically(nativePath(path), after);
}

} // namespace

void ShutdownChecker::setFilePath(const String& path)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().path = path;
}

String ShutdownChecker::filePath()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    if (!state().path)
        throw std::runtime_error("ShutdownChecker file path not initialized");
    return *state().path;
}

bool ShutdownChecker::openFile(TFileStream& stream)
{
    return openLocked(stream, filePath());
}

void ShutdownChecker::registerInstance()
{
    const String path = filePath();
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.own.isOpen()) {
        std::string name = uuidToNarrowString(Uuid(true));
        if (s.own.create(name) != platform::mutex::ERROR_SUCCESS)
            return;
        s.ownName = name;
    }
    TFileStream stream;
    std::string text;
    if (!openLocked(stream, path) || !readAll(stream, text))
        return;
    saveIfChanged(path, text, text + s.ownName + '\n');
}

void ShutdownChecker::unregister()
{
    const String path = filePath();
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    TFileStream stream;
    std::string before;
    if (!openLocked(stream, path) || !readAll(stream, before))
        return;
    std::string text = s.ownName.empty() ? before : removeNames(before, { s.ownName });
    s.own.close();
    s.ownName.clear();
    s.lastResult = checkText(text);
    saveIfChanged(path, before, text);
}

bool ShutdownChecker::wasLastShutdownClean()
{
    const String path = filePath();
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.lastResult)
        return *s.lastResult;
    TFileStream stream;
    std::string before;
    if (!openLocked(stream, path) || !readAll(stream, before))
        return true;
    std::string text = before;
    s.lastResult = checkText(text);
    saveIfChanged(path, before, text);
    return *s.lastResult;
}

} // namespace vork
