// The session fixture's temporary folder belongs to one run of a test alone. Several runs of the
// same test often overlap (two builds of the tests, two checkouts, a repeated ctest run in
// parallel); one run must neither share the other's folder nor remove it, or the other run reads
// a track that is gone or half written and finds no simulator in its installation.
#include <cstdlib>
#include <string>

#include "tests/app/scripted_services.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/run_cli.h"
#endif

namespace railkit::app::testing {
namespace {

using TestFolderTest = SessionTest;

#ifndef _WIN32
// The environment variable that makes this test, run again as a child process, do no more than
// its fixture's set-up and tear-down.
constexpr const char* kSecondRun = "RAILKIT_TEST_FOLDER_SECOND_RUN";

TEST_F(TestFolderTest, AnotherRunOfTheSameTestLeavesThisRunsFilesAlone) {
    if (std::getenv(kSecondRun)) return;  // the second run: set-up and tear-down only
    const std::string track = SampleTrack();
    Start({track});
    ASSERT_EQ(Doc().DocumentKind, kTrackDocument);

    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    self[length] = '\0';
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string(info->test_suite_name()) + "." + info->name();
    const std::string command =
        std::string(kSecondRun) + "=1 " + railkit::testing::ShellQuote(self) +
        " --gtest_filter=" + railkit::testing::ShellQuote(filter) + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

    EXPECT_TRUE(Exists(track));
    EXPECT_TRUE(Exists(install + "NoLimitsSimulator.exe"));
}
#endif

}  // namespace
}  // namespace railkit::app::testing
