#pragma once

namespace marlowen {

// The smallest probability that the examinee-level statistics (the
// cross-validated smoothing criterion, the trait estimates) give an answer.
// Stored curves are in thousandths and truncated, so a stored 0 stands for a
// probability somewhere in [0, 0.001); the floor is the middle of that
// interval. It keeps a log-likelihood finite when an examinee chose an option
// that the curves give (next to) no chance, while still costing such a choice
// about 7.6 log units.
inline constexpr double probabilityFloor = 0.0005;

}  // namespace marlowen
