/*
 * Checks where the data folder lies and how files in it are read, replaced, deleted and tidied up.
 * Relative names resolve against one static path, which is either an override or derived from the
 * environment. Writes go through a temporary file beside the target that is renamed over it, so
 * the tests count directory entries to prove that none stays behind, after success and after
 * failure. Slurp reads results back without Storage, so a fault in its reader cannot hide one in
 * its writer.
 */
#include "engine/storage/Storage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "engine/core/Log.h"
#include "support/DataDirScope.h"
#include "support/EnvScope.h"

namespace fs = std::filesystem;
using engine::Storage;

namespace {
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
// Counts direct entries of any kind, folders and dot files included, so a leftover temporary shows
// up as one too many.
int FilesIn(const fs::path& dir) {
    int n = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}
}  // namespace

TEST(StorageTest, DefaultFolderFollowsXdgThenHome) {
    struct Case {
        std::optional<std::string> xdg, home;
        std::string expected;
    };
    // An empty XDG_DATA_HOME counts as unset, so the path comes from HOME.
    const Case cases[] = {
        {"/data/xdg", "/home/u", "/data/xdg/supermarket"},
        {std::nullopt, "/home/u", "/home/u/.local/share/supermarket"},
        {"", "/home/u", "/home/u/.local/share/supermarket"},
        // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
        {"relative/dir", "/home/u", "/home/u/.local/share/supermarket"},
    };
    // An override would win over the environment, so it is cleared before the variables are tried.
    Storage::SetPersistentDataPath({});
    for (const auto& c : cases) {
        EnvScope env;
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        EXPECT_EQ(Storage::PersistentDataPath(), c.expected) << c.xdg.value_or("<unset>");
    }
}

TEST(StorageTest, OverrideWinsAndEmptyRestoresDefault) {
    EnvScope env;
    env.Set("XDG_DATA_HOME", "/data/xdg");
    Storage::SetPersistentDataPath("/tmp/elsewhere/");
    EXPECT_EQ(Storage::PersistentDataPath(), "/tmp/elsewhere/");
    EXPECT_EQ(Storage::Resolve("prefs.json"), fs::path("/tmp/elsewhere/prefs.json"));
    // An absolute path is taken as it is and not placed under the data folder.
    EXPECT_EQ(Storage::Resolve("/abs/file"), fs::path("/abs/file"));
    Storage::SetPersistentDataPath({});
    EXPECT_EQ(Storage::PersistentDataPath(), "/data/xdg/supermarket");
}

TEST(StorageTest, AtomicWriteCreatesFoldersReplacesAndLeavesNoTemporaryFiles) {
    DataDirScope data;
    // The length is passed because the text holds a zero byte: without it the string would end
    // after "a". The line ending and the byte 0xff show that nothing is translated.
    const std::string binary("a\0b\r\n\xff", 6);
    ASSERT_TRUE(Storage::WriteFileAtomic("nested/deeper/save", binary));
    EXPECT_EQ(Slurp(data / "nested/deeper/save"), binary);

    ASSERT_TRUE(Storage::WriteFileAtomic("nested/deeper/save", "second"));
    std::string back;
    ASSERT_TRUE(Storage::ReadFile("nested/deeper/save", back));
    EXPECT_EQ(back, "second");
    // One entry means that the second write replaced the first and its temporary file is gone.
    EXPECT_EQ(FilesIn(data / "nested/deeper"), 1);

    ASSERT_TRUE(Storage::WriteFileAtomic("empty", ""));
    // back still holds "second" here, so reading an empty file must clear it and report success.
    ASSERT_TRUE(Storage::ReadFile("empty", back));
    EXPECT_EQ(back, "");
}

// A write that skips the flushes (a cache's) is still one step for readers and cleans up after
// itself, whether it succeeds or fails.
TEST(StorageTest, UnflushedWriteReplacesInOneStepToo) {
    DataDirScope data;
    using D = Storage::Durability;
    std::string why;
    ASSERT_TRUE(Storage::WriteFileAtomicQuiet("cache/mesh", "first", &why, D::Unflushed)) << why;
    ASSERT_TRUE(Storage::WriteFileAtomicQuiet("cache/mesh", "second", &why, D::Unflushed)) << why;
    EXPECT_EQ(Slurp(data / "cache/mesh"), "second");
    EXPECT_EQ(FilesIn(data / "cache"), 1);
    // A file cannot be renamed over a folder, so this forces a failure at the last step, when the
    // temporary file already exists.
    fs::create_directories(data / "cache/folder/inside");
    EXPECT_FALSE(Storage::WriteFileAtomicQuiet("cache/folder", "x", &why, D::Unflushed));
    EXPECT_NE(why.find("cache/folder"), std::string::npos) << why;
    // The two entries are mesh and folder.
    EXPECT_EQ(FilesIn(data / "cache"), 2) << "the temporary file must be removed";
}

