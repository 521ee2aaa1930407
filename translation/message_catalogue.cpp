/*
 * Finds translations in a .mo catalogue held in memory. The constructor checks the header and that
 * both tables fit; if not, it empties the bytes and the count stays 0, so each search ends at once
 * with nothing. A lookup finds the key's index in the originals and takes the string at the same
 * index in the translations. Results are views into the caller's bytes, which must outlive them.
 */
#include "message_catalogue.h"

#include <algorithm>
#include <cstring>

namespace {

// The first word as it reads when the catalogue has this machine's byte order, and when it has the
// opposite one.
constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kMagicSwapped = 0xde120495;

std::uint32_t swapped(std::uint32_t value) {
    return (value >> 24) | ((value >> 8) & 0xff00) | ((value << 8) & 0xff0000) | (value << 24);
}

// A message's key ends at its first NUL: a plural one holds "one\0many".
std::string_view key(std::string_view original) {
    // Without a NUL, find gives npos and the minimum is the whole length.
    return original.substr(0, std::min(original.find('\0'), original.size()));
}

}  // namespace

MessageCatalogue::MessageCatalogue(std::span<const std::uint8_t> bytes) : bytes_(bytes) {
    // Read while swapped_ is still false, so the raw value shows the byte order. The flag must be
    // set before the other header words are read.
    const std::optional<std::uint32_t> magic = word(0);
    if (!magic || (*magic != kMagic && *magic != kMagicSwapped)) {
        bytes_ = {};
        return;
    }
    swapped_ = *magic == kMagicSwapped;
    const auto count = word(8);
    const auto originals = word(12);
    const auto translations = word(16);
    // Both tables of (length, offset) pairs lie within the bytes.
    const auto fits = [&](std::uint32_t table) {
        // In 64 bits the product can't wrap: a count of 0x20000000 times 8 would be 0 in 32 bits,
        // and would pass.
        return std::uint64_t{table} + std::uint64_t{*count} * 8 <= bytes_.size();
    };
    // The presence tests come first because fits dereferences the count.
    if (!count || !originals || !translations || !fits(*originals) || !fits(*translations)) {
        bytes_ = {};
        return;
    }
    count_ = *count;
    originals_ = *originals;
    translations_ = *translations;
}

std::optional<std::uint32_t> MessageCatalogue::word(std::size_t offset) const {
    if (offset + 4 > bytes_.size()) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    // Copied rather than read through a cast pointer, since the offset need not be aligned.
    std::memcpy(&value, bytes_.data() + offset, sizeof value);
    return swapped_ ? swapped(value) : value;
}

std::optional<std::string_view> MessageCatalogue::stringAt(std::size_t table,
                                                           std::uint32_t index) const {
    const auto length = word(table + std::size_t{index} * 8);
    const auto offset = word(table + std::size_t{index} * 8 + 4);
    // Each string's own bounds are checked here, at lookup, as the constructor checks only the
    // tables. The sum is taken in 64 bits so that it can't wrap.
    if (!length || !offset || std::uint64_t{*offset} + *length > bytes_.size()) {
        return std::nullopt;
    }
    return std::string_view(reinterpret_cast<const char*>(bytes_.data()) + *offset, *length);
}

// msgfmt sorts the originals by their keys: a binary search finds one.
std::optional<std::uint32_t> MessageCatalogue::indexOf(std::string_view english) const {
    std::uint32_t low = 0;
    std::uint32_t high = count_;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        const std::optional<std::string_view> original = stringAt(originals_, middle);
        // A damaged entry gives no order to go by, so the search gives up.
        if (!original) {
            return std::nullopt;
        }
        // Compares bytes as unsigned values, so keys beyond ASCII keep the order of the sorted
        // table.
        const int order = key(*original).compare(english);
        if (order == 0) {
            return middle;
        }
        if (order < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> MessageCatalogue::find(std::string_view english) const {
    // A count of 1 takes form 0, the first string, which is also the only one of a singular
    // message.
    return findPlural(english, 1);
}

std::optional<std::string_view> MessageCatalogue::findPlural(std::string_view one,
                                                             unsigned long count) const {
    if (one.empty()) {
        return std::nullopt;  // the empty key is the catalogue's header, no message
    }
    const std::optional<std::uint32_t> index = indexOf(one);
    if (!index) {
        return std::nullopt;
    }
    std::optional<std::string_view> forms = stringAt(translations_, *index);
    if (!forms) {
        return std::nullopt;
    }
    // The forms follow each other, each ended by a NUL; a singular message has one.
    for (std::size_t form = russianPluralForm(count); form > 0; --form) {
        // Each round drops one form: for a count of 5, form 2, "файл" and "файла" go and "файлов"
        // is left.
        const std::size_t end = forms->find('\0');
        if (end == std::string_view::npos) {
            return key(*forms);  // fewer forms than Russian has: the last there is
        }
        forms->remove_prefix(end + 1);
    }
    return key(*forms);
}

std::size_t russianPluralForm(unsigned long count) {
    // 21 and 101 pass; 11 and 111 don't, and fall through to form 2.
    if (count % 10 == 1 && count % 100 != 11) {
        return 0;
    }
    // 22 and 102 take this form; 12 to 14 and 112 to 114 are kept out by the test on the last two
    // digits.
    if (count % 10 >= 2 && count % 10 <= 4 && (count % 100 < 10 || count % 100 >= 20)) {
        return 1;
    }
    return 2;
}
