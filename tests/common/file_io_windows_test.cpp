// Saving and reading on Windows: names through the wide API, the read-only attribute, kept
// attributes and device names.
#ifdef _WIN32

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "common/file_io.h"
#include "tests/support/chunk_builder.h"

namespace railkit::common {
namespace {

namespace fs = std::filesystem;

// The names in dir exactly as Windows stores them, in UTF-16.
std::vector<std::wstring> WideNamesIn(const fs::path& dir) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((dir / L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

std::string Content(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, nullptr)) return "<unreadable>";
    return std::string(bytes.begin(), bytes.end());
}

// A Ctrl+C in the console during a save. Windows sends console events to every process of a
// console, so the test runs in a console of its own: this program, started again with
// RAILKIT_SAVE_TEST=middle in a new console, starts it once more as a saver (which saves for
// ever into RAILKIT_SAVE_TEST_DIR), waits until a save is under way, sends Ctrl+C to its
// console and reports by its exit code: 0 the saver ended, 2 no save was seen, 3 the saver did
// not end, 4 the event could not be sent.
constexpr std::size_t kSaverBytes = 16u << 20;

bool HasTemporary(const std::wstring& dir) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((dir + L"\\.rk*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return true;
}

std::wstring Variable(const wchar_t* name) {
    wchar_t value[1024];
    const DWORD n = GetEnvironmentVariableW(name, value, 1024);
    return n > 0 && n < 1024 ? std::wstring(value, n) : std::wstring();
}

HANDLE StartSelf(DWORD flags) {
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring line = L"\"" + std::wstring(exe) + L"\" --gtest_list_tests";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(exe, line.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr,
                        &startup, &process)) {
        return nullptr;
    }
    CloseHandle(process.hThread);
    return process.hProcess;
}

BOOL WINAPI IgnoreControl(DWORD) { return TRUE; }

[[noreturn]] void RunSaver(const std::wstring& dir) {
    const std::string path = Utf8FromPath(std::filesystem::path(dir) / L"t.nltrack");
    std::string bytes(kSaverBytes, 'b');
    for (;;) {
        bytes.assign(kSaverBytes, bytes[0] == 'z' ? 'b' : static_cast<char>(bytes[0] + 1));
        if (!WriteFileAtomic(path, bytes)) ExitProcess(5);
    }
}

[[noreturn]] void RunMiddle(const std::wstring& dir) {
    SetConsoleCtrlHandler(IgnoreControl, TRUE);
    SetEnvironmentVariableW(L"RAILKIT_SAVE_TEST", L"saver");
    HANDLE saver = StartSelf(0);
    if (!saver) ExitProcess(6);
    bool seen = false;
    for (int i = 0; i < 20000 && !seen; ++i) {
        seen = HasTemporary(dir);
        if (!seen) Sleep(1);
    }
    if (!seen) {
        TerminateProcess(saver, 1);
        ExitProcess(2);
    }
    if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) {
        TerminateProcess(saver, 1);
        ExitProcess(4);
    }
    if (WaitForSingleObject(saver, 20000) != WAIT_OBJECT_0) {
        TerminateProcess(saver, 1);
        ExitProcess(3);
    }
    ExitProcess(0);
}

// Runs before the tests: a process started by the interruption test does its part and ends.
const bool kStartedAsHelper = [] {
    const std::wstring mode = Variable(L"RAILKIT_SAVE_TEST");
    if (mode == L"saver") RunSaver(Variable(L"RAILKIT_SAVE_TEST_DIR"));
    if (mode == L"middle") RunMiddle(Variable(L"RAILKIT_SAVE_TEST_DIR"));
    return false;
}();

// The names are stored as the user wrote them, not as their bytes read in the ANSI code page.
TEST(FileIoWindows, NamesReachTheFileSystemAsUtf16) {
    struct Case {
        std::string Utf8;
        std::wstring Utf16;
    };
    const Case cases[] = {
        {"Caf\xC3\xA9 \xE2\x80\x93 \xE2\x82\xAC.nltrack", L"Caf\u00E9 \u2013 \u20AC.nltrack"},
        {"\xD0\x90\xD0\xBC\xD0\xB5\xD1\x80\xD0\xB8\xD0\xBA\xD0\xB0.nlelem",
         L"\u0410\u043C\u0435\u0440\u0438\u043A\u0430.nlelem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Utf8);
        testing::TempDir dir;
        const std::string path = Utf8FromPath(dir.Path()) + "\\" + c.Utf8;
        const Status saved = WriteFileAtomic(path, std::string("bytes"));
        ASSERT_TRUE(saved) << saved.Message;
        EXPECT_EQ(WideNamesIn(dir.Path()), std::vector<std::wstring>{c.Utf16});
        EXPECT_EQ(Content(path), "bytes");
        EXPECT_EQ(FileSize(path), 5u);
        EXPECT_EQ(PathFromUtf8(path), dir.Path() / c.Utf16);
        // A file made by another program under the wide name is found under the UTF-8 one.
        const std::wstring other = (dir.Path() / (L"x" + c.Utf16)).wstring();
        HANDLE h = CreateFileW(other.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(h, "ELEM", 4, &written, nullptr);
        CloseHandle(h);
        const std::string otherUtf8 = Utf8FromPath(dir.Path()) + "\\x" + c.Utf8;
        EXPECT_TRUE(FileExists(otherUtf8));
        FileBytes file;
        std::string error;
        EXPECT_TRUE(file.Load(otherUtf8, &error, "ELEM")) << error;
        EXPECT_EQ(file.Size(), 4u);
    }
}

// A large file is mapped rather than read: its bytes are the file's, and once they are gone the
// file is free again to be saved over (a view left behind would keep the save from replacing it).
TEST(FileIoWindows, ALargeFileIsFreeToBeReplacedOnceItsBytesAreGone) {
    testing::TempDir dir;
    const std::string path = dir.File("large.nltrack");
    std::string content = "NLIM";
    for (int i = 0; content.size() < 2 * 1024 * 1024; ++i) content += std::to_string(i) + ",";
    ASSERT_TRUE(WriteFileAtomic(path, content));
    {
        FileBytes file;
        std::string error;
        ASSERT_TRUE(file.Load(path, &error, "NLIM")) << error;
        EXPECT_EQ(std::string(file.Span().begin(), file.Span().end()), content);
        FileBytes again;
        ASSERT_TRUE(again.Load(path, &error, "NLIM")) << error;
        again = FileBytes();
        EXPECT_EQ(std::string(file.Span().begin(), file.Span().end()), content);
    }
    const Status saved = WriteFileAtomic(path, std::string("NLIM new"));
    EXPECT_TRUE(saved) << saved.Message;
    EXPECT_EQ(Content(path), "NLIM new");
}

TEST(FileIoWindows, TextThatIsNotUtf8IsRefusedAsAName) {
    testing::TempDir dir;
    const std::string path = Utf8FromPath(dir.Path()) + "\\Caf\xE9.nltrack";  // Windows-1252
    const Status status = WriteFileAtomic(path, std::string("x"));
    EXPECT_FALSE(status);
    EXPECT_NE(status.Message.find("is not a valid file name"), std::string::npos) << status.Message;
    EXPECT_TRUE(WideNamesIn(dir.Path()).empty());
}

TEST(FileIoWindows, TheReadOnlyAttributeRefusesTheSave) {
    testing::TempDir dir;
    const std::string path = dir.File("ro.nltrack");
    ASSERT_TRUE(WriteFileAtomic(path, std::string("old")));
    const std::wstring wide = PathFromUtf8(path).wstring();
    ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
    const Status status = WriteFileAtomic(path, std::string("new"));
    EXPECT_FALSE(status);
    EXPECT_EQ(status.Message, "\"" + path + "\" is read-only.");
    EXPECT_EQ(Content(path), "old");
    EXPECT_EQ(WideNamesIn(dir.Path()), std::vector<std::wstring>{L"ro.nltrack"});
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(FileIoWindows, HiddenAndArchiveAttributesAreKept) {
    testing::TempDir dir;
    const std::string path = dir.File("h.nltrack");
    ASSERT_TRUE(WriteFileAtomic(path, std::string("old")));
    const std::wstring wide = PathFromUtf8(path).wstring();
    ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    const Status status = WriteFileAtomic(path, std::string("new"));
    ASSERT_TRUE(status) << status.Message;
    EXPECT_EQ(Content(path), "new");
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_FALSE(attributes & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(WideNamesIn(dir.Path()), std::vector<std::wstring>{L"h.nltrack"});
}

// The file a symbolic link leads to is replaced and the link stays (Wine shows links of the
// Linux file system as plain files, so the final path of every file is asked for).
TEST(FileIoWindows, ASymbolicLinkIsFollowed) {
    testing::TempDir dir;
    fs::create_directory(dir.Path() / "real");
    const std::string real = Utf8FromPath(dir.Path() / "real" / "t.nltrack");
    ASSERT_TRUE(WriteFileAtomic(real, std::string("old")));
    std::error_code ec;
    fs::create_symlink(dir.Path() / "real" / "t.nltrack", dir.Path() / "link.nltrack", ec);
    if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
    const std::string link = Utf8FromPath(dir.Path() / "link.nltrack");
    const Status status = WriteFileAtomic(link, std::string("new"));
    ASSERT_TRUE(status) << status.Message;
    EXPECT_EQ(Content(real), "new");
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "link.nltrack"));
    EXPECT_EQ(WideNamesIn(dir.Path() / "real"), std::vector<std::wstring>{L"t.nltrack"});
}

TEST(FileIoWindows, DevicesAreNotRegularFiles) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(ReadWholeFile("NUL", bytes, &error));
    EXPECT_EQ(error, "\"NUL\" is not a regular file.");
    const Status status = WriteFileAtomic("NUL", std::string("x"));
    EXPECT_FALSE(status);
    EXPECT_EQ(status.Message, "\"NUL\" is not a regular file.");
    EXPECT_FALSE(FileExists("NUL"));
}

TEST(FileIoWindows, CtrlCDuringASaveLeavesNoTemporaryFile) {
    testing::TempDir dir;
    const std::string path = dir.File("t.nltrack");
    ASSERT_TRUE(WriteFileAtomic(path, std::string(kSaverBytes, 'a')));
    SetEnvironmentVariableW(L"RAILKIT_SAVE_TEST", L"middle");
    SetEnvironmentVariableW(L"RAILKIT_SAVE_TEST_DIR", dir.Path().wstring().c_str());
    HANDLE middle = StartSelf(CREATE_NEW_CONSOLE);
    SetEnvironmentVariableW(L"RAILKIT_SAVE_TEST", nullptr);
    SetEnvironmentVariableW(L"RAILKIT_SAVE_TEST_DIR", nullptr);
    ASSERT_NE(middle, nullptr);
    ASSERT_EQ(WaitForSingleObject(middle, 60000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(middle, &code);
    CloseHandle(middle);
    if (code == 4) GTEST_SKIP() << "this system sends no console control events";
    ASSERT_EQ(code, 0u) << "2: no save seen, 3: the saver did not end";
    EXPECT_EQ(WideNamesIn(dir.Path()), std::vector<std::wstring>{L"t.nltrack"});
    const std::string content = Content(path);
    ASSERT_EQ(content.size(), kSaverBytes);
    EXPECT_EQ(content.find_first_not_of(content[0]), std::string::npos);
}

}  // namespace
}  // namespace railkit::common

#endif
