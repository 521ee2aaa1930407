/*
 * Escapes text for the inside of a JSON string, byte by byte, leaving the surrounding quotes to
 * the caller.
 */
#include "json_string.h"

#include "utf8.h"

void appendJsonEscaped(std::string& out, std::string_view utf8) {
    for (const char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // The cast in the test keeps UTF-8 bytes past 0x7F, negative where char is signed, out
            // of this branch.
            constexpr std::string_view hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[static_cast<unsigned char>(c) >> 4];
            out += hex[static_cast<unsigned char>(c) & 0xF];
        } else {
            out += c;
        }
    }
}

std::string jsonEscaped(std::string_view text) {
    std::string escaped;
    appendJsonEscaped(escaped, validUtf8(text));
    return escaped;
}
