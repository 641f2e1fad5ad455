// The HTTP client's requests: connection set-up, the dispatch of the worker's notifications, the
// counters and the completion posted to the GUI thread.
#include "vork/winhttp/winhttp.h"

#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/thread/delegate_server.h"
#include "vork/winhttp/internal/transfer.h"

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace vork::winhttp {
namespace {

// Error lines that carry a code: the text followed directly by the code in decimal.
void logErrorCode(const char* text, Error code)
{
    // Saves formatting the number when nobody would read it.
    if (!logging::hasLog())
        return;
    logging::logError(text, String::number(static_cast<unsigned int>(code)));
}

// Holds no resource, as libcurl needs no object for a session; it exists so that hasHandle() is
// true until the session is closed or moved from.
class SessionObject : public detail::HandleObject
{
public:
    void close() override { }
};

// A placeholder like the session's: no socket is opened until a transfer runs, so an unreachable
// host is noticed only then.
class ConnectionObject : public detail::HandleObject
{
public:
    void close() override { }
};

std::string utf8(const String& text)
{
    return toUtf8(text);
}

std::string utf8(const std::wstring& text)
{
    return toUtf8(String(text));
}

// Reads one part as it stands, without decoding escapes. A part that is absent gives an empty
// string, so callers cannot tell it from one that is present but empty.
String partOf(CURLU* url, CURLUPart part)
{
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text)
        return String();
    // Copied before the buffer goes back to curl, which allocated it.
    String result = String::fromUtf8(text, std::strlen(text));
    curl_free(text);
    return result;
}

// Sets libcurl up once for the process, even when several threads create their first session
// together. The result is kept, so after a failed set-up each later call throws as well instead of
// going on without curl.
void ensureCurl()
{
    static std::once_flag once;
    static CURLcode result = CURLE_OK;
    std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (result != CURLE_OK)
        throw WinApiException(translate("Could not create WinHTTP session"), ERROR_WINHTTP_INTERNAL_ERROR);
}

} // namespace

// ---- handles ----------------------------------------------------------------------------------

HandleBase& HandleBase::operator=(HandleBase&& other) noexcept
{
    // Closing first would destroy the very handle that is to be moved when both sides are one
    // object.
    if (this != &other) {
        close();
        handle_ = std::move(other.handle_);
    }
    return *this;
}

HandleBase::~HandleBase()
{
    close();
}

void HandleBase::close()
{
    if (!handle_)
        return;
    // The member is emptied before the object is closed, so a nested or repeated close() finds
    // nothing to do. The local owner keeps the object alive until its close() has returned, which
    // for a transfer includes waiting for the worker.
    std::unique_ptr<detail::HandleObject> handle = std::move(handle_);
    handle->close();
}

void HandleBase::setHandle(std::unique_ptr<detail::HandleObject> handle)
{
    // A handle already held is shut down before the new one takes its place.
    close();
    handle_ = std::move(handle);
}

Session::Session()
{
    // Has to come before the handle is set, so a session whose curl set-up failed never reports
    // one.
    ensureCurl();
    setHandle(std::make_unique<SessionObject>());
}

Connection::Connection(const Session& session, const String& host, std::uint16_t port)
    : host_(host)
    , port_(port)
{
    // The session serves only as a precondition here; the connection keeps no link to it.
    if (!session.hasHandle() || host.empty())
        throw WinApiException(
            FormatArgs(translate("Could not open WinHTTP connection on %0:%1")).arg(host).argInt(port).str(),
            ERROR_INVALID_PARAMETER);
    setHandle(std::make_unique<ConnectionObject>());
}

// ---- addresses --------------------------------------------------------------------------------

