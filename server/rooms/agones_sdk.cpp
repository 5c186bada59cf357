// Agones SDK calls with libcurl; a failed call is logged, never fatal.
#include "server/rooms/agones_sdk.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace lw::rooms {

// Keeps a background thread posting health beats from construction to destruction, while the owner
// reports the start and the stop. Each call goes through Post, which opens its own curl handle, so
// the threads share just the base address and the stop flag.
AgonesSdk::AgonesSdk(std::string base) : base_(std::move(base)) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    health_ = std::thread([this] {
        while (!stop_.load()) {
            Post("/health");
            // Two seconds are slept in 100 ms steps, so the destructor's join does not wait out a
            // whole pause.
            for (int i = 0; i < 20 && !stop_.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
}

AgonesSdk::~AgonesSdk() {
    stop_ = true;
    // The join comes first so that no beat follows the shutdown call and no transfer is running
    // when curl is cleaned up.
    health_.join();
    Post("/shutdown");
    curl_global_cleanup();
}

std::string AgonesSdk::DefaultBase() {
    const char* port = std::getenv("AGONES_SDK_HTTP_PORT");
    return std::string("http://127.0.0.1:") + (port && *port ? port : "9358");
}

void AgonesSdk::Ready() {
    if (Post("/ready")) std::fprintf(stderr, "laneway-rooms: reported Ready to the Agones SDK\n");
}

bool AgonesSdk::Post(const char* path) {
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    const std::string url = base_ + path;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "{}");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 2L);
    // Keeps curl from using signals for timeouts, which is unsafe with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Discards the answer, which curl would otherwise print to stdout; returning the full size
    // reports it as consumed.
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t n, void*) { return size * n; });
    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    const bool ok = result == CURLE_OK && status == 200;
    if (!ok) std::fprintf(stderr, "laneway-rooms: Agones SDK call %s failed\n", path);
    return ok;
}

}  // namespace lw::rooms
