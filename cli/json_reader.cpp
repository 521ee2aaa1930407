#include "json_reader.h"

#include <nlohmann/json.hpp>

#include <array>
#include <map>
#include <optional>
#include <streambuf>
#include <vector>

#include "encodings.h"

namespace {

using Json = nlohmann::json;

// The document's bytes for the parser, block by block; a read error leaves
// the parser as the ReadFailure it is.
class ReadableBuffer : public std::streambuf {
  public:
    explicit ReadableBuffer(Readable& input) : input_(input) {}

  protected:
    int_type underflow() override {
        const std::size_t got = input_.read(block_);
        if (got == 0) {
            return traits_type::eof();
        }
        setg(block_.data(), block_.data(), block_.data() + got);
        return traits_type::to_int_type(block_[0]);
    }

  private:
    Readable& input_;
    std::array<char, 1 << 16> block_{};
};

// Each letter by its UTF-8 form.
const std::map<std::string, std::size_t, std::less<>>& letterIndexes() {
    static const std::map<std::string, std::size_t, std::less<>> indexes = [] {
        std::map<std::string, std::size_t, std::less<>> all;
        for (std::size_t i = 0; i < kLetters.size(); ++i) {
            const Utf8Letter letter = utf8Of(kLetters[i]);
            all.emplace(std::string(letter.data(), letter.size()), i);
        }
        return all;
    }();
    return indexes;
}

// Where in the document the reader is.
enum class Place { document, files, file, letters, letter, ngrams, ngramRows, ngramRow };

// The keys that letterfreq writes in each kind of object; each may stand
// once. The first ones of a file and a letter must stand.
struct Keys {
    Place place;
    std::vector<std::string_view> names;
    std::size_t required;
};
const std::array<Keys, 5> kKeys = {{
    {Place::document, {"files", "total", "version"}, 1},
    {Place::file,
     {"file", "encoding", "characters", "letters", "chi_squared", "index_of_coincidence", "ngrams"},
     4},
    {Place::letter, {"letter", "count", "share", "reference", "difference"}, 2},
    {Place::ngrams, {"length", "total", "rows"}, 3},
    {Place::ngramRow, {"ngram", "count", "share"}, 2},
}};

// Each folded letter's row by the UTF-8 form of its lower case.
std::optional<std::uint8_t> foldedOf(std::string_view utf8) {
    for (const Letter& letter : kLetters) {
        const Utf8Letter bytes = utf8Of(letter);
        if (!letter.upperCase && utf8 == std::string_view(bytes.data(), bytes.size())) {
            return letter.folded;
        }
    }
    return std::nullopt;
}

const Keys& keysOf(Place place) {
    for (const Keys& keys : kKeys) {
        if (keys.place == place) {
            return keys;
        }
    }
    return kKeys[0];
}

class DocumentSax : public nlohmann::json_sax<Json> {
  public:
    explicit DocumentSax(const std::function<void(DocumentFile&&)>& file) : emit_(file) {}

    bool start_object(std::size_t) override {
        if (skipping()) {
            return ++skipped_, true;
        }
        if (places_.empty()) {
            return enter(Place::document);
        }
        if (places_.back() == Place::files) {
            file_ = DocumentFile{};
            lettersSeen_ = {};
            letterSum_ = 0;
            sumOverflows_ = false;
            return enter(Place::file);
        }
        if (places_.back() == Place::letters) {
            letter_.reset();
            count_.reset();
            return enter(Place::letter);
        }
        if (places_.back() == Place::file && key_ == "ngrams") {
            ngramRows_.clear();
            ngramLength_.reset();
            ngramTotal_.reset();
            return enter(Place::ngrams);
        }
        if (places_.back() == Place::ngramRows) {
            letter_.reset();
            count_.reset();
            return enter(Place::ngramRow);
        }
        if (places_.back() == Place::document && key_ == "total") {
            skipped_ = 1;  // letterfreq's own sum, made again from the files
            return true;
        }
        return wrong("an object");
    }
    bool end_object() override {
        if (skipping()) {
            return --skipped_, true;
        }
        checkRequired();
        const Place place = current();
        if (place == Place::letter) {
            addLetter();
        } else if (place == Place::ngramRow) {
            ngramRows_.emplace_back(*letter_, *count_);
        } else if (place == Place::ngrams) {
            addNgrams();
        } else if (place == Place::file) {
            endFile();
        }
        places_.pop_back();
        seen_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        if (skipping()) {
            return ++skipped_, true;
        }
        current();
        if (!places_.empty() && places_.back() == Place::document && key_ == "files") {
            return enter(Place::files, false);
        }
        if (!places_.empty() && places_.back() == Place::file && key_ == "letters") {
            return enter(Place::letters, false);
        }
        if (!places_.empty() && places_.back() == Place::ngrams && key_ == "rows") {
            return enter(Place::ngramRows, false);
        }
        return wrong("an array");
    }
    bool end_array() override {
        if (skipping()) {
            return --skipped_, true;
        }
        places_.pop_back();
        seen_.pop_back();
        return true;
    }
    bool key(std::string& name) override {
        if (skipping()) {
            return true;
        }
        const Keys& keys = keysOf(places_.back());
        for (std::size_t i = 0; i < keys.names.size(); ++i) {
            if (keys.names[i] == name) {
                if (seen_.back()[i]) {
                    throw BadDocument{where() + "\"" + name + "\" twice"};
                }
                seen_.back()[i] = true;
                key_ = name;
                return true;
            }
        }
        throw BadDocument{where() + "\"" + name + "\", a key that letterfreq does not write"};
    }

