#include <gtest/gtest.h>

#include <filesystem>

#include "project/qv_items.h"
#include "project/qv_options.h"
#include "project/qv_scale.h"
#include "tests/support/project_builder.h"

namespace marlowen {
namespace {

using testing::ProjectPlan;
using testing::TempDir;

ProjectPlan twoItemProject() {
  ProjectPlan plan;
  plan.subjectCount = 4;
  plan.dataFileBase = "data/base";
  plan.items = {testing::multipleChoiceItem(4, 2), testing::scaleItem(3)};
  return plan;
}

struct LoadedProject {
  QVScale header;
  std::vector<QVItems> items;
  std::vector<QVOptions> options;
  std::int32_t end = 0;
};

// Reads a whole project the way the batch run does, one position throughout.
LoadedProject load(const std::string& path) {
  LoadedProject project;
  std::int32_t position = firstRecordOffset;
  EXPECT_TRUE(project.header.fileget(path, position));
  project.items.resize(project.header.itemCount);
  for (QVItems& item : project.items) EXPECT_TRUE(item.fileget(path, position));
  project.options.resize(project.header.optionTotal);
  for (QVOptions& option : project.options) EXPECT_TRUE(option.fileget(path, position));
  project.end = position;
  return project;
}

std::int32_t store(const LoadedProject& project, const std::string& path) {
  std::int32_t position = firstRecordOffset;
  EXPECT_TRUE(project.header.fileput(path, position));
  for (const QVItems& item : project.items) EXPECT_TRUE(item.fileput(path, position));
  for (const QVOptions& option : project.options) EXPECT_TRUE(option.fileput(path, position));
  return position;
}

TEST(ProjectRecords, ReadsEveryFieldAndWritesTheSameBytesBack) {
  TempDir dir;
  const ProjectPlan plan = twoItemProject();
  const std::string bytes = testing::projectBytes(plan);
  testing::writeFile(dir.file("p.qv"), bytes);

  LoadedProject project = load(dir.file("p.qv"));
  EXPECT_EQ(project.end, static_cast<std::int32_t>(bytes.size()));
  EXPECT_EQ(project.header.titleLine1, "Test title");
  EXPECT_EQ(project.header.subjectCount, 4);
  EXPECT_EQ(project.header.itemCount, 2);
  EXPECT_EQ(project.header.auxiliaryCount, 7);
  EXPECT_EQ(project.header.optionTotal, 7);
  EXPECT_EQ(project.header.extraText, "x");
  EXPECT_EQ(project.header.dataFileBase, "data/base");
  EXPECT_FLOAT_EQ(project.header.smoothing, 0.5f);
  EXPECT_FLOAT_EQ(project.header.expectedTotalMilli[100], 25.0f);
  EXPECT_FLOAT_EQ(project.header.testInformation[201], 25.125f);
  EXPECT_FLOAT_EQ(project.header.normalReference[0], -1.64f);
  EXPECT_EQ(project.items[0].optionCount, 4);
  EXPECT_EQ(project.items[0].keyOption, 2);
  EXPECT_EQ(project.items[1].itemType, 'S');
  EXPECT_EQ(project.items[1].optionExtra[2], 102);
  EXPECT_EQ(project.items[1].expectedScoreError[100], 300);
  EXPECT_EQ(project.options[4].code, 'a');
  EXPECT_FLOAT_EQ(project.options[6].weight, 2.0f);
  EXPECT_EQ(project.options[6].binnedCurve[100], 201);

  EXPECT_EQ(store(project, dir.file("p.qv")), project.end);
  EXPECT_EQ(testing::readFile(dir.file("p.qv")), bytes);
}

TEST(ProjectRecords, FirstItemStartsBehindTheHeader) {
  TempDir dir;
  const ProjectPlan plan = twoItemProject();
  testing::writeFile(dir.file("p.qv"), testing::projectBytes(plan));
  QVScale header;
  std::int32_t position = firstRecordOffset;
  ASSERT_TRUE(header.fileget(dir.file("p.qv"), position));
  EXPECT_EQ(position, static_cast<std::int32_t>(testing::firstItemOffset(plan)));
  // Fixed part 4,133 bytes plus the four texts and their terminators.
  EXPECT_EQ(position - firstRecordOffset, 4133 + 11 + 12 + 2 + 10);
}

TEST(ProjectRecords, VersionCheck) {
  struct Case {
    std::int32_t major, minor;
    bool accepted;
  };
  for (const Case& c : {Case{98, 316, true}, Case{99, 0, true}, Case{98, 315, false},
                        Case{97, 999, false}, Case{-1, 400, false}}) {
    TempDir dir;
    ProjectPlan plan = twoItemProject();
    plan.versionMajor = c.major;
    plan.versionMinor = c.minor;
    testing::writeFile(dir.file("p.qv"), testing::projectBytes(plan));
    QVScale header;
    std::int32_t position = firstRecordOffset;
    EXPECT_EQ(header.fileget(dir.file("p.qv"), position), c.accepted) << c.major << "." << c.minor;
    if (!c.accepted) {
      EXPECT_EQ(position, firstRecordOffset);
      EXPECT_EQ(header.versionMajor, c.major);
      EXPECT_EQ(header.titleLine1, std::string(80, ' '));
      EXPECT_EQ(header.displayCount, 101);
    }
  }
}

TEST(ProjectRecords, TextsAreCutAtTheirCapacityAndTheRecordsMoveUp) {
  TempDir dir;
  ProjectPlan plan = twoItemProject();
  plan.title1 = std::string(85, 'T');
  plan.title2 = std::string(80, 'U');
  plan.extraText = "";
  plan.items[0].options[1].label = "tenletters";
  const std::string bytes = testing::projectBytes(plan);
  testing::writeFile(dir.file("p.qv"), bytes);

  LoadedProject project = load(dir.file("p.qv"));
  EXPECT_EQ(project.header.titleLine1, std::string(80, 'T'));
  EXPECT_EQ(project.header.titleLine2, std::string(80, 'U'));
  EXPECT_EQ(project.header.extraText, "");
  EXPECT_EQ(project.header.subjectCount, 4);  // read correctly behind the long title
  EXPECT_EQ(project.options[1].label, "tenlette");

  // Written back 5 + 2 bytes shorter; the file keeps its old tail.
  EXPECT_EQ(store(project, dir.file("p.qv")), project.end - 7);
  const std::string written = testing::readFile(dir.file("p.qv"));
  ASSERT_EQ(written.size(), bytes.size());
  EXPECT_EQ(written.substr(0, 18), bytes.substr(0, 18));
  EXPECT_EQ(written.substr(bytes.size() - 7), bytes.substr(bytes.size() - 7));
  LoadedProject again = load(dir.file("p.qv"));
  EXPECT_EQ(again.header.titleLine1, std::string(80, 'T'));
  EXPECT_EQ(again.options[1].label, "tenlette");
  EXPECT_EQ(again.options[6].weight, 2.0f);
}

TEST(ProjectRecords, BooleanByteOtherThanOneIsWrittenBackAsOne) {
  TempDir dir;
  ProjectPlan plan = twoItemProject();
  plan.resultsPresent = 7;
  testing::writeFile(dir.file("p.qv"), testing::projectBytes(plan));
  LoadedProject project = load(dir.file("p.qv"));
  EXPECT_TRUE(project.header.resultsPresent);
  store(project, dir.file("p.qv"));
  EXPECT_EQ(testing::readFile(dir.file("p.qv"))[26], '\x01');
}

TEST(ProjectRecords, ItemWithoutOptionsReadsAndWritesNoOptionExtras) {
  TempDir dir;
  ProjectPlan plan = twoItemProject();
  plan.items.push_back(testing::ItemPlan{});  // no options
  const std::string bytes = testing::projectBytes(plan);
  testing::writeFile(dir.file("p.qv"), bytes);
  LoadedProject project = load(dir.file("p.qv"));
  EXPECT_EQ(project.items[2].optionCount, 0);
  EXPECT_EQ(store(project, dir.file("p.qv")), static_cast<std::int32_t>(bytes.size()));
  EXPECT_EQ(testing::readFile(dir.file("p.qv")), bytes);
}

TEST(ProjectRecords, PositionsBeforeTheFirstRecordAreRefused) {
  TempDir dir;
  testing::writeFile(dir.file("p.qv"), testing::projectBytes(twoItemProject()));
  const std::string before = testing::readFile(dir.file("p.qv"));
  QVItems item;
  QVOptions option;
  QVScale header;
  for (std::int32_t position : {0, -5}) {
    std::int32_t p = position;
    EXPECT_FALSE(item.fileget(dir.file("p.qv"), p));
    EXPECT_FALSE(option.fileget(dir.file("p.qv"), p));
  }
  for (std::int32_t position : {0, -5, 17}) {
    std::int32_t p = position;
    EXPECT_FALSE(item.fileput(dir.file("p.qv"), p));
    EXPECT_FALSE(option.fileput(dir.file("p.qv"), p));
    EXPECT_FALSE(header.fileput(dir.file("p.qv"), p));
    EXPECT_EQ(p, position);
  }
  EXPECT_EQ(testing::readFile(dir.file("p.qv")), before);
}

TEST(ProjectRecords, MissingFileGivesFalse) {
  TempDir dir;
  QVScale header;
  QVItems item;
  QVOptions option;
  std::int32_t position = firstRecordOffset;
  EXPECT_FALSE(header.fileget(dir.file("missing.qv"), position));
  EXPECT_FALSE(item.fileget(dir.file("missing.qv"), position));
  EXPECT_FALSE(option.fileget(dir.file("missing.qv"), position));
  EXPECT_FALSE(header.fileput(dir.file("missing.qv"), position));
  EXPECT_EQ(position, firstRecordOffset);
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing.qv")));
}

TEST(ProjectRecords, FileEndingInsideAnyRecordGivesFalse) {
  TempDir dir;
  const std::string bytes = testing::projectBytes(twoItemProject());
  // Cut inside the header's texts, its arrays, the first item, the last option.
  for (std::size_t length : {std::size_t{30}, std::size_t{2000}, std::size_t{4300}, bytes.size() - 1}) {
    testing::writeFile(dir.file("p.qv"), bytes.substr(0, length));
    QVScale header;
    std::int32_t position = firstRecordOffset;
    bool complete = header.fileget(dir.file("p.qv"), position);
    for (int i = 0; complete && i < header.itemCount; ++i) {
      QVItems item;
      complete = item.fileget(dir.file("p.qv"), position);
    }
    for (int k = 0; complete && k < header.optionTotal; ++k) {
      QVOptions option;
      complete = option.fileget(dir.file("p.qv"), position);
    }
    EXPECT_FALSE(complete) << "cut at " << length;
  }
}

TEST(ProjectRecords, OptionCountOutsideTheItemBufferIsRefused) {
  TempDir dir;
  for (std::int32_t count : {-1, 21}) {
    ProjectPlan plan = twoItemProject();
    plan.items[0].optionCount = count;
    testing::writeFile(dir.file("p.qv"), testing::projectBytes(plan));
    std::int32_t position = static_cast<std::int32_t>(testing::firstItemOffset(plan));
    QVItems item;
    EXPECT_FALSE(item.fileget(dir.file("p.qv"), position));
    EXPECT_EQ(item.optionCount, count);
  }
}

TEST(ProjectRecords, GoldenProjectRoundTripsByteForByte) {
  const auto input = testing::goldenDir() / "mathexam" / "input" / "mathexam.qv";
  if (!std::filesystem::exists(input)) GTEST_SKIP() << "no golden cases at " << input;
  TempDir dir;
  const std::string bytes = testing::readFile(input);
  testing::writeFile(dir.file("m.qv"), bytes);
  LoadedProject project = load(dir.file("m.qv"));
  EXPECT_EQ(project.header.subjectCount, 389);
  EXPECT_EQ(project.header.itemCount, 13);
  EXPECT_EQ(project.end, static_cast<std::int32_t>(bytes.size()));
  store(project, dir.file("m.qv"));
  EXPECT_EQ(testing::readFile(dir.file("m.qv")), bytes);
}

}  // namespace
}  // namespace marlowen
