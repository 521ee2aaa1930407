// The bytes that are no UTF-8, carried through the line editor as
// characters of their own: any name comes back whole, and what the editor
// holds is UTF-8; and the decoder's one-character reading, held to the
// decoder itself on random input.
#include "carried_bytes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "random_utf8.h"
#include "utf8.h"

namespace {

// The decoder's answer, a prefix at a time: the shortest that is one
// character and reads back as itself.
std::size_t characterLengthByDecoder(std::string_view bytes) {
    for (std::size_t length = 1; length <= 4 && length <= bytes.size(); ++length) {
        const std::string_view prefix = bytes.substr(0, length);
        std::size_t characters = 0;
        Utf8Decoder decoder;
        decoder.feed(prefix, [&](char32_t) { ++characters; });
        decoder.finish([&](char32_t) { ++characters; });
        if (characters == 1 && validUtf8(prefix) == prefix) {
            return length;
        }
    }
    return 0;
}

TEST(Utf8Decoder, OneCharacterIsReadAsTheDecoderReadsIt) {
    std::mt19937 random(5);
    for (int round = 0; round < 300; ++round) {
        const std::string text = randomUtf8(random, 64, 3);
        for (std::size_t at = 0; at < text.size(); ++at) {
            char32_t codePoint = 0;
            const std::string_view rest = std::string_view(text).substr(at);
            const std::size_t length = Utf8Decoder::characterAt(rest, codePoint);
            ASSERT_EQ(length, characterLengthByDecoder(rest)) << round << ' ' << at;
            if (length > 0) {
                std::u32string decoded;
                Utf8Decoder().feed(rest.substr(0, length), [&](char32_t c) { decoded += c; });
                EXPECT_EQ(decoded, std::u32string(1, codePoint));
            }
        }
    }
}

TEST(CarriedBytes, AnyNameComesBackWholeAndTheEditorHoldsUtf8) {
    std::mt19937 random(11);
    const std::string carrier = "\xF4\x8F\xBE\x80";  // U+10FF80 in a name itself
    for (int round = 0; round < 2000; ++round) {
        std::string name = randomUtf8(random, 1 + random() % 40, 1 + random() % 4);
        if (round % 5 == 0) {
            name.insert(random() % name.size(), carrier);
        }
        const std::string carried = bytesCarried(name);
        EXPECT_EQ(validUtf8(carried), carried) << round;
        EXPECT_EQ(carriedBytes(carried), name) << round;
    }
}

TEST(CarriedBytes, Utf8IsCarriedAsItIsAndOtherBytesAsTheirCarriers) {
    const std::string russian = "\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB.txt";  // файл.txt
    EXPECT_EQ(bytesCarried(russian), russian);
    std::string windows1251;  // файл in Windows-1251: F4 E0 E9 EB
    for (const unsigned byte : {0xF4U, 0xE0U, 0xE9U, 0xEBU}) {
        appendUtf8(windows1251, carrierOf(static_cast<unsigned char>(byte)));
    }
    EXPECT_EQ(bytesCarried("\xF4\xE0\xE9\xEB.txt"), windows1251 + ".txt");
}

}  // namespace
