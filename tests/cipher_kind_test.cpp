// Telling the kind of a cipher, and how sure a short text's key is: the
// bits a key holds, the kind that describes a short text shortest, and
// random letters too few to tell a key never called sure.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>

#include "cipher_helpers.h"
#include "letters.h"
#include "solver.h"

namespace {

// A short text's kind is the one that says it shortest, its key's bits
// and its letters' under the key: a bigger key fits the letters closer
// without telling them better. (Each of these took a wrong kind when the
// kind was told by how Russian the answer read alone: the Caesar line for
// a substitution, the others each for another kind; the affine and the
// first Vigenère one for a substitution when the letters' cost was the sum
// of their quadgrams' joint costs, which counts each letter four times
// over; the second Vigenère one when its kind was tried only where the
// columns' coincidences showed a period, which 37 letters cannot.)
TEST(CipherSolver, AShortTextTakesTheKindThatDescribesItShortest) {
    std::ifstream file(LETTERFREQ_FIXTURES "/cipher_caesar_symbols.utf-8.txt", std::ios::binary);
    const std::string caesarLine{std::istreambuf_iterator<char>(file),
                                 std::istreambuf_iterator<char>()};
    struct Case {
        std::string_view plain;  // empty: the ciphertext is the fixture
        CipherKey key;
    };
    const Case cases[] = {
        {"", CaesarKey{3, Alphabet::full33}},  // 55 letters among symbols
        {"тёплый кафтан, к вечеру н", AffineKey{2, 4, Alphabet::full33}},
        {"надевал тёплый кафтан, к вечеру начи", *vigenereKeyOf("яе", Alphabet::full33)},
        {"знает. Мельник долго молчал, потом ул", *vigenereKeyOf("рт", Alphabet::full33)},
        {"что он знает погоду лучше всех в округе: если мельник надевал тёплый кафт",
         shuffledKey(4)},
    };
    for (const Case& c : cases) {
        const std::string cipher = c.plain.empty() ? caesarLine : encipher(c.key, c.plain);
        const SolveResult result = solve(cipher, std::nullopt, model());
        ASSERT_TRUE(std::holds_alternative<Solution>(result)) << cipher;
        const Solution& solution = std::get<Solution>(result);
        EXPECT_EQ(nameOf(kindOf(solution.key)), nameOf(kindOf(c.key)))
            << cipher << ": " << describe(solution.key);
        // 60 letters are too few for a substitution's whole key.
        if (kindOf(c.key) != CipherKind::substitution) {
            EXPECT_EQ(solution.key, c.key) << cipher << ": " << describe(solution.key);
        }
    }
}

// Keys that are nearly a shift: two letters of the identity exchanged read
// as Russian under Caesar 0, highly sure, and a Vigenère word of one letter
// but one keeps Russian's coincidence in its columns, so that no period
// shows. Each took Caesar 0 (or nothing Russian at all), where its own
// kind says the text in far fewer bits.
TEST(CipherSolver, KeysNearlyAShiftAreOfTheirOwnKind) {
    SubstitutionKey exchanged;
    std::iota(exchanged.plainOf.begin(), exchanged.plainOf.end(), std::uint8_t{0});
    std::swap(exchanged.plainOf[1], exchanged.plainOf[2]);  // б and в
    const CipherKey keys[] = {exchanged, *vigenereKeyOf("ааааб", Alphabet::full33),
                              *vigenereKeyOf("бббббббббв", Alphabet::full33)};
    const std::string plain = plainFixture() + plainFixture();  // 2,000 letters
    for (const CipherKey& key : keys) {
        const SolveResult result = solve(encipher(key, plain), std::nullopt, model());
        ASSERT_TRUE(std::holds_alternative<Solution>(result)) << describe(key);
        EXPECT_EQ(std::get<Solution>(result).key, key)
            << describe(key) << ": " << describe(std::get<Solution>(result).key);
    }
}

TEST(CipherSolver, KeysHoldTheBitsOfTheirKind) {
    // Every search but substitution's tries both alphabets: its key is one
    // of both alphabets' keys, whichever alphabet it has.
    const double shifts = std::log2(33.0 + 32);
    const double affine =
        std::log2(20.0 * 33 + 16.0 * 32);  // 20 multipliers coprime to 33, 16 to 32
    for (const Alphabet alphabet : {Alphabet::full33, Alphabet::withoutYo32}) {
        EXPECT_DOUBLE_EQ(keyBits(CaesarKey{3, alphabet}), shifts);
        EXPECT_DOUBLE_EQ(keyBits(AffineKey{5, 8, alphabet}), affine);
        EXPECT_DOUBLE_EQ(keyBits(*vigenereKeyOf("р", alphabet)), shifts);
        EXPECT_DOUBLE_EQ(keyBits(*vigenereKeyOf("шифр", alphabet)),
                         std::log2(std::pow(33.0, 4) + std::pow(32.0, 4)));
    }
    // A word past the range of a double's 33^n still has its bits, about all 33's.
    EXPECT_NEAR(keyBits(VigenereKey{std::vector<std::uint8_t>(250, 1), Alphabet::full33}),
                250 * std::log2(33.0), 1e-3);
    EXPECT_NEAR(keyBits(shuffledKey(1)), 122.71, 0.01);  // log2 of 33!
}

// Random letters, too few to tell a key, read as Russian under some key of
// a whole search (before the bound on sureness, 9 of 30 such texts of four
// letters came out highly sure): none may be more than low.
TEST(CipherSolver, LettersTooFewToTellAKeyAreNeverSure) {
    struct Case {
        CipherKind kind;
        std::size_t letters;
    };
    const Case cases[] = {{CipherKind::caesar, 4},       {CipherKind::caesar, 6},
                          {CipherKind::affine, 6},       {CipherKind::affine, 8},
                          {CipherKind::vigenere, 6},     {CipherKind::substitution, 24},
                          {CipherKind::substitution, 48}};
    std::mt19937 random(17);
    for (const Case& c : cases) {
        for (int text = 0; text < 12; ++text) {
            std::string letters;
            for (std::size_t i = 0; i < c.letters; ++i) {
                letters += std::string(utf8Of(kLetters[random() % 33]).data(), 2);
            }
            for (const std::optional<CipherKind> kind :
                 {std::optional(c.kind), std::optional<CipherKind>()}) {
                const SolveResult result = solve(letters, kind, model());
                if (const auto* solution = std::get_if<Solution>(&result)) {
                    EXPECT_GE(solution->sureness(), Sureness::low)
                        << letters << ": " << describe(solution->key) << ", " << solution->excess();
                }
            }
        }
    }
    // Random letters that read as Russian under a key of the other
    // alphabet than the one whose keys alone were counted, whose word
    // breaks were counted as quadgrams beside the letters', or whose
    // key of one letter was found among the keys of several periods, or
    // among an affine search's in telling the kind.
    struct Found {
        std::string_view letters;
        std::optional<CipherKind> kind;
    };
    const Found found[] = {{"жмцйфдгт", CipherKind::caesar},
                           {"жмцйфдгт", CipherKind::vigenere},
                           {"жмцйфдгт", std::nullopt},
                           {"ог диал", CipherKind::caesar},
                           {"ог диал", CipherKind::vigenere},
                           {"иаме ил мм", CipherKind::affine},
                           {"иаме ил мм", std::nullopt},
                           {"рдчн ркьф дь", CipherKind::affine},
                           {"рдчн ркьф дь", std::nullopt},
                           {"кйётучкхунцз", std::nullopt},
                           {"кйётучкхунцз", CipherKind::vigenere},
                           {"ггмябямяьими", std::nullopt}};
    for (const Found& f : found) {
        const SolveResult result = solve(f.letters, f.kind, model());
        ASSERT_TRUE(std::holds_alternative<Solution>(result)) << f.letters;
        const Solution& solution = std::get<Solution>(result);
        EXPECT_LT(solution.excess(), 2.5) << f.letters;
        EXPECT_GE(solution.sureness(), Sureness::low)
            << f.letters << ": " << describe(solution.key) << ", " << solution.excess();
    }
    // A few letters repeated, however long: every key reads them as some
    // few letters over and over, and the likeliest of those as Russian
    // ("аб" 500 times was "тото..." under affine, highly sure).
    struct Repeated {
        std::string_view letters;
        std::size_t times;
        std::optional<CipherKind> kind;
    };
    const Repeated repeated[] = {{"аб", 500, CipherKind::affine},
                                 {"аб", 500, std::nullopt},
                                 {"абв", 300, CipherKind::caesar},
                                 {"абв ", 200, CipherKind::caesar},
                                 {"абв", 300, std::nullopt}};
    // The same with another letter after each run of them, every letter
    // once: a few stray letters make many quadgrams that differ, but hardly
    // more that the key must read.
    std::string scattered;
    for (std::size_t letter = 2; letter < 33; ++letter) {
        for (int i = 0; i < 50; ++i) {
            scattered += "аб";
        }
        scattered += std::string(utf8Of(kLetters[letter]).data(), 2);
    }
    std::vector<std::pair<std::string, std::optional<CipherKind>>> texts = {
        {scattered, CipherKind::affine}, {scattered, std::nullopt}};
    for (const Repeated& r : repeated) {
        std::string text;
        for (std::size_t i = 0; i < r.times; ++i) {
            text += r.letters;
        }
        texts.emplace_back(text, r.kind);
    }
    for (const auto& [text, kind] : texts) {
        const SolveResult result = solve(text, kind, model());
        ASSERT_TRUE(std::holds_alternative<Solution>(result)) << text.substr(0, 12);
        EXPECT_GE(std::get<Solution>(result).sureness(), Sureness::low) << text.substr(0, 12);
    }
    // What is long enough keeps the sureness of its excess.
    EXPECT_EQ(surenessOf(0.5, 123, keyBits(shuffledKey(1))), Sureness::high);
    EXPECT_EQ(surenessOf(0.5, 122, keyBits(shuffledKey(1))), Sureness::low);
    EXPECT_EQ(surenessOf(6.0, 2, 5.0), Sureness::none);
    // The bounds as the manuals give them: under 1 high, under 2.5
    // middling, under 5 low, and refused from 5 on.
    for (const auto& [excess, sureness] : {std::pair{0.99, Sureness::high},
                                           {1.0, Sureness::middling},
                                           {2.49, Sureness::middling},
                                           {2.5, Sureness::low},
                                           {4.99, Sureness::low},
                                           {5.0, Sureness::none}}) {
        EXPECT_EQ(surenessOf(excess), sureness) << excess;
    }
}

}  // namespace
