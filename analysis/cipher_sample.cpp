/*
 * Reduces a ciphertext to a short row of letter numbers, then to counts of its distinct n-grams,
 * and sums what those cost under a set of letter maps. Whether word breaks are kept is decided
 * once, in the sample; the tally carries that flag on, and it sets the base of the table index.
 * The cost table passed to costOf must therefore match the tally in both n-gram length and use of
 * breaks.
 */
#include "cipher_sample.h"

#include <algorithm>
#include <map>

#include "letters.h"
#include "utf8.h"

namespace {

// Fewer breaks than one in 15 letters: not the words of a text.
constexpr std::size_t kLettersPerBreakAtMost = 15;

bool looksLikeWords(const std::vector<std::uint8_t>& symbols, std::size_t letters) {
    std::map<std::size_t, std::size_t> runLengths;
    std::size_t run = 0;
    std::size_t runs = 0;
    for (const std::uint8_t s : symbols) {
        if (s == kWordBreak) {
            // The break at the front of the sample closes a run of length 0, which is no word.
            if (run > 0) {
                ++runLengths[run];
                ++runs;
            }
            run = 0;
        } else {
            ++run;
        }
    }
    // 300 letters need at least 20 runs, as 20 * 15 = 300.
    if (runs < 2 || runs * kLettersPerBreakAtMost < letters) {
        return false;
    }
    std::size_t commonest = 0;
    for (const auto& [length, count] : runLengths) {
        commonest = std::max(commonest, count);
    }
    // Groups of one length may still end in a shorter one, so nine tenths alike is enough to
    // reject them: of 20 runs, 17 alike pass (170 < 180) and 18 do not.
    return commonest * 10 < runs * 9;
}

}  // namespace

CipherSample sampleOf(std::string_view text, std::size_t maxLetters) {
    CipherSample sample;
    // Besides marking the start of the first word, this keeps back() valid for the first
    // character.
    sample.symbols.push_back(kWordBreak);
    Utf8Decoder decoder;
    const auto character = [&](char32_t codePoint) {
        // The loop below checks the limit only between blocks, so letters later in a block are
        // turned away here.
        if (sample.letters >= maxLetters) {
            return;
        }
        const std::uint8_t letter = letterOfCodePoint(codePoint);
        if (letter == kNotALetter) {
            if (sample.symbols.back() != kWordBreak) {
                sample.symbols.push_back(kWordBreak);
            }
            return;
        }
        const std::uint8_t index = alphabetIndexOfFolded(kLetters[letter].folded);
        sample.symbols.push_back(index);
        ++sample.letterCounts[index];
        ++sample.letters;
    };
    // Stops reading once the sample is full.
    for (std::size_t at = 0; at < text.size() && sample.letters < maxLetters; at += 4096) {
        decoder.feed(text.substr(at, 4096), character);
    }
    decoder.finish(character);
    if (sample.symbols.back() != kWordBreak) {
        sample.symbols.push_back(kWordBreak);
    }
    sample.wordBreaks = looksLikeWords(sample.symbols, sample.letters);
    if (!sample.wordBreaks) {
        // From here on the letters on either side of a gap are neighbours, and n-grams run across
        // it.
        std::erase(sample.symbols, kWordBreak);
    }
    return sample;
}

NgramTally tallyOf(const CipherSample& sample, unsigned length, unsigned period,
                   Alphabet alphabet) {
    NgramTally tally{length, sample.wordBreaks, {}, 0};
    const auto& symbols = sample.symbols;
    std::vector<std::uint8_t> places(symbols.size());
    std::size_t place = 0;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        // A break, or ё in the 32, is given the current place but does not use it up. With period
        // 3, two letters, a break and a letter get the places 0, 1, 2, 2.
        places[i] = static_cast<std::uint8_t>(place);
        if (isCipherLetter(symbols[i], alphabet)) {
            place = place + 1 == period ? 0 : place + 1;
        }
    }
    // Each n-gram as one number, sorted, so that equal ones are neighbours.
    std::vector<std::uint64_t> codes;
    for (std::size_t i = 0; i + length <= symbols.size(); ++i) {
        std::uint64_t code = 0;
        for (unsigned k = 0; k < length; ++k) {
            // Each letter takes 16 bits, symbol above place, so four letters fill the 64 exactly
            // and n cannot grow further. Symbol 2 at place 1 is 0x0201. The same letters at other
            // places give another code and are counted apart.
            code = code << 16 | std::uint64_t{symbols[i + k]} << 8 | places[i + k];
        }
        codes.push_back(code);
    }
    std::sort(codes.begin(), codes.end());
    for (std::size_t i = 0; i < codes.size();) {
        std::size_t j = i;
        while (j < codes.size() && codes[j] == codes[i]) {
            ++j;
        }
        TallyEntry entry;
        std::uint64_t code = codes[i];
        // The last letter lies in the lowest bits, so the entry is filled from its end.
        for (unsigned k = length; k-- > 0;) {
            entry.places[k] = static_cast<std::uint8_t>(code & 0xFF);
            entry.symbols[k] = static_cast<std::uint8_t>(code >> 8 & 0xFF);
            code >>= 16;
        }
        entry.count = static_cast<std::uint32_t>(j - i);
        tally.entries.push_back(entry);
        tally.total += entry.count;
        i = j;
    }
    return tally;
}

std::uint64_t costOf(const NgramTally& tally, std::span<const LetterMap> maps,
                     std::span<const std::uint8_t> costs) {
    std::uint64_t total = 0;
    for (const TallyEntry& entry : tally.entries) {
        // The count is widened first, so the product is formed in 64 bits.
        total += std::uint64_t{entry.count} *
                 entryCost(entry, tally.length, maps, tally.wordBreaks, costs);
    }
    return total;
}
