/*
 * Builds small pieces of text for the user: counted nouns, list counts held within bounds, and the
 * two-part detail under a file error.
 */
#include "app/feedback.h"

#include <algorithm>

namespace railkit::app {

std::string Counted(std::int64_t count, std::string_view singular, std::string_view plural) {
    return std::to_string(count) + " " + std::string(count == 1 ? singular : plural);
}

std::int64_t UsedCount(std::int32_t count, std::size_t size) {
    // A negative count gives 0, and a count of 300 for a list of 256 gives 256.
    return std::clamp<std::int64_t>(count, 0, static_cast<std::int64_t>(size));
}

std::string FileDetail(std::string_view path, std::string_view reason) {
    // The file is named once, on the first line: a reason that names it too ("\"C:\\a.nltrack\"
    // is read-only.") calls it "the file" instead.
    std::string told(reason);
    if (!path.empty()) {
        const std::string quoted = "\"" + std::string(path) + "\"";
        // The longer forms come first; replacing the bare quoted path first would turn "The file"
        // plus path into "The file the file".
        for (const std::string& named : {"The file " + quoted, "the file " + quoted, quoted}) {
            for (std::size_t at = told.find(named); at != std::string::npos;
                 at = told.find(named, at)) {
                const bool sentenceStart =
                    at == 0 || (at >= 2 && told.compare(at - 2, 2, ". ") == 0);
                const std::string replacement = sentenceStart ? "The file" : "the file";
                told.replace(at, named.size(), replacement);
                // Continues behind the inserted words, so the text already handled is not searched
                // again.
                at += replacement.size();
            }
        }
    }
    std::string detail(path);
    if (!told.empty()) {
        detail += '\n';
        detail += told;
    }
    return detail;
}

}  // namespace railkit::app
