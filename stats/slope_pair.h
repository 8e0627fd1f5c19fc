#pragma once

namespace marlowen {

// The two display points whose difference gives a slope at point j of a grid
// of d >= 3 points: two steps to each side inside the grid, one step next to
// its ends, and the end triple at the ends themselves.
struct SlopePair {
  int low;
  int high;
};

inline SlopePair slopePair(int j, int d) {
  if (j == 0) return {0, 2};
  if (j == d - 1) return {d - 3, d - 1};
  if (j == 1 || j == d - 2) return {j - 1, j + 1};
  return {j - 2, j + 2};
}

}  // namespace marlowen
