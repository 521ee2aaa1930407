#include <cerrno>
#include <iostream>
#include <string>
#include <variant>

#include "arguments.h"
#include "command_line.h"
#include "console.h"
#include "console_window.h"
#include "dialogue.h"
#include "exit_status.h"
#include "failure_report.h"
#include "file_reads.h"
#include "file_runner.h"
#include "kernel.h"
#include "line_input.h"
#include "merge.h"
#include "name_list.h"
#include "solve_runner.h"
#include "translation.h"

namespace {

// Before a window that Windows opened for the program closes; in the
// console's encoding (UTF-8 for writeVerbatim on Windows).
constexpr std::string_view kCloseWindowPrompt = "\nНажмите любую клавишу, чтобы закрыть окно.";

// The program's own texts, translated, reach the console as the dialogue's
// do, but past their conversion: they are in the console's encoding already.
// A usage error, or a variable of the environment that asks for what
// cannot be done.
int usageFailure(const std::string& words) {
    const ConsoleOutput console;
    writeVerbatim(std::cerr, std::string(kProgramName) + ": " + words + "\n");
    std::cerr.flush();
    return kExitUsage;
}

// Help and version go to standard output, which may fail like any other.
int print(const std::string& text) {
    errno = 0;
    bool written = false;
    {
        const ConsoleOutput console;  // whose end clears the stream's state
        writeVerbatim(std::cout, text);
        written = static_cast<bool>(std::cout.flush());
    }
    if (!written) {
        reportFailure(std::cerr, outputFailure(errno));
        return kExitFailure;
    }
    return kExitSuccess;
}

DialogueOptions dialogueOptions(const Options& options) {
    return {.view = options.view,
            .chart = options.chart,
            .progress = standardErrorIsTerminal(),
            .encoding = options.encoding,
            .ngramLength = options.ngramLength,
            .ngrams = options.ngrams,
            .jobs = options.jobs};
}

}  // namespace

int main(int argc, char** argv) {
    // Before the refusals, which are translated: nothing is read until then.
    setRussianLocale();
    setUpTranslation();
    for (const std::string& refusal : {kernelRefusal(), fileReadsRefusal()}) {
        if (!refusal.empty()) {
            return usageFailure(refusal);
        }
    }
    const std::variant<Options, UsageError> parsed = parseCommandLine(commandArguments(argc, argv));
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        return usageFailure(usage->message + "\n" +
                            translated("Try 'letterfreq --help' for more information."));
    }
    Options options = std::get<Options>(parsed);
    if (options.help) {
        return print(usageText());
    }
    if (options.version) {
        return print(versionText());
    }

    if (const auto twice = standardInputReadTwice(options)) {
        reportFailure(std::cerr, *twice);  // before the list of names reads it
        return kExitFailure;
    }
    const NameList names =
        !options.filesFrom ? NameList::read : addNamesFromList(options, std::cerr);
    if (names == NameList::unreadable || (options.merge && names == NameList::someRefused)) {
        return kExitFailure;  // no total printed as if it were whole
    }

    if (const auto failure = loadComparison(options)) {
        reportFailure(std::cerr, *failure);
        return kExitFailure;
    }

    // CSV and JSON are UTF-8 whatever the console's encoding.
    ConsoleOutput consoleOutput(options.format == OutputFormat::table);
    if (options.merge) {
        return runMerge(options, std::cout, std::cerr);
    }
    if (hasOperands(options)) {
        int status = options.solve ? runSolve(options, std::cout, std::cerr)
                                   : runFiles(options, std::cout, std::cerr);
        if (names == NameList::someRefused) {
            status = kExitFailure;
        }
        // Started from Explorer, the window would close before the table
        // could be read.
        if (consoleClosesOnExit()) {
            writeVerbatim(std::cerr, kCloseWindowPrompt);
            std::cerr.flush();
            waitForKey();
        }
        return status;
    }
    const ConsoleInput consoleInput;
    const LineInput lineInput(consoleOutput);
    return runDialogue(std::cin, std::cout, std::cerr, clearScreen, dialogueOptions(options));
}
