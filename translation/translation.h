// The program's own English texts in the user's language, where a catalogue
// has them: chosen as gettext chooses (LANGUAGE, LC_ALL, LC_MESSAGES, LANG),
// English for C, POSIX and English locales. A translated text is in the
// console's encoding, like a file name as given or the system's reasons, and
// is written as they are (writeVerbatim).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

// The catalogue's name, which is also the program's.
inline constexpr const char* kTextDomain = "letterfreq";

// Marks a text that is translated later, where it is used (the option
// table's help); xgettext finds it by this name.
constexpr const char* markedForTranslation(const char* english) {
    return english;
}

// Takes the user's language and the console's encoding from the locale.
// Nothing is read until the first text is translated.
void setUpTranslation();

std::string translated(const char* english);

// The form for `count` things: Russian has three (1 файл, 2 файла, 5 файлов).
std::string translatedPlural(const char* one, const char* many, unsigned long count);

// `text` with each %s replaced by the next of `values`, in order.
std::string filledIn(std::string_view text, std::initializer_list<std::string_view> values);

// `text` as a message quotes a name or an argument given: 'x' in English,
// «x» in Russian.
std::string quoted(std::string_view text);

// How many characters `text`, in the console's encoding, shows.
std::size_t charactersIn(std::string_view text);
