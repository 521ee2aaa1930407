/*
 * Runs UTF-8 text through the maps of a key, one map per letter in turn. feed splits the block
 * into lone bytes and two-byte pairs, and pair replaces those that are letters of the alphabet.
 * The held byte and the place in the period carry over between calls, so blocks must come in text
 * order, with finish after the last.
 */
#include "letter_stream.h"

#include <utility>

namespace {

// Every Russian letter is two bytes in UTF-8, led by D0 or D1.
bool leadsLetter(unsigned char byte) {
    return byte == 0xD0 || byte == 0xD1;
}

}  // namespace

LetterStream::LetterStream(std::vector<LetterMap> maps, Alphabet alphabet)
    : maps_(std::move(maps)), alphabet_(alphabet) {}

LetterStream LetterStream::deciphering(const CipherKey& key) {
    return {decipheringMaps(key), alphabetOf(key)};
}

LetterStream LetterStream::enciphering(const CipherKey& key) {
    return {encipheringMaps(key), alphabetOf(key)};
}

void LetterStream::pair(unsigned char lead, unsigned char next, std::string& out) {
    // D0 90 gives 0x10 << 6 | 0x10 = 0x410, the letter А.
    const char32_t codePoint = (char32_t{lead} & 0x1F) << 6 | (char32_t{next} & 0x3F);
    const std::uint8_t letter = (next & 0xC0) == 0x80 ? letterOfCodePoint(codePoint) : kNotALetter;
    const std::uint8_t index =
        letter == kNotALetter ? kWordBreak : alphabetIndexOfFolded(kLetters[letter].folded);
    // Such a pair leaves place_ alone: only letters of the alphabet use up a step of the period.
    if (!isCipherLetter(index, alphabet_)) {
        out.push_back(static_cast<char>(lead));
        out.push_back(static_cast<char>(next));
        return;
    }
    const std::uint8_t mapped = maps_[place_][index];
    // With three maps the places run 0, 1, 2, 0; maps_ must not be empty.
    place_ = place_ + 1 == maps_.size() ? 0 : place_ + 1;
    const Utf8Letter bytes =
        utf8Of(kLetters[letterOfAlphabetIndex(mapped, kLetters[letter].upperCase)]);
    out.append(bytes.data(), bytes.size());
}

void LetterStream::feed(std::string_view block, std::string& out) {
    // One byte more than the block, for the lead byte that may be held from the last one.
    out.reserve(out.size() + block.size() + 1);
    std::size_t i = 0;
    // An empty block must leave the held byte waiting.
    if (held_ >= 0 && !block.empty()) {
        const auto lead = static_cast<unsigned char>(held_);
        held_ = -1;
        const auto next = static_cast<unsigned char>(block[0]);
        if ((next & 0xC0) == 0x80) {
            pair(lead, next, out);
            i = 1;
        } else {
            // block[0] is not consumed here, since it may itself lead a letter.
            out.push_back(static_cast<char>(lead));
        }
    }
    while (i < block.size()) {
        const auto byte = static_cast<unsigned char>(block[i]);
        if (!leadsLetter(byte)) {
            out.push_back(block[i]);
            ++i;
        } else if (i + 1 == block.size()) {
            held_ = byte;
            ++i;
        } else {
            const auto next = static_cast<unsigned char>(block[i + 1]);
            if ((next & 0xC0) == 0x80) {
                pair(byte, next, out);
                i += 2;
            } else {
                // Only the lead goes out: in D0 D0 90 the second D0 still starts a letter.
                out.push_back(block[i]);
                ++i;
            }
        }
    }
}

// place_ is not reset, so a text that starts at the key's beginning needs a new object.
void LetterStream::finish(std::string& out) {
    if (held_ >= 0) {
        out.push_back(static_cast<char>(held_));
        held_ = -1;
    }
}
