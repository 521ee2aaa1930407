/*
 * Words the refusals by filling values into translated templates, and leaves the throwing to the
 * callers. Names and values that can be long or hold control characters go through `shown` first;
 * `missing`, `notACount` and `wrongKind` put their key in as it is passed.
 */
#include "document_reasons.h"

#include <cstdint>

#include "control_characters.h"
#include "translation.h"

namespace {

// Gives the untranslated words, only marked for the catalogue; `wrongKind` translates them. The
// switch has no default, and the empty string after it serves a value outside the enum.
const char* kindWords(ValueKind kind) {
    switch (kind) {
        case ValueKind::object:
            return markedForTranslation("an object");
        case ValueKind::array:
            return markedForTranslation("an array");
        case ValueKind::string:
            return markedForTranslation("a string");
        case ValueKind::number:
            return markedForTranslation("a number");
        case ValueKind::null:
            return markedForTranslation("null");
        case ValueKind::boolean:
            return markedForTranslation("true or false");
        case ValueKind::binary:
            return markedForTranslation("binary");
    }
    return "";
}

}  // namespace

namespace reasons {

std::string shown(std::string_view text) {
    constexpr std::size_t kLongest = 64;
    if (text.size() <= kLongest) {
        return controlsEscaped(text);
    }
    std::size_t end = kLongest;
    // Steps back while the first byte left out is a UTF-8 continuation byte (10xxxxxx). For a
    // two-byte letter at bytes 63 and 64, `end` goes from 64 to 63 and the whole letter is left
    // out. `text[end]` exists, as the text is longer than 64 bytes here.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;  // not inside a character
    }
    // Escaped after the cut, so that no escape is split; the result can therefore be longer than
    // 64 bytes.
    return controlsEscaped(text.substr(0, end)) + "...";
}

std::string twice(std::string_view name) {
    return filledIn(translated("\"%s\" twice"), {shown(name)});
}

std::string unknownKey(std::string_view key) {
    return filledIn(translated("\"%s\", a key that letterfreq does not write"), {shown(key)});
}

std::string solvedCipher() {
    return translated("a solved cipher, which has no counts");
}

std::string missing(std::string_view key) {
    return filledIn(translated("no \"%s\""), {key});
}

std::string notAnEncoding(std::string_view key, std::string_view value) {
    return filledIn(translated("\"%s\" is \"%s\", not an encoding that letterfreq writes"),
                    {key, shown(value)});
}

std::string notACount(std::string_view key) {
    return filledIn(translated("\"%s\" is not a count (a whole number of 0 to %s)"),
                    {key, std::to_string(UINT64_MAX)});
}

std::string wrongKind(std::string_view key, ValueKind kind) {
    // Translated by itself before it is placed, since the sentence around it is a separate
    // catalogue entry.
    const std::string words = translated(kindWords(kind));
    return key.empty()
               // TRANSLATORS: the second %s is a kind of value, such as "an object".
               ? filledIn(translated("a value is %s, which letterfreq does not write there"),
                          {words})
               : filledIn(translated("\"%s\" is %s, which letterfreq does not write there"),
                          {key, words});
}

std::string notJson(std::uint64_t position) {
    return filledIn(translated("not JSON (at byte %s)"), {std::to_string(position)});
}

std::string stringTooLong(std::uint64_t position) {
    return filledIn(translated("a string longer than letterfreq writes (at byte %s)"),
                    {std::to_string(position)});
}

std::string cutShort() {
    return translated("JSON cut off before its end");
}

std::string numberTooLarge(std::uint64_t position) {
    return filledIn(translated("a number too large to read (at byte %s)"),
                    {std::to_string(position)});
}

std::string notLetterfreqJson(std::string_view filesKey) {
    return filledIn(translated("not letterfreq's JSON (no \"%s\")"), {filesKey});
}

}  // namespace reasons
