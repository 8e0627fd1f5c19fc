/*
 * Compares the whole text for a search with a winner, then looks for the "none" entries of a
 * search without one.
 */
#include "result_files/smoothing_table.h"

#include <gtest/gtest.h>

namespace marlowen {
namespace {

TEST(SmoothingTable, KeysThenOneRowPerCandidate) {
  SmoothingChoice choice;
  // The first candidate is not usable, so its criterion of 0.0 must not show up in the table.
  choice.candidates = {{0.05f, false, 0.0}, {0.1f, true, -1250.5}, {0.15f, true, -1200.25}};
  choice.answerCount = 1000;
  choice.best = 2;
  EXPECT_EQ(smoothingTableText("p.qv", 100000, 51, 0.1056, choice),
            "project: p.qv\n"
            "examinees: 100000\n"
            "display values: 51\n"
            "answers scored: 1000\n"
            "rule of thumb: 0.106\n"
            "best smoothing: 0.15\n"
            "smoothing\tcriterion\tper-answer\tbelow-best\n"
            "0.05\tnone\tnone\tnone\n"
            "0.10\t-1250.500\t-1.250500\t50.250\n"
            "0.15\t-1200.250\t-1.200250\t0.000\n"
            "\n");

  // The candidates keep their usable marks here; the answer count of zero alone turns their rows
  // into none.
  choice.best = -1;
  choice.answerCount = 0;
  const std::string none = smoothingTableText("p.qv", 100000, 51, 0.1056, choice);
  EXPECT_NE(none.find("best smoothing: none\n"), std::string::npos);
  EXPECT_NE(none.find("0.15\tnone\tnone\tnone\n"), std::string::npos);
}

}  // namespace
}  // namespace marlowen
