/*
 * Runs one HTTP GET on a worker thread and reports its progress to the request through
 * staticCallback. The constructor sets every curl option, start launches run, and run drives the
 * easy handle through the multi handle. Body data goes through onWrite to deliver, which announces
 * the headers before the first chunk; the end is a read-complete call without data, a failure a
 * request-error call. Two flags stop the work: close sets cancelled_ from outside, while finished_
 * marks that the last callback is due or a handler has refused to go on.
 */
#include "vork/winhttp/internal/transfer.h"

#include <new>

namespace vork::winhttp::detail {
namespace {

// Certificate verification results (X509_V_ERR_*) that name the fault.
constexpr long verifyNotYetValid = 9;
constexpr long verifyExpired = 10;
constexpr long verifyIssuerUnknown[] = { 2, 18, 19, 20, 21 };

// The response timeouts of the original client: 60 s to connect, 30 s without data.
constexpr long connectTimeoutSeconds = 60;
constexpr long stallSeconds = 30;
constexpr int maxRedirects = 10;

long curlVersion(HttpVersion version)
{
    switch (version) {
    case HttpVersion::Http10:
        return CURL_HTTP_VERSION_1_0;
    case HttpVersion::Http11:
        return CURL_HTTP_VERSION_1_1;
    case HttpVersion::ClientDefault:
        break;
    }
    return CURL_HTTP_VERSION_NONE;
}

} // namespace

// Turns curl's result into a WinHTTP style error; verifyResult counts only when the peer's
// certificate was refused.
Error errorFromCurl(CURLcode code, long verifyResult)
{
    switch (code) {
    case CURLE_OK:
        return 0;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return ERROR_WINHTTP_UNRECOGNIZED_SCHEME;
    case CURLE_URL_MALFORMAT:
        return ERROR_WINHTTP_INVALID_URL;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return ERROR_WINHTTP_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT:
        return ERROR_WINHTTP_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT:
        return ERROR_WINHTTP_TIMEOUT;
    case CURLE_TOO_MANY_REDIRECTS:
        return ERROR_WINHTTP_REDIRECT_FAILED;
    case CURLE_ABORTED_BY_CALLBACK:
        return ERROR_WINHTTP_OPERATION_CANCELLED;
    case CURLE_WRITE_ERROR:
        return ERROR_WRITE_FAULT;
    case CURLE_OUT_OF_MEMORY:
        return ERROR_NOT_ENOUGH_MEMORY;
    case CURLE_PEER_FAILED_VERIFICATION:
        if (verifyResult == 0)
            return ERROR_WINHTTP_SECURE_CERT_CN_INVALID; // the host name check failed
        if (verifyResult == verifyNotYetValid || verifyResult == verifyExpired)
            return ERROR_WINHTTP_SECURE_CERT_DATE_INVALID;
        // A result of 20 is found in the list and gives the invalid CA error; one that is neither
        // here nor tested above falls through to the general failure.
        for (long v : verifyIssuerUnknown)
            if (verifyResult == v)
                return ERROR_WINHTTP_SECURE_INVALID_CA;
        return ERROR_WINHTTP_SECURE_FAILURE;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_USE_SSL_FAILED:
        return ERROR_WINHTTP_SECURE_FAILURE;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_HTTP3:
        return ERROR_WINHTTP_INVALID_SERVER_RESPONSE;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        return ERROR_WINHTTP_CONNECTION_ERROR;
    default:
        return ERROR_WINHTTP_INTERNAL_ERROR;
    }
}

Transfer::Transfer(Request& request, const TransferSettings& settings)
    : request_(request)
{
    easy_ = curl_easy_init();
    multi_ = curl_multi_init();
    // The destructor does not run when a constructor throws, so whichever handle was made is
    // released here.
    if (!easy_ || !multi_) {
        if (easy_)
            curl_easy_cleanup(easy_);
        if (multi_)
            curl_multi_cleanup(multi_);
        throw std::bad_alloc();
    }
    // An empty "Accept:" removes curl's own default, so only the caller's types are sent.
    const std::string accept = "Accept: " + settings.accept;
    // curl copies the string into the list but does not copy the list when it is set as an option,
    // so headers_ must outlive the transfer and is freed only in the destructor.
    headers_ = curl_slist_append(nullptr, settings.accept.empty() ? "Accept:" : accept.c_str());

    curl_easy_setopt(easy_, CURLOPT_URL, settings.url.c_str());
    curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy_, CURLOPT_USERAGENT, userAgent);
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
    if (!settings.referrer.empty())
        curl_easy_setopt(easy_, CURLOPT_REFERER, settings.referrer.c_str());
    curl_easy_setopt(easy_, CURLOPT_HTTP_VERSION, curlVersion(settings.httpVersion));
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, static_cast<long>(maxRedirects));
    // Redirects never leave https for http.
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, settings.secure ? "https" : "http,https");
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for its timeouts, which would disturb other threads of the
    // process.
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT, connectTimeoutSeconds);
    // Together with the next option this aborts a transfer that stays below 1 byte per second for
    // 30 seconds. No limit is set on the total time, so a long download may go on while data
    // arrives.
    curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, stallSeconds);
    curl_easy_setopt(easy_, CURLOPT_BUFFERSIZE, static_cast<long>(settings.bufferSize));
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::onWrite);
    // The handle keeps this address for its callbacks, so the object must not move while the
    // transfer runs.
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    // Without this curl never calls onProgress, and a cancel could not stop it from there.
    curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
}

