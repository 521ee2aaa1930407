/*
 * Turns the parser's events into DocumentFile values, one file entry at a time, so that memory
 * never holds the whole document. A stack of places says where in the document the next value
 * stands; the last key met, together with the top of that stack, decides whether the value is
 * taken or refused. A file is handed to the caller as its object closes and is added to a running
 * sum, against which the document's own total, if it has one, is checked when the document closes.
 * Refusals leave as BadDocument exceptions thrown through the parser.
 */
#include "json_reader.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <vector>

#include "document_file.h"
#include "document_keys.h"
#include "document_reasons.h"
#include "encodings.h"
#include "json_input.h"
#include "json_keys.h"

namespace {

using Json = nlohmann::json;
namespace key = json_key;

class DocumentSax : public nlohmann::json_sax<Json> {
  public:
    DocumentSax(const std::function<void(DocumentFile&&)>& file, const JsonInput& input)
        : emit_(file), input_(input) {}

    bool start_object(std::size_t) override {
        if (places_.empty()) {
            return enter(Place::document);
        }
        // Inside an array only the place is asked: key_ may still hold the last key of the row or
        // file before.
        if (places_.back() == Place::files) {
            entry_.emplace();
            return enter(Place::file);
        }
        if (places_.back() == Place::letters || places_.back() == Place::ngramRows) {
            letter_.reset();  // a row of either: its letter or n-gram, and its count
            count_.reset();
            return enter(places_.back() == Place::letters ? Place::letter : Place::ngramRow);
        }
        if (holdsCounts(places_.back()) && key_ == key::kNgrams) {
            ngramLength_.reset();
            ngramTotal_.reset();
            return enter(Place::ngrams);
        }
        if (places_.back() == Place::document && key_ == key::kTotal) {
            entry_.emplace(FileEntry::total());
            return enter(Place::total);
        }
        return wrong(ValueKind::object);
    }
    bool end_object() override {
        // Missing keys are refused before the cases below dereference optionals that those keys'
        // values fill.
        checkRequired();
        const Place place = current();
        if (place == Place::letter) {
            entry_->addLetter(*letter_, *count_);
        } else if (place == Place::ngramRow) {
            entry_->addNgramRow(*letter_, *count_);
        } else if (place == Place::ngrams) {
            entry_->endNgrams(*ngramLength_, *ngramTotal_);
        } else if (place == Place::file) {
            endFile();
        } else if (place == Place::total) {
            // Only kept for now: keys are accepted in any order, so the total may come before the
            // files it sums, and the comparison waits for the document's end.
            total_ = entry_->finish().counts;
            entry_.reset();
        } else if (place == Place::document && total_) {
            sum_.checkTotal(*total_);
        }
        places_.pop_back();
        seen_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        // Called for its throw alone, when an array opens the document.
        current();
        if (!places_.empty() && places_.back() == Place::document && key_ == key::kFiles) {
            return enter(Place::files, false);
        }
        if (!places_.empty() && holdsCounts(places_.back()) && key_ == key::kLetters) {
            return enter(Place::letters, false);
        }
        if (!places_.empty() && places_.back() == Place::ngrams && key_ == key::kRows) {
            return enter(Place::ngramRows, false);
        }
        return wrong(ValueKind::array);
    }
    bool end_array() override {
        places_.pop_back();
        seen_.pop_back();
        return true;
    }
    bool key(std::string& name) override {
        const Keys& keys = keysOf(places_.back());
        for (std::size_t i = 0; i < keys.names.size(); ++i) {
            if (keys.names[i] == name) {
                if (seen_.back()[i]) {
                    throw BadDocument{placed(reasons::twice(name))};
                }
                seen_.back()[i] = true;
                key_ = name;
                return true;
            }
        }
        if (places_.back() == Place::file && name == json_key::kCipher) {
            throw BadDocument{placed(reasons::solvedCipher())};
        }
        throw BadDocument{placed(reasons::unknownKey(name))};
    }

