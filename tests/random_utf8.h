// Random UTF-8 of mixed scripts for the tests that hold a fast count to the
// decoder: Cyrillic and Latin letters, ASCII, CR LF, the other lengths of
// UTF-8 (a dash, an emoji, a CJK character), two-byte forms that are no
// Russian letter (Ђ, ѣ, é, «), and, one piece in `brokenOneIn` (0: never),
// a broken sequence or a random byte.
#pragma once

#include <array>
#include <random>
#include <string>

inline std::string randomUtf8(std::mt19937& random, std::size_t size, unsigned brokenOneIn) {
    static const std::array<std::string, 19> pieces = {
        "\xD0\xB0", "\xD1\x8F", "\xD0\x81", "\xD1\x91",     "\xD0\x9F",         "\xD0\xAF",
        " ",        "\r\n",     "ab",       "\xE2\x80\x94", "\xF0\x9F\x98\x80", "\xE4\xB8\xAD",
        "\xD0\x82", "\xD1\xA3", "\xC3\xA9", "\xD0\xBF",     "\xD1\x80",         "\xD1\x8C",
        "\xC2\xAB",
    };
    static const std::array<std::string, 8> broken = {
        "\xD0", "\x80",     "\xC0\x80", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80",
        "\xF5", "\xE2\x80",
    };
    std::string text = "a";  // no byte-order mark at the start: the kernels do not look for one
    while (text.size() < size) {
        if (brokenOneIn != 0 && random() % brokenOneIn == 0) {
            text += random() % 2 == 0 ? broken[random() % broken.size()]
                                      : std::string(1, static_cast<char>(random()));
        } else {
            text += pieces[random() % pieces.size()];
        }
    }
    return text;
}
