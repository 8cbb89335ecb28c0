// Paths of the build machine as the Windows programs under Wine see them.
#pragma once

#include <string>

namespace railkit::win32::testing {

// A Unix path ("/work/x") in its Windows form on Wine's Z: drive ("Z:\work\x"); any other path
// as it is.
inline std::string WindowsForm(std::string path) {
    if (!path.empty() && path.front() == '/') {
        for (char& c : path) {
            if (c == '/') c = '\\';
        }
        return "Z:" + path;
    }
    return path;
}

// A sample of samples/ by file name.
inline std::string SamplePath(const std::string& name) {
    return WindowsForm(std::string(RAILKIT_SAMPLES_DIR) + "/" + name);
}

}  // namespace railkit::win32::testing
