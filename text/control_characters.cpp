/*
 * Finds control characters in UTF-8 text and writes them in visible form. controlAt measures the
 * control at one position, and both writers advance by that length, passing the bytes to escaped.
 * No state outlives a call.
 */
#include "control_characters.h"

namespace {

// A control character's bytes, escaped as in C.
std::string escaped(std::string_view control) {
    switch (control.front()) {
        case '\n':
            return "\\n";
        case '\t':
            return "\\t";
        case '\r':
            return "\\r";
        default:
            break;
    }
    std::string octal;
    for (const char c : control) {
        const auto byte = static_cast<unsigned char>(c);
        // Always three digits, so a digit that follows in the text can't join the escape: 0x1B
        // gives \033, and the pair C2 85 gives \302\205.
        octal += {'\\', static_cast<char>('0' + (byte >> 6)),
                  static_cast<char>('0' + (byte >> 3 & 7)), static_cast<char>('0' + (byte & 7))};
    }
    return octal;
}

}  // namespace

std::size_t controlAt(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    const auto first = static_cast<unsigned char>(text[0]);
    if (first < 0x20 || first == 0x7F) {
        return 1;
    }
    // C2 A0, the no-break space, is past the range, and a lone C2 at the end counts as no control.
    const bool c1 = first == 0xC2 && text.size() > 1 &&
                    static_cast<unsigned char>(text[1]) >= 0x80 &&
                    static_cast<unsigned char>(text[1]) <= 0x9F;
    return c1 ? 2 : 0;
}

bool hasControl(std::string_view text) {
    // Going byte by byte finds no false C1 inside a longer character, since C2 is never a
    // continuation byte in UTF-8.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (controlAt(text.substr(i)) > 0) {
            return true;
        }
    }
    return false;
}

std::string shellQuoted(std::string_view name) {
    if (!hasControl(name)) {
        return std::string(name);
    }
    std::string quoted;
    bool inControls = false;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t control = controlAt(name.substr(i));
        // The test for i == 0 opens the first run even for an ordinary character, where
        // inControls, still false, shows no change.
        if (i == 0 || inControls != (control > 0)) {  // a quoted run begins
            quoted += i == 0 ? "" : "'";
            quoted += control > 0 ? "$'" : "'";
            inControls = control > 0;
        }
        if (control > 0) {
            quoted += escaped(name.substr(i, control));
            i += control;
        } else {
            // Single quotes can't hold a single quote, so the run is closed, an escaped quote
            // added and the run reopened.
            quoted += name[i] == '\'' ? std::string_view("'\\''") : name.substr(i, 1);
            ++i;
        }
    }
    // A run is open here, as a name with a control character isn't empty.
    return quoted + "'";
}

std::string controlsEscaped(std::string_view text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t control = controlAt(text.substr(i));
        if (control > 0) {
            shown += escaped(text.substr(i, control));
            i += control;
            continue;
        }
        // A backslash or a quote as C writes it too, so that what is shown
        // reads back as one text: '\033' given is not an escape.
        if (text[i] == '\\' || text[i] == '\'' || text[i] == '"') {
            shown += '\\';
        }
        shown += text[i++];
    }
    return shown;
}