Transfer::~Transfer()
{
    // When another thread destroys the object, this waits for the worker, which uses both handles
    // until run returns.
    close();
    curl_multi_cleanup(multi_);
    curl_easy_cleanup(easy_);
    curl_slist_free_all(headers_);
}

Error Transfer::start()
{
    // An object serves one transfer: started_ stays set after close. A thread that could not be
    // created leaves it unset, so start may be tried again.
    if (started_)
        return ERROR_INVALID_PARAMETER;
    try {
        worker_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    started_ = true;
    return 0;
}

void Transfer::close()
{
    // Set before the wakeup; in the other order the worker could wake, see no cancel and go back
    // to waiting for up to a second.
    cancelled_ = true;
    curl_multi_wakeup(multi_);
    // Nothing to wait for when start was never called or an earlier close has already joined or
    // detached the worker.
    if (!worker_.joinable())
        return;
    // A thread cannot join itself; std::thread would throw.
    if (worker_.get_id() == std::this_thread::get_id())
        worker_.detach(); // closed from a handler: the worker ends by itself after it returns
    else
        worker_.join();
}

bool Transfer::statusCode(std::int32_t& out) const
{
    long code = 0;
    // curl gives 0 until a response has arrived, so 0 is reported as no status.
    if (curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK || code == 0)
        return false;
    out = static_cast<std::int32_t>(code);
    return true;
}

std::optional<std::uint64_t> Transfer::contentLength() const
{
    curl_off_t length = -1;
    // curl gives -1 for an unknown length, which keeps it apart from a body known to be empty,
    // returned as 0.
    if (curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(length);
}

std::string Transfer::contentType() const
{
    const char* type = nullptr;
    if (curl_easy_getinfo(easy_, CURLINFO_CONTENT_TYPE, &type) != CURLE_OK || !type)
        return std::string();
    // The text belongs to the easy handle, so the caller gets a copy.
    return type;
}

bool Transfer::headersReached()
{
    headersDone_ = true;
    const bool live = request_.isLive();
    // The callback stands first in the condition, so it is called even when the request is no
    // longer live; either that or a nonzero answer ends the transfer without further callbacks.
    if (staticCallback(easy_, &request_, STATUS_HEADERS_AVAILABLE, nullptr, 0) != 0 || !live) {
        finished_ = true;
        return false;
    }
    return true;
}

bool Transfer::deliver(const char* data, std::size_t size)
{
    // False makes onWrite return 0 for a chunk that has data, which curl takes as a write error
    // and stops.
    if (finished_ || cancelled_)
        return false;
    if (!headersDone_ && !headersReached())
        return false;
    const bool live = request_.isLive();
    if (staticCallback(easy_, &request_, STATUS_READ_COMPLETE, data, static_cast<std::uint32_t>(size)) != 0
        || !live) {
        finished_ = true;
        return false;
    }
    return true;
}

std::size_t Transfer::onWrite(char* data, std::size_t size, std::size_t count, void* self)
{
    const std::size_t total = size * count;
    // An empty chunk must not reach the handler, where a read of size 0 stands for the end.
    // Returning 0 equals the size given, so curl sees no error.
    if (total == 0)
        return 0;
    return static_cast<Transfer*>(self)->deliver(data, total) ? total : 0;
}

int Transfer::onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A nonzero answer makes curl abort with CURLE_ABORTED_BY_CALLBACK, which errorFromCurl maps
    // to the cancelled error.
    return static_cast<Transfer*>(self)->cancelled_ ? 1 : 0;
}

void Transfer::run()
{
    // Stands until curl reports a result, so a loop that breaks off early without a cancel ends as
    // an internal error.
    CURLcode result = CURLE_FAILED_INIT;
    bool done = false;
    if (curl_multi_add_handle(multi_, easy_) == CURLM_OK) {
        while (!cancelled_) {
            int running = 0;
            if (curl_multi_perform(multi_, &running) != CURLM_OK)
                break;
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
                if (message->msg == CURLMSG_DONE) {
                    result = message->data.result;
                    done = true;
                }
            }
            if (done || running == 0)
                break;
            // Sleeps until a socket is ready, close wakes it or 1000 ms have passed, after which
            // cancelled_ is tested again.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        curl_multi_remove_handle(multi_, easy_);
    }
    // A handler has already refused to go on, so it is not called again, not even with the error
    // its refusal caused in curl.
    if (finished_)
        return;
    if (done && result == CURLE_OK) {
        // A response without a body never passes through deliver, so its headers are announced
        // here.
        if (!headersDone_ && !headersReached())
            return;
        finished_ = true;
        staticCallback(easy_, &request_, STATUS_READ_COMPLETE, nullptr, 0);
        return;
    }
    long verifyResult = 0;
    curl_easy_getinfo(easy_, CURLINFO_SSL_VERIFYRESULT, &verifyResult);
    AsyncResult failure;
    // The cancelled error is chosen directly only when the loop ended before curl gave a result;
    // otherwise curl's own result decides.
    failure.error
        = !done && cancelled_ ? ERROR_WINHTTP_OPERATION_CANCELLED : errorFromCurl(result, verifyResult);
    if (failure.error == 0)
        failure.error = ERROR_WINHTTP_INTERNAL_ERROR;
    finished_ = true;
    // failure lives on this stack, so the pointer is valid only during the call.
    staticCallback(easy_, &request_, STATUS_REQUEST_ERROR, &failure, sizeof failure);
}

} // namespace vork::winhttp::detail
