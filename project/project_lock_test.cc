#include "project/project_lock.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/project_builder.h"

namespace marlowen {
namespace {

namespace fs = std::filesystem;

// A second lock of one project is refused by whichever name it is reached:
// the same name, a link, or a hard link (another name of the same file).
TEST(ProjectLock, IsHeldForEveryNameOfTheProjectFile) {
  testing::TempDir dir;
  testing::writeFile(dir.file("p.qv"), "project");
  fs::create_symlink(dir.file("p.qv"), dir.file("link.qv"));
  fs::create_hard_link(dir.file("p.qv"), dir.file("hard.qv"));
  for (const char* other : {"p.qv", "link.qv", "hard.qv"}) {
    const ProjectLock first(dir.file("p.qv"));
    ASSERT_EQ(first.taken(), LockTaken::held);
    const ProjectLock second(dir.file(other));
    EXPECT_EQ(second.taken(), LockTaken::heldElsewhere) << other;
    EXPECT_EQ(second.refusal(dir.file(other)), "Project file " + dir.file(other) + " is in use by another run");
  }
  // Each let go when it went: the lock file is gone, and the project can be
  // locked again, also where it is not there yet.
  EXPECT_FALSE(fs::exists(dir.file(".p.qv.lock")));
  EXPECT_EQ(ProjectLock(dir.file("hard.qv")).taken(), LockTaken::held);
  EXPECT_EQ(ProjectLock(dir.file("new.qv")).taken(), LockTaken::held);
}

// A lock that cannot be taken says so and why; nothing at its name is
// followed or removed.
TEST(ProjectLock, ThatCannotBeTakenIsRefusedWithTheCause) {
  struct Case {
    const char* what;
    void (*place)(const fs::path& lock);
    const char* cause;
  };
  const Case cases[] = {
      {"a link to nowhere", [](const fs::path& lock) { fs::create_symlink("nowhere", lock); }, "a link is in the way"},
      {"a link to a file",
       [](const fs::path& lock) {
         testing::writeFile(lock.parent_path() / "other", "");
         fs::create_symlink("other", lock);
       },
       "a link is in the way"},
      {"a folder", [](const fs::path& lock) { fs::create_directory(lock); }, "a folder is in the way"},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    testing::writeFile(dir.file("p.qv"), "project");
    c.place(dir.file(".p.qv.lock"));
    const ProjectLock lock(dir.file("p.qv"));
    EXPECT_EQ(lock.taken(), LockTaken::cannotCreate) << c.what;
    EXPECT_EQ(lock.refusal("p.qv"), "Project file p.qv cannot be locked\n" + dir.file(".p.qv.lock") + ": " + c.cause)
        << c.what;
    EXPECT_TRUE(fs::exists(fs::symlink_status(dir.file(".p.qv.lock")))) << c.what;
  }
}

}  // namespace
}  // namespace marlowen
