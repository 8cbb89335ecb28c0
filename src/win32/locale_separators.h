// The user's number separators from the regional settings.
#pragma once

#include "common/number_format.h"

namespace railkit::win32 {

// The grouping and decimal characters of the user's default locale (GetLocaleInfoEx), as UTF-8;
// "," and "." where a setting cannot be read or is empty.
common::NumberSeparators UserNumberSeparators();

}  // namespace railkit::win32
