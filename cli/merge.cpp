#include "merge.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cerrno>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "arguments.h"
#include "console.h"
#include "encodings.h"
#include "failure_report.h"
#include "file_output.h"
#include "file_runner.h"

namespace {

using nlohmann::json;

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;

// One file of a document: its name in UTF-8, the encoding it gives.
struct NamedCounts {
    std::string name;
    LetterCounts counts;
    std::string_view encoding;
};

// A document that cannot be added, and why.
struct BadDocument {
    std::string reason;
};

std::uint64_t countIn(const json& value, const std::string& what) {
    if (!value.is_number_unsigned()) {
        throw BadDocument{what + " is not a non-negative integer"};
    }
    return value.get<std::uint64_t>();
}

void add(std::uint64_t& sum, std::uint64_t more) {
    if (sum > std::numeric_limits<std::uint64_t>::max() - more) {
        throw BadDocument{"the total would not fit in 64 bits"};
    }
    sum += more;
}

// The letter of each UTF-8 form, in the report's order.
const std::map<std::string, std::size_t>& letterIndexes() {
    static const std::map<std::string, std::size_t> indexes = [] {
        std::map<std::string, std::size_t> all;
        for (std::size_t i = 0; i < kLetters.size(); ++i) {
            const Utf8Letter letter = utf8Of(kLetters[i]);
            all[std::string(letter.data(), letter.size())] = i;
        }
        return all;
    }();
    return indexes;
}

// One file of a document, with all 66 letters once each, as letterfreq
// writes them without --ignore-case or --compare.
NamedCounts fileOf(const json& entry) {
    if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string() ||
        !entry.contains("letters") || !entry["letters"].is_array() ||
        !entry.contains("characters")) {
        throw BadDocument{"a file without its name, characters or letters"};
    }
    NamedCounts file;
    file.name = entry["file"].get<std::string>();
    if (entry.contains("encoding") && entry["encoding"].is_string()) {
        const std::optional<EncodingChoice> encoding =
            encodingNamed(entry["encoding"].get<std::string>());
        if (!encoding || !encoding->given) {
            throw BadDocument{"an encoding that letterfreq does not write"};
        }
        file.encoding = encodingName(*encoding->given);
    }
    file.counts.characters = countIn(entry["characters"], "a character count");
    std::array<bool, kLetters.size()> seen{};
    std::uint64_t letters = 0;
    for (const json& row : entry["letters"]) {
        if (!row.is_object() || !row.contains("letter") || !row["letter"].is_string() ||
            !row.contains("count")) {
            throw BadDocument{"a letter without its count"};
        }
        const auto found = letterIndexes().find(row["letter"].get<std::string>());
        if (found == letterIndexes().end() || seen[found->second]) {
            throw BadDocument{"a letter that is not one of the 66, or one twice"};
        }
        seen[found->second] = true;
        file.counts.counts[found->second] = countIn(row["count"], "a letter's count");
        add(letters, file.counts.counts[found->second]);
    }
    for (const bool each : seen) {
        if (!each) {
            throw BadDocument{
                "not all 66 letters (a table folded with --ignore-case or --compare "
                "cannot be added)"};
        }
    }
    if (letters > file.counts.characters) {
        throw BadDocument{"more letters than characters"};
    }
    return file;
}

std::vector<NamedCounts> filesOf(std::istream& in) {
    json document;
    try {
        document = json::parse(in);
    } catch (const json::exception&) {
        throw BadDocument{"not JSON"};
    }
    if (!document.is_object() || !document.contains("files") || !document["files"].is_array()) {
        throw BadDocument{"not letterfreq's JSON (no \"files\")"};
    }
    std::vector<NamedCounts> files;
    for (const json& entry : document["files"]) {
        files.push_back(fileOf(entry));
    }
    return files;
}

}  // namespace

int runMerge(const Options& options, std::ostream& out, std::ostream& err) {
    const std::vector<std::string> operands =
        options.files.empty() ? std::vector<std::string>{"-"} : options.files;
    std::vector<NamedCounts> files;
    LetterCounts total;
    for (const std::string& operand : operands) {
        try {
            std::ifstream file;
            if (operand != "-") {
                file.open(operandPath(operand), std::ios::binary);
                if (!file) {
                    reportFailure(err, operand, systemReason(errno != 0 ? errno : ENOENT));
                    return kExitFailure;
                }
            }
            for (NamedCounts& counted : filesOf(operand == "-" ? std::cin : file)) {
                for (std::size_t i = 0; i < total.counts.size(); ++i) {
                    add(total.counts[i], counted.counts.counts[i]);
                }
                add(total.characters, counted.counts.characters);
                files.push_back(std::move(counted));
            }
        } catch (const BadDocument& bad) {
            reportFailure(err, operand, bad.reason);
            return kExitFailure;  // no total printed as if it were whole
        }
    }
    FileOutput output(out, options);
    for (NamedCounts& file : files) {
        output.documentFile(std::move(file.name), file.encoding, file.counts);
    }
    output.finish(total);
    if (!flushOutput(out, err)) {
        return kExitFailure;
    }
    return kExitSuccess;
}
