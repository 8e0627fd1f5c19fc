/*
 * Checks the score file reader against small files written for each case, covering both the
 * returned result and what is left in the scores.
 */
#include "project/score_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/project_builder.h"

namespace marlowen {
namespace {

using testing::TempDir;

ScoreFileResult read(const std::string& text, std::vector<float>& scores) {
  TempDir dir;
  testing::writeFile(dir.file("s.abi"), text);
  return readScoreFile(dir.file("s.abi"), scores);
}

TEST(ScoreFile, TakesTheThirdNumberOfEachRecord) {
  std::vector<float> scores(3);
  // The second record runs over a line break, the 1e10 sits in a dropped column and so doesn't
  // trip the limits, and the closing 2.5 is surplus.
  EXPECT_EQ(read("title\nid x score y\n1 0.5 12 1\n2\t9.75 15.5\n-3.25 3 1e10 9 -2 2.5\n", scores),
            ScoreFileResult::ok);
  EXPECT_EQ(scores, (std::vector<float>{12, 15.5f, 9}));
}

TEST(ScoreFile, MissingOrBadRecordsLeaveNoScore) {
  for (const char* text : {"a\nb\n1 0.5 12 1\n2 0.5 3 1\n",    // a record short
                           "a\nb\n1 0.5 12 1\n2 0.5 x 1\n4 1 1 1\n",  // not a number
                           "only one line\n"}) {
    // Starting from 7 shows that the reader itself zeroes the scores.
    std::vector<float> scores(3, 7.0f);
    EXPECT_EQ(read(text, scores), ScoreFileResult::badRecords) << text;
    EXPECT_EQ(scores, (std::vector<float>{0, 0, 0}));
  }
}

TEST(ScoreFile, LongLeadingLinesAreSkippedWhole) {
  std::vector<float> scores(1);
  // The second line is all digits, so any part of it left unread would be taken for a number and
  // upset the record.
  EXPECT_EQ(read(std::string(500, 'x') + "\n" + std::string(400, '9') + "\n1 2 3 4\n", scores),
            ScoreFileResult::ok);
  EXPECT_EQ(scores[0], 3);
}

TEST(ScoreFile, MissingFile) {
  std::vector<float> scores(1);
  EXPECT_EQ(readScoreFile("/nonexistent/s.abi", scores), ScoreFileResult::cannotOpen);
}

}  // namespace
}  // namespace marlowen
