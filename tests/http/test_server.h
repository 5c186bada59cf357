// A tiny HTTP server on an ephemeral loopback port, with fixed routes that
// exercise the client: echo of a posted body, text, errors, large and slow
// answers and a redirect to a forbidden scheme.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <thread>

#include <microhttpd.h>

namespace lw::test {

inline constexpr std::size_t kLargeBodyBytes = 100000;

class TestServer {
public:
    TestServer() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        daemon_ = MHD_start_daemon(MHD_USE_THREAD_PER_CONNECTION | MHD_USE_INTERNAL_POLLING_THREAD, 0, nullptr,
                                   nullptr, &TestServer::Handle, this, MHD_OPTION_SOCK_ADDR, &address,
                                   MHD_OPTION_NOTIFY_COMPLETED, &TestServer::Completed, nullptr, MHD_OPTION_END);
        if (daemon_) port_ = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT)->port;
    }
    ~TestServer() {
        stopping_ = true;
        if (daemon_) MHD_stop_daemon(daemon_);
    }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    bool Running() const { return daemon_ != nullptr; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    static MHD_Result Reply(MHD_Connection* connection, unsigned status, const std::string& body) {
        MHD_Response* response =
            MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
        const MHD_Result result = MHD_queue_response(connection, status, response);
        MHD_destroy_response(response);
        return result;
    }

    // Serves the large body in pieces without announcing its length.
    static ssize_t Stream(void*, std::uint64_t position, char* buffer, std::size_t max) {
        if (position >= kLargeBodyBytes) return MHD_CONTENT_READER_END_OF_STREAM;
        const std::size_t n = std::min<std::size_t>({max, 4096, kLargeBodyBytes - position});
        std::memset(buffer, 'z', n);
        return static_cast<ssize_t>(n);
    }

    static MHD_Result Handle(void* self, MHD_Connection* connection, const char* url, const char* method,
                             const char*, const char* upload, std::size_t* uploadSize, void** connectionState) {
        auto& server = *static_cast<TestServer*>(self);
        if (*connectionState == nullptr) {
            *connectionState = new std::string;
            return MHD_YES;
        }
        auto& body = *static_cast<std::string*>(*connectionState);
        if (*uploadSize > 0) {
            body.append(upload, *uploadSize);
            *uploadSize = 0;
            return MHD_YES;
        }
        const std::string path = url;
        if (path == "/echo" && std::strcmp(method, "POST") == 0) {
            const char* type = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Content-Type");
            return Reply(connection, 200, std::string(type ? type : "") + "\n" + body);
        }
        if (path == "/text") return Reply(connection, 200, "hello, laneway");
        if (path == "/missing") return Reply(connection, 404, "missing");
        if (path == "/large") return Reply(connection, 200, std::string(kLargeBodyBytes, 'z'));
        if (path == "/stream") {
            MHD_Response* response = MHD_create_response_from_callback(MHD_SIZE_UNKNOWN, 4096, &Stream, nullptr, nullptr);
            const MHD_Result result = MHD_queue_response(connection, 200, response);
            MHD_destroy_response(response);
            return result;
        }
        if (path == "/slow") {
            for (int i = 0; i < 200 && !server.stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return Reply(connection, 200, "late");
        }
        if (path == "/to-file") {
            MHD_Response* response = MHD_create_response_from_buffer(0, nullptr, MHD_RESPMEM_PERSISTENT);
            MHD_add_response_header(response, "Location", "file:///etc/hostname");
            const MHD_Result result = MHD_queue_response(connection, 302, response);
            MHD_destroy_response(response);
            return result;
        }
        return Reply(connection, 404, "no route");
    }

    static void Completed(void*, MHD_Connection*, void** connectionState, MHD_RequestTerminationCode) {
        delete static_cast<std::string*>(*connectionState);
        *connectionState = nullptr;
    }

    MHD_Daemon* daemon_ = nullptr;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
};

}  // namespace lw::test
