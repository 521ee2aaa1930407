/*
 * Checks the text that the table, CSV and JSON writers produce from counts made by hand. Each test
 * fills a LetterCounts, turns it into a view with makeView, lets a writer print the view to a
 * string stream and compares the result with expected bytes or figures. Order, folding of case and
 * shares are settled in the view, so a wrong figure may come from there as well as from a writer.
 * Table rows are expected in Windows-1251, one byte to a letter, CSV and JSON in UTF-8. A
 * JsonDocument takes its files through add and is closed by finish before its text is read.
 */
#include "formats.h"
#include "version.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "numbers.h"

namespace {

// The counts give short shares: 2, 1 and 1 of 8 characters are 25, 12.5 and 12.5 percent, and of
// the 4 letters alone 50, 25 and 25. Ё has the last index, 65, and ё has no count of its own, so a
// folded row of ё shows whether the count of Ё reached it.
LetterCounts threeLetters() {
    LetterCounts counts;
    counts.counts[0] = 2;   // а
    counts.counts[1] = 1;   // б
    counts.counts[65] = 1;  // Ё
    counts.characters = 8;
    return counts;
}

// Splits at line feeds and drops them, so the carriage return of a CSV line stays at its end. A
// final line feed adds no empty line, which the expected numbers of rows depend on.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> all;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        all.push_back(line);
    }
    return all;
}

// The column that the row's text reaches, with TAB stops every 8 columns and
// each UTF-8 character (a bar's block) one column.
std::size_t width(const std::string& row) {
    std::size_t column = 0;
    for (const char c : row) {
        if (c == '\t') {
            // From column 3 a TAB goes to 8, and from column 8 to 16: at a stop it still moves a
            // full step.
            column = (column / 8 + 1) * 8;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            // Continuation bytes (10xxxxxx) are passed over, so a block of three bytes counts
            // once, at its first.
            ++column;
        }
    }
    return column;
}

TEST(TableFormat, DefaultRowsAreTheReportsRows) {
    std::ostringstream out;
    writeTable(out, makeView(threeLetters(), {}), {});
    const std::vector<std::string> rows = lines(out.str());
    // The heading and all 66 letters, those with a count of 0 included.
    ASSERT_EQ(rows.size(), 67u);
    EXPECT_EQ(rows[0], "\xC1\xF3\xEA\xE2\xE0\t\xD7\xE8\xF1\xEB\xEE\t\xC4\xEE\xEB\xFF %");
    EXPECT_EQ(rows[1], "\xE0\t2\t25");
    EXPECT_EQ(rows[2], "\xE1\t1\t12.5");
    EXPECT_EQ(rows[66], "\xA8\t1\t12.5");
}

TEST(TableFormat, LongestBarEndsAtTheWidthAndTheOthersScale) {
    for (const std::size_t columns : {std::size_t{40}, std::size_t{80}, std::size_t{123}}) {
        for (const bool glyphs : {false, true}) {
            // Without glyphs the bars are made of '#', which the last check of the loop relies on.
            TableStyle style{true, columns, std::nullopt};
            if (glyphs) {
                style.glyphs = BarGlyphs{"▏", "▎", "▍", "▌", "▋", "▊", "▉", "█"};
            }
            std::ostringstream out;
            writeTable(out, makeView(threeLetters(), {.sort = SortOrder::count}), style);
            const std::vector<std::string> rows = lines(out.str());
            EXPECT_EQ(width(rows[1]), columns) << rows[1];
            // The cells end at columns 1, 9 and 18, and the TABs after them lead to 8, 16 and 24.
            // In the row of б the third cell, 12.5, ends at 20 and leads to 24 too.
            const std::size_t start = 24;  // "а\t2\t25\t"
            const double full = static_cast<double>(width(rows[1]) - start);
            // б has half the count of а: at 80 columns the bar of а takes 56 and that of б about
            // 28, with one column of slack for rounding.
            EXPECT_NEAR(static_cast<double>(width(rows[2]) - start), full / 2, 1.0) << rows[2];
            // Sorted by count, the row after the three letters is the first of the zeros in report
            // order, в.
            EXPECT_EQ(rows[4], "\xE2\t0\t0");  // no bar, no trailing TAB
            EXPECT_EQ(rows[1].find('#') == std::string::npos, glyphs);
        }
    }
}

