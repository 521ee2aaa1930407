/*
 * Turns counted files into one nested JavaScript object, with a section for each file and, when
 * there are several, one for the total. Control runs from pageTables to section, which asks for
 * either a letter view or an n-gram view and hands it to the matching table builder; a comparison
 * adds figures, and pair counts add a heat map. Table cells and figures leave here as finished
 * text, while bars and heat map counts stay numbers for drawing. Nothing is kept between calls, as
 * each call builds its objects anew.
 */
#include "page_tables.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "letters.h"
#include "numbers.h"
#include "table_headings.h"

using emscripten::val;

namespace {

// The page's own words around the tables; the tables' come from the
// command line's (table_headings.h).
constexpr std::string_view kLettersCaption = "Буквы: ";
// The spaces and commas inside these pieces matter, since they are joined with nothing between:
// 1200 characters give "Буквы: 1200 символов".
constexpr std::string_view kCharactersAfter = " символов";
constexpr std::string_view kNgramsAfter = " всего";
constexpr std::string_view kLetterChart = "Доля букв, %";
constexpr std::string_view kNgramChartAfter = ", доля %";
constexpr std::string_view kDetected = " (определена)";
constexpr std::string_view kGiven = " (задана)";
constexpr std::string_view kNoEncoding = "—";
constexpr std::string_view kCharacters = ". Символов: ";

// char8_t and char are distinct types, so the bytes are reread as char and copied unchanged; the
// result owns its text.
std::string text(std::u8string_view utf8) {
    return {reinterpret_cast<const char*>(utf8.data()), utf8.size()};
}

// `letter` is an index into kLetters, not a character code, and must be below its size.
std::string letterText(std::uint8_t letter) {
    const Utf8Letter bytes = utf8Of(kLetters[letter]);
    return {bytes.data(), bytes.size()};
}

// Places are numbered from 0 in the order of `items`, so rows and bars made from the same view
// stay in step. Empty `items` give an empty array, not undefined.
template <typename Items, typename Make>
val arrayOf(const Items& items, const Make& make) {
    val array = val::array();
    unsigned at = 0;
    for (const auto& item : items) {
        array.set(at++, make(item));
    }
    return array;
}

val headingsOf(std::span<const std::u8string_view> columns) {
    return arrayOf(columns, [](std::u8string_view column) { return val(text(column)); });
}

val bar(const std::string& label, double share) {
    val drawn = val::object();
    drawn.set("label", label);
    drawn.set("share", share);
    return drawn;
}

val table(const std::string& caption, val headings, val rows, const std::string& chartTitle,
          val bars) {
    val chart = val::object();
    chart.set("title", chartTitle);
    chart.set("bars", bars);
    val drawn = val::object();
    drawn.set("caption", caption);
    drawn.set("headings", headings);
    drawn.set("rows", rows);
    drawn.set("chart", chart);
    return drawn;
}

val letterTable(const LetterView& view, std::uint64_t characters) {
    val rows = arrayOf(view.rows, [&](const ViewRow& row) {
        std::vector<std::string> cells{letterText(row.letter), std::to_string(row.count),
                                       decimal(row.share)};
        // The same flag picks the headings below, so the two extra cells and their column titles
        // come and go together, in this order.
        if (view.compared) {
            cells.push_back(decimal(row.reference));
            cells.push_back(decimal(row.difference));
        }
        return arrayOf(cells, [](const std::string& cell) { return val(cell); });
    });
    val bars = arrayOf(view.rows, [&](const ViewRow& row) {
        val drawn = bar(letterText(row.letter), row.share);
        if (view.compared) {
            // The page gets a number here, for the bar, where the cell above holds the same value
            // as text.
            drawn.set("reference", static_cast<double>(row.reference));
        }
        return drawn;
    });
    // Both branches are made spans because arrays of different lengths have no common type for the
    // conditional.
    const auto& columns = view.compared
                              ? std::span<const std::u8string_view>(heading::kComparedColumns)
                              : std::span<const std::u8string_view>(heading::kLetterColumns);
    return table(
        std::string(kLettersCaption) + std::to_string(characters) + std::string(kCharactersAfter),
        headingsOf(columns), rows, std::string(kLetterChart), bars);
}

val ngramTable(const NgramView& view) {
    // Any length other than 2 takes the trigram titles.
    const bool pairs = view.length == 2;
    const auto& columns =
        view.compared
            ? std::span<const std::u8string_view>(pairs ? heading::kComparedBigramColumns
                                                        : heading::kComparedTrigramColumns)
            : std::span<const std::u8string_view>(pairs ? heading::kBigramColumns
                                                        : heading::kTrigramColumns);
    // The first column's title also names the whole table, in its caption and in its chart's
    // title.
    const std::string name = text(columns[0]);
    val rows = arrayOf(view.rows, [&](const NgramRow& row) {
        std::vector<std::string> cells{utf8Ngram(view.length, row.ngram), std::to_string(row.count),
                                       decimal(row.share)};
        if (view.compared) {
            cells.push_back(decimal(row.reference));
            cells.push_back(decimal(row.difference));
        }
        return arrayOf(cells, [](const std::string& cell) { return val(cell); });
    });
    val bars = arrayOf(view.rows, [&](const NgramRow& row) {
        val drawn = bar(utf8Ngram(view.length, row.ngram), row.share);
        if (view.compared) {
            drawn.set("reference", row.reference);
        }
        return drawn;
    });
    return table(name + ": " + std::to_string(view.total) + std::string(kNgramsAfter),
                 headingsOf(columns), rows, name + std::string(kNgramChartAfter), bars);
}

// A comparison's figure, or the words for a text without letters, which has none.
val figure(std::u8string_view label, const std::optional<double>& value,
           std::u8string_view none = heading::kNoLetters) {
    val drawn = val::object();
    drawn.set("label", text(label));
    drawn.set("value", value ? decimal(*value) : text(none));
    return drawn;
}

// Every letter pair's count, the first letter down and the second across,
// in the folded table's order.
val heatMap(const NgramCounts& pairs) {
    // Labels are placed by folded index, and upper-case entries are skipped, so a place shared by
    // both cases shows the lower-case letter. The 8-bit counter needs kLetters to have at most 255
    // entries, or the loop would not end.
    std::array<std::string, kFoldedLetterCount> letters;
    for (std::uint8_t letter = 0; letter < kLetters.size(); ++letter) {
        if (!kLetters[letter].upperCase) {
            letters[kLetters[letter].folded] = letterText(letter);
        }
    }
    // Zeroed at the start, so a pair without a row shows as 0.
    std::array<std::array<double, kFoldedLetterCount>, kFoldedLetterCount> counts{};
    // Default options are passed instead of the report's, so the map does not follow the view
    // chosen for the table. Taking the member `rows` directly keeps the temporary view alive
    // through the loop.
    for (const NgramRow& row : makeNgramView(pairs, {}).rows) {
        const std::vector<std::uint8_t> both = lettersOfNgram(2, row.ngram);
        // The count is assigned, not added, which relies on each folded pair having one row; of
        // two rows for the same cell, only the later would remain.
        counts[kLetters[both[0]].folded][kLetters[both[1]].folded] = static_cast<double>(row.count);
    }
    val heat = val::object();
    heat.set("letters", arrayOf(letters, [](const std::string& letter) { return val(letter); }));
    heat.set("counts", arrayOf(counts, [](const auto& across) {
                 return arrayOf(across, [](double count) { return val(count); });
             }));
    return heat;
}

val section(const std::string& title, const std::string& about, const LetterCounts& counts,
            const ReportOptions& options) {
    val tables = val::array();
    val figures = val::array();
    if (options.tables == Tables::ngrams) {
        const NgramView view = makeNgramView(counts.ngrams, options.ngrams);
        tables.set(0, ngramTable(view));
        if (view.compared) {
            figures.set(0, figure(heading::kChiSquared, view.chiSquared, heading::kNoNgrams));
        }
    } else {
        const LetterView view = makeView(counts, options.view);
        tables.set(0, letterTable(view, counts.characters));
        if (view.compared) {
            figures.set(0, figure(heading::kChiSquared, view.chiSquared));
            // The last argument shows only when the index has no value: a text with no letters
            // gets one wording, and otherwise the lack is put down to a single letter.
            figures.set(1, figure(heading::kCoincidence, view.indexOfCoincidence,
                                  view.letters == 0 ? heading::kNoLetters : heading::kOneLetter));
        }
    }
    val drawn = val::object();
    drawn.set("title", title);
    drawn.set("about", about);
    drawn.set("tables", tables);
    drawn.set("figures", figures);
    // heatMap splits each n-gram as a pair, so it must be reached only with counts of length 2. In
    // other cases the key `heat` is left unset.
    if (options.tables == Tables::ngrams && counts.ngrams.length == 2) {
        drawn.set("heat", heatMap(counts.ngrams));
    }
    return drawn;
}

}  // namespace

// The dash needs both conditions: an encoding that was asked for is named even for an empty file,
// so "cp1251", false and 0 give "cp1251 (задана)".
std::string encodingNote(std::string_view encoding, bool detected, std::uint64_t characters) {
    if (detected && characters == 0) {
        return std::string(kNoEncoding);
    }
    return std::string(encoding) + std::string(detected ? kDetected : kGiven);
}

val pageTables(std::span<const CountedFile> files, const LetterCounts& total,
               const ReportOptions& options) {
    val sections = arrayOf(files, [&](const CountedFile& file) {
        const DocumentFile& document = file.document;
        const std::string about =
            text(heading::kEncoding) + ": " +
            encodingNote(document.encoding, file.detected, document.counts.characters) +
            std::string(kCharacters) + std::to_string(document.counts.characters) + ".";
        return section(document.name, about, document.counts, options);
    });
    // With one file the total would only repeat its section. With two, the files hold places 0 and
    // 1 and the total takes 2, right after them; with none, `sections` stays empty.
    if (files.size() > 1) {
        sections.set(static_cast<unsigned>(files.size()),
                     section(text(heading::kTotal), "", total, options));
    }
    val tables = val::object();
    tables.set("sections", sections);
    return tables;
}
