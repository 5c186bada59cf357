// libmicrohttpd glue. A post suspends its connection until its batch has
// committed, so a slow disk never holds one of the pool's threads. Requests
// that a proxy in front could read differently are refused and closed.
#include "server/score/http_server.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "server/score/rate_limiter.h"
#include "server/score/request_deadlines.h"

namespace lw::score {
namespace {

using Clock = std::chrono::steady_clock;

// State of one request across the many calls libmicrohttpd makes for it. OnUri creates it, First
// fills in the head, Upload gathers the body, Complete hands it to the service, and OnCompleted
// lets go of it. Only `reply` and `suspended` are written from another thread; the other fields
// belong to the connection's own callbacks.
struct Request {
    MHD_Connection* connection = nullptr;
    std::string rawPath;  // before unescaping: "%00" would cut `path` short
    bool started = false;
    std::string address;
    std::string method;
    std::string path;
    std::string body;
    bool tooLarge = false;
    Clock::time_point startTime;
    // Set once the service has the body, because Complete runs a second time after the connection
    // resumes and must not hand the post over again.
    bool handled = false;
    unsigned status = 0;  // 0 while unanswered: logged as a cut-off connection
    std::size_t bytes = 0;

    std::mutex mutex;  // guards the two below, shared with the batcher's thread
    bool suspended = false;
    std::optional<Reply> reply;
};

using RequestHandle = std::shared_ptr<Request>;

// Returns the numeric address without the port, so one client's connections share a rate limit.
// Clients whose address cannot be read all come out as "?" and share one limit too.
std::string AddressOf(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (!info || !info->client_addr) return "?";
    char text[INET6_ADDRSTRLEN] = "?";
    const sockaddr* addr = info->client_addr;
    if (addr->sa_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(addr)->sin_addr, text, sizeof text);
    } else if (addr->sa_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(addr)->sin6_addr, text, sizeof text);
    }
    return text;
}

// Paths come from the client: keep the log one line of plain text.
std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 200)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    return out;
}

// The leaderboard page's query arguments, percent-decoded by libmicrohttpd.
Form GetArguments(MHD_Connection* connection) {
    Form arguments;
    // A repeated argument keeps its first value here, unlike in a posted form, where it is
    // refused. An argument without "=" arrives as a null value and is stored as empty.
    MHD_get_connection_values(
        connection, MHD_GET_ARGUMENT_KIND,
        [](void* form, MHD_ValueKind, const char* key, const char* value) {
            static_cast<Form*>(form)->emplace(key, value ? value : "");
            return MHD_YES;
        },
        &arguments);
    return arguments;
}

// Answers the request and records status and size for the log. A non-zero status also tells
// OnRequest that the answer is given, so every reply has to go through here. With `close` the
// client is told that the connection ends after this reply.
MHD_Result Queue(Request& request, const Reply& reply, bool close = false) {
    // The bytes must be copied: `reply` is often a temporary that is gone before libmicrohttpd has
    // sent the body.
    MHD_Response* response = MHD_create_response_from_buffer(reply.body.size(), const_cast<char*>(reply.body.data()),
                                                             MHD_RESPMEM_MUST_COPY);
    if (!response) return MHD_NO;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, reply.contentType.c_str());
    MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
    if (reply.contentType.starts_with("text/html")) {
        // No script may run even if a name ever slipped past the escaping.
        MHD_add_response_header(response, "Content-Security-Policy",
                                "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; "
                                "base-uri 'none'; frame-ancestors 'none'");
        MHD_add_response_header(response, MHD_HTTP_HEADER_VARY, "Accept-Language");
    }
    if (close) MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
    const MHD_Result queued = MHD_queue_response(request.connection, reply.status, response);
    // Gives up only this function's reference; a queued response stays alive until it has been
    // sent.
    MHD_destroy_response(response);
    request.status = reply.status;
    request.bytes = reply.body.size();
    return queued;
}

// The framing headers that decide where a request ends.
struct Framing {
    int hosts = 0;
    int contentLengths = 0;
    bool transferEncoding = false;
};

// Called once per header line, so repeated headers are counted even when their values agree. Names
// compare without regard to case, as HTTP requires.
MHD_Result CountFraming(void* out, MHD_ValueKind /*kind*/, const char* key, const char* /*value*/) {
    auto& framing = *static_cast<Framing*>(out);
    if (strcasecmp(key, MHD_HTTP_HEADER_HOST) == 0) ++framing.hosts;
    if (strcasecmp(key, MHD_HTTP_HEADER_CONTENT_LENGTH) == 0) ++framing.contentLengths;
    if (strcasecmp(key, MHD_HTTP_HEADER_TRANSFER_ENCODING) == 0) framing.transferEncoding = true;
    return MHD_YES;
}

