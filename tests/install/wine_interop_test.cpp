// Our Wine registry against real Wine: what we write, `wine reg query` reads, and what
// `wine reg add` writes, we read. Runs on the prefix RAILKIT_WINE_PREFIX names (scripts/test-wine
// makes a fresh one), or else, whenever Wine is installed, on a fresh prefix of its own; skipped
// without Wine.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>

#include "common/ansi_text.h"
#include "common/unicode_text.h"
#include "install/file_association.h"
#include "install/install_path.h"
#include "install/path_mapper.h"
#include "install/registry/wine_hive.h"
#include "install/registry/wine_registry.h"
#include "tests/install/install_fixture.h"
#include "tests/support/run_cli.h"

namespace railkit::install {
namespace {

namespace fs = std::filesystem;

struct WineRun {
    int ExitCode = -1;
    std::string Out;
};

// True when a program of this name is on the PATH.
bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

class RealWine : public ::testing::Test {
  protected:
    // Without RAILKIT_WINE_PREFIX, and with Wine installed, the suite makes a fresh prefix of its
    // own (wineboot, no display) and removes it at the end.
    static void SetUpTestSuite() {
        const char* given = std::getenv("RAILKIT_WINE_PREFIX");
        if ((given && *given) || !OnPath("wine") || !OnPath("wineboot") || !OnPath("wineserver"))
            return;
        char pattern[] = "/tmp/railkit-realwine-XXXXXX";
        if (!::mkdtemp(pattern)) return;
        const std::string made = pattern;
        const std::string env =
            "env -u DISPLAY -u WAYLAND_DISPLAY WINEDEBUG=-all "
            "WINEDLLOVERRIDES='mscoree,mshtml=' WINEPREFIX=" +
            railkit::testing::ShellQuote(made);
        const int booted = std::system((env + " timeout 300 wineboot -i >/dev/null 2>&1 && " + env +
                                        " timeout 120 wineserver -w")
                                           .c_str());
        if (booted == 0 && fs::exists(made + "/system.reg")) {
            OwnPrefix() = made;
        } else {
            std::error_code ec;
            fs::remove_all(made, ec);
        }
    }
    static void TearDownTestSuite() {
        if (OwnPrefix().empty()) return;
        const std::string kill = "env WINEPREFIX=" + railkit::testing::ShellQuote(OwnPrefix()) +
                                 " wineserver -k >/dev/null 2>&1";
        [[maybe_unused]] const int killed = std::system(kill.c_str());
        std::error_code ec;
        fs::remove_all(OwnPrefix(), ec);
        OwnPrefix().clear();
    }
    static std::string& OwnPrefix() {
        static std::string prefix;
        return prefix;
    }

    void SetUp() override {
        const char* prefix = std::getenv("RAILKIT_WINE_PREFIX");
        if (prefix && *prefix) {
            prefix_ = prefix;
        } else if (!OwnPrefix().empty()) {
            prefix_ = OwnPrefix();
        } else {
            GTEST_SKIP() << "Wine is not installed (or wineboot failed) and RAILKIT_WINE_PREFIX "
                            "is not set";
        }
        ASSERT_TRUE(fs::exists(prefix_ + "/system.reg")) << prefix_;
        Settle();
    }

    // Runs a Wine command line on the prefix without a display, output and errors together, in a
    // UTF-8 locale (Wine reads command-line text in the locale's character set).
    WineRun Wine(const std::string& command) {
        const std::string line = "env -u DISPLAY LC_ALL=C.UTF-8 WINEDEBUG=-all WINEPREFIX=" +
                                 railkit::testing::ShellQuote(prefix_) + " " + command + " 2>&1";
        WineRun run;
        FILE* pipe = popen(line.c_str(), "r");
        if (!pipe) return run;
        std::array<char, 4096> buffer;
        std::size_t n;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            run.Out.append(buffer.data(), n);
        const int status = pclose(pipe);
        run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }
    // Waits until the prefix's wineserver has saved the registry and gone.
    void Settle() { Wine("wineserver -w"); }
    // Runs the commands in one Wine session (through a batch file: one start of Wine instead of
    // one for each), then waits for the registry to be saved. Carriage returns are dropped.
    WineRun Batch(const std::vector<std::string>& commands) {
        std::string script = "@echo off\r\n";
        for (const std::string& command : commands) script += command + "\r\n";
        testing::WriteText(prefix_ + "/drive_c/railkit_test.bat", script);
        WineRun run = Wine("wine cmd /c 'C:\\railkit_test.bat'");
        Settle();
        std::string out;
        for (char c : run.Out) {
            if (c != '\r') out += c;
        }
        run.Out = out;
        return run;
    }
    bool Has(const WineRun& run, const std::string& text) {
        return run.Out.find(text) != std::string::npos;
    }

