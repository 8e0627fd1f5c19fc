/*
 * Checks that project records survive reading and writing, and that damaged files are refused with
 * the right cause. Tests shape a `ProjectPlan`, turn it into bytes and read them with `load`;
 * those about writing pass the records on to `store` and compare the result with the bytes they
 * began from. Two tests call `QVScale::fileget` directly, to see where the stream stands after the
 * header alone. The last tests read files on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "project/project_file.h"
#include "project/project_write.h"
#include "tests/support/project_builder.h"

namespace marlowen {
namespace {

using testing::ProjectPlan;
using testing::TempDir;

// The base that other tests alter: a multiple-choice item with four options and key 2, then a
// scale item with three. The seven options lie in one array, so indexes 0 to 3 belong to the first
// item and 4 to 6 to the second.
ProjectPlan twoItemProject() {
  ProjectPlan plan;
  plan.subjectCount = 4;
  plan.dataFileBase = "data/base";
  plan.items = {testing::multipleChoiceItem(4, 2), testing::scaleItem(3)};
  return plan;
}

struct LoadedProject {
  ProjectRecords records;
  ProjectRead read;
  std::streamoff end = 0;  // where reading stopped
};

// Does not assert that the read succeeded, so that tests can also inspect refusals and the records
// read up to them.
LoadedProject load(const std::string& bytes) {
  LoadedProject project;
  std::istringstream in(bytes);
  project.read = readProject(in, project.records);
  // On a stream that has failed, tellg gives -1, so `end` is an offset only while the stream has
  // not run out of bytes.
  project.end = in.tellg();
  return project;
}

// Writes the records over `bytes` from offset 18, as writing in place does,
// and returns the bytes and the offset behind the last record written.
std::pair<std::string, std::streamoff> store(const ProjectRecords& records, const std::string& bytes) {
  // The stream starts with a copy of the old bytes and is not truncated, so whatever the records
  // do not overwrite is still there to compare.
  std::stringstream file(bytes, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(firstRecordOffset);
  EXPECT_TRUE(writeRecords(file, records));
  return {file.str(), file.tellp()};
}

TEST(ProjectRecords, ReadsEveryFieldAndWritesTheSameBytesBack) {
  const std::string bytes = testing::projectBytes(twoItemProject());
  const LoadedProject project = load(bytes);
  ASSERT_TRUE(project.read.ok());
  const ProjectRecords& r = project.records;
  EXPECT_EQ(project.end, static_cast<std::streamoff>(bytes.size()));
  EXPECT_EQ(r.header.titleLine1, "Test title");
  EXPECT_EQ(r.header.subjectCount, 4);
  EXPECT_EQ(r.header.itemCount, 2);
  EXPECT_EQ(r.header.auxiliaryCount, 7);
  EXPECT_EQ(r.header.optionTotal, 7);
  EXPECT_EQ(r.header.extraText, "x");
  EXPECT_EQ(r.header.dataFileBase, "data/base");
  EXPECT_FLOAT_EQ(r.header.smoothing, 0.5f);
  EXPECT_FLOAT_EQ(r.header.expectedTotalMilli[100], 25.0f);
  EXPECT_FLOAT_EQ(r.header.testInformation[201], 25.125f);
  EXPECT_FLOAT_EQ(r.header.normalReference[0], -1.64f);
  EXPECT_EQ(r.items[0].optionCount, 4);
  EXPECT_EQ(r.items[0].keyOption, 2);
  EXPECT_EQ(r.items[1].itemType, 'S');
  EXPECT_EQ(r.items[1].optionExtra[2], 102);
  EXPECT_EQ(r.items[1].expectedScoreError[100], 300);
  // Index 4 is the first option of the second item, and index 6 below is its last.
  EXPECT_EQ(r.options[4].code, 'a');
  EXPECT_FLOAT_EQ(r.options[6].weight, 2.0f);
  EXPECT_EQ(r.options[6].binnedCurve[100], 201);

  // The end offset matters as much as the bytes: `store` starts from the same bytes, so a write
  // that stopped early would still compare equal on content alone.
  EXPECT_EQ(store(r, bytes), std::make_pair(bytes, project.end));
}

TEST(ProjectRecords, FirstItemStartsBehindTheHeader) {
  const ProjectPlan plan = twoItemProject();
  std::istringstream in(testing::projectBytes(plan));
  in.seekg(firstRecordOffset);
  QVScale header;
  // `fileget` starts wherever the stream stands, so the identification text and its NUL byte have
  // to be skipped first.
  ASSERT_EQ(header.fileget(in), RecordStatus::ok);
  EXPECT_EQ(in.tellg(), static_cast<std::streamoff>(testing::firstItemOffset(plan)));
  // Fixed part 4,133 bytes plus the four texts and their terminators.
  EXPECT_EQ(static_cast<std::streamoff>(in.tellg()) - firstRecordOffset, 4133 + 11 + 12 + 2 + 10);
}

TEST(ProjectRecords, VersionCheck) {
  struct Case {
    std::int32_t major, minor;
    bool accepted;
  };
  // The oldest version accepted is 98.316. The minor number counts only when the major is equal:
  // 99.0 passes although 0 is below 316, and 97.999 fails although 999 is above it.
  for (const Case& c : {Case{98, 316, true}, Case{99, 0, true}, Case{98, 315, false},
                        Case{97, 999, false}, Case{-1, 400, false}}) {
    ProjectPlan plan = twoItemProject();
    plan.versionMajor = c.major;
    plan.versionMinor = c.minor;
    std::istringstream in(testing::projectBytes(plan));
    in.seekg(firstRecordOffset);
    QVScale header;
    EXPECT_EQ(header.fileget(in), c.accepted ? RecordStatus::ok : RecordStatus::versionTooOld)
        << c.major << "." << c.minor;
    if (!c.accepted) {
      // A refused header has consumed just the two version integers, 8 bytes, so the stream stands
      // at 18 + 8 = 26. The versions are kept for the caller, while the fields behind them still
      // hold their initial values, such as a title of 80 spaces.
      EXPECT_EQ(in.tellg(), firstRecordOffset + 8);
      EXPECT_EQ(header.versionMajor, c.major);
      EXPECT_EQ(header.titleLine1, std::string(80, ' '));
      EXPECT_EQ(header.displayCount, 101);
    }
  }
}

TEST(ProjectRecords, TextsAreCutAtTheirCapacityAndTheRecordsMoveUp) {
  ProjectPlan plan = twoItemProject();
  plan.title1 = std::string(85, 'T');
  // Exactly at the capacity, so it must come through uncut, while the 85 characters of the first
  // title lose five.
  plan.title2 = std::string(80, 'U');
  plan.extraText = "";
  plan.items[0].options[1].label = "tenletters";
  const std::string bytes = testing::projectBytes(plan);

  const LoadedProject project = load(bytes);
  ASSERT_TRUE(project.read.ok());
  EXPECT_EQ(project.records.header.titleLine1, std::string(80, 'T'));
  EXPECT_EQ(project.records.header.titleLine2, std::string(80, 'U'));
  EXPECT_EQ(project.records.header.extraText, "");
  EXPECT_EQ(project.records.header.subjectCount, 4);  // read correctly behind the long title
  // A label holds eight characters, so the ten of "tenletters" lose two.
  EXPECT_EQ(project.records.options[1].label, "tenlette");

  // Written back 5 + 2 bytes shorter; the file keeps its old tail.
  const auto [written, end] = store(project.records, bytes);
  EXPECT_EQ(end, project.end - 7);
  ASSERT_EQ(written.size(), bytes.size());
  EXPECT_EQ(written.substr(0, 18), bytes.substr(0, 18));
  // The last seven bytes lie behind the new end of the records, so they are still the end of the
  // old last option.
  EXPECT_EQ(written.substr(bytes.size() - 7), bytes.substr(bytes.size() - 7));
  const LoadedProject again = load(written);
  EXPECT_EQ(again.records.header.titleLine1, std::string(80, 'T'));
  EXPECT_EQ(again.records.options[1].label, "tenlette");
  // The weight of the last option comes out right only if every record before it was found at its
  // moved-up place.
  EXPECT_EQ(again.records.options[6].weight, 2.0f);
}

TEST(ProjectRecords, BooleanByteOtherThanOneIsWrittenBackAsOne) {
  ProjectPlan plan = twoItemProject();
  plan.resultsPresent = 7;
  const std::string bytes = testing::projectBytes(plan);
  const LoadedProject project = load(bytes);
  EXPECT_TRUE(project.records.header.resultsPresent);
  // The flag follows the two version integers, so its byte is at 18 + 8 = 26.
  EXPECT_EQ(store(project.records, bytes).first[26], '\x01');
}

TEST(ProjectRecords, ItemWithoutOptionsReadsAndWritesNoOptionExtras) {
  ProjectPlan plan = twoItemProject();
  // With a count of 0 the item record has no extra integers, and its arrays directly follow the
  // fixed fields. Reading or writing even one extra would shift everything behind it.
  plan.items.push_back(testing::scaleItem(0));  // no options
  const std::string bytes = testing::projectBytes(plan);
  const LoadedProject project = load(bytes);
  ASSERT_TRUE(project.read.ok());
  EXPECT_EQ(project.records.items[2].optionCount, 0);
  EXPECT_EQ(store(project.records, bytes), std::make_pair(bytes, static_cast<std::streamoff>(bytes.size())));
}

TEST(ProjectRecords, ReadingStopsAtTheFirstProblemAndNamesIt) {
  struct Case {
    const char* name;
    void (*damage)(ProjectPlan&);
    ProjectProblem problem;
    int index;
  };
  // Several cases sit one step outside a limit: minor version 315 against 316, 102 display values
  // against 101, 21 options against 20, key 4 where the options are 0 to 3, and an option total of
  // 8 where the items add up to 7. Problems of the header report index 0.
  const Case cases[] = {
      {"magic", [](ProjectPlan& p) { p.magic = "quivarel .qv file"; }, ProjectProblem::notProjectFile, 0},
      {"version", [](ProjectPlan& p) { p.versionMinor = 315; }, ProjectProblem::headerUnreadable, 0},
      {"examinees", [](ProjectPlan& p) { p.subjectCount = -3; }, ProjectProblem::negativeSubjectCount, 0},
      {"items", [](ProjectPlan& p) { p.itemCount = -1; }, ProjectProblem::negativeItemCount, 0},
      {"options", [](ProjectPlan& p) { p.optionTotal = -1; }, ProjectProblem::negativeOptionTotal, 0},
      {"display", [](ProjectPlan& p) { p.displayCount = 102; }, ProjectProblem::displayCountOutOfRange, 0},
      {"negativeCount", [](ProjectPlan& p) { p.items[1].optionCount = -1; }, ProjectProblem::negativeOptionCount, 1},
      {"21options", [](ProjectPlan& p) { p.items[1].optionCount = 21; }, ProjectProblem::tooManyOptions, 1},
      {"key", [](ProjectPlan& p) { p.items[0].key = 4; }, ProjectProblem::keyNotAnOption, 0},
      {"total", [](ProjectPlan& p) { p.optionTotal = 8; }, ProjectProblem::optionTotalMismatch, 0},
      {"itemsMissing",
       [](ProjectPlan& p) {
         // The header promises 1000 items but the file holds one, so item 0 reads well and the
         // file ends where item 1 should begin.
         p.items = {testing::scaleItem(0)};
         p.itemCount = 1000;
       },
       ProjectProblem::itemUnreadable, 1},
  };
  for (const Case& c : cases) {
    ProjectPlan plan = twoItemProject();
    c.damage(plan);
    const LoadedProject project = load(testing::projectBytes(plan));
    EXPECT_EQ(project.read.problem, c.problem) << c.name;
    EXPECT_EQ(project.read.index, c.index) << c.name;
  }
  // A refused item still holds the option count it read.
  ProjectPlan plan = twoItemProject();
  plan.items[0].optionCount = 21;
  const LoadedProject refused = load(testing::projectBytes(plan));
  // `QVItems::fileget` stores the count before checking its range, which lets a caller name the
  // refused number.
  EXPECT_EQ(refused.read.record, RecordStatus::optionCountOutOfRange);
  EXPECT_EQ(refused.records.items.back().optionCount, 21);
}

TEST(ProjectRecords, FileEndingInsideAnyRecordIsRefused) {
  const std::string bytes = testing::projectBytes(twoItemProject());
  struct Cut {
    std::size_t length;
    ProjectProblem problem;
  };
  // Inside the identification text, the header's texts and arrays, the first
  // item, the last option.
  for (const Cut& cut : {Cut{10, ProjectProblem::notProjectFile}, Cut{30, ProjectProblem::headerUnreadable},
                         Cut{2000, ProjectProblem::headerUnreadable}, Cut{4300, ProjectProblem::itemUnreadable},
                         Cut{bytes.size() - 1, ProjectProblem::optionUnreadable}}) {
    const LoadedProject project = load(bytes.substr(0, cut.length));
    EXPECT_EQ(project.read.problem, cut.problem) << "cut at " << cut.length;
    // Only the cut at 10 leaves the record status at ok, because the identification text is
    // refused before any record is read.
    EXPECT_EQ(project.read.record == RecordStatus::endsEarly, cut.length > 10) << "cut at " << cut.length;
  }
}

TEST(ProjectRecords, ProjectFilesOnDisk) {
  TempDir dir;
  ProjectRecords records;
  EXPECT_EQ(readProject(dir.file("missing.qv"), ProjectAccess::readOnly, records).problem,
            ProjectProblem::cannotOpen);
  // Looking for a missing project must not create an empty one.
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing.qv")));

  testing::writeFile(dir.file("p.qv"), testing::projectBytes(twoItemProject()));
  // Longer than the 17 bytes compared, so it is refused for its content and not for its length.
  testing::writeFile(dir.file("other.qv"), "Some other file with text");
  EXPECT_TRUE(readProject(dir.file("p.qv"), ProjectAccess::readWrite, records).ok());
  EXPECT_EQ(records.header.itemCount, 2);
  EXPECT_EQ(readProject(dir.file("other.qv"), ProjectAccess::readOnly, records).problem,
            ProjectProblem::notProjectFile);
}

TEST(ProjectRecords, GoldenProjectRoundTripsByteForByte) {
  const auto input = testing::goldenDir() / "mathexam" / "input" / "mathexam.qv";
  // The golden files may be absent from a checkout, in which case the test is skipped and does not
  // fail.
  if (!std::filesystem::exists(input)) GTEST_SKIP() << "no golden cases at " << input;
  const std::string bytes = testing::readFile(input);
  const LoadedProject project = load(bytes);
  ASSERT_TRUE(project.read.ok());
  EXPECT_EQ(project.records.header.subjectCount, 389);
  EXPECT_EQ(project.records.header.itemCount, 13);
  // Reading ends at the file's last byte, so there is no old tail, and the comparison below covers
  // records from offset 18 to the end.
  EXPECT_EQ(project.end, static_cast<std::streamoff>(bytes.size()));
  EXPECT_EQ(store(project.records, bytes).first, bytes);
}

}  // namespace
}  // namespace marlowen