TEST(TableFormat, ComparisonAddsColumnsAndFigures) {
    std::ostringstream out;
    writeTable(out, makeView(threeLetters(), {.compare = true}), {});
    const std::vector<std::string> rows = lines(out.str());
    // Comparison folds case though the options do not ask for it: a heading, 33 letters, then the
    // lines of chi-squared and of the index.
    ASSERT_EQ(rows.size(), 1u + 33u + 2u);
    EXPECT_TRUE(rows[0].ends_with("\t\xD0\xE0\xE7\xED\xE8\xF6\xE0"));  // Разница
    // Shares are of letters here, not of characters: 2 of 4 is 50, and 50 - 8.01 = 41.99.
    EXPECT_EQ(rows[1], "\xE0\t2\t50\t8.01\t41.99");
    EXPECT_EQ(rows[33], "\xB8\t1\t25\t0.04\t24.96");
    EXPECT_TRUE(rows[34].starts_with("\xD5\xE8-\xEA\xE2\xE0\xE4\xF0\xE0\xF2: "));  // Хи-квадрат
    EXPECT_EQ(rows[35],
              "\xC8\xED\xE4\xE5\xEA\xF1 \xF1\xEE\xE2\xEF\xE0\xE4\xE5\xED\xE8\xE9: "
              "0.166667");  // 2 of 4·3 pairs
}

TEST(CsvFormat, QuotedWhereNeededAndInUtf8) {
    std::ostringstream out;
    writeCsvHeader(out, false);
    // The comma and the quotes in the name call for quoting, with each inner quote doubled. The
    // encoding is only a label in the row: the letters are in UTF-8 whatever it says.
    writeCsvRows(out, {"a,\"b\".txt", "koi8-r", threeLetters().characters,
                       makeView(threeLetters(), {.ignoreCase = true})});
    const std::string text = out.str();
    EXPECT_TRUE(
        text.starts_with("file,letter,count,share,characters,encoding\r\n"
                         "\"a,\"\"b\"\".txt\",\xD0\xB0,2,25,8,koi8-r\r\n"));
    // The leading line break ties the match to the start of a row. The count is that of Ё, folded
    // into ё.
    EXPECT_NE(text.find("\r\n\"a,\"\"b\"\".txt\",\xD1\x91,1,12.5,8,koi8-r\r\n"),
              std::string::npos);  // ё
    EXPECT_EQ(lines(text).size(), 1u + 33u);
}

TEST(JsonFormat, EscapesNamesAndMendsBrokenUtf8) {
    std::ostringstream out;
    const LetterView folded = makeView(threeLetters(), {.ignoreCase = true});
    JsonDocument document(out);
    document.add({"q\"\\\n\xFF.txt", "utf-8", threeLetters().characters, folded});
    document.finish(FileTable{"", "", threeLetters().characters, folded});
    const std::string text = out.str();
    EXPECT_TRUE(text.starts_with(
        "{\"version\":\"" + std::string(kVersion) +
        "\",\"files\":[{\"file\":\"q\\\"\\\\\\u000a\xEF\xBF\xBD.txt\","
        "\"encoding\":\"utf-8\",\"characters\":8,\"letters\":[{\"letter\":\"\xD0\xB0\",\"count\":2,"
        "\"share\":25},"))
        << text;
    // The total comes after the closed array of files and starts at its characters, with no file
    // name or encoding.
    EXPECT_NE(text.find("],\"total\":{\"characters\":8,"), std::string::npos);
    EXPECT_TRUE(text.ends_with("}}\n"));
}

// No letters, no figures: the table says so in their place, JSON has null.
TEST(Formats, ComparisonWithoutLettersHasNoFigures) {
    LetterCounts spaces;
    spaces.characters = 5;
    const LetterView view = makeView(spaces, {.compare = true});
    std::ostringstream table;
    writeTable(table, view, {});
    const std::vector<std::string> rows = lines(table.str());
    ASSERT_EQ(rows.size(), 1u + 33u + 2u);
    // A share of 0 still gets its difference: 0 - 8.01 = -8.01.
    EXPECT_EQ(rows[1], "\xE0\t0\t0\t8.01\t-8.01");
    const std::string none =
        "\xED\xE5\xF2 \xE1\xF3\xEA\xE2 \xE4\xEB\xFF "
        "\xF1\xF0\xE0\xE2\xED\xE5\xED\xE8\xFF";  // нет букв для сравнения
    EXPECT_EQ(rows[34], "\xD5\xE8-\xEA\xE2\xE0\xE4\xF0\xE0\xF2: " + none);
    EXPECT_EQ(rows[35],
              "\xC8\xED\xE4\xE5\xEA\xF1 \xF1\xEE\xE2\xEF\xE0\xE4\xE5\xED\xE8\xE9: " + none);
    std::ostringstream json;
    JsonDocument document(json);
    document.add({"spaces.txt", "utf-8", spaces.characters, view});
    document.finish(std::nullopt);
    // The bracket before and the brace after pin the two nulls as the last members of the file's
    // object, right after its letters.
    EXPECT_NE(json.str().find("],\"chi_squared\":null,\"index_of_coincidence\":null}"),
              std::string::npos)
        << json.str();
}

