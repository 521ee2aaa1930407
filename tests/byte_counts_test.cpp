#include "byte_counts.h"

#include <gtest/gtest.h>

#include "reference.h"

#include <random>
#include <string>

namespace {

ByteCounts countBytes(std::string_view text) {
    ByteCounter counter;
    counter.add(text);
    return counter.counts();
}

// Texts past the size at which the fast count changes method, each shaped to
// hit one of its paths: random bytes, runs of one repeated chunk, a single
// repeated byte, a short period, and an odd tail.
TEST(ByteCounts, FastCountAgreesWithTheReference) {
    std::mt19937 random(7);
    std::vector<std::string> texts;

    std::string noise((1 << 20) + 13, ' ');
    for (char& c : noise) {
        c = static_cast<char>(random());
    }
    texts.push_back(noise);

    std::string runs;
    while (runs.size() < (3 << 20)) {
        std::string chunk(16, ' ');
        for (char& c : chunk) {
            c = static_cast<char>(0xE0 + random() % 4);
        }
        for (auto times = random() % 50; times > 0; --times) {
            runs += chunk;
        }
        runs.push_back(static_cast<char>(random()));  // shifts the chunks off their grid
    }
    texts.push_back(runs);

    texts.emplace_back((2 << 20) + 7, '\0');
    std::string period;
    while (period.size() < (1 << 20) + 5) {
        period += "\xE0\xE1\r";
    }
    texts.push_back(period);

    for (const std::string& text : texts) {
        EXPECT_EQ(countBytes(text), countBytesReference(text)) << text.size();
        const std::string_view tail = std::string_view(text).substr(3);
        EXPECT_EQ(countBytes(tail), countBytesReference(tail)) << text.size();
    }
}

TEST(ByteCounts, SmallTextsAndEmpty) {
    EXPECT_EQ(countBytes(std::string_view()), ByteCounts{});
    const ByteCounts counts = countBytes(std::string_view("\xE0\xE0\xFF"));
    EXPECT_EQ(counts[0xE0], 2u);
    EXPECT_EQ(counts[0xFF], 1u);
}

}  // namespace
