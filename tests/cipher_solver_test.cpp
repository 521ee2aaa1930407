// The cipher solver: each cipher enciphered with a known key comes back
// from its statistics alone, in both alphabets; texts without statistics
// are refused; deciphering in blocks is deciphering whole.
#include "solver.h"

#include <gtest/gtest.h>

#include <string>

#include "cipher_helpers.h"
#include "cipher_sample.h"
#include "kind_detection.h"
#include "letter_stream.h"

namespace {

// About 640 letters with capitals, ё, digits and punctuation.
constexpr std::string_view kFixture =
    "Старый мельник жил у реки, за ёлками, в доме с синими ставнями. Каждое утро он "
    "выходил на берег, смотрел на воду и слушал, как шумит колесо. Соседи говорили, что "
    "он знает погоду лучше всех в округе: если мельник надевал тёплый кафтан, к вечеру "
    "начинался дождь. Однажды осенью к нему пришёл мальчик из деревни и спросил, откуда "
    "старик всё это знает. Мельник долго молчал, потом улыбнулся и ответил: «Вода никогда "
    "не торопится, но всегда приходит туда, куда ей нужно. Кто долго смотрит на реку, тот "
    "начинает понимать и небо, и ветер, и людей». В 1912 году мельницу продали, но "
    "старика ещё долго вспоминали в деревне добрым словом.";

// The name becomes the suffix of the test's name through the lambda at the instantiation, so
// googletest needs it unique there and made of letters, digits and underscores only.
struct RoundTrip {
    std::string name;
    CipherKey key;
};

class CipherRoundTrip : public testing::TestWithParam<RoundTrip> {};

// Each key is tried twice: once with its kind told to the solver, then with an empty optional,
// where the solver must find the kind as well.
TEST_P(CipherRoundTrip, TheKeyAndTheTextComeBackGivenTheKindOrNot) {
    const CipherKey& key = GetParam().key;
    const std::string cipher = encipher(key, kFixture);
    // An encipherment that changed nothing would let the comparisons below pass without any
    // solving.
    ASSERT_NE(cipher, kFixture);
    for (const std::optional<CipherKind> kind :
         {std::optional(kindOf(key)), std::optional<CipherKind>()}) {
        const SolveResult result = solve(cipher, kind, model());
        const auto* solution = std::get_if<Solution>(&result);
        // The streamed part is evaluated only when the assertion fails, which is when the variant
        // holds a Refusal; evaluated on success, std::get would throw.
        ASSERT_NE(solution, nullptr) << std::get<Refusal>(result).reason;
        EXPECT_EQ(decipher(solution->key, cipher), kFixture);
        EXPECT_EQ(kindOf(solution->key), kindOf(key));
        // The fixture has no ъ, so the text never shows what its cipher letter stands for. A
        // substitution key is therefore judged by the text it deciphers and by its kind, the other
        // keys by equality.
        if (kindOf(key) != CipherKind::substitution) {
            EXPECT_EQ(solution->key, key) << describe(solution->key);
        }
        EXPECT_LT(solution->excess(), 2.0);
        EXPECT_LE(solution->sureness(), Sureness::middling);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachCipher, CipherRoundTrip,
    testing::Values(RoundTrip{"caesar33", CaesarKey{3, Alphabet::full33}},
                    RoundTrip{"caesar32", CaesarKey{17, Alphabet::withoutYo32}},
                    RoundTrip{"affine33", AffineKey{5, 8, Alphabet::full33}},
                    RoundTrip{"affine32", AffineKey{7, 3, Alphabet::withoutYo32}},
                    RoundTrip{"vigenere33", *vigenereKeyOf("ключик", Alphabet::full33)},
                    RoundTrip{"vigenere32", *vigenereKeyOf("шифр", Alphabet::withoutYo32)},
                    // Two alphabets in turn keep enough coincidence to pass for one.
                    RoundTrip{"vigenere33pair", *vigenereKeyOf("ыь", Alphabet::full33)},
                    RoundTrip{"vigenere32pair", *vigenereKeyOf("ая", Alphabet::withoutYo32)},
                    RoundTrip{"substitution", shuffledKey(5)}),
    [](const testing::TestParamInfo<RoundTrip>& param) { return param.param.name; });

TEST(CipherSolver, LettersOnlyAndGroupedInFivesSolveWithoutWordBreaks) {
    std::string letters;
    const CipherSample sample = sampleOf(kFixture, SIZE_MAX);
    for (const std::uint8_t s : sample.symbols) {
        if (s != kWordBreak) {
            // A Russian letter is two bytes in UTF-8, hence the fixed length of 2. Going through
            // the sample's symbols drops the fixture's case, digits and punctuation.
            letters += std::string(utf8Of(kLetters[letterOfAlphabetIndex(s, false)]).data(), 2);
            if (letters.size() % 10 == 0) {
                letters += ' ';
            }
        }
    }
    // A precondition of the test: were word breaks found in these letters, the solver would not be
    // tried on a text without them.
    EXPECT_FALSE(sampleOf(letters, SIZE_MAX).wordBreaks);
    const SubstitutionKey key = shuffledKey(9);
    const std::string cipher = encipher(key, letters);
    const SolveResult result = solve(cipher, CipherKind::substitution, model());
    ASSERT_TRUE(std::holds_alternative<Solution>(result));
    EXPECT_EQ(decipher(std::get<Solution>(result).key, cipher), letters);
}

// No text here has two different letters: some have no Russian letter, some have one, alone or
// repeated in both cases, and the last is a lead byte without its continuation. The refusal must
// come, with a reason, whether or not a kind is given.
TEST(CipherSolver, RefusesTextsWithoutStatistics) {
    for (const std::string_view text : {"", "1234, !? abc", "ж", " Ё ", "жжж ЖЖЖ жж", "\xD0"}) {
        for (const std::optional<CipherKind> kind :
             {std::optional<CipherKind>(), std::optional(CipherKind::caesar),
              std::optional(CipherKind::affine), std::optional(CipherKind::vigenere),
              std::optional(CipherKind::substitution)}) {
            const SolveResult result = solve(text, kind, model());
            ASSERT_TRUE(std::holds_alternative<Refusal>(result)) << text;
            EXPECT_FALSE(std::get<Refusal>(result).reason.empty());
        }
    }
}

// Two different letters are the least that is not refused. Only the presence of a solution is
// checked, since so short a text cannot single out its key.
TEST(CipherSolver, TwoLettersAreSolvedWithSomeAnswer) {
    for (const std::optional<CipherKind> kind :
         {std::optional<CipherKind>(), std::optional(CipherKind::vigenere),
          std::optional(CipherKind::substitution)}) {
        EXPECT_TRUE(std::holds_alternative<Solution>(solve("аб", kind, model())));
    }
}

TEST(Ciphers, KeepCaseLayoutAndWhatIsNoLetter) {
    struct Case {
        CipherKey key;
        std::string_view plain, cipher;
    };
    // With 33 letters a shift of 1 takes е to ё and ё to ж; with 32, ё stays as it is and е goes
    // to ж. The affine key 2, 1 takes indices 0, 1, 2 to 1, 3, 5, that is б, г, е. The Vigenère
    // key аб shifts by 0 and 1 in turn, and what is not enciphered uses up no key letter: after
    // ааа the next shift is 1 across " z ", and ё is passed over likewise in the 32-letter case.
    const Case cases[] = {
        {CaesarKey{1, Alphabet::full33}, "Ёж, ЁЖ! е я", "Жз, ЖЗ! ё а"},
        {CaesarKey{1, Alphabet::withoutYo32}, "Ёж, ЁЖ! е я", "Ёз, ЁЗ! ж а"},
        {AffineKey{2, 1, Alphabet::full33}, "абв", "бге"},
        {*vigenereKeyOf("аб", Alphabet::full33), "ааа z ааа", "аба z баб"},
        {*vigenereKeyOf("аб", Alphabet::withoutYo32), "аёаа", "аёба"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encipher(c.key, c.plain), c.cipher) << describe(c.key);
        EXPECT_EQ(decipher(c.key, c.cipher), c.plain) << describe(c.key);
    }
    // A substitution key being finished by hand, with two cipher letters
    // taken for the same plain letter: each deciphers as the key says.
    SubstitutionKey unfinished;
    for (std::uint8_t i = 0; i < kAlphabetSize; ++i) {
        unfinished.plainOf[i] = i;
    }
    unfinished.plainOf[1] = 0;  // б, like а, stands for а
    EXPECT_EQ(decipher(unfinished, "абв Б"), "аав А");
    // A key word must lie wholly in its alphabet: ё is outside the 32 letters and Latin letters
    // are outside both, so no key results.
    EXPECT_FALSE(vigenereKeyOf("ёлка", Alphabet::withoutYo32));
    EXPECT_FALSE(vigenereKeyOf("key", Alphabet::full33));
}

TEST(Ciphers, DecipheringInBlocksIsDecipheringWhole) {
    const CipherKey key = *vigenereKeyOf("ключик", Alphabet::full33);
    // Ill-formed bytes, a lead byte before ASCII and at the very end pass as they are.
    const std::string text = encipher(key, kFixture) +
                             "\xD0"
                             "A\x91\xD1";
    const std::string whole = decipher(key, text);
    // Blocks of one byte cut each two-byte letter in half, so the stream must carry the pending
    // byte as well as its place in the key word from one feed to the next.
    for (const std::size_t block : {1U, 2U, 3U, 7U, 64U, 1000U}) {
        // A new stream for each size, because the place in the key must start from the beginning.
        LetterStream stream = LetterStream::deciphering(key);
        std::string out;
        for (std::size_t at = 0; at < text.size(); at += block) {
            stream.feed(std::string_view(text).substr(at, block), out);
        }
        // The text ends in a lead byte, which may still be waiting for its second half; the output
        // is complete only after this call.
        stream.finish(out);
        EXPECT_EQ(out, whole) << block;
    }
    // The literal is split after D0 because a hex escape runs on through hex digits and would
    // swallow the A.
    EXPECT_EQ(whole.substr(whole.size() - 4),
              "\xD0"
              "A\x91\xD1");
}

TEST(RussianModel, ItsTablesAreInAlphabetOrder) {
    const auto& shares = model().letterShares();
    // Index 15 is о only when ё stands at 6, after е; with ё placed last, о would be at 14.
    EXPECT_EQ(std::max_element(shares.begin(), shares.end()) - shares.begin(), 15);  // о
    EXPECT_LT(shares[kYo], shares[5] / 10);  // ё, rarely written, after е
    EXPECT_GT(shares[7], shares[kYo]);       // ж
    const auto pairs = model().costs(2, false);
    const std::uint8_t s = 18, t = 19, soft = 29;  // с т ь
    // A lower cost means a commoner pair, and the first letter picks the row of 33: ст must be
    // cheaper than тс, which a transposed table would reverse.
    EXPECT_LT(pairs[s * 33 + t], pairs[t * 33 + s]);
    EXPECT_LT(pairs[t * 33 + soft], pairs[soft * 33 + t]);
}

// Coincidence is the chance that two letters drawn from the text are equal. The key's different
// shifts mix several alphabets and level the letter shares, which lowers it.
TEST(KindDetection, RussianLettersCoincideAndAVigenereOnesDoNot) {
    EXPECT_TRUE(evidenceOf(sampleOf(kFixture, SIZE_MAX)).oneAlphabet);
    const CipherKey key = *vigenereKeyOf("ключик", Alphabet::full33);
    EXPECT_FALSE(evidenceOf(sampleOf(encipher(key, kFixture), SIZE_MAX)).oneAlphabet);
}

}  // namespace
