// Named mutexes between processes of one user, as lock files held with flock: a name exists while at
// least one process holds it open, and a process that dies releases its hold with its descriptors.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace platform::mutex {

/// Win32 error codes the operations answer.
inline constexpr std::uint32_t ERROR_SUCCESS = 0;
inline constexpr std::uint32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr std::uint32_t ERROR_ACCESS_DENIED = 5;
inline constexpr std::uint32_t ERROR_INVALID_NAME = 123;

/// One hold on a named mutex. Ownership in the Win32 sense (waiting, releasing) is not modelled: a
/// hold only keeps the name in existence.
class NamedMutex
{
public:
    NamedMutex() = default;
    ~NamedMutex() { close(); }
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;
    NamedMutex(NamedMutex&& other) noexcept;
    NamedMutex& operator=(NamedMutex&& other) noexcept;

    /// Creates the name or joins an existing one (CreateMutex). `alreadyExisted` tells whether another
    /// hold had it. Closes any earlier hold first. Returns ERROR_SUCCESS or a Win32 error code.
    std::uint32_t create(std::string_view name, bool* alreadyExisted = nullptr);
    /// Joins the name only when it exists (OpenMutex): ERROR_FILE_NOT_FOUND when no process holds it.
    std::uint32_t open(std::string_view name);
    /// Gives up the hold; the name ends with its last hold.
    void close();
    bool isOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    std::filesystem::path path_;
};

/// The folder of the lock files: $XDG_RUNTIME_DIR/qor-mutex, else /tmp/qor-mutex-<uid>.
std::filesystem::path mutexFolder();

} // namespace platform::mutex
