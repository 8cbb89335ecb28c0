// The window's fonts: Arial (Liberation Sans where Arial is missing, as under Wine) and Courier
// New (Liberation Mono), created once per size and style at the window's dpi.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <tuple>

#include "win32/gdi.h"

namespace railkit::win32 {

// One font as the layout names it.
struct FontStyle {
    int CentiPoints = 825;  // 8.25 pt
    bool Bold = false;
    bool Italic = false;
    bool Fixed = false;  // Courier New instead of Arial
    friend auto operator<=>(const FontStyle&, const FontStyle&) = default;
};

// The face names used: the first of each list that the system has.
std::wstring ProportionalFace();
std::wstring FixedFace();

// Fonts at one dpi. Get creates a font on first use and keeps it until the cache is cleared or
// destroyed; the controls that use a font must be given another one before that.
class FontCache {
  public:
    explicit FontCache(int dpi = 96) : dpi_(dpi) {}
    int Dpi() const { return dpi_; }
    HFONT Get(const FontStyle& style);
    // The face name and the height of a font this cache made (for tests and the window dump).
    static std::wstring FaceOf(HFONT font);
    static int HeightOf(HFONT font);

  private:
    int dpi_;
    std::map<FontStyle, Font> fonts_;
};

}  // namespace railkit::win32
