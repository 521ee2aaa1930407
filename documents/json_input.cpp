/*
 * Hands JSON to its reader a block at a time, shortening long runs of blanks outside strings and
 * refusing overlong strings. Dropped blanks shift the reader's positions, so `inputPosition` turns
 * them back into the input's, for the block now held.
 */
#include "json_input.h"

#include <algorithm>
#include <iterator>

#include "document_reasons.h"
#include "json_reader.h"

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

JsonInput::int_type JsonInput::underflow() {
    given_ += static_cast<std::uint64_t>(egptr() - eback());
    for (;;) {
        if (!dropped_.empty()) {
            // The running total outlives the list, which describes the current block alone.
            droppedBefore_ = dropped_.back().total;
            dropped_.clear();
        }
        const std::size_t got = input_.read(block_);
        if (got == 0) {
            ended_ = true;
            setg(block_.data(), block_.data(), block_.data());
            return traits_type::eof();
        }
        if (const std::size_t kept = keptOf(got); kept > 0) {
            setg(block_.data(), block_.data(), block_.data() + kept);
            return traits_type::to_int_type(block_[0]);
        }
        // Blanks alone, all dropped: the next block.
    }
}

std::size_t JsonInput::keptOf(std::size_t got) {
    // Strings are kept whole: a blank there is the text's. The state goes
    // on from block to block.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < got; ++i) {
        const char c = block_[i];
        if (inString_) {
            // Uses `escaped_` as the previous byte left it, so this line must precede the next:
            // the quote in `\"` does not end the string, but the one after `\\` does.
            inString_ = escaped_ || c != '"';
            escaped_ = !escaped_ && c == '\\';
            if (++stringBytes_ > kLongestString) {
                throw BadDocument{reasons::stringTooLong(read_ + i + 1)};
            }
        } else if (isBlank(c)) {
            if (++blanks_ > kBlanksKept) {
                const std::uint64_t at = given_ + kept;
                if (dropped_.empty() || dropped_.back().at != at) {
                    dropped_.push_back(
                        {at, dropped_.empty() ? droppedBefore_ : dropped_.back().total});
                }
                ++dropped_.back().total;
                continue;
            }
        } else {
            blanks_ = 0;
            inString_ = c == '"';
            stringBytes_ = 0;
        }
        // Compacts in place; `kept` never passes `i`, so no unread byte is overwritten.
        block_[kept++] = c;
    }
    read_ += got;
    return kept;
}

std::uint64_t JsonInput::inputPosition(std::uint64_t given) const {
    if (given == 0) {
        return 0;
    }
    // The character at `given` (from 1) follows what was dropped before it.
    const auto after =
        std::upper_bound(dropped_.begin(), dropped_.end(), given - 1,
                         [](std::uint64_t at, const Dropped& dropped) { return at < dropped.at; });
    // With 3 blanks dropped after 4 given characters, character 5 is byte 8 of the input.
    return given + (after == dropped_.begin() ? droppedBefore_ : std::prev(after)->total);
}
