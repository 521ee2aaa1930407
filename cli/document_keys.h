// The shape of the documents that --format=json writes: the kinds of object
// in them and the keys that each may hold, for the reader that refuses any
// other.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

// Where in the document the reader is.
enum class Place { document, files, file, letters, letter, ngrams, ngramRows, ngramRow };

// The keys that letterfreq writes in each kind of object; each may stand
// once. The first ones of a file and a letter must stand.
struct Keys {
    Place place;
    std::vector<std::string_view> names;
    std::size_t required;
};
inline const std::array<Keys, 5> kKeys = {{
    {Place::document, {"files", "total", "version"}, 1},
    {Place::file,
     {"file", "encoding", "characters", "letters", "chi_squared", "index_of_coincidence", "ngrams"},
     4},
    {Place::letter, {"letter", "count", "share", "reference", "difference"}, 2},
    {Place::ngrams, {"length", "total", "rows"}, 3},
    {Place::ngramRow, {"ngram", "count", "share"}, 2},
}};

inline const Keys& keysOf(Place place) {
    for (const Keys& keys : kKeys) {
        if (keys.place == place) {
            return keys;
        }
    }
    return kKeys[0];
}
