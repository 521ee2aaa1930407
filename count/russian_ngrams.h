// Russian's letter pairs and triples, as the n-gram comparison's reference:
// counted inside the words of four Debian packages' Russian text by
// tools/make_cipher_model.py --shares (count/russian_ngram_counts.bin).
#pragma once

#include "ngram_counts.h"

// The counts of the pairs (2) or the triples (3), in the folded order of
// NgramCounts; empty counts for any other length.
NgramCounts russianNgramCounts(unsigned length);
