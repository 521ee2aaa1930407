/*
 * Reads a JSON document as a stream of parser events and hands over each file's counts as soon as
 * its entry closes, so that one entry at a time is held and not the whole tree. readDocument feeds
 * the input to the parser block by block; the events move a stack of places, which together with
 * the latest key decides what a value means. A key or value out of place ends the reading with
 * BadDocument. Entries that closed before the fault have been handed over by then, so a caller
 * must be ready to drop them.
 */
#include "json_reader.h"

#include <nlohmann/json.hpp>

#include <array>
#include <map>
#include <optional>
#include <streambuf>
#include <vector>

#include "document_file.h"
#include "document_keys.h"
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
        // Through to_int_type, as a byte 0xFF in a signed char would otherwise equal eof and end
        // the document early.
        return traits_type::to_int_type(block_[0]);
    }

  private:
    Readable& input_;
    std::array<char, 1 << 16> block_{};
};

// places_ and seen_ grow and shrink together, one element for each open object or array that is
// not passed over. The callbacks return true or throw, so the parser is never stopped by a false.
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
            entry_.emplace();
            return enter(Place::file);
        }
        if (places_.back() == Place::letters || places_.back() == Place::ngramRows) {
            letter_.reset();  // a row of either: its letter or n-gram, and its count
            count_.reset();
            return enter(places_.back() == Place::letters ? Place::letter : Place::ngramRow);
        }
        if (places_.back() == Place::file && key_ == "ngrams") {
            ngramLength_.reset();
            ngramTotal_.reset();
            return enter(Place::ngrams);
        }
        if (places_.back() == Place::document && key_ == "total") {
            // Counts the object itself, and its end brings the depth back to 0: a value {"a":
            // [{}]} goes 1, 2, 3, 2, 1, 0. Nothing inside it touches places_ or seen_, so they
            // still match afterwards.
            skipped_ = 1;  // letterfreq's own sum, made again from the files
            return true;
        }
        return wrong("an object");
    }
    bool end_object() override {
        if (skipping()) {
            return --skipped_, true;
        }
        // Must come before the optionals below are read. A key that was seen has had its value
        // stored, since a value of the wrong type throws, but an absent one leaves its optional
        // empty.
        checkRequired();
        const Place place = current();
        if (place == Place::letter) {
            entry_->addLetter(*letter_, *count_);
        } else if (place == Place::ngramRow) {
            entry_->addNgramRow(*letter_, *count_);
        } else if (place == Place::ngrams) {
            // The keys of an object may come in any order, so the length and total are given only
            // now, when the rows have been added whether they stood before or after.
            entry_->endNgrams(*ngramLength_, *ngramTotal_);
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
        // An index in names is the same key's index in seen_. A key met twice is refused because
        // its rows would be added twice, or its second value would silently replace the first.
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
        // Ahead of the other cases, so that "count": "5" is refused as not a count rather than as
        // a string out of place.
        if (isCount()) {
            return notACount();
        }
        if (at(Place::document, "version")) {
            return true;  // whichever version wrote it: the counts are the same
        }
        if (at(Place::file, "file")) {
            entry_->file().name = value;
        } else if (at(Place::file, "encoding")) {
            // The name must read back the same: another spelling that encodingNamed takes, or a
            // choice that gives no encoding, is refused.
            const std::optional<EncodingChoice> named = encodingNamed(value);
            if (!named || !named->given || encodingName(*named->given) != value) {
                throw BadDocument{where() + "\"encoding\" is \"" + value +
                                  "\", not an encoding that letterfreq writes"};
            }
            entry_->file().encoding = encodingName(*named->given);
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
            entry_->file().counts.characters = value;
        } else if (at(Place::letter, "count") || at(Place::ngramRow, "count")) {
            count_ = value;
        } else if (at(Place::ngrams, "length")) {
            ngramLength_ = value;
        } else if (at(Place::ngrams, "total")) {
            ngramTotal_ = value;
        } else {
            // A share that happens to be whole, such as 0 or 1, arrives here as unsigned too and
            // is passed over by number().
            return number();
        }
        return true;
    }
    bool number_integer(std::int64_t) override {
        return skipping() || (isCount() ? notACount() : number());
    }
    // A count past 64 bits lands here as well: 18446744073709551615 still comes as unsigned, but
    // 18446744073709551616 comes as a double, and is refused rather than rounded.
    bool number_float(double, const std::string&) override {
        return skipping() || (isCount() ? notACount() : number());
    }
    // A comparison of a text without letters has no figures: null.
    bool null() override {
        if (skipping() || at(Place::file, "chi_squared") ||
            at(Place::file, "index_of_coincidence")) {
            return true;
        }
        return isCount() ? notACount() : wrong("null");
    }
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
        // An array has no keys, but gets an empty row so that its end can pop both stacks as an
        // object's does.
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
    // Does not return; the bool lets a callback use it as its own result.
    bool wrong(const std::string& what) const {
        throw BadDocument{where() + (key_.empty() ? std::string("a value") : "\"" + key_ + "\"") +
                          " is " + what + ", which letterfreq does not write there"};
    }

    // "file "NAME": ", or where no file is begun, nothing.
    std::string where() const { return entry_ ? entry_->where() : ""; }

    void endFile() {
        // Before the reset, as finish() works on the open entry; after it where() gives nothing
        // until the next file begins.
        emit_(entry_->finish());
        entry_.reset();
    }

    // The required keys stand first in names: with 2 required of 4, only the marks 0 and 1 are
    // looked at.
    void checkRequired() const {
        const Keys& keys = keysOf(places_.back());
        for (std::size_t i = 0; i < keys.required; ++i) {
            if (!seen_.back()[i]) {
                throw BadDocument{where() + "no \"" + std::string(keys.names[i]) + "\""};
            }
        }
    }

    const std::function<void(DocumentFile&&)>& emit_;
    std::vector<Place> places_;
    std::vector<std::vector<bool>> seen_;  // the keys met in each object open
    std::string key_;
    std::size_t skipped_ = 0;            // depth inside a value that is passed over
    std::optional<FileEntry> entry_;     // the file whose entry is open
    std::optional<std::string> letter_;  // or an n-gram
    std::optional<std::uint64_t> count_;
    std::optional<std::uint64_t> ngramLength_;
    std::optional<std::uint64_t> ngramTotal_;
};

}  // namespace

void readDocument(Readable& input, const std::function<void(DocumentFile&&)>& file) {
    ReadableBuffer buffer(input);
    std::istream stream(&buffer);
    DocumentSax sax(file);
    // The parser takes bytes from the stream's buffer directly; istream's own extractors would
    // catch a ReadFailure and turn it into badbit. The result needs no look: a fault throws, and
    // bytes after the document count as one.
    Json::sax_parse(stream, &sax);
}
