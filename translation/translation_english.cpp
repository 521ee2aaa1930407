// Where no catalogue was built (no msgfmt): the English texts as they are.
#include "translation.h"

void setUpTranslation() {}

std::string translated(const char* english) {
    return english;
}

std::string translatedPlural(const char* one, const char* many, unsigned long count) {
    return count == 1 ? one : many;
}
