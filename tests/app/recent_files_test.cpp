#include "app/recent_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "tests/support/own_folder.h"

namespace railkit::app {
namespace {

using ::testing::ElementsAre;

// A file check that knows exactly the files of a set.
struct KnownFiles {
    std::set<std::string> Files;
    RecentFiles::ExistsCheck Check() {
        return [this](const std::string& path) { return Files.count(path) != 0; };
    }
};

TEST(RecentFiles, LatestFirstOnceEachAtMostEight) {
    MemorySettingsStore store;
    KnownFiles known;
    RecentFiles recent(store, known.Check());
    EXPECT_TRUE(recent.Files().empty());
    EXPECT_TRUE(recent.LastFolder().empty());

    for (int i = 1; i <= 10; ++i) recent.Add("/tracks/t" + std::to_string(i) + ".nltrack");
    ASSERT_EQ(recent.Files().size(), kRecentFileCount);
    EXPECT_EQ(recent.Files().front(), "/tracks/t10.nltrack");
    EXPECT_EQ(recent.Files().back(), "/tracks/t3.nltrack");

    // Opening one of the list again moves it to the top without a second entry.
    recent.Add("/tracks/t5.nltrack");
    EXPECT_EQ(recent.Files().size(), kRecentFileCount);
    EXPECT_EQ(recent.Files()[0], "/tracks/t5.nltrack");
    EXPECT_EQ(recent.Files()[1], "/tracks/t10.nltrack");
    EXPECT_EQ(std::count(recent.Files().begin(), recent.Files().end(), "/tracks/t5.nltrack"), 1);
}

TEST(RecentFiles, RememberedBetweenRunsThroughTheStore) {
    MemorySettingsStore store;
    {
        RecentFiles first(store);
        first.Add("/home/ann/coasters/Loop.nltrack");
        first.Add("C:\\Games\\NoLimits\\Elements\\Roll.nlelem");
    }
    EXPECT_EQ(store.Read("RecentFile1"), "C:\\Games\\NoLimits\\Elements\\Roll.nlelem");
    EXPECT_EQ(store.Read("RecentFile2"), "/home/ann/coasters/Loop.nltrack");
    EXPECT_FALSE(store.Read("RecentFile3").has_value());
    EXPECT_EQ(store.Read("LastFolder"), "C:\\Games\\NoLimits\\Elements\\");

    const RecentFiles second(store);
    EXPECT_THAT(second.Files(), ElementsAre("C:\\Games\\NoLimits\\Elements\\Roll.nlelem",
                                            "/home/ann/coasters/Loop.nltrack"));
    EXPECT_EQ(second.LastFolder(), "C:\\Games\\NoLimits\\Elements\\");
}

TEST(RecentFiles, AStoreWithGapsAndRepeatsReadsAsACleanList) {
    MemorySettingsStore store;
    store.Write("RecentFile1", "/a.nltrack");
    store.Write("RecentFile2", "");
    store.Write("RecentFile4", "/b.nltrack");
    store.Write("RecentFile5", "/a.nltrack");
    store.Write("RecentFile9", "/beyond.nltrack");
    RecentFiles recent(store);
    EXPECT_THAT(recent.Files(), ElementsAre("/a.nltrack", "/b.nltrack"));
    recent.Add("/c.nltrack");
    EXPECT_EQ(store.Read("RecentFile3"), "/b.nltrack");
    EXPECT_FALSE(store.Read("RecentFile4").has_value());
}

TEST(RecentFiles, AFileThatIsGoneIsDroppedWithAMessage) {
    MemorySettingsStore store;
    KnownFiles known;
    known.Files = {"/t/kept.nltrack"};
    RecentFiles recent(store, known.Check());
    recent.Add("/t/gone.nltrack");
    recent.Add("/t/kept.nltrack");

    const RecentFiles::Choice kept = recent.Choose(0);
    EXPECT_EQ(kept.Path, "/t/kept.nltrack");
    EXPECT_TRUE(kept.Message.empty());

    const RecentFiles::Choice gone = recent.Choose(1);
    EXPECT_TRUE(gone.Path.empty());
    EXPECT_EQ(gone.Message,
              "The file /t/gone.nltrack no longer exists. It has been removed from the recent "
              "files.");
    EXPECT_THAT(recent.Files(), ElementsAre("/t/kept.nltrack"));
    EXPECT_FALSE(store.Read("RecentFile2").has_value());

    const RecentFiles::Choice past = recent.Choose(5);
    EXPECT_TRUE(past.Path.empty());
    EXPECT_TRUE(past.Message.empty());
}

TEST(RecentFiles, TheDefaultCheckLooksAtTheFileSystem) {
    const std::filesystem::path dir = railkit::testing::MakeOwnFolder("railkit-recent-files");
    const std::filesystem::path file = dir / "Caf\xC3\xA9.nltrack";
    { std::ofstream(file) << "x"; }
    const std::string name(reinterpret_cast<const char*>(file.u8string().c_str()));
    EXPECT_TRUE(RecentFileExists(name));
    EXPECT_FALSE(RecentFileExists(name + ".missing"));
    const std::string folder(reinterpret_cast<const char*>(dir.u8string().c_str()));
    EXPECT_FALSE(RecentFileExists(folder));  // a folder is not a file to open
    std::filesystem::remove_all(dir);
}

TEST(RecentFiles, LastFolderFollowsOpensAndExplicitFolders) {
    MemorySettingsStore store;
    RecentFiles recent(store);
    recent.SetLastFolder("/home/ann/tracks");
    EXPECT_EQ(recent.LastFolder().substr(0, 16), "/home/ann/tracks");
    EXPECT_EQ(recent.LastFolder().size(), 17u);
    recent.Add("/elsewhere/x.nlelem");
    EXPECT_EQ(recent.LastFolder(), "/elsewhere/");
    recent.Add("bare.nltrack");  // a name without a folder keeps the last folder
    EXPECT_EQ(recent.LastFolder(), "/elsewhere/");
    EXPECT_EQ(FolderOf("C:\\a\\b.nltrack"), "C:\\a\\");
    EXPECT_EQ(FolderOf("b.nltrack"), "");
}

}  // namespace
}  // namespace railkit::app
