// How a regular file's bytes come in: by positional reads into a block, or
// seen in place where it is mapped. Unless forced, a file is mapped where
// that measured faster: on one thread, from a size on (see kMappedFrom);
// its ranges on several threads are read with positional reads, since
// unmapping in a process of many threads stops every one of them to flush
// its address translations, and cost more than the copy saved.
// LETTERFREQ_READ in the environment (mapped or positional) forces one for
// every regular file, so that the tests run both on any input; a name that
// is neither is refused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

enum class FileReads { measured, mapped, positional };

inline constexpr std::string_view kFileReadsVariable = "LETTERFREQ_READ";

// Smaller files are read with positional reads when nothing is forced: at
// 64 MiB on one thread the two measured the same, and mapping a window and
// faulting its pages in costs more than copying a few blocks.
inline constexpr std::uint64_t kMappedFrom = std::uint64_t{128} << 20;

// The reads that `forced` names (null or empty: measured), or the line that
// refuses it.
std::variant<FileReads, std::string> chooseFileReads(const char* forced);

// Why the environment's choice cannot be had (empty: it can), for the
// program to say so and end with status 2 before anything runs.
std::string fileReadsRefusal();

// Whether a regular file of `size` bytes is read mapped in this run, by one
// thread or in ranges on several.
bool readsMapped(std::uint64_t size, bool threaded);
