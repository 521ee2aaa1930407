// A compiled gettext catalogue (.mo) read in place: for a program that
// carries its catalogue inside itself (Windows) rather than asking the C
// library for one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

class MessageCatalogue {
  public:
    // Holds no message where `bytes` are no catalogue, or a damaged one.
    explicit MessageCatalogue(std::span<const std::uint8_t> bytes);

    // The translation of `english`; nothing where the catalogue lacks it.
    std::optional<std::string_view> find(std::string_view english) const;
    // The form for `count` of the message whose singular is `one`.
    std::optional<std::string_view> findPlural(std::string_view one, unsigned long count) const;

  private:
    std::optional<std::string_view> stringAt(std::size_t table, std::uint32_t index) const;
    std::optional<std::uint32_t> indexOf(std::string_view english) const;
    std::optional<std::uint32_t> word(std::size_t offset) const;

    std::span<const std::uint8_t> bytes_;
    bool swapped_ = false;
    std::uint32_t count_ = 0;
    std::uint32_t originals_ = 0;
    std::uint32_t translations_ = 0;
};

// Which of Russian's three forms a count takes: 0 for 1, 21, 101 (файл),
// 1 for 2 to 4, 22 to 24 (файла), 2 for the rest and 11 to 14 (файлов).
std::size_t russianPluralForm(unsigned long count);
