// The solver's accuracy and speed on Russian text it was not modelled on:
//   letterfreq_cipher_bench TEXT [TRIALS [SUBSTITUTION_NGRAM_LENGTH]]
// TEXT: UTF-8 Russian text (bench/README.md says which). For each kind and
// length, TRIALS excerpts of the text, each enciphered with a random key,
// are solved; a table gives the share solved (at least 95% of the letters
// right) and the median share of letters right. Then the time of a
// 1,000-letter substitution and of deciphering 16 MB block by block.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cipher_sample.h"
#include "letter_stream.h"
#include "solver.h"

namespace {

// One row of the table. The letter count is what excerpt aims at, and letterOnly strips the
// excerpt to its letters, so the solver sees no word breaks. Vigenère key lengths are drawn from
// shortestWord to longestWord, both included.
struct Case {
    std::string_view name;
    std::optional<CipherKind> kind;  // nothing: a random kind, solved as auto
    std::size_t letters;
    bool letterOnly = false;
    unsigned shortestWord = 3, longestWord = 12;  // Vigenère
};

using Clock = std::chrono::steady_clock;

std::vector<std::uint8_t> lettersOf(std::string_view text) {
    // SIZE_MAX lifts the limit on the sample, so the whole text is read. With the word breaks
    // erased, two texts can be compared letter by letter.
    CipherSample sample = sampleOf(text, SIZE_MAX);
    std::erase(sample.symbols, kWordBreak);
    return sample.symbols;
}

// An excerpt of about `letters` letters, from the start of a word.
std::string excerpt(const std::string& text, std::size_t letters, std::mt19937_64& random) {
    // The start is drawn so that at least 40 bytes a letter follow it, which needs a text longer
    // than 40 * letters + 1 bytes, or the unsigned difference wraps. If no space is found, npos +
    // 1 is 0 and the excerpt begins with the text.
    std::size_t at = text.find(' ', random() % (text.size() - 40 * letters - 1)) + 1;
    std::size_t counted = 0;
    std::size_t end = at;
    while (counted < letters && end < text.size()) {
        const auto c = static_cast<unsigned char>(text[end]);
        // These are the lead bytes of the Russian letters in UTF-8. sampleOf then decides whether
        // the pair is a letter, as other characters share the same lead bytes. Continuation bytes
        // lie between 0x80 and 0xBF and are never mistaken for a lead.
        if (c == 0xD0 || c == 0xD1) {
            const CipherSample one = sampleOf(std::string_view(text).substr(end, 2), 1);
            counted += one.letters;
        }
        ++end;
    }
    // The loop stops just after the lead byte of the last letter, so one more byte is taken to
    // complete it: for a letter at bytes 10 and 11, end is 11 and byte 11 is included.
    return text.substr(at, end + 1 - at);
}

std::string lettersAlone(std::string_view text) {
    std::string out;
    for (const std::uint8_t s : lettersOf(text)) {
        const Utf8Letter bytes = utf8Of(kLetters[letterOfAlphabetIndex(s, false)]);
        out.append(bytes.data(), bytes.size());
    }
    return out;
}

CipherKey randomKey(CipherKind kind, const Case& c, std::mt19937_64& random) {
    const Alphabet alphabet = random() % 2 ? Alphabet::full33 : Alphabet::withoutYo32;
    const unsigned n = sizeOf(alphabet);
    switch (kind) {
        case CipherKind::caesar:
            // From 1 to n - 1, so the text is never left unenciphered.
            return CaesarKey{1 + static_cast<unsigned>(random() % (n - 1)), alphabet};
        case CipherKind::affine: {
            unsigned a = 1;
            // The factor must share no divisor with n, or two letters would become the same one:
            // for 33 the multiples of 3 and 11 are rejected, for 32 the even numbers. A factor of
            // 1 would be a mere Caesar shift. Starting at 1 makes the loop draw at least once.
            while (std::gcd(a, n) != 1 || a == 1) {
                a = static_cast<unsigned>(random() % n);
            }
            return AffineKey{a, static_cast<unsigned>(random() % n), alphabet};
        }
        case CipherKind::vigenere: {
            VigenereKey key{{}, alphabet};
            // Both ends are included: 3 and 12 give 3 plus a remainder of 0 to 9, while 5 and 5
            // give 5 every time.
            const unsigned length =
                c.shortestWord +
                static_cast<unsigned>(random() % (c.longestWord - c.shortestWord + 1));
            for (unsigned i = 0; i < length; ++i) {
                key.word.push_back(static_cast<std::uint8_t>(random() % n));
            }
            return key;
        }
        case CipherKind::substitution: {
            SubstitutionKey key;
            // Shuffling the identity gives a permutation, so no two cipher letters share a plain
            // one. The alphabet drawn above is not used for this kind.
            std::iota(key.plainOf.begin(), key.plainOf.end(), std::uint8_t{0});
            std::shuffle(key.plainOf.begin(), key.plainOf.end(), random);
            return key;
        }
    }
    // Reached only by a value outside the four kinds; it gives every path a return.
    return CaesarKey{};
}

// Letters are compared by position and the share is of the plain text's letters, so missing ones
// count as wrong: 97 matches out of 100 give 0.97 even if only 98 were deciphered. A plain text
// without letters gives 0.
double shareRight(std::string_view plain, std::string_view deciphered) {
    const auto a = lettersOf(plain);
    const auto b = lettersOf(deciphered);
    std::size_t right = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        right += a[i] == b[i] ? 1 : 0;
    }
    return a.empty() ? 0 : static_cast<double>(right) / static_cast<double>(a.size());
}

