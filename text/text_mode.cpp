/*
 * Applies the text-mode rules to text that arrives in blocks, carrying what a block's end leaves
 * open into the next call. decode() writes the converted bytes and withholds a last CR until its
 * successor is seen; view() copies nothing, lets a last CR count and takes it back later. Both
 * ignore further blocks once ended_ is set.
 */
#include "text_mode.h"

#include <cstring>

TextModeView TextModeDecoder::view(std::span<const char> block) {
    if (ended_) {
        return {};
    }
    const TextEnd text = countCrBeforeLfToEnd(block);
    if (text.end < block.size()) {
        block = block.first(text.end);
        ended_ = true;
    }
    std::int64_t change = 0;
    // decode() withheld this CR, so it adds one unless an LF opens this block; the end of the text
    // also proves it lone.
    if (crHeld_ && (!block.empty() || ended_)) {
        crHeld_ = false;
        change += block.empty() || block.front() != kLf ? 1 : 0;
    }
    // For "a CR" then "LF b" the changes are 0 and -1: 2 + 2 - 1 = 3 characters.
    if (crCounted_ && !block.empty()) {
        change -= block.front() == kLf ? 1 : 0;
    }
    // An empty block that ends nothing leaves the CR waiting.
    if (!block.empty() || ended_) {
        crCounted_ = !ended_ && !block.empty() && block.back() == kCr;
    }
    change -= static_cast<std::int64_t>(text.pairs);
    return {block, change};
}

std::size_t TextModeDecoder::decode(std::span<const char> block, char* out) {
    if (ended_) {
        return 0;
    }
    if (unitWidth_ == 2) {
        return decodeUnits(block, out);
    }
    if (const void* end = std::memchr(block.data(), kEndOfText, block.size())) {
        block = block.first(static_cast<std::size_t>(static_cast<const char*>(end) - block.data()));
        ended_ = true;
    }
    std::size_t written = 0;
    if (crHeld_ && (!block.empty() || ended_)) {
        crHeld_ = false;
        if (block.empty() || block.front() != kLf) {
            out[written++] = kCr;
        }
    }
    // Once the text has ended, a last CR has no successor to wait for and stays in the block.
    if (!ended_ && !block.empty() && block.back() == kCr) {
        crHeld_ = true;  // its successor is in the next block
        block = block.first(block.size() - 1);
    }
    return written + dropCrBeforeLf(block, out + written);
}

std::size_t TextModeDecoder::finish(char* out) {
    std::size_t written = 0;
    // The CR unit was read before any odd byte, so it goes out first: 3 bytes at most.
    if (crHeld_) {
        crHeld_ = false;
        if (unitWidth_ == 2) {
            out[written++] = bigEndian_ ? '\0' : kCr;
            out[written++] = bigEndian_ ? kCr : '\0';
        } else {
            out[written++] = kCr;
        }
    }
    if (byteHeld_ && !ended_) {
        byteHeld_ = false;
        out[written++] = heldByte_;  // half a unit: the counter's to judge
    }
    return written;
}

// UTF-16, a unit at a time: rare enough that no vector path is needed.
std::size_t TextModeDecoder::decodeUnits(std::span<const char> block, char* out) {
    std::size_t written = 0;
    for (const char byte : block) {
        if (!byteHeld_) {
            heldByte_ = byte;
            byteHeld_ = true;
            continue;
        }
        byteHeld_ = false;
        const unsigned first = static_cast<unsigned char>(heldByte_);
        const unsigned second = static_cast<unsigned char>(byte);
        // Whole units are compared, so little-endian 0D 04 is 0x040D, not a CR.
        const unsigned unit = bigEndian_ ? (first << 8 | second) : (second << 8 | first);
        // CR CR LF gives CR LF: the second CR releases the first and is held itself, then the LF
        // drops it.
        if (crHeld_) {
            crHeld_ = false;
            if (unit != static_cast<unsigned>(kLf)) {
                out[written++] = bigEndian_ ? '\0' : kCr;
                out[written++] = bigEndian_ ? kCr : '\0';
            }
        }
        if (unit == static_cast<unsigned>(kEndOfText)) {
            ended_ = true;
            return written;
        }
        if (unit == static_cast<unsigned>(kCr)) {
            crHeld_ = true;
            continue;
        }
        out[written++] = heldByte_;
        out[written++] = byte;
    }
    return written;
}
