#include "embedded_catalogue.h"

// The page is Russian (index.html's lang), whatever the browser's language:
// the module's reasons are shown among its words.
bool userReadsRussian() {
    return true;
}
