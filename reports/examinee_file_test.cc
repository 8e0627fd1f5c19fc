#include "reports/examinee_file.h"

#include <gtest/gtest.h>

#include "tests/support/project_builder.h"

namespace marlowen {
namespace {

// Two items on the grid -1, 0, 1, 2: options '1' (weight 1) and '0'; options
// 'x' (weight 1), 'y' and 'x' (weight 2). Expected total score 0.2, 0.8, 1.3,
// 1.6 along the grid.
struct TwoItems {
  std::vector<float> theta{-1.0f, 0.0f, 1.0f, 2.0f};
  std::vector<QVItems> items{2};
  std::vector<QVOptions> options{5};
  CurveTable<int> curves{5, 4};

  TwoItems() {
    items[0].optionCount = 2;
    items[0].keyOption = 0;
    items[1].itemType = 'S';
    items[1].optionCount = 3;
    const char codes[] = {'1', '0', 'x', 'y', 'x'};
    const float weights[] = {1, 0, 1, 0, 2};
    const std::vector<int> rows[] = {
        {200, 500, 400, 100}, {800, 500, 600, 900}, {0, 100, 300, 500}, {1000, 800, 400, 0}, {0, 100, 300, 500}};
    for (int j = 0; j < 5; ++j) {
      options[j].code = codes[j];
      options[j].weight = weights[j];
      std::copy(rows[j].begin(), rows[j].end(), curves.row(j).begin());
    }
  }
};

TEST(ExamineeFile, OneRowPerExamineeInDataOrder) {
  const TwoItems t;
  const ProjectItems items(t.items, t.options);
  testing::TempDir dir;
  const std::string path = dir.file("p-examinees.csv");
  testing::writeFile(path, "an older file\n");
  const std::vector<float> scores = {1, 3, 0.5f, 0};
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
  const ExamineeFileResult result = writeExamineeFile(path, ResponseBytes("1?0", 2, 2), items, t.curves,
                                                      t.theta, {scores, order, normalScores});
  EXPECT_EQ(result.data, DataStatus::tooShort);
  EXPECT_FALSE(result.written);
  EXPECT_EQ(testing::readFile(path), "an older file\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace marlowen
