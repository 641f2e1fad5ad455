// The library's HTTP and HTTPS client: one GET request per Request object, its body streamed into a
// sink stream on a worker thread, progress counters any thread may read, and the end of the transfer
// reported on the GUI thread through a signal. Failures are 32-bit error codes (0 is success).
// Certificates and host names are always checked.
#pragma once

#include "vork/base/string.h"
#include "vork/signals/signal.h"
#include "vork/stream/tstream.h"
#include "vork/thread/mutex.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace vork::winhttp {

/// An error code: a system or HTTP client code; 0 means success.
using Error = std::uint32_t;

inline constexpr Error ERROR_WRITE_FAULT = 29;
inline constexpr Error ERROR_INVALID_PARAMETER = 87;
inline constexpr Error ERROR_UNHANDLED_EXCEPTION = 574;
inline constexpr Error ERROR_NOT_FOUND = 1168;
inline constexpr Error ERROR_WINHTTP_TIMEOUT = 12002;
inline constexpr Error ERROR_WINHTTP_INTERNAL_ERROR = 12004;
inline constexpr Error ERROR_WINHTTP_INVALID_URL = 12005;
inline constexpr Error ERROR_WINHTTP_UNRECOGNIZED_SCHEME = 12006;
inline constexpr Error ERROR_WINHTTP_NAME_NOT_RESOLVED = 12007;
inline constexpr Error ERROR_WINHTTP_OPERATION_CANCELLED = 12017;
inline constexpr Error ERROR_WINHTTP_CANNOT_CONNECT = 12029;
inline constexpr Error ERROR_WINHTTP_CONNECTION_ERROR = 12030;
inline constexpr Error ERROR_WINHTTP_SECURE_CERT_DATE_INVALID = 12037;
inline constexpr Error ERROR_WINHTTP_SECURE_CERT_CN_INVALID = 12038;
inline constexpr Error ERROR_WINHTTP_SECURE_INVALID_CA = 12045;
inline constexpr Error ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr Error ERROR_WINHTTP_HEADER_NOT_FOUND = 12150;
inline constexpr Error ERROR_WINHTTP_INVALID_SERVER_RESPONSE = 12152;
inline constexpr Error ERROR_WINHTTP_INVALID_HEADER = 12153;
inline constexpr Error ERROR_WINHTTP_REDIRECT_FAILED = 12156;
inline constexpr Error ERROR_WINHTTP_SECURE_FAILURE = 12175;
/// An exception escaped a notification handler.
inline constexpr Error ERROR_HANDLER_EXCEPTION = 14109;

/// Notification codes passed to staticCallback.
inline constexpr std::uint32_t STATUS_HEADERS_AVAILABLE = 0x20000;
inline constexpr std::uint32_t STATUS_READ_COMPLETE = 0x80000;
inline constexpr std::uint32_t STATUS_REQUEST_ERROR = 0x200000;

/// Open flag added for https addresses.
inline constexpr std::uint32_t FLAG_SECURE = 0x00800000;

/// The user agent sent with every request.
inline constexpr const char* userAgent = "VorkPostman/1.1";

namespace detail {
/// What a handle stands for; closing releases it.
class HandleObject
{
public:
    virtual ~HandleObject() = default;
    virtual void close() = 0;
};
class Transfer;
} // namespace detail

/// Holds one handle, none after close(). Movable, never copied.
class HandleBase
{
public:
    HandleBase() = default;
    HandleBase(const HandleBase&) = delete;
    HandleBase& operator=(const HandleBase&) = delete;
    HandleBase(HandleBase&& other) noexcept = default;
    HandleBase& operator=(HandleBase&& other) noexcept;
    /// Closes a handle still held.
    virtual ~HandleBase();
    /// Closes the handle; closing twice does nothing.
    void close();
    bool hasHandle() const { return handle_ != nullptr; }

protected:
    void setHandle(std::unique_ptr<detail::HandleObject> handle);
    detail::HandleObject* handle() const { return handle_.get(); }

private:
    std::unique_ptr<detail::HandleObject> handle_;
};

/// A client session: the user agent and the system's proxy settings (from the environment).
class Session : public HandleBase
{
public:
    Session();
};

/// A connection to one host and port.
class Connection : public HandleBase
{
public:
    /// Throws vork::WinApiException "Could not open WinHTTP connection on %0:%1" for an empty host.
    Connection(const Session& session, const String& host, std::uint16_t port);
    const String& host() const { return host_; }
    std::uint16_t port() const { return port_; }

private:
    String host_;
    std::uint16_t port_;
};

/// A cracked http or https address.
class Url
{
public:
    /// Throws vork::WinApiException "URL parse error" with ERROR_WINHTTP_INVALID_URL, or with
    /// ERROR_WINHTTP_UNRECOGNIZED_SCHEME for a scheme other than http and https.
    explicit Url(const String& address);

    const String& text() const { return text_; }
    /// "http" or "https", lower case.
    const String& scheme() const { return scheme_; }
    const String& host() const { return host_; }
    /// The port written in the address, else 443 for https and 80 for http.
    std::uint16_t port() const { return port_; }
    bool hasExplicitPort() const { return explicitPort_; }
    /// The path as written; "/" when the address has none.
    const String& path() const { return path_; }
    /// The query with its "?" (empty when none).
    const String& extraInfo() const { return extraInfo_; }
    bool isSecure() const { return scheme_ == L"https"; }

private:
    String text_;
    String scheme_;
    String host_;
    std::uint16_t port_ = 0;
    bool explicitPort_ = false;
    String path_;
    String extraInfo_;
};

