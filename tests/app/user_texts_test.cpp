// The texts that go out with the program: the Windows zip's README.txt names the window's own
// menu entries and keys, and the menus give every entry an access key of its own.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "app/layout.h"
#include "app/shortcuts.h"
#include "tests/support/file_text.h"

namespace railkit::app {
namespace {

using railkit::testing::ReadText;

// "Save &As..." as the reader sees it: "Save As".
std::string Plain(std::string caption) {
    std::erase(caption, '&');
    if (caption.ends_with("...")) caption.resize(caption.size() - 3);
    return caption;
}

const MenuRow& Row(const char* name) {
    for (const MenuRow& row : MenuLayout()) {
        if (std::string_view(row.Name) == name) return row;
    }
    ADD_FAILURE() << "no menu entry " << name;
    static const MenuRow none;
    return none;
}

TEST(WindowsReadme, NamesSaveAndUndoWithTheirKeys) {
    const std::string readme =
        ReadText(std::string(RAILKIT_SAMPLES_DIR) + "/../packaging/windows/README.txt");
    ASSERT_FALSE(readme.empty());
    for (const char* entry : {"mnuSave", "mnuSaveAs", "mnuEditUndo", "mnuEditRedo"}) {
        const std::string caption = Plain(Row(entry).Caption);
        const std::string keys = MenuShortcut(entry);
        EXPECT_NE(readme.find(caption + " ("), std::string::npos) << caption;
        EXPECT_NE(readme.find(keys), std::string::npos) << caption << " " << keys;
    }
    EXPECT_EQ(readme.find("no undo"), std::string::npos);
    EXPECT_EQ(readme.find("There is no"), std::string::npos);
}

// The growing window's menu entry is named as the menu shows it in every text a user reads: the
// README, the zip's README.txt and the man page.
TEST(UserTexts, TheGuidesNameFitPreviewsAsTheMenuShowsIt) {
    const std::string caption = Plain(Row("mnuViewFit").Caption);
    ASSERT_FALSE(caption.empty());
    const std::string root = std::string(RAILKIT_SAMPLES_DIR) + "/../";
    for (const char* file :
         {"README.md", "packaging/windows/README.txt", "packaging/linux/railkit.1.in"}) {
        const std::string text = ReadText(root + file);
        ASSERT_FALSE(text.empty()) << file;
        EXPECT_NE(text.find(caption), std::string::npos) << file << " does not name " << caption;
        EXPECT_NE(text.find("maximised"), std::string::npos) << file;
    }
}

// Every entry and submenu has an access key ("&" before a letter or digit), and no two under the
// same menu share one; recent files are numbered by the session ("&1 Loop.nltrack").
TEST(MenuAccessKeys, EveryEntryHasOneOfItsOwn) {
    std::map<int, std::map<char, std::string>> used;  // parent -> key -> caption
    for (const MenuRow& row : MenuLayout()) {
        if (row.Kind == MenuKind::Separator || std::string_view(row.Caption).empty()) continue;
        const std::string caption = row.Caption;
        const std::size_t amp = caption.find('&');
        ASSERT_NE(amp, std::string::npos) << row.Name << " \"" << caption << "\" has no access key";
        ASSERT_LT(amp + 1, caption.size()) << row.Name;
        const char key =
            static_cast<char>(std::tolower(static_cast<unsigned char>(caption[amp + 1])));
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(key))) << row.Name;
        EXPECT_EQ(caption.find('&', amp + 1), std::string::npos) << row.Name << " has two";
        const auto [it, fresh] = used[row.Parent].emplace(key, caption);
        EXPECT_TRUE(fresh) << "\"" << caption << "\" and \"" << it->second << "\" share Alt+"
                           << key;
    }
    // The recent-file entries take the digits 1 to 8, which no other File entry may use.
    const int file = Row("mnuOpen").Parent;
    for (char digit = '1'; digit <= '8'; ++digit) EXPECT_FALSE(used[file].count(digit)) << digit;
}

}  // namespace
}  // namespace railkit::app