// True for a request that two HTTP readers could frame or route differently.
bool IsAmbiguous(MHD_Connection* connection, std::string_view version, std::string_view rawPath) {
    Framing framing;
    MHD_get_connection_values(connection, MHD_HEADER_KIND, &CountFraming, &framing);
    // A repeated length, or a length next to a transfer encoding, leaves the end of the body open
    // to interpretation. What one reader takes for body, another could take for the next request.
    if (framing.contentLengths > 1 || (framing.transferEncoding && framing.contentLengths > 0)) return true;
    // HTTP/1.1 demands a Host header, while an HTTP/1.0 request may leave it out; more than one is
    // refused for either.
    if (framing.hosts > 1 || (version == MHD_HTTP_VERSION_1_1 && framing.hosts == 0)) return true;
    return rawPath.find("%00") != std::string_view::npos;
}

std::string ReadPem(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The iterators do not set the stream's own fail state at the end of the file, so `!in` means
    // the file did not open. The empty test catches files that open but yield nothing.
    if (!in || text.empty()) throw std::runtime_error("cannot read " + file);
    return text;
}

}  // namespace

struct HttpServer::Impl {
    // The parameter `settings` has been moved from by the time the later members are built, hence
    // `this->settings`. This relies on `settings` being declared before `limiter` and `deadlines`,
    // since members are built in declaration order.
    Impl(ScoreService& service, HttpSettings settings)
        : service(service), settings(std::move(settings)),
          limiter(this->settings.ratePerSecond, this->settings.rateBurst),
          deadlines(std::chrono::seconds(this->settings.timeoutSeconds)) {}

