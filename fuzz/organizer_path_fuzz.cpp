// Feeds arbitrary Windows-style texture paths (Windows-1252 text) to the organizer's path
// resolution below a small installation made once in a temporary folder: "Environments" with a
// few files and folders, a sibling "EnvironmentsOld", a link out of the installation and a
// folder beside it. Whatever the path, the resolved path lies lexically below the installation
// or is refused, and whenever the organizer would take it as inside "Environments", what it
// really names (every link followed) lies inside the real "Environments" folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "install/organizer/organizer_files.h"

namespace {

namespace fs = std::filesystem;

struct Installation {
    fs::path Base;
    std::string Root;          // the installation folder, with a trailing separator
    std::string Environments;  // its real "Environments" folder

    Installation() {
        char pattern[] = "/tmp/railkit-organizer-fuzz-XXXXXX";
        if (!::mkdtemp(pattern)) std::abort();
        Base = fs::path(pattern);
        const fs::path install = Base / "NoLimits";
        const fs::path env = install / "Environments";
        for (const fs::path& folder : {env / "Sub" / "Deep", install / "EnvironmentsOld",
                                       install / "Data", Base / "outside"}) {
            fs::create_directories(folder);
        }
        for (const fs::path& file :
             {env / "a.bmp", env / "dot.bmp", env / "Sub" / "b.BMP", env / "Sub" / "Deep" / "c.bmp",
              install / "Data" / "sky.bmp", install / "EnvironmentsOld" / "rock.bmp",
              Base / "outside" / "secret.bmp"}) {
            std::ofstream(file) << "x";
        }
        fs::create_symlink("../../outside", env / "out");
        fs::create_symlink("../../outside/secret.bmp", env / "secret.bmp");
        fs::create_symlink("Sub", env / "inner");
        Root = install.string() + "/";
        Environments = fs::canonical(env).string();
    }
    ~Installation() {
        std::error_code ec;
        fs::remove_all(Base, ec);
    }
};

const Installation& TheInstallation() {
    static const Installation installation;
    return installation;
}

bool Below(const std::string& folder, const std::string& path) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           (folder.back() == '/' || path[folder.size()] == '/');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Installation& installation = TheInstallation();
    const std::string relative(reinterpret_cast<const char*>(data), size);
    if (relative.find('\0') != std::string::npos) return 0;  // no line of a file holds one
    railkit::install::PathResolver resolver;
    const std::string resolved = resolver.Below(installation.Root, relative);
    if (resolved.empty()) return 0;  // refused
    if (!Below(installation.Root, resolved) && resolved + "/" != installation.Root) {
        std::abort();  // lexically above or beside the installation
    }
    const std::string& real = resolver.Real(resolved);
    if (real.empty() || !railkit::install::PathWithin(installation.Environments, real)) return 0;
    // Taken as inside: what the path names, links followed, must be inside too.
    std::error_code ec;
    const fs::path named = fs::weakly_canonical(fs::path(resolved), ec);
    if (ec) return 0;
    const std::string text = named.string();
    if (text != installation.Environments && !Below(installation.Environments, text)) std::abort();
    return 0;
}
