#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "embedded_catalogue.h"
#include "message_catalogue.h"
#include "translation.h"

// The Russian catalogue, compiled in (embed_binary.cmake): no file beside
// the program to lose.
extern const std::size_t kRussianCatalogueSize;
extern const std::uint8_t kRussianCatalogue[];

namespace {

// Its texts are UTF-8, the console's encoding in this program's terms.
const MessageCatalogue* catalogue() {
    static const std::optional<MessageCatalogue> russian =
        userReadsRussian() ? std::optional<MessageCatalogue>(
                                 std::in_place, std::span(kRussianCatalogue, kRussianCatalogueSize))
                           : std::nullopt;
    return russian ? &*russian : nullptr;
}

}  // namespace

void setUpTranslation() {}

std::string translated(const char* english) {
    if (const MessageCatalogue* russian = catalogue()) {
        if (const auto text = russian->find(english)) {
            return std::string(*text);
        }
    }
    return english;
}

std::string translatedPlural(const char* one, const char* many, unsigned long count) {
    if (const MessageCatalogue* russian = catalogue()) {
        if (const auto text = russian->findPlural(one, count)) {
            return std::string(*text);
        }
    }
    return count == 1 ? one : many;
}
