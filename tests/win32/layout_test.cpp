// The window as built: every row of the layout tables became a window of the right class, id,
// parent, place, style and font, at every density; the tab order is the table order; the program
// carries its manifest, icon and version.
#include "app/layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "app/version.h"
#include "tests/win32/window_fixture.h"
#include "win32/dpi.h"
#include "win32/fonts.h"
#include "win32/resource_ids.h"
#include "win32/wide_text.h"

namespace railkit::win32::testing {
namespace {

using app::ControlKind;

const wchar_t* ExpectedClass(ControlKind kind) {
    switch (kind) {
        case ControlKind::Panel:
        case ControlKind::Page:
        case ControlKind::WhitePanel:
            return kPanelClass;
        case ControlKind::Label:
            return L"Static";
        case ControlKind::Picture:
            return kPictureClass;
        case ControlKind::Button:
        case ControlKind::CheckBox:
        case ControlKind::Option:
        case ControlKind::GroupBox:
            return L"Button";
        case ControlKind::ScrollBar:
            return L"ScrollBar";
        case ControlKind::TextBox:
        case ControlKind::TextView:
            return L"Edit";
        case ControlKind::ComboBox:
            return L"ComboBox";
        case ControlKind::Preview:
            return kPreviewClass;
        case ControlKind::ProgressBar:
            return kProgressClass;
        case ControlKind::IconPreview:
            return kIconClass;
    }
    return L"";
}

// The place of a row in the window it was made in, in layout pixels: group boxes hold no
// windows, so their rows are offset by the group's place.
app::Rect LayoutPlace(std::span<const app::ControlRow> rows, int row) {
    app::Rect place = rows[static_cast<std::size_t>(row)].Place;
    for (int parent = rows[static_cast<std::size_t>(row)].Parent; parent >= 0;
         parent = rows[static_cast<std::size_t>(parent)].Parent) {
        const app::ControlRow& p = rows[static_cast<std::size_t>(parent)];
        if (p.Kind != ControlKind::GroupBox) break;
        place.Left += p.Place.Left;
        place.Top += p.Place.Top;
    }
    return place;
}

// Checks every window against its row at dpi; the number of windows checked.
int CheckTree(WindowTest& test, MainWindow& window, int dpi) {
    RECT client{};
    GetClientRect(window.Handle(), &client);
    EXPECT_EQ(client.right, MulDiv(app::kClientWidth, dpi, 96)) << dpi;
    EXPECT_EQ(client.bottom, MulDiv(app::kClientHeight, dpi, 96)) << dpi;
    int checked = 0;
    for (int table = 0; table < app::kTableCount; ++table) {
        const auto rows = app::Layout(table);
        for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
            const app::ControlRow& r = rows[static_cast<std::size_t>(row)];
            const std::string name = app::ObjectName(r);
            SCOPED_TRACE(name + " at " + std::to_string(dpi) + " dpi");
            const BuiltControl* built = window.Control(app::ControlRef{table, row});
            if (built == nullptr || built->Window == nullptr) {
                ADD_FAILURE() << "not built";
                continue;
            }
            HWND hwnd = built->Window;
            EXPECT_EQ(window.Find(name), hwnd);
            wchar_t className[64] = {};
            GetClassNameW(hwnd, className, 64);
            EXPECT_EQ(lstrcmpiW(className, ExpectedClass(r.Kind)), 0) << Narrow(className);
            EXPECT_EQ(GetDlgCtrlID(hwnd), app::ControlId(app::ControlRef{table, row}));
            const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
            if (r.Kind == ControlKind::Option) {
                // Windows keeps the tab stop of an option group on its chosen option.
                if (test.Session().State(app::ControlRef{table, row}).Value != 0) {
                    EXPECT_NE(style & WS_TABSTOP, 0);
                }
            } else {
                EXPECT_EQ((style & WS_TABSTOP) != 0, app::TakesFocus(r));
            }
            // Place: what the session says now (the marker moves), scaled.
            app::Rect place = LayoutPlace(rows, row);
            const app::Rect now = test.Session().State(app::ControlRef{table, row}).Place;
            place.Left += now.Left - r.Place.Left;
            place.Top += now.Top - r.Place.Top;
            const RECT expected = ScaleRect(place.Left, place.Top, now.Width, now.Height, dpi);
            const RECT actual = test.PlaceInParent(hwnd);
            EXPECT_EQ(actual.left, expected.left);
            EXPECT_EQ(actual.top, expected.top);
            EXPECT_EQ(actual.right - actual.left, expected.right - expected.left);
            if (r.Kind != ControlKind::ComboBox) {  // a closed list is as high as its font
                EXPECT_EQ(actual.bottom - actual.top, expected.bottom - expected.top);
            }
            if (r.Kind != ControlKind::ScrollBar) {  // a scroll bar keeps no font
                HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
                EXPECT_NE(font, nullptr);
                EXPECT_EQ(FontCache::HeightOf(font),
                          -MulDiv(static_cast<int>(std::lround(r.Font.Points * 100)), dpi, 7200));
                EXPECT_EQ(FontCache::FaceOf(font), r.Font.Mono ? FixedFace() : ProportionalFace());
            }
            if (r.Kind == ControlKind::Label || r.Kind == ControlKind::Button ||
                r.Kind == ControlKind::CheckBox || r.Kind == ControlKind::Option ||
                r.Kind == ControlKind::GroupBox) {
                // Buttons show one "&" for a written "&&"; labels show their text as it is.
                std::string shown = test.Text(name);
                if (r.Kind != ControlKind::Label) {
                    for (std::size_t at = shown.find("&&"); at != std::string::npos;
                         at = shown.find("&&", at + 1)) {
                        shown.erase(at, 1);
                    }
                }
                EXPECT_EQ(shown, test.Session().State(app::ControlRef{table, row}).Text);
            }
            ++checked;
        }
    }
    return checked;
}

int RowCount() {
    int rows = 0;
    for (int table = 0; table < app::kTableCount; ++table)
        rows += static_cast<int>(app::Layout(table).size());
    return rows;
}

class DensityTest : public WindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(DensityTest, EveryRowIsAWindowInItsScaledPlace) {
    Start({SamplePath("Sample Coaster.nltrack")}, GetParam());
    EXPECT_EQ(Window().Dpi(), GetParam());
    EXPECT_EQ(CheckTree(*this, Window(), GetParam()), RowCount());
}

INSTANTIATE_TEST_SUITE_P(Dpi, DensityTest, ::testing::Values(96, 120, 144, 192),
                         [](const auto& info) { return std::to_string(info.param); });

TEST_F(WindowTest, MovingToAMonitorOfAnotherDensityLaysOutAgain) {
    Start({SamplePath("Sample Coaster.nltrack")}, 96);
    Click("lblTrackTools_4");  // the marker has moved: its new place scales too
    for (int dpi : {144, 120, 96}) {
        RECT suggested{};
        GetWindowRect(Main(), &suggested);
        const SIZE outer =
            OuterSizeForClient(Scale(app::kClientWidth, dpi), Scale(app::kClientHeight, dpi),
                               kMainStyle, kMainExStyle, true, dpi);
        suggested.right = suggested.left + outer.cx;
        suggested.bottom = suggested.top + outer.cy;
        SendMessageW(Main(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        Settle();
        EXPECT_EQ(Window().Dpi(), dpi);
        EXPECT_EQ(CheckTree(*this, Window(), dpi), RowCount());
    }
}

TEST_F(WindowTest, TabGoesThroughAPageInTableOrder) {
    Start({SamplePath("Sample Coaster.nltrack")});
    for (int page : {2, 3, 13}) {
        SCOPED_TRACE(page);
        Session().ShowTab(page);
        Settle();
        std::vector<HWND> expected;
        const auto rows = app::Layout(page);
        for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
            const BuiltControl* built = Window().Control(app::ControlRef{page, row});
            const app::ControlRow& r = rows[static_cast<std::size_t>(row)];
            // Tab reaches one option of a group: the chosen one (arrows move within it).
            const bool unchosenOption = r.Kind == ControlKind::Option &&
                                        Session().State(app::ControlRef{page, row}).Value == 0;
            if (app::TakesFocus(r) && IsWindowEnabled(built->Window) && !unchosenOption) {
                expected.push_back(built->Window);
            }
        }
        ASSERT_GE(expected.size(), 2u);
        for (std::size_t i = 0; i + 1 < expected.size(); ++i) {
            HWND next = GetNextDlgTabItem(Main(), expected[i], FALSE);
            EXPECT_EQ(next, expected[i + 1])
                << "after row " << Window().ControlOf(expected[i])->Ref.Row;
        }
    }
}

TEST_F(WindowTest, TabReachesTheToolColumnAndToolbarAndEnterOrSpacePressesThem) {
    Start({SamplePath("Sample Coaster.nltrack")});
    std::vector<HWND> expected;
    const auto rows = app::Layout(app::kFrameTable);
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const app::ControlRow& r = rows[static_cast<std::size_t>(row)];
        if (!app::TakesFocus(r)) continue;
        const BuiltControl* built = Window().Control(app::ControlRef{app::kFrameTable, row});
        ASSERT_NE(built, nullptr);
        EXPECT_NE(GetWindowLongPtrW(built->Window, GWL_STYLE) & WS_TABSTOP, 0) << r.Name;
        if (IsWindowEnabled(built->Window)) expected.push_back(built->Window);
    }
    // With a track open the two element tools are disabled and Tab passes them by.
    ASSERT_EQ(expected.size(), 15u);
    for (std::size_t i = 0; i + 1 < expected.size(); ++i) {
        EXPECT_EQ(GetNextDlgTabItem(Main(), expected[i], FALSE), expected[i + 1])
            << "after " << Window().ControlOf(expected[i])->Row->Name;
    }
    // A tool label takes the focus and Enter shows its page; Space does too.
    HWND move = Find("lblTrackTools_2");
    SetFocus(move);
    EXPECT_EQ(GetFocus(), move);
    MSG enter{move, WM_KEYDOWN, VK_RETURN, 0x001C0001, GetTickCount(), {0, 0}};
    Window().Dispatch(enter);
    Settle();
    EXPECT_EQ(Session().CurrentPage(), 3);
    HWND mirror = Find("lblTrackTools_5");
    SetFocus(mirror);
    MSG space{mirror, WM_KEYDOWN, VK_SPACE, 0x00390001, GetTickCount(), {0, 0}};
    Window().Dispatch(space);
    Settle();
    EXPECT_EQ(Session().CurrentPage(), 6);
}

TEST(Win32Layout, AccessKeysAreUniquePerPageAndMenu) {
    auto keys = [](std::string_view caption, std::set<char>& seen, const std::string& where) {
        for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
            if (caption[i] != '&') continue;
            if (caption[i + 1] == '&') {
                ++i;
                continue;
            }
            const char key =
                static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1])));
            EXPECT_TRUE(seen.insert(key).second) << "access key " << key << " twice in " << where;
        }
    };
    for (int table = 0; table < app::kTableCount; ++table) {
        std::set<char> seen;
        for (const app::ControlRow& row : app::Layout(table))
            keys(row.Caption, seen, "table " + std::to_string(table));
    }
    std::map<int, std::set<char>> perMenu;
    const auto menus = app::MenuLayout();
    for (const app::MenuRow& row : menus)
        keys(row.Caption, perMenu[row.Parent], "menu " + std::to_string(row.Parent));
}

