// The window program's own options, answered without a window, and the word that there is no
// display; the start page shows the product's version.
#include "qt/program_options.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "app/version.h"

namespace railkit::qt {
namespace {

TEST(ProgramOptions, AnsweredWithoutAWindow) {
    struct Case {
        std::vector<std::string> Arguments;
        bool HasDisplay;
        std::optional<int> Exit;
        std::string Out;  // the start of what is printed on out
        std::string Err;  // a part of what is printed on err
    };
    const std::string version = std::string("railkit ") + RAILKIT_VERSION + "\n";
    const Case cases[] = {
        {{"--version"}, true, 0, version, ""},
        {{"--version"}, false, 0, version, ""},
        {{"--help"}, false, 0, "usage: railkit [FILE]\n", ""},
        {{"a.nltrack", "-h"}, true, 0, "usage: railkit [FILE]\n", ""},
        {{"a.nltrack"}, true, std::nullopt, "", ""},
        {{}, true, std::nullopt, "", ""},
        {{"--", "--version"}, true, std::nullopt, "", ""},
        {{"a.nltrack"}, false, 1, "", "no display"},
        {{}, false, 1, "", "railkit-cli"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        std::string line;
        for (const std::string& word : c.Arguments) line += word + " ";
        EXPECT_EQ(AnswerWithoutWindow(c.Arguments, c.HasDisplay, out, err), c.Exit) << line;
        EXPECT_EQ(out.str().substr(0, c.Out.size()), c.Out) << line;
        if (c.Out.empty()) {
            EXPECT_EQ(out.str(), "") << line;
        }
        EXPECT_NE(err.str().find(c.Err), std::string::npos) << line << ": " << err.str();
        if (c.Err.empty()) {
            EXPECT_EQ(err.str(), "") << line;
        }
    }
}

// Runs the real program with arguments, without any display unless display names the
// variables to set ("DISPLAY=:5"): its exit code (-1 when it ended by a signal) and its output.
std::pair<int, std::string> RunWindowProgram(const std::string& arguments,
                                             const std::string& display = "") {
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + display +
                                " '" + std::string(RAILKIT_WINDOW_PATH) + "' " + arguments +
                                " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::make_pair(-1, output);
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
    const int status = pclose(pipe);
    return std::make_pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1, output);
}

// The real program, without any display: it prints and exits, never aborts.
TEST(ProgramOptions, TheProgramWithoutADisplay) {
    const auto run = [](const std::string& arguments) { return RunWindowProgram(arguments); };
    const auto version = run("--version");
    EXPECT_EQ(version.first, 0);
    EXPECT_EQ(version.second, std::string("railkit ") + RAILKIT_VERSION + "\n");
    const auto help = run("--help");
    EXPECT_EQ(help.first, 0);
    EXPECT_EQ(help.second.rfind("usage: railkit [FILE]", 0), 0u) << help.second;
    const auto window = run("--");
    EXPECT_EQ(window.first, 1) << window.second;
    EXPECT_NE(window.second.find("no display"), std::string::npos) << window.second;
}

// A display that is named but cannot be opened (no server behind it): the program says so and
// exits with 1, never with Qt's abort.
TEST(ProgramOptions, TheProgramOnADisplayThatCannotBeOpened) {
    int free = 200;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(free)) ||
           std::filesystem::exists("/tmp/.X" + std::to_string(free) + "-lock"))
        ++free;
    const std::string display = ":" + std::to_string(free);
    const std::string runtime = ::testing::TempDir();
    const std::string cases[] = {
        "DISPLAY=" + display,
        "QT_QPA_PLATFORM=xcb DISPLAY=" + display,
        "XDG_RUNTIME_DIR=" + runtime + " WAYLAND_DISPLAY=railkit-no-such-display",
    };
    for (const std::string& variables : cases) {
        const auto window = RunWindowProgram("--", variables);
        EXPECT_EQ(window.first, 1) << variables << ": " << window.second;
        EXPECT_NE(window.second.find("cannot be opened"), std::string::npos)
            << variables << ": " << window.second;
        EXPECT_NE(window.second.find("railkit-cli"), std::string::npos) << window.second;
    }
}

TEST(ProgramOptions, OneVersionForTheProgram) {
    EXPECT_STREQ(app::ProductVersion(), RAILKIT_VERSION);
}

}  // namespace
}  // namespace railkit::qt
