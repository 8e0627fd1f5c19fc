/*
 * Checks the curves of one-item tests in thousandths. A case builds a OneItem, which fixes the
 * grid, kernel and option codes, then calls run, which bins the normal scores, counts the answers
 * and builds the curves that curve and binned read back. Divisions truncate, so the expected
 * shares at a display value can sum to less than 1000.
 */
#include "stats/option_curves.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/item_records.h"

namespace marlowen {
namespace {

// A one-item test on a five-point grid whose kernel leaves every display value
// alone, so binned and smoothed curves can be read off the answers directly.
struct OneItem {
  std::vector<float> theta{-2, -1, 0, 1, 2};
  KernelWeights kernel;
  testing::ItemRecords records;
  OptionCurves curves;

  explicit OneItem(const std::string& codes, std::uint32_t examinees = 10, char type = 'M') {
    // 0.01 is tiny beside the grid step of 1, so neighbouring display values get no weight.
    EXPECT_TRUE(buildKernelWeights(0.01f, theta, examinees, kernel));
    // Curves count choices, not points, so weights of 0 do.
    records.add(type, 0, codes, std::vector<float>(codes.size(), 0.0f));
  }

  DataStatus run(const std::string& answers, const std::vector<float>& normalScores,
                 bool monotone = false) {
    const ProjectItems items = records.view();
    AnswerCounts counts;
    const DataStatus status = countAnswers(ResponseBytes(answers, normalScores.size(), 1), items,
                                           binExaminees(theta, normalScores), 5, counts);
    // After a failed read the counts may be partial, so the curves are left unbuilt.
    if (status == DataStatus::ok) curves = buildOptionCurves(items, counts, kernel, monotone);
    return status;
  }
  std::vector<int> curve(int j) const { return copy(curves.smoothed.row(j)); }
  std::vector<int> binned(int j) const { return copy(curves.binned.row(j)); }
  // std::span has no equality operator, while vectors can be compared with EXPECT_EQ.
  static std::vector<int> copy(std::span<const int> row) { return {row.begin(), row.end()}; }
};

TEST(OptionCurves, EverybodyChoosingOneOptionGivesItAllBinsWithExaminees) {
  OneItem t("01");
  // Bins of width 0.8 over [-2, 2]; nobody lands in the middle bin.
  EXPECT_EQ(t.run("0000", {-1.9f, -0.9f, 0.9f, 3.0f}), DataStatus::ok);
  // The score 3.0 lies beyond the grid and counts in the last bin.
  EXPECT_EQ(t.binned(0), (std::vector<int>{1000, 1000, 0, 1000, 1000}));
  EXPECT_EQ(t.curve(0), (std::vector<int>{1000, 1000, 0, 1000, 1000}));
  EXPECT_EQ(t.curve(1), (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST(OptionCurves, UnmatchedAnswersDropOutOfTheCurves) {
  OneItem t("01");
  EXPECT_EQ(t.run("001 ", {0.1f, 0.2f, 0.3f, 0.35f}), DataStatus::ok);
  // The blank matches no option, so shares of 2 to 1 rescale to 2000/3 and 1000/3, truncated.
  EXPECT_EQ(t.binned(0)[2], 666);
  EXPECT_EQ(t.binned(1)[2], 333);
  EXPECT_EQ(t.curve(0)[2], 666);
}

TEST(OptionCurves, CodesAreCaseSensitiveAndSharedCodesCountForEveryOption) {
  OneItem t("aAa");
  EXPECT_EQ(t.run("aAaa", {0.1f, 0.2f, 0.3f, 0.35f}), DataStatus::ok);
  EXPECT_EQ(t.binned(0)[2], 428);  // 3 of 4, rescaled over 3 + 1 + 3
  EXPECT_EQ(t.binned(1)[2], 142);
  EXPECT_EQ(t.binned(2)[2], 428);
}

TEST(OptionCurves, MonotoneRightAnswerOnlyForMultipleChoiceItems) {
  // Right answer '1' at display values -2, -1, 0, 1, 2: 1/2, 1, 1/2, 1, 1.
  const std::vector<float> scores = {-1.9f, -1.8f, -0.9f, -0.8f, 0.1f, 0.2f, 0.9f, 1.0f, 1.9f, 1.8f};
  for (char type : {'M', 'S'}) {
    OneItem t("10", 10, type);
    EXPECT_EQ(t.run(std::string("10") + "11" + "01" + "11" + "11", scores, true), DataStatus::ok);
    if (type == 'M') {
      // The dip from 1000 to 500 levels out at their mean, 750. This happens after rescaling, so
      // at display value -1 the two curves sum to only 750.
      EXPECT_EQ(t.curve(0), (std::vector<int>{500, 750, 750, 1000, 1000}));
      // The other option keeps its share where it had any.
      EXPECT_EQ(t.curve(1), (std::vector<int>{500, 0, 250, 0, 0}));
    } else {
      EXPECT_EQ(t.curve(0), (std::vector<int>{500, 1000, 500, 1000, 1000}));
    }
  }
}

TEST(OptionCurves, CrowdedBinsDoNotOverflow) {
  const std::uint32_t examinees = 140'000;  // 140,000 x 32,000 exceeds 32 bits
  OneItem t("10", examinees);
  EXPECT_EQ(t.run(std::string(examinees, '1'), std::vector<float>(examinees, 0.0f)), DataStatus::ok);
  EXPECT_EQ(t.binned(0)[2], 1000);
  EXPECT_EQ(t.curve(0)[2], 1000);
}

TEST(OptionCurves, ShortDataIsReported) {
  OneItem t("01");
  // Three examinees need three answers, but the data holds two.
  EXPECT_EQ(t.run("00", {0, 0, 0}), DataStatus::tooShort);
}

}  // namespace
}  // namespace marlowen