void run(const Case& c, const std::string& text, unsigned trials, const RussianModel& model,
         const SolveOptions& options) {
    // The seed comes from the case alone, so a row does not depend on the rows before it, and more
    // trials extend the same sequence. For substitution with 100 letters it is 3112.
    std::mt19937_64 random(c.letters * 31 + c.name.size());
    std::vector<double> shares;
    unsigned solved = 0;
    const auto start = Clock::now();
    for (unsigned t = 0; t < trials; ++t) {
        // Relies on the four kinds having the values 0 to 3.
        const CipherKind kind = c.kind ? *c.kind : static_cast<CipherKind>(random() % 4);
        std::string plain = excerpt(text, c.letters, random);
        if (c.letterOnly) {
            plain = lettersAlone(plain);
        }
        const CipherKey key = randomKey(kind, c, random);
        // The solver is given the case's kind, not the one drawn, so in the auto row it must find
        // the kind itself.
        const SolveResult result = solve(encipher(key, plain), c.kind, model, options);
        const auto* solution = std::get_if<Solution>(&result);
        const double share =
            solution ? shareRight(plain, decipher(solution->key, encipher(key, plain))) : 0;
        shares.push_back(share);
        // A text read right under a key of another kind does not count as solved, though its share
        // still enters the median.
        solved += share >= 0.95 && solution && kindOf(solution->key) == kind ? 1 : 0;
    }
    // The clock covers the whole trial: choosing the excerpt, enciphering, solving and comparing.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::sort(shares.begin(), shares.end());
    std::printf("| %s | %zu | %u | %.1f%% | %.1f%% | %.1f ms |\n", std::string(c.name).c_str(),
                c.letters, trials, 100.0 * solved / trials, 100.0 * shares[shares.size() / 2],
                1000 * seconds / trials);
    std::fflush(stdout);
}

void speed(const std::string& text, const RussianModel& model) {
    std::mt19937_64 random(7);
    const Case c{"substitution", CipherKind::substitution, 1000};
    double total = 0;
    const unsigned rounds = 20;
    for (unsigned r = 0; r < rounds; ++r) {
        const std::string cipher =
            encipher(randomKey(CipherKind::substitution, c, random), excerpt(text, 1000, random));
        // Started only after the excerpt is enciphered, so that the solving alone is timed.
        const auto start = Clock::now();
        (void)solve(cipher, CipherKind::substitution, model);
        total += std::chrono::duration<double>(Clock::now() - start).count();
    }
    std::printf("1,000-letter substitution: %.0f ms a solve (mean of %u)\n", 1000 * total / rounds,
                rounds);
    std::string big;
    while (big.size() < (16U << 20)) {
        big += text;
    }
    big.resize(16U << 20);
    const CipherKey key = *vigenereKeyOf("шифровальщик", Alphabet::full33);
    const std::string cipher = encipher(key, big);
    LetterStream stream = LetterStream::deciphering(key);
    std::string out;
    std::size_t written = 0;
    const auto start = Clock::now();
    for (std::size_t at = 0; at < cipher.size(); at += 65536) {
        // Each block's output is counted and then dropped, so the whole output is never held in
        // memory. The stream itself lives across the blocks, as the key's place must go on from
        // one to the next.
        out.clear();
        stream.feed(std::string_view(cipher).substr(at, 65536), out);
        written += out.size();
    }
    out.clear();
    // finish can still put out what the stream held back, so its bytes are added to the total
    // below.
    stream.finish(out);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("16 MiB deciphered in 64 KiB blocks: %.3f s, %zu bytes, equal: %s\n", seconds,
                written + out.size(), written + out.size() == big.size() ? "yes" : "no");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: letterfreq_cipher_bench TEXT [TRIALS]\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::stringstream buffer;
    buffer << file.rdbuf();
    std::string text = buffer.str();
    // excerpt looks for a space to find the start of a word, so line ends must become spaces too.
    std::replace(text.begin(), text.end(), '\n', ' ');
    // Enough for the longest excerpt: the 1,000 letters in speed need more than 40,001 bytes.
    if (text.size() < 100000) {
        std::cerr << "letterfreq_cipher_bench: " << argv[1] << ": too short a text\n";
        return 1;
    }
    const unsigned trials = argc > 2 ? static_cast<unsigned>(std::stoul(argv[2])) : 200;
    const RussianModel model;
    SolveOptions options;
    if (argc > 3) {
        // This applies to the table only; speed solves with the default options.
        options.substitutionLength = static_cast<unsigned>(std::stoul(argv[3]));
    }
    std::printf(
        "| kind | letters | ciphers | solved | median right | time |\n|---|---|---|---|---|---|\n");
    const std::vector<Case> cases = {
        {"caesar", CipherKind::caesar, 30},
        {"affine", CipherKind::affine, 60},
        {"vigenere (key 3-12)", CipherKind::vigenere, 600},
        {"vigenere (key 5)", CipherKind::vigenere, 200, false, 5, 5},
        {"substitution", CipherKind::substitution, 100},
        {"substitution", CipherKind::substitution, 200},
        {"substitution", CipherKind::substitution, 400},
        {"substitution, letters only", CipherKind::substitution, 300, true},
        {"auto", std::nullopt, 400},
    };
    for (const Case& c : cases) {
        run(c, text, trials, model, options);
    }
    speed(text, model);
}
