// Where the console's text is UTF-8 whatever the locale: on Windows, whose
// console is sent UTF-16 made from it, and on the page.
#include "translation.h"

std::size_t charactersIn(std::string_view text) {
    std::size_t characters = 0;
    for (const char unit : text) {
        characters += (static_cast<unsigned char>(unit) & 0xC0) != 0x80;  // not a continuation
    }
    return characters;
}
