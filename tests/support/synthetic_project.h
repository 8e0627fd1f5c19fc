#pragma once

#include <string>
#include <vector>

#include "tests/support/project_builder.h"

namespace marlowen::testing {

// Answers of `examinees` simulated examinees to `items`, one record of one
// byte per item each: abilities drawn from a standard normal distribution,
// multiple-choice items answered right with a logistic probability that
// falls with the item's place in the list, other options chosen evenly;
// scale items answered with a higher option the higher the ability. The same
// seed gives the same bytes.
std::string simulateAnswers(const std::vector<ItemPlan>& items, int examinees, unsigned seed);

// The same simulation with the ability each examinee was drawn with.
struct SimulatedExaminees {
  std::string answers;
  std::vector<double> abilities;
};
SimulatedExaminees simulateExaminees(const std::vector<ItemPlan>& items, int examinees, unsigned seed);

// A small mixed test: `multipleChoice` items of four options and `scale`
// items of four options, for `examinees` examinees.
ProjectPlan mixedProject(int multipleChoice, int scale, int examinees, const std::string& base);

}  // namespace marlowen::testing
