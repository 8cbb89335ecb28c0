// Writes the manual page and the bash completion of railkit-cli at build time, from its command
// table:
//   railkit-cli-docs man TEMPLATE VERSION OUT
//   railkit-cli-docs completion OUT
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "cli/cli_docs.h"

namespace {

bool WriteFile(const char* path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) std::cerr << "railkit-cli-docs: cannot write " << path << "\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "man" && argc == 5) {
        std::ifstream in(argv[2], std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in) {
            std::cerr << "railkit-cli-docs: cannot read " << argv[2] << "\n";
            return 1;
        }
        return WriteFile(argv[4], railkit::cli::ManPage(text.str(), argv[3])) ? 0 : 1;
    }
    if (what == "completion" && argc == 3)
        return WriteFile(argv[2], railkit::cli::BashCompletion()) ? 0 : 1;
    std::cerr << "usage: railkit-cli-docs man TEMPLATE VERSION OUT\n"
                 "       railkit-cli-docs completion OUT\n";
    return 2;
}
