// Arbitrary bytes as a document for --merge, the input that a stranger
// controls most: read without a crash, a hang or a leak, and each document
// that is accepted is written again as letterfreq writes it and read back
// to the same files.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "check.h"
#include "command_line.h"
#include "json_reader.h"
#include "memory_file.h"
#include "read_failure.h"
#include "report.h"

namespace {

// The document's files, or nothing where it is refused.
std::optional<std::vector<DocumentFile>> filesOf(std::string_view bytes) {
    std::vector<DocumentFile> files;
    MemoryFile input(bytes);
    try {
        readDocument(input, [&](DocumentFile&& file) { files.push_back(std::move(file)); });
    } catch (const BadDocument& bad) {
        check(!bad.reason.empty());
        return std::nullopt;
    }
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<std::vector<DocumentFile>> files = filesOf(bytes);
    if (!files) {
        return 0;
    }
    ReportOptions options;
    options.format = OutputFormat::json;
    std::ostringstream written;
    {
        Report report(written, options);
        for (const DocumentFile& file : *files) {
            check(!report.file({file.name, NameForm::utf8, file.encoding, false, file.counts}));
        }
        report.finish(true);
    }
    const std::optional<std::vector<DocumentFile>> again = filesOf(written.str());
    check(again.has_value() && again->size() == files->size());
    for (std::size_t i = 0; i < files->size(); ++i) {
        check((*again)[i].name == (*files)[i].name);
        check((*again)[i].encoding == (*files)[i].encoding);
        check((*again)[i].counts == (*files)[i].counts);
    }
    return 0;
}
