// Detection as every source does it, on texts that once fooled it: the
// first non-ASCII character at the end of the first block, a long ASCII
// head, CR LF line ends, one stray byte in UTF-8, UTF-16 with and without
// its mark. The held text (the dialogue), a stream, a pipe on threads and
// a file's ranges on threads all name the same encoding and count alike.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "encoding_detector.h"
#include "encodings.h"
#include "letters.h"
#include "memory_file.h"
#include "parallel_counter.h"
#include "reference.h"
#include "stream_counter.h"
#include "text_counter.h"
#include "text_reader.h"

namespace {

// "Привет мир" and the like in UTF-8, written out as bytes.
const std::string kHello =
    "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80";
const std::string kZhe = "\xD0\x96";  // Ж

std::string times(const std::string& text, std::size_t count) {
    std::string all;
    for (std::size_t i = 0; i < count; ++i) {
        all += text;
    }
    return all;
}

// UTF-8 text of Cyrillic and ASCII as UTF-16 in either byte order.
std::string utf16(const std::string& utf8, bool bigEndian, bool mark) {
    std::string out;
    const auto unit = [&](char32_t value) {
        const char low = static_cast<char>(value & 0xFF);
        const char high = static_cast<char>(value >> 8);
        out += bigEndian ? std::string{high, low} : std::string{low, high};
    };
    if (mark) {
        unit(0xFEFF);
    }
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            unit(lead);
        } else {
            unit(((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu));
        }
    }
    return out;
}

struct Case {
    const char* what;
    std::string file;
    Encoding expected;
};

std::vector<Case> cases() {
    return {
        {"Ж across the first block's end", std::string(65535, 'a') + times(kZhe, 100),
         Encoding::utf8},
        {"a 64 KiB ASCII head", std::string(65536, 'a') + times(kHello + " ", 100), Encoding::utf8},
        {"CR LF ends and a long head", times("ab\r\n", 20000) + times(kHello + "\r\n", 100),
         Encoding::utf8},
        {"one stray byte in UTF-8", times(kHello + ", ", 500) + "\xFF" + times(kHello + ", ", 500),
         Encoding::utf8},
        // "Привет \xFF мир", "ПРИВЕТ, \x80МИР" and "Да, \xC0 нет": a line
        // too short for the stray byte to be outnumbered sixteen times.
        {"a stray byte in a short line", kHello.substr(0, 13) + "\xFF" + kHello.substr(12),
         Encoding::utf8},
        {"a lone continuation byte in capitals",
         "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2, "
         "\x80\xD0\x9C\xD0\x98\xD0\xA0",
         Encoding::utf8},
        {"a cut letter in a line of five", "\xD0\x94\xD0\xB0, \xD0 \xD0\xBD\xD0\xB5\xD1\x82",
         Encoding::utf8},
        {"UTF-16LE with its mark (Notepad)",
         utf16(times(kHello + " \xD0\x9A\r\n", 300), false, true), Encoding::utf16le},
        {"UTF-16BE with its mark", utf16(times(kHello + "\r\n", 300), true, true),
         Encoding::utf16be},
        {"UTF-16LE without a mark", utf16(times(kHello + " ", 300), false, false),
         Encoding::utf16le},
        {"UTF-16BE without a mark", utf16(times(kHello + " ", 300), true, false),
         Encoding::utf16be},
        {"Windows-1251 after an ASCII head",
         std::string(70000, 'x') + times("\xCF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0 ", 200),
         Encoding::cp1251},
    };
}

TEST(Detection, EverySourceTellsTheSameEncodingAndCountsAlike) {
    for (const Case& c : cases()) {
        const LetterCounts expected = countFileReference(c.file, c.expected);

        MemoryFile held(c.file);
        const HeldText text = readText(held, {});
        EXPECT_EQ(encodingName(text.encoding), encodingName(c.expected)) << c.what;
        EXPECT_EQ(
            countText(std::span<const char>(text.text.data(), text.text.size()), text.encoding),
            expected)
            << c.what;

        for (const bool pipe : {false, true}) {
            MemoryFile stream(c.file, pipe);
            const StreamCount streamed = countStream(stream, {});
            EXPECT_EQ(streamed.encoding, c.expected) << c.what << (pipe ? ", a pipe" : "");
            EXPECT_EQ(streamed.counts, expected) << c.what << (pipe ? ", a pipe" : "");
            EXPECT_TRUE(streamed.detected);

            MemoryFile threaded(c.file, pipe);
            const StreamCount counted = countParallel(threaded, {}, 4, {}, {0, 4096, 1000});
            EXPECT_EQ(counted.encoding, c.expected)
                << c.what << (pipe ? ", a pipe on threads" : "");
            EXPECT_EQ(counted.counts, expected) << c.what << (pipe ? ", a pipe on threads" : "");
        }
    }
}

