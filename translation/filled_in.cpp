/*
 * Builds messages from templates with %s marks. The search goes on behind each mark in the
 * template, never in the inserted value, so a %s inside a file name stays as it is.
 */
#include "translation.h"

std::string filledIn(std::string_view text, std::initializer_list<std::string_view> values) {
    std::string filled;
    const std::string_view* next = values.begin();
    while (!text.empty()) {
        const std::size_t mark = text.find("%s");
        filled += text.substr(0, mark);
        if (mark == std::string_view::npos) {
            break;
        }
        // A mark with no value left is dropped, and values beyond the last mark are ignored.
        if (next != values.end()) {
            filled += *next++;
        }
        text.remove_prefix(mark + 2);
    }
    return filled;
}

std::string quoted(std::string_view text) {
    // TRANSLATORS: the quotes around a name or an argument in any message.
    return filledIn(translated("'%s'"), {text});
}
