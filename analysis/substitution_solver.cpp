// Simple substitution: hill climbing over swaps of two letters of the key
// on the sample's quadgrams, then climbs again from the best key with a
// few letters swapped at random. A swap is scored on the n-grams with one
// of its two letters alone, from the tally.
#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "solvers.h"

namespace {

// Each accepted swap lowers the total, so a climb ends by itself; this only bounds its time.
constexpr unsigned kPassesAtMost = 60;

// Holds one key and what the sample costs under it. The tally, the cost table and the index by
// letter are fixed at construction, so one climber serves many starts. Between calls entryCosts_
// holds each entry's cost under key_, and total_ is their sum; trySwap relies on both to work from
// differences.
class Climber {
  public:
    Climber(const CipherSample& sample, const RussianModel& model, unsigned length)
        : length_(length),
          tally_(tallyOf(sample, length, 1, Alphabet::full33)),
          costs_(model.costs(length, sample.wordBreaks)) {
        for (std::uint32_t e = 0; e < tally_.entries.size(); ++e) {
            const auto& symbols = tally_.entries[e].symbols;
            for (unsigned k = 0; k < length_; ++k) {
                const std::uint8_t s = symbols[k];
                const auto begin = symbols.begin();
                // An entry is listed once per distinct letter: symbols 5, 5, 7 go once under 5 and
                // once under 7. A second listing would make trySwap count its change twice.
                if (s != kWordBreak && std::find(begin, begin + k, s) == begin + k) {
                    withLetter_[s].push_back(e);
                }
            }
        }
        entryCosts_.resize(tally_.entries.size());
    }

    // Must come before climb(): it is what gives entryCosts_ and total_ their values for the key.
    void start(const LetterMap& key) {
        key_ = key;
        total_ = 0;
        for (std::size_t e = 0; e < entryCosts_.size(); ++e) {
            entryCosts_[e] = cost(e);
            total_ += entryCosts_[e];
        }
    }

    // Swaps the plain letters of cipher letters x and y if that lowers the cost.
    bool trySwap(std::uint8_t x, std::uint8_t y) {
        // Swapped first, since cost() reads key_.
        std::swap(key_[x], key_[y]);
        changed_.clear();
        std::int64_t delta = 0;
        const auto add = [&](std::uint32_t e) {
            const std::uint64_t now = cost(e);
            delta += static_cast<std::int64_t>(now) - static_cast<std::int64_t>(entryCosts_[e]);
            changed_.push_back({e, now});
        };
        for (const std::uint32_t e : withLetter_[x]) {
            add(e);
        }
        for (const std::uint32_t e : withLetter_[y]) {
            const auto& symbols = tally_.entries[e].symbols;
            // Entries holding both letters were already added from x's list.
            if (std::find(symbols.begin(), symbols.begin() + length_, x) ==
                symbols.begin() + length_) {
                add(e);
            }
        }
        // A tie is undone too, so the climb cannot circle among keys of equal cost. Nothing but
        // the key has changed yet, so swapping back restores everything.
        if (delta >= 0) {
            std::swap(key_[x], key_[y]);
            return false;
        }
        for (const auto& [e, now] : changed_) {
            entryCosts_[e] = now;
        }
        total_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(total_) + delta);
        return true;
    }

    // Swaps until no swap of two letters lowers the cost.
    void climb() {
        for (unsigned pass = 0; pass < kPassesAtMost; ++pass) {
            bool improved = false;
            for (std::uint8_t x = 0; x < kAlphabetSize; ++x) {
                for (std::uint8_t y = static_cast<std::uint8_t>(x + 1); y < kAlphabetSize; ++y) {
                    // With neither letter in the sample, the swap could change no cost.
                    if (!withLetter_[x].empty() || !withLetter_[y].empty()) {
                        // trySwap stands on the left so that it still runs once `improved` is
                        // true.
                        improved = trySwap(x, y) || improved;
                    }
                }
            }
            // A full pass without a gain tried each useful pair against this same key.
            if (!improved) {
                return;
            }
        }
    }

    const LetterMap& key() const { return key_; }
    std::uint64_t total() const { return total_; }

