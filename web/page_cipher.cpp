#include "page_cipher.h"

#include <emscripten/bind.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "cipher_reading.h"
#include "cipher_sample.h"
#include "option_values.h"
#include "page_cipher_key.h"
#include "page_cipher_text.h"
#include "page_failure.h"
#include "solver.h"
#include "sureness.h"
#include "translation.h"

using emscripten::val;

namespace {

// The page's title of each kind (a switch: a kind added is a warning here).
std::string_view kindTitle(CipherKind kind) {
    switch (kind) {
        case CipherKind::caesar:
            return "Шифр Цезаря";
        case CipherKind::affine:
            return "Аффинный шифр";
        case CipherKind::vigenere:
            return "Шифр Виженера";
        case CipherKind::substitution:
            break;
    }
    return "Простая замена";
}

// With `digits` after the point, always: the numbers of a column line up.
std::string fixed(double value, int digits) {
    std::array<char, 32> text{};
    const int length = std::snprintf(text.data(), text.size(), "%.*f", digits, value);
    return {text.data(), static_cast<std::size_t>(std::max(length, 0))};
}

// The page's words for each sureness. Where --solve would refuse the key
// (none), the page shows it still, to be mended by hand.
std::string_view surenessWords(Sureness sureness) {
    switch (sureness) {
        case Sureness::high:
        case Sureness::middling:
            return "Читается как русский текст: ключ почти наверняка верен.";
        case Sureness::low:
            return "Лишь отчасти похоже на русский текст: ключ найден не весь, "
                   "поправьте его вручную.";
        case Sureness::none:
            break;
    }
    return "Не похоже на русский текст: ключ, скорее всего, не найден.";
}

// How sure the answer is, in words: the excess is what its deciphered
// quadgrams cost beyond Russian text's (solver.h). A text too short or
// too repetitive to tell the key is low however Russian it reads, and is
// told why: its key may be wrong where nothing looks amiss.
std::string surenessText(const Solution& solution) {
    const double excess = solution.excess();
    const Sureness sureness = solution.sureness();
    const std::string_view words =
        sureness == surenessOf(excess)
            ? surenessWords(sureness)
            : "Текст слишком короток или однообразен, чтобы верить ключу: под каким-нибудь "
              "ключом похожи на русский текст и случайные буквы.";
    return std::string(words) + " Четвёрка букв расшифровки стоит в среднем " +
           fixed(solution.bitsPerQuadgram, 1) + " бита, в русском тексте — " +
           fixed(solution.russianBitsPerQuadgram, 1) + " (лишних " + fixed(excess, 1) + ").";
}

CipherKind kindNamed(const std::string& name) {
    if (const auto kind = cipherKindNamed(name)) {
        return *kind;
    }
    throw Failure{std::string(kKeyWhat), translated("no such kind of cipher") + ": " + name};
}

val letterShare(std::uint8_t place, double share) {
    val row = val::object();
    row.set("letter", letterOf(place));
    row.set("share", fixed(share * 100, 2));
    return row;
}

// The letters by share, the larger first (ties in alphabet order), those
// of the text that it has.
template <typename Shares>
val byShare(const Shares& shares, double total) {
    std::array<std::uint8_t, kAlphabetSize> order{};
    std::iota(order.begin(), order.end(), std::uint8_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint8_t x, std::uint8_t y) { return shares[x] > shares[y]; });
    val rows = val::array();
    unsigned at = 0;
    for (const std::uint8_t place : order) {
        if (shares[place] > 0) {
            rows.set(at++, letterShare(place, static_cast<double>(shares[place]) / total));
        }
    }
    return rows;
}

// The cipher letters by frequency beside Russian's, as the solver's model
// has them, for a person to pair.
val lettersOf(std::string_view text, const RussianModel& model) {
    const CipherSample sample = sampleOf(text, text.size());
    val letters = val::object();
    letters.set("cipher", byShare(sample.letterCounts, static_cast<double>(sample.letters)));
    letters.set("russian", byShare(model.letterShares(), 1.0));
    return letters;
}

