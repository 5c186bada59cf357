// A blocking libcurl form client for tests, speaking the same requests as the
// game: a URL-encoded POST, fields in the order given.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace lw::score::testing {

using Fields = std::vector<std::pair<std::string, std::string>>;

struct HttpAnswer {
    long status = 0;  // 0 when the transfer failed
    std::string body;
};

std::string EncodeForm(const Fields& fields);
// `caFile`: the PEM certificate an https server must present (empty: the system's).
HttpAnswer PostForm(const std::string& url, const Fields& fields, const std::string& caFile = "");
HttpAnswer PostBody(const std::string& url, const std::string& body, const std::string& caFile = "");

}  // namespace lw::score::testing
