// The environment organizer on hostile and unusual installations: names that Windows reads as
// paths, symbolic links out of the installation, FIFOs, LF-only files, runs that fail half-way.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "install/native_path.h"
#include "install/organizer/environment_organizer.h"
#include "tests/install/install_fixture.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace railkit::install {
namespace {

namespace fs = std::filesystem;

// A path below the test's folder from UTF-8 text ("/" separated).
fs::path Below(const fs::path& base, const std::string& relative) {
    // Going through PathFromUtf8 keeps names outside ASCII intact where narrow paths are not
    // UTF-8. On systems other than Windows a "\" in relative stays an ordinary character of a file
    // name, which some cases need.
    return base / PathFromUtf8(relative);
}

// The real file system, but the first write of one file, or the first copy to one file, fails.
class FailingFiles : public DiskFiles {
  public:
    std::string FailWriteEnding;  // a path ending like this fails once on WriteTextFile
    std::string FailCopyEnding;   // a target ending like this fails once on Copy

    common::Status WriteTextFile(const std::string& path, const std::string& text) override {
        // The failure is returned before the real write starts, so the file keeps its old content,
        // as if the disk had refused at once.
        if (Matches(path, FailWriteEnding)) return common::Status::Failure("The disk is full.");
        return DiskFiles::WriteTextFile(path, text);
    }
    common::Status Copy(const std::string& source, const std::string& target) override {
        if (Matches(target, FailCopyEnding)) return common::Status::Failure("The disk is full.");
        return DiskFiles::Copy(source, target);
    }
    // The first call leaves the folder as it is, so on disk it looks like a run that stopped just
    // before its last step for that environment.
    common::Status MarkFinished(const std::string& folder) override {
        if (FailMarkFinished) {
            FailMarkFinished = false;
            return common::Status::Failure("Permission denied.");
        }
        return DiskFiles::MarkFinished(folder);
    }
    bool FailMarkFinished = false;  // the first MarkFinished fails

  private:
    // Tells whether path ends with ending, and clears ending on a match, so each planned failure
    // happens once and later calls reach the disk. An empty ending matches nothing, which is also
    // the state when no failure was asked for. The comparison ignores separators: "ground.bmp"
    // would match "underground.bmp" too.
    static bool Matches(const std::string& path, std::string& ending) {
        if (ending.empty() || path.size() < ending.size() ||
            path.compare(path.size() - ending.size(), ending.size(), ending) != 0) {
            return false;
        }
        ending.clear();
        return true;
    }
};

// The real file system, but just before its first copy, move or rewrite something swaps a link
// in: what a run planned is then no longer what the names lead to.
class SwappingFiles : public DiskFiles {
  public:
    // Each hook runs at most once, right before the first operation of its kind. By then the run
    // has made its plan, so a refusal has to come from a check made at the operation itself. An
    // empty hook does nothing.
    std::function<void()> BeforeCopy, BeforeMove, BeforeWrite;

    common::Status Copy(const std::string& source, const std::string& target) override {
        Once(BeforeCopy);
        return DiskFiles::Copy(source, target);
    }
    common::Status Move(const std::string& source, const std::string& target) override {
        Once(BeforeMove);
        return DiskFiles::Move(source, target);
    }
    common::Status WriteTextFile(const std::string& path, const std::string& text) override {
        Once(BeforeWrite);
        return DiskFiles::WriteTextFile(path, text);
    }

  private:
    static void Once(std::function<void()>& swap) {
        if (!swap) return;
        // The hook is taken out and cleared before it runs, so it cannot run a second time. The
        // explicit clearing is needed because a moved-from std::function is left in an unspecified
        // state.
        auto run = std::move(swap);
        swap = nullptr;
        run();
    }
};

// The test's folder holds the installation "NoLimits" and, beside it, what lies outside.
class Hostile {
  public:
    // Every installation has decoys beside its "Environments": a sibling folder whose name
    // starts with "Environments", and a folder beside the installation with files of the same
    // names. No run may touch either.
    Hostile() {
        Put("NoLimits/EnvironmentsOld/rock.bmp", "old rock");
        Put("NoLimits/EnvironmentsOld/sky.bmp", "old sky");
        Put("decoy/Environments/sky.bmp", "decoy sky");
        Put("decoy/sky.bmp", "decoy sky");
    }

    fs::path Base() const { return dir_.Path(); }
    fs::path Install() const { return dir_.Path() / "NoLimits"; }
    std::string Root() const { return WithNativeSeparator(Utf8Of(Install())); }

