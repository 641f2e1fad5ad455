// FIFOs for child pipes, Unix domain sockets for two-way pipes (the listener through Asio, each
// connection a plain descriptor).
#include "platform/pipe/pipe.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/local/stream_protocol.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;
namespace asio = boost::asio;
using Local = asio::local::stream_protocol;

namespace platform::pipe {
namespace {

// Compared in lower case: startsWithNoCase folds its text but not the prefix, so this constant
// must hold no capitals.
constexpr std::string_view kPrefix = "\\\\.\\pipe\\";
constexpr std::size_t kMostConnections = 4096;

std::error_code lastError()
{
    // Reads errno, so it must run before any close or unlink that could overwrite the failing
    // call's value.
    return {errno, std::generic_category()};
}

[[noreturn]] void throwErrno(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

[[noreturn]] void throwAsio(const boost::system::error_code& ec, const char* what)
{
    // The Asio code's number is taken as an errno value and put into the generic category, so
    // callers can compare it with std::errc as they do for errors from throwErrno.
    throw std::system_error(ec.value(), std::generic_category(), what);
}

// Folds the ASCII letters of text only, whatever the locale: 'P' (80) becomes 80 - 65 + 97 = 112,
// 'p'. A text shorter than the prefix is refused first, which keeps text[i] within bounds.
bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char a = text[i], b = prefix[i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}

void setCloseOnExec(int fd)
{
    // The present flags are read first so that setting one bit keeps the others. If they cannot be
    // read the descriptor stays as it was, and no error is reported.
    int flags = fcntl(fd, F_GETFD);
    if (flags >= 0)
        fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
}

void setBlocking(int fd, bool blocking)
{
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK));
}

Local::endpoint socketEndpoint(const fs::path& path)
{
    // An equal length is refused too, because the terminating null needs the last byte: with
    // Linux's 108-byte sun_path a path of 107 bytes passes and one of 108 does not.
    if (path.native().size() >= sizeof(sockaddr_un::sun_path))
        throw std::system_error(ENAMETOOLONG, std::generic_category(), "pipe name");
    return Local::endpoint(path.native());
}

bool peerIsSameUser(int fd)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    // The kernel supplies the peer's credentials, so the client has no say in them. A failed query
    // counts as a different user.
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == geteuid();
}

} // namespace

fs::path runtimeFolder()
{
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && xdg[0] == '/')
        return fs::path(xdg);
    const char* tmp = std::getenv("TMPDIR");
    fs::path base = (tmp && tmp[0] == '/') ? fs::path(tmp) : fs::path("/tmp");
    // The user id in the name keeps users who share one temporary folder apart.
    fs::path folder = base / ("vork-" + std::to_string(geteuid()));
    // A folder from an earlier run is expected, so EEXIST is no failure here; whether that folder
    // is acceptable is decided by the checks below.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throwErrno("runtime folder");
    struct stat st {};
    // lstat does not follow a symbolic link, so a link under this name fails the S_ISDIR test even
    // when it points to a proper folder.
    if (lstat(folder.c_str(), &st) != 0)
        throwErrno("runtime folder");
    // Any permission bit for group or others is a refusal: 0755 & 077 gives 055, while 0700 & 077
    // gives 0.
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 077) != 0)
        throw std::system_error(EACCES, std::generic_category(), "runtime folder");
    return folder;
}

std::size_t connectionBound()
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return kMostConnections;
    // A soft limit of 1024 gives 256. A limit of 3 divides to 0 and is lifted to 1, and 65536
    // gives 16384, which is cut to 4096.
    return std::clamp<std::size_t>(static_cast<std::size_t>(limit.rlim_cur) / 4, 1, kMostConnections);
}

std::size_t raiseOpenFileLimit()
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    // Only the soft value changes, which needs no privilege up to the hard limit. The local copy
    // is replaced only after setrlimit succeeds, so a refusal returns the old limit.
    if (limit.rlim_cur != limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    return limit.rlim_cur == RLIM_INFINITY ? std::numeric_limits<std::size_t>::max()
                                           : static_cast<std::size_t>(limit.rlim_cur);
}

fs::path pathForName(std::string_view pipeName)
{
    // A name of exactly the prefix's nine characters has nothing left to name a file and is
    // refused like a wrong prefix.
    if (!startsWithNoCase(pipeName, kPrefix) || pipeName.size() == kPrefix.size())
        throw std::invalid_argument("not a pipe name: " + std::string(pipeName));
    std::string file(pipeName.substr(kPrefix.size()));
    for (char& c : file)
        if (c == '\\' || c == '/')
            c = '_';
    // With the separators gone these two are the remaining names that would lead to a folder
    // instead of a file; ".." becomes "_..".
    if (file == "." || file == "..")
        file.insert(0, "_");
    return runtimeFolder() / file;
}

