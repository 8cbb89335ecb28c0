#include "app/typed_text.h"

#include "app/session.h"
#include "common/ansi_text.h"

namespace railkit::app {

namespace {

// The renamer's page and the rows that store its text box's name.
constexpr int kRenamerPage = 15;

}  // namespace

bool HasAnsiForm(std::string_view utf8) {
    return common::AnsiToUtf8(common::Utf8ToAnsi(utf8)) == utf8;
}

std::string NoAnsiFormMessage(std::string_view typed) {
    return "The name \"" + std::string(typed) +
           "\" cannot be stored in a NoLimits file: it holds characters that the Windows-1252 "
           "character set does not have.";
}

std::string RefusedTypedText(const Session& session, ControlRef control) {
    if (control.Table != kRenamerPage) {
        return {};
    }
    const PageModel& page = session.Page(kRenamerPage);
    const int name = page.Row("txtTDSRenamer");
    const int button = page.Row("btnTDSRenamer");
    if (name < 0 || (control.Row != name && control.Row != button)) {
        return {};
    }
    const std::string& typed = page.State(name).Text;
    return HasAnsiForm(typed) ? std::string{} : NoAnsiFormMessage(typed);
}

}  // namespace railkit::app
