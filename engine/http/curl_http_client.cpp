// The libcurl multi-interface client: every request is an easy handle in one
// multi handle, advanced by Poll() and never waited on.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

#include <curl/curl.h>

#include "engine/base/log.h"
#include "engine/http/form_encoding.h"
#include "engine/http/http.h"

namespace lw {
namespace {

// Runs HTTP requests through one curl multi handle, with their state held in transfers that are
// recycled. A request method fills a transfer from NewTransfer and passes it to Start, which
// configures an easy handle and puts both in running_. Poll lets curl move data, which arrives in
// OnData, and hands completed handles to Finish. Finish settles the shared request, frees the easy
// handle and offers the transfer to KeepSpare. Curl holds raw pointers into a transfer, so it must
// stay alive and in place until its easy handle is cleaned up.
struct Transfer {
    std::shared_ptr<HttpRequest> request;
    std::string logUrl;
    std::string body;  // the POST body must outlive the transfer
    bool wantBytes = false;
    std::size_t maxBytes = 0;
    std::size_t received = 0;
    // Lets Finish tell a body stopped by OnData from other write errors, since curl reports both
    // alike.
    bool overCap = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t length = size * count;
    // received never exceeds maxBytes, so the subtraction cannot wrap, while adding length to
    // received could. With a cap of 10 and 8 received, a chunk of 2 passes and a chunk of 3 aborts
    // the transfer before any of it is stored.
    if (length > transfer.maxBytes - transfer.received) {
        transfer.overCap = true;
        return CURL_WRITEFUNC_ERROR;
    }
    transfer.received += length;
    if (transfer.wantBytes) {
        transfer.request->bytes.insert(transfer.request->bytes.end(), data, data + length);
    } else {
        transfer.request->text.append(data, length);
    }
    return length;
}

// Query strings and user info may carry secrets; logs show neither.
void LoggableUrlInto(const std::string& url, std::string& shown) {
    // Without a query or fragment the search gives npos and the whole address is copied.
    shown.assign(url, 0, url.find_first_of("?#"));
    const std::size_t authority = shown.find("://");
    if (authority == std::string::npos) return;
    const std::size_t start = authority + 3;
    const std::size_t at = shown.find('@', start);
    // An '@' after the first slash belongs to the path and stays. If there is no slash, npos
    // compares greater than any position. After the scheme, "user:pw@host/a?k=1" becomes "host/a".
    if (at != std::string::npos && at < shown.find('/', start)) shown.erase(start, at + 1 - start);
}

// Finished transfers are kept for the next requests with their buffers, so a
// request sent again (a score post retried) allocates nothing of ours; one
// that held a large answer gives its memory back.
constexpr std::size_t kSpareTransfers = 4;
constexpr std::size_t kLargestKeptBody = 64 * 1024;

class CurlHttpClient final : public HttpClient {
public:
    explicit CurlHttpClient(long stallSeconds) : stallSeconds_(stallSeconds) {
        static std::once_flag globalInit;
        // Curl's global setup must come before its other calls and is done once per process,
        // however many clients are made.
        std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi_ = curl_multi_init();
        // An empty "Expect:" stops curl from pausing larger posts for a 100 reply.
        noExpect_ = curl_slist_append(nullptr, "Expect:");
    }

    // Callers may still hold handles, so unfinished requests are marked done with an error instead
    // of leaving them waiting forever. Easy handles go before the multi handle and before the
    // header list that posts refer to.
    ~CurlHttpClient() override {
        for (auto& [easy, transfer] : running_) {
            curl_multi_remove_handle(multi_, easy);
            curl_easy_cleanup(easy);
            transfer->request->error = "cancelled";
            transfer->request->done = true;
        }
        curl_multi_cleanup(multi_);
        curl_slist_free_all(noExpect_);
    }

    HttpHandle PostForm(const std::string& url, const FormFields& fields, double timeoutSeconds) override {
        auto transfer = NewTransfer();
        // The body must be complete before Start, which gives curl a pointer to it and its size.
        EncodeFormInto(fields, transfer->body);
        transfer->maxBytes = kMaxTextBytes;
        return Start(url, std::move(transfer), timeoutSeconds, true);
    }

    HttpHandle Get(const std::string& url, double timeoutSeconds) override {
        auto transfer = NewTransfer();
        transfer->maxBytes = kMaxTextBytes;
        return Start(url, std::move(transfer), timeoutSeconds, false);
    }

    HttpHandle GetBytes(const std::string& url, std::size_t maxBytes, double timeoutSeconds) override {
        auto transfer = NewTransfer();
        transfer->wantBytes = true;
        transfer->maxBytes = maxBytes;
        return Start(url, std::move(transfer), timeoutSeconds, false);
    }

    void Poll() override {
        if (running_.empty()) return;
        int running = 0;
        curl_multi_perform(multi_, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            // Finish gets its values as copies, because removing the easy handle invalidates the
            // message.
            if (message->msg == CURLMSG_DONE) Finish(message->easy_handle, message->data.result);
        }
    }

private:
    // A spare transfer made ready, its request reused when no caller holds it any more.
    std::unique_ptr<Transfer> NewTransfer() {
        if (spare_.empty()) {
            auto transfer = std::make_unique<Transfer>();
            transfer->request = std::make_shared<HttpRequest>();
            return transfer;
        }
        std::unique_ptr<Transfer> transfer = std::move(spare_.back());
        spare_.pop_back();
        // A count of one means that only the spare itself holds the request. If a caller still has
        // the handle, clearing it would wipe an answer that may yet be read, so the transfer gets
        // a new request instead.
        if (transfer->request.use_count() == 1) {
            HttpRequest& request = *transfer->request;
            request.done = false;
            request.error.clear();
            request.status = 0;
            request.text.clear();
            request.bytes.clear();
        } else {
            transfer->request = std::make_shared<HttpRequest>();
        }
        // Clearing keeps the capacity, which is what makes reuse cheap. logUrl needs no reset, as
        // Start overwrites it.
        transfer->body.clear();
        transfer->wantBytes = false;
        transfer->maxBytes = 0;
        transfer->received = 0;
        transfer->overCap = false;
        transfer->errorBuffer[0] = '\0';
        return transfer;
    }

