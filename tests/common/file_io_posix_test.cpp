// Saving and reading against hostile targets on POSIX systems: permissions, owners, links,
// FIFOs, devices, users without privileges, failures half-way and signals during a save.
#ifndef _WIN32

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "common/file_io.h"
#include "tests/support/chunk_builder.h"
#include "tests/support/folder_listing.h"

namespace railkit::common {
namespace {

namespace fs = std::filesystem;

using railkit::testing::HasTemporary;
using railkit::testing::NamesIn;

std::string Content(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, nullptr)) return "<unreadable>";
    return std::string(bytes.begin(), bytes.end());
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode;
}

// The user and group without privileges that the tests act as, when the machine has them and
// this process may become them.
struct Unprivileged {
    uid_t Uid = 0;
    gid_t Gid = 0;
};

std::optional<Unprivileged> FindUnprivileged() {
    if (::geteuid() != 0) return Unprivileged{::geteuid(), ::getegid()};
    const passwd* user = ::getpwnam("nobody");
    if (!user || user->pw_uid == 0) return std::nullopt;
    return Unprivileged{user->pw_uid, user->pw_gid};
}

// Runs body in a child process (as the unprivileged user when asked) and returns what it said;
// a body that returns normally makes the child exit 0.
struct ChildResult {
    int ExitCode = -1;
    std::string Said;
};

ChildResult InChild(const std::function<std::string()>& body, const Unprivileged* as = nullptr) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        if (as && ::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setresgid(as->Gid, as->Gid, as->Gid) != 0 ||
                ::setresuid(as->Uid, as->Uid, as->Uid) != 0) {
                ::_exit(99);
            }
        }
        const std::string said = body();
        const ssize_t n = ::write(pipeFds[1], said.data(), said.size());
        ::_exit(n == static_cast<ssize_t>(said.size()) ? 0 : 98);
    }
    ::close(pipeFds[1]);
    ChildResult result;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) result.Said.append(buffer, n);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// One hostile target: how it is made in an empty folder, and what a save over it must do.
struct HostileTarget {
    const char* Name;
    std::function<void(const testing::TempDir&)> Make;
    std::string Target;        // the name saved to, inside the folder
    const char* Refusal;       // the message's end when refused, nullptr when the save works
    std::string ReplacedFile;  // the file that must then hold the new bytes
    std::function<void(const testing::TempDir&)> Check;  // further checks afterwards
};

void WriteText(const std::string& path, const std::string& text) {
    ASSERT_TRUE(WriteFileAtomic(path, text));
}

