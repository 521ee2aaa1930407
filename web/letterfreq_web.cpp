// The counter of the web page, compiled to WebAssembly from the command
// line's own libraries: the page speaks in the command line's option words,
// parsed by its option table; a file is read block by block from the
// page's worker and counted once by the stream counter that FILE operands
// use, into the documents that `letterfreq -f json` writes of its letters,
// pairs and triples; and the exports are
// written by the Report from those documents, as `letterfreq --merge` and
// FILE operands write them. Every call returns an object: what was asked
// for, or {failure: {what, reason}}.
#include <emscripten.h>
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
#include "page_cipher.h"
#include "page_failure.h"
#include "page_tables.h"
#include "read_failure.h"
#include "readable.h"
#include "report.h"
#include "stream_counter.h"

using emscripten::val;

// The worker's side of a read: up to `size` bytes of the file into `into`,
// 0 at its end, -1 when the browser cannot read it, and then the browser's
// words for it. The browser reads a File only asynchronously into a buffer
// of the page's own (a stream's reader), so the count waits for it here
// (emscripten's Asyncify).
EM_ASYNC_JS(int, readFromPage, (char* into, int size),
            { return await Module.readInto(into, size); });
EM_JS(int, readErrorFromPage, (char* into, int size),
      { return stringToUTF8(String(Module.readError), into, size); });
EM_JS(void, showProgress, (double read, double size), { Module.onProgress(read, size); });

namespace {

// The page's words for a file it could not count.
constexpr std::string_view kReadFailed = "Ошибка при чтении указанного файла!";

// The file that the worker reads, as the sources see a file.
class PageFile : public Readable {
  public:
    explicit PageFile(std::uint64_t size) : size_(size) {}
    std::optional<std::uint64_t> size() const override { return size_; }
    std::size_t read(std::span<char> into) override {
        const int got = readFromPage(into.data(), static_cast<int>(into.size()));
        if (got < 0) {
            throw ReadFailure{ReadFailure::Kind::read, 0};
        }
        return static_cast<std::size_t>(got);
    }
    std::size_t readAt(std::span<char>, std::uint64_t) const override {
        throw ReadFailure{ReadFailure::Kind::read, 0};  // one thread: never asked
    }

  private:
    std::uint64_t size_;
};

std::string browserReadError() {
    std::string reason(512, '\0');
    reason.resize(static_cast<std::size_t>(
        std::max(0, readErrorFromPage(reason.data(), static_cast<int>(reason.size())))));
    return reason;
}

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
                      "--compare=FILE: the page compares with Russian only"};
    }
    return std::get<Options>(std::move(options));
}

// The documents of the files counted, read back: the page's list of
// {document, detected}.
std::vector<CountedFile> documentsOf(const val& counted) {
    std::vector<CountedFile> files;
    const auto count = counted["length"].as<unsigned>();
    for (unsigned i = 0; i < count; ++i) {
        const std::string document = counted[i]["document"].as<std::string>();
        const bool detected = counted[i]["detected"].as<bool>();
        TextFile input(document);
        try {
            readDocument(input, [&](DocumentFile&& file) {
                files.push_back({std::move(file), detected});
            });
        } catch (const BadDocument& bad) {
            throw Failure{"document " + std::to_string(i + 1), bad.reason};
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

// The document that `letterfreq -f json -n LENGTH WORDS FILE` writes of the
// file counted: its letters, and its n-grams of that length.
std::string documentOf(const std::string& name, Options options, unsigned length,
                       const StreamCount& counted) {
    options.ngramLength = length;
    LetterCounts counts = counted.counts;
    counts.ngrams = length == 1 ? NgramCounts{} : length == 2 ? counted.pairs : counts.ngrams;
    std::ostringstream out;
    Report document(out, reportOptions(options));
    document.file({name, NameForm::utf8, encodingName(counted.encoding), counted.detected, counts});
    document.finish(false);
    return out.str();
}

// {documents, detected, encoding, decoder}: the file that Module.readInto reads,
// `size` bytes, counted once in the encoding that the words (--encoding)
// ask for: its letters, pairs and triples in one read, as the documents
// that `letterfreq -f json -n 1|2|3 WORDS FILE` write, so that any view of
// it needs no second read; the encoding as the page names it; and the
// browser's label for the encoding that it was read in.
val count(const std::string& name, double size, const std::string& words) {
    return guarded(name, [&] {
        const Options options = parsed(words + " --format=json", {name});
        PageFile file(static_cast<std::uint64_t>(size));
        StreamCount counted;
        try {
            counted =
                countStream(file, {options.encoding, kLongestNgram},
                            [](std::uint64_t read, std::uint64_t total) {
                                showProgress(static_cast<double>(read), static_cast<double>(total));
                            });
        } catch (const ReadFailure&) {
            throw Failure{name, std::string(kReadFailed) + " " + browserReadError()};
        }
        val documents = val::array();
        for (unsigned length = 1; length <= kLongestNgram; ++length) {
            documents.set(length - 1, documentOf(name, options, length, counted));
        }
        val result = val::object();
        result.set("documents", documents);
        result.set("detected", counted.detected);
        result.set("encoding", encodingNote(encodingName(counted.encoding), counted.detected));
        result.set("decoder", std::string(textDecoderLabel(counted.encoding)));
        return result;
    });
}

// {text}: the documents, [{document, detected}], as `letterfreq WORDS`
// writes their files (WORDS with --format=csv or json).
val exported(const val& documents, const std::string& words) {
    return guarded("export", [&] {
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
    return guarded("view", [&] {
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

}  // namespace

EMSCRIPTEN_BINDINGS(letterfreq) {
    emscripten::function("count", &count);
    emscripten::function("exported", &exported);
    emscripten::function("tables", &tables);
    emscripten::function("encodings", &encodings);
}
