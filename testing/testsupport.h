// Test helpers shared by every module: an isolated home folder per test run and scratch folders.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace qor::testing {

/// Points HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME, XDG_RUNTIME_DIR and TMPDIR
/// at a fresh folder. Called by every test main before any test runs.
void isolateEnvironment();

/// Empties the per-user folders below HOME (the XDG configuration, data and cache folders among
/// them) and the runtime folder, as a new test process finds them: for a test that starts a program
/// keeping its settings, crash reports and sockets there, so that the program starts as on a first
/// run whatever an earlier test's run left (a crashed one's report and socket included).
void freshUserFolders();

/// The folder isolateEnvironment made (removed at exit unless QOR_KEEP_TEST_DIR is set).
const std::filesystem::path& runFolder();

/// A new empty folder below the run folder, named after the current test.
std::filesystem::path scratchFolder();

/// Reads a whole file as bytes; throws std::runtime_error when it cannot.
std::string readFile(const std::filesystem::path& path);

/// Writes bytes to a file, creating parent folders.
void writeFile(const std::filesystem::path& path, const std::string& bytes);

/// Runs `body` in a child process that has dropped the rights passing over file permissions (which
/// a superuser has), so that permissions hold for it as for any user; the child's exit status is
/// body's answer. -1 when the child cannot be made or cannot drop the rights.
int inChildWithoutFileRights(const std::function<int()>& body);

/// The program and arguments that start `program` with `args` without those rights: through
/// setpriv when this process has them, as it is otherwise. For an end-to-end test of a program in
/// a folder it may not write.
std::pair<std::string, std::vector<std::string>> withoutFileRights(
    const std::string& program, const std::vector<std::string>& args);

/// The rows of a tab-separated text file, each split at every tab (empty fields kept); empty lines
/// and lines starting with '#' are left out. Throws std::runtime_error when it cannot read.
std::vector<std::vector<std::string>> readTabSeparated(const std::filesystem::path& path);

/// Open file descriptors of this process (to check that nothing leaks).
int openDescriptorCount();

/// Whether the descriptor is open in this process.
bool descriptorOpen(int fd);

/// While it lives, descriptor 0 is free, as in a program started with standard input closed: the
/// next descriptor opened gets 0. Afterwards standard input is back, whatever then held 0.
class StandardInputClosed
{
public:
    StandardInputClosed();
    ~StandardInputClosed();
    StandardInputClosed(const StandardInputClosed&) = delete;
    StandardInputClosed& operator=(const StandardInputClosed&) = delete;
    /// Whether something holds descriptor 0 now; closes it when so, so that 0 is free again.
    static bool takeBackZero();

private:
    int saved_ = -1;
};

/// Children of this process that have ended but were not reaped (zombies).
int zombieChildren();

/// Named paths of things that are not regular files, for tests of readers of outside files: a
/// folder, a FIFO that nobody writes to, a Unix socket (made in a new scratch folder) and the
/// devices /dev/null and /dev/zero.
std::vector<std::pair<std::string, std::filesystem::path>> specialFiles();
/// The same, looked up by name ("folder", "FIFO without a writer", "socket", "device that is empty",
/// "device without end").
std::map<std::string, std::filesystem::path> specialFilesByName();

/// The names of the dynamic symbols a shared library defines, as `nm -D --defined-only` lists them.
/// Throws std::runtime_error when nm cannot be run or fails.
std::set<std::string> exportedSymbols(const std::filesystem::path& library);

/// Ends the process with a message when the scope is not left within the time: for calls that
/// must return at once, such as a reader given a FIFO (which would otherwise hang the test).
class Deadline
{
public:
    Deadline(int timeoutMs, std::string what);
    ~Deadline();
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    struct State;
    std::shared_ptr<State> state_;
};

/// Runs the wx event loop (WX and GUI test mains only) until done() is true or the timeout passes.
/// Returns done()'s last answer.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);

/// Runs the wx event loop for a fixed time.
void pumpFor(int ms);

} // namespace qor::testing
