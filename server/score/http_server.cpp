// libmicrohttpd glue. A post suspends its connection until its batch has
// committed, so a slow disk never holds one of the pool's threads.
#include "server/score/http_server.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "server/score/rate_limiter.h"

namespace lw::score {
namespace {

using Clock = std::chrono::steady_clock;

struct Request {
    MHD_Connection* connection = nullptr;
    std::string address;
    std::string method;
    std::string path;
    std::string body;
    Clock::time_point started;
    bool handled = false;
    unsigned status = 0;  // 0 while unanswered: logged as a cut-off connection
    std::size_t bytes = 0;

    std::mutex mutex;  // guards the two below, shared with the batcher's thread
    bool suspended = false;
    std::optional<Reply> reply;
};

using RequestHandle = std::shared_ptr<Request>;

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
    MHD_get_connection_values(
        connection, MHD_GET_ARGUMENT_KIND,
        [](void* form, MHD_ValueKind, const char* key, const char* value) {
            static_cast<Form*>(form)->emplace(key, value ? value : "");
            return MHD_YES;
        },
        &arguments);
    return arguments;
}

MHD_Result Queue(Request& request, const Reply& reply) {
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
    const MHD_Result queued = MHD_queue_response(request.connection, reply.status, response);
    MHD_destroy_response(response);
    request.status = reply.status;
    request.bytes = reply.body.size();
    return queued;
}

}  // namespace

struct HttpServer::Impl {
    Impl(ScoreService& service, HttpSettings settings)
        : service(service), settings(std::move(settings)),
          limiter(this->settings.ratePerSecond, this->settings.rateBurst) {}

    MHD_Result First(MHD_Connection* connection, const char* url, const char* method, void** slot) {
        auto* handle = new RequestHandle(std::make_shared<Request>());
        *slot = handle;
        Request& request = **handle;
        request.connection = connection;
        request.address = AddressOf(connection);
        request.method = method;
        request.path = url;
        request.started = Clock::now();
        if (!limiter.Allow(request.address, request.started)) return Queue(request, {429, "Too many requests"});
        if (request.method == MHD_HTTP_METHOD_GET || request.method == MHD_HTTP_METHOD_HEAD) {
            const char* languages = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Accept-Language");
            return Queue(request, service.HandleGet(request.path, GetArguments(connection), languages ? languages : ""));
        }
        if (request.method != MHD_HTTP_METHOD_POST) return Queue(request, {405, "Method not allowed"});
        if (const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH)) {
            char* end = nullptr;
            const unsigned long long value = std::strtoull(length, &end, 10);
            if (end == length || *end != '\0' || value > settings.maxBody) return Queue(request, {413, "Too large"});
        }
        return MHD_YES;
    }

    MHD_Result Upload(const RequestHandle& handle, const char* data, std::size_t* size) {
        Request& request = *handle;
        // A body trickled in past the deadline, or one that grows past the
        // limit without announcing its length, costs the connection.
        if (Clock::now() - request.started > std::chrono::seconds(settings.timeoutSeconds)) {
            request.status = 408;
            return MHD_NO;
        }
        if (request.body.size() + *size > settings.maxBody) {
            request.status = 413;
            return MHD_NO;
        }
        request.body.append(data, *size);
        *size = 0;
        return MHD_YES;
    }

    MHD_Result Complete(const RequestHandle& handle) {
        Request& request = *handle;
        if (!request.handled) {
            request.handled = true;
            service.Handle(request.path, request.body, [handle](Reply reply) {
                std::lock_guard lock(handle->mutex);
                handle->reply = std::move(reply);
                if (handle->suspended) {
                    handle->suspended = false;
                    MHD_resume_connection(handle->connection);
                }
            });
        }
        std::lock_guard lock(request.mutex);
        if (request.reply) return Queue(request, *request.reply);
        request.suspended = true;
        MHD_suspend_connection(request.connection);
        return MHD_YES;
    }

    void Finished(Request& request) const {
        if (!settings.log) return;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - request.started).count();
        std::fprintf(stderr, "%s %s %s %u %zu %.2fms\n", request.address.c_str(), Printable(request.method).c_str(),
                     Printable(request.path).c_str(), request.status, request.bytes, ms);
    }

    static MHD_Result OnRequest(void* self, MHD_Connection* connection, const char* url, const char* method,
                                const char* /*version*/, const char* data, std::size_t* size, void** slot) {
        Impl& impl = *static_cast<Impl*>(self);
        auto* handle = static_cast<RequestHandle*>(*slot);
        if (!handle) return impl.First(connection, url, method, slot);
        if (*size > 0) return impl.Upload(*handle, data, size);
        return impl.Complete(*handle);
    }

    static void OnCompleted(void* self, MHD_Connection* /*connection*/, void** slot,
                            MHD_RequestTerminationCode /*code*/) {
        auto* handle = static_cast<RequestHandle*>(*slot);
        if (!handle) return;
        static_cast<Impl*>(self)->Finished(**handle);
        delete handle;
        *slot = nullptr;
    }

    ScoreService& service;
    HttpSettings settings;
    RateLimiter limiter;
    MHD_Daemon* daemon = nullptr;
    std::uint16_t port = 0;
    bool stopped = false;
};

HttpServer::HttpServer(ScoreService& service, HttpSettings settings)
    : impl_(std::make_unique<Impl>(service, std::move(settings))) {
    const HttpSettings& s = impl_->settings;
    sockaddr_storage address{};
    unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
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
    const unsigned threads = s.threads ? s.threads : std::max(1u, std::thread::hardware_concurrency());
    impl_->daemon = MHD_start_daemon(
        flags, s.port, nullptr, nullptr, &Impl::OnRequest, impl_.get(), MHD_OPTION_SOCK_ADDR,
        reinterpret_cast<sockaddr*>(&address), MHD_OPTION_THREAD_POOL_SIZE, threads, MHD_OPTION_CONNECTION_TIMEOUT,
        s.timeoutSeconds, MHD_OPTION_CONNECTION_LIMIT, s.maxConnections, MHD_OPTION_PER_IP_CONNECTION_LIMIT,
        s.perAddressConnections, MHD_OPTION_LISTEN_BACKLOG_SIZE, 1024u, MHD_OPTION_NOTIFY_COMPLETED, &Impl::OnCompleted,
        impl_.get(), MHD_OPTION_END);
    if (!impl_->daemon) throw std::runtime_error("cannot listen on " + s.host + ":" + std::to_string(s.port));
    const MHD_DaemonInfo* info = MHD_get_daemon_info(impl_->daemon, MHD_DAEMON_INFO_BIND_PORT);
    impl_->port = info ? info->port : s.port;
}

HttpServer::~HttpServer() { Stop(); }

std::uint16_t HttpServer::Port() const { return impl_->port; }

void HttpServer::Stop() {
    if (impl_->stopped) return;
    impl_->stopped = true;
    // Suspended connections must be resumed before the daemon may stop.
    impl_->service.Stop();
    MHD_stop_daemon(impl_->daemon);
}

}  // namespace lw::score