Url::Url(const String& address)
    : text_(address)
{
    CURLU* url = curl_url();
    if (!url)
        throw WinApiException(translate("URL parse error"), ERROR_NOT_ENOUGH_MEMORY);
    const std::string bytes = utf8(address);
    // The flag lets curl parse schemes it does not support, so that they reach the scheme check
    // below and get their own code instead of ERROR_WINHTTP_INVALID_URL.
    const CURLUcode parsed = curl_url_set(url, CURLUPART_URL, bytes.c_str(), CURLU_NON_SUPPORT_SCHEME);
    if (parsed != CURLUE_OK) {
        curl_url_cleanup(url);
        throw WinApiException(translate("URL parse error"), ERROR_WINHTTP_INVALID_URL);
    }
    scheme_ = partOf(url, CURLUPART_SCHEME).Lower();
    host_ = partOf(url, CURLUPART_HOST);
    path_ = partOf(url, CURLUPART_PATH);
    const String query = partOf(url, CURLUPART_QUERY);
    const String port = partOf(url, CURLUPART_PORT);
    // Released before the checks, which throw and would otherwise leave it behind.
    curl_url_cleanup(url);
    if (scheme_ != L"http" && scheme_ != L"https")
        throw WinApiException(translate("URL parse error"), ERROR_WINHTTP_UNRECOGNIZED_SCHEME);
    if (host_.empty())
        throw WinApiException(translate("URL parse error"), ERROR_WINHTTP_INVALID_URL);
    if (path_.empty())
        path_ = L"/";
    // curl hands the query out without its question mark, which is put back here.
    if (!query.empty())
        extraInfo_ = L"?" + query;
    if (!port.empty()) {
        bool ok = false;
        const unsigned value = port.toUInt(&ok);
        // Checked at full width before the cast: 70000 would otherwise wrap to 4464 and pass for a
        // valid port.
        if (!ok || value == 0 || value > 65535)
            throw WinApiException(translate("URL parse error"), ERROR_WINHTTP_INVALID_URL);
        port_ = static_cast<std::uint16_t>(value);
        explicitPort_ = true;
    } else {
        port_ = isSecure() ? 443 : 80;
    }
}

// ---- requests ---------------------------------------------------------------------------------

Request::Request() = default;

// Derived classes that own their sink call retire() themselves first; the second call made here
// then finds no handle and changes nothing.
Request::~Request()
{
    retire();
}

void Request::retire()
{
    // Cleared while the worker may still be running; close() then waits for it to end.
    liveMarker_ = 0;
    close();
    // Points into the handle that close() has just destroyed, and owns nothing.
    transfer_ = nullptr;
}

Error Request::connect(const Url& url)
{
    try {
        // The session is kept for later calls, while each connect() replaces the connection.
        if (!session_)
            session_ = std::make_unique<Session>();
        connection_ = std::make_unique<Connection>(*session_, url.host(), url.port());
        return 0;
    } catch (const WinApiException& e) {
        return e.code();
    } catch (...) {
        // Nothing is thrown to the caller; whatever is not a WinApiException loses its details
        // here.
        return ERROR_UNHANDLED_EXCEPTION;
    }
}

namespace detail {

HttpVersion httpVersionOf(std::wstring_view text)
{
    if (text == L"HTTP/1.0")
        return HttpVersion::Http10;
    if (text == L"HTTP/1.1")
        return HttpVersion::Http11;
    return HttpVersion::ClientDefault;
}

} // namespace detail

