// convert against hostile targets and inputs, as a user runs it: what a save keeps, follows and
// refuses, what a refused input is called, and what an interrupted save leaves behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "tests/cli/cli_paths.h"
#include "tests/support/chunk_builder.h"
#include "tests/support/folder_listing.h"
#include "tests/support/run_cli.h"
#include "tests/support/track_builder.h"
#include "track/track_io.h"

extern char** environ;

namespace railkit::cli {
namespace {

namespace fs = std::filesystem;
using testing::RunCli;

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode;
}

using railkit::testing::HasTemporary;
using railkit::testing::NamesIn;

// One target that convert writes to: how it is made, and what must come of the save.
struct Target {
    const char* Name;
    std::function<void(const testing::TempDir&)> Make;
    std::string Out;      // the -o argument, inside the folder
    const char* Refusal;  // what the refusal says after the quoted name; nullptr: saved
    std::string Written;  // the file that then holds the sample's bytes
    std::function<void(const testing::TempDir&)> Check;
};

void Put(const std::string& path, const std::string& text, mode_t mode) {
    testing::WriteBytes(path, testing::Bytes(text.begin(), text.end()));
    ::chmod(path.c_str(), mode);
}

TEST(CliSaveSafety, ConvertOverHostileTargets) {
    const std::string longName = std::string(232, 'L') + ".nltrack";
    const Target targets[] = {
        {"0600 keeps 0600", [](auto& d) { Put(d.File("t.nltrack"), "old", 0600); }, "t.nltrack",
         nullptr, "t.nltrack",
         [](auto& d) { EXPECT_EQ(ModeOf(d.File("t.nltrack")) & 07777, 0600u); }},
        {"symbolic link followed",
         [](auto& d) {
             fs::create_directory(d.Path() / "real");
             Put(d.File("real/t.nltrack"), "old", 0640);
             fs::create_symlink("real/t.nltrack", d.Path() / "link.nltrack");
         },
         "link.nltrack", nullptr, "real/t.nltrack",
         [](auto& d) {
             EXPECT_TRUE(S_ISLNK(ModeOf(d.File("link.nltrack"))));
             EXPECT_EQ(ModeOf(d.File("real/t.nltrack")) & 07777, 0640u);
         }},
        {"folder refused", [](auto& d) { fs::create_directory(d.Path() / "t.nltrack"); },
         "t.nltrack", " is a folder.", "", nullptr},
        {"FIFO refused", [](auto& d) { ::mkfifo(d.File("t.nltrack").c_str(), 0600); }, "t.nltrack",
         " is not a regular file.", "", nullptr},
        {"240-byte name", [](auto&) {}, longName, nullptr, longName, nullptr},
        {"missing folder", [](auto&) {}, "no/t.nltrack", ": No such file or directory.", "",
         nullptr},
    };
    const auto sample = testing::ReadBytes(kSampleTrack);
    for (const Target& t : targets) {
        SCOPED_TRACE(t.Name);
        testing::TempDir dir;
        t.Make(dir);
        const auto before = NamesIn(dir.Path());
        const std::string out = dir.File(t.Out);
        // timeout: a save that opened the FIFO would wait for a reader for ever.
        const auto r = RunCli("timeout", {"20", kCli, "convert", kSampleTrack, "-o", out});
        EXPECT_FALSE(Contains(r.Out, ".rk")) << r.Out;
        if (t.Refusal) {
            EXPECT_EQ(r.ExitCode, 1) << r.Out;
            EXPECT_TRUE(Contains(r.Out, "Error Saving Track File!")) << r.Out;
            EXPECT_TRUE(Contains(r.Out, "\"" + out + "\"" + t.Refusal)) << r.Out;
            EXPECT_EQ(NamesIn(dir.Path()), before);
        } else {
            EXPECT_EQ(r.ExitCode, 0) << r.Out;
            EXPECT_EQ(testing::ReadBytes(dir.File(t.Written)), sample);
        }
        if (t.Check) t.Check(dir);
        EXPECT_FALSE(HasTemporary(dir.Path()));
    }
}

// An input that is not a file is called what it is, and a file with another format's tag is
// refused as such.
TEST(CliSaveSafety, InputsThatAreNotTracksSayWhatTheyAre) {
    testing::TempDir dir;
    fs::create_directory(dir.Path() / "folder.nltrack");
    ASSERT_EQ(::mkfifo(dir.File("pipe.nltrack").c_str(), 0600), 0);
    Put(dir.File("picture.nltrack"), std::string("\x89PNG") + std::string(5000, 'p'), 0644);
    Put(dir.File("track.nlelem"), std::string("NLIM") + std::string(100, '\0'), 0644);
    struct Input {
        std::string Path;
        std::string Says;
    };
    const Input inputs[] = {
        {dir.File("folder.nltrack"), "\"" + dir.File("folder.nltrack") + "\" is a folder."},
        {dir.File("pipe.nltrack"), "\"" + dir.File("pipe.nltrack") + "\" is not a regular file."},
        {dir.File("picture.nltrack"),
         "\"" + dir.File("picture.nltrack") + "\" does not start with the tag \"NLIM\"."},
        {dir.File("track.nlelem"),
         "\"" + dir.File("track.nlelem") + "\" does not start with the tag \"ELEM\"."},
        {dir.File("missing.nltrack"), "\"" + dir.File("missing.nltrack") + "\" does not exist."},
    };
    for (const Input& in : inputs) {
        SCOPED_TRACE(in.Path);
        const auto r = RunCli("timeout", {"20", kCli, "convert", in.Path, "-o", dir.File("o")});
        EXPECT_EQ(r.ExitCode, 1) << r.Out;
        EXPECT_TRUE(Contains(r.Out, in.Says)) << r.Out;
    }
    EXPECT_FALSE(fs::exists(dir.Path() / "o.nltrack"));
}

// The prefix that runs a command as a user without privileges, or nothing when the machine
// does not allow it. A process that is not root already is such a user.
std::optional<std::vector<std::string>> UnprivilegedPrefix(uid_t& uid, gid_t& gid) {
    uid = ::geteuid();
    gid = ::getegid();
    if (uid != 0) return std::vector<std::string>{};
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody || nobody->pw_uid == 0) return std::nullopt;
    uid = nobody->pw_uid;
    gid = nobody->pw_gid;
    const std::string u = std::to_string(uid), g = std::to_string(gid);
    const std::vector<std::vector<std::string>> ways = {
        {"setpriv", "--reuid=" + u, "--regid=" + g, "--clear-groups", "--"},
        {"runuser", "-u", "nobody", "--"},
    };
    for (const auto& way : ways) {
        std::vector<std::string> args(way.begin() + 1, way.end());
        args.push_back("id");
        args.push_back("-u");
        const auto r = RunCli(way[0], args);
        if (r.ExitCode == 0 && r.Out == u + "\n") return way;
    }
    return std::nullopt;
}