    void KeepSpare(std::unique_ptr<Transfer> transfer) {
        if (spare_.size() >= kSpareTransfers) return;
        const HttpRequest& request = *transfer->request;
        // Capacity counts, not size: a cleared buffer still holds its memory. Returning without
        // storing the transfer frees it, while the request lives on for as long as a caller holds
        // it.
        const bool large = request.text.capacity() > kLargestKeptBody || request.bytes.capacity() > kLargestKeptBody ||
                           transfer->body.capacity() > kLargestKeptBody;
        if (large) return;
        spare_.push_back(std::move(transfer));
    }

    HttpHandle Start(const std::string& url, std::unique_ptr<Transfer> transfer, double timeoutSeconds, bool post) {
        // Taken first, because the transfer is later moved into running_ or destroyed on a failed
        // start. The caller gets a valid handle either way.
        HttpHandle handle = transfer->request;
        if (!IsHttpUrl(url)) {
            Fail(*transfer->request, "unsupported address (only http and https)", url);
            return handle;
        }
        CURL* easy = curl_easy_init();
        if (!easy) {
            Fail(*transfer->request, "cannot create transfer", url);
            return handle;
        }
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects get the same limit, as the check above sees only the first address.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        // Keeps curl from using signals for timeouts, which is unsuitable in a program with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, stallSeconds_);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, stallSeconds_);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnData);
        // Moving the unique_ptr into running_ does not move the Transfer itself, so this pointer
        // and the error buffer's stay valid.
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        // Stops early when the announced length is already too large.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->maxBytes));
        if (timeoutSeconds > 0) {
            // Capped at a day so the conversion to milliseconds cannot overflow.
            const long millis = std::max(1L, std::lround(std::min(timeoutSeconds, 86400.0) * 1000.0));
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, millis);
        }
        if (post) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // Curl does not copy these bytes; it reads them from the transfer's body while
            // sending.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.c_str());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, noExpect_);
        }
        const CURLMcode added = curl_multi_add_handle(multi_, easy);
        if (added != CURLM_OK) {
            curl_easy_cleanup(easy);
            Fail(*transfer->request, curl_multi_strerror(added), url);
            return handle;
        }
        // Only a request that is under way needs the stored address, for Finish to log; Fail
        // shortens the address itself.
        LoggableUrlInto(url, transfer->logUrl);
        running_.emplace_back(easy, std::move(transfer));
        return handle;
    }

    void Finish(CURL* easy, CURLcode result) {
        // The result is used unchecked: each handle added to the multi handle must have its entry
        // in running_ until this point.
        const auto found =
            std::find_if(running_.begin(), running_.end(), [easy](const auto& entry) { return entry.first == easy; });
        Transfer& transfer = *found->second;
        HttpRequest& request = *transfer.request;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &request.status);
        // Tested before the general curl error, because a transfer stopped by OnData also ends
        // with one, and its message would hide the real cause.
        if (transfer.overCap || result == CURLE_FILESIZE_EXCEEDED) {
            request.error = "response larger than " + std::to_string(transfer.maxBytes) + " bytes";
        } else if (result != CURLE_OK) {
            // The buffer holds curl's detailed message when there is one; otherwise the general
            // text for the code is used.
            request.error = transfer.errorBuffer[0] != '\0' ? transfer.errorBuffer : curl_easy_strerror(result);
        } else if (request.status >= 400) {
            request.error = "HTTP " + std::to_string(request.status);
        }
        // A cut-off body is useless; an error page from the server is kept.
        if (transfer.overCap || result != CURLE_OK) {
            request.text.clear();
            request.bytes.clear();
        }
        if (!request.error.empty()) {
            logLine_.assign("http ").append(transfer.logUrl).append(": ").append(request.error);
            LogWarn(logLine_);
        }
        request.done = true;
        // The easy handle must be gone before the transfer is reused or freed, since it points to
        // the transfer's buffers.
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
        std::unique_ptr<Transfer> finished = std::move(found->second);
        // The last entry fills the gap, so removal shifts nothing and the order of running_ is not
        // kept. The test avoids moving an entry onto itself.
        if (found != std::prev(running_.end())) *found = std::move(running_.back());
        running_.pop_back();
        KeepSpare(std::move(finished));
    }

    // Used for requests that never start: they are done before the caller gets the handle, without
    // a Poll.
    static void Fail(HttpRequest& request, const std::string& error, const std::string& url) {
        request.error = error;
        request.done = true;
        std::string shown;
        LoggableUrlInto(url, shown);
        LogWarn("http " + shown + ": " + error);
    }

    const long stallSeconds_;
    CURLM* multi_ = nullptr;
    curl_slist* noExpect_ = nullptr;
    std::vector<std::pair<CURL*, std::unique_ptr<Transfer>>> running_;  // a handful at a time
    std::vector<std::unique_ptr<Transfer>> spare_;
    std::string logLine_;
};

}  // namespace

std::unique_ptr<HttpClient> CreateCurlHttpClient(long stallSeconds) {
    return std::make_unique<CurlHttpClient>(stallSeconds);
}

}  // namespace lw
