// Reading a whole file in a test.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace railkit::testing {

// Returns the bytes of the file at path, or an empty text when it cannot be read.
inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace railkit::testing
