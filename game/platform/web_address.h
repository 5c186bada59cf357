// Addresses handed to the browser: which ones may open, and how a value is
// written into a query so that no character of it changes the address.
#pragma once

#include <string>
#include <string_view>

namespace lw {

// True for an "http://" or "https://" address (scheme in any case) with a
// host and no spaces or control characters; anything else (javascript:,
// file:, a bare word) would run or read something other than a web page.
bool IsWebAddress(std::string_view address);

// Every byte but the unreserved ASCII letters, digits and "-._~" as "%XX",
// so "&", "#", "+", "=", "%", spaces ("%20") and UTF-8 text stay inside one value.
std::string PercentEncode(std::string_view value);

}  // namespace lw
