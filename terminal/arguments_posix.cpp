/*
 * Keeps names as the bytes given; only a leading "~/" in a typed path is rewritten.
 */
#include <cstdlib>

#include "arguments.h"
#include "home_directory.h"

std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    return home != nullptr ? home : "";
}

std::filesystem::path typedPath(const std::string& typed) {
    if (typed.starts_with("~/")) {
        const std::string home = homeDirectory();
        // With HOME=/home/u, "~/a.htm" becomes "/home/u/a.htm"; with HOME unset or empty it stays
        // as typed.
        if (!home.empty()) {
            return home + typed.substr(1);
        }
    }
    return typed;
}

std::vector<std::string> commandArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

std::filesystem::path operandPath(const std::string& operand) {
    return operand;
}
