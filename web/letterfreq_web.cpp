// The counter of the web page, compiled to WebAssembly from the command
// line's own libraries: the page speaks in the command line's option words,
// parsed by its option table; a file is read block by block from the
// page's worker and counted once by the stream counter that FILE operands
// use (page_count.h), into the documents that `letterfreq -f json` writes
// of its letters, pairs and triples; and the exports are written by the
// Report from those documents, as `letterfreq --merge` and FILE operands
// write them. Every call of these returns an object: what was asked for,
// or {failure: {what, reason}}. The page's words for sizes take Russian's
// plural forms from the catalogue's rule (pluralForm).
#include <emscripten/bind.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "command_line.h"
#include "encodings.h"
#include "failure_report.h"
#include "json_reader.h"
#include "message_catalogue.h"
#include "option_table.h"
#include "page_count.h"
#include "page_failure.h"
#include "page_tables.h"
#include "readable.h"
#include "report.h"
#include "translation.h"

using emscripten::val;

namespace {

// A Readable over a string: a document that the worker wrote.
class TextFile : public Readable {
  public:
    explicit TextFile(std::string_view text) : text_(text) {}
    std::optional<std::uint64_t> size() const override { return text_.size(); }
    std::size_t read(std::span<char> into) override {
        const std::size_t n = std::min(into.size(), text_.size() - at_);
        std::copy_n(text_.data() + at_, n, into.data());
        at_ += n;
        return n;
    }
    std::size_t readAt(std::span<char>, std::uint64_t) const override { return 0; }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// The command line `letterfreq WORDS -- OPERANDS`: the words are the
// page's, separated by blanks (none of its words holds one); the operands
// are the files' names, never opened here. Throws the usage message.
Options parsed(std::string_view words, const std::vector<std::string>& operands) {
    std::vector<std::string> arguments{std::string(kProgramName)};
    for (std::size_t at = 0; at < words.size();) {
        const std::size_t end = std::min(words.find(' ', at), words.size());
        if (end > at) {
            arguments.emplace_back(words.substr(at, end - at));
        }
        at = end + 1;
    }
    arguments.emplace_back("--");
    arguments.insert(arguments.end(), operands.begin(), operands.end());
    auto options = parseCommandLine(arguments);
    if (const auto* usage = std::get_if<UsageError>(&options)) {
        throw Failure{std::string(kProgramName), usage->message};
    }
    if (!std::get<Options>(options).compareFile.empty()) {
        throw Failure{std::string(kProgramName),
                      translated("--compare=FILE: the page compares with Russian only")};
    }
    return std::get<Options>(std::move(options));
}

// The documents of the files counted, read back: the page's list of
// {name, document, detected}. A document that is none is the file's, by
// its name in the list, as --merge names the file that holds it.
std::vector<CountedFile> documentsOf(const val& counted) {
    std::vector<CountedFile> files;
    const auto count = counted["length"].as<unsigned>();
    for (unsigned i = 0; i < count; ++i) {
        const std::string document = counted[i]["document"].as<std::string>();
        const bool detected = counted[i]["detected"].as<bool>();
        const std::string name = counted[i]["name"].as<std::string>();
        TextFile input(document);
        try {
            readDocument(input, [&](DocumentFile&& file) {
                files.push_back({std::move(file), detected});
            });
        } catch (const BadDocument& bad) {
            throw Failure{name, bad.reason};
        }
    }
    return files;
}

std::vector<std::string> namesOf(const std::vector<CountedFile>& files) {
    std::vector<std::string> names;
    for (const CountedFile& file : files) {
        names.push_back(file.document.name);
    }
    return names.empty() ? std::vector<std::string>{"-"} : names;  // the words judged all the same
}

// The files into a report, which adds them up (and refuses a total past 64 bits).
void report(Report& into, const std::vector<CountedFile>& files) {
    for (const CountedFile& file : files) {
        const DocumentFile& document = file.document;
        if (const auto problem = into.file(
                {document.name, NameForm::utf8, document.encoding, false, document.counts})) {
            throw Failure{document.name, std::string(*problem)};
        }
    }
}

// {documents, detected, encoding, decoder}: the file that Module.readInto
// reads, counted once in the encoding that the words ask for (see
// page_count.h).
val count(const std::string& name, double size, const std::string& words) {
    return guarded(name, [&] {
        return countedDocuments(name, static_cast<std::uint64_t>(size),
                                parsed(words + " --format=json", {name}));
    });
}

// {text}: the documents, [{name, document, detected}], as `letterfreq WORDS`
// writes their files (WORDS with --format=csv or json).
val exported(const val& documents, const std::string& words) {
    return guarded(std::string(kProgramName), [&] {
        const std::vector<CountedFile> files = documentsOf(documents);
        const Options options = parsed(words, namesOf(files));
        std::ostringstream out;
        Report written(out, reportOptions(options));
        report(written, files);
        written.finish(files.size() > 1);
        val result = val::object();
        result.set("text", out.str());
        return result;
    });
}

// {sections}: the documents' tables under the view that WORDS ask for,
// ready to draw (see page_tables.h).
val tables(const val& documents, const std::string& words) {
    return guarded(std::string(kProgramName), [&] {
        const std::vector<CountedFile> files = documentsOf(documents);
        const ReportOptions options = reportOptions(parsed(words, namesOf(files)));
        // The report adds the files up and writes nothing: the page draws.
        ReportOptions adding = options;
        adding.filesListed = false;
        std::ostringstream nothing;
        Report total(nothing, adding);
        report(total, files);
        return pageTables(files, total.total(), options);
    });
}

// The names that --encoding takes for each encoding, in the table's order.
val encodings() {
    val names = val::array();
    for (unsigned i = 0; i < kEncodings.size(); ++i) {
        names.set(i, std::string(kEncodings[i].name));
    }
    return names;
}

// The values that the option `name` takes, from its declaration: the
// page's selects offer them, so that a value added is on the page too.
val optionValues(const std::string& name) {
    val values = val::array();
    for (const OptionDeclaration& option : optionDeclarations()) {
        if (option.name == name && option.values != nullptr) {
            const std::vector<std::string> all = option.values();
            for (unsigned i = 0; i < all.size(); ++i) {
                values.set(i, all[i]);
            }
        }
    }
    return values;
}

}  // namespace

EMSCRIPTEN_BINDINGS(letterfreq) {
    emscripten::function("count", &count);
    emscripten::function("exported", &exported);
    emscripten::function("tables", &tables);
    emscripten::function("encodings", &encodings);
    emscripten::function("optionValues", &optionValues);
    // The page's words for sizes take the catalogue's forms: one rule of Russian's plurals.
    emscripten::function("pluralForm", &russianPluralForm);
    // The page's own reads of a file (the cipher panel's) fail in the count's words.
    emscripten::function("readFailure", &readFailure);
}