// The index of coincidence needs a pair of letters to draw: with none or
// one it is absent, against Russian or a document alike, and the table
// says why in its place; two different letters give 0, two the same 1.
TEST(Formats, IndexOfCoincidenceNeedsTwoLetters) {
    const std::string indexLine =
        "\xC8\xED\xE4\xE5\xEA\xF1 \xF1\xEE\xE2\xEF\xE0\xE4\xE5\xED\xE8\xE9: ";  // Индекс совпадений
    const std::string noLetters =
        "\xED\xE5\xF2 \xE1\xF3\xEA\xE2 \xE4\xEB\xFF "
        "\xF1\xF0\xE0\xE2\xED\xE5\xED\xE8\xFF";  // нет букв для сравнения
    const std::string oneLetter =
        "\xEE\xE4\xED\xE0 \xE1\xF3\xEA\xE2\xE0, "
        "\xEF\xE0\xF0 \xED\xE5\xF2";  // одна буква, пар нет
    struct Case {
        std::vector<std::size_t> letters;  // indices into kLetters, one for each letter of the text
        std::string table;                 // the index as the table has it
        std::string json;
    };
    const std::vector<Case> cases = {
        {{}, noLetters, "null"},    // other characters only
        {{0}, oneLetter, "null"},   // а
        {{32}, oneLetter, "null"},  // А, folded with а
        {{0, 32}, "1", "1"},        // а and А: the same letter
        {{0, 1}, "0", "0"},
    };
    const auto reference = std::make_shared<const LetterCounts>(threeLetters());
    for (const Case& c : cases) {
        LetterCounts counts;
        for (const std::size_t letter : c.letters) {
            // The two cases of a letter are counted apart here. Only the view's folding makes {0,
            // 32} a count of 2, with an index of 2·1 / (2·1) = 1, while {0, 1} gives 0 / (2·1) =
            // 0.
            ++counts.counts[letter];
        }
        // Three characters besides the letters, which must not enter the index.
        counts.characters = c.letters.size() + 3;
        for (const bool againstDocument : {false, true}) {
            ViewOptions options{.compare = true};
            if (againstDocument) {
                options.reference = reference;
            }
            const LetterView view = makeView(counts, options);
            std::ostringstream table;
            writeTable(table, view, {});
            EXPECT_EQ(lines(table.str()).back(), indexLine + c.table)
                << c.letters.size() << " letters, against a document: " << againstDocument;
            std::ostringstream json;
            JsonDocument document(json);
            document.add({"f.txt", "utf-8", counts.characters, view});
            document.finish(std::nullopt);
            // The closing brace ends the number, so an expected 0 cannot match the start of 0.5.
            EXPECT_NE(json.str().find(",\"index_of_coincidence\":" + c.json + "}"),
                      std::string::npos)
                << json.str();
        }
    }
}

// Every format prints the view's share: the table, CSV, JSON and n-grams.
TEST(Formats, EveryOnePrintsTheCorrectlyRoundedShare) {
    // 4 of 615 is 0.65040650... percent and, below, 7 of 1386 is 0.50505050..., both barely above
    // the midpoint between two values of six digits. A slight loss of precision before printing
    // could round them down.
    LetterCounts counts;
    counts.counts[0] = 4;
    counts.characters = 615;
    counts.ngrams = NgramCounts(2);
    counts.ngrams.counts[0] = 7;
    counts.ngrams.counts[1] = 1379;
    const LetterView view = makeView(counts, {});
    std::ostringstream table;
    writeTable(table, view, {true, 80, std::nullopt});
    // Twelve bytes cover the letter, the count and the share, and leave out the bar.
    EXPECT_EQ(lines(table.str())[1].substr(0, 12), "\xE0\t4\t0.650407");
    std::ostringstream ngrams;
    // The alphabet's order puts аа first although the other pair is far more frequent, so the row
    // to check is known.
    writeNgramTable(ngrams, makeNgramView(counts.ngrams, {.sort = SortOrder::alphabet}), {});
    EXPECT_EQ(lines(ngrams.str())[1], "\xE0\xE0\t7\t0.505051");
    const FileTable file{"f", "utf-8", counts.characters, view, makeNgramView(counts.ngrams, {})};
    std::ostringstream csv;
    writeCsvRows(csv, file);
    writeNgramCsvRows(csv, file);
    EXPECT_TRUE(csv.str().starts_with("f,\xD0\xB0,4,0.650407,615,utf-8\r\n")) << csv.str();
    // The n-gram rows follow the letter rows in the same stream, so this one is found by its end.
    EXPECT_NE(csv.str().find(",7,0.505051,utf-8\r\n"), std::string::npos);
    std::ostringstream json;
    JsonDocument document(json);
    document.add(file);
    document.finish(std::nullopt);
    EXPECT_NE(json.str().find("\"count\":4,\"share\":0.650407}"), std::string::npos);
    EXPECT_NE(json.str().find("\"count\":7,\"share\":0.505051}"), std::string::npos);
    const LetterView compared = makeView(counts, {.compare = true});
    std::ostringstream comparison;
    writeTable(comparison, compared, {});
    // а is 4 of 4 letters, hence 100 here and not its share of the 615 characters.
    EXPECT_EQ(lines(comparison.str())[1], "\xE0\t4\t100\t8.01\t91.99");
}

}  // namespace