std::vector<HostileTarget> HostileTargets() {
    return {
        {"a 0600 file keeps 0600",
         [](auto& d) {
             WriteText(d.File("t.nltrack"), "old");
             ::chmod(d.File("t.nltrack").c_str(), 0600);
         },
         "t.nltrack", nullptr, "t.nltrack",
         [](auto& d) { EXPECT_EQ(ModeOf(d.File("t.nltrack")) & 07777, 0600u); }},
        {"a 0754 file keeps 0754",
         [](auto& d) {
             WriteText(d.File("t.nltrack"), "old");
             ::chmod(d.File("t.nltrack").c_str(), 0754);
         },
         "t.nltrack", nullptr, "t.nltrack",
         [](auto& d) { EXPECT_EQ(ModeOf(d.File("t.nltrack")) & 07777, 0754u); }},
        {"a link to a file in another folder",
         [](auto& d) {
             fs::create_directory(d.Path() / "real");
             WriteText(d.File("real/t.nltrack"), "old");
             ::chmod(d.File("real/t.nltrack").c_str(), 0640);
             fs::create_symlink("real/t.nltrack", d.Path() / "link.nltrack");
         },
         "link.nltrack", nullptr, "real/t.nltrack",
         [](auto& d) {
             EXPECT_TRUE(S_ISLNK(ModeOf(d.File("link.nltrack"))));
             EXPECT_EQ(fs::read_symlink(d.Path() / "link.nltrack"), "real/t.nltrack");
             EXPECT_EQ(ModeOf(d.File("real/t.nltrack")) & 07777, 0640u);
             EXPECT_EQ(NamesIn(d.Path()), (std::vector<std::string>{"link.nltrack", "real"}));
             EXPECT_EQ(NamesIn(d.Path() / "real"), std::vector<std::string>{"t.nltrack"});
         }},
        {"a chain of links, one absolute, one relative with ..",
         [](auto& d) {
             fs::create_directories(d.Path() / "a" / "b");
             WriteText(d.File("a/t.nltrack"), "old");
             fs::create_symlink("../t.nltrack", d.Path() / "a" / "b" / "hop.nltrack");
             fs::create_symlink(d.Path() / "a" / "b" / "hop.nltrack", d.Path() / "l.nltrack");
         },
         "l.nltrack", nullptr, "a/t.nltrack",
         [](auto& d) {
             EXPECT_TRUE(S_ISLNK(ModeOf(d.File("l.nltrack"))));
             EXPECT_TRUE(S_ISLNK(ModeOf(d.File("a/b/hop.nltrack"))));
         }},
        {"a link to a file not yet there creates it",
         [](auto& d) { fs::create_symlink("new.nltrack", d.Path() / "l.nltrack"); }, "l.nltrack",
         nullptr, "new.nltrack",
         [](auto& d) { EXPECT_TRUE(S_ISLNK(ModeOf(d.File("l.nltrack")))); }},
        {"a folder", [](auto& d) { fs::create_directory(d.Path() / "t.nltrack"); }, "t.nltrack",
         "\" is a folder.", "", nullptr},
        {"a link to a folder",
         [](auto& d) {
             fs::create_directory(d.Path() / "dir");
             fs::create_directory_symlink("dir", d.Path() / "t.nltrack");
         },
         "t.nltrack", "\" is a folder.", "", nullptr},
        {"a FIFO", [](auto& d) { ::mkfifo(d.File("t.nltrack").c_str(), 0600); }, "t.nltrack",
         "\" is not a regular file.", "", nullptr},
        {"a link to a device",
         [](auto& d) { fs::create_symlink("/dev/null", d.Path() / "t.nltrack"); }, "t.nltrack",
         "\" is not a regular file.", "", nullptr},
        {"a loop of links",
         [](auto& d) {
             fs::create_symlink("b.nltrack", d.Path() / "a.nltrack");
             fs::create_symlink("a.nltrack", d.Path() / "b.nltrack");
         },
         "a.nltrack", "evels of symbolic links.", "", nullptr},
        {"a 240-byte name", [](auto&) {}, std::string(232, 'n') + ".nltrack", nullptr,
         std::string(232, 'n') + ".nltrack", nullptr},
    };
}

TEST(FileIoHostile, SavesOverHostileTargets) {
    for (const HostileTarget& c : HostileTargets()) {
        SCOPED_TRACE(c.Name);
        testing::TempDir dir;
        c.Make(dir);
        const auto before = NamesIn(dir.Path());
        const std::string path = dir.File(c.Target);
        const Status status = WriteFileAtomic(path, std::string("new bytes"));
        if (c.Refusal) {
            ASSERT_FALSE(status);
            EXPECT_EQ(status.Message.find(".rk"), std::string::npos) << status.Message;
            EXPECT_NE(status.Message.find("\"" + path + "\""), std::string::npos) << status.Message;
            const std::string end = c.Refusal;
            EXPECT_TRUE(
                status.Message.size() >= end.size() &&
                status.Message.compare(status.Message.size() - end.size(), end.size(), end) == 0)
                << status.Message;
            EXPECT_EQ(NamesIn(dir.Path()), before);
        } else {
            ASSERT_TRUE(status) << status.Message;
            EXPECT_EQ(Content(dir.File(c.ReplacedFile)), "new bytes");
            EXPECT_TRUE(S_ISREG(ModeOf(dir.File(c.ReplacedFile))));
        }
        if (c.Check) c.Check(dir);
        for (const auto& entry : fs::recursive_directory_iterator(dir.Path())) {
            EXPECT_NE(entry.path().filename().string().rfind(".rk", 0), 0u) << entry.path();
        }
    }
}

// Reading what is not a regular file says what it is and never blocks (a FIFO with no writer
// would block an ordinary open for ever).
TEST(FileIoHostile, ReadingAFifoOrDeviceSaysSo) {
    testing::TempDir dir;
    ASSERT_EQ(::mkfifo(dir.File("pipe.nltrack").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir.Path() / "zero.nltrack");
    const std::string paths[] = {dir.File("pipe.nltrack"), dir.File("zero.nltrack"), "/dev/null"};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        std::vector<std::uint8_t> bytes;
        std::string error;
        EXPECT_FALSE(ReadWholeFile(path, bytes, &error, "NLIM"));
        EXPECT_EQ(error, "\"" + path + "\" is not a regular file.");
        FileBytes file;
        EXPECT_FALSE(file.Load(path, &error));
        EXPECT_EQ(error, "\"" + path + "\" is not a regular file.");
        EXPECT_TRUE(PathExists(path));
        EXPECT_FALSE(FileExists(path));
    }
}

