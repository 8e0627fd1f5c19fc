/*
 * Checks both ways of putting a project on disk: writing back into an existing file and writing a
 * new one. Each test works in its own temporary folder, where counting the files also shows
 * whether a helper file was left behind. `writeBack` performs the two steps a write-back needs,
 * filling a set and then committing it.
 */
#include "project/project_write.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tests/support/project_builder.h"

namespace marlowen {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

ProjectRecords read(const std::string& path) {
  ProjectRecords records;
  EXPECT_TRUE(readProject(path, ProjectAccess::readOnly, records).ok());
  return records;
}

testing::ProjectPlan longTextProject() {
  testing::ProjectPlan plan;
  plan.title1 = std::string(90, 'T');  // read as 80: the records move up by 10
  plan.items = {testing::multipleChoiceItem(3, 1)};
  return plan;
}

std::size_t filesIn(const fs::path& dir) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// The write-back as a run commits it, alone in its set.
bool writeBack(const std::string& path, const ProjectRecords& records) {
  // The commit runs only if the new file was written in full; otherwise the project stays as it
  // was.
  FileSet set;
  return writeProjectBack(path, records, set) && set.commit(fileSetJournalOf(path));
}

TEST(ProjectWrite, LeavesExactlyTheBytesOfWritingInPlace) {
  TempDir dir;
  const std::string bytes = testing::projectBytes(longTextProject());
  testing::writeFile(dir.file("safe.qv"), bytes);
  // Permissions chosen so that the check below can tell whether the replacement file took them
  // over.
  fs::permissions(dir.file("safe.qv"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  ProjectRecords records = read(dir.file("safe.qv"));
  records.header.resultsPresent = true;
  // Index 2 is the last of the three options, so the change lies near the end of the records,
  // behind the shift of 10 bytes.
  records.options[2].curve[7] = 123;
  ASSERT_TRUE(writeBack(dir.file("safe.qv"), records));

  // The expected bytes come from really overwriting a copy in place, the behavior the replacement
  // has to match.
  std::stringstream inPlace(bytes, std::ios::in | std::ios::out | std::ios::binary);
  inPlace.seekp(firstRecordOffset);
  ASSERT_TRUE(writeRecords(inPlace, records));

  const std::string written = testing::readFile(dir.file("safe.qv"));
  EXPECT_EQ(written, inPlace.str());
  EXPECT_EQ(written.size(), bytes.size());
  EXPECT_EQ(written.substr(bytes.size() - 10), bytes.substr(bytes.size() - 10));  // the old tail
  EXPECT_EQ(read(dir.file("safe.qv")).options[2].curve[7], 123);
  EXPECT_EQ(fs::status(dir.file("safe.qv")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Only the project is left: neither the replacement file nor the set's journal remains.
  EXPECT_EQ(filesIn(dir.path()), 1u);
}

TEST(ProjectWrite, ThroughALinkTheLinkedFileChanges) {
  TempDir dir;
  testing::writeFile(dir.file("real.qv"), testing::projectBytes(longTextProject()));
  fs::create_symlink("real.qv", dir.file("link.qv"));
  ProjectRecords records = read(dir.file("link.qv"));
  records.header.smoothing = 0.75f;
  ASSERT_TRUE(writeBack(dir.file("link.qv"), records));
  // Replacing the name itself would have turned the link into a regular file and left `real.qv`
  // unchanged.
  EXPECT_TRUE(fs::is_symlink(dir.file("link.qv")));
  EXPECT_EQ(read(dir.file("real.qv")).header.smoothing, 0.75f);
}

TEST(ProjectWrite, MissingFileIsNotCreated) {
  TempDir dir;
  // The probe for writing fails first, so nothing is started or committed and the folder stays
  // empty.
  EXPECT_FALSE(writeBack(dir.file("gone.qv"), ProjectRecords{}));
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(ProjectWrite, NewProjectIsWholeAndReplacesAnOldFileInOneStep) {
  TempDir dir;
  testing::ProjectPlan plan = longTextProject();
  // Short enough not to be cut, so the written file must equal the built bytes in full, with no
  // tail.
  plan.title1 = "New";
  const std::string bytes = testing::projectBytes(plan);
  std::istringstream in(bytes);
  ProjectRecords records;
  ASSERT_TRUE(readProject(in, records).ok());

  testing::writeFile(dir.file("p.qv"), "an older, longer file that is not a project at all, to be replaced");
  ASSERT_TRUE(writeNewProject(dir.file("p.qv"), records));
  EXPECT_EQ(testing::readFile(dir.file("p.qv")), bytes);
  EXPECT_EQ(filesIn(dir.path()), 1u);
  // The missing folder is not created, and the count below shows that nothing was left beside the
  // first project.
  EXPECT_FALSE(writeNewProject(dir.file("no/such/folder/p.qv"), records));
  EXPECT_EQ(filesIn(dir.path()), 1u);
}

}  // namespace
}  // namespace marlowen
