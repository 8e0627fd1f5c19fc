/*
 * Checks the examinee file's rows and when they appear at its path. Each test builds a small
 * ranking, adds rows through ExamineeFile and finishes it; the AtomicFile then either commits or
 * goes out of scope. Reading the path before and after shows that finish() alone does not replace
 * the older file.
 */
#include "result_files/examinee_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "tests/support/project_builder.h"

namespace marlowen {
namespace {

ExamineeTrait traitOf(TraitMaximum maximum, double trait, double standardError, double expectedScore) {
  return {{maximum, trait, standardError}, expectedScore};
}

TEST(ExamineeFile, OneRowPerExamineeInDataOrder) {
  testing::TempDir dir;
  const std::string path = dir.file("p-examinees.csv");
  testing::writeFile(path, "an older file\n");
  const std::vector<float> scores = {1, 3, 0.5f, 0};
  // Lists examinees from the lowest score up: examinee 3 with score 0 comes first, examinee 1 with
  // score 3 last. The expected ranks are therefore 3, 4, 2 and 1.
  const std::vector<int> order = {3, 2, 0, 1};
  const std::vector<float> normalScores = {0.25f, 0.84f, -0.25f, -0.84f};
  const double nan = std::nan("");

  AtomicFile target(path, false);
  ExamineeFile file(target, {scores, order, normalScores});
  ASSERT_TRUE(file.ok());
  // More digits than the file keeps, to check the rounding to four decimals: 0.3041628599 becomes
  // 0.3042.
  file.add(0, traitOf(TraitMaximum::inside, 0.3041628599, 0.9368182851, 0.95208143));
  file.add(1, traitOf(TraitMaximum::upper, 2.0, nan, 1.6));
  file.add(2, traitOf(TraitMaximum::lower, -1.0, nan, 0.2));
  // With no maximum the trait, error and expected score cells must be empty, never "nan".
  file.add(3, traitOf(TraitMaximum::none, nan, nan, nan));
  ASSERT_TRUE(file.finish());
  EXPECT_EQ(testing::readFile(path), "an older file\n");
  ASSERT_TRUE(target.commit());
  EXPECT_EQ(testing::readFile(path),
            "examinee,score,rank,normal_score,trait,standard_error,expected_score,maximum,method\n"
            "1,1,3,0.25,0.3042,0.9368,0.9521,inside,mle\n"
            "2,3,4,0.84,2.0000,,1.6000,upper,mle\n"
            "3,0.5,2,-0.25,-1.0000,,0.2000,lower,mle\n"
            "4,0,1,-0.84,,,,none,mle\n");
}

TEST(ExamineeFile, PosteriorEstimatesGiveAnErrorAtTheEndsToo) {
  testing::TempDir dir;
  const std::string path = dir.file("p-examinees.csv");
  const std::vector<float> scores = {3};
  const std::vector<int> order = {0};
  const std::vector<float> normalScores = {0.0f};
  AtomicFile target(path, false);
  ExamineeFile file(target, {scores, order, normalScores}, nullptr, TraitMethod::expectedPosterior);
  // A maximum at the upper end does not by itself empty the error cell; only a NaN does, so 0.42
  // must appear as 0.4200.
  file.add(0, traitOf(TraitMaximum::upper, 1.61, 0.42, 1.5));
  ASSERT_TRUE(file.finish());
  ASSERT_TRUE(target.commit());
  EXPECT_EQ(testing::readFile(path),
            "examinee,score,rank,normal_score,trait,standard_error,expected_score,maximum,method\n"
            "1,3,1,0,1.6100,0.4200,1.5000,upper,eap\n");
}

TEST(ExamineeFile, WithoutCommitTheTargetStaysAlone) {
  testing::TempDir dir;
  const std::string path = dir.file("p-examinees.csv");
  testing::writeFile(path, "an older file\n");
  const std::vector<float> scores = {1, 3};
  const std::vector<int> order = {0, 1};
  const std::vector<float> normalScores = {-0.4f, 0.4f};
  {
    // The inner block destroys the target without a commit before the checks below look at the
    // directory.
    AtomicFile target(path, false);
    ExamineeFile file(target, {scores, order, normalScores});
    file.add(0, traitOf(TraitMaximum::inside, 0.1, 0.2, 0.3));
    EXPECT_TRUE(file.finish());
  }
  EXPECT_EQ(testing::readFile(path), "an older file\n");
  // Only the older file may be left, so the uncommitted output must have been removed.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace marlowen
