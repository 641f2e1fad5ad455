// Named pipes on POSIX. A name "\\.\pipe\NAME" maps to a file in the user's runtime folder: a FIFO for
// the one-way pipes of a child's standard handles, a Unix domain socket for a two-way pipe server.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace platform::pipe {

/// The folder of pipe files: $XDG_RUNTIME_DIR when set to an absolute path, otherwise "vork-<uid>"
/// in the temporary folder, created with mode 0700. Throws std::system_error when that folder cannot
/// be made or belongs to someone else or is open to others.
std::filesystem::path runtimeFolder();

/// How many connections one server keeps open at once: a quarter of this process's soft limit of
/// open files (at least 1, at most 4096), so that clients cannot use up the program's descriptors.
/// Each accepted connection costs one descriptor.
std::size_t connectionBound();

/// Raises this process's soft limit of open files to its hard limit, as servers do at start-up, so
/// that the bound above serves as many clients as the system lets the process have. Returns the
/// soft limit afterwards (unchanged when the system refuses; RLIM_INFINITY as the largest size).
std::size_t raiseOpenFileLimit();

/// The file of a pipe name: "\\.\pipe\" (any case) is dropped, '\' and '/' in the rest become '_', and
/// the result goes below runtimeFolder(). Throws std::invalid_argument for a name without that prefix
/// or with nothing after it.
std::filesystem::path pathForName(std::string_view pipeName);

/// Which way the bytes of a child's pipe flow.
enum class Direction {
    ToChild,   ///< the parent writes, the child reads (standard input)
    FromChild, ///< the child writes, the parent reads (standard output and error)
};

/// A one-way pipe between this process and a child, holding its name until it is destroyed.
/// Both ends are close-on-exec; the parent's reading end is non-blocking, every other end blocking.
class ChildPipe
{
public:
    ChildPipe() = default;
    ChildPipe(ChildPipe&& other) noexcept;
    ChildPipe& operator=(ChildPipe&& other) noexcept;
    ChildPipe(const ChildPipe&) = delete;
    ChildPipe& operator=(const ChildPipe&) = delete;
    /// Closes what is still open and removes the name.
    ~ChildPipe();

    /// Creates the pipe under pipeName. Errors come back as codes, nothing is thrown:
    /// std::errc::file_exists when the name is in use, std::errc::invalid_argument for a bad name,
    /// otherwise the errno of the failing call.
    static std::error_code create(std::string_view pipeName, Direction direction, std::size_t bufferSize,
                                  ChildPipe& out);

    int parentEnd() const { return parent_; }
    int childEnd() const { return child_; }
    /// Closes the child's end, once the child holds its own copy.
    void closeChildEnd();
    void closeParentEnd();
    const std::string& name() const { return name_; }

private:
    void reset() noexcept;

    std::string name_;
    std::filesystem::path path_;
    int parent_ = -1;
    int child_ = -1;
};

/// One connected end of a two-way named pipe.
class PipeStream
{
public:
    PipeStream();
    PipeStream(PipeStream&&) noexcept;
    PipeStream& operator=(PipeStream&&) noexcept;
    ~PipeStream();

    bool isOpen() const;
    /// Waits for at least one byte and returns how many were read; 0 once the peer closed.
    /// Throws std::system_error.
    std::size_t read(void* buffer, std::size_t size);
    /// Waits until a read would not block (data or the peer's end); false when the timeout passed
    /// first (a negative timeout waits without limit).
    bool waitReadable(std::chrono::milliseconds timeout);
    /// Writes all bytes. Throws std::system_error (EPIPE when the peer is gone).
    void write(const void* data, std::size_t size);
    void write(std::string_view bytes) { write(bytes.data(), bytes.size()); }
    void close() noexcept;
    /// The socket descriptor (for poll and non-blocking I/O by its owner); -1 when closed.
    int nativeHandle() const;

private:
    friend class PipeServer;
    friend PipeStream connect(std::string_view pipeName);
    friend PipeStream connectPath(const std::filesystem::path& socketPath);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// The server end of a two-way named pipe; it accepts clients of the same user only.
class PipeServer
{
public:
    /// Takes the name. Throws std::invalid_argument for a bad name and std::system_error otherwise
    /// (std::errc::address_in_use when a live server holds the name; a stale file is replaced).
    explicit PipeServer(std::string_view pipeName);
    /// Listens at a socket file of the caller's choosing (its folder must exist), as above.
    struct AtPath
    {
    };
    PipeServer(const std::filesystem::path& socketPath, AtPath);
    /// Stops listening and removes the name.
    ~PipeServer();
    PipeServer(const PipeServer&) = delete;
    PipeServer& operator=(const PipeServer&) = delete;

    const std::filesystem::path& path() const;
    /// Waits for the next client of this user. Throws std::system_error (std::errc::timed_out when
    /// the timeout passes first; a negative timeout waits without limit). A connection that goes
    /// away before it is taken is skipped.
    PipeStream accept(std::chrono::milliseconds timeout = std::chrono::milliseconds(-1));
    /// The listening descriptor: readable while a client waits to be accepted.
    int nativeHandle() const;

private:
    void listenAt(const std::filesystem::path& socketPath);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Connects to the server listening at a socket file. Throws std::system_error.
PipeStream connectPath(const std::filesystem::path& socketPath);

/// Connects to the server holding pipeName. Throws std::invalid_argument for a bad name and
/// std::system_error (ENOENT or ECONNREFUSED when no server holds it).
PipeStream connect(std::string_view pipeName);

} // namespace platform::pipe
