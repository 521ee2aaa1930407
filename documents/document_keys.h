// The shape of the documents that --format=json writes: the kinds of object
// in them and the keys that each may hold, for the reader that refuses any
// other.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "json_keys.h"

// Where in the document the reader is.
enum class Place { document, files, file, total, letters, letter, ngrams, ngramRows, ngramRow };

// The keys that letterfreq writes in each kind of object; each may stand
// once. The first ones of a file and a letter must stand.
struct Keys {
    Place place;
    std::vector<std::string_view> names;
    std::size_t required;
};
inline const std::array<Keys, 6> kKeys = {{
    {Place::document, {json_key::kFiles, json_key::kTotal, json_key::kVersion}, 1},
    {Place::file,
     {json_key::kFile, json_key::kEncoding, json_key::kCharacters, json_key::kLetters,
      json_key::kChiSquared, json_key::kCoincidence, json_key::kNgrams},
     4},
    {Place::total,
     {json_key::kCharacters, json_key::kLetters, json_key::kChiSquared, json_key::kCoincidence,
      json_key::kNgrams},
     2},
    {Place::letter,
     {json_key::kLetter, json_key::kCount, json_key::kShare, json_key::kReference,
      json_key::kDifference},
     2},
    {Place::ngrams,
     {json_key::kLength, json_key::kTotal, json_key::kRows, json_key::kChiSquared},
     3},
    {Place::ngramRow,
     {json_key::kNgram, json_key::kCount, json_key::kShare, json_key::kReference,
      json_key::kDifference},
     2},
}};

inline const Keys& keysOf(Place place) {
    for (const Keys& keys : kKeys) {
        if (keys.place == place) {
            return keys;
        }
    }
    return kKeys[0];
}

// A file's entry and the total hold counts alike.
inline bool holdsCounts(Place place) {
    return place == Place::file || place == Place::total;
}

// Whether `key` in `place` holds a count: a whole number that the sum adds.
inline bool holdsCount(Place place, std::string_view key) {
    return (holdsCounts(place) && key == json_key::kCharacters) ||
           ((place == Place::letter || place == Place::ngramRow) && key == json_key::kCount) ||
           (place == Place::ngrams && (key == json_key::kLength || key == json_key::kTotal));
}

// Whether `key` in `place` holds one of the figures that the sum does not
// use: shares, references, differences and the comparison's.
inline bool holdsFigure(Place place, std::string_view key) {
    return (place == Place::letter && key != json_key::kLetter) ||
           (place == Place::ngramRow && key != json_key::kNgram) ||
           (place == Place::ngrams && key == json_key::kChiSquared) ||
           (holdsCounts(place) && (key == json_key::kChiSquared || key == json_key::kCoincidence));
}
