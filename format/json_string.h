// A text as it stands inside a JSON string: its quotes, backslashes and
// control characters escaped, the rest as it is.
#pragma once

#include <string>
#include <string_view>

// `utf8` must be well-formed.
void appendJsonEscaped(std::string& out, std::string_view utf8);

// Any bytes: each ill-formed UTF-8 sequence becomes U+FFFD first.
std::string jsonEscaped(std::string_view text);
