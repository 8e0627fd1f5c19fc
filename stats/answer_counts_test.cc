#include "stats/answer_counts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <sstream>

#include "project/project_file.h"

#include "tests/support/binned_answers.h"
#include "tests/support/project_builder.h"
#include "tests/support/synthetic_project.h"

namespace marlowen {
namespace {

// The bin sizes a report recovers from the examinee count alone are those
// the run counted, with ties in the scores (few items) and without.
TEST(DisplayBinSizes, AreTheBinSizesOfTheRun) {
  for (const auto& [items, examinees] : {std::pair{2, 389}, std::pair{30, 5000}}) {
    const testing::ProjectPlan plan = testing::mixedProject(items, 0, examinees, "");
    std::istringstream in(testing::projectBytes(plan));
    ProjectRecords records;
    ASSERT_TRUE(readProject(in, records).ok());
    const ProjectItems view(records.items, records.options);
    const std::string answers = testing::simulateAnswers(plan.items, examinees, 7);
    const testing::BinnedAnswers binned =
        testing::binAsARunDoes(ResponseBytes(answers, examinees, view.size()), view);
    const std::vector<std::uint32_t> sizes = displayBinSizes(binned.theta, examinees);
    ASSERT_EQ(sizes.size(), 51u);
    for (int bin = 0; bin < 51; ++bin) {
      EXPECT_EQ(sizes[static_cast<std::size_t>(bin)], binned.counts.binSize(bin)) << examinees << " " << bin;
    }
    EXPECT_EQ(std::accumulate(sizes.begin(), sizes.end(), 0u), static_cast<unsigned>(examinees));
  }
  // A grid narrower than the scores: the ends take the rest.
  const std::vector<float> narrow = {-0.5f, 0.0f, 0.5f};
  const std::vector<std::uint32_t> sizes = displayBinSizes(narrow, 99);
  EXPECT_EQ(sizes[0] + sizes[1] + sizes[2], 99u);
  EXPECT_EQ(sizes[0], sizes[2]);
}

// Every examinee counted reaches `alongside` once, with its own answers and
// in the part that holds it, while the counts stay those of a count alone.
TEST(CountAnswers, HandsEveryRecordAlongOnce) {
  constexpr int examinees = 30001;
  constexpr int parts = 3;
  const testing::ProjectPlan plan = testing::mixedProject(3, 1, examinees, "");
  std::istringstream in(testing::projectBytes(plan));
  ProjectRecords records;
  ASSERT_TRUE(readProject(in, records).ok());
  const ProjectItems items(records.items, records.options);
  const std::string answers = testing::simulateAnswers(plan.items, examinees, 3);
  std::vector<std::uint8_t> bins(examinees);
  for (int e = 0; e < examinees; ++e) bins[static_cast<std::size_t>(e)] = static_cast<std::uint8_t>(e % 5);
  ResponseBytes responses(answers, examinees, items.size());
  responses.setPartCount(parts);

  // Each examinee is written by the one part that reads it.
  std::vector<int> handed(examinees, 0);
  std::vector<int> wrongAnswers(examinees, 0);
  std::vector<int> wrongPart(examinees, 0);
  AnswerCounts alongsideCounts;
  ASSERT_EQ(countAnswers(responses, items, bins, 5, alongsideCounts,
                         [&](int part, const unsigned char* block, std::size_t count, std::uint64_t first) {
                           for (std::size_t r = 0; r < count; ++r) {
                             const std::size_t e = first + r;
                             ++handed[e];
                             wrongAnswers[e] = answers.compare(e * items.size(), items.size(),
                                                               reinterpret_cast<const char*>(block) + r * items.size(),
                                                               items.size()) != 0;
                             // Part p holds examinees [n p / P, n (p + 1) / P).
                             const auto firstOf = [](int p) { return std::size_t{examinees} * p / parts; };
                             wrongPart[e] = e < firstOf(part) || e >= firstOf(part + 1);
                           }
                         }),
            DataStatus::ok);
  EXPECT_EQ(std::count(handed.begin(), handed.end(), 1), examinees);
  EXPECT_EQ(std::count(wrongAnswers.begin(), wrongAnswers.end(), 1), 0);
  EXPECT_EQ(std::count(wrongPart.begin(), wrongPart.end(), 1), 0);

  AnswerCounts counts;
  ASSERT_EQ(countAnswers(responses, items, bins, 5, counts), DataStatus::ok);
  for (int bin = 0; bin < 5; ++bin) {
    for (std::size_t item = 0; item < items.size(); ++item) {
      for (int o = 0; o < items[item].optionCount(); ++o) {
        const int option = static_cast<int>(items[item].firstOption) + o;
        EXPECT_EQ(alongsideCounts.chosen(static_cast<int>(item), bin, option),
                  counts.chosen(static_cast<int>(item), bin, option));
      }
    }
  }
}

}  // namespace
}  // namespace marlowen