// ChildPipe

ChildPipe::ChildPipe(ChildPipe&& other) noexcept
    : name_(std::move(other.name_)), path_(std::move(other.path_)), parent_(other.parent_), child_(other.child_)
{
    // A path that is not empty means "this object removes the file". A moved-from path has no
    // guaranteed value, so it is cleared by hand, or both objects might unlink the same name.
    other.path_.clear();
    other.parent_ = other.child_ = -1;
}

ChildPipe& ChildPipe::operator=(ChildPipe&& other) noexcept
{
    // Without this test a self-move would reset the object first and lose its own pipe.
    if (this != &other) {
        reset();
        name_ = std::move(other.name_);
        path_ = std::move(other.path_);
        parent_ = other.parent_;
        child_ = other.child_;
        other.path_.clear();
        other.parent_ = other.child_ = -1;
    }
    return *this;
}

ChildPipe::~ChildPipe()
{
    reset();
}

// Works on an empty object as well, since both closers skip -1 and an empty path is not unlinked.
// The destructor, move assignment and create() all rely on that.
void ChildPipe::reset() noexcept
{
    closeChildEnd();
    closeParentEnd();
    if (!path_.empty())
        ::unlink(path_.c_str());
    path_.clear();
    name_.clear();
}

void ChildPipe::closeChildEnd()
{
    // Descriptor 0 is a valid end, hence >= 0. Setting -1 afterwards makes a second call harmless,
    // where closing the same number again could hit a descriptor opened since.
    if (child_ >= 0)
        ::close(child_);
    child_ = -1;
}

void ChildPipe::closeParentEnd()
{
    if (parent_ >= 0)
        ::close(parent_);
    parent_ = -1;
}

std::error_code ChildPipe::create(std::string_view pipeName, Direction direction, std::size_t bufferSize,
                                  ChildPipe& out)
{
    // Whatever out held is given up before anything can fail, so after an error it is empty. Its
    // old name is free again too, and may be the one asked for.
    out.reset();
    fs::path path;
    try {
        path = pathForName(pipeName);
    } catch (const std::invalid_argument&) {
        return std::make_error_code(std::errc::invalid_argument);
    } catch (const std::system_error& e) {
        return e.code();
    }
    // mkfifo fails with EEXIST when the name is taken, which makes it the test for a name in use.
    // Nothing is unlinked on this path because the file belongs to someone else.
    if (::mkfifo(path.c_str(), 0600) != 0)
        return lastError();

    // The reader first, so that opening the writer cannot block.
    int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    // From here on the FIFO is ours, so each failure has to remove it by hand; out takes over that
    // duty only at the end.
    if (reader < 0) {
        std::error_code ec = lastError();
        ::unlink(path.c_str());
        return ec;
    }
    struct stat st {};
    int writer = -1;
    // The writer is opened last in this condition, once the opened file has proved to be a FIFO. A
    // non-blocking open for writing succeeds because the reader is already there; without one it
    // would fail with ENXIO.
    if (fstat(reader, &st) != 0 || !S_ISFIFO(st.st_mode) ||
        (writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW)) < 0) {
        // The code is taken before close and unlink, either of which may change errno.
        std::error_code ec = S_ISFIFO(st.st_mode) ? lastError() : std::make_error_code(std::errc::invalid_argument);
        ::close(reader);
        ::unlink(path.c_str());
        return ec;
    }
    // A size the kernel's int cannot carry is no request at all; a smaller pipe still works.
    if (bufferSize > 0 && bufferSize <= static_cast<std::size_t>(std::numeric_limits<int>::max()))
        fcntl(writer, F_SETPIPE_SZ, static_cast<int>(bufferSize));
    // O_NONBLOCK served only the opening. The writer goes back to blocking in both directions,
    // whereas the reader does so only when the child gets it; a reading parent keeps it
    // non-blocking.
    setBlocking(writer, true);
    if (direction == Direction::ToChild) {
        setBlocking(reader, true);
        out.parent_ = writer;
        out.child_ = reader;
    } else {
        out.parent_ = reader;
        out.child_ = writer;
    }
    out.name_ = std::string(pipeName);
    // Setting path_ hands the file to out, whose reset() will unlink it.
    out.path_ = std::move(path);
    return {};
}

// PipeStream

// A stream is its socket descriptor alone: one descriptor per connection, so that many clients
// cannot use up the process's descriptors faster than the server counts them.
struct PipeStream::Impl
{
    // Takes ownership of the descriptor; a copy would close it twice, so copying is deleted.
    explicit Impl(int descriptor)
        : fd(descriptor)
    {
    }
    ~Impl()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    int fd = -1;
};

