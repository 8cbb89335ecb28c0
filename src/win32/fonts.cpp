#include "win32/fonts.h"

#include "win32/dpi.h"

namespace railkit::win32 {

namespace {

int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool HasFace(const wchar_t* face) {
    WindowDc screen(nullptr);
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(query.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    EnumFontFamiliesExW(screen.Get(), &query, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

std::wstring FirstFace(std::initializer_list<const wchar_t*> faces) {
    for (const wchar_t* face : faces) {
        if (HasFace(face)) {
            return face;
        }
    }
    return *faces.begin();
}

}  // namespace

std::wstring ProportionalFace() {
    static const std::wstring face = FirstFace({L"Arial", L"Liberation Sans"});
    return face;
}

std::wstring FixedFace() {
    static const std::wstring face = FirstFace({L"Courier New", L"Liberation Mono"});
    return face;
}

HFONT FontCache::Get(const FontStyle& style) {
    auto found = fonts_.find(style);
    if (found != fonts_.end()) {
        return found->second.Get();
    }
    LOGFONTW lf{};
    lf.lfHeight = FontHeight(style.CentiPoints, dpi_);
    lf.lfWeight = style.Bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = style.Italic ? TRUE : FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfQuality = CLEARTYPE_QUALITY;
    lf.lfPitchAndFamily =
        static_cast<BYTE>(style.Fixed ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_SWISS));
    const std::wstring face = style.Fixed ? FixedFace() : ProportionalFace();
    lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
    HFONT font = CreateFontIndirectW(&lf);
    fonts_.emplace(style, Font{font});
    return font;
}

std::wstring FontCache::FaceOf(HFONT font) {
    LOGFONTW lf{};
    if (font == nullptr || GetObjectW(font, sizeof lf, &lf) == 0) {
        return {};
    }
    return lf.lfFaceName;
}

int FontCache::HeightOf(HFONT font) {
    LOGFONTW lf{};
    if (font == nullptr || GetObjectW(font, sizeof lf, &lf) == 0) {
        return 0;
    }
    return lf.lfHeight;
}

}  // namespace railkit::win32
