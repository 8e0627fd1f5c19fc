/*
 * Runs writeExamineeFile on four small records over two items and compares the whole text, then on
 * data that end too early. Both tests first put an older file at the path, to see whether it is
 * replaced or kept.
 */
#include "reports/examinee_file.h"

#include <gtest/gtest.h>

#include "tests/support/project_builder.h"
#include "tests/support/two_item_curves.h"

namespace marlowen {
namespace {

using TwoItems = testing::TwoItemCurves;

TEST(ExamineeFile, OneRowPerExamineeInDataOrder) {
  const TwoItems t;
  const ProjectItems items(t.items, t.options);
  testing::TempDir dir;
  const std::string path = dir.file("p-examinees.csv");
  testing::writeFile(path, "an older file\n");
  const std::vector<float> scores = {1, 3, 0.5f, 0};
  // Examinee indices from the lowest score up: the ranks for examinees 1 to 4 come out as 3, 4, 2
  // and 1, the third column of the expected rows.
  const std::vector<int> order = {3, 2, 0, 1};
  const std::vector<float> normalScores = {0.25f, 0.84f, -0.25f, -0.84f};
  const ResponseBytes answers("1?0x?y??", 4, 2);

  const ExamineeFileResult result =
      writeExamineeFile(path, answers, items, t.curves, t.theta, {scores, order, normalScores});
  EXPECT_EQ(result.data, DataStatus::ok);
  EXPECT_TRUE(result.written);
  // Examinee 1: log .2, log .5, log .4 around 0 put the maximum at 0.3042
  // (standard error 0.9368), where the expected score is 0.8 + 0.3042 x 0.5.
  EXPECT_EQ(testing::readFile(path),
            "examinee,score,rank,normal_score,trait,standard_error,expected_score,maximum\n"
            "1,1,3,0.25,0.3042,0.9368,0.9521,inside\n"
            "2,3,4,0.84,2.0000,,1.6000,upper\n"
            "3,0.5,2,-0.25,-1.0000,,0.2000,lower\n"
            "4,0,1,-0.84,,,,none\n");
}

TEST(ExamineeFile, ShortDataLeaveTheTargetAlone) {
  const TwoItems t;
  const ProjectItems items(t.items, t.options);
  testing::TempDir dir;
  const std::string path = dir.file("p-examinees.csv");
  testing::writeFile(path, "an older file\n");
  const std::vector<float> scores = {1, 3};
  const std::vector<int> order = {0, 1};
  const std::vector<float> normalScores = {-0.4f, 0.4f};
  // Two examinees with two items need four bytes and there are three. The ranking still has two
  // entries, as the function's preconditions ask.
  const ExamineeFileResult result = writeExamineeFile(path, ResponseBytes("1?0", 2, 2), items, t.curves,
                                                      t.theta, {scores, order, normalScores});
  EXPECT_EQ(result.data, DataStatus::tooShort);
  EXPECT_FALSE(result.written);
  EXPECT_EQ(testing::readFile(path), "an older file\n");
  // The older file is the directory's only entry, so no partly written file stays behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace marlowen