// Defaulted here and not in the header, because unique_ptr needs the complete Impl to destroy it.
PipeStream::PipeStream() = default;
PipeStream::PipeStream(PipeStream&&) noexcept = default;
PipeStream& PipeStream::operator=(PipeStream&&) noexcept = default;
PipeStream::~PipeStream() = default;

bool PipeStream::isOpen() const
{
    // Both tests are needed: a default-constructed or moved-from stream has no Impl, while one
    // closed by close() keeps its Impl with fd -1.
    return impl_ && impl_->fd >= 0;
}

std::size_t PipeStream::read(void* buffer, std::size_t size)
{
    if (!isOpen())
        throw std::system_error(EBADF, std::generic_category(), "pipe read");
    if (size == 0)
        return 0;
    for (;;) {
        const ssize_t n = ::read(impl_->fd, buffer, size);
        if (n >= 0)
            return static_cast<std::size_t>(n);
        if (errno == EINTR)
            continue;
        throwErrno("pipe read");
    }
}

bool PipeStream::waitReadable(std::chrono::milliseconds timeout)
{
    if (!isOpen())
        return false;
    pollfd entry {};
    entry.fd = impl_->fd;
    entry.events = POLLIN;
    // Any negative time becomes poll's -1, no limit. Longer times are cut to 1 << 30 ms so that
    // the cast to int cannot overflow.
    const int ms = timeout.count() < 0 ? -1 : static_cast<int>(std::min<std::int64_t>(timeout.count(), 1 << 30));
    for (;;) {
        const int n = ::poll(&entry, 1, ms);
        if (n < 0 && errno == EINTR)
            continue;
        // A hang-up also makes n positive, which is how the peer's end counts as readable. A poll
        // error gives false, the same as a timeout.
        return n > 0;
    }
}

void PipeStream::write(const void* data, std::size_t size)
{
    if (!isOpen())
        throw std::system_error(EBADF, std::generic_category(), "pipe write");
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // MSG_NOSIGNAL turns a vanished peer into EPIPE instead of a SIGPIPE that would end the
        // process. send may take only part of the data, so the loop moves on by what was taken.
        const ssize_t n = ::send(impl_->fd, bytes, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throwErrno("pipe write");
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
}

int PipeStream::nativeHandle() const
{
    return isOpen() ? impl_->fd : -1;
}

void PipeStream::close() noexcept
{
    if (impl_ && impl_->fd >= 0) {
        ::close(impl_->fd);
        // Keeps the Impl's destructor from closing the same number a second time.
        impl_->fd = -1;
    }
}

// PipeServer

struct PipeServer::Impl
{
    asio::io_context io;
    // Declared after io because it is built from it, and so destroyed before it.
    Local::acceptor acceptor{io};
    fs::path path;
    fs::path lockPath;
    int lock = -1;
};

namespace {

// Locks "<socket>.lock", which says who owns the name; a socket file without a locked lock file is
// left over from an ended process. Returns the locked descriptor.
int lockName(const fs::path& lockPath)
{
    for (;;) {
        int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            throwErrno("pipe server");
        // The lock belongs to the open file and the kernel drops it when the owning process ends,
        // so a leftover lock file does not block a new server. LOCK_NB reports a live owner at
        // once instead of waiting for it.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            int err = errno;
            ::close(fd);
            if (err == EWOULDBLOCK)
                throw std::system_error(std::make_error_code(std::errc::address_in_use), "pipe server");
            throw std::system_error(err, std::generic_category(), "pipe server");
        }
        // The owner may have removed the file between our open and our lock: then lock the new one.
        struct stat held {}, current {};
        // Device and inode together tell whether the path still leads to the file we hold. If it
        // is gone or replaced, our lock guards nothing others can see, so it is dropped and the
        // loop starts again.
        if (fstat(fd, &held) == 0 && ::stat(lockPath.c_str(), &current) == 0 && held.st_dev == current.st_dev &&
            held.st_ino == current.st_ino)
            return fd;
        ::close(fd);
    }
}

} // namespace

PipeServer::PipeServer(std::string_view pipeName) : impl_(std::make_unique<Impl>())
{
    listenAt(pathForName(pipeName));
}

// The AtPath tag separates this constructor from the one taking a pipe name, as a string could
// convert to either parameter.
PipeServer::PipeServer(const fs::path& socketPath, AtPath) : impl_(std::make_unique<Impl>())
{
    listenAt(socketPath);
}

