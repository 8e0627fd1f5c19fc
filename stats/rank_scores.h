#pragma once

#include <span>

namespace marlowen {

// Places every examinee on the standard-normal scale by rank. Sorts the
// scores, raises each tied score but the first of its group by a reproducible
// random amount below half the smallest gap between distinct scores (the
// generator restarts from seed -n), sorts again, and gives the examinee of rank
// r among n the normal deviate of (r+1)/(n+1).
// Requires n = scores.size() >= 2 and the other spans of the same length.
// Outputs: the tie-broken scores in place, `scoreOrder` (examinee indices by
// ascending score), `normalScores` (by examinee) and `scoreQuantiles`, the
// scores at the 5, 25, 50, 75 and 95 percent positions (the smallest score
// where a position falls below the first examinee). Many examinees are
// ranked partly on a second thread, with the same results.
void rankScores(std::span<float> scores, std::span<int> scoreOrder,
                std::span<float> normalScores, std::span<float, 5> scoreQuantiles);

// The normal score rankScores gives the examinee of rank `rank` (from 0)
// among `n`: the normal deviate of (rank+1)/(n+1). Requires 0 <= rank < n.
float rankNormalScore(int rank, int n);

}  // namespace marlowen