TEST(CliSaveSafety, AReadOnlyTargetIsRefusedForAUserWithoutPrivileges) {
    uid_t uid = 0;
    gid_t gid = 0;
    const auto prefix = UnprivilegedPrefix(uid, gid);
    if (!prefix) {
        GTEST_SKIP() << "cannot run a command as a user without privileges here (neither "
                        "setpriv nor runuser works for \"nobody\")";
    }
    testing::TempDir dir;
    const std::string target = dir.File("ro.nltrack");
    Put(target, "old bytes", 0444);
    ASSERT_EQ(::chown(target.c_str(), uid, gid), 0);
    ASSERT_EQ(::chown(dir.Path().c_str(), uid, gid), 0);
    ::chmod(dir.Path().c_str(), 0755);

    std::vector<std::string> words = *prefix;
    words.insert(words.end(), {kCli, "convert", kSampleTrack, "-o", target});
    const std::string program = words.front();
    words.erase(words.begin());
    const auto r = RunCli(program, words);
    EXPECT_EQ(r.ExitCode, 1) << r.Out;
    EXPECT_TRUE(Contains(r.Out, "Error Saving Track File!\n\"" + target + "\" is read-only."))
        << r.Out;
    EXPECT_FALSE(Contains(r.Out, ".rk")) << r.Out;
    EXPECT_EQ(testing::ReadBytes(target),
              testing::Bytes({'o', 'l', 'd', ' ', 'b', 'y', 't', 'e', 's'}));
    EXPECT_EQ(ModeOf(target) & 07777, 0444u);
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"ro.nltrack"});

    // The same user may still save a file of theirs that may be written.
    ::chmod(target.c_str(), 0644);
    const auto ok = RunCli(program, words);
    EXPECT_EQ(ok.ExitCode, 0) << ok.Out;
    EXPECT_EQ(testing::ReadBytes(target), testing::ReadBytes(kSampleTrack));
}

