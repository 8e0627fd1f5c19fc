#include "import/short_labels.h"

#include <gtest/gtest.h>

#include <set>

namespace marlowen {
namespace {

TEST(ShortLabels, FitEightCharactersWithoutTwoAlike) {
  struct Case {
    std::vector<std::string> full;
    std::vector<std::string> expected;
    std::size_t shortened;
  };
  const std::vector<Case> cases = {
      // Punctuation goes first, which often suffices.
      {{"reason.16", "reason.17", "reason.19"}, {"reason16", "reason17", "reason19"}, 3},
      // Cut alike: every one that would be alike is numbered.
      {{"strongly disagree", "strongly agree", "neutral"}, {"strongl1", "strongl2", "neutral"}, 2},
      // A label that fits keeps its text; a long one that would take it is numbered.
      {{"reason16", "reason.16"}, {"reason16", "reason11"}, 1},
      {{"reason.16", "reason16"}, {"reason11", "reason16"}, 1},
      // The same short text twice: the first keeps it.
      {{"q1", "q1", "q1"}, {"q1", "q11", "q12"}, 0},
      // A number that would meet a label already there moves on.
      {{"abcdefghij", "abcdefghik", "abcdefg1"}, {"abcdefg2", "abcdefg3", "abcdefg1"}, 2},
      // Nothing but punctuation: cut as it is.
      {{"???????????"}, {"????????"}, 1},
      // Beyond ASCII: spelt in ASCII, then compacted and cut like any other;
      // a label with no Latin letter at all is numbered.
      {{"größe", "Trifft überhaupt nicht zu", "Trifft zu"}, {"groesse", "Trifftue", "Trifftzu"}, 3},
      {{"ééééé", "éééééx"}, {"eeeee", "eeeeex"}, 2},
      {{"Ωμέγα", "日本"}, {"1", "2"}, 2},
      {{"", "short"}, {"", "short"}, 0},
  };
  for (const Case& c : cases) {
    const ShortLabels result = shortLabels(c.full, 8);
    EXPECT_EQ(result.labels, c.expected) << c.full.front();
    EXPECT_EQ(result.shortened, c.shortened) << c.full.front();
  }
}

// Many labels that differ only behind their eighth character.
TEST(ShortLabels, StayDistinctForHundredsOfLongLabels) {
  std::vector<std::string> full;
  for (int k = 0; k < 500; ++k) full.push_back("questionnaire item " + std::to_string(k));
  full.push_back("question");
  const ShortLabels result = shortLabels(full, 8);
  const std::set<std::string> distinct(result.labels.begin(), result.labels.end());
  EXPECT_EQ(distinct.size(), full.size());
  for (const std::string& label : result.labels) EXPECT_LE(label.size(), 8u);
  EXPECT_EQ(result.labels.back(), "question");
  EXPECT_EQ(result.labels.front(), "questio1");
}

}  // namespace
}  // namespace marlowen
