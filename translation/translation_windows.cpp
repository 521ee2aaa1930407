#include <windows.h>

#include "embedded_catalogue.h"

// The user's interface language chooses, as Windows programs have it.
bool userReadsRussian() {
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN;
}
