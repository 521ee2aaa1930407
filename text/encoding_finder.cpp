/*
 * Gathers the start of a text until its encoding can be told. offer passes over wholly plain
 * chunks, then fills the window; decide runs when that is full, or from finish.
 */
#include "encoding_finder.h"

#include <algorithm>

// Known at once where an encoding is given without unlessDecisive; offer then takes no bytes.
EncodingFinder::EncodingFinder(EncodingChoice choice)
    : choice_(choice), encoding_(choice.unlessDecisive ? std::nullopt : choice.given) {}

bool EncodingFinder::offer(std::span<const char> chunk) {
    if (known()) {
        return true;
    }
    std::size_t from = 0;
    if (!windowStart_) {
        const std::size_t start = detectionStart(chunk);
        if (start == chunk.size()) {
            plainBytes_ += chunk.size();
            offered_ += chunk.size();
            return false;
        }
        // A first telling byte at offset 5 starts the window at 4.
        from = start & ~std::size_t{1};  // UTF-16 units start at even offsets
        windowStart_ = offered_ + from;
        window_.reserve(kDetectionWindow);
    }
    const std::size_t taken = std::min(chunk.size() - from, kDetectionWindow - window_.size());
    window_.insert(window_.end(), chunk.begin() + static_cast<std::ptrdiff_t>(from),
                   chunk.begin() + static_cast<std::ptrdiff_t>(from + taken));
    offered_ += chunk.size();
    if (window_.size() == kDetectionWindow) {
        decide();
    }
    return known();
}

void EncodingFinder::finish() {
    if (!known()) {
        decide();
    }
}

void EncodingFinder::decide() {
    // A wholly plain text never sets windowStart_ and is decided on an empty window.
    const bool atTextStart = windowStart_.value_or(0) == 0;
    encoding_ = choice_.given ? decisiveEncoding(window_, atTextStart).value_or(*choice_.given)
                : choice_.ciphertext ? detectCiphertextEncoding(window_, atTextStart)
                                     : detectEncoding(window_, atTextStart);
    // Assigning a fresh vector lets go of the window's memory, which clear() would keep.
    window_ = {};
}