Error Request::open(const Connection& connection, const Url& url, const RequestOptions& options)
{
    try {
        detail::TransferSettings settings;
        settings.secure = url.isSecure();
        settings.url = utf8(url.scheme()) + "://" + utf8(connection.host()) + ":"
            + std::to_string(connection.port()) + utf8(url.path());
        settings.referrer = utf8(options.referrer);
        settings.httpVersion = detail::httpVersionOf(options.httpVersion);
        for (const std::wstring& type : options.acceptTypes) {
            // The separator goes in front of each type but the first, so a list of two gives "a,
            // b" and an empty list leaves the text empty.
            if (!settings.accept.empty())
                settings.accept += ", ";
            settings.accept += utf8(type);
        }
        settings.bufferSize = options.readBufferSize;
        openFlags_ = options.extraOpenFlags | (url.isSecure() ? FLAG_SECURE : 0u);
        auto transfer = std::make_unique<detail::Transfer>(*this, settings);
        // Taken before ownership moves into the handle, since the local pointer is null
        // afterwards.
        transfer_ = transfer.get();
        setHandle(std::move(transfer));
        return 0;
    } catch (const WinApiException& e) {
        logErrorCode("WinHttpOpenRequest:", e.code());
        return e.code();
    } catch (...) {
        // Running out of memory ends here too, so it is reported as an unhandled exception and not
        // with a code of its own.
        logErrorCode("WinHttpOpenRequest:", ERROR_UNHANDLED_EXCEPTION);
        return ERROR_UNHANDLED_EXCEPTION;
    }
}

Error Request::start()
{
    // Both are tested because transfer_ is reset only by retire(): after a plain close() it is
    // still set although the handle is gone.
    if (!hasHandle() || !transfer_)
        throw Exception(translate("winhttp Request::start: invalid handle"));
    return transfer_->start();
}

RequestCounters Request::counters() const
{
    // One lock around all fields gives a consistent snapshot while the worker is updating them.
    MutexLocker locker(lock_);
    RequestCounters c;
    c.statusCode = statusCode_;
    c.contentLength = contentLength_;
    c.bytesReceived = bytesReceived_;
    c.completed = completed_;
    c.completionError = completionError_;
    return c;
}

String Request::contentType() const
{
    MutexLocker locker(lock_);
    return contentType_;
}

Error Request::onStatus(std::uint32_t status, const void* info, std::uint32_t infoLength)
{
    switch (status) {
    case STATUS_HEADERS_AVAILABLE:
        return onHeadersAvailable();
    case STATUS_READ_COMPLETE:
        return onReadComplete(info, infoLength);
    case STATUS_REQUEST_ERROR:
        return onRequestError(static_cast<const AsyncResult*>(info));
    default:
        return 0;
    }
}

void Request::complete(Error code)
{
    {
        MutexLocker locker(lock_);
        // Recorded before the signal is posted, so a slot sees the final state. A caller polling
        // counters() can see it earlier, before the signal has been emitted.
        completed_ = true;
        completionError_ = code;
    }
    // Posted, not emitted, because this runs on the worker; the lock is already released, so slots
    // are free to call counters().
    MessageDelegateServer::instance().post(makeSignalDelegate(completed, code, this));
}

Error Request::onHeadersAvailable()
{
    std::int32_t status = 404; // a response without a status counts as not found
    std::optional<std::uint64_t> length;
    std::string type;
    if (transfer_) {
        // The result can be ignored, as the 404 set above stands when there is no status.
        transfer_->statusCode(status);
        length = transfer_->contentLength();
        type = transfer_->contentType();
    }
    {
        // Taken only after curl has been asked, which keeps the locked stretch short.
        MutexLocker locker(lock_);
        statusCode_ = status;
        contentLength_ = length.value_or(0);
        contentType_ = String::fromUtf8(type.data(), type.size());
    }
    // A non-zero return makes staticCallback complete the request, so the body of an error
    // response does not reach the sink.
    if (status < 200 || status > 299)
        return ERROR_WINHTTP_INVALID_HEADER;
    return 0;
}

Error Request::onReadComplete(const void* info, std::uint32_t length)
{
    // A read of zero bytes marks the end of the body and is the one place where a request
    // completes with success.
    if (length == 0) {
        complete(0);
        return 0;
    }
    // Written without the lock, so a slow sink does not block counters(), and counted only once
    // the sink has taken the bytes.
    if (const Error code = writeData(info, length))
        return code;
    MutexLocker locker(lock_);
    bytesReceived_ += length;
    return 0;
}

Error Request::onRequestError(const AsyncResult* result)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    return result->error;
}