    bool string(std::string& value) override {
        // Asked first, so that a count in quotes, such as "12", is refused as no count rather than
        // as a string out of place.
        if (isCount()) {
            return notACount();
        }
        if (at(Place::document, key::kVersion)) {
            checkVersion(value);  // any version of this major one writes the same counts
            return true;
        }
        if (at(Place::file, key::kFile)) {
            entry_->file().name = value;
        } else if (at(Place::file, key::kEncoding)) {
            // The name must survive a round trip: looked up, then spelled again by encodingName,
            // it has to equal `value`, so another spelling of a known encoding is refused.
            const std::optional<EncodingChoice> named = encodingNamed(value);
            if (!named || !named->given || encodingName(*named->given) != value) {
                throw BadDocument{placed(reasons::notAnEncoding(key::kEncoding, value))};
            }
            // Taken from encodingName rather than from `value`, since DocumentFile holds only a
            // view and the parser's string does not outlast the event.
            entry_->file().encoding = encodingName(*named->given);
        } else if (at(Place::letter, key::kLetter) || at(Place::ngramRow, key::kNgram)) {
            letter_ = value;
        } else {
            return wrong(ValueKind::string);
        }
        return true;
    }
    bool number_unsigned(std::uint64_t value) override {
        if (atCounts(key::kCharacters)) {
            entry_->file().counts.characters = value;
        } else if (at(Place::letter, key::kCount) || at(Place::ngramRow, key::kCount)) {
            count_ = value;
        } else if (at(Place::ngrams, key::kLength)) {
            ngramLength_ = value;
        } else if (at(Place::ngrams, key::kTotal)) {
            ngramTotal_ = value;
        } else {
            // A figure printed without a point, such as a share of 1, arrives here as an unsigned
            // integer too.
            return number();
        }
        return true;
    }
    bool number_integer(std::int64_t) override { return (isCount() ? notACount() : number()); }
    // Whole numbers past 64 bits come as doubles, so a count of 18446744073709551616 is refused
    // here, and so is 12.0.
    bool number_float(double, const std::string&) override {
        return (isCount() ? notACount() : number());
    }
    // A comparison of a text without letters has no figures: null.
    bool null() override {
        if (atCounts(key::kChiSquared) || atCounts(key::kCoincidence) ||
            at(Place::ngrams, key::kChiSquared)) {
            return true;
        }
        return isCount() ? notACount() : wrong(ValueKind::null);
    }
    bool boolean(bool) override { return (isCount() ? notACount() : wrong(ValueKind::boolean)); }
    bool binary(binary_t&) override { return wrong(ValueKind::binary); }

    // JSON's grammar has numbers of any size; the parser's doubles do not
    // (its error 406): such a document is JSON that this program cannot hold.
    // An error met at the end of the input has no byte of its own.
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& error) override {
        constexpr int kNumberOverflow = 406;
        if (error.id == kNumberOverflow) {
            // The parser never saw the blanks that JsonInput dropped, so its position falls short
            // of the input's by as many.
            throw BadDocument{reasons::numberTooLarge(input_.inputPosition(position))};
        }
        throw BadDocument{input_.ended() ? reasons::cutShort()
                                         : reasons::notJson(input_.inputPosition(position))};
    }

  private:
    bool enter(Place place, bool object = true) {
        places_.push_back(place);
        // One flag per key that the place knows; an array has no keys of its own, so its list is
        // empty, pushed only to keep seen_ as deep as places_.
        seen_.emplace_back(object ? keysOf(place).names.size() : 0, false);
        key_.clear();
        return true;
    }
    // Where the value just met stands; a bare value is no document at all.
    Place current() const {
        if (places_.empty()) {
            throw BadDocument{reasons::notLetterfreqJson(key::kFiles)};
        }
        return places_.back();
    }
    bool at(Place place, std::string_view key) const { return current() == place && key_ == key; }
    bool atCounts(std::string_view key) const { return holdsCounts(current()) && key_ == key; }
    bool isCount() const { return holdsCount(current(), key_); }
    // The value itself is dropped: DocumentFile has no room for figures, so a figure need only
    // stand where one belongs.
    bool number() { return holdsFigure(current(), key_) || wrong(ValueKind::number); }
    bool notACount() { throw BadDocument{placed(reasons::notACount(key_))}; }
    // A value of a kind that letterfreq does not write where it stands.
    bool wrong(ValueKind kind) const { throw BadDocument{placed(reasons::wrongKind(key_, kind))}; }

    // `reason` with the file it is about, where a file is begun.
    std::string placed(const std::string& reason) const {
        return entry_ ? entry_->placed(reason) : reason;
    }

    void endFile() {
        DocumentFile file = entry_->finish();
        // Added before the file is moved into emit_, which may take the counts away.
        sum_.add(file.counts);
        emit_(std::move(file));
        entry_.reset();
    }

    void checkRequired() const {
        // The required keys stand first in names: with `required` at 2, names[0] and names[1] must
        // have been met and the rest may be absent.
        const Keys& keys = keysOf(places_.back());
        for (std::size_t i = 0; i < keys.required; ++i) {
            if (!seen_.back()[i]) {
                throw BadDocument{placed(reasons::missing(keys.names[i]))};
            }
        }
    }

    const std::function<void(DocumentFile&&)>& emit_;
    const JsonInput& input_;
    std::vector<Place> places_;
    std::vector<std::vector<bool>> seen_;  // the keys met in each object open
    // Cleared on entering a place but not restored on leaving it: the parser names a key before
    // the next value of an object.
    std::string key_;
    std::optional<FileEntry> entry_;     // the file whose entry is open
    std::optional<std::string> letter_;  // or an n-gram
    std::optional<std::uint64_t> count_;
    std::optional<std::uint64_t> ngramLength_;
    std::optional<std::uint64_t> ngramTotal_;
    DocumentSum sum_;                    // of the files read so far
    std::optional<LetterCounts> total_;  // the document's own
};

}  // namespace

void readDocument(Readable& input, const std::function<void(DocumentFile&&)>& file) {
    JsonInput buffer(input);
    std::istream stream(&buffer);
    DocumentSax sax(file, buffer);
    // The result needs no look: the handlers return true or throw.
    Json::sax_parse(stream, &sax);
}
