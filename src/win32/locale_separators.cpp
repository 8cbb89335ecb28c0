#include "win32/locale_separators.h"

#include <windows.h>

#include "win32/wide_text.h"

namespace railkit::win32 {

namespace {

std::string LocaleText(LCTYPE type, const char* fallback) {
    wchar_t buffer[16] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buffer, 16);
    if (length <= 1) {
        return fallback;
    }
    return Narrow(std::wstring_view(buffer, static_cast<std::size_t>(length - 1)));
}

}  // namespace

common::NumberSeparators UserNumberSeparators() {
    common::NumberSeparators separators;
    separators.Grouping = LocaleText(LOCALE_STHOUSAND, ",");
    separators.Decimal = LocaleText(LOCALE_SDECIMAL, ".");
    return separators;
}

}  // namespace railkit::win32