Error Request::writeData(const void* bytes, std::uint32_t length)
{
    // Without a sink the bytes are dropped but still counted by the caller.
    if (!sink_)
        return 0;
    try {
        sink_->write(bytes, length);
        return 0;
    } catch (...) {
        // Whatever the sink throws, such as a full disk or a memory stream at its limit, becomes
        // this one code.
        return ERROR_WRITE_FAULT;
    }
}

String Request::resultAsString() const
{
    std::string body;
    if (const TDynamicMemStream* memory = memorySink())
        body.assign(reinterpret_cast<const char*>(memory->data()), static_cast<std::size_t>(memory->size()));
    const String type = contentType();
    const auto at = type.find(L"charset=");
    // Skips the eight characters of "charset=" and takes all the rest as the value, quotation
    // marks included.
    const String charset = at == String::npos ? String() : String(type.mid(at + 8));
    if (charset.empty())
        return String::fromUtf8(body.data(), body.size());
    logging::logInfo("resultAsString: charset: ", charset);
    if (charset.CmpNoCase(L"UTF-8") == 0) {
        logging::logInfo("utf8 conversion");
        return String::fromUtf8(body.data(), body.size());
    }
    if (charset.CmpNoCase(L"UTF-16") == 0) {
        logging::logInfo("utf16 conversion");
        // 1200 is the code page number of little-endian UTF-16.
        return String::fromCodePage(1200, body);
    }
    logging::logInfo("ansi conversion");
    // Any other name is read as Windows Western, code page 1252, whatever it says.
    return String::fromCodePage(1252, body);
}

// Entry point for the worker's notifications. It passes each one to the request, turns exceptions
// into ERROR_HANDLER_EXCEPTION and completes the request on any error; the returned code is 0 as
// long as the transfer may go on.
Error staticCallback(
    void* /*handle*/, Request* context, std::uint32_t status, const void* info, std::uint32_t infoLength)
{
    if (!context)
        return 0;
    // A request that is being torn down gets no more virtual calls, since its derived part may
    // already be destroyed.
    if (!context->isLive()) {
        logging::logError("winhttp::staticCallback called on expired object.  Call close before destroying.");
        return 0;
    }
    Error code = 0;
    try {
        code = context->onStatus(status, info, infoLength);
    } catch (const std::runtime_error& e) {
        logging::logError("winhttp::staticCallback exception in callback: ", String(e.what()));
        code = ERROR_HANDLER_EXCEPTION;
    } catch (...) {
        logging::logError("winhttp::staticCallback exception in callback");
        code = ERROR_HANDLER_EXCEPTION;
    }
    if (code != 0) {
        try {
            // Virtual, so a file download closes its file on failure as well. An exception must
            // not leave this function, because it would end the worker thread and with it the
            // process.
            context->complete(code);
        } catch (const std::runtime_error& e) {
            logging::logError("winhttp::staticCallback exception in completion handler: ", String(e.what()));
        } catch (...) {
            logging::logError("winhttp::staticCallback exception in completion handler");
        }
    }
    return code;
}

// ---- download requests ------------------------------------------------------------------------

FileDownloadRequest::FileDownloadRequest(const String& path, FileOpenFlags flags)
    : file_(path, flags)
{
    setSink(&file_);
}

FileDownloadRequest::~FileDownloadRequest()
{
    // Stops the worker while file_ still exists; the base destructor would come too late, after
    // the members are gone.
    retire();
}

void FileDownloadRequest::complete(Error code)
{
    // Closed before the signal is posted, so that the file is complete and free for use when a
    // slot runs.
    file_.close();
    Request::complete(code);
}

MemoryDownloadRequest::MemoryDownloadRequest()
{
    setSink(&memory_);
}

MemoryDownloadRequest::~MemoryDownloadRequest()
{
    // The worker may still be writing into memory_, which is destroyed right after this body.
    retire();
}

} // namespace vork::winhttp
