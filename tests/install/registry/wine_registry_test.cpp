// The Wine prefix registry: which hive holds which root, and no writing under a running wineserver.
#ifndef _WIN32
#include "install/registry/wine_registry.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "tests/install/install_fixture.h"

namespace railkit::install {
namespace {

namespace fs = std::filesystem;
using testing::ReadText;

bool WriteSz(Registry& reg, std::uint32_t root, const std::string& key, const std::string& text,
             RegError* error = nullptr) {
    RegData value = text;
    return reg.RegWriteValue(root, key, kRegSz, "", value, error);
}

TEST(WineRegistry, ClassesRootLivesInSystemRegAndCurrentUserInUserReg) {
    testing::TempDir dir;
    testing::MakeFakePrefix(dir.Path());
    WineRegistry reg(dir.Path().string());
    ASSERT_TRUE(WriteSz(reg, kHkeyClassesRoot, ".nltrack", "NoLimits.Trackfile"));
    RegData path = std::string("C:\\Games\\NoLimits");
    ASSERT_TRUE(reg.RegWriteValue(kHkeyCurrentUser, "Software\\NoLimits Coasters", kRegSz,
                                  "InstPath", path));
    const std::string system = ReadText(dir.Path() / "system.reg");
    const std::string user = ReadText(dir.Path() / "user.reg");
    EXPECT_NE(system.find("\n[Software\\\\Classes\\\\.nltrack] "), std::string::npos);
    EXPECT_NE(system.find("\n@=\"NoLimits.Trackfile\"\n"), std::string::npos);
    EXPECT_NE(system.find("[Software\\\\Classes\\\\.txt] 1700000000\n#time=1d9\n@=\"txtfile\"\n"),
              std::string::npos);
    EXPECT_EQ(system.find("NoLimits Coasters"), std::string::npos);
    EXPECT_EQ(user.rfind(testing::kUserHiveHead, 0), 0u);
    EXPECT_NE(user.find("\n[Software\\\\NoLimits Coasters] "), std::string::npos);
    EXPECT_NE(user.find("\n\"InstPath\"=\"C:\\\\Games\\\\NoLimits\"\n"), std::string::npos);
    // The existing class is still read as before.
    std::string txt;
    EXPECT_TRUE(reg.RegReadValue(kHkeyClassesRoot, ".txt", "", txt));
    EXPECT_EQ(txt, "txtfile");
}

// A REG_EXPAND_SZ InstPath (str(2) in the hive) is expanded with the prefix's own values of the
// standard variables, as its hives hold them (user names from its profile list, the drive from
// SystemRoot); a variable the prefix has no value for is a message that names it.
TEST(WineRegistry, AnExpandableInstPathIsExpandedWithThePrefixsValues) {
    const std::string system =
        "\n[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion] 1700000000\n#time=1d9\n"
        "\"ProgramFilesDir\"=\"D:\\\\Programs\"\n"
        "\"ProgramFilesDir (x86)\"=\"D:\\\\Programs (x86)\"\n"
        "\n[Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion] 1700000000\n#time=1d9\n"
        "\"SystemRoot\"=\"E:\\\\win\"\n"
        "\n[Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion\\\\ProfileList\\\\"
        "S-1-5-21-0-0-0-1000] 1700000000\n#time=1d9\n"
        "\"ProfileImagePath\"=str(2):\"%SystemDrive%\\\\users\\\\rider\"\n";
    const struct {
        const char* Stored;
        const char* Read;  // nullptr: a message naming the variable
    } kCases[] = {
        {"%ProgramFiles%\\\\NoLimits", "D:\\Programs\\NoLimits"},
        {"%ProgramFiles(x86)%\\\\NoLimits", "D:\\Programs (x86)\\NoLimits"},
        {"%SYSTEMDRIVE%\\\\Games", "E:\\Games"},
        {"%SystemRoot%\\\\NL", "E:\\win\\NL"},
        {"%USERPROFILE%\\\\Games\\\\NoLimits", "E:\\users\\rider\\Games\\NoLimits"},
        {"%APPDATA%\\\\NoLimits", nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Stored);
        testing::TempDir dir;
        testing::MakeFakePrefix(dir.Path(),
                                "\n[Software\\\\NoLimits Coasters] 1700000000\n#time=1d9\n"
                                "\"InstPath\"=str(2):\"" +
                                    std::string(c.Stored) + "\"\n",
                                system);
        WineRegistry reg(dir.Path().string());
        std::string path;
        RegError why;
        const bool read = reg.RegReadPath(kHkeyCurrentUser, "Software\\NoLimits Coasters",
                                          "InstPath", path, &why);
        if (c.Read) {
            EXPECT_TRUE(read) << why.Message;
            EXPECT_EQ(path, c.Read);
        } else {
            EXPECT_FALSE(read);
            EXPECT_NE(why.Message.find("names the variable %APPDATA%, which has no value (Wine "
                                       "prefix"),
                      std::string::npos)
                << why.Message;
        }
    }
}

TEST(WineRegistry, MissingOrForeignHivesFailWithTheReason) {
    testing::TempDir dir;
    WineRegistry reg(dir.Path().string());
    std::string result = "kept";
    RegError error;
    EXPECT_FALSE(reg.RegReadValue(kHkeyCurrentUser, "Software\\NoLimits Coasters", "InstPath",
                                  result, &error));
    EXPECT_EQ(result, "kept");
    EXPECT_EQ(error.Kind, RegFailure::NotFound);
    EXPECT_FALSE(WriteSz(reg, kHkeyClassesRoot, ".nltrack", "x", &error));
    EXPECT_NE(error.Message.find("wineboot"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.Path() / "system.reg"));

    WineRegistry none("");
    EXPECT_FALSE(none.RegReadValue(kHkeyCurrentUser, "Software", "", result, &error));
    EXPECT_NE(error.Message.find("WINEPREFIX"), std::string::npos);

    testing::WriteText(dir.Path() / "user.reg", "REGEDIT4\n");
    EXPECT_FALSE(WriteSz(reg, kHkeyCurrentUser, "Software\\X", "x", &error));
    EXPECT_EQ(error.Kind, RegFailure::BadData);
    EXPECT_EQ(ReadText(dir.Path() / "user.reg"), "REGEDIT4\n");
}

// Runs a child process that holds the write lock of a wineserver folder until released, as a
// running wineserver does.
class FakeWineserver {
  public:
    explicit FakeWineserver(const fs::path& lockFile) {
        fs::create_directories(lockFile.parent_path());
        int ready[2], release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            const int fd = open(lockFile.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            const char ok = fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
            if (write(ready[1], &ok, 1) != 1) _exit(1);
            char c;
            if (read(release[0], &c, 1) < 0) _exit(1);
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        char ok = 'n';
        locked_ = read(ready[0], &ok, 1) == 1 && ok == 'y';
        close(ready[0]);
        release_ = release[1];
    }
    ~FakeWineserver() { Stop(); }
    void Stop() {
        if (pid_ <= 0) return;
        const char c = 'x';
        if (write(release_, &c, 1) != 1) kill(pid_, SIGKILL);
        close(release_);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    bool Locked() const { return locked_; }

  private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool locked_ = false;
};

std::string ServerFolder(const fs::path& prefix) {
    struct stat st {};
    stat(prefix.c_str(), &st);
    char name[64];
    std::snprintf(name, sizeof name, "server-%llx-%llx", static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    return name;
}

// Where Wine keeps the server folder: upstream under /tmp/.wine-<uid>; Debian's Wine in a
// folder of its own whose name the prefix notes in the file "wineserver".
struct ServerLayout {
    const char* Name;
    bool NamedInPrefix;
};

class WineserverRuns : public ::testing::TestWithParam<ServerLayout> {};

TEST_P(WineserverRuns, WritesAreRefusedReadsStillWork) {
    testing::TempDir dir;
    testing::MakeFakePrefix(dir.Path());
    WineRegistry reg(dir.Path().string());
    ASSERT_TRUE(WriteSz(reg, kHkeyCurrentUser, "Software\\NoLimits Coasters", "before"));
    ASSERT_TRUE(WriteSz(reg, kHkeyCurrentUser, "Software\\Gone", "x"));

    fs::path base;
    if (GetParam().NamedInPrefix) {
        const char* tmp = std::getenv("TMPDIR");
        const std::string own = "wine-railkit" + std::to_string(getpid());
        base = fs::path(tmp && *tmp ? tmp : "/tmp") / own;
        testing::WriteText(dir.Path() / "wineserver", own);
    } else {
        base = fs::path("/tmp") / (".wine-" + std::to_string(getuid()));
    }
    const fs::path server = base / ServerFolder(dir.Path());
    // Wine insists that these folders belong to the user alone. The upstream base folder is
    // shared with every other run of this test and with real wineservers: it is made only when
    // missing, and at the end only this run's server folder goes, and the base when it is empty.
    bool madeBase = false;
    std::error_code made;
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (fs::create_directory(base, made)) {
            madeBase = true;
            fs::permissions(base, fs::perms::owner_all, made);
        }
        // Fails only when another run removed the empty base meanwhile: then it is made again.
        if (fs::create_directory(server, made) || !made) break;
    }
    ASSERT_TRUE(fs::is_directory(server)) << made.message();
    fs::permissions(server, fs::perms::owner_all);
    {
        FakeWineserver wineserver(server / "lock");
        ASSERT_TRUE(wineserver.Locked());
        std::string why;
        EXPECT_TRUE(WineserverRunning(dir.Path().string(), &why));
        EXPECT_NE(why.find("wineserver"), std::string::npos);

        const std::string user = ReadText(dir.Path() / "user.reg");
        RegError error;
        EXPECT_FALSE(
            WriteSz(reg, kHkeyCurrentUser, "Software\\NoLimits Coasters", "during", &error));
        EXPECT_EQ(error.Kind, RegFailure::Refused);
        EXPECT_NE(error.Message.find("wineserver -k"), std::string::npos);
        EXPECT_FALSE(reg.RegRemoveKey(kHkeyCurrentUser, "Software\\Gone", &error));
        EXPECT_EQ(error.Kind, RegFailure::Refused);
        EXPECT_EQ(ReadText(dir.Path() / "user.reg"), user);
        std::string value;
        EXPECT_TRUE(reg.RegReadValue(kHkeyCurrentUser, "Software\\NoLimits Coasters", "", value));
        EXPECT_EQ(value, "before");
    }
    // The server has gone; its folder and lock file stay behind, as Wine leaves them.
    EXPECT_FALSE(WineserverRunning(dir.Path().string(), nullptr));
    EXPECT_TRUE(WriteSz(reg, kHkeyCurrentUser, "Software\\NoLimits Coasters", "after"));
    std::error_code ec;
    fs::remove_all(server, ec);
    if (madeBase) fs::remove(base, ec);  // refused while another server's folder is in it
}

INSTANTIATE_TEST_SUITE_P(Layouts, WineserverRuns,
                         ::testing::Values(ServerLayout{"Upstream", false},
                                           ServerLayout{"NamedInPrefix", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace railkit::install
#endif
