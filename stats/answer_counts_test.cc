#include "stats/answer_counts.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace marlowen
