#include "solution_format.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

#include "console.h"

namespace {

// What writeVerbatim makes of UTF-8 text here: the text itself on POSIX;
// off a console, Windows turns it into Windows-1251.
std::string verbatimOf(std::string_view utf8) {
    std::ostringstream out;
    writeVerbatim(out, utf8);
    return out.str();
}

// Where the UTF-8 text's start of `size` bytes at most ends, cutting no
// character.
std::size_t wholeCharactersIn(std::string_view utf8, std::size_t size) {
    while (size < utf8.size() && (static_cast<unsigned char>(utf8[size]) & 0xC0) == 0x80) {
        --size;
    }
    return size;
}

// A plaintext that comes in pieces cut anywhere, even inside a character,
// is written a whole character at a time: verbatim (a console's
// conversion never sees half of one), or in Windows-1251 with '?' for what
// it lacks.
TEST(PlaintextWriter, PiecesCutInsideCharactersComeOutWhole) {
    const std::string text = "Кафе «Café» → ½ 😀";
    const std::string win1251 =
        "\xCA\xE0\xF4\xE5 \xAB"
        "Caf?\xBB ? ? ?";
    for (const bool verbatim : {true, false}) {
        for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, text.size()}) {
            std::ostringstream out;
            PlaintextWriter writer(verbatim);
            for (std::size_t at = 0; at < text.size(); at += piece) {
                writer.write(out, std::string_view(text).substr(at, piece));
                if (verbatim) {
                    const std::size_t whole = wholeCharactersIn(text, at + piece);
                    ASSERT_EQ(out.str(), verbatimOf(text.substr(0, whole)))
                        << "after " << at + piece << " bytes, pieces of " << piece;
                }
            }
            writer.finish(out);
            EXPECT_EQ(out.str(), verbatim ? verbatimOf(text) : win1251) << piece;
        }
    }
}

}  // namespace