// {kind, kindTitle, key, described, plaintext, sureness, letters: {cipher,
// russian}, cipherLetters, decoder}: the solver's answer for the text
// (`kind` "auto" or a kind's name), the key as deciphered() takes it, and
// the 33 letters in the order of a substitution key's; a refusal is the
// failure of `name`. `bytes` (undefined for a text pasted or a file read
// in an encoding given) are the file's whose encoding was detected: they
// are solved as --solve solves them, and `decoder` names the encoding.
val solved(const std::string& name, const std::string& given, const std::string& kind,
           const val& bytes) {
    return guarded(name, [&] {
        const std::optional<CipherKind> asked =
            kind == kAutomaticCipher ? std::nullopt : std::optional(kindNamed(kind));
        const RussianModel model;
        std::optional<ReadingAnswer> read;
        if (!bytes.isUndefined()) {
            const std::vector<char> raw = bytesOf(bytes);
            read = solveDetected(raw, given, cipherEncodingOf(raw), asked, model);
        }
        const SolveResult result = read ? read->result : solve(given, asked, model);
        const std::string& text = read && read->reread ? *read->reread : given;
        if (const auto* refusal = std::get_if<Refusal>(&result)) {
            throw Failure{name, refusal->reason};
        }
        const Solution& solution = std::get<Solution>(result);
        if (const auto scoreless = refusalOfScoreless(solution)) {
            throw Failure{name, scoreless->reason};
        }
        const CipherKind found = kindOf(solution.key);
        val answer = val::object();
        answer.set("kind", std::string(nameOf(found)));
        answer.set("kindTitle", std::string(kindTitle(found)));
        answer.set("key", keyObject(solution.key));
        answer.set("described", describe(solution.key));
        answer.set("plaintext", decipher(solution.key, text));
        answer.set("sureness", surenessText(solution));
        answer.set("letters", lettersOf(text, model));
        std::string cipherLetters;
        for (std::uint8_t c = 0; c < kAlphabetSize; ++c) {
            cipherLetters += letterOf(c);
        }
        answer.set("cipherLetters", cipherLetters);
        if (read) {
            answer.set("decoder", std::string(factsOf(read->encoding).decoderLabel));
        }
        return answer;
    });
}

// The page's title of the kind named, for its select; none for auto.
std::string cipherTitle(const std::string& name) {
    const std::optional<CipherKind> kind = cipherKindNamed(name);
    return kind ? std::string(kindTitle(*kind)) : std::string();
}

// {plaintext, described, doubled}: the text deciphered with the key, one of
// {alphabet: 33 or 32, shift}, {alphabet, a, b}, {alphabet, word} or
// {plain}: the 33 plain letters in the order of the cipher letters. While a
// person edits, two cipher letters may share a plain letter: `doubled`
// holds their places, and the text is deciphered by the map as it stands.
val deciphered(const std::string& kind, const val& key, const std::string& text) {
    return guarded(std::string(kKeyWhat), [&] {
        const CipherKey parsed = keyFrom(kindNamed(kind), key);
        val answer = val::object();
        answer.set("described", describe(parsed));
        val doubled = val::array();
        if (const auto* substitution = std::get_if<SubstitutionKey>(&parsed)) {
            const LetterMap& plainOf = substitution->plainOf;
            unsigned at = 0;
            for (std::uint8_t c = 0; c < kAlphabetSize; ++c) {
                if (std::count(plainOf.begin(), plainOf.end(), plainOf[c]) > 1) {
                    doubled.set(at++, c);
                }
            }
        }
        // A substitution deciphers by its map as it stands, doubled or not
        // (see decipheringMaps).
        answer.set("plaintext", decipher(parsed, text));
        answer.set("doubled", doubled);
        return answer;
    });
}

}  // namespace

std::string_view textDecoderLabel(Encoding encoding) {
    return factsOf(encoding).decoderLabel;
}

EMSCRIPTEN_BINDINGS(cipher) {
    emscripten::function("cipherTitle", &cipherTitle);
    emscripten::function("solved", &solved);
    emscripten::function("deciphered", &deciphered);
}