  private:
    std::uint64_t cost(std::size_t e) const {
        const TallyEntry& entry = tally_.entries[e];
        std::array<std::uint8_t, 4> plain{};
        for (unsigned k = 0; k < length_; ++k) {
            const std::uint8_t s = entry.symbols[k];
            // Word breaks are not enciphered and pass through as they are.
            plain[k] = s == kWordBreak ? s : key_[s];
        }
        return std::uint64_t{entry.count} *
               costs_[ngramIndex(std::span(plain).first(length_), tally_.wordBreaks)];
    }

    struct Change {
        std::uint32_t entry;
        std::uint64_t cost;
    };

    unsigned length_;
    NgramTally tally_;
    std::span<const std::uint8_t> costs_;
    // By cipher letter, the indices of the tally entries that contain it.
    std::array<std::vector<std::uint32_t>, kAlphabetSize> withLetter_;
    std::vector<std::uint64_t> entryCosts_;
    std::vector<Change> changed_;
    LetterMap key_{};
    std::uint64_t total_ = 0;
};

// The length of the n-grams that a climb scores keys by, within the
// model's.
unsigned climbedLength(const SolveOptions& options) {
    // A length of 1 becomes 2, and 9 becomes 4, the room that cost() has for symbols.
    return std::clamp(options.substitutionLength, 2U, kLongestModelNgram);
}

// The commonest cipher letter for the commonest Russian one, and so on.
LetterMap frequencyKey(const CipherSample& sample, const RussianModel& model) {
    std::array<std::uint8_t, kAlphabetSize> cipher{};
    std::array<std::uint8_t, kAlphabetSize> plain{};
    std::iota(cipher.begin(), cipher.end(), std::uint8_t{0});
    std::iota(plain.begin(), plain.end(), std::uint8_t{0});
    const auto& counts = sample.letterCounts;
    const auto& shares = model.letterShares();
    // Stable sorting keeps letters of equal count in alphabet order, so the starting key is the
    // same on every run. Letters absent from the sample sort last but still get a plain letter,
    // which keeps the key a full permutation.
    std::stable_sort(cipher.begin(), cipher.end(),
                     [&](std::uint8_t a, std::uint8_t b) { return counts[a] > counts[b]; });
    std::stable_sort(plain.begin(), plain.end(),
                     [&](std::uint8_t a, std::uint8_t b) { return shares[a] > shares[b]; });
    LetterMap key{};
    for (unsigned i = 0; i < kAlphabetSize; ++i) {
        // If cipher letter 7 is the commonest and plain letter 15 has the largest share, key[7] is
        // 15.
        key[cipher[i]] = plain[i];
    }
    return key;
}

}  // namespace

Solution solveSubstitution(const CipherSample& sample, const RussianModel& model,
                           const SolveOptions& options) {
    Climber climber(sample, model, climbedLength(options));
    climber.start(frequencyKey(sample, model));
    climber.climb();
    LetterMap best = climber.key();
    std::uint64_t bestTotal = climber.total();
    // Seeded from the options alone, so that a repeated run draws the same swaps.
    std::mt19937_64 random(options.seed);
    for (unsigned restart = 0; restart < options.restarts; ++restart) {
        LetterMap key = best;
        // From 2 to 7 swaps in rotation: restart 0 makes 2, restart 5 makes 7, restart 6 makes 2
        // again.
        const unsigned swaps = 2 + restart % 6;
        for (unsigned s = 0; s < swaps; ++s) {
            // Both draws may name the same letter, which leaves the key as it was; in any case it
            // stays a permutation.
            std::swap(key[random() % kAlphabetSize], key[random() % kAlphabetSize]);
        }
        climber.start(key);
        climber.climb();
        // A climb that ends no lower is dropped, and the next one starts from `best` again.
        if (climber.total() < bestTotal) {
            bestTotal = climber.total();
            best = climber.key();
        }
    }
    // Scored afresh on quadgrams, whatever length the climb used, so the result compares with the
    // other kinds' solutions.
    return scored(SubstitutionKey{best}, sample, model);
}

Solution solveSubstitutionNear(const CipherKey& key, const CipherSample& sample,
                               const RussianModel& model, const SolveOptions& options) {
    Climber climber(sample, model, climbedLength(options));
    // Only the first map is used, hence a key of one alphabet. There are no restarts, so the
    // result stays in reach of that key and `options` supplies only the n-gram length.
    climber.start(decipheringMaps(key).front());
    climber.climb();
    return scored(SubstitutionKey{climber.key()}, sample, model);
}