struct RequestOptions
{
    std::wstring referrer; ///< empty: none
    std::wstring httpVersion; ///< "HTTP/1.0" or "HTTP/1.1"; empty: the client's default
    std::vector<std::wstring> acceptTypes; ///< sent as one Accept header; empty: none
    std::uint32_t extraOpenFlags = 0;
    std::uint32_t readBufferSize = 16384; ///< bytes per read
};

/// Result record of an error notification.
struct AsyncResult
{
    std::uint32_t api = 0;
    Error error = 0;
};

/// Counters of a transfer, read together under the request lock.
struct RequestCounters
{
    std::int32_t statusCode = 0;
    std::uint64_t contentLength = 0; ///< 0 when unknown
    std::uint64_t bytesReceived = 0;
    bool completed = false;
    Error completionError = 0;
};

/// One GET request. Use: construct (the subclass picks the sink), connect `completed`, crack the
/// address, connect(), open(), start(); a non-zero code from those three is the completion code and
/// no signal follows. After `completed`, close() and delete the request. Destroying or closing a
/// request that is still transferring cancels the transfer and waits until its worker has stopped
/// calling back.
class Request : public HandleBase
{
public:
    Request();
    ~Request() override;
    Request(Request&&) = delete;

    /// Creates the session when there is none and a connection to the address's host and port.
    /// Exceptions become their code (vork::WinApiException) or ERROR_UNHANDLED_EXCEPTION.
    Error connect(const Url& url);
    /// Prepares the GET request for the address's path (the query is not sent).
    Error open(const Connection& connection, const Url& url, const RequestOptions& options);
    /// Starts the transfer on a worker thread. Throws vork::Exception "winhttp Request::start:
    /// invalid handle" when the request was not opened.
    Error start();

    /// The body decoded by the response's charset: UTF-8, UTF-16 or the ANSI code page; UTF-8 when
    /// the response names none. Meant for memory requests.
    String resultAsString() const;

    /// Emitted once per transfer on the GUI thread (unless the request is gone by then).
    Signal<Error, Request*> completed;

    RequestCounters counters() const;
    /// The lock under which the counters change.
    Mutex& lock() const { return lock_; }
    const Connection* connection() const { return connection_.get(); }
    /// The Content-Type header of the response as received; empty until the headers arrived.
    String contentType() const;
    /// The open flags: the options' extra flags, with FLAG_SECURE for https.
    std::uint32_t openFlags() const { return openFlags_; }

    /// True until the request starts being destroyed.
    bool isLive() const { return liveMarker_.load() == liveValue; }

protected:
    /// Dispatches one notification; returns an error code.
    virtual Error onStatus(std::uint32_t status, const void* info, std::uint32_t infoLength);
    /// The end of the transfer: sets the completed flag and code, then posts `completed`.
    virtual void complete(Error code);
    virtual Error onHeadersAvailable();
    /// Length 0: the body is complete.
    virtual Error onReadComplete(const void* info, std::uint32_t length);
    virtual Error onRequestError(const AsyncResult* result);
    /// Hands bytes to the sink; an exception from it gives ERROR_WRITE_FAULT. Without a sink the
    /// bytes are dropped.
    virtual Error writeData(const void* bytes, std::uint32_t length);

    void setSink(TStream* sink) { sink_ = sink; }
    TStream* sink() const { return sink_; }
    /// For destructors: marks the request as going away, then closes it (cancels and waits for the
    /// worker), so that no callback reaches members that are about to be destroyed.
    void retire();
    /// The body bytes so far when the sink is a memory stream (for resultAsString).
    virtual const TDynamicMemStream* memorySink() const { return nullptr; }

private:
    friend Error staticCallback(
        void* handle, Request* context, std::uint32_t status, const void* info, std::uint32_t infoLength);
    friend class detail::Transfer;

    static constexpr std::uint32_t liveValue = 0x1F2E3D4C;

    std::atomic<std::uint32_t> liveMarker_ { liveValue };
    mutable Mutex lock_;
    std::int32_t statusCode_ = 0;
    std::uint64_t contentLength_ = 0;
    std::uint64_t bytesReceived_ = 0;
    bool completed_ = false;
    Error completionError_ = 0;
    String contentType_;
    TStream* sink_ = nullptr;
    detail::Transfer* transfer_ = nullptr; // the handle while open; the worker's queries go through it
    std::unique_ptr<Session> session_;
    std::unique_ptr<Connection> connection_;
    std::uint32_t openFlags_ = 0;
};

/// The worker's way into a request: ignores a null context, logs and ignores a destroyed one, turns
/// exceptions into ERROR_HANDLER_EXCEPTION, and ends the transfer on a non-zero code. Returns the code.
Error staticCallback(
    void* handle, Request* context, std::uint32_t status, const void* info, std::uint32_t infoLength);

/// A request whose body goes into a file, complete on disk when `completed` arrives.
class FileDownloadRequest : public Request
{
public:
    /// Opens the file at once with the flags (vork::TFileStream); its errors pass to the caller.
    FileDownloadRequest(const String& path, FileOpenFlags flags);
    ~FileDownloadRequest() override;
    TFileStream& file() { return file_; }

protected:
    /// Closes the file, then ends the transfer.
    void complete(Error code) override;

private:
    TFileStream file_;
};

/// A request whose body goes into memory, at most TDynamicMemStream::maxSize bytes.
class MemoryDownloadRequest : public Request
{
public:
    MemoryDownloadRequest();
    ~MemoryDownloadRequest() override;
    const TDynamicMemStream& memory() const { return memory_; }

protected:
    const TDynamicMemStream* memorySink() const override { return &memory_; }

private:
    TDynamicMemStream memory_;
};

} // namespace vork::winhttp
