#include "app/feedback.h"

#include <algorithm>

namespace railkit::app {

std::string Counted(std::int64_t count, std::string_view singular, std::string_view plural) {
    return std::to_string(count) + " " + std::string(count == 1 ? singular : plural);
}

std::int64_t UsedCount(std::int32_t count, std::size_t size) {
    return std::clamp<std::int64_t>(count, 0, static_cast<std::int64_t>(size));
}

std::string FileDetail(std::string_view path, std::string_view reason) {
    std::string detail(path);
    if (!reason.empty()) {
        detail += '\n';
        detail += reason;
    }
    return detail;
}

}  // namespace railkit::app
