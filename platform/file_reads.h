// How a regular file's bytes come in: by positional reads into a block, or
// seen in place where it is mapped. Unless forced, every file is read with
// positional reads: mapped, on this machine (a virtual AMD EPYC), 1 GiB on
// one thread measured from 5% faster to 10% slower from run to run, no
// faster in UTF-8, slower on fifteen threads (unmapping in a process of
// many threads stops each of them to flush its address translations), and
// its resident set grew by the window it maps. LETTERFREQ_READ in the
// environment (mapped or positional) forces one for every regular file, so
// that the tests run both on any input; a name that is neither is refused.
#pragma once

#include <string>
#include <string_view>
#include <variant>

// unforced: the reads measured best here, which are positional reads.
enum class FileReads { unforced, mapped, positional };

inline constexpr std::string_view kFileReadsVariable = "LETTERFREQ_READ";

// The reads that `forced` names (null or empty: unforced), or the line that
// refuses it.
std::variant<FileReads, std::string> chooseFileReads(const char* forced);

// Why the environment's choice cannot be had (empty: it can), for the
// program to say so and end with status 2 before anything runs.
std::string fileReadsRefusal();

// Whether regular files are read mapped in this run.
bool readsMapped();