TEST(StorageTest, FailedWriteKeepsWhatWasThereAndReportsFailure) {
    DataDirScope data;
    // The target is a folder: the rename cannot replace it.
    fs::create_directories(data / "slot");
    std::ofstream(data / "slot/inside") << "keep";
    engine::LogCapture log;
    EXPECT_FALSE(Storage::WriteFileAtomic("slot", "new bytes"));
    EXPECT_TRUE(log.Contains((data / "slot").string()));
    EXPECT_EQ(Slurp(data / "slot/inside"), "keep");
    EXPECT_EQ(FilesIn(data.path()), 1) << "the temporary file must be removed";

    // The folder cannot be created because a file is in the way.
    std::ofstream(data / "blocker") << "x";
    // "blocker" is a file, so it cannot serve as the parent folder. This fails before there is a
    // place for a temporary file.
    EXPECT_FALSE(Storage::WriteFileAtomic("blocker/file", "y"));
    EXPECT_EQ(Slurp(data / "blocker"), "x");
}

TEST(StorageTest, ReadMissingIsQuietAndUnreadableIsLogged) {
    DataDirScope data;
    engine::LogCapture log;
    // A marker value: a failed read must leave the caller's string alone.
    std::string out = "unchanged";
    EXPECT_FALSE(Storage::ReadFile("missing", out));
    EXPECT_FALSE(Storage::ReadFile("no/such/folder/file", out));
    EXPECT_EQ(out, "unchanged");
    EXPECT_TRUE(log.Lines().empty());

    // A folder is there but cannot be read as a file. That is an error worth logging, unlike a
    // file that is missing.
    fs::create_directories(data / "folder");
    EXPECT_FALSE(Storage::ReadFile("folder", out));
    EXPECT_EQ(log.Count("folder"), 1);
    // Exists answers for files, so a folder of that name gives false.
    EXPECT_FALSE(Storage::Exists("folder"));
}

TEST(StorageTest, ExistsAndDelete) {
    DataDirScope data;
    ASSERT_TRUE(Storage::WriteFileAtomic("a", "1"));
    EXPECT_TRUE(Storage::Exists("a"));
    EXPECT_TRUE(Storage::DeleteFile("a"));
    EXPECT_FALSE(Storage::Exists("a"));
    EXPECT_TRUE(Storage::DeleteFile("a")) << "deleting what is not there succeeds";
}

TEST(StorageTest, LeftoverTemporariesAreRemovedByWhatTheyAre) {
    DataDirScope data;
    const fs::path dir = Storage::PersistentDataPath();
    std::ofstream(dir / "supermarket_save") << "save";
    std::ofstream(dir / "target") << "x";
    struct Case {
        const char* name;
        enum Kind { File, Folder, LinkToFile, LinkToNothing } kind;
        bool removed;
    };
    // A temporary's name is a dot, the target's name, ".tmp-" and two numbers joined by a dash.
    // The last two names break this, one with a letter in place of a number and one without the
    // leading dot, so they stay although they look similar. A matching name is not enough either:
    // folders and dangling links stay.
    const Case cases[] = {
        {".supermarket_save.tmp-4242-7", Case::File, true},
        {".prefs.json.tmp-17-0", Case::File, true},
        {".a.tmp-9-9", Case::LinkToFile, true},       // the link goes, not what it points at
        {".b.tmp-9-10", Case::LinkToNothing, false},  // not a file
        {".c.tmp-9-11", Case::Folder, false},
        {".supermarket_save.tmp-x-1", Case::File, false},  // not a temporary's name
        {"plain.tmp-1-1", Case::File, false},
    };
    for (const Case& c : cases) {
        const fs::path p = dir / c.name;
        switch (c.kind) {
            case Case::File: std::ofstream(p) << "half"; break;
            case Case::Folder: fs::create_directory(p); break;
            case Case::LinkToFile: fs::create_symlink(dir / "target", p); break;
            case Case::LinkToNothing: fs::create_symlink(dir / "gone", p); break;
        }
    }
    int expected = 0;
    for (const Case& c : cases) expected += c.removed ? 1 : 0;
    // With no argument the data folder is searched. The result counts what was removed, here the
    // first three cases.
    EXPECT_EQ(Storage::RemoveLeftoverTempFiles(), expected);
    // symlink_status looks at the link itself. A plain exists would follow the dangling link and
    // report it as gone although it must still be there.
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(fs::symlink_status(dir / c.name)), !c.removed) << c.name;
    EXPECT_EQ(Slurp(dir / "target"), "x");
    EXPECT_EQ(Slurp(dir / "supermarket_save"), "save");
    // A folder that does not exist holds no leftovers, so the answer is 0 and not an error.
    EXPECT_EQ(Storage::RemoveLeftoverTempFiles(dir / "missing"), 0);
}