    std::string prefix_;
};

TEST_F(RealWine, WineReadsWhatWeWrite) {
    WineRegistry registry(prefix_);
    RegData path = std::string("C:\\Games\\NoLimits \"Gold\"");
    ASSERT_TRUE(registry.RegWriteValue(kHkeyCurrentUser, "Software\\NoLimits Coasters", kRegSz,
                                       "InstPath", path));
    AssociationState state;
    PrepareAssociation(state, "C:\\Program Files\\NoLimits");
    const AssociationReport report = SetTrackAssociation(state, registry, AssociationSettings{});
    ASSERT_TRUE(report.Failures.empty()) << report.Failures[0];

    const WineRun query = Batch({
        "reg query \"HKCU\\Software\\NoLimits Coasters\" /v InstPath",
        "reg query HKCR\\NoLimits.Trackfile\\Shell\\Ride\\Command /ve",
        "reg query HKCR\\.nltrack /ve",
        "reg query HKCR\\NoLimits.Trackfile\\DefaultIcon /ve",
        "reg query HKCR\\NoLimits.Trackfile\\Shell\\Tera /ve",
        // Keys we did not touch are all still there for Wine.
        "reg query \"HKCU\\Control Panel\\Colors\" /v ActiveBorder",
        "reg query \"HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\" /v CurrentBuild",
    });
    EXPECT_TRUE(Has(query, "InstPath    REG_SZ    C:\\Games\\NoLimits \"Gold\"\n")) << query.Out;
    EXPECT_TRUE(
        Has(query, "REG_SZ    \"C:\\Program Files\\NoLimits\\NoLimitsSimulator.exe\" -s \"%1\"\n"))
        << query.Out;
    EXPECT_TRUE(Has(query, "REG_SZ    NoLimits.Trackfile\n")) << query.Out;
    EXPECT_TRUE(Has(query, "REG_SZ    C:\\Program Files\\NoLimits\\NoLimitsSimulator.exe,0\n"))
        << query.Out;
    EXPECT_TRUE(Has(query, "REG_SZ    Terraform\n")) << query.Out;
    EXPECT_TRUE(Has(query, "ActiveBorder    REG_SZ")) << query.Out;
    EXPECT_TRUE(Has(query, "CurrentBuild    REG_SZ")) << query.Out;
    EXPECT_FALSE(Has(query, "reg: ")) << query.Out;

    AssociationSettings noTerraform;
    noTerraform.RightClick[2] = false;
    ASSERT_TRUE(SetTrackAssociation(state, registry, noTerraform).Failures.empty());
    const WineRun after = Batch({
        "reg query HKCR\\NoLimits.Trackfile\\Shell\\Tera",
        "reg query HKCR\\NoLimits.Trackfile\\Shell\\Tool\\Command /ve",
    });
    EXPECT_TRUE(Has(after, "reg: Unable to find the specified registry key")) << after.Out;
    EXPECT_FALSE(Has(after, "Terraform")) << after.Out;
    EXPECT_TRUE(Has(after, "NoLimitsRailkit.exe")) << after.Out;
}

// A key whose name holds "]" and "[" is written escaped, and Wine reads the key and its value.
TEST_F(RealWine, AKeyNameWithBracketsIsReadByWine) {
    WineRegistry registry(prefix_);
    RegData text = std::string("bracketed");
    ASSERT_TRUE(
        registry.RegWriteValue(kHkeyCurrentUser, "Software\\Railkit ]Test[", kRegSz, "V", text));
    const WineRun query = Batch({"reg query \"HKCU\\Software\\Railkit ]Test[\" /v V"});
    EXPECT_TRUE(Has(query, "V    REG_SZ    bracketed\n")) << query.Out;
    EXPECT_FALSE(Has(query, "reg: ")) << query.Out;
}

TEST_F(RealWine, WeReadWhatWineWrites) {
    fs::create_directories(prefix_ + "/drive_c/games/caf\xC3\xA9");
    // Given on Wine's command line, the text goes in as UTF-8 and Wine keeps it as Unicode.
    using railkit::testing::ShellQuote;
    const WineRun text =
        Wine("wine reg add " + ShellQuote("HKCU\\Software\\NoLimits Coasters") +
             " /v InstPath /t REG_SZ /d " + ShellQuote("C:\\Games\\Caf\xC3\xA9") + " /f");
    ASSERT_EQ(text.ExitCode, 0) << text.Out;
    const WineRun number =
        Batch({"reg add \"HKCU\\Software\\NoLimits Coasters\" /v Count /t REG_DWORD /d 7 /f"});
    ASSERT_FALSE(Has(number, "reg: Unable")) << number.Out;
    WineRegistry registry(prefix_);
    std::string value;
    ASSERT_TRUE(
        registry.RegReadValue(kHkeyCurrentUser, "Software\\NoLimits Coasters", "InstPath", value));
    EXPECT_EQ(value, "C:\\Games\\Caf\xC3\xA9");
    RegError error;
    EXPECT_FALSE(registry.RegReadValue(kHkeyCurrentUser, "Software\\NoLimits Coasters", "Count",
                                       value, &error));
    EXPECT_EQ(error.Kind, RegFailure::WrongType);

    // The installation folder found through that value, in both forms.
    const WinePathMapper mapper(prefix_);
    InstallFolder folder;
    ASSERT_TRUE(FindNoLimitsPath("/nonexistent", registry, mapper, nullptr, folder));
    EXPECT_EQ(folder.WindowsPath, "C:\\Games\\Caf\xC3\xA9\\");
    EXPECT_EQ(folder.NativePath,
              fs::path(prefix_ + "/drive_c/games/caf\xC3\xA9/").lexically_normal().string());
}

// The values of an exported key file ("reg export": UTF-16 with a byte order mark, CR LF), by key
// header, each value on one line (continuation lines joined).
std::map<std::string, std::vector<std::string>> ReadExport(const std::string& file) {
    const std::string bytes = testing::ReadText(file);
    std::u16string text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    const std::string utf8 = common::Utf16ToUtf8(text);
    std::map<std::string, std::vector<std::string>> keys;
    std::string key, pending;
    std::size_t start = 0;
    while (start < utf8.size()) {
        std::size_t end = utf8.find('\n', start);
        if (end == std::string::npos) end = utf8.size();
        std::string line = utf8.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!pending.empty()) {
            line = pending + line.substr(line.find_first_not_of(' '));
            pending.clear();
        }
        if (!line.empty() && line.back() == '\\') {
            pending = line.substr(0, line.size() - 1);
            continue;
        }
        if (line.empty()) continue;
        if (line[0] == '[') {
            key = line;
            keys[key];
        } else if (!key.empty()) {
            keys[key].push_back(line);
        }
    }
    return keys;
}

// The exported line of value name of key (as "[HKEY_CURRENT_USER\..."), if any.
std::optional<std::string> Exported(const std::map<std::string, std::vector<std::string>>& keys,
                                    const std::string& key, const std::string& name) {
    const auto found = keys.find("[HKEY_CURRENT_USER\\" + key + "]");
    if (found == keys.end()) return std::nullopt;
    const std::string start = name.empty() ? "@=" : "\"" + name + "\"=";
    for (const std::string& line : found->second) {
        if (line.rfind(start, 0) == 0) return line;
    }
    return std::nullopt;
}

// Hand-written lines that Wine reads in its own way: Wine reads them as the table says, this
// program reads them the same, and after this program has changed three values every value Wine
// read before it still reads, and the three changes besides.
TEST_F(RealWine, RewriteKeepsEveryValueWineReads) {
    const std::string user = prefix_ + "/user.reg";
    const std::string hostile = testing::ReadText(user) + testing::kHostileHive;
    testing::WriteText(user, hostile);
    const auto exportAll = [&](const std::string& name) {
        Batch({"reg export HKCU\\Software\\RkHostile C:\\" + name + ".reg /y",
               "reg export \"HKCU\\" + std::string(testing::kNewKey) + "\" C:\\" + name +
                   "-new.reg /y"});
        auto keys = ReadExport(prefix_ + "/drive_c/" + name + ".reg");
        for (auto& [key, values] : ReadExport(prefix_ + "/drive_c/" + name + "-new.reg"))
            keys[key] = values;
        return keys;
    };
    const auto before = exportAll("before");
    // Wine may save the registry again when it stops, in its own form: bring the hand-written
    // lines back for this program to rewrite.
    testing::WriteText(user, hostile);
    WineRegistry registry(prefix_);
    for (const testing::HostileValue& row : testing::HostileValues()) {
        EXPECT_EQ(Exported(before, row.Key, row.Name), row.Exported) << row.Key << " " << row.Name;
    }
    std::string ours;
    EXPECT_TRUE(
        registry.RegReadValue(kHkeyCurrentUser, "Software\\RkHostile\\Broken", "Next", ours));
    EXPECT_EQ(ours, "kept");
    EXPECT_FALSE(registry.RegReadValue(kHkeyCurrentUser, "Software\\RkHostile\\Swallowed",
                                       "InSwallowed", ours));

    RegData fixed = std::string(testing::kFixedText);
    RegData added = std::string("n");
    RegData created = std::string("z");
    ASSERT_TRUE(registry.RegWriteValue(kHkeyCurrentUser, testing::kFixedKey, kRegSz, "", fixed));
    ASSERT_TRUE(registry.RegWriteValue(kHkeyCurrentUser, testing::kAddedKey, kRegSz, "New", added));
    ASSERT_TRUE(registry.RegWriteValue(kHkeyCurrentUser, testing::kNewKey, kRegSz, "", created));
    // Our rewrite kept the hand-written lines it did not change.
    const std::string rewritten = testing::ReadText(user);
    for (const char* line : {"\n\"Next\"=\"kept\"\n", "\n  \"Indented\"=\"yes\"\n",
                             "\n\"Hex\"=hex:01,02,\\\n[Software\\\\RkHostile\\\\Swallowed]",
                             "\n[Broken\n\"Orphan\"=\"lost\"\n", "\n\"Last\"=hex:01,\\\n;\n"}) {
        EXPECT_NE(rewritten.find(line), std::string::npos) << line;
    }

    auto after = exportAll("after");
    auto expected = before;
    auto& broken = expected["[HKEY_CURRENT_USER\\" + std::string(testing::kFixedKey) + "]"];
    for (std::string& line : broken) {
        if (line.rfind("@=", 0) == 0) line = "@=\"Ride fixed\"";
    }
    expected["[HKEY_CURRENT_USER\\" + std::string(testing::kAddedKey) + "]"].push_back(
        "\"New\"=\"n\"");
    expected["[HKEY_CURRENT_USER\\" + std::string(testing::kNewKey) + "]"] = {"@=\"z\""};
    for (auto& [key, values] : expected) std::sort(values.begin(), values.end());
    for (auto& [key, values] : after) std::sort(values.begin(), values.end());
    EXPECT_EQ(after, expected);
}

// The data part ("=..." on) of the exported value name of key, names matched in any ASCII case,
// or nothing.
std::optional<std::string> ExportedData(const std::map<std::string, std::vector<std::string>>& keys,
                                        const std::string& key, const std::string& name) {
    // Wine exports a key by the spelling it was first made with.
    const std::string header = common::ToLowerAscii("[HKEY_CURRENT_USER\\" + key + "]");
    auto found = keys.begin();
    while (found != keys.end() && common::ToLowerAscii(found->first) != header) ++found;
    if (found == keys.end()) return std::nullopt;
    const std::string wanted = common::ToLowerAscii(name.empty() ? "@" : "\"" + name + "\"");
    for (const std::string& line : found->second) {
        if (common::ToLowerAscii(line.substr(0, wanted.size() + 1)) == wanted + "=")
            return line.substr(wanted.size());
    }
    return std::nullopt;
}

// Random mixtures of the hostile lines: Wine reads from each what this program reads, and after
// this program has set one value in each, Wine reads every other value as before and the new
// ones besides.
TEST_F(RealWine, RandomHostileHivesAreReadAndRewrittenAsWineReadsThem) {
    constexpr int kHives = 60;
    std::mt19937 random(4242);
    std::string block;
    for (int h = 0; h < kHives; ++h) {
        const std::string prefix = "Software\\\\RkRandom\\\\R" + std::to_string(h) + "\\\\";
        const std::vector<std::string> pool = testing::HostilePool(prefix);
        block += "\n[" + prefix + "K4]\n";
        const int count = 1 + static_cast<int>(random() % 14);
        for (int i = 0; i < count; ++i) block += pool[random() % pool.size()] + "\n";
    }
    const std::string user = prefix_ + "/user.reg";
    const std::string hostile = testing::ReadText(user) + block;
    testing::WriteText(user, hostile);
    const auto path = [](int h, const std::string& key) {
        return "Software\\RkRandom\\R" + std::to_string(h) + "\\" + key;
    };
    // What this program reads from the file, as export lines' data.
    const auto ours = [&](const std::string& text) {
        WineHive hive;
        EXPECT_TRUE(hive.Parse(text, nullptr));
        std::map<std::pair<std::string, std::string>, std::optional<std::string>> read;
        for (int h = 0; h < kHives; ++h) {
            for (const std::string& key : testing::kHostileKeys) {
                for (const std::string& name : testing::kHostileNames) {
                    const auto value = hive.FindValue(path(h, key), name);
                    const std::string line =
                        value ? testing::ExportLine(name, value->Type, value->Data) : "";
                    read[{path(h, key), name}] =
                        value ? std::optional<std::string>(line.substr(line.find('=')))
                              : std::nullopt;
                }
            }
        }
        return read;
    };
    const auto wine = [&]() {
        Batch({"reg export HKCU\\Software\\RkRandom C:\\random.reg /y"});
        const auto keys = ReadExport(prefix_ + "/drive_c/random.reg");
        std::map<std::pair<std::string, std::string>, std::optional<std::string>> read;
        for (int h = 0; h < kHives; ++h) {
            for (const std::string& key : testing::kHostileKeys) {
                for (const std::string& name : testing::kHostileNames)
                    read[{path(h, key), name}] = ExportedData(keys, path(h, key), name);
            }
        }
        return read;
    };
    using Reading = std::map<std::pair<std::string, std::string>, std::optional<std::string>>;
    // Names each value read differently (the key, the name, Wine's reading, ours).
    const auto agree = [](const Reading& wineRead, const Reading& ourRead) {
        std::string differ;
        for (const auto& [at, value] : ourRead) {
            const auto w = wineRead.at(at);
            if (w != value) {
                differ += at.first + " [" + at.second + "]: Wine " + (w ? *w : "(none)") +
                          ", ours " + (value ? *value : "(none)") + "\n";
            }
        }
        return differ;
    };
    const auto before = ours(hostile);
    EXPECT_EQ(agree(wine(), before), "") << block;

    // Wine may have saved the registry in its own form: bring the hand-written lines back.
    testing::WriteText(user, hostile);
    WineRegistry registry(prefix_);
    auto expected = before;
    for (int h = 0; h < kHives; ++h) {
        const std::string& key = testing::kHostileKeys[random() % testing::kHostileKeys.size()];
        const std::string& name = testing::kHostileNames[random() % testing::kHostileNames.size()];
        RegData value = "set" + std::to_string(h);
        ASSERT_TRUE(registry.RegWriteValue(kHkeyCurrentUser, path(h, key), kRegSz, name, value));
        expected[{path(h, key), name}] = "=\"set" + std::to_string(h) + "\"";
    }
    EXPECT_EQ(agree(ours(testing::ReadText(user)), expected), "");
    EXPECT_EQ(agree(wine(), expected), "") << testing::ReadText(user);
}

TEST_F(RealWine, NoWritingWhileTheWineserverRuns) {
    // Stays until killed; its output must not hold our pipe open.
    ASSERT_EQ(Wine("wineserver -p </dev/null >/dev/null").ExitCode, 0);
    WineRegistry registry(prefix_);
    RegData value = std::string("x");
    RegError error;
    const bool written = registry.RegWriteValue(kHkeyCurrentUser, "Software\\RailkitRefused",
                                                kRegSz, "", value, &error);
    Wine("wineserver -k");
    Settle();
    EXPECT_FALSE(written);
    EXPECT_EQ(error.Kind, RegFailure::Refused) << error.Message;
    value = std::string("x");
    EXPECT_TRUE(
        registry.RegWriteValue(kHkeyCurrentUser, "Software\\RailkitRefused", kRegSz, "", value));
    const WineRun query = Batch({"reg query HKCU\\Software\\RailkitRefused /ve"});
    EXPECT_TRUE(Has(query, "(Default)    REG_SZ    x\n")) << query.Out;
}

}  // namespace
}  // namespace railkit::install
#endif
