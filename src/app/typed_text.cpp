#include "app/typed_text.h"

#include "common/ansi_text.h"

namespace railkit::app {

bool HasAnsiForm(std::string_view utf8) {
    return common::AnsiToUtf8(common::Utf8ToAnsi(utf8)) == utf8;
}

std::string NoAnsiFormMessage(std::string_view typed) {
    return "The name \"" + std::string(typed) +
           "\" cannot be stored in a NoLimits file: it holds characters that the Windows-1252 "
           "character set does not have.";
}

}  // namespace railkit::app