TEST(Win32Resources, TheProgramCarriesItsManifestIconAndVersion) {
    const std::wstring exe = Widen(WindowsForm(RAILKIT_EXE_PATH));
    HMODULE module = LoadLibraryExW(exe.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr) << "cannot load " << Narrow(exe);
    HRSRC manifestInfo = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(manifestInfo, nullptr) << "no RT_MANIFEST 1";
    const char* data = static_cast<const char*>(LockResource(LoadResource(module, manifestInfo)));
    const std::string manifest(data, SizeofResource(module, manifestInfo));
    for (const char* needed : {"Microsoft.Windows.Common-Controls", "level=\"asInvoker\"",
                               "<dpiAware>true/pm</dpiAware>", "<dpiAwareness>PerMonitorV2",
                               "<activeCodePage>UTF-8</activeCodePage>",
                               "<longPathAware>true</longPathAware>", "supportedOS"}) {
        EXPECT_NE(manifest.find(needed), std::string::npos) << needed;
    }
    EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(IDI_RAILKIT), RT_GROUP_ICON), nullptr);
    FreeLibrary(module);

    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<std::uint8_t> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, block.data()));
    wchar_t* product = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\StringFileInfo\\040904B0\\ProductName",
                               reinterpret_cast<void**>(&product), &length));
    EXPECT_EQ(std::wstring(product), L"NoLimits Rail-Kit");
    VS_FIXEDFILEINFO* fixed = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), RAILKIT_VERSION_MAJOR);
    EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), RAILKIT_VERSION_MINOR);
    EXPECT_EQ(HIWORD(fixed->dwFileVersionLS), RAILKIT_VERSION_PATCH);
    EXPECT_EQ(LOWORD(fixed->dwFileVersionLS), RAILKIT_VERSION_TWEAK);
    // The one product version: the block's texts and the start page's label say the same.
    const std::string version =
        std::to_string(RAILKIT_VERSION_MAJOR) + "." + std::to_string(RAILKIT_VERSION_MINOR) + "." +
        std::to_string(RAILKIT_VERSION_PATCH) + "." + std::to_string(RAILKIT_VERSION_TWEAK);
    EXPECT_EQ(app::ProductVersion(), version);
    for (const wchar_t* key : {L"\\StringFileInfo\\040904B0\\ProductVersion",
                               L"\\StringFileInfo\\040904B0\\FileVersion"}) {
        wchar_t* text = nullptr;
        ASSERT_TRUE(VerQueryValueW(block.data(), key, reinterpret_cast<void**>(&text), &length));
        EXPECT_EQ(Narrow(text), version) << Narrow(key);
    }
    const app::ControlRef label = app::FindControl("lblAboutVersion");
    ASSERT_TRUE(label.Valid());
    EXPECT_EQ(std::string(app::Layout(label.Table)[static_cast<std::size_t>(label.Row)].Caption),
              "Version " + version);
}

}  // namespace
}  // namespace railkit::win32::testing
