// Files passed by the desktop: one opened, the rest named in a note; a path with spaces typed
// without quotes still reaches the start-up whole.
#include "qt/desktop_launch.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace railkit::qt {
namespace {

struct LaunchCase {
    const char* Name;
    QStringList Arguments;  // names inside the test folder; "~word" is the word itself
    QStringList Expected;   // the arguments passed on, written the same way
    const char* NoteStart;  // the note's start, or "" for none
};

class DesktopLaunchTest : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(DesktopLaunchTest, PassesOnWhatTheStartUpOpens) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"a.nltrack", "b.nltrack", "c.nlelem", "My Ride.nltrack"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
    const auto inFolder = [&](const QStringList& names) {
        QStringList paths;
        for (const QString& name : names) {
            paths << (name.startsWith('~') ? name.mid(1) : folder.filePath(name));
        }
        return paths;
    };
    const LaunchCase& c = GetParam();
    const LaunchFiles launch = ChooseLaunchFiles(inFolder(c.Arguments));
    EXPECT_EQ(launch.Arguments, inFolder(c.Expected));
    if (*c.NoteStart == '\0') {
        EXPECT_TRUE(launch.Note.isEmpty()) << launch.Note.toStdString();
    } else {
        EXPECT_TRUE(launch.Note.startsWith(c.NoteStart)) << launch.Note.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopLaunchTest,
    ::testing::Values(
        LaunchCase{"nothing", {}, {}, ""}, LaunchCase{"one_file", {"a.nltrack"}, {"a.nltrack"}, ""},
        LaunchCase{"one_missing_file", {"x.nltrack"}, {"x.nltrack"}, ""},
        LaunchCase{"two_files",
                   {"a.nltrack", "b.nltrack"},
                   {"a.nltrack"},
                   "Rail-Kit opens one file at a time: a.nltrack is open, 1 other file was not."},
        LaunchCase{"three_files_of_both_kinds",
                   {"c.nlelem", "a.nltrack", "b.nltrack"},
                   {"c.nlelem"},
                   "Rail-Kit opens one file at a time: c.nlelem is open, 2 other files were not."},
        LaunchCase{"first_missing", {"x.nltrack", "a.nltrack"}, {"x.nltrack", "a.nltrack"}, ""},
        LaunchCase{"first_a_folder", {"sub", "a.nltrack"}, {"sub", "a.nltrack"}, ""},
        // The words of "My Ride.nltrack" typed without quotes.
        LaunchCase{
            "unquoted_path_with_spaces", {"My", "~Ride.nltrack"}, {"My", "~Ride.nltrack"}, ""},
        LaunchCase{"quoted_path_with_spaces", {"My Ride.nltrack"}, {"My Ride.nltrack"}, ""}),
    [](const ::testing::TestParamInfo<LaunchCase>& info) { return std::string(info.param.Name); });

TEST(DesktopLaunchIconTest, ProgramIconIsNeverEmpty) {
    EXPECT_FALSE(ProgramIcon().isNull());
    EXPECT_FALSE(ProgramIcon().pixmap(32, 32).isNull());
}

}  // namespace
}  // namespace railkit::qt