    bool string(std::string& value) override {
        if (skipping()) {
            return true;
        }
        if (isCount()) {
            return notACount();
        }
        if (at(Place::document, "version")) {
            return true;  // whichever version wrote it: the counts are the same
        }
        if (at(Place::file, "file")) {
            file_.name = value;
        } else if (at(Place::file, "encoding")) {
            const std::optional<EncodingChoice> named = encodingNamed(value);
            if (!named || !named->given || encodingName(*named->given) != value) {
                throw BadDocument{where() + "\"encoding\" is \"" + value +
                                  "\", not an encoding that letterfreq writes"};
            }
            file_.encoding = encodingName(*named->given);
        } else if (at(Place::letter, "letter") || at(Place::ngramRow, "ngram")) {
            letter_ = value;
        } else {
            return wrong("a string");
        }
        return true;
    }
    bool number_unsigned(std::uint64_t value) override {
        if (skipping()) {
            return true;
        }
        if (at(Place::file, "characters")) {
            file_.counts.characters = value;
        } else if (at(Place::letter, "count") || at(Place::ngramRow, "count")) {
            count_ = value;
        } else if (at(Place::ngrams, "length")) {
            ngramLength_ = value;
        } else if (at(Place::ngrams, "total")) {
            ngramTotal_ = value;
        } else {
            return number();
        }
        return true;
    }
    bool number_integer(std::int64_t) override {
        return skipping() || (isCount() ? notACount() : number());
    }
    bool number_float(double, const std::string&) override {
        return skipping() || (isCount() ? notACount() : number());
    }
    bool null() override { return skipping() || (isCount() ? notACount() : wrong("null")); }
    bool boolean(bool) override {
        return skipping() || (isCount() ? notACount() : wrong("true or false"));
    }
    bool binary(binary_t&) override { return skipping() || wrong("binary"); }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception&) override {
        throw BadDocument{"not JSON (at byte " + std::to_string(position) + ")"};
    }

  private:
    bool skipping() const { return skipped_ > 0; }

    bool enter(Place place, bool object = true) {
        places_.push_back(place);
        seen_.emplace_back(object ? keysOf(place).names.size() : 0, false);
        key_.clear();
        return true;
    }
    // Where the value just met stands; a bare value is no document at all.
    Place current() const {
        if (places_.empty()) {
            throw BadDocument{"not letterfreq's JSON (no \"files\")"};
        }
        return places_.back();
    }
    bool at(Place place, std::string_view key) const { return current() == place && key_ == key; }
    bool isCount() const {
        return at(Place::file, "characters") || at(Place::letter, "count") ||
               at(Place::ngramRow, "count") || at(Place::ngrams, "length") ||
               at(Place::ngrams, "total");
    }

    // Shares, references, differences and the comparison's figures, which
    // the sum does not use.
    bool number() {
        const Place place = current();
        if ((place == Place::letter && key_ != "letter") ||
            (place == Place::ngramRow && key_ == "share") ||
            (place == Place::file && (key_ == "chi_squared" || key_ == "index_of_coincidence"))) {
            return true;
        }
        return wrong("a number");
    }
    bool notACount() {
        if (skipping()) {
            return true;
        }
        throw BadDocument{where() + "\"" + key_ + "\" is not a count (a whole number of 0 to " +
                          std::to_string(UINT64_MAX) + ")"};
    }
    bool wrong(const std::string& what) const {
        throw BadDocument{where() + (key_.empty() ? std::string("a value") : "\"" + key_ + "\"") +
                          " is " + what + ", which letterfreq does not write there"};
    }

