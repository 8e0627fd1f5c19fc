#include "project/project_write.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/project_builder.h"

namespace marlowen {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

struct Records {
  QVScale header;
  std::vector<QVItems> items;
  std::vector<QVOptions> options;
};

Records read(const std::string& path) {
  Records records;
  std::int32_t position = firstRecordOffset;
  EXPECT_TRUE(records.header.fileget(path, position));
  records.items.resize(records.header.itemCount);
  for (QVItems& item : records.items) EXPECT_TRUE(item.fileget(path, position));
  records.options.resize(records.header.optionTotal);
  for (QVOptions& option : records.options) EXPECT_TRUE(option.fileget(path, position));
  return records;
}

testing::ProjectPlan longTextProject() {
  testing::ProjectPlan plan;
  plan.title1 = std::string(90, 'T');  // read as 80: the records move up by 10
  plan.items = {testing::multipleChoiceItem(3, 1)};
  return plan;
}

TEST(ProjectWrite, LeavesExactlyTheBytesOfWritingInPlace) {
  TempDir dir;
  const std::string bytes = testing::projectBytes(longTextProject());
  testing::writeFile(dir.file("safe.qv"), bytes);
  testing::writeFile(dir.file("inplace.qv"), bytes);
  fs::permissions(dir.file("safe.qv"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  Records records = read(dir.file("safe.qv"));
  records.header.resultsPresent = true;
  records.options[2].curve[7] = 123;
  ASSERT_TRUE(writeProjectBack(dir.file("safe.qv"), records.header, records.items, records.options));

  std::int32_t position = firstRecordOffset;
  records.header.fileput(dir.file("inplace.qv"), position);
  for (const QVItems& item : records.items) item.fileput(dir.file("inplace.qv"), position);
  for (const QVOptions& option : records.options) option.fileput(dir.file("inplace.qv"), position);

  const std::string written = testing::readFile(dir.file("safe.qv"));
  EXPECT_EQ(written, testing::readFile(dir.file("inplace.qv")));
  EXPECT_EQ(written.size(), bytes.size());
  EXPECT_EQ(written.substr(bytes.size() - 10), bytes.substr(bytes.size() - 10));  // the old tail
  EXPECT_EQ(read(dir.file("safe.qv")).options[2].curve[7], 123);
  EXPECT_EQ(fs::status(dir.file("safe.qv")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

TEST(ProjectWrite, ThroughALinkTheLinkedFileChanges) {
  TempDir dir;
  testing::writeFile(dir.file("real.qv"), testing::projectBytes(longTextProject()));
  fs::create_symlink("real.qv", dir.file("link.qv"));
  Records records = read(dir.file("link.qv"));
  records.header.smoothing = 0.75f;
  ASSERT_TRUE(writeProjectBack(dir.file("link.qv"), records.header, records.items, records.options));
  EXPECT_TRUE(fs::is_symlink(dir.file("link.qv")));
  EXPECT_EQ(read(dir.file("real.qv")).header.smoothing, 0.75f);
}

TEST(ProjectWrite, MissingFileIsNotCreated) {
  TempDir dir;
  Records records;
  EXPECT_FALSE(writeProjectBack(dir.file("gone.qv"), records.header, records.items, records.options));
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
}  // namespace marlowen