void PipeServer::listenAt(const fs::path& socketPath)
{
    impl_->path = socketPath;
    socketEndpoint(impl_->path); // a name too long is refused before anything is made
    impl_->lockPath = impl_->path;
    impl_->lockPath += ".lock";
    // Taken before any socket file is touched: only the lock's holder may replace a file left at
    // the path.
    impl_->lock = lockName(impl_->lockPath);
    // The destructor does not run when a constructor throws, so this gives back the lock file and
    // its descriptor itself.
    auto fail = [this](const boost::system::error_code& ec) {
        boost::system::error_code ignored;
        impl_->acceptor.close(ignored);
        ::unlink(impl_->lockPath.c_str());
        ::close(impl_->lock);
        throwAsio(ec, "pipe server");
    };
    // Bound under a name of its own beside the socket's and moved onto its name once it listens,
    // the owner's alone: a client that finds the file is never refused and never finds it open to
    // others. (A folder too long for the other name gets the socket's name straight away.)
    static std::atomic<unsigned> bindings { 0 };
    fs::path bound = impl_->path.parent_path()
        / (".bind-" + std::to_string(::getpid()) + "-" + std::to_string(++bindings));
    if (bound.native().size() >= sizeof(sockaddr_un::sun_path))
        bound = impl_->path;
    ::unlink(bound.c_str());
    boost::system::error_code ec;
    impl_->acceptor.open(Local(), ec);
    if (ec)
        fail(ec);
    // Otherwise a child started later would inherit the listening socket and keep it open after
    // this server has closed it.
    setCloseOnExec(impl_->acceptor.native_handle());
    impl_->acceptor.bind(Local::endpoint(bound.native()), ec);
    if (ec)
        fail(ec);
    // Only the owner may connect, whatever the umask and the folder allow.
    ::chmod(bound.c_str(), 0600);
    impl_->acceptor.listen(Local::socket::max_listen_connections, ec);
    // accept() depends on this: after a client has left, accept4 then returns EAGAIN instead of
    // blocking past the caller's timeout.
    if (!ec)
        impl_->acceptor.non_blocking(true, ec);
    // rename replaces a stale socket file in one step. It is skipped when the socket was bound
    // straight under its final name.
    if (!ec && bound != impl_->path && ::rename(bound.c_str(), impl_->path.c_str()) != 0)
        ec = boost::system::error_code(errno, boost::system::generic_category());
    if (ec) {
        ::unlink(bound.c_str());
        fail(ec);
    }
}

PipeServer::~PipeServer()
{
    boost::system::error_code ec;
    // The socket file goes before the lock file, and the lock is released last. In another order a
    // new server could take the name and have its fresh socket file unlinked here.
    impl_->acceptor.close(ec);
    ::unlink(impl_->path.c_str());
    ::unlink(impl_->lockPath.c_str());
    ::close(impl_->lock);
}

const fs::path& PipeServer::path() const
{
    return impl_->path;
}

PipeStream PipeServer::accept(std::chrono::milliseconds timeout)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        int wait = -1;
        if (timeout.count() >= 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // Time already used up counts as 0, so poll still looks once: 20 ms asked and 25 ms
            // gone leaves -5, which becomes 0. A timeout of 0 therefore takes a client that is
            // already waiting.
            wait = static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, 1 << 30));
        }
        pollfd p{impl_->acceptor.native_handle(), POLLIN, 0};
        int rc = ::poll(&p, 1, wait);
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc < 0)
            throwErrno("pipe accept");
        if (rc == 0)
            throw std::system_error(std::make_error_code(std::errc::timed_out), "pipe accept");
        // the listener does not block: a client that left between poll and accept is no reason to wait
        const int fd = ::accept4(impl_->acceptor.native_handle(), nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNABORTED || errno == EINTR)
                continue;
            throwErrno("pipe accept"); // EMFILE and ENFILE among them: the client waits in the queue
        }
        PipeStream stream;
        // The stream owns fd before the user check, so a client of another user is closed when the
        // stream leaves scope, and the loop waits on with the time left.
        stream.impl_ = std::make_unique<PipeStream::Impl>(fd);
        if (peerIsSameUser(fd))
            return stream;
    }
}

int PipeServer::nativeHandle() const
{
    return impl_->acceptor.native_handle();
}

PipeStream connect(std::string_view pipeName)
{
    return connectPath(pathForName(pipeName));
}

PipeStream connectPath(const fs::path& path)
{
    // Made before the socket, so a path that is too long costs no descriptor.
    const Local::endpoint endpoint = socketEndpoint(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throwErrno("pipe connect");
    PipeStream stream;
    // Owned before connecting, so the throw below closes the descriptor. The exception has read
    // errno by the time that happens.
    stream.impl_ = std::make_unique<PipeStream::Impl>(fd);
    if (::connect(fd, endpoint.data(), static_cast<socklen_t>(endpoint.size())) != 0)
        throwErrno("pipe connect");
    return stream;
}

} // namespace platform::pipe
