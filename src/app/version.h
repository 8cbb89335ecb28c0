// The product's version, one for the whole program: the CMake project's version, shown on the
// start page, by --version and in the packages.
#pragma once

namespace railkit::app {

// "1.3.1.0": major, minor, patch and build, as Windows writes a program's version.
const char* ProductVersion();

}  // namespace railkit::app
