// Writes the program's icon files from its own drawings (preview/artwork.h) at build time:
//
//   railkit-icons ico FILE      the program icon as a Windows .ico, 16 to 256 pixels
//   railkit-icons hicolor DIR   the program and file type icons as PNG files in the folders of
//                               the desktop's hicolor icon theme: DIR/<size>x<size>/<context>/
//
// Exit status 0 when every file was written, 1 when one could not be, 2 on a usage error.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "preview/artwork.h"
#include "preview/artwork_files.h"

namespace {

using railkit::preview::Picture;

// The sizes of the .ico's entries: the small ones Windows shows in lists and captions, and the
// large one of Explorer's big views.
constexpr int kIcoSizes[] = {16, 24, 32, 48, 256};
// The sizes of the hicolor theme's folders that the icons fill.
constexpr int kThemeSizes[] = {16, 24, 32, 48, 64, 128, 256};

struct ThemeIcon {
    const char* Name;
    const char* Context;
    Picture Art;
    int Index;
};

// The program under apps; the two file types under mimetypes, the track's as the simulator's
// own track file icon.
constexpr ThemeIcon kThemeIcons[] = {
    {"railkit", "apps", Picture::ProgramIcon, 0},
    {"application-x-nolimits-track", "mimetypes", Picture::TrackFileIcon, 0},
    {"application-x-nolimits-element", "mimetypes", Picture::ElementFileIcon, 0},
};

bool Write(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) {
        std::fprintf(stderr, "railkit-icons: nothing to write to %s\n", file.string().c_str());
        return false;
    }
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "railkit-icons: cannot write %s\n", file.string().c_str());
        return false;
    }
    return true;
}

bool WriteIco(const std::filesystem::path& file) {
    std::vector<railkit::preview::RgbaImage> images;
    for (int size : kIcoSizes) {
        images.push_back(railkit::preview::RenderIcon(Picture::ProgramIcon, 0, size, size));
    }
    return Write(file, railkit::preview::EncodeIco(images));
}

bool WriteTheme(const std::filesystem::path& dir) {
    bool ok = true;
    for (const ThemeIcon& icon : kThemeIcons) {
        for (int size : kThemeSizes) {
            const std::string folder = std::to_string(size) + "x" + std::to_string(size);
            const auto image = railkit::preview::RenderIcon(icon.Art, icon.Index, size, size);
            ok = Write(dir / folder / icon.Context / (std::string(icon.Name) + ".png"),
                       railkit::preview::EncodeIconPng(image)) &&
                 ok;
        }
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: railkit-icons ico FILE | railkit-icons hicolor DIR\n");
        return 2;
    }
    const std::string what = argv[1];
    if (what == "ico") return WriteIco(argv[2]) ? 0 : 1;
    if (what == "hicolor") return WriteTheme(argv[2]) ? 0 : 1;
    std::fprintf(stderr, "railkit-icons: unknown output %s\n", argv[1]);
    return 2;
}