    // "file "NAME": ", or where no file is begun, nothing.
    std::string where() const {
        const bool inFile = std::find(places_.begin(), places_.end(), Place::file) != places_.end();
        if (!inFile) {
            return "";
        }
        return file_.name.empty() ? "a file: " : "file \"" + file_.name + "\": ";
    }

    void checkRequired() const {
        const Keys& keys = keysOf(places_.back());
        for (std::size_t i = 0; i < keys.required; ++i) {
            if (!seen_.back()[i]) {
                throw BadDocument{where() + "no \"" + std::string(keys.names[i]) + "\""};
            }
        }
    }

    void addLetter() {
        const auto found = letterIndexes().find(*letter_);
        if (found == letterIndexes().end()) {
            throw BadDocument{where() + "\"" + *letter_ + "\" is not one of the 66 letters"};
        }
        if (lettersSeen_[found->second]) {
            throw BadDocument{where() + "\"" + *letter_ + "\" twice"};
        }
        lettersSeen_[found->second] = true;
        file_.counts.counts[found->second] = *count_;
        sumOverflows_ = sumOverflows_ || *count_ > UINT64_MAX - letterSum_;
        letterSum_ += sumOverflows_ ? 0 : *count_;
    }

    // The rows, each `length` lower-case letters, into the file's table. A
    // table that --top cut short cannot be added up exactly: its rows fall
    // short of its total.
    void addNgrams() {
        if (*ngramLength_ < 2 || *ngramLength_ > kLongestNgram) {
            throw BadDocument{where() + "n-grams of " + std::to_string(*ngramLength_) +
                              " letters, which letterfreq does not count"};
        }
        const auto length = static_cast<unsigned>(*ngramLength_);
        file_.counts.ngrams = NgramCounts(length);
        std::vector<bool> seen(file_.counts.ngrams.counts.size(), false);
        std::uint64_t sum = 0;
        for (const auto& [ngram, count] : ngramRows_) {
            std::size_t index = 0;
            std::size_t at = 0;
            for (unsigned i = 0; i < length; ++i) {
                const std::optional<std::uint8_t> folded =
                    at + 2 <= ngram.size() ? foldedOf(std::string_view(ngram).substr(at, 2))
                                           : std::nullopt;
                if (!folded) {
                    throw BadDocument{where() + "\"" + ngram + "\" is not " +
                                      std::to_string(length) + " lower-case letters"};
                }
                index = index * kFoldedLetterCount + *folded;
                at += 2;
            }
            if (at != ngram.size()) {
                throw BadDocument{where() + "\"" + ngram + "\" is not " + std::to_string(length) +
                                  " lower-case letters"};
            }
            if (seen[index]) {
                throw BadDocument{where() + "\"" + ngram + "\" twice"};
            }
            seen[index] = true;
            file_.counts.ngrams.counts[index] = count;
            if (count > *ngramTotal_ - sum) {
                throw BadDocument{where() + "more n-grams in the rows than their total"};
            }
            sum += count;
        }
        if (sum != *ngramTotal_) {
            throw BadDocument{where() +
                              "n-grams cut by --top: their rows do not add up to their total"};
        }
    }

    void endFile() {
        for (const bool each : lettersSeen_) {
            if (!each) {
                throw BadDocument{where() +
                                  "not all 66 letters (a table folded with --ignore-case or "
                                  "--compare cannot be added)"};
            }
        }
        if (sumOverflows_ || letterSum_ > file_.counts.characters) {
            throw BadDocument{where() + "more letters than characters"};
        }
        emit_(std::move(file_));
    }

    const std::function<void(DocumentFile&&)>& emit_;
    std::vector<Place> places_;
    std::vector<std::vector<bool>> seen_;  // the keys met in each object open
    std::string key_;
    std::size_t skipped_ = 0;  // depth inside a value that is passed over
    DocumentFile file_;
    std::array<bool, kLetterCount> lettersSeen_{};
    std::uint64_t letterSum_ = 0;
    bool sumOverflows_ = false;
    std::optional<std::string> letter_;  // or an n-gram
    std::optional<std::uint64_t> count_;
    std::vector<std::pair<std::string, std::uint64_t>> ngramRows_;
    std::optional<std::uint64_t> ngramLength_;
    std::optional<std::uint64_t> ngramTotal_;
};

}  // namespace

void readDocument(Readable& input, const std::function<void(DocumentFile&&)>& file) {
    ReadableBuffer buffer(input);
    std::istream stream(&buffer);
    DocumentSax sax(file);
    Json::sax_parse(stream, &sax);
}
