// The comparison with a reference's counts: Russian's pairs and triples as
// shipped, a document's letters or n-grams, and the command line that asks
// for them.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "command_line.h"
#include "formats.h"
#include "letter_view.h"
#include "ngram_view.h"
#include "russian_ngrams.h"

namespace {

// Folded rows: а=0, б=1, в=2, г=3, е=5, ж=6, и=8, н=13, с=17, т=18, ё=32.
constexpr std::uint32_t a = 0, be = 1, ve = 2, ge = 3, ie = 5, zhe = 6, i = 8, en = 13, es = 17,
                        te = 18, yo = 32;

std::uint32_t pair(std::uint32_t first, std::uint32_t second) {
    return first * static_cast<std::uint32_t>(kFoldedLetterCount) + second;
}

NgramCounts pairs(const std::vector<std::pair<std::uint32_t, std::uint64_t>>& counted) {
    NgramCounts counts(2);
    for (const auto& [ngram, count] : counted) {
        counts.counts[ngram] = count;
    }
    return counts;
}

const NgramRow& rowOf(const NgramView& view, std::uint32_t ngram) {
    for (const NgramRow& row : view.rows) {
        if (row.ngram == ngram) {
            return row;
        }
    }
    static const NgramRow none{};
    ADD_FAILURE() << "no row " << ngram;
    return none;
}

// Figures worked by hand: the text аб 2, ба 1, гг 1 against аб 1, ба 1, вв 2.
TEST(Comparison, NgramFiguresByHand) {
    const NgramCounts text = pairs({{pair(a, be), 2}, {pair(be, a), 1}, {pair(ge, ge), 1}});
    const auto reference = std::make_shared<const NgramCounts>(
        pairs({{pair(a, be), 1}, {pair(be, a), 1}, {pair(ve, ve), 2}}));
    const NgramView view = makeNgramView(text, {.reference = reference});
    ASSERT_TRUE(view.compared && view.chiSquared);
    ASSERT_EQ(view.rows.size(), 3u);  // the text's n-grams only
    EXPECT_DOUBLE_EQ(rowOf(view, pair(a, be)).reference, 25);
    EXPECT_DOUBLE_EQ(rowOf(view, pair(a, be)).difference, 25);
    EXPECT_DOUBLE_EQ(rowOf(view, pair(be, a)).difference, 0);
    EXPECT_DOUBLE_EQ(rowOf(view, pair(ge, ge)).reference, 0);
    EXPECT_DOUBLE_EQ(rowOf(view, pair(ge, ge)).difference, 25);
    // аб (2-1)^2/1, ба 0, вв (0-2)^2/2, гг against half an occurrence (1-0.5)^2/0.5.
    EXPECT_DOUBLE_EQ(*view.chiSquared, 1 + 0 + 2 + 0.5);
    EXPECT_FALSE(makeNgramView(text, {}).compared);
    EXPECT_FALSE(makeNgramView(NgramCounts(2), {.reference = reference}).chiSquared);
}

// Russian's pairs of a real text, against Pearson's sum written plainly.
TEST(Comparison, NgramFiguresAgainstRussianAsPlainlySummed) {
    const auto russian = std::make_shared<const NgramCounts>(russianNgramCounts(2));
    const NgramCounts text = pairs({{pair(es, te), 5}, {pair(te, a), 3}, {pair(yo, zhe), 1}});
    const NgramView view = makeNgramView(text, {.reference = russian});
    long double referenceTotal = 0;
    for (const std::uint64_t count : russian->counts) {
        referenceTotal += static_cast<long double>(count);
    }
    long double expected = 0;
    for (std::size_t n = 0; n < text.counts.size(); ++n) {
        const long double observed = text.counts[n];
        const long double seen = russian->counts[n] == 0 ? 0.5L : russian->counts[n];
        if (observed > 0 || russian->counts[n] > 0) {
            const long double e = 9 * seen / referenceTotal;
            expected += (observed - e) * (observed - e) / e;
        }
    }
    ASSERT_TRUE(view.chiSquared);
    EXPECT_NEAR(*view.chiSquared, static_cast<double>(expected),
                static_cast<double>(expected) * 1e-9);
    const NgramRow& st = rowOf(view, pair(es, te));
    const auto russianShare =
        static_cast<double>(russian->counts[pair(es, te)] * 100.0L / referenceTotal);
    EXPECT_NEAR(st.reference, russianShare, russianShare * 1e-5);
    EXPECT_NEAR(st.difference, 500.0 / 9 - russianShare, 1e-9);
}

// The shipped table in the folded order, ё last: its largest pair and
// triple, and pairs that an order with ё after е would have moved.
TEST(Comparison, RussianNgramsInTheFoldedOrder) {
    const NgramCounts russianPairs = russianNgramCounts(2);
    const NgramCounts triples = russianNgramCounts(3);
    ASSERT_EQ(russianPairs.counts.size(), 33u * 33u);
    ASSERT_EQ(triples.counts.size(), 33u * 33u * 33u);
    const auto largest = [](const NgramCounts& counts) {
        return static_cast<std::uint32_t>(
            std::max_element(counts.counts.begin(), counts.counts.end()) - counts.counts.begin());
    };
    EXPECT_EQ(largest(russianPairs), pair(es, te));  // ст
    EXPECT_EQ(largest(triples),
              pair(ie, en) * static_cast<std::uint32_t>(kFoldedLetterCount) + i);  // ени
    EXPECT_GT(russianPairs.counts[pair(zhe, ie)], 10000u);                         // же
    EXPECT_GT(russianPairs.counts[pair(ie, yo)], 100u);                            // её
    EXPECT_TRUE(russianNgramCounts(1).empty());
}

// A text compared with its own counts: every difference 0, chi-squared 0.
TEST(Comparison, OwnCountsGiveChiSquaredZero) {
    LetterCounts counts;
    counts.counts[a] = 5;
    counts.counts[33 + be] = 2;  // Б, folded with б
    counts.counts[64] = 1;       // ё
    counts.characters = 20;
    counts.ngrams = pairs({{pair(a, be), 3}, {pair(be, yo), 1}});
    const auto own = std::make_shared<const LetterCounts>(counts);
    const LetterView letters = makeView(counts, {.compare = true, .reference = own});
    ASSERT_TRUE(letters.chiSquared);
    EXPECT_EQ(*letters.chiSquared, 0.0);
    const NgramView ngrams = makeNgramView(
        counts.ngrams, {.reference = std::make_shared<const NgramCounts>(counts.ngrams)});
    ASSERT_TRUE(ngrams.chiSquared);
    EXPECT_EQ(*ngrams.chiSquared, 0.0);
    for (const ViewRow& row : letters.rows) {
        EXPECT_EQ(row.reference, row.share);
        EXPECT_EQ(row.difference, 0.0);
    }
}

// A document's letters as the reference: а 2, б 2, ё 1 against а 3, б 1.
TEST(Comparison, LettersAgainstADocumentByHand) {
    LetterCounts text;
    text.counts[a] = 2;
    text.counts[be] = 2;
    text.counts[65] = 1;  // Ё
    LetterCounts document;
    document.counts[a] = 2;
    document.counts[32] = 1;  // А
    document.counts[be] = 1;
    const LetterView view =
        makeView(text, {.compare = true, .reference = std::make_shared<LetterCounts>(document)});
    EXPECT_DOUBLE_EQ(view.rows[a].reference, 75);
    EXPECT_DOUBLE_EQ(view.rows[a].difference, 40 - 75);
    EXPECT_DOUBLE_EQ(view.rows[yo].difference, 20);
    // Expected of 5: а 3.75, б 1.25, ё half an occurrence scaled, 0.625.
    const double expected = 1.75 * 1.75 / 3.75 + 0.75 * 0.75 / 1.25 + 0.375 * 0.375 / 0.625;
    ASSERT_TRUE(view.chiSquared);
    EXPECT_DOUBLE_EQ(*view.chiSquared, expected);
    ASSERT_TRUE(view.indexOfCoincidence);
    EXPECT_DOUBLE_EQ(*view.indexOfCoincidence, 4.0 / 20.0);  // 2+2 of 5*4
}

// The compared n-gram table and CSV carry the reference and the difference.
TEST(Comparison, NgramTableAndCsvShowTheComparison) {
    const NgramCounts text = pairs({{pair(a, be), 1}});
    const auto reference =
        std::make_shared<const NgramCounts>(pairs({{pair(a, be), 4}, {pair(be, a), 4}}));
    std::ostringstream table;
    writeNgramTable(table, makeNgramView(text, {.reference = reference}), {});
    // "Биграмма Число Доля % В языке % Разница", the row, "Хи-квадрат: 1" in Windows-1251.
    EXPECT_EQ(table.str(),
              "\xC1\xE8\xE3\xF0\xE0\xEC\xEC\xE0\t\xD7\xE8\xF1\xEB\xEE\t\xC4\xEE\xEB\xFF %\t"
              "\xC2 \xFF\xE7\xFB\xEA\xE5 %\t\xD0\xE0\xE7\xED\xE8\xF6\xE0\n"
              "\xE0\xE1\t1\t100\t50\t50\n\xD5\xE8-\xEA\xE2\xE0\xE4\xF0\xE0\xF2: 1\n");
    std::ostringstream csv;
    writeNgramCsvHeader(csv, true);
    writeNgramCsvRows(csv,
                      {"t.txt", "cp1251", 2, {}, makeNgramView(text, {.reference = reference})});
    EXPECT_EQ(csv.str(),
              "file,ngram,count,share,encoding,reference,difference\r\n"
              "t.txt,\xD0\xB0\xD0\xB1,1,100,cp1251,50,50\r\n");
}

// The reference column names whose shares it holds: Russian's ("В языке %"),
// or the other text's ("В образце %") where --compare=FILE gave one.
TEST(Comparison, ReferenceColumnSaysRussianOrTheSample) {
    const std::string russian = "\xC2 \xFF\xE7\xFB\xEA\xE5 %";
    const std::string sample = "\xC2 \xEE\xE1\xF0\xE0\xE7\xF6\xE5 %";
    const std::string letter = "\xC1\xF3\xEA\xE2\xE0";                   // Буква
    const std::string bigram = "\xC1\xE8\xE3\xF0\xE0\xEC\xEC\xE0";       // Биграмма
    const std::string trigram = "\xD2\xF0\xE8\xE3\xF0\xE0\xEC\xEC\xE0";  // Триграмма
    LetterCounts text;
    text.counts[a] = 1;
    const auto document = std::make_shared<const LetterCounts>(text);
    NgramCounts triples(3);
    triples.counts[pair(a, be) * static_cast<std::uint32_t>(kFoldedLetterCount) + ve] = 1;
    const NgramCounts twoLetters = pairs({{pair(a, be), 1}});
    const auto letters = [](const LetterView& view) {
        std::ostringstream out;
        writeTable(out, view, {});
        return out.str();
    };
    const auto ngrams = [](const NgramView& view) {
        std::ostringstream out;
        writeNgramTable(out, view, {});
        return out.str();
    };
    const auto russianOf = [](unsigned length) {
        return std::make_shared<const NgramCounts>(russianNgramCounts(length));
    };
    for (const auto& [table, first, reference] : {
             std::tuple{letters(makeView(text, {.compare = true})), letter, russian},
             std::tuple{letters(makeView(text, {.compare = true, .reference = document})), letter,
                        sample},
             std::tuple{ngrams(makeNgramView(twoLetters, {.reference = russianOf(2)})), bigram,
                        russian},
             std::tuple{
                 ngrams(makeNgramView(twoLetters,
                                      {.reference = std::make_shared<const NgramCounts>(twoLetters),
                                      .referenceIsSample = true})),
                 bigram, sample},
             std::tuple{ngrams(makeNgramView(triples, {.reference = russianOf(3)})), trigram,
                        russian},
             std::tuple{ngrams(makeNgramView(
                            triples, {.reference = std::make_shared<const NgramCounts>(triples),
                                     .referenceIsSample = true})),
                        trigram, sample},
         }) {
        // Число, Доля %, the reference, Разница.
        EXPECT_EQ(table.substr(0, table.find('\n')),
                  first + "\t\xD7\xE8\xF1\xEB\xEE\t\xC4\xEE\xEB\xFF %\t" + reference +
                      "\t\xD0\xE0\xE7\xED\xE8\xF6\xE0");
    }
}

// --compare takes its FILE in the same word only; with -n, and no FILE,
// Russian's n-grams of that length, whichever option comes first.
TEST(Comparison, CommandLineTakesTheFileInOneWord) {
    const auto parsed = [](std::vector<std::string> words) {
        words.insert(words.begin(), "letterfreq");
        const auto options = parseCommandLine(words);
        EXPECT_TRUE(std::holds_alternative<Options>(options)) << words[1];
        return std::holds_alternative<Options>(options) ? std::get<Options>(options) : Options{};
    };
    const Options file = parsed({"--compare=corpus.json", "a.txt"});
    EXPECT_TRUE(file.view.compare);
    EXPECT_EQ(file.compareFile, "corpus.json");
    EXPECT_EQ(file.files, std::vector<std::string>{"a.txt"});
    const Options word = parsed({"--compare", "corpus.json", "a.txt"});
    EXPECT_TRUE(word.compareFile.empty());
    EXPECT_EQ(word.files, (std::vector<std::string>{"corpus.json", "a.txt"}));
    for (const auto& words : {std::vector<std::string>{"--compare", "-n", "3", "a"},
                              std::vector<std::string>{"-n3", "--compare", "a"}}) {
        const Options triples = parsed(words);
        ASSERT_TRUE(triples.ngrams.reference) << words[0];
        EXPECT_EQ(triples.ngrams.reference->length, 3u);
    }
    EXPECT_FALSE(parsed({"--compare=corpus.json", "-n", "2", "a"}).ngrams.reference);
    EXPECT_FALSE(parsed({"--compare", "a"}).ngrams.reference);
}

}  // namespace
