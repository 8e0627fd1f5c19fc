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

bool replace(const std::string& target, const std::string& bytes) {
  AtomicFile file(target, /*startFromTarget=*/false);
  file.stream() << bytes;
  return file.commit();
}

TEST(AtomicFile, ReplacesWhatAKilledWriterLeftBehind) {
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

// Whatever stands at the hidden name loses the name and is never written
// through: the file a link or a hard link names keeps its contents and mode.
// A folder there is not taken away, and the target stays as it was.
TEST(AtomicFile, RemovesWhatStandsAtItsHiddenNameWithoutWritingThroughIt) {
  enum class InTheWay { link, hardLink, folder };
  for (const InTheWay inTheWay : {InTheWay::link, InTheWay::hardLink, InTheWay::folder}) {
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
    AtomicFile file(dir.file("p.qv"), /*startFromTarget=*/true);
    ASSERT_TRUE(file.ok());
    file.stream() << "new";
  }
  EXPECT_EQ(testing::readFile(dir.file("p.qv")), "old");
  EXPECT_FALSE(fs::exists(dir.file(".p.qv.new")));
}

// Files committed together in steps: all in place when all go well; when
// one fails, those before it are in place and it and those after it leave
// their targets as they were, and no hidden file stays behind.
TEST(AtomicFile, FilesCommittedTogetherArePlacedUpToTheFirstThatFails) {
  for (const std::size_t failing : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{4}}) {
    testing::TempDir dir;
    const std::vector<std::string> names = {"a", "b", "c", "d"};
    for (const std::string& name : names) testing::writeFile(dir.file(name), "old " + name);
    {
      std::vector<std::unique_ptr<AtomicFile>> owned;
      std::vector<AtomicFile*> files;
      for (std::size_t k = 0; k < names.size(); ++k) {
        owned.push_back(std::make_unique<AtomicFile>(dir.file(names[k]), /*startFromTarget=*/false));
        owned.back()->stream() << "new " << names[k];
        if (k == failing) owned.back()->stream().setstate(std::ios::badbit);  // a write that failed
        files.push_back(owned.back().get());
      }
      const std::size_t steps[] = {2, 1, 1};
      EXPECT_EQ(AtomicFile::commitTogether(files, steps), std::min(failing, names.size())) << failing;
    }
    for (std::size_t k = 0; k < names.size(); ++k) {
      EXPECT_EQ(testing::readFile(dir.file(names[k])), (k < failing ? "new " : "old ") + names[k]) << failing;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 4) << failing;
  }
}

}  // namespace
}  // namespace marlowen
