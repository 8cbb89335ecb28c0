// The rules of RegReadValue, RegWriteValue and RegRemoveKey, checked against every backend this
// build has: memory, a Wine prefix's hives (POSIX builds), and the Win32 registry (Windows builds,
// which the cross build runs under Wine).
#include "install/registry/registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <random>

#include "install/registry/memory_registry.h"
#include "tests/install/install_fixture.h"

#ifdef _WIN32
#include <windows.h>

#include "install/registry/win32_registry.h"
#else
#include "common/file_io.h"
#include "install/registry/wine_hive.h"
#include "install/registry/wine_registry.h"
#endif

namespace railkit::install {
namespace {

// One backend under test, with a way to lay down a REG_SZ value byte by byte.
class Backend {
  public:
    virtual ~Backend() = default;
    virtual Registry& Get() = 0;
    // The key below HKEY_CURRENT_USER that the tests work in.
    virtual std::string Base() const { return "Software\\RailkitTests"; }
    // Stores text (ANSI) as a REG_SZ value of HKEY_CURRENT_USER\path, with or without a
    // terminating zero.
    virtual void StoreText(const std::string& path, const std::string& name,
                           const std::string& text, bool withZero) = 0;
};

class MemoryBackend final : public Backend {
  public:
    Registry& Get() override { return registry_; }
    void StoreText(const std::string& path, const std::string& name, const std::string& text,
                   bool withZero) override {
        registry_.SetRaw(kHkeyCurrentUser, path, name, 1, withZero ? text + '\0' : text);
    }

  private:
    MemoryRegistry registry_;
};

#ifndef _WIN32
class WineBackend final : public Backend {
  public:
    WineBackend() : registry_(dir_.Path().string()) { testing::MakeFakePrefix(dir_.Path()); }
    Registry& Get() override { return registry_; }
    void StoreText(const std::string& path, const std::string& name, const std::string& text,
                   bool withZero) override {
        const std::string file = dir_.File("user.reg");
        WineHive hive;
        ASSERT_TRUE(hive.Parse(testing::ReadText(file), nullptr));
        std::string data;
        for (unsigned char c : text) {  // the tests store ASCII and Latin-1 only
            data.push_back(static_cast<char>(c));
            data.push_back('\0');
        }
        if (withZero) data += std::string(2, '\0');
        hive.SetValue(path, name, {1, data}, 1700000000);
        testing::WriteText(file, hive.Text());
    }

  private:
    testing::TempDir dir_;
    WineRegistry registry_;
};
#else
class Win32Backend final : public Backend {
  public:
    Win32Backend() {
        base_ = "Software\\RailkitTests\\Run" + std::to_string(std::random_device{}());
    }
    ~Win32Backend() override { RegDeleteTreeA(HKEY_CURRENT_USER, base_.c_str()); }
    Registry& Get() override { return registry_; }
    std::string Base() const override { return base_; }
    void StoreText(const std::string& path, const std::string& name, const std::string& text,
                   bool withZero) override {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, path.c_str(), &key), ERROR_SUCCESS);
        const DWORD length = static_cast<DWORD>(text.size() + (withZero ? 1 : 0));
        EXPECT_EQ(RegSetValueExA(key, name.c_str(), 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(text.c_str()), length),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

  private:
    std::string base_;
    Win32Registry registry_;
};
#endif

struct BackendCase {
    const char* Name;
    std::function<std::unique_ptr<Backend>()> Make;
};

// Test names and messages show the backend's name, not the bytes of the case.
void PrintTo(const BackendCase& c, std::ostream* out) { *out << c.Name; }

class RegistryRules : public ::testing::TestWithParam<BackendCase> {
  protected:
    void SetUp() override { backend_ = GetParam().Make(); }
    Registry& reg() { return backend_->Get(); }
    std::string Key(const std::string& below) const { return backend_->Base() + "\\" + below; }
    bool Write(const std::string& key, const std::string& name, const std::string& text) {
        RegData value = text;
        return reg().RegWriteValue(kHkeyCurrentUser, key, kRegSz, name, value);
    }
    // The value read, or "<false>" when the read fails (the result given in is "<kept>").
    std::string Read(const std::string& key, const std::string& name) {
        std::string result = "<kept>";
        const bool ok = reg().RegReadValue(kHkeyCurrentUser, key, name, result);
        if (!ok)
            return result == "<kept>" ? "<false>" : "<false, result changed to " + result + ">";
        return result;
    }