    // Files below the test's folder ("NoLimits/..." is inside the installation).
    void Put(const std::string& relative, const std::string& text) {
        testing::WriteText(Below(Base(), relative), text);
    }
    std::string Get(const std::string& relative) const {
        return testing::ReadText(Below(Base(), relative));
    }
    // The status of the entry itself is asked for, so a link counts as present even when its
    // target is gone. An error counts as absent.
    bool Has(const std::string& relative) const {
        std::error_code ec;
        return fs::exists(fs::symlink_status(Below(Base(), relative), ec));
    }
    bool IsLink(const std::string& relative) const {
        std::error_code ec;
        return fs::is_symlink(Below(Base(), relative), ec);
    }
    // The target is stored as given, and a relative one is resolved from the folder that holds the
    // link, not from the test's folder: "../../elsewhere" in "NoLimits/Environments" leads to
    // "elsewhere" beside the installation. The name must be free, so hooks remove the old entry
    // before they call this.
    void Link(const std::string& relative, const std::string& target) {
        fs::create_directories(Below(Base(), relative).parent_path());
        fs::create_symlink(PathFromUtf8(target), Below(Base(), relative));
    }
    // Every entry below folder (links not followed) with the content of its files.
    std::map<std::string, std::string> Tree(const std::string& folder) const {
        std::map<std::string, std::string> tree;
        const fs::path top = Below(Base(), folder);
        std::error_code ec;
        // A missing folder gives an empty map, just as an empty folder does.
        if (!fs::exists(top, ec)) return tree;
        for (auto it = fs::recursive_directory_iterator(top, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            const std::string name = Utf8Of(fs::relative(it->path(), top));
            // Links have to be tested first, because the two tests after this one follow a link
            // and would answer for its target.
            if (it->is_symlink()) {
                tree[name] = "<link>";
            } else if (it->is_directory()) {
                tree[name] = "<folder>";
            } else if (it->is_regular_file()) {
                tree[name] = testing::ReadText(it->path());
            } else {
                // A FIFO ends up here and is not read, since opening it for reading could wait
                // forever for a writer.
                tree[name] = "<other>";
            }
        }
        return tree;
    }
    // The tree of the test's folder without the installation's "Environments".
    std::map<std::string, std::string> OutsideEnvironments() const {
        auto tree = Tree("");
        for (auto it = tree.begin(); it != tree.end();) {
            // "NoLimits/Environments" and what it holds, also of an installation made by the
            // case itself under another "NoLimits..." name.
            const fs::path entry = PathFromUtf8(it->first);
            auto part = entry.begin();
            // Whole path components are compared. "NoLimits/EnvironmentsOld/sky.bmp" stays in the
            // result because its second part is not exactly "Environments", and
            // "decoy/Environments/sky.bmp" stays because its first part does not begin with
            // "NoLimits".
            const bool installation =
                part != entry.end() && Utf8Of(*part).rfind("NoLimits", 0) == 0;
            // The iterator moves on only when there was a first part, so it never steps past the
            // end. For the entry "NoLimits" alone it reaches the end, and the entry is kept.
            if (installation && ++part != entry.end() && Utf8Of(*part) == "Environments") {
                it = tree.erase(it);
            } else {
                ++it;
            }
        }
        return tree;
    }
    // A checksum (64-bit FNV-1a) of every name and file below the test's folder outside the
    // installation's "Environments": the rest of the installation and the decoys beside it.
    std::uint64_t OutsideChecksum() const {
        std::uint64_t hash = 0xcbf29ce484222325u;
        auto mix = [&](const std::string& text) {
            for (const char c : text) {
                // Without the cast, a byte above 0x7F could be sign-extended where char is signed
                // and would change the upper bits of the hash as well.
                hash ^= static_cast<unsigned char>(c);
                hash *= 0x100000001b3u;
            }
            // A closing byte after each text keeps the borders apart: name "ab" with content "c"
            // would otherwise hash like name "a" with content "bc". Valid UTF-8 never contains
            // 0xFF.
            hash ^= 0xff;
            hash *= 0x100000001b3u;
        };
        // The map is sorted by name, so the hash does not depend on the order in which the file
        // system lists its entries.
        for (const auto& [name, content] : OutsideEnvironments()) {
            mix(name);
            mix(content);
        }
        return hash;
    }
    bool NoteSays(const OrganizeReport& report, const std::string& words) const {
        for (const std::string& note : report.Notes) {
            if (note.find(words) != std::string::npos) return true;
        }
        return false;
    }
    bool FailureSays(const OrganizeReport& report, const std::string& words) const {
        for (const std::string& failure : report.Failures) {
            if (failure.find(words) != std::string::npos) return true;
        }
        return false;
    }
    std::int32_t Scan() {
        // Every scan and every run made through these helpers starts with a fresh state, so a
        // second run has to learn from the disk alone what the first one left behind. The cases
        // expect 1 while "Alpine" is unfinished and 0 once it is done.
        EnvironmentState state;
        return ScanEnvironments(state, Root());
    }
    OrganizeReport Organize(OrganizerFiles& files) {
        EnvironmentState state;
        return OrganizeEnvironments(state, Root(), files, nullptr);
    }
    OrganizeReport Organize() {
        DiskFiles files;
        return Organize(files);
    }
    // Counts the operations of one kind that files recorded. A case that needs this passes its own
    // files object to Organize, because the overload without arguments drops its object at the
    // end.
    static std::size_t Count(const OrganizerFiles& files, FileAction::Kind kind) {
        std::size_t n = 0;
        for (const FileAction& action : files.Actions()) n += action.What == kind ? 1 : 0;
        return n;
    }

  private:
    testing::TempDir dir_;
};

// Arrange builds the installation before the outside is recorded, RunAndCheck works after that.
// Whatever RunAndCheck changes outside "Environments", even by its own hooks, therefore counts as
// a change made by the run and must be put back.
struct HostileCase {
    const char* Name;
    std::function<void(Hostile&)> Arrange;
    std::function<void(Hostile&)> RunAndCheck;
};

// The case's name where a test's value is shown.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.Name; }

// Many cases compare the whole environment file with this text: equality means that the file was
// not rewritten, since an organized one names "Environments\Alpine\sky.bmp".
const std::string kSky = "sky.texture.path = Environments\\sky.bmp\r\n";

// The first block is left out on Windows. It holds the cases that need a "\" inside a file name, a
// FIFO or symbolic links made by an ordinary user.
const HostileCase kCases[] = {
#ifndef _WIN32
    {"BackslashDotDotEnvironmentName",
     [](Hostile& h) {
         // Unpacked from an archive made on Windows: one file whose name holds "\".
         h.Put("NoLimits/Environments/a\\..\\..\\Data.env", kSky);
         h.Put("NoLimits/Environments/sky.bmp", "loose sky");
         // Read as a Windows path, the odd name climbs from "Environments\a" through two ".." to
         // "NoLimits\Data.env". The folder for its textures would then be "NoLimits\Data", and
         // copying the loose sky there would replace this file.
         h.Put("NoLimits/Data/sky.bmp", "the simulator's own sky");
     },
     [](Hostile& h) {
         const auto outside = h.OutsideEnvironments();
         const OrganizeReport report = h.Organize();
         EXPECT_EQ(h.OutsideEnvironments(), outside);
         EXPECT_EQ(h.Get("NoLimits/Data/sky.bmp"), "the simulator's own sky");
         EXPECT_EQ(h.Get("NoLimits/Environments/a\\..\\..\\Data.env"), kSky);
         EXPECT_TRUE(h.NoteSays(report, "a\\..\\..\\Data.env"));
     }},
    {"DotDotTexturePathIntoTheDataFolder",
     [](Hostile& h) {
         // The path begins with "Environments\" but resolves to "NoLimits\Data\sky.bmp". It stays
         // inside the installation and still counts as outside, because the limit for textures is
         // the "Environments" folder.
         h.Put("NoLimits/Environments/Alpine.env",
               "sky.texture.path = Environments\\..\\Data\\sky.bmp\r\n");
         h.Put("NoLimits/Data/sky.bmp", "data sky");
     },
     [](Hostile& h) {
         const OrganizeReport report = h.Organize();
         EXPECT_EQ(h.Get("NoLimits/Environments/Alpine.env"),
                   "sky.texture.path = Environments\\..\\Data\\sky.bmp\r\n");
         // With no texture to take over, the run does not even create the folder "Alpine".
         EXPECT_FALSE(h.Has("NoLimits/Environments/Alpine"));
         EXPECT_FALSE(h.Has("NoLimits/Environments/Data"));
         EXPECT_TRUE(h.NoteSays(report, "outside the \"Environments\" folder"));
     }},
    {"EnvironmentsFolderLinkedOutOfTheInstallation",
     [](Hostile& h) {
         h.Put("elsewhere/Alpine.env", kSky);
         h.Put("elsewhere/sky.bmp", "sky");
         h.Put("NoLimits/NoLimitsSimulator.exe", "");
         // Everything the run would read or change lies behind this link.
         h.Link("NoLimits/Environments", "../elsewhere");
     },
     [](Hostile& h) {
         const auto before = h.Tree("elsewhere");
         // The environment behind the link is not counted as waiting to be organized.
         EXPECT_EQ(h.Scan(), 0);
         const OrganizeReport report = h.Organize();
         EXPECT_EQ(h.Tree("elsewhere"), before);
         // Here the whole run is refused and reports a failure; a single linked file, as in the
         // next cases, only leads to a note.
         EXPECT_TRUE(h.FailureSays(report, "leads outside the installation folder"));
     }},
    {"EnvironmentFileLinkedOutOfTheInstallation",
     [](Hostile& h) {
         h.Put("elsewhere/Alpine.env", kSky);
         h.Put("NoLimits/Environments/sky.bmp", "sky");
         // Rewriting the environment through this link would change the file in "elsewhere", and
         // replacing the link would cut the user's own arrangement. Both the link and its target
         // have to survive.
         h.Link("NoLimits/Environments/Alpine.env", "../../elsewhere/Alpine.env");
     },
     [](Hostile& h) {
         const OrganizeReport report = h.Organize();
         EXPECT_TRUE(h.IsLink("NoLimits/Environments/Alpine.env"));
         EXPECT_EQ(h.Get("elsewhere/Alpine.env"), kSky);
         EXPECT_FALSE(h.Has("NoLimits/Environments/Alpine"));
         EXPECT_TRUE(h.NoteSays(report, "Alpine.env: the file leads outside"));
     }},
    {"TextureLinkedOutOfTheInstallation",
     [](Hostile& h) {
         h.Put("NoLimits/Environments/Alpine.env", kSky);
         h.Put("secret.txt", "secret");
         // A copy that followed this link would bring the content of a file from outside into the
         // environment's folder.
         h.Link("NoLimits/Environments/sky.bmp", "../../secret.txt");
     },
     [](Hostile& h) {
         const OrganizeReport report = h.Organize();
         EXPECT_FALSE(h.Has("NoLimits/Environments/Alpine/sky.bmp"));
         EXPECT_TRUE(h.IsLink("NoLimits/Environments/sky.bmp"));  // not moved
         EXPECT_FALSE(h.Has("NoLimits/Environments/__Unused Files__/sky.bmp"));
         EXPECT_EQ(h.Get("secret.txt"), "secret");
         EXPECT_EQ(h.Get("NoLimits/Environments/Alpine.env"), kSky);
         // The link matters twice: as the texture that "Alpine.env" names and as a loose file that
         // would otherwise go to the unused files. It is left alone in both roles.
         EXPECT_TRUE(h.NoteSays(report, "leads outside the installation folder"));
         EXPECT_TRUE(h.NoteSays(report, "sky.bmp: the file leads outside"));
     }},
    {"TextureLinkedIntoTheDataFolder",
     [](Hostile& h) {
         h.Put("NoLimits/Environments/Alpine.env", kSky);
         h.Put("NoLimits/Data/sky.bmp", "data sky");
         // This link ends inside the installation but outside "Environments", and that is enough
         // to refuse it as a texture.
         h.Link("NoLimits/Environments/sky.bmp", "../Data/sky.bmp");
     },
     [](Hostile& h) {
         const OrganizeReport report = h.Organize();
         EXPECT_FALSE(h.Has("NoLimits/Environments/Alpine/sky.bmp"));
         EXPECT_TRUE(h.IsLink("NoLimits/Environments/sky.bmp"));
         EXPECT_EQ(h.Get("NoLimits/Data/sky.bmp"), "data sky");
         EXPECT_TRUE(h.NoteSays(report, "outside the \"Environments\" folder"));
     }},
    {"UnusedFilesFolderLinkedOutOfTheInstallation",
     [](Hostile& h) {
         h.Put("NoLimits/Environments/readme.txt", "r");
         fs::create_directories(h.Base() / "elsewhere");
         // Moving "readme.txt" to the unused files would carry it out of the installation, so it
         // has to stay where it is and the run has to report a failure.
         h.Link("NoLimits/Environments/__Unused Files__", "../../elsewhere");
     },
     [](Hostile& h) {
         const OrganizeReport report = h.Organize();
         EXPECT_EQ(h.Get("NoLimits/Environments/readme.txt"), "r");
         EXPECT_TRUE(h.Tree("elsewhere").empty());
         EXPECT_FALSE(report.Failures.empty());
     }},
    {"TextureSwappedForALinkOutDuringTheRun",
     [](Hostile& h) {
         h.Put("NoLimits/Environments/Alpine.env", kSky);
         h.Put("NoLimits/Environments/sky.bmp", "sky");
     },
     [](Hostile& h) {
         SwappingFiles files;
         // The texture was a regular file when the run planned the copy. The link leads to a file
         // of the same name but other content, so a copy made through it would be found as
         // "Alpine/sky.bmp".
         files.BeforeCopy = [&] {
             fs::remove(h.Install() / "Environments" / "sky.bmp");
             h.Link("NoLimits/Environments/sky.bmp", "../../decoy/sky.bmp");
         };
         const OrganizeReport report = h.Organize(files);
         EXPECT_TRUE(h.FailureSays(report, "leads outside"));
         EXPECT_FALSE(h.Has("NoLimits/Environments/Alpine/sky.bmp"));
         // As the copy failed, the environment must go on naming the old path.
         EXPECT_EQ(h.Get("NoLimits/Environments/Alpine.env"), kSky);
         EXPECT_TRUE(h.IsLink("NoLimits/Environments/sky.bmp"));  // not moved either
     }},
    {"TargetFolderSwappedForALinkOutDuringTheRun",
     [](Hostile& h) {
         h.Put("NoLimits/Environments/Alpine.env", kSky);
         h.Put("NoLimits/Environments/sky.bmp", "sky");
     },
     [](Hostile& h) {
         SwappingFiles files;
         files.BeforeCopy = [&] {
             // remove_all accepts a missing folder, so the hook works whether or not the run has
             // created "Alpine" by now. "decoy" already holds a "sky.bmp", which a copy through
             // the link would overwrite; the checksum in the test body would show that.
             fs::remove_all(h.Install() / "Environments" / "Alpine");
             h.Link("NoLimits/Environments/Alpine", "../../decoy");
         };
         const OrganizeReport report = h.Organize(files);
         EXPECT_TRUE(h.FailureSays(report, "leads outside"));
         EXPECT_EQ(h.Get("NoLimits/Environments/sky.bmp"), "sky");
         EXPECT_EQ(h.Get("NoLimits/Environments/Alpine.env"), kSky);
     }},
    {"UnusedFolderSwappedForALinkOutDuringTheRun",
     [](Hostile& h) {
         h.Put("NoLimits/Environments/readme.txt", "r");
         // With a file in it, "__Unused Files__" is a real folder when the run begins, so the swap
         // for a link comes as a surprise only at the first move.
         h.Put("NoLimits/Environments/__Unused Files__/old.txt", "o");
     },
     [](Hostile& h) {
         SwappingFiles files;
         files.BeforeMove = [&] {
             fs::remove_all(h.Install() / "Environments" / "__Unused Files__");
             h.Link("NoLimits/Environments/__Unused Files__", "../../decoy");
         };
         const OrganizeReport report = h.Organize(files);
         EXPECT_TRUE(h.FailureSays(report, "leads outside"));
         EXPECT_EQ(h.Get("NoLimits/Environments/readme.txt"), "r");
     }},
    {"EnvironmentsSwappedForALinkOutBeforeTheRewrite",
     [](Hostile& h) {
         h.Put("NoLimits/Environments/Alpine.env", kSky);
         h.Put("NoLimits/Environments/sky.bmp", "sky");
         // The decoy has an environment of the same name, so a rewrite that trusted the path alone
         // would replace this file.
         h.Put("decoy/Environments/Alpine.env", "decoy");
     },
     [](Hostile& h) {
         SwappingFiles files;
         files.BeforeWrite = [&] {
             // The whole folder is renamed away and its name now leads to the decoy, so every path
             // the run has planned still exists but means something else.
             fs::rename(h.Install() / "Environments", h.Base() / "moved away");
             h.Link("NoLimits/Environments", "../decoy/Environments");
         };
         const OrganizeReport report = h.Organize(files);
         EXPECT_TRUE(h.FailureSays(report, "leads outside"));
         EXPECT_EQ(h.Get("decoy/Environments/Alpine.env"), "decoy");
         EXPECT_EQ(h.Get("moved away/Alpine.env"), kSky);
         // The run's own folder of the environment stayed in the moved folder; put it back so
         // that the outside checksum sees the installation as the run left it.
         fs::remove(h.Install() / "Environments");
         // The name has to be free for this rename. The removal above deletes the link itself and
         // leaves "decoy/Environments" alone.
         fs::rename(h.Base() / "moved away", h.Install() / "Environments");
     }},
    {"FifoTextureNeverBlocks",
     [](Hostile& h) {
         h.Put("NoLimits/Environments/Alpine.env",
               kSky + "ground.texture.path = Environments\\ground.bmp\r\n");
         // The second texture shows that the run goes on after the FIFO instead of giving up the
         // environment.
         h.Put("NoLimits/Environments/ground.bmp", "ground");
         // A fatal assertion leaves only this lambda; the test body asks for fatal failures
         // afterwards and stops there.
         ASSERT_EQ(::mkfifo((h.Install() / "Environments" / "sky.bmp").c_str(), 0600), 0);
     },
     [](Hostile& h) {
         // Should a read wait for a writer, a writer comes after five seconds and the case fails.
         std::atomic<bool> done{false};
         std::atomic<bool> rescued{false};
         const std::string fifo = (h.Install() / "Environments" / "sky.bmp").string();
         std::thread watchdog([&] {
             // 500 waits of 10 milliseconds make the five seconds; the watchdog leaves early once
             // the run is done.
             for (int i = 0; i < 500 && !done; ++i)
                 std::this_thread::sleep_for(std::chrono::milliseconds(10));
             while (!done) {
                 rescued = true;
                 // With O_NONBLOCK, opening for writing fails at once when nobody has the FIFO
                 // open for reading, so the watchdog cannot get stuck itself. When a reader waits,
                 // the open succeeds, and closing again gives that reader an end of file. The loop
                 // repeats this for further reads.
                 const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                 if (fd >= 0) ::close(fd);
                 std::this_thread::sleep_for(std::chrono::milliseconds(10));
             }
         });
         const OrganizeReport report = h.Organize();
         // This has to come before the join, because the watchdog's second loop ends only when
         // done is set.
         done = true;
         watchdog.join();
         EXPECT_FALSE(rescued) << "the organizer waited on the FIFO";
         EXPECT_TRUE(h.NoteSays(report, "not a regular file"));
         EXPECT_FALSE(h.Has("NoLimits/Environments/Alpine/sky.bmp"));
         EXPECT_EQ(h.Get("NoLimits/Environments/Alpine/ground.bmp"), "ground");
         struct stat st;
         // lstat looks at the entry without opening it, so the check itself cannot block.
         ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);  // still in place: only files are moved
         EXPECT_TRUE(S_ISFIFO(st.st_mode));
         // Only the line of the texture that was copied is rewritten; the line that names the FIFO
         // keeps its path.
         EXPECT_EQ(h.Get("NoLimits/Environments/Alpine.env"),
                   kSky + "ground.texture.path = Environments\\Alpine\\ground.bmp\r\n");
     }},
#endif
    {"SiblingFolderWhoseNameStartsWithEnvironments",
     [](Hostile& h) {
         // "EnvironmentsOld" shares its first twelve letters with "Environments", so a prefix test
         // without the separator would accept the first line. The second line gets out through
         // "..". Both files exist, as the constructor of Hostile creates them, so they are refused
         // for their place and not for being missing.
         h.Put("NoLimits/Environments/Alpine.env",
               "rock.texture.path = EnvironmentsOld\\rock.bmp\r\n"
               "sky.texture.path = Environments\\..\\EnvironmentsOld\\sky.bmp\r\n");
     },
     [](Hostile& h) {
         const OrganizeReport report = h.Organize();
         EXPECT_EQ(h.Get("NoLimits/Environments/Alpine.env"),
                   "rock.texture.path = EnvironmentsOld\\rock.bmp\r\n"
                   "sky.texture.path = Environments\\..\\EnvironmentsOld\\sky.bmp\r\n");
         EXPECT_FALSE(h.Has("NoLimits/Environments/Alpine"));
         EXPECT_TRUE(h.NoteSays(report, "\"EnvironmentsOld\\rock.bmp\" lies outside"));
         EXPECT_TRUE(h.NoteSays(report, "EnvironmentsOld\\sky.bmp\" lies outside"));
     }},
    {"TexturePathThatNamesAFolder",
     [](Hostile& h) {
         // The same key appears twice. The line that names a folder is kept with a note, and the
         // line after it is still organized.
         h.Put("NoLimits/Environments/Alpine.env",
               "sky.texture.path = Environments\\sub\r\n" + kSky);
         h.Put("NoLimits/Environments/sub/inner.bmp", "inner");
         h.Put("NoLimits/Environments/sky.bmp", "sky");
     },
     [](Hostile& h) {
         const OrganizeReport report = h.Organize();
         // The text after the macro is evaluated only when the expectation fails, so Failures[0]
         // is not touched while the list is empty. The other expectations of this form rely on the
         // same.
         EXPECT_TRUE(report.Failures.empty()) << report.Failures[0];
         EXPECT_TRUE(h.NoteSays(report, "the texture path \"Environments\\sub\" is a folder"));
         EXPECT_EQ(h.Get("NoLimits/Environments/Alpine.env"),
                   "sky.texture.path = Environments\\sub\r\n"
                   "sky.texture.path = Environments\\Alpine\\sky.bmp\r\n");
         EXPECT_EQ(h.Get("NoLimits/Environments/sub/inner.bmp"), "inner");
         EXPECT_FALSE(h.Has("NoLimits/Environments/Alpine/sub"));
     }},
    {"TrailingDotsAndSpacesAreDroppedAsWindowsDoes",
     [](Hostile& h) {
         // Windows ignores dots and spaces at the end of a name, so "dot.bmp." opens "dot.bmp",
         // and "sub.\inner.bmp. ." opens "sub\inner.bmp".
         h.Put("NoLimits/Environments/Alpine.env",
               "a.texture.path = Environments\\dot.bmp.\r\n"
               "b.texture.path = Environments\\sub.\\inner.bmp. .\r\n");
         h.Put("NoLimits/Environments/dot.bmp", "dot");
         h.Put("NoLimits/Environments/sub/inner.bmp", "inner");
     },
     [](Hostile& h) {
         const OrganizeReport report = h.Organize();
         EXPECT_TRUE(report.Failures.empty()) << report.Failures[0];
         EXPECT_TRUE(report.Notes.empty()) << report.Notes[0];
         // The rewritten lines keep the dots and spaces as the file had them, while the copies on
         // disk get the real names. Both still lead to the same file on Windows.
         EXPECT_EQ(h.Get("NoLimits/Environments/Alpine.env"),
                   "a.texture.path = Environments\\Alpine\\dot.bmp.\r\n"
                   "b.texture.path = Environments\\Alpine\\sub.\\inner.bmp. .\r\n");
         EXPECT_EQ(h.Get("NoLimits/Environments/Alpine/dot.bmp"), "dot");
         EXPECT_EQ(h.Get("NoLimits/Environments/Alpine/sub/inner.bmp"), "inner");
         EXPECT_EQ(h.Get("NoLimits/Environments/__Unused Files__/dot.bmp"), "dot");
     }},
    {"LooseFileAnEnvironmentStillNamesStays",
     [](Hostile& h) {
         // The environment's folder is left unfinished by an earlier run, and a folder stands
         // where its copy of the texture would go: the texture cannot be relocated.
         h.Put("NoLimits/Environments/Alpine.env",
               kSky + "ground.texture.path = Environments\\ground.bmp\r\n");
         h.Put("NoLimits/Environments/sky.bmp", "sky");
         h.Put("NoLimits/Environments/ground.bmp", "ground");
         h.Put("NoLimits/Environments/Alpine/.organizing", "");
         // Putting a file below "Alpine/sky.bmp" makes that name a folder, so no file can be
         // copied to it.
         h.Put("NoLimits/Environments/Alpine/sky.bmp/in the way", "x");
     },
     [](Hostile& h) {
         EnvironmentState state;
         DryRunFiles dry;
         // The dry run goes first and must leave the disk alone, so that the real run starts from
         // the same installation and both have to report the same single kept file.
         const OrganizeReport plan = OrganizeEnvironments(state, h.Root(), dry, nullptr);
         EXPECT_EQ(plan.KeptLooseFiles.size(), 1u);
         const OrganizeReport report = h.Organize();
         EXPECT_TRUE(h.NoteSays(report, "sky.bmp: an environment still names this file"));
         EXPECT_EQ(report.KeptLooseFiles.size(), 1u);
         // Moving the texture away would break the line that still names it. "ground.bmp" could be
         // relocated, so its loose original does go to the unused files.
         EXPECT_EQ(h.Get("NoLimits/Environments/sky.bmp"), "sky");
         EXPECT_FALSE(h.Has("NoLimits/Environments/__Unused Files__/sky.bmp"));
         EXPECT_EQ(h.Get("NoLimits/Environments/__Unused Files__/ground.bmp"), "ground");
         EXPECT_EQ(h.Get("NoLimits/Environments/Alpine.env"),
                   kSky + "ground.texture.path = Environments\\Alpine\\ground.bmp\r\n");
     }},
    {"TexturePathTooLongForWindows",
     [](Hostile& h) {
         // 32,000 folders deep: a 64 KB line, longer than any path Windows opens.
         std::string deep = "sky.texture.path = Environments\\";
         // Each step adds two characters, so the path has 64,000 characters for the folders, 13
         // for "Environments\" and 5 for "x.bmp", 64,018 in all and well above 32,767.
         for (int i = 0; i < 32000; ++i) deep += "a\\";
         h.Put("NoLimits/Environments/Alpine.env", deep + "x.bmp\r\n" + kSky);
         h.Put("NoLimits/Environments/sky.bmp", "sky");
         h.Put("NoLimits/Environments/a/a/x.bmp", "x");
     },
     [](Hostile& h) {
         DryRunFiles dry;
         // The dry run has to give the same note as the real one, so a user sees the problem
         // before anything is changed.
         const OrganizeReport plan = h.Organize(dry);
         EXPECT_TRUE(h.NoteSays(plan, "is longer than the 32,767 characters Windows can open"));
         const OrganizeReport report = h.Organize();
         EXPECT_TRUE(report.Failures.empty()) << report.Failures[0];
         EXPECT_TRUE(h.NoteSays(report, "is longer than the 32,767 characters Windows can open"));
         // The short line after the long one is organized all the same.
         EXPECT_EQ(h.Get("NoLimits/Environments/Alpine/sky.bmp"), "sky");
         EXPECT_EQ(h.Get("NoLimits/Environments/a/a/x.bmp"), "x");
     }},
    {"DeepTexturePathWithinWhatWindowsOpens",
     [](Hostile& h) {
         // 16,000 folders deep (32 KB) that do not exist, and one that exists two deep.
         std::string deep = "sky.texture.path = Environments\\";
         // 16,000 steps make 32,000 characters, with "Environments\" and "x.bmp" 32,018, which is
         // still below 32,767. The path is therefore looked up and found missing, not refused for
         // its length.
         for (int i = 0; i < 16000; ++i) deep += "a\\";
         h.Put("NoLimits/Environments/Alpine.env",
               deep + "x.bmp\r\nground.texture.path = Environments\\a\\a\\x.bmp\r\n");
         h.Put("NoLimits/Environments/a/a/x.bmp", "x");
     },
     [](Hostile& h) {
         const OrganizeReport report = h.Organize();
         EXPECT_TRUE(report.Failures.empty()) << report.Failures[0];
         // A missing texture is a note and not a failure, and its line is rewritten nevertheless.
         EXPECT_TRUE(h.NoteSays(report, "does not exist; its path now reads"));
         // The copy keeps its subfolders below "Alpine", so files of the same name from different
         // folders do not collide.
         EXPECT_EQ(h.Get("NoLimits/Environments/Alpine/a/a/x.bmp"), "x");
         // The original in a subfolder stays in place; it is not moved to the unused files as
         // loose textures are.
         EXPECT_EQ(h.Get("NoLimits/Environments/a/a/x.bmp"), "x");
     }},
    {"LfOnlyFile",
     [](Hostile& h) {
         h.Put("NoLimits/Environments/Alpine.env",
               "[Sky]\nsky.texture.path = Environments/sky.bmp\nground.texture.path = "
               "Environments/ground.bmp\n");
         h.Put("NoLimits/Environments/sky.bmp", "sky");
         h.Put("NoLimits/Environments/ground.bmp", "ground");
     },
     [](Hostile& h) {
         const OrganizeReport report = h.Organize();
         EXPECT_TRUE(report.Failures.empty());
         EXPECT_TRUE(report.Notes.empty()) << report.Notes[0];
         // The line ends stay LF, and the rewritten paths use "\" although the file had "/".
         EXPECT_EQ(h.Get("NoLimits/Environments/Alpine.env"),
                   "[Sky]\nsky.texture.path = Environments\\Alpine\\sky.bmp\nground.texture.path = "
                   "Environments\\Alpine\\ground.bmp\n");
         EXPECT_EQ(h.Get("NoLimits/Environments/Alpine/sky.bmp"), "sky");
         EXPECT_EQ(h.Get("NoLimits/Environments/Alpine/ground.bmp"), "ground");
     }},
    {"MixedLineEndsKept",
     [](Hostile& h) {
         // The file mixes CR LF, LF alone, a doubled CR before LF and a last line without any end.
         // Only the paths may change, so each of these has to come out byte for byte.
         h.Put("NoLimits/Environments/Alpine.env",
               "a.texture.path = Environments\\a.bmp\r\nb.texture.path = Environments\\b.bmp\n"
               "fog = 1\r\r\nc.texture.path = Environments\\c.bmp");
         h.Put("NoLimits/Environments/a.bmp", "a");
         h.Put("NoLimits/Environments/b.bmp", "b");
         h.Put("NoLimits/Environments/c.bmp", "c");
     },
     [](Hostile& h) {
         EXPECT_TRUE(h.Organize().Failures.empty());
         EXPECT_EQ(h.Get("NoLimits/Environments/Alpine.env"),
                   "a.texture.path = Environments\\Alpine\\a.bmp\r\nb.texture.path = "
                   "Environments\\Alpine\\b.bmp\nfog = 1\r\r\nc.texture.path = "
                   "Environments\\Alpine\\c.bmp");
         for (const char* name : {"a", "b", "c"}) {
             // Each texture holds its own letter as content, so a mix-up between the copies would
             // show.
             EXPECT_EQ(h.Get(std::string("NoLimits/Environments/Alpine/") + name + ".bmp"), name);
         }
     }},
    {"RewriteFailsHalfWayAndTheNextRunFinishes",
     [](Hostile& h) {
         h.Put("NoLimits/Environments/Alpine.env", kSky);
         h.Put("NoLimits/Environments/sky.bmp", "sky");
     },
     [](Hostile& h) {
         FailingFiles failing;
         // The textures are copied before the environment file is rewritten, so a failure at this
         // point leaves a file whose old paths are all still valid.
         failing.FailWriteEnding = "Alpine.env";
         const OrganizeReport first = h.Organize(failing);
         EXPECT_TRUE(h.FailureSays(first, "The disk is full."));
         EXPECT_TRUE(h.FailureSays(first, "Alpine.env: the environment is not organized yet"));
         // The environment still counts as unorganized, although its folder "Alpine" may exist
         // already.
         EXPECT_EQ(h.Scan(), 1);
         // The environment still names the loose texture, so it stays for the next run.
         EXPECT_EQ(h.Get("NoLimits/Environments/sky.bmp"), "sky");
         const OrganizeReport second = h.Organize();
         EXPECT_TRUE(second.Failures.empty()) << second.Failures[0];
         EXPECT_EQ(h.Get("NoLimits/Environments/Alpine.env"),
                   "sky.texture.path = Environments\\Alpine\\sky.bmp\r\n");
         EXPECT_EQ(h.Get("NoLimits/Environments/Alpine/sky.bmp"), "sky");
         // Once the file names the copy, the loose original is no longer needed and goes to the
         // unused files.
         EXPECT_EQ(h.Get("NoLimits/Environments/__Unused Files__/sky.bmp"), "sky");
         EXPECT_EQ(h.Scan(), 0);
     }},
    {"CopyFailsHalfWayAndTheNextRunFinishes",
     [](Hostile& h) {
         h.Put("NoLimits/Environments/Alpine.env",
               kSky + "ground.texture.path = Environments\\ground.bmp\r\n");
         h.Put("NoLimits/Environments/sky.bmp", "sky");
         h.Put("NoLimits/Environments/ground.bmp", "ground");
     },
     [](Hostile& h) {
         FailingFiles failing;
         // The copy is told by the end of its target, so the sky texture can be copied and only
         // the second one fails.
         failing.FailCopyEnding = "ground.bmp";
         const OrganizeReport first = h.Organize(failing);
         EXPECT_TRUE(h.FailureSays(first, "The disk is full."));
         // The file is not rewritten at all, not even for the texture whose copy worked: after a
         // failed copy the environment keeps all its old paths.
         EXPECT_EQ(h.Get("NoLimits/Environments/Alpine.env"),
                   kSky + "ground.texture.path = Environments\\ground.bmp\r\n");
         EXPECT_EQ(h.Scan(), 1);
         EXPECT_EQ(h.Get("NoLimits/Environments/ground.bmp"), "ground");
         EXPECT_EQ(h.Get("NoLimits/Environments/sky.bmp"), "sky");
         const OrganizeReport second = h.Organize();
         EXPECT_TRUE(second.Failures.empty()) << second.Failures[0];
         EXPECT_EQ(h.Get("NoLimits/Environments/Alpine/ground.bmp"), "ground");
         EXPECT_EQ(h.Get("NoLimits/Environments/Alpine.env"),
                   "sky.texture.path = Environments\\Alpine\\sky.bmp\r\n"
                   "ground.texture.path = Environments\\Alpine\\ground.bmp\r\n");
         EXPECT_EQ(h.Scan(), 0);
     }},
    {"StoppedAfterTheRewriteAndTheNextRunFinishes",
     [](Hostile& h) {
         h.Put("NoLimits/Environments/Alpine.env", kSky);
         h.Put("NoLimits/Environments/sky.bmp", "sky");
     },
     [](Hostile& h) {
         FailingFiles failing;
         // The step that marks the folder as finished comes last. If it fails, the folder still
         // looks unfinished and the next run takes the environment up again.
         failing.FailMarkFinished = true;
         const OrganizeReport first = h.Organize(failing);
         EXPECT_TRUE(h.FailureSays(first, "Permission denied."));
         EXPECT_EQ(h.Scan(), 1);
         const OrganizeReport second = h.Organize();
         EXPECT_TRUE(second.Failures.empty()) << second.Failures[0];
         // The second run must notice that the path already leads into "Alpine". Relocating it
         // once more would give "Environments\Alpine\Alpine\sky.bmp".
         EXPECT_EQ(h.Get("NoLimits/Environments/Alpine.env"),
                   "sky.texture.path = Environments\\Alpine\\sky.bmp\r\n");
         EXPECT_EQ(h.Scan(), 0);
     }},
    {"SharedTextureCopiedOnce",
     [](Hostile& h) {
         std::string text;
         // The 50 lines get different keys, "t0sky.texture.path" to "t49sky.texture.path", but all
         // name the same texture.
         for (int i = 0; i < 50; ++i) {
             text += 't';
             text += std::to_string(i);
             text += kSky;
         }
         h.Put("NoLimits/Environments/Alpine.env", text);
         h.Put("NoLimits/Environments/sky.bmp", "sky");
     },
     [](Hostile& h) {
         DiskFiles files;
         EXPECT_TRUE(h.Organize(files).Failures.empty());
         // Only copies are counted, so other recorded operations, such as the move of the loose
         // original, do not disturb the figure.
         EXPECT_EQ(Hostile::Count(files, FileAction::Kind::Copy), 1u);
         EXPECT_EQ(h.Get("NoLimits/Environments/Alpine/sky.bmp"), "sky");
         const std::string text = h.Get("NoLimits/Environments/Alpine.env");
         std::size_t rewritten = 0;
         // Stepping one character past each match keeps find from returning the same place again.
         // The CR LF in the search text makes sure that the path ends there.
         for (std::size_t at = 0;
              (at = text.find("Environments\\Alpine\\sky.bmp\r\n", at)) != std::string::npos; ++at)
             ++rewritten;
         EXPECT_EQ(rewritten, 50u);
     }},
    {"InstallationFolderWithANonAsciiName",
     [](Hostile& h) {
         const std::string folder = "NoLimits \xC3\x9C \xE2\x82\xAC";  // "NoLimits Ü €"
         h.Put(folder + "/Environments/Alpine.env",
               "sky.texture.path = Environments/alpine_sky.bmp\r\n");
         h.Put(folder + "/Environments/alpine_sky.bmp", "sky");
     },
     [](Hostile& h) {
         const std::string folder = "NoLimits \xC3\x9C \xE2\x82\xAC";
         // Root() always means the folder "NoLimits", so this case builds its own root. The
         // folder's name still begins with "NoLimits", which is how OutsideEnvironments recognizes
         // it as an installation and leaves out what the run changes there.
         const std::string root = WithNativeSeparator(Utf8Of(Below(h.Base(), folder)));
         // Unlike the helpers, this case passes one state through the scan, the run and the second
         // scan, so the final 0 also shows that a used state is brought up to date.
         EnvironmentState state;
         EXPECT_EQ(ScanEnvironments(state, root), 1);
         DiskFiles files;
         const OrganizeReport report = OrganizeEnvironments(state, root, files, nullptr);
         EXPECT_TRUE(report.Failures.empty()) << report.Failures[0];
         EXPECT_EQ(h.Get(folder + "/Environments/Alpine/alpine_sky.bmp"), "sky");
         EXPECT_EQ(h.Get(folder + "/Environments/Alpine.env"),
                   "sky.texture.path = Environments\\Alpine\\alpine_sky.bmp\r\n");
         EXPECT_EQ(h.Get(folder + "/Environments/__Unused Files__/alpine_sky.bmp"), "sky");
         EXPECT_EQ(ScanEnvironments(state, root), 0);
     }},
};

class HostileInstallation : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileInstallation, NothingOutsideIsTouchedAndTheRunEnds) {
    // Every case gets its own temporary folder, so the cases can run in any order.
    Hostile h;
    GetParam().Arrange(h);
    // An ASSERT that fails inside Arrange only ends that lambda, so without this line the case
    // would run on a half-built installation.
    if (::testing::Test::HasFatalFailure()) return;
    // Both records are taken after Arrange, so what a case sets up outside "Environments" belongs
    // to the expected state. The checksum decides, and the map serves to name what differs.
    const auto before = h.OutsideEnvironments();
    const std::uint64_t checksum = h.OutsideChecksum();
    GetParam().RunAndCheck(h);
    EXPECT_EQ(h.OutsideChecksum(), checksum) << "outside \"Environments\" something changed";
    if (h.OutsideChecksum() != checksum) {
        // The loop walks the tree as it is after the run, so it names new and changed entries. An
        // entry that has vanished shows through the checksum alone.
        for (const auto& [name, content] : h.OutsideEnvironments()) {
            const auto was = before.find(name);
            if (was == before.end() || was->second != content) ADD_FAILURE() << name << " changed";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileInstallation, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and wants each one once, so the Name of a new case has to
                             // keep to that.
                             return std::string(info.param.Name);
                         });

}  // namespace
}  // namespace railkit::install