TEST(Detection, ByteOrderMarksAndTheirAbsence) {
    struct Mark {
        std::string bytes;
        bool atTextStart;
        Encoding expected;
    };
    const std::vector<Mark> marks = {
        {"\xFF\xFE\x1F\x04", true, Encoding::utf16le},
        {"\xFE\xFF\x04\x1F", true, Encoding::utf16be},
        {"\xEF\xBB\xBFhello", true, Encoding::utf8},
        // Not at the text's start, FF FE is "яю" in Windows-1251.
        {"\xFF\xFE \xFF\xFE \xFF\xFE", false, Encoding::cp1251},
    };
    for (const Mark& mark : marks) {
        EXPECT_EQ(encodingName(detectEncoding(mark.bytes, mark.atTextStart)),
                  encodingName(mark.expected))
            << mark.bytes;
    }
}

// U+FFFD written in UTF-8 text is a character like any other, not one of
// the bad sequences that a few of make text still UTF-8 (the fuzzer found
// two written ones among a dozen letters read as Mac Cyrillic).
TEST(Detection, WrittenReplacementCharactersAreWellFormed) {
    const std::string letter = "\xD1\x80";       // р
    const std::string written = "\xEF\xBF\xBD";  // U+FFFD itself
    const std::string text = letter + written + letter + written + letter + " " + letter;
    EXPECT_EQ(encodingName(detectEncoding(text, true)), "utf-8");
    // A bad byte among them still counts against it.
    EXPECT_NE(encodingName(detectEncoding(text + "\xFF\xFF\xFF", true)), "utf-8");
}

// The dialogue's choice: Windows-1251 unless the bytes leave no doubt.
// What Notepad saves, and UTF-16 by its high bytes, leave none; a bad byte
// in UTF-8, which detection forgives, does.
TEST(Detection, Windows1251UnlessTheBytesDecisivelySayOtherwise) {
    const std::vector<Case> shown = {
        {"UTF-8 without a mark (Notepad)", kHello + "\r\n", Encoding::utf8},
        {"UTF-8 with its mark", "\xEF\xBB\xBFhello", Encoding::utf8},
        {"UTF-16LE with its mark (Notepad)", utf16(kHello + " \xD0\x9A\r\n", false, true),
         Encoding::utf16le},
        {"UTF-16BE with its mark", utf16("ab", true, true), Encoding::utf16be},
        {"UTF-16LE without a mark", utf16(kHello, false, false), Encoding::utf16le},
        {"a stray byte in UTF-8", kHello.substr(0, 13) + "\xFF" + kHello.substr(12),
         Encoding::cp1251},
        {"ASCII", "just ASCII\r\n", Encoding::cp1251},
    };
    for (const Case& c : shown) {
        MemoryFile file(c.file);
        EXPECT_EQ(encodingName(readText(file, kWindows1251UnlessDecisive).encoding),
                  encodingName(c.expected))
            << c.what;
    }
    // Whatever is given without that proviso decides alone.
    MemoryFile notepad(shown.front().file);
    EXPECT_EQ(readText(notepad, {Encoding::koi8r}).encoding, Encoding::koi8r);
}

// Russian text in Windows-1251, however short and whatever its case, is
// never taken for anything else: words of random letters in lower case,
// capitalised and in capitals, with the punctuation Russian uses, digits
// and line ends. (A text that starts with "яю" or "юя" starts with a
// byte-order mark, which decides; no Russian word begins so.)
TEST(Detection, Windows1251TextIsNeverTakenForAnotherEncoding) {
    std::mt19937 random(1251);
    const std::string_view punctuation = factsOf(Encoding::cp1251).punctuation;
    const auto letter = [&](bool upper) {
        const Letter& chosen = kLetters[random() % 33 + (upper ? 33 : 0)];
        return static_cast<char>(chosen.cp1251);
    };
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const std::size_t words = 1 + random() % (round % 10 == 0 ? 400 : 8);
        for (std::size_t w = 0; w < words; ++w) {
            const unsigned style = random() % 4;  // lower, lower, capitalised, capitals
            const std::size_t length = 1 + random() % 10;
            for (std::size_t i = 0; i < length; ++i) {
                text += letter(style == 3 || (style == 2 && i == 0));
            }
            switch (random() % 6) {
                case 0:
                    text += punctuation[random() % punctuation.size()];
                    break;
                case 1:
                    text += "\r\n";
                    break;
                case 2:
                    text += std::to_string(random() % 2026);
                    break;
                default:
                    break;
            }
            text += ' ';
        }
        if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
            continue;
        }
        MemoryFile file(text);
        ASSERT_EQ(encodingName(readText(file, kWindows1251UnlessDecisive).encoding), "cp1251")
            << text;
    }
}

// Where detection starts: at the first byte that is not plain ASCII.
TEST(Detection, LooksAtTheFirstBytesBeyondPlainAscii) {
    EXPECT_EQ(detectionStart(std::string_view("abc\r\n\t")), 6u);
    EXPECT_EQ(detectionStart(std::string_view("ab\xD0\x96")), 2u);
    EXPECT_EQ(detectionStart(std::string_view("a\0b", 3)), 1u);
    EXPECT_EQ(detectionStart(std::string_view("ab\x1A")), 2u);
}

}  // namespace
