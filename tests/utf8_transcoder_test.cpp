/*
 * Checks how single bytes map to code points, how Windows-1251 maps back, and how a stream in
 * several encodings turns into UTF-8. The first three tests call codePointOf directly, against the
 * letter table, a list of symbols and cp1251ByteOf. The last one goes through transcoded, which
 * feeds one Utf8Transcoder the same bytes in two blocks, so whatever the transcoder must remember
 * between two feed calls shows up as a difference in the output.
 */
#include "utf8_transcoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A cut of 0 or of the full size makes one of the two blocks empty; a larger one would make substr
// throw. The call to finish has to come last, since only then is a character known to be
// incomplete: the lone D0 that ends the UTF-8 case becomes U+FFFD.
std::string transcoded(Encoding encoding, std::string_view bytes, std::size_t cut) {
    Utf8Transcoder transcoder(encoding);
    std::string out;
    transcoder.feed(bytes.substr(0, cut), out);
    transcoder.feed(bytes.substr(cut), out);
    transcoder.finish(out);
    return out;
}

TEST(Utf8Transcoder, EveryLetterByteIsItsLetter) {
    for (const EncodingFacts& facts : kEncodings) {
        if (!isSingleByte(facts.encoding)) {
            continue;
        }
        // letterByte is a pointer to a member of Letter, so this one loop reads a different column
        // of kLetters for each encoding.
        for (const Letter& letter : kLetters) {
            EXPECT_EQ(codePointOf(facts.encoding, letter.*facts.letterByte), letter.codePoint)
                << facts.name << " " << int{letter.*facts.letterByte};
        }
        for (unsigned byte = 0; byte < 0x80; ++byte) {
            EXPECT_EQ(codePointOf(facts.encoding, static_cast<unsigned char>(byte)), byte);
        }
    }
}

TEST(Utf8Transcoder, SymbolsAsPythonsCodecsHaveThem) {
    struct Case {
        Encoding encoding;
        unsigned char byte;
        char32_t codePoint;
    };
    const std::vector<Case> cases = {
        {Encoding::cp1251, 0xB9, 0x2116},      {Encoding::cp1251, 0x98, 0xFFFD},
        {Encoding::cp1251, 0x97, 0x2014},      {Encoding::cp1251, 0x88, 0x20AC},
        {Encoding::koi8r, 0x9A, 0x00A0},       {Encoding::koi8r, 0xBF, 0x00A9},
        {Encoding::koi8r, 0x80, 0x2500},       {Encoding::cp866, 0xFC, 0x2116},
        {Encoding::cp866, 0xB0, 0x2591},       {Encoding::cp866, 0xFF, 0x00A0},
        {Encoding::iso8859_5, 0xF0, 0x2116},   {Encoding::iso8859_5, 0xA0, 0x00A0},
        {Encoding::iso8859_5, 0x80, 0x0080},   {Encoding::macCyrillic, 0xDC, 0x2116},
        {Encoding::macCyrillic, 0xFF, 0x20AC}, {Encoding::macCyrillic, 0xC7, 0x00AB},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(codePointOf(c.encoding, c.byte), c.codePoint)
            << encodingName(c.encoding) << " " << int{c.byte};
    }
}

TEST(Utf8Transcoder, Windows1251BytesComeBack) {
    for (unsigned byte = 0; byte < 256; ++byte) {
        const char32_t codePoint = codePointOf(Encoding::cp1251, static_cast<unsigned char>(byte));
        // Byte 0x98 decodes to U+FFFD, as the symbol test has it, and must find no byte on the way
        // back.
        if (codePoint == kReplacementCharacter) {
            EXPECT_FALSE(cp1251ByteOf(codePoint).has_value());
            continue;
        }
        EXPECT_EQ(cp1251ByteOf(codePoint), byte) << byte;
    }
    EXPECT_FALSE(cp1251ByteOf(0x4E2D).has_value());  // 中
}

// Whatever the cut between two blocks, the same characters; what the
// counting takes for one character is one U+FFFD.
TEST(Utf8Transcoder, CutsAnywhereGiveTheWholeText) {
    struct Case {
        Encoding encoding;
        std::string bytes;
        std::string utf8;
    };
    const std::vector<Case> cases = {
        {Encoding::cp1251, "\xCF\xF0\xE8\xE2\xE5\xF2 \xB9\x98!", "Привет №\xEF\xBF\xBD!"},
        {Encoding::koi8r, "\xF0\xD2\xC9\xD7\xC5\xD4\x9A", "Привет\xC2\xA0"},
        {Encoding::utf8, "\xEF\xBB\xBF\xD0\x96\xE2\x80x\xF0\x9F\x98\x80\xEF\xBB\xBF\xD0",
         "Ж\xEF\xBF\xBDx\xF0\x9F\x98\x80\xEF\xBB\xBF\xEF\xBF\xBD"},
        {Encoding::utf16le, std::string("\xFF\xFE\x16\x04\x3D\xD8\x00\xDE\x00\xD8!\x00\x01", 13),
         "Ж\xF0\x9F\x98\x80\xEF\xBF\xBD!\xEF\xBF\xBD"},
        {Encoding::utf16be, std::string("\x04\x16\xDC\x00\x00\x41", 6),
         "Ж\xEF\xBF\xBD"
         "A"},
    };
    for (const Case& c : cases) {
        // Both ends are included. In the UTF-16LE case a cut at 6 parts the two surrogates of the
        // emoji, and one at 5 splits the first of them in half.
        for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
            EXPECT_EQ(transcoded(c.encoding, c.bytes, cut), c.utf8)
                << encodingName(c.encoding) << " cut at " << cut;
        }
    }
}

}  // namespace
