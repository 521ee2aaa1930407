// The encoding of a ciphertext for --solve: a Russian fixture enciphered by
// each cipher and written in each encoding is read in that encoding, and so
// is the plaintext, in capitals too, as the counting's detection reads it.
#include <gtest/gtest.h>

#include <string>

#include "cipher_helpers.h"
#include "cipher_key.h"
#include "encoding_detector.h"
#include "encodings.h"

namespace {

// Maps index i to size - 1 - i, so with 33 entries 0 and 32 trade places and 16 stays put. The key
// is its own inverse.
SubstitutionKey reversedKey() {
    SubstitutionKey key;
    for (std::size_t i = 0; i < key.plainOf.size(); ++i) {
        key.plainOf[i] = static_cast<std::uint8_t>(key.plainOf.size() - 1 - i);
    }
    return key;
}

// `utf8` is kept in the case it was made in; `capitals` takes effect only when `written` encodes
// the text.
struct Text {
    const char* what;
    std::string utf8;
    bool capitals = false;
};

// A row's name matters: the second test picks its rows by the prefix "plain", so a ciphertext's
// name must not begin with it.
std::vector<Text> texts() {
    const std::string plain = plainFixture();
    return {
        {"plain", plain},
        {"plain in capitals", plain, true},
        {"caesar", encipher(CaesarKey{3}, plain)},
        {"vigenere", encipher(*vigenereKeyOf("шифр", Alphabet::full33), plain)},
        {"substitution", encipher(reversedKey(), plain)},
    };
}

// UTF-16 can't be added here, as `written` makes only UTF-8 and single-byte text.
constexpr Encoding kWritten[] = {Encoding::cp1251, Encoding::utf8,      Encoding::koi8r,
                                 Encoding::cp866,  Encoding::iso8859_5, Encoding::macCyrillic};

TEST(CiphertextEncoding, EachCipherInEachEncodingIsReadInIt) {
    // A fixture that fails to open reads as an empty string, so this stops the test before it
    // tries detection on nothing. The size is in bytes, two to a Russian letter.
    ASSERT_GT(plainFixture().size(), 1000u);
    for (const Text& text : texts()) {
        for (const Encoding encoding : kWritten) {
            const std::string bytes = written(text.utf8, encoding, text.capitals);
            EXPECT_EQ(encodingName(detectCiphertextEncoding(bytes, true)), encodingName(encoding))
                << text.what << " detected as " << encodingName(detectEncoding(bytes, true))
                << " for counting";
        }
    }
}

// Compares the two detectors with each other, not with `encoding`, which the test above already
// holds the ciphertext one to.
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
