#include "text_mode.h"

#include <gtest/gtest.h>

#include "reference.h"

#include <random>
#include <string>

namespace {

std::string decodeInBlocks(const std::string& file, const std::vector<std::size_t>& blockSizes) {
    TextModeDecoder decoder;
    std::string text(file.size() + 1, '#');
    std::size_t length = 0;
    std::size_t offset = 0;
    for (std::size_t i = 0; offset < file.size(); ++i) {
        const std::size_t size = std::min(blockSizes[i % blockSizes.size()], file.size() - offset);
        length += decoder.decode(std::span(file).subspan(offset, size), text.data() + length);
        offset += size;
    }
    length += decoder.finish(text.data() + length);
    text.resize(length);
    return text;
}

// The text's length as view() tells it, the first `decoded` blocks read
// through decode() as the start of a text is, and the bytes it hands over.
struct Viewed {
    std::size_t characters = 0;
    std::string bytes;
};

Viewed viewInBlocks(const std::string& file, const std::vector<std::size_t>& blockSizes,
                    std::size_t decoded) {
    TextModeDecoder decoder;
    std::string out(file.size() + kTextModeSlack, '#');
    std::int64_t characters = 0;
    std::string bytes;
    std::size_t offset = 0;
    for (std::size_t i = 0; offset < file.size(); ++i) {
        const std::size_t size = std::min(blockSizes[i % blockSizes.size()], file.size() - offset);
        const std::span<const char> block = std::span(file).subspan(offset, size);
        if (i < decoded) {
            const std::size_t written = decoder.decode(block, out.data());
            characters += static_cast<std::int64_t>(written);
            bytes.append(out.data(), written);
        } else {
            const TextModeView view = decoder.view(block);
            characters += static_cast<std::int64_t>(view.bytes.size()) + view.characterChange;
            bytes.append(view.bytes.begin(), view.bytes.end());
        }
        offset += size;
    }
    const std::size_t held = decoder.finish(out.data());
    bytes.append(out.data(), held);
    return {static_cast<std::size_t>(characters) + held, bytes};
}

std::string withoutCr(std::string text) {
    std::erase(text, '\r');
    return text;
}

std::string reference(const std::string& file) {
    const std::vector<char> text = decodeTextModeReference(file);
    return {text.begin(), text.end()};
}

// Random bytes drawn mostly from the characters that the rules care about.
std::string randomFile(std::mt19937& random, std::size_t size, bool withEndOfText) {
    static constexpr char kAlphabet[] = {'\r', '\n', '\r', '\n', 'a', '\xE0', ' ', '\x1A'};
    const std::size_t choices = withEndOfText ? sizeof kAlphabet : sizeof kAlphabet - 1;
    std::string file(size, ' ');
    for (char& c : file) {
        c = kAlphabet[random() % choices];
    }
    return file;
}

struct Case {
    std::string file;
    std::string text;
};

TEST(TextMode, AppliesTheRules) {
    const Case cases[] = {
        {"", ""},
        {"a\r\nb\r\n", "a\nb\n"},
        {"\r", "\r"},  // a lone CR stays, also as the last byte
        {"a\rb", "a\rb"},
        {"\r\r\n", "\r\n"},
        {"\n\r", "\n\r"},
        {"\r\n\r\n\r\n", "\n\n\n"},
        {"ab\x1A"
         "cd",
         "ab"},              // 0x1A ends the text
        {"\r\x1A\n", "\r"},  // the CR before 0x1A has no LF after it
        {"\x1A", ""},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reference(c.file), c.text) << testing::PrintToString(c.file);
        for (std::size_t block = 1; block <= 4; ++block) {
            EXPECT_EQ(decodeInBlocks(c.file, {block}), c.text) << testing::PrintToString(c.file);
        }
    }
}

// Past two AVX2 chunks and their bound, so that each kernel's loop and its
// scalar tail meet every position.
TEST(TextMode, VectorPassDropsCrBeforeLfAtEveryPosition) {
    for (std::size_t size = 2; size <= 140; ++size) {
        for (std::size_t position = 0; position + 1 < size; ++position) {
            for (const char* pair : {"\r\n", "\r\r", "\n\r"}) {
                std::string file(size, '\xE0');
                file[position] = pair[0];
                file[position + 1] = pair[1];
                std::string out(size, '#');
                out.resize(dropCrBeforeLf(file, out.data()));
                EXPECT_EQ(out, reference(file)) << size << " " << position;
                EXPECT_EQ(countCrBeforeLfToEnd(file).pairs, file.size() - reference(file).size())
                    << size << " " << position;
            }
        }
    }
}

// The one pass that finds the end of the text and counts the pairs before
// it, against the text cut at its first 0x1A and its pairs counted one by
// one: random bytes with a 0x1A at every position of sizes past two AVX2
// chunks, and none.
TEST(TextMode, PairsCountedUpToTheEndOfTextAtEveryPosition) {
    std::mt19937 random(20261225);
    for (std::size_t size = 0; size <= 140; ++size) {
        for (std::size_t position = 0; position <= size; ++position) {
            std::string file = randomFile(random, size, false);
            if (position < size) {
                file[position] = '\x1A';
            }
            const std::string text = file.substr(0, position);
            std::size_t pairs = 0;
            for (std::size_t i = 0; i + 1 < text.size(); ++i) {
                pairs += text[i] == '\r' && text[i + 1] == '\n' ? 1 : 0;
            }
            const TextEnd end = countCrBeforeLfToEnd(file);
            ASSERT_EQ(end.end, position) << testing::PrintToString(file);
            ASSERT_EQ(end.pairs, pairs) << testing::PrintToString(file);
        }
    }
}

TEST(TextMode, BlocksAgreeWithTheReferenceOnRandomFiles) {
    std::mt19937 random(20261221);
    for (int round = 0; round < 3000; ++round) {
        const bool withEndOfText = round % 4 == 0;
        const std::string file = randomFile(random, random() % 400, withEndOfText);
        const std::vector<std::size_t> blockSizes = {1 + random() % 70, 1 + random() % 3,
                                                     1 + random() % 200};
        const std::string text = reference(file);
        ASSERT_EQ(decodeInBlocks(file, blockSizes), text)
            << testing::PrintToString(file) << " blocks " << blockSizes[0] << "," << blockSizes[1]
            << "," << blockSizes[2];
        // In place, after none, one or a few blocks decoded: the same
        // characters, and every byte but the dropped CRs.
        const Viewed viewed = viewInBlocks(file, blockSizes, static_cast<std::size_t>(round % 3));
        ASSERT_EQ(viewed.characters, text.size()) << testing::PrintToString(file);
        ASSERT_EQ(withoutCr(viewed.bytes), withoutCr(text)) << testing::PrintToString(file);
    }
}

TEST(TextMode, CrLfSplitAcrossEveryBlockBoundary) {
    for (std::size_t block = 1; block <= 40; ++block) {
        for (std::size_t position = 0; position < 90; ++position) {
            std::string file(100, 'x');
            file[position] = '\r';
            file[position + 1] = '\n';
            ASSERT_EQ(decodeInBlocks(file, {block}), reference(file)) << block << " " << position;
            ASSERT_EQ(viewInBlocks(file, {block}, 0).characters, reference(file).size());
            file[position + 1] = '\x1A';
            ASSERT_EQ(decodeInBlocks(file, {block}), reference(file)) << block << " " << position;
            ASSERT_EQ(viewInBlocks(file, {block}, 0).characters, reference(file).size());
        }
    }
}

}  // namespace