// As a user without privileges: a 0444 file of that user is refused and stays as it was; a file
// in a folder that user may not write is refused without a temporary file.
TEST(FileIoHostile, ReadOnlyTargetsAreRefusedForAUserWithoutPrivileges) {
    const auto user = FindUnprivileged();
    if (!user) GTEST_SKIP() << "no user without privileges to act as";
    testing::TempDir dir;
    fs::create_directory(dir.Path() / "open");
    fs::create_directory(dir.Path() / "closed");
    WriteText(dir.File("open/ro.nltrack"), "old");
    WriteText(dir.File("closed/t.nltrack"), "old");
    ::chmod(dir.File("open/ro.nltrack").c_str(), 0444);
    ::chmod(dir.File("closed/t.nltrack").c_str(), 0666);
    ::chmod(dir.File("closed").c_str(), 0555);
    for (const char* p : {"", "/open", "/open/ro.nltrack", "/closed", "/closed/t.nltrack"}) {
        ASSERT_EQ(::chown((dir.Path().string() + p).c_str(), user->Uid, user->Gid), 0) << p;
    }
    ::chmod(dir.Path().c_str(), 0755);
    struct Case {
        std::string Path;
        std::string Error;
    };
    const Case cases[] = {
        {dir.File("open/ro.nltrack"), "\"" + dir.File("open/ro.nltrack") + "\" is read-only."},
        {dir.File("closed/t.nltrack"),
         "Cannot save \"" + dir.File("closed/t.nltrack") + "\": " + std::strerror(EACCES) + "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        const ChildResult r =
            InChild([&] { return WriteFileAtomic(c.Path, std::string("new")).Message; }, &*user);
        ASSERT_EQ(r.ExitCode, 0);
        EXPECT_EQ(r.Said, c.Error);
        EXPECT_EQ(Content(c.Path), "old");
    }
    EXPECT_EQ(ModeOf(dir.File("open/ro.nltrack")) & 07777, 0444u);
    EXPECT_EQ(NamesIn(dir.Path() / "open"), std::vector<std::string>{"ro.nltrack"});
    EXPECT_EQ(NamesIn(dir.Path() / "closed"), std::vector<std::string>{"t.nltrack"});
}

// Makes every rename call of this process fail with EACCES from now on; false when the system
// cannot filter calls. For a child process only.
bool RenamesFail() {
#if defined(__x86_64__)
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_rename, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_renameat, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_renameat2, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EACCES),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
#else
    return false;
#endif
}

// A rename that fails after the bytes were written leaves the old file and no temporary file,
// and says why.
TEST(FileIoHostile, ARenameThatFailsLeavesNoTemporaryFile) {
    testing::TempDir dir;
    const std::string path = dir.File("t.nltrack");
    WriteText(path, "old");
    const ChildResult r = InChild([&] {
        if (!RenamesFail()) return std::string("<no filter>");
        return WriteFileAtomic(path, std::string("new")).Message;
    });
    ASSERT_EQ(r.ExitCode, 0);
    if (r.Said == "<no filter>") GTEST_SKIP() << "this system cannot make renames fail";
    EXPECT_EQ(r.Said, "Cannot save \"" + path + "\": " + std::strerror(EACCES) + ".");
    EXPECT_EQ(Content(path), "old");
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"t.nltrack"});
}

// A file saved under a new name gets the permissions the umask leaves of 0666, as any new file
// of the user does; only a replaced file keeps its old mode.
TEST(FileIoHostile, ANewFileGetsTheModeOfTheUmask) {
    const struct {
        mode_t Umask;
        mode_t Mode;
    } kCases[] = {{022, 0644}, {027, 0640}, {077, 0600}, {002, 0664}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Umask);
        testing::TempDir dir;
        const std::string path = dir.File("new.nltrack");
        const ChildResult r = InChild([&] {
            ::umask(c.Umask);
            return WriteFileAtomic(path, std::string("new")).Message;
        });
        ASSERT_EQ(r.ExitCode, 0);
        EXPECT_EQ(r.Said, "");
        EXPECT_EQ(ModeOf(path) & 07777, c.Mode);
        EXPECT_EQ(Content(path), "new");
    }
}

