#include "project/atomic_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "tests/support/project_builder.h"

namespace marlowen {
namespace {

namespace fs = std::filesystem;

bool replace(const std::string& target, const std::string& bytes) {
  AtomicFile file(target, /*startFromTarget=*/false);
  file.stream() << bytes;
  return file.commit();
}

TEST(AtomicFile, TakesOverWhatAKilledWriterLeftBehind) {
  testing::TempDir dir;
  testing::writeFile(dir.file("p.qv"), "old");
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
  EXPECT_TRUE(replace(dir.file("p.qv"), "new"));
}

TEST(AtomicFile, DoesNotWriteThroughALinkInItsPlace) {
  testing::TempDir dir;
  testing::writeFile(dir.file("p.qv"), "old");
  testing::writeFile(dir.file("other"), "someone else's");
  fs::create_symlink(dir.file("other"), dir.file(".p.qv.new"));
  EXPECT_FALSE(replace(dir.file("p.qv"), "new"));
  EXPECT_EQ(testing::readFile(dir.file("p.qv")), "old");
  EXPECT_EQ(testing::readFile(dir.file("other")), "someone else's");
}

TEST(AtomicFile, WithoutACommitNothingChanges) {
  testing::TempDir dir;
  testing::writeFile(dir.file("p.qv"), "old");
  {
    AtomicFile file(dir.file("p.qv"), /*startFromTarget=*/true);
    ASSERT_TRUE(file.ok());
    file.stream() << "new";
  }
  EXPECT_EQ(testing::readFile(dir.file("p.qv")), "old");
  EXPECT_FALSE(fs::exists(dir.file(".p.qv.new")));
}

}  // namespace
}  // namespace marlowen
