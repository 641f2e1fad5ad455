// One transfer of a Request over libcurl, run by its own worker thread; used by winhttp.cpp only.
#pragma once

#include "vork/winhttp/internal/http_version.h"
#include "vork/winhttp/winhttp.h"

#include <curl/curl.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>

namespace vork::winhttp::detail {

struct TransferSettings
{
    std::string url; ///< scheme://host:port/path, without query
    bool secure = false;
    std::string referrer;
    HttpVersion httpVersion = HttpVersion::ClientDefault;
    std::string accept; ///< joined accept types; empty: no header
    std::uint32_t bufferSize = 16384;
};

class Transfer : public HandleObject
{
public:
    /// Throws std::bad_alloc when curl has no handle to give.
    Transfer(Request& request, const TransferSettings& settings);
    /// Closes first.
    ~Transfer() override;

    /// Runs the transfer on a new worker thread; ERROR_NOT_ENOUGH_MEMORY when none can be made,
    /// ERROR_INVALID_PARAMETER when it was started before.
    Error start();
    /// Cancels a running transfer (it ends with ERROR_WINHTTP_OPERATION_CANCELLED) and waits for the
    /// worker to end. From the worker itself it only cancels.
    void close() override;

    /// The final response's status; false when curl has none.
    bool statusCode(std::int32_t& out) const;
    /// The response's Content-Length, none when it had none.
    std::optional<std::uint64_t> contentLength() const;
    /// The response's Content-Type value as received; empty when none.
    std::string contentType() const;

private:
    void run();
    /// Passes received bytes on; false ends the transfer.
    bool deliver(const char* data, std::size_t size);
    bool headersReached();
    static std::size_t onWrite(char* data, std::size_t size, std::size_t count, void* self);
    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    Request& request_;
    CURL* easy_ = nullptr;
    CURLM* multi_ = nullptr;
    curl_slist* headers_ = nullptr;
    std::thread worker_;
    std::atomic<bool> cancelled_ { false };
    bool started_ = false;
    bool headersDone_ = false; // worker only
    bool finished_ = false; // worker only: the request was told that the transfer ended
};

/// The code a failed curl transfer ends with.
Error errorFromCurl(CURLcode code, long verifyResult);

} // namespace vork::winhttp::detail
