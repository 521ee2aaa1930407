// The reading of a ciphertext in one case throughout, which its case does
// not tell: all capitals in Windows-1251 are all lower case in KOI8-R and
// the other way round, and each cipher comes back, key and plaintext, in
// the encoding it was written in. A ciphertext in both cases is read as
// its detection reads it, once, unless it reads as Russian by chance.
#include "cipher_reading.h"

#include <gtest/gtest.h>

#include <string>

#include "cipher_helpers.h"
#include "encoding_detector.h"
#include "utf8_transcoder.h"

namespace {

std::string readIn(Encoding encoding, std::string_view bytes) {
    std::string text;
    Utf8Transcoder utf8(encoding);
    utf8.feed(bytes, text);
    utf8.finish(text);
    return text;
}

struct Written {
    std::string name;
    CipherKey key;
    Encoding encoding;
};

class CapitalsCiphertext : public testing::TestWithParam<Written> {};

TEST_P(CapitalsCiphertext, IsSolvedInItsEncoding) {
    const Written& written_ = GetParam();
    const std::string plain = plainFixture();
    const std::string bytes = written(encipher(written_.key, plain), written_.encoding, true);
    const Encoding detected = detectCiphertextEncoding(bytes, true);
    const std::string text = readIn(detected, bytes);
    const ReadingAnswer answer = solveDetected(bytes, text, detected, std::nullopt, model());
    EXPECT_EQ(encodingName(answer.encoding), encodingName(written_.encoding));
    EXPECT_EQ(answer.reread.has_value(), answer.encoding != detected);
    const auto* solution = std::get_if<Solution>(&answer.result);
    ASSERT_NE(solution, nullptr) << std::get<Refusal>(answer.result).reason;
    if (kindOf(written_.key) != CipherKind::substitution) {
        EXPECT_EQ(solution->key, written_.key) << describe(solution->key);
    }
    EXPECT_EQ(decipher(solution->key, answer.reread.value_or(text)),
              written(plain, Encoding::utf8, true));
}

INSTANTIATE_TEST_SUITE_P(
    EachCipherAndEncoding, CapitalsCiphertext,
    testing::Values(
        Written{"caesar_cp1251", CaesarKey{7}, Encoding::cp1251},
        Written{"caesar_koi8r", CaesarKey{7}, Encoding::koi8r},
        Written{"affine_cp1251", AffineKey{5, 8, Alphabet::full33}, Encoding::cp1251},
        Written{"affine_koi8r", AffineKey{5, 8, Alphabet::full33}, Encoding::koi8r},
        Written{"vigenere_cp1251", *vigenereKeyOf("шифр", Alphabet::full33), Encoding::cp1251},
        Written{"vigenere_koi8r", *vigenereKeyOf("шифр", Alphabet::full33), Encoding::koi8r},
        Written{"substitution_cp1251", shuffledKey(5), Encoding::cp1251}),
    [](const testing::TestParamInfo<Written>& param) { return param.param.name; });

TEST(CiphertextReading, BothCasesAreReadAsDetectedAlone) {
    const std::string plain = plainFixture();
    for (const Encoding encoding : {Encoding::cp1251, Encoding::koi8r}) {
        const std::string bytes = written(encipher(CaesarKey{7}, plain), encoding);
        const std::string text = readIn(encoding, bytes);
        const ReadingAnswer answer = solveDetected(
            bytes, text, detectCiphertextEncoding(bytes, true), std::nullopt, model());
        EXPECT_EQ(encodingName(answer.encoding), encodingName(encoding));
        EXPECT_FALSE(answer.reread.has_value());
        const auto* solution = std::get_if<Solution>(&answer.result);
        ASSERT_NE(solution, nullptr);
        EXPECT_EQ(decipher(solution->key, text), plain);
    }
}

// A short ciphertext in one case that reads as Russian by chance in
// another encoding: this one, Windows-1251, did in KOI8-R, where it was
// solved as a substitution.
TEST(CiphertextReading, AShortOneCaseTextIsSolvedInItsOwnEncodingThatAnotherReadsAsRussian) {
    const std::string plain =
        "оказывались в сарае, а валенки на печи. утром снег скрипел под ногами так громко, что "
        "казалось, его слышно на другом конце ул";
    const std::string bytes = written(encipher(CaesarKey{1}, plain), Encoding::cp1251);
    const Encoding detected = detectCiphertextEncoding(bytes, true);
    const ReadingAnswer answer =
        solveDetected(bytes, readIn(detected, bytes), detected, std::nullopt, model());
    EXPECT_EQ(encodingName(answer.encoding), "cp1251");
    const auto* solution = std::get_if<Solution>(&answer.result);
    ASSERT_NE(solution, nullptr) << std::get<Refusal>(answer.result).reason;
    EXPECT_EQ(solution->key, CipherKey{CaesarKey{1}}) << describe(solution->key);
}

}  // namespace
