/*
 * Simulates test answers and plans small projects. The free functions run one ExamineeSimulator,
 * whose generator carries on from examinee to examinee, so the bytes depend on the order and
 * number of draws: one draw more or less for an item shifts all that follow.
 */
#include "tests/support/synthetic_project.h"

#include <algorithm>
#include <cmath>

namespace marlowen::testing {

std::string simulateAnswers(const std::vector<ItemPlan>& items, int examinees, unsigned seed) {
  return simulateExaminees(items, examinees, seed).answers;
}

ExamineeSimulator::ExamineeSimulator(const std::vector<ItemPlan>& items, unsigned seed)
    : items_(items), random_(seed) {}

double ExamineeSimulator::next(std::string& answers) {
  const int itemCount = static_cast<int>(items_.size());
  const double theta = ability_(random_);
  for (int i = 0; i < itemCount; ++i) {
    const ItemPlan& item = items_[i];
    const int options = static_cast<int>(item.options.size());
    // Spreads difficulty evenly from -1.5 to 1.5: three items get -1.5, 0 and 1.5. A single item
    // gets 0, which avoids dividing by zero.
    const double difficulty = itemCount > 1 ? -1.5 + 3.0 * i / (itemCount - 1) : 0.0;
    int chosen = 0;
    if (item.type == 'M') {
      const double right = 1.0 / (1.0 + std::exp(-1.7 * (theta - difficulty)));
      if (uniform_(random_) < right || options < 2) {
        chosen = item.key;
      } else {
        chosen = static_cast<int>(uniform_(random_) * (options - 1));
        // Steps over the key, so only wrong options come up: with four options and key 1, draws 0,
        // 1, 2 become 0, 2, 3.
        if (chosen >= item.key) ++chosen;
      }
    } else {
      const double level = theta - difficulty + 0.8 * ability_(random_);
      // With four options, level 0 gives option 2, while -2.5 gives -1, clamped to 0.
      chosen = std::clamp(static_cast<int>(std::floor(level + options / 2.0)), 0, options - 1);
    }
    answers.push_back(options > 0 ? item.options[chosen].code : ' ');
  }
  return theta;
}

SimulatedExaminees simulateExaminees(const std::vector<ItemPlan>& items, int examinees, unsigned seed) {
  ExamineeSimulator simulator(items, seed);
  SimulatedExaminees simulated;
  // Widened before multiplying, so that the product cannot overflow int.
  simulated.answers.reserve(static_cast<std::size_t>(examinees) * items.size());
  for (int e = 0; e < examinees; ++e) simulated.abilities.push_back(simulator.next(simulated.answers));
  return simulated;
}

ProjectPlan mixedProject(int multipleChoice, int scale, int examinees, const std::string& base) {
  ProjectPlan plan;
  plan.subjectCount = examinees;
  plan.dataFileBase = base;
  plan.patternArrays = false;
  for (int i = 0; i < multipleChoice; ++i) plan.items.push_back(multipleChoiceItem(4, i % 4));
  for (int i = 0; i < scale; ++i) plan.items.push_back(scaleItem(4));
  return plan;
}

}  // namespace marlowen::testing
