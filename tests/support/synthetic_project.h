#pragma once

#include <random>
#include <string>
#include <vector>

#include "tests/support/project_builder.h"

namespace marlowen::testing {

// Simulated examinees answering `items`, one after the other, one byte per
// item each: abilities drawn from a standard normal distribution,
// multiple-choice items answered right with a logistic probability that
// falls with the item's place in the list, other options chosen evenly;
// scale items answered with a higher option the higher the ability. The same
// seed gives the same bytes. The one model of simulated examinees for the
// tests and the benchmarks; keeps a reference to `items`.
class ExamineeSimulator {
 public:
  ExamineeSimulator(const std::vector<ItemPlan>& items, unsigned seed);

  // Appends the next examinee's answers to `answers`; returns the ability
  // they were drawn with.
  double next(std::string& answers);

 private:
  const std::vector<ItemPlan>& items_;
  std::mt19937 random_;
  std::normal_distribution<double> ability_;
  std::uniform_real_distribution<double> uniform_{0.0, 1.0};
};

// The answers of the first `examinees` examinees of ExamineeSimulator.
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
