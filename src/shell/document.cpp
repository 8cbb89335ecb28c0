#include "shell/document.h"

#include "common/ansi_text.h"

namespace railkit::shell {

FileType FileTypeOf(std::string_view path) {
    if (common::EndsWithNoCase(path, ".nltrack")) return FileType::Track;
    if (common::EndsWithNoCase(path, ".nlelem")) return FileType::Element;
    return FileType::Unknown;
}

std::string DocumentFileName(std::string_view path) {
    const auto cut = path.find_last_of("\\/");
    if (cut == std::string_view::npos) return std::string(path);
    return std::string(path.substr(cut + 1));
}

std::string DocumentTitle(std::string_view path, bool changed) {
    std::string title = "NoLimits Rail-Kit: " + DocumentFileName(path);
    if (changed) title += "*";
    return title;
}

}  // namespace railkit::shell
