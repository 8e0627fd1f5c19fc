#include "project/atomic_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/project_builder.h"

namespace marlowen {
namespace {

namespace fs = std::filesystem;
using fs::perms;

// A folder that replaces another keeps the permissions of the one before,
// and so does each file that replaces one of the same name; a file that is
// new gets what the umask gives, as any new file does.
TEST(AtomicFolder, KeepsThePermissionsOfWhatItReplaces) {
  testing::TempDir dir;
  const fs::path report = dir.file("report");
  fs::create_directories(report / "plots");
  testing::writeFile(report / "index.html", "old page");
  testing::writeFile(report / "plots" / "a.svg", "old plot");
  fs::permissions(report, perms::owner_all);
  fs::permissions(report / "index.html", perms::owner_read | perms::owner_write | perms::group_read);

  AtomicFolder folder(report);
  ASSERT_TRUE(folder.makeFolder("plots"));
  ASSERT_TRUE(folder.write("index.html", "new page"));
  ASSERT_TRUE(folder.write("plots/a.svg", "new plot"));
  ASSERT_TRUE(folder.write("new.csv", "new table"));
  const perms newFile = fs::status(dir.path() / ".report.new" / "new.csv").permissions();
  ASSERT_TRUE(folder.commit());

  EXPECT_EQ(testing::readFile(report / "index.html"), "new page");
  EXPECT_EQ(fs::status(report).permissions(), perms::owner_all);
  EXPECT_EQ(fs::status(report / "index.html").permissions(), perms::owner_read | perms::owner_write | perms::group_read);
  EXPECT_EQ(fs::status(report / "new.csv").permissions(), newFile);
}

}  // namespace
}  // namespace marlowen
