#include "groups/cell_counts.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/item_records.h"

namespace marlowen {
namespace {

// More cells than one pass over the answers can tell apart, examinees in no
// cell, options sharing a code and answers that match no option: every
// examinee lands in the category of its cell that its answer names.
TEST(CountAnswersByCell, CountsEveryCellAcrossPasses) {
  testing::ItemRecords records;
  records.addMultipleChoice("abc", 1).add('S', 0, "xxy", {0.0f, 1.0f, 2.0f});
  constexpr std::size_t cells = 600;
  std::string answers;
  std::vector<std::uint32_t> cellOf;
  for (std::size_t e = 0; e < 2000; ++e) {
    cellOf.push_back(e % 7 == 6 ? noCell : static_cast<std::uint32_t>(e * 37 % cells));
    answers += "abcz"[e % 4];
    answers += "xy*"[e % 3];
  }
  const ResponseBytes responses(answers, cellOf.size(), 2);
  CellCounts counts;
  ASSERT_EQ(countAnswersByCell(responses, records.view(), cellOf, cells, counts), DataStatus::ok);
  EXPECT_EQ(counts.categories.countOfItem, (std::vector<int>{4, 3}));
  EXPECT_EQ(counts.categories.ofOption, (std::vector<int>{0, 1, 2, 0, 0, 1}));

  // The category of `answer` among distinct `codes`; the last for no code.
  const auto category = [](char answer, const std::string& codes) {
    const std::size_t found = codes.find(answer);
    return found == std::string::npos ? codes.size() : found;
  };
  CellCounts expected = counts;
  std::fill(expected.counts.begin(), expected.counts.end(), 0u);
  for (std::size_t e = 0; e < cellOf.size(); ++e) {
    if (cellOf[e] == noCell) continue;
    const std::size_t row = cellOf[e] * expected.categories.perCell;
    ++expected.counts[row + category(answers[2 * e], "abc")];
    ++expected.counts[row + 4 + category(answers[2 * e + 1], "xy")];
  }
  EXPECT_EQ(counts.counts, expected.counts);
  EXPECT_EQ(counts.chosen(37, 1, 4), counts.chosen(37, 1, 3));  // options sharing code 'x'
}

}  // namespace
}  // namespace marlowen
