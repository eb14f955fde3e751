/*
 * Builds a throwaway directory tree for each fixture test and asks ChooseContentFolder which
 * folder it picks. Choose fills in the relative share path and the source tree, so the tests vary
 * only the override and the executable's folder. Together they fix the order: the override, then
 * an installed folder holding ProjectSettings.json, then the source tree. The last test stands
 * apart and looks up the running program's real folder.
 */
#include "engine/platform/content_folder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// An installed layout (prefix/bin, prefix/share/pawtrail with content) and a source tree.
class ContentFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at once out of each other's trees; the removal
    // below clears what an earlier run with the same id left.
    root = fs::temp_directory_path() / ("pawtrail-content-folder-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "prefix/bin");
    fs::create_directories(root / "prefix/share/pawtrail");
    fs::create_directories(root / "bare/bin");
    fs::create_directories(root / "source/content");
    std::ofstream(root / "prefix/share/pawtrail/ProjectSettings.json") << "{}";
    std::ofstream(root / "source/content/ProjectSettings.json") << "{}";
  }
  void TearDown() override { fs::remove_all(root); }

  std::string Choose(std::string override, const fs::path& exeFolder) {
    return engine::ChooseContentFolder({std::move(override), exeFolder.empty() ? "" : exeFolder.string(),
                                        "../share/pawtrail", (root / "source/content").string()});
  }

  fs::path root;
};

TEST_F(ContentFolderTest, InstalledContentBesideTheExecutableComesBeforeTheSourceTree) {
  EXPECT_EQ(Choose("", root / "prefix/bin"), (root / "prefix/share/pawtrail").string());
  // A moved prefix still finds its own content.
  fs::rename(root / "prefix", root / "moved");
  // The share path is relative to the executable's folder, so it follows the move. The expected
  // text has no "..", so the result must come back normalised.
  EXPECT_EQ(Choose("", root / "moved/bin"), (root / "moved/share/pawtrail").string());
}

TEST_F(ContentFolderTest, WithoutInstalledContentTheSourceTreeIsUsed) {
  const std::string source = (root / "source/content").string();
  EXPECT_EQ(Choose("", root / "bare/bin"), source) << "no share/pawtrail beside it";
  EXPECT_EQ(Choose("", ""), source) << "executable folder unknown";
  // A folder without the project settings is not content (a stray share/pawtrail of data).
  fs::create_directories(root / "bare/share/pawtrail");
  EXPECT_EQ(Choose("", root / "bare/bin"), source);
}

TEST_F(ContentFolderTest, TheEnvironmentOverridesBoth) {
  EXPECT_EQ(Choose("/somewhere/else", root / "prefix/bin"), "/somewhere/else");
}

TEST(ExecutableFolder, IsTheFolderOfTheRunningProgram) {
  const std::string folder = engine::ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::exists(fs::path(folder) / "engine_tests")) << folder;
}

}  // namespace