    // Runs when the headers are in and before any body. Either it queues a reply, which ends the
    // work on this request, or it returns MHD_YES with nothing queued, and the body of a POST
    // follows.
    MHD_Result First(Request& request, MHD_Connection* connection, const char* url, const char* method,
                     const char* version) {
        request.started = true;
        request.connection = connection;
        request.address = AddressOf(connection);
        request.method = method;
        request.path = url;
        request.startTime = Clock::now();
        // The rate limit comes first, so a client over its limit costs no header checks and no
        // call into the service.
        if (!limiter.Allow(request.address, request.startTime)) return Queue(request, {429, "Too many requests"});
        if (IsAmbiguous(connection, version, request.rawPath)) return Queue(request, {400, "Bad request"}, true);
        if (request.method == MHD_HTTP_METHOD_GET || request.method == MHD_HTTP_METHOD_HEAD) {
            const char* languages = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Accept-Language");
            return Queue(request, service.HandleGet(request.path, GetArguments(connection), languages ? languages : ""));
        }
        if (request.method != MHD_HTTP_METHOD_POST) return Queue(request, {405, "Method not allowed"});
        // Refuses an announced oversize before any of the body is stored. Without this header, as
        // with a chunked body, the check falls to Upload.
        if (const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH)) {
            char* end = nullptr;
            const unsigned long long value = std::strtoull(length, &end, 10);
            // The whole value must be a number: an empty one stops at its start and "12x" stops at
            // the "x". A number too large for the type comes back as the type's maximum and is
            // refused as too large.
            if (end == length || *end != '\0') return Queue(request, {400, "Bad request"}, true);
            if (value > settings.maxBody) return Queue(request, {413, "Too large"}, true);
        }
        return MHD_YES;
    }

    // Called for each piece of the body. Setting *size to 0 reports the piece as used up;
    // otherwise libmicrohttpd would offer the remainder again.
    MHD_Result Upload(Request& request, const char* data, std::size_t* size) {
        // A body that grows past the limit without announcing its length is
        // read to its end (the deadline bounds that), but not kept.
        request.tooLarge = request.tooLarge || request.body.size() + *size > settings.maxBody;
        // The flag sticks once set. With a limit of 100 and 90 bytes held, a piece of 20 is
        // dropped, and so is a later piece of 5 that would still fit, so no body with a gap is
        // ever built.
        if (!request.tooLarge) request.body.append(data, *size);
        *size = 0;
        return MHD_YES;
    }

    // Runs when the body has ended, and again after a resume. The first run passes the post to the
    // service and, if no reply has come yet, suspends the connection. The callback stores the
    // reply and resumes it, upon which libmicrohttpd calls OnRequest again and the second run
    // queues that reply.
    MHD_Result Complete(const RequestHandle& handle) {
        Request& request = *handle;
        if (request.tooLarge) return Queue(request, {413, "Too large"}, true);
        if (!request.handled) {
            request.handled = true;
            deadlines.Arrived(request.connection);
            // The lambda holds its own copy of the handle, which keeps the request alive until the
            // reply is delivered. The mutex must not be held during this call: a callback that
            // runs at once, on this thread, would lock it a second time.
            service.Handle(request.path, request.body, [handle](Reply reply) {
                std::lock_guard lock(handle->mutex);
                handle->reply = std::move(reply);
                // If Complete has not suspended yet, storing the reply is enough, as Complete
                // finds it under the lock. Resuming is only right for a connection that was really
                // suspended.
                if (handle->suspended) {
                    handle->suspended = false;
                    MHD_resume_connection(handle->connection);
                }
            });
        }
        // The test for a reply and the suspension happen under one lock. Otherwise a reply could
        // arrive between the two, see `suspended` still false, and leave the connection waiting
        // for good.
        std::lock_guard lock(request.mutex);
        if (request.reply) return Queue(request, *request.reply);
        request.suspended = true;
        MHD_suspend_connection(request.connection);
        return MHD_YES;
    }

    void Finished(Request& request) const {
        if (!settings.log) return;
        // Counted from First, so the time covers the upload and the wait for the batch as well.
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - request.startTime).count();
        std::fprintf(stderr, "%s %s %s %u %zu %.2fms\n", request.address.c_str(), Printable(request.method).c_str(),
                     Printable(request.path).c_str(), request.status, request.bytes, ms);
    }

    // Every request starts here, with its path as sent.
    static void* OnUri(void* /*self*/, const char* uri, MHD_Connection* /*connection*/) {
        // The library keeps one plain pointer per request, so the shared handle itself is put on
        // the heap. The returned pointer reaches the other callbacks as *slot, and OnCompleted
        // deletes it.
        auto* handle = new RequestHandle(std::make_shared<Request>());
        (*handle)->rawPath = uri;
        return handle;
    }

    // Picks the step from the request's state: the first call brings only the headers, later calls
    // with data bring pieces of the body, and a call with *size at 0 means the body is complete.
    // The order of the tests matters, since an answered request must reach neither Upload nor
    // Complete.
    static MHD_Result OnRequest(void* self, MHD_Connection* connection, const char* url, const char* method,
                                const char* version, const char* data, std::size_t* size, void** slot) {
        Impl& impl = *static_cast<Impl*>(self);
        const RequestHandle& handle = *static_cast<RequestHandle*>(*slot);
        if (!handle->started) return impl.First(*handle, connection, url, method, version);
        if (handle->status != 0) {
            *size = 0;  // answered early: the rest of the body is not read
            return MHD_YES;
        }
        if (*size > 0) return impl.Upload(*handle, data, size);
        return impl.Complete(handle);
    }

    static void OnCompleted(void* self, MHD_Connection* connection, void** slot, MHD_RequestTerminationCode /*code*/) {
        Impl& impl = *static_cast<Impl*>(self);
        // Comes before the null test, so the deadline is restarted even when the request has no
        // handle. The same connection may carry another request next.
        impl.deadlines.Restart(connection);
        auto* handle = static_cast<RequestHandle*>(*slot);
        if (!handle) return;
        // A connection cut before its headers were complete has passed OnUri but never First. It
        // has no address or start time to log.
        if ((*handle)->started) impl.Finished(**handle);
        // Drops this reference only; a callback still held by the service keeps the request itself
        // alive.
        delete handle;
        *slot = nullptr;
    }

    // libmicrohttpd's own messages follow the request log's switch.
    static void OnLibraryLog(void* self, const char* format, va_list args) {
        if (static_cast<Impl*>(self)->settings.log) std::vfprintf(stderr, format, args);
    }

    // Keeps the deadlines in step with the connections: each is registered with its socket when it
    // opens and removed when it closes.
    static void OnConnection(void* self, MHD_Connection* connection, void** /*socket*/,
                             MHD_ConnectionNotificationCode code) {
        RequestDeadlines& deadlines = static_cast<Impl*>(self)->deadlines;
        if (code == MHD_CONNECTION_NOTIFY_CLOSED) return deadlines.Closed(connection);
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        if (info) deadlines.Opened(connection, info->connect_fd);
    }

    // Held by reference, so the service must outlive this server; Stop still calls it.
    ScoreService& service;
    HttpSettings settings;
    RateLimiter limiter;
    RequestDeadlines deadlines;
    std::string tlsCert;  // PEM text, kept while the daemon runs
    std::string tlsKey;
    MHD_Daemon* daemon = nullptr;
    std::uint16_t port = 0;
    bool stopped = false;
};

