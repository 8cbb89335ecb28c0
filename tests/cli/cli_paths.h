// The program under test and the bundled samples, as the command-line tests name them, and a
// check of the program's output.
#pragma once

#include <string>

namespace railkit::cli {

inline const std::string kCli = RAILKIT_CLI_PATH;
inline const std::string kSampleTrack =
    std::string(RAILKIT_SAMPLES_DIR) + "/Sample Coaster.nltrack";
inline const std::string kSampleElement =
    std::string(RAILKIT_SAMPLES_DIR) + "/Sample Element.nlelem";

// True when text holds part.
inline bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace railkit::cli
