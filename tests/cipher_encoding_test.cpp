// The encoding of a ciphertext for --solve: a Russian fixture enciphered by
// each cipher and written in each encoding is read in that encoding, and so
// is the plaintext, in capitals too, as the counting's detection reads it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "cipher_key.h"
#include "encoding_detector.h"
#include "encodings.h"
#include "letters.h"

namespace {

std::string fixture() {
    std::ifstream file(LETTERFREQ_FIXTURES "/cipher_plain.txt", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// UTF-8 of Russian letters and ASCII in another encoding but UTF-16, the
// letters in capitals where asked.
std::string written(const std::string& utf8, Encoding encoding, bool capitals = false) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            continue;
        }
        const auto next = static_cast<unsigned char>(utf8[++i]);
        std::size_t letter = letterOfCodePoint(((lead & 0x1Fu) << 6) | (next & 0x3Fu));
        if (capitals && !kLetters[letter].upperCase) {
            letter += letter < kFoldedLetterCount - 1 ? kFoldedLetterCount - 1 : 1;
        }
        if (encoding == Encoding::utf8) {
            out.append(utf8Of(kLetters[letter]).data(), 2);
        } else {
            out += static_cast<char>(kLetters[letter].*factsOf(encoding).letterByte);
        }
    }
    return out;
}

SubstitutionKey reversedKey() {
    SubstitutionKey key;
    for (std::size_t i = 0; i < key.plainOf.size(); ++i) {
        key.plainOf[i] = static_cast<std::uint8_t>(key.plainOf.size() - 1 - i);
    }
    return key;
}

struct Text {
    const char* what;
    std::string utf8;
    bool capitals = false;
};

std::vector<Text> texts() {
    const std::string plain = fixture();
    return {
        {"plain", plain},
        {"plain in capitals", plain, true},
        {"caesar", encipher(CaesarKey{3}, plain)},
        {"vigenere", encipher(*vigenereKeyOf("шифр", Alphabet::full33), plain)},
        {"substitution", encipher(reversedKey(), plain)},
    };
}

constexpr Encoding kWritten[] = {Encoding::cp1251, Encoding::utf8,      Encoding::koi8r,
                                 Encoding::cp866,  Encoding::iso8859_5, Encoding::macCyrillic};

TEST(CiphertextEncoding, EachCipherInEachEncodingIsReadInIt) {
    ASSERT_GT(fixture().size(), 1000u);
    for (const Text& text : texts()) {
        for (const Encoding encoding : kWritten) {
            const std::string bytes = written(text.utf8, encoding, text.capitals);
            EXPECT_EQ(encodingName(detectCiphertextEncoding(bytes, true)), encodingName(encoding))
                << text.what << " detected as " << encodingName(detectEncoding(bytes, true))
                << " for counting";
        }
    }
}

TEST(CiphertextEncoding, PlainTextIsReadAsTheCountingReadsIt) {
    for (const Text& text : texts()) {
        for (const Encoding encoding : kWritten) {
            const std::string bytes = written(text.utf8, encoding, text.capitals);
            if (std::string_view(text.what).starts_with("plain")) {
                EXPECT_EQ(encodingName(detectCiphertextEncoding(bytes, true)),
                          encodingName(detectEncoding(bytes, true)))
                    << text.what;
            }
        }
    }
}

}  // namespace
