// Test helpers shared by every module: an isolated home folder per test run and scratch folders.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace qor::testing {

/// Points HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME, XDG_RUNTIME_DIR and TMPDIR
/// at a fresh folder. Called by every test main before any test runs.
void isolateEnvironment();

/// The folder isolateEnvironment made (removed at exit unless QOR_KEEP_TEST_DIR is set).
const std::filesystem::path& runFolder();

/// A new empty folder below the run folder, named after the current test.
std::filesystem::path scratchFolder();

/// Reads a whole file as bytes; throws std::runtime_error when it cannot.
std::string readFile(const std::filesystem::path& path);

/// Writes bytes to a file, creating parent folders.
void writeFile(const std::filesystem::path& path, const std::string& bytes);

/// Open file descriptors of this process (to check that nothing leaks).
int openDescriptorCount();

/// Children of this process that have ended but were not reaped (zombies).
int zombieChildren();

/// Runs the wx event loop (WX and GUI test mains only) until done() is true or the timeout passes.
/// Returns done()'s last answer.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);

/// Runs the wx event loop for a fixed time.
void pumpFor(int ms);

} // namespace qor::testing
