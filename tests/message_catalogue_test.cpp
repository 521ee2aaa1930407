// The compiled-in catalogue's reader (the Windows build's) against the C
// library's gettext on the same .mo: the same translations, the same plural
// form for every count, and nothing read past the end of a damaged one.
#include "message_catalogue.h"

#include <gtest/gtest.h>
#include <libintl.h>
#include <locale.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string kLocaleFolder = LETTERFREQ_LOCALE_FOLDER;

std::vector<std::uint8_t> russianCatalogue() {
    std::ifstream in(kLocaleFolder + "/ru/LC_MESSAGES/letterfreq.mo", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The C library's answers in a Russian UTF-8 locale, on this thread alone.
class RussianGettext {
  public:
    RussianGettext() : russian_(newlocale(LC_ALL_MASK, "ru_RU.UTF-8", nullptr)) {
        if (russian_ != nullptr) {
            previous_ = uselocale(russian_);
            bindtextdomain("letterfreq", kLocaleFolder.c_str());
        }
    }
    ~RussianGettext() {
        if (russian_ != nullptr) {
            uselocale(previous_);
            freelocale(russian_);
        }
    }
    RussianGettext(const RussianGettext&) = delete;
    RussianGettext& operator=(const RussianGettext&) = delete;

    bool usable() const { return russian_ != nullptr && std::getenv("LANGUAGE") == nullptr; }

  private:
    locale_t russian_;
    locale_t previous_ = nullptr;
};

TEST(MessageCatalogue, TranslatesAsGettextDoes) {
    const std::vector<std::uint8_t> bytes = russianCatalogue();
    if (bytes.empty()) {
        GTEST_SKIP() << "no catalogue built (msgfmt)";
    }
    const RussianGettext gettext;
    if (!gettext.usable()) {
        GTEST_SKIP() << "no locale ru_RU.UTF-8, or LANGUAGE set";
    }
    const MessageCatalogue catalogue(bytes);
    for (const char* english :
         {"write error", "Valid arguments are:", "B", "TiB",
          "Usage: letterfreq [OPTION]... [FILE]...\n",
          "Try 'letterfreq --help' for more information.", "invalid argument '%s' for '--%s'"}) {
        const std::string expected = dgettext("letterfreq", english);
        ASSERT_NE(expected, english) << "gettext found no translation";
        EXPECT_EQ(catalogue.find(english), expected) << english;
    }
    const char* one = "%d symbolic link not followed (--follow follows them)";
    const char* many = "%d symbolic links not followed (--follow follows them)";
    for (unsigned long count = 0; count <= 250; ++count) {
        EXPECT_EQ(catalogue.findPlural(one, count), dngettext("letterfreq", one, many, count))
            << count;
    }
}

TEST(MessageCatalogue, FindsNothingItLacks) {
    const std::vector<std::uint8_t> bytes = russianCatalogue();
    if (bytes.empty()) {
        GTEST_SKIP() << "no catalogue built (msgfmt)";
    }
    const MessageCatalogue catalogue(bytes);
    for (const char* english : {"", "write erro", "write error ", "zzz", "%s"}) {
        EXPECT_EQ(catalogue.find(english), std::nullopt) << english;
    }
    EXPECT_EQ(catalogue.find("write error"), "ошибка записи");
}

TEST(MessageCatalogue, ReadsNothingPastTheEndOfADamagedOne) {
    const std::vector<std::uint8_t> bytes = russianCatalogue();
    if (bytes.empty()) {
        GTEST_SKIP() << "no catalogue built (msgfmt)";
    }
    // Cut anywhere, it finds the message whole or not at all (each cut in
    // memory of its own, so that a read past its end is one for a sanitizer).
    for (std::size_t size = 0; size < bytes.size(); size += 7) {
        const std::vector<std::uint8_t> kept(bytes.begin(),
                                             bytes.begin() + static_cast<std::ptrdiff_t>(size));
        const MessageCatalogue cut(kept);
        const auto found = cut.find("write error");
        EXPECT_TRUE(!found || *found == "ошибка записи") << size;
        if (size < 28) {
            EXPECT_EQ(found, std::nullopt) << size;
        }
    }
    std::vector<std::uint8_t> wrongMagic = bytes;
    wrongMagic[0] ^= 1;
    EXPECT_EQ(MessageCatalogue(wrongMagic).find("write error"), std::nullopt);
}

TEST(MessageCatalogue, RussianPluralForms) {
    // (count, form): файл, файла, файлов.
    const std::vector<std::pair<unsigned long, std::size_t>> cases = {
        {0, 2},   {1, 0},   {2, 1},    {4, 1},    {5, 2},    {11, 2},
        {12, 2},  {14, 2},  {21, 0},   {22, 1},   {25, 2},   {101, 0},
        {111, 2}, {112, 2}, {1001, 0}, {1024, 1}, {1011, 2}, {4294967295UL, 2}};
    for (const auto& [count, form] : cases) {
        EXPECT_EQ(russianPluralForm(count), form) << count;
    }
}

}  // namespace
