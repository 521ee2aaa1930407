// The detector's two questions of a text's UTF-8 reading, answered early,
// against the whole reading: random mixtures of single-byte Russian,
// UTF-8 letters, written U+FFFD and broken sequences across the slices
// read between two looks; and the texts that an answer given too soon
// would get wrong.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "encoding_detector.h"
#include "utf8_reading.h"

namespace {

const std::string kUtf8Letter = "\xD0\xB6";   // ж
const std::string kWritten = "\xEF\xBF\xBD";  // U+FFFD written in the text
const std::string kWindowsLetter = "\xE0";    // а in Windows-1251: a lone three-byte lead
const std::string kEmDash = "\xE2\x80\x94";   // multibyte, no letter

std::string times(const std::string& text, std::size_t count) {
    std::string all;
    for (std::size_t i = 0; i < count; ++i) {
        all += text;
    }
    return all;
}

bool beyondDoubt(const Utf8Reading& reading) {
    return reading.illFormed == 0 && reading.letters >= kDecisiveLetters;
}

TEST(Utf8Reading, EarlyAnswersAreTheWholeReadings) {
    std::mt19937 random(20261225);
    const std::string pieces[] = {kUtf8Letter, kWritten, kWindowsLetter, kEmDash,    " ",
                                  "\xD0",      "\x80",   "\xF0\x9F",     "\xC3\xA9", "\xC1\xBF"};
    std::size_t utf8 = 0;
    std::size_t doubtless = 0;
    constexpr std::size_t kTexts = 400;
    for (std::size_t n = 0; n < kTexts; ++n) {
        // Each text its own mixture, from nearly all one piece to an even mix.
        // Three kinds of text in turn: clean UTF-8, UTF-8 with strays near
        // the limits, and single-byte text with some UTF-8 in it; each its
        // own mixture.
        const auto weight = [&](unsigned most) { return static_cast<double>(random() % most); };
        const double stray = n % 3 == 0 ? 0 : n % 3 == 1 ? weight(60) : 500 + weight(1000);
        std::discrete_distribution<std::size_t> piece(
            {1000, weight(20), stray, weight(50), 300 + weight(300), stray * weight(4) / 8,
             stray * weight(4) / 8, stray * weight(2) / 8, weight(5), stray * weight(2) / 8});
        const std::size_t size = random() % 70000;
        std::string text;
        while (text.size() < size) {
            text += pieces[piece(random)];
        }
        const Utf8Reading whole = readAsUtf8(text);
        ASSERT_EQ(readsLikeUtf8(text), looksLikeUtf8(whole)) << "text " << n;
        ASSERT_EQ(readsAsUtf8BeyondDoubt(text, kDecisiveLetters), beyondDoubt(whole))
            << "text " << n;
        utf8 += looksLikeUtf8(whole) ? 1 : 0;
        doubtless += beyondDoubt(whole) ? 1 : 0;
    }
    // Both answers of both questions came up often enough to have been tested.
    EXPECT_GT(utf8, kTexts / 10);
    EXPECT_LT(utf8, kTexts - kTexts / 10);
    EXPECT_GT(doubtless, kTexts / 20);
}

TEST(Utf8Reading, WhatComesLaterCanStillDecide) {
    struct Case {
        const char* what;
        std::string text;
        bool looksLikeUtf8;
        bool beyondDoubt;
    };
    const Case cases[] = {
        // A thousand stray bytes first, then thirty thousand UTF-8 letters:
        // sixteen well-formed characters to each stray one in the end.
        {"stray bytes before the letters",
         times(kWindowsLetter + " ", 1000) + times(kUtf8Letter, 30000), true, false},
        // Too few characters after them for the first rule, enough letters
        // for the second: four to each stray byte.
        {"stray bytes before enough letters",
         times(kWindowsLetter + " ", 1000) + times(kUtf8Letter, 10000), true, false},
        // The same strays, but too few letters after them.
        {"too few letters after the strays",
         times(kWindowsLetter + " ", 1000) + times(kUtf8Letter, 3000), false, false},
        // Written U+FFFD read as ill-formed until the end, where they count
        // back: UTF-8 beyond doubt.
        {"written U+FFFD first", times(kWritten, 3000) + times(kUtf8Letter, 10), true, true},
        {"letters only at the end", times(" ", 60000) + times(kUtf8Letter, 4), true, true},
        // C1 BF: an overlong form of U+007F, two ill-formed bytes.
        {"an overlong form", times(kUtf8Letter, 100) + "\xC1\xBF", true, false},
        {"a lead cut off by the end", times(kUtf8Letter, 100) + "\xD0", true, true},
        {"one stray byte at the end", times(kUtf8Letter, 30000) + "\x80", true, false},
        {"Windows-1251 alone", times(kWindowsLetter + " ", 30000), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(looksLikeUtf8(readAsUtf8(c.text)), c.looksLikeUtf8);
        EXPECT_EQ(readsLikeUtf8(c.text), c.looksLikeUtf8);
        EXPECT_EQ(readsAsUtf8BeyondDoubt(c.text, kDecisiveLetters), c.beyondDoubt);
    }
}

}  // namespace