// Prepares the address, threads and TLS, then starts the daemon. Every failure throws, and as
// ~HttpServer does not run for a half-built object, Stop is not called on the service then.
HttpServer::HttpServer(ScoreService& service, HttpSettings settings)
    : impl_(std::make_unique<Impl>(service, std::move(settings))) {
    const HttpSettings& s = impl_->settings;
    // Large enough for both address families and zeroed; v4 and v6 are two views of the same
    // bytes.
    sockaddr_storage address{};
    unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    // Only numeric addresses are accepted. A host name such as "localhost" matches neither family
    // and throws, as no lookup is made.
    if (inet_pton(AF_INET, s.host.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(s.port);
    } else if (inet_pton(AF_INET6, s.host.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(s.port);
        flags |= MHD_USE_IPv6;
    } else {
        throw std::runtime_error("not an IP address: " + s.host);
    }
    // 0 in the settings means one thread per hardware thread. hardware_concurrency may itself
    // return 0 when it cannot tell, hence the minimum of 1.
    const unsigned threads = s.threads ? s.threads : std::max(1u, std::thread::hardware_concurrency());
    if (s.tlsCertFile.empty() != s.tlsKeyFile.empty()) throw std::runtime_error("TLS needs both a certificate and a key");
    // All three entries start as end marks, so without TLS the array is an empty option list. With
    // TLS the first two are replaced and the third still ends the list.
    MHD_OptionItem tls[] = {{MHD_OPTION_END, 0, nullptr}, {MHD_OPTION_END, 0, nullptr}, {MHD_OPTION_END, 0, nullptr}};
    if (!s.tlsCertFile.empty()) {
        if (MHD_is_feature_supported(MHD_FEATURE_TLS) != MHD_YES) throw std::runtime_error("libmicrohttpd lacks TLS");
        impl_->tlsCert = ReadPem(s.tlsCertFile);
        impl_->tlsKey = ReadPem(s.tlsKeyFile);
        flags |= MHD_USE_TLS;
        // The pointer leads into the string held by impl_, not into a local copy, so it stays
        // valid for as long as the daemon may use it.
        tls[0] = {MHD_OPTION_HTTPS_MEM_CERT, 0, impl_->tlsCert.data()};
        tls[1] = {MHD_OPTION_HTTPS_MEM_KEY, 0, impl_->tlsKey.data()};
    }
    // The options are variadic and unchecked by the compiler: each value must have exactly the
    // type libmicrohttpd reads for it, and the list must end with MHD_OPTION_END. The callbacks
    // get the raw impl_ pointer, so Impl must stay in place until the daemon has stopped.
    impl_->daemon = MHD_start_daemon(
        flags, s.port, nullptr, nullptr, &Impl::OnRequest, impl_.get(), MHD_OPTION_ARRAY, tls, MHD_OPTION_SOCK_ADDR,
        reinterpret_cast<sockaddr*>(&address), MHD_OPTION_THREAD_POOL_SIZE, threads, MHD_OPTION_CONNECTION_TIMEOUT,
        s.timeoutSeconds, MHD_OPTION_CONNECTION_LIMIT, s.maxConnections, MHD_OPTION_PER_IP_CONNECTION_LIMIT,
        s.perAddressConnections, MHD_OPTION_LISTEN_BACKLOG_SIZE, 1024u, MHD_OPTION_NOTIFY_COMPLETED, &Impl::OnCompleted,
        impl_.get(), MHD_OPTION_NOTIFY_CONNECTION, &Impl::OnConnection, impl_.get(), MHD_OPTION_URI_LOG_CALLBACK,
        &Impl::OnUri, impl_.get(), MHD_OPTION_EXTERNAL_LOGGER, &Impl::OnLibraryLog, impl_.get(), MHD_OPTION_END);
    if (!impl_->daemon) throw std::runtime_error("cannot listen on " + s.host + ":" + std::to_string(s.port));
    // With port 0 the system picks a free port, so the real one is asked for and returned by Port.
    const MHD_DaemonInfo* info = MHD_get_daemon_info(impl_->daemon, MHD_DAEMON_INFO_BIND_PORT);
    impl_->port = info ? info->port : s.port;
}

// Stopping here ends the daemon's threads before impl_, which their callbacks use, is destroyed.
HttpServer::~HttpServer() { Stop(); }

std::uint16_t HttpServer::Port() const { return impl_->port; }

void HttpServer::Stop() {
    // Makes a second call harmless, such as the destructor's after an explicit Stop; the daemon
    // must not be stopped twice.
    if (impl_->stopped) return;
    impl_->stopped = true;
    // Suspended connections must be resumed before the daemon may stop.
    impl_->service.Stop();
    // Stopping the daemon closes the remaining connections and can still call OnCompleted and
    // OnConnection. `deadlines` therefore has to accept Restart and Closed after its own Stop.
    impl_->deadlines.Stop();
    MHD_stop_daemon(impl_->daemon);
}

}  // namespace lw::score
