// libcurl easy transfers, one connection each.
#include "tests/score/http_client.h"

#include <curl/curl.h>

namespace lw::score::testing {
namespace {

// Encodes form fields and sends them as a blocking POST. PostForm encodes and hands the body to
// PostBody, which makes a fresh easy handle per call while libcurl passes the answer to Append
// piece by piece. Append must return the full byte count, since a smaller one makes libcurl abort
// the transfer.
std::size_t Append(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

}  // namespace

std::string EncodeForm(const Fields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        // An & inside a value becomes %26, so it cannot start a new field. libcurl allocates the
        // result, which curl_free must release.
        char* n = curl_easy_escape(nullptr, name.data(), static_cast<int>(name.size()));
        char* v = curl_easy_escape(nullptr, value.data(), static_cast<int>(value.size()));
        body += n;
        body += '=';
        body += v;
        curl_free(n);
        curl_free(v);
    }
    return body;
}

HttpAnswer PostForm(const std::string& url, const Fields& fields, const std::string& caFile) {
    return PostBody(url, EncodeForm(fields), caFile);
}

HttpAnswer PostBody(const std::string& url, const std::string& body, const std::string& caFile) {
    // Built on the first call and kept until exit, so global set-up comes before curl_easy_init.
    static CurlGlobal global;
    HttpAnswer answer;
    CURL* curl = curl_easy_init();
    if (!curl) return answer;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // libcurl keeps this pointer without copying, so body must outlive the transfer; the explicit
    // size lets it hold NUL bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (!caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    if (curl_easy_perform(curl) == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    } else {
        // Drops a partly received answer, so a failed transfer is status 0 with an empty body.
        answer.body.clear();
    }
    curl_easy_cleanup(curl);
    return answer;
}

}  // namespace lw::score::testing