// SIGTERM or SIGINT while convert saves a large track: the process ends, no temporary file is
// left, and the target is whole (the old bytes or the new ones).
TEST(CliSaveSafety, ASignalDuringTheSaveLeavesNoTemporaryFile) {
    testing::TempDir dir;
    const std::string big = dir.File("big.nltrack");
    auto large = testing::MakeLargeTrack({2000, 2000, 100, 3073});
    ASSERT_TRUE(track::WriteTrackFile(big, large));
    const auto newBytes = testing::ReadBytes(big);
    const std::string out = dir.File("out.nltrack");
    const testing::Bytes oldBytes(1000, 'o');
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        bool interrupted = false;
        // The signal may come just before or just after the save; try until one lands in it.
        for (int attempt = 0; attempt < 10 && !interrupted; ++attempt) {
            testing::WriteBytes(out, oldBytes);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
            std::vector<std::string> words = {kCli, "convert", big, "-o", out};
            std::vector<char*> argv;
            for (auto& w : words) argv.push_back(w.data());
            argv.push_back(nullptr);
            pid_t pid = 0;
            ASSERT_EQ(posix_spawn(&pid, kCli.c_str(), &actions, nullptr, argv.data(), environ), 0);
            posix_spawn_file_actions_destroy(&actions);
            bool seen = false;
            bool ended = false;
            int status = 0;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!seen && !ended && std::chrono::steady_clock::now() < deadline) {
                seen = HasTemporary(dir.Path());
                ended = !seen && ::waitpid(pid, &status, WNOHANG) == pid;
                if (!seen && !ended) std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
            if (!ended) {
                ::kill(pid, signal);
                ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            }
            interrupted = seen && WIFSIGNALED(status);
            if (WIFSIGNALED(status)) {
                EXPECT_EQ(WTERMSIG(status), signal);
            }
            EXPECT_FALSE(HasTemporary(dir.Path()));
            const auto now = testing::ReadBytes(out);
            EXPECT_TRUE(now == oldBytes || now == newBytes) << now.size() << " bytes";
        }
        EXPECT_TRUE(interrupted) << "no signal arrived during a save";
    }
}

// A command that runs out of memory after the file was read (the address space limited with
// ulimit -v) is an ordinary failure: exit 1 with "not enough memory to ...", never an abort, and
// no file written. Limits from tight to roomy: some run out, the roomy ones succeed.
TEST(CliSaveSafety, RunningOutOfMemoryIsAClearFailure) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than any limit leaves";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the address sanitizer needs more address space than any limit leaves";
#endif
#endif
    testing::TempDir dir;
    const std::string big = dir.File("big.nltrack");
    auto large = testing::MakeLargeTrack({2000, 2000, 100, 3073});
    ASSERT_TRUE(track::WriteTrackFile(big, large));
    int outOfMemory = 0;
    for (const char* command : {"dump", "convert"}) {
        for (int megabytes = 40; megabytes <= 120; megabytes += 4) {
            SCOPED_TRACE(std::string(command) + " with " + std::to_string(megabytes) + " MB");
            const std::string out = dir.File("out.nltrack");
            std::filesystem::remove(out);
            std::string line = "ulimit -c 0; ulimit -v " + std::to_string(megabytes * 1024) +
                               "; exec " + testing::ShellQuote(kCli) + " " + command + " " +
                               testing::ShellQuote(big);
            if (std::string(command) == "convert") line += " -o " + testing::ShellQuote(out);
            line += " >/dev/null";
            const auto r = RunCli("sh", {"-c", line});
            if (r.ExitCode == 127) continue;  // too little to start the program at all
            ASSERT_TRUE(r.ExitCode == 0 || r.ExitCode == 1)
                << "exit " << r.ExitCode << ": " << r.Out;
            if (r.ExitCode == 1) {
                // Too little for the file itself is refused as it is read; less than a step
                // needs later is the memory failure.
                const bool later = r.Out.find("not enough memory to") != std::string::npos;
                EXPECT_TRUE(later || r.Out.find("is too large to read") != std::string::npos)
                    << r.Out;
                EXPECT_FALSE(std::filesystem::exists(out));
                outOfMemory += later ? 1 : 0;
            }
            EXPECT_FALSE(HasTemporary(dir.Path()));
        }
    }
    EXPECT_GT(outOfMemory, 0) << "no limit was tight enough to run out of memory";
}

}  // namespace
}  // namespace railkit::cli
