// The ceiling for list reads: libmicrohttpd in the service's threading mode,
// answering every request with the same 30-line list and doing nothing else.
#include <microhttpd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// Built once before the daemon starts and shared by all its threads, so no request pays for
// building a response.
MHD_Response* gList = nullptr;

// The library calls this several times per request: first with an empty slot, then with any upload
// data, and last with a size of zero, when the answer is queued.
MHD_Result Answer(void*, MHD_Connection* connection, const char*, const char*, const char*, const char*,
                  std::size_t* size, void** slot) {
    // Only its address matters, as a non-null mark that the request has been seen.
    static int first;
    if (!*slot) {
        *slot = &first;
        return MHD_YES;
    }
    if (*size > 0) {
        *size = 0;
        return MHD_YES;
    }
    return MHD_queue_response(connection, MHD_HTTP_OK, gList);
}

}  // namespace

int main(int argc, char** argv) {
    const unsigned port = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 8090;
    std::string body;
    for (int i = 0; i < 30; ++i) {
        if (i) body += '\n';
        body += "Player " + std::to_string(i) + ";Null;" + std::to_string(1000000 - i * 1000);
    }
    // Persistent means the library does not copy the text, so `body` must outlive the response;
    // both last until main ends.
    gList = MHD_create_response_from_buffer(body.size(), body.data(), MHD_RESPMEM_PERSISTENT);

    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    // Blocked before the daemon starts so that its threads inherit the mask and the signal waits
    // for sigwait below.
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    MHD_Daemon* daemon = MHD_start_daemon(
        MHD_USE_EPOLL_INTERNAL_THREAD | MHD_USE_ERROR_LOG, static_cast<std::uint16_t>(port), nullptr, nullptr, &Answer,
        nullptr, MHD_OPTION_THREAD_POOL_SIZE, std::thread::hardware_concurrency(), MHD_OPTION_CONNECTION_LIMIT, 8192u,
        MHD_OPTION_LISTEN_BACKLOG_SIZE, 1024u, MHD_OPTION_END);
    if (!daemon) {
        std::fprintf(stderr, "cannot listen on %u\n", port);
        return 1;
    }
    int signal = 0;
    sigwait(&stop, &signal);
    // The daemon's threads must be finished before the response they share is released.
    MHD_stop_daemon(daemon);
    MHD_destroy_response(gList);
    return 0;
}