// A save by root over another user's file keeps that file's owner, group and mode.
TEST(FileIoHostile, OwnerAndGroupAreKeptWhereTheProcessMay) {
    const auto user = FindUnprivileged();
    if (::geteuid() != 0 || !user) GTEST_SKIP() << "only root may give a file to another user";
    testing::TempDir dir;
    WriteText(dir.File("t.nltrack"), "old");
    ASSERT_EQ(::chown(dir.File("t.nltrack").c_str(), user->Uid, user->Gid), 0);
    ASSERT_EQ(::chmod(dir.File("t.nltrack").c_str(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomic(dir.File("t.nltrack"), std::string("new")));
    struct stat st {};
    ASSERT_EQ(::stat(dir.File("t.nltrack").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, user->Uid);
    EXPECT_EQ(st.st_gid, user->Gid);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Content(dir.File("t.nltrack")), "new");
}

// A write that fails half-way (here: past the file size limit) leaves the old file and no
// temporary file, and the message names the user's file.
TEST(FileIoHostile, AWriteFailingHalfWayLeavesTheOldFile) {
    testing::TempDir dir;
    const std::string path = dir.File("t.nltrack");
    WriteText(path, "old");
    const ChildResult r = InChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return WriteFileAtomic(path, std::string(100000, 'x')).Message;
    });
    ASSERT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Said, "Cannot save \"" + path + "\": " + std::strerror(EFBIG) + ".");
    EXPECT_EQ(Content(path), "old");
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"t.nltrack"});
}

// The same for a streamed save: the sink says the piece past the limit failed, the old file stays.
TEST(FileIoHostile, AStreamedWriteFailingHalfWayLeavesTheOldFile) {
    testing::TempDir dir;
    const std::string path = dir.File("t.svg");
    WriteText(path, "old");
    const ChildResult r = InChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        int accepted = 0;
        const Status s = WriteFileAtomicStreamed(path, [&](const ByteSink& sink) {
            const std::string piece(1000, 'x');
            for (int i = 0; i < 10; ++i) {
                if (!sink(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size())) break;
                ++accepted;
            }
            return Status::Success();
        });
        return s.Message + " after " + std::to_string(accepted);
    });
    ASSERT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Said, "Cannot save \"" + path + "\": " + std::strerror(EFBIG) + ". after 4");
    EXPECT_EQ(Content(path), "old");
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"t.svg"});
}

// A process ended by a terminating signal in the middle of its saves leaves no temporary file,
// and the target holds one whole version: the old one or a new one, never a mix.
TEST(FileIoHostile, ASignalDuringASaveLeavesNoTemporaryFile) {
    constexpr std::size_t kSize = 16u << 20;
    const struct {
        int Signal;
        const char* Name;
    } kSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"},   {SIGHUP, "SIGHUP"},
                    {SIGQUIT, "SIGQUIT"}, {SIGPIPE, "SIGPIPE"}, {SIGALRM, "SIGALRM"},
                    {SIGUSR1, "SIGUSR1"}, {SIGUSR2, "SIGUSR2"}};
    for (const auto& [signal, name] : kSignals) {
        SCOPED_TRACE(name);
        testing::TempDir dir;
        const std::string path = dir.File("t.nltrack");
        WriteText(path, std::string(kSize, 'a'));
        const pid_t pid = ::fork();
        if (pid == 0) {
            rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            std::string bytes(kSize, 'a');
            for (char c = 'b';; c = c == 'z' ? 'b' : static_cast<char>(c + 1)) {
                std::fill(bytes.begin(), bytes.end(), c);
                if (!WriteFileAtomic(path, bytes)) ::_exit(3);
            }
        }
        // Waits until a save is under way, then interrupts it.
        bool seen = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!seen && std::chrono::steady_clock::now() < deadline) {
            seen = HasTemporary(dir.Path());
            if (!seen) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ::kill(pid, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(seen);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"t.nltrack"});
        const std::string content = Content(path);
        ASSERT_EQ(content.size(), kSize);
        EXPECT_EQ(content.find_first_not_of(content[0]), std::string::npos);
    }
}

// A save past the file size limit (ulimit -f) of a process that does not ignore SIGXFSZ is an
// ordinary failure: the process goes on, the old file stays and no temporary file is left; the
// signal's own action is back once the save is over.
TEST(FileIoHostile, TheFileSizeLimitMakesASaveFailNotTheProcessEnd) {
    testing::TempDir dir;
    const std::string path = dir.File("t.nltrack");
    WriteText(path, "old");
    const ChildResult r = InChild([&] {
        rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::string said = WriteFileAtomic(path, std::string(100000, 'x')).Message;
        struct sigaction after {};
        sigaction(SIGXFSZ, nullptr, &after);
        return said + (after.sa_handler == SIG_DFL ? "|default" : "|changed");
    });
    ASSERT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Said, "Cannot save \"" + path + "\": " + std::strerror(EFBIG) + ".|default");
    EXPECT_EQ(Content(path), "old");
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"t.nltrack"});
}

}  // namespace
}  // namespace railkit::common

#endif
