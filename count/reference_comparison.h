// The figures of a comparison with a reference's counts (Russian's
// n-grams, or a document's letters or n-grams), where the shares of both
// are exact ratios of counts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

// Pearson's chi-squared of `counts` against the shares of `reference`,
// cell by cell, over every cell that either has; a cell that the reference
// lacks is expected as if the reference had half an occurrence there. None
// where there are no counts, or no reference, to compare.
std::optional<double> chiSquaredAgainst(std::span<const std::uint64_t> counts,
                                        std::span<const std::uint64_t> reference);

// count * 100 / total - referenceCount * 100 / referenceTotal, in double
// precision (a share of a total of 0 is 0); the formats print six digits.
double shareDifference(std::uint64_t count, std::uint64_t total, std::uint64_t referenceCount,
                       std::uint64_t referenceTotal);

// All the counts.
std::uint64_t sumOf(std::span<const std::uint64_t> counts);