    std::unique_ptr<Backend> backend_;
};

TEST_P(RegistryRules, MissingKeyOrValueGivesFalseAndLeavesResult) {
    EXPECT_EQ(Read(Key("Nowhere"), "InstPath"), "<false>");
    ASSERT_TRUE(Write(Key("Here"), "Other", "x"));
    EXPECT_EQ(Read(Key("Here"), "InstPath"), "<false>");
    EXPECT_EQ(Read(Key("Here"), ""), "<false>");  // no default value either
}

TEST_P(RegistryRules, WriteCreatesTheKeyWithItsParentsAndReadsBackExactly) {
    const std::string key = Key("NoLimits Coasters\\Deep\\Deeper");
    ASSERT_TRUE(Write(key, "InstPath", "C:\\Games\\NoLimits"));
    EXPECT_EQ(Read(key, "InstPath"), "C:\\Games\\NoLimits");
    // Value names are found in any letter case.
    EXPECT_EQ(Read(Key("NOLIMITS COASTERS\\deep\\DEEPER"), "instpath"), "C:\\Games\\NoLimits");
    // The parents exist now: a write of a type that is not written succeeds only on an
    // existing key.
    RegData none = std::string("kept");
    EXPECT_TRUE(
        reg().RegWriteValue(kHkeyCurrentUser, Key("NoLimits Coasters\\Deep"), 7, "x", none));
    EXPECT_EQ(std::get<std::string>(none), "kept");
}

TEST_P(RegistryRules, EmptyNameIsTheDefaultValue) {
    ASSERT_TRUE(Write(Key(".nltrack"), "", "NoLimits.Trackfile"));
    EXPECT_EQ(Read(Key(".nltrack"), ""), "NoLimits.Trackfile");
    EXPECT_EQ(Read(Key(".nltrack"), "NoLimits.Trackfile"), "<false>");
}

TEST_P(RegistryRules, SecondWriteReplacesTheFirst) {
    ASSERT_TRUE(Write(Key("Twice"), "v", "first value, longer"));
    ASSERT_TRUE(Write(Key("Twice"), "V", "second"));
    EXPECT_EQ(Read(Key("Twice"), "v"), "second");
}

TEST_P(RegistryRules, OneTerminatingZeroIsDropped) {
    struct Case {
        std::string Stored;
        bool WithZero;
        std::string Read;
    };
    const Case cases[] = {
        {"C:\\Games\\NoLimits\\", true, "C:\\Games\\NoLimits\\"},
        {"C:\\Games\\NoLimits\\", false, "C:\\Games\\NoLimits\\"},
        {std::string("ab\0", 3), true, std::string("ab\0", 3)},  // only one zero goes
        {"", false, ""},                                         // no data at all
        {"", true, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string key = Key("Zero" + std::to_string(n++));
        backend_->StoreText(key, "v", c.Stored, c.WithZero);
        std::string result = "<kept>";
        EXPECT_TRUE(reg().RegReadValue(kHkeyCurrentUser, key, "v", result)) << n;
        EXPECT_EQ(result, c.Read) << n;
    }
}

TEST_P(RegistryRules, ReadsAtMost1024Bytes) {
    const std::string fits(1023, 'a');  // 1024 bytes with its zero
    ASSERT_TRUE(Write(Key("Long"), "fits", fits));
    EXPECT_EQ(Read(Key("Long"), "fits"), fits);
    const std::string tooLong(1024, 'b');  // 1025 bytes with its zero
    ASSERT_TRUE(Write(Key("Long"), "long", tooLong));
    EXPECT_EQ(Read(Key("Long"), "long"), "<false>");
    // A text is measured in characters, as the ANSI form measures it, not in its UTF-8 bytes.
    std::string accents;
    for (int i = 0; i < 1023; ++i) accents += "\xC3\xA9";
    ASSERT_TRUE(Write(Key("Long"), "accents", accents));
    EXPECT_EQ(Read(Key("Long"), "accents"), accents);
    ASSERT_TRUE(Write(Key("Long"), "accents2", accents + "\xC3\xA9"));
    EXPECT_EQ(Read(Key("Long"), "accents2"), "<false>");
    // 1024 bytes without a zero fill the buffer exactly. (Wine's own RegQueryValueExA wants room
    // for a zero it appends, so the Win32 backend under Wine is not asked this.)
    if (std::string(GetParam().Name) != "Win32") {
        backend_->StoreText(Key("Long"), "bare", tooLong, false);
        EXPECT_EQ(Read(Key("Long"), "bare"), tooLong);
    }
    RegError error;
    std::string result;
    EXPECT_FALSE(reg().RegReadValue(kHkeyCurrentUser, Key("Long"), "long", result, &error));
    EXPECT_EQ(error.Kind, RegFailure::TooLarge);
}

TEST_P(RegistryRules, RemoveNeedsAnExistingKeyWithoutSubkeys) {
    ASSERT_TRUE(Write(Key("Verb"), "", "Ride!"));
    ASSERT_TRUE(Write(Key("Verb\\Command"), "", "cmd"));
    RegError error;
    EXPECT_FALSE(reg().RegRemoveKey(kHkeyCurrentUser, Key("Verb"), &error));
    EXPECT_EQ(error.Kind, RegFailure::HasSubkeys);
    EXPECT_EQ(Read(Key("Verb"), ""), "Ride!");
    EXPECT_TRUE(reg().RegRemoveKey(kHkeyCurrentUser, Key("Verb\\Command")));
    EXPECT_EQ(Read(Key("Verb\\Command"), ""), "<false>");
    EXPECT_EQ(Read(Key("Verb"), ""), "Ride!");
    EXPECT_TRUE(reg().RegRemoveKey(kHkeyCurrentUser, Key("Verb")));
    EXPECT_EQ(Read(Key("Verb"), ""), "<false>");
    EXPECT_FALSE(reg().RegRemoveKey(kHkeyCurrentUser, Key("Verb"), &error));
    EXPECT_EQ(error.Kind, RegFailure::NotFound);
}

TEST_P(RegistryRules, RemovingTheOnlySubkeyKeepsAnEmptyParent) {
    ASSERT_TRUE(Write(Key("Parent\\Child"), "", "x"));
    ASSERT_TRUE(reg().RegRemoveKey(kHkeyCurrentUser, Key("Parent\\Child")));
    // The parent is still there (and now has no subkeys), so it can be removed.
    EXPECT_TRUE(reg().RegRemoveKey(kHkeyCurrentUser, Key("Parent")));
}

TEST_P(RegistryRules, OnlyTextValuesAreRead) {
    RegData number = std::string("42");
    ASSERT_TRUE(reg().RegWriteValue(kHkeyCurrentUser, Key("Types"), kRegDword, "n", number));
    EXPECT_EQ(std::get<std::string>(number), "42");
    RegData bytes = std::string("raw");
    ASSERT_TRUE(reg().RegWriteValue(kHkeyCurrentUser, Key("Types"), kRegBinary, "b", bytes));
    EXPECT_EQ(Read(Key("Types"), "n"), "<false>");
    EXPECT_EQ(Read(Key("Types"), "b"), "<false>");
}

TEST_P(RegistryRules, FailedWriteEmptiesTheValue) {
    struct Case {
        std::int32_t Type;
        RegData Value;
        const char* Key;
    };
    const Case cases[] = {
        {kRegDword, std::string("not a number"), "Bad1"},
        {kRegDword, std::int64_t{1} << 40, "Bad2"},
        {5, std::string("type 5 on a key that did not exist"), "Bad3"},
    };
    for (const Case& c : cases) {
        RegData value = c.Value;
        EXPECT_FALSE(reg().RegWriteValue(kHkeyCurrentUser, Key(c.Key), c.Type, "v", value))
            << c.Key;
        ASSERT_TRUE(std::holds_alternative<std::string>(value)) << c.Key;
        EXPECT_EQ(std::get<std::string>(value), "") << c.Key;
    }
}

// Paths, names and texts are UTF-8 on every backend, with characters outside Windows-1252 too.
TEST_P(RegistryRules, Utf8TextCrossesUnchanged) {
    const std::string text =
        "Caf\xC3\xA9 \xE2\x82\xAC \"quoted\" back\\slash \xD0\x96\xD0\xB8\xD0\xB2 \xF0\x9F\x8E\xA2";
    ASSERT_TRUE(Write(Key("Caf\xC3\xA9 \xD0\x96"), "N\xC3\xA4me", text));
    EXPECT_EQ(Read(Key("Caf\xC3\xA9 \xD0\x96"), "N\xC3\xA4me"), text);
    // Names match in any letter case, by the one case rule.
    EXPECT_EQ(Read(Key("CAF\xC3\x89 \xD0\xB6"), "n\xC3\x84ME"), text);
}

std::vector<BackendCase> Backends() {
    std::vector<BackendCase> cases;
    cases.push_back({"Memory", [] { return std::make_unique<MemoryBackend>(); }});
#ifdef _WIN32
    cases.push_back({"Win32", [] { return std::make_unique<Win32Backend>(); }});
#else
    cases.push_back({"WinePrefix", [] { return std::make_unique<WineBackend>(); }});
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Backends, RegistryRules, ::testing::ValuesIn(Backends()),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace railkit::install
