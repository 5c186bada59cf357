// application/x-www-form-urlencoded bodies, shared by the real and the fake
// client so both send exactly the same bytes.
#pragma once

#include "engine/http/http.h"

namespace lw {

// Every byte except A-Z a-z 0-9 - . _ ~ is percent-encoded (space as %20).
std::string EncodeForm(const FormFields& fields);
// The same into `body`, replacing what it held and reusing its storage.
void EncodeFormInto(const FormFields& fields, std::string& body);

// True for http:// and https:// addresses (scheme case-insensitive).
bool IsHttpUrl(const std::string& url);

}  // namespace lw
