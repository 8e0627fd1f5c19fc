/*
 * Runs AtomicFile on real files in a temporary folder and looks afterwards at both the target and
 * the hidden name beside it. Beforehand the hidden name is free or taken by an abandoned file, a
 * locked file, a link, a hard link or a folder. Each test writes through the stream, then commits
 * or lets the object go.
 */
#include "project/atomic_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "tests/support/project_builder.h"

namespace marlowen {
namespace {

namespace fs = std::filesystem;

// Returns what commit() says without asking ok() first, so a new file that could not be made must
// show as false here. The object is gone before the caller looks at the folder.
bool replace(const std::string& target, const std::string& bytes) {
  AtomicFile file(target, /*startFromTarget=*/false);
  file.stream() << bytes;
  return file.commit();
}

TEST(AtomicFile, ReplacesWhatAKilledWriterLeftBehind) {
  testing::TempDir dir;
  testing::writeFile(dir.file("p.qv"), "old");
  // Were this file reused without being emptied, its tail would follow "new" in the target.
  testing::writeFile(dir.file(".p.qv.new"), "the half-written file of a killed run, longer than the new one");
  ASSERT_TRUE(replace(dir.file("p.qv"), "new"));
  EXPECT_EQ(testing::readFile(dir.file("p.qv")), "new");
  EXPECT_FALSE(fs::exists(dir.file(".p.qv.new")));
}

TEST(AtomicFile, LeavesAFileThatAnotherWriterHolds) {
  testing::TempDir dir;
  testing::writeFile(dir.file("p.qv"), "old");
  testing::writeFile(dir.file(".p.qv.new"), "being written");
  // Another process's lock: flock() locks of two descriptors conflict.
  const int other = ::open(dir.file(".p.qv.new").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  EXPECT_FALSE(replace(dir.file("p.qv"), "new"));
  EXPECT_EQ(testing::readFile(dir.file("p.qv")), "old");
  EXPECT_EQ(testing::readFile(dir.file(".p.qv.new")), "being written");
  ::close(other);
  // Closing the only descriptor dropped the lock, so the same file now counts as left behind and
  // gives way.
  EXPECT_TRUE(replace(dir.file("p.qv"), "new"));
}

// Whatever stands at the hidden name loses the name and is never written
// through: the file a link or a hard link names keeps its contents and mode.
// A folder there is not taken away, and the target stays as it was.
TEST(AtomicFile, RemovesWhatStandsAtItsHiddenNameWithoutWritingThroughIt) {
  enum class InTheWay { link, hardLink, folder };
  for (const InTheWay inTheWay : {InTheWay::link, InTheWay::hardLink, InTheWay::folder}) {
    // With startFromTarget the stream still begins at offset 0, and "new" covers the three bytes
    // of "old" exactly, so both modes expect the same contents.
    for (const bool startFromTarget : {false, true}) {
      testing::TempDir dir;
      const std::string hidden = dir.file(".p.qv.new");
      testing::writeFile(dir.file("p.qv"), "old");
      testing::writeFile(dir.file("other"), "someone else's");
      fs::permissions(dir.file("other"), fs::perms::owner_read | fs::perms::owner_write);
      if (inTheWay == InTheWay::link) fs::create_symlink(dir.file("other"), hidden);
      if (inTheWay == InTheWay::hardLink) fs::create_hard_link(dir.file("other"), hidden);
      if (inTheWay == InTheWay::folder) fs::create_directory(hidden);

      AtomicFile file(dir.file("p.qv"), startFromTarget);
      file.stream() << "new";
      const bool committed = file.commit();
      const int kind = static_cast<int>(inTheWay);
      EXPECT_EQ(committed, inTheWay != InTheWay::folder) << kind << startFromTarget;
      EXPECT_EQ(testing::readFile(dir.file("p.qv")), committed ? "new" : "old")
          << kind << startFromTarget;
      EXPECT_EQ(testing::readFile(dir.file("other")), "someone else's") << kind << startFromTarget;
      EXPECT_EQ(fs::status(dir.file("other")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    }
  }
}

TEST(AtomicFile, WithoutACommitNothingChanges) {
  testing::TempDir dir;
  testing::writeFile(dir.file("p.qv"), "old");
  {
    // The inner block ends the object before the checks, since its destructor is what removes the
    // hidden file.
    AtomicFile file(dir.file("p.qv"), /*startFromTarget=*/true);
    ASSERT_TRUE(file.ok());
    file.stream() << "new";
  }
  EXPECT_EQ(testing::readFile(dir.file("p.qv")), "old");
  EXPECT_FALSE(fs::exists(dir.file(".p.qv.new")));
}

}  // namespace
}  // namespace marlowen
