#include "curves/logistic_quadratic.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace marlowen {
namespace {

// Position of the symmetric element (i, j) in a packed lower triangle.
std::size_t packedIndex(int i, int j) {
  if (i < j) std::swap(i, j);
  return static_cast<std::size_t>(i) * (i + 1) / 2 + j;
}

// Number of re-solves allowed after quadratic coefficients were pinned at 0.
constexpr int maxPinPasses = 5;
// Largest coefficient stored; there is no lower limit.
constexpr float coefficientLimit = 10.0f;

// The normal equations of the weighted least-squares fit of every option's
// log-odds against the most probable option at each display point. `curves`
// holds the item's curves option after option, `u` the scaled display values.
void assemble(int m, std::span<const int> curves, std::span<const float> u,
              std::span<float> matrix, std::span<float> rightSide) {
  const int d = static_cast<int>(u.size());
  std::vector<float> p(static_cast<std::size_t>(m));
  for (int j = 0; j < d; ++j) {
    int reference = 0;
    for (int k = 0; k < m; ++k) {
      p[k] = static_cast<float>(curves[static_cast<std::size_t>(k) * d + j] / 1000.0);
      if (p[k] > p[reference]) reference = k;
    }
    const double largest = p[reference];
    if (largest >= 1.0) continue;
    const float v[3] = {1.0f, u[j], static_cast<float>(static_cast<double>(u[j]) * u[j])};
    for (int k = 0; k < m; ++k) {
      if (k == reference || p[k] <= 0.0f) continue;
      const double pk = p[k];
      const double w = static_cast<float>(pk * (1.0 - pk));
      const double logOdds = static_cast<float>(std::log(pk / largest));
      for (int t = 0; t < 3; ++t) {
        const double gain = w * logOdds * v[t];
        float& own = rightSide[k + t * m];
        float& other = rightSide[reference + t * m];
        own = static_cast<float>(own + gain);
        other = static_cast<float>(other - gain);
      }
      for (int t = 0; t < 3; ++t) {
        for (int s = 0; s < 3; ++s) {
          const double gain = w * v[t] * v[s];
          if (s <= t) {
            float& own = matrix[packedIndex(k + t * m, k + s * m)];
            float& other = matrix[packedIndex(reference + t * m, reference + s * m)];
            own = static_cast<float>(own + gain);
            other = static_cast<float>(other + gain);
          }
          float& cross = matrix[packedIndex(k + t * m, reference + s * m)];
          cross = static_cast<float>(cross - gain);
        }
      }
    }
  }
}

// (a, b, c) of u = (x - location) / spread rewritten for x.
QuadCoefficients toDisplayScale(const QuadCoefficients& q, float location, float spread) {
  if (location == 0.0f && spread == 1.0f) return q;
  const double a = q[0], b = q[1], c = q[2];
  const double l = location, s = spread;
  return {static_cast<float>(a - b * l / s + c * l * l / (s * s)),
          static_cast<float>(b / s - 2.0 * c * l / (s * s)), static_cast<float>(c / (s * s))};
}

}  // namespace

std::optional<std::vector<QuadCoefficients>> fitLogisticQuadratic(const ItemView& item,
                                                                   const CurveTable<int>& smoothed,
                                                                   const FitScale& scale) {
  const float location = scale.location;
  const float spread = scale.spread;
  // A spread of zero (no spread in the expected scores) leaves u undefined.
  if (!(spread > 0.0f) || !std::isfinite(spread)) return std::nullopt;
  const int m = item.optionCount();
  // An item without options has no curve to fit.
  if (m == 0) return std::vector<QuadCoefficients>{};
  const int n = 3 * m;
  const int d = static_cast<int>(scale.values.size());
  assert(smoothed.displayCount() == d);
  const bool multipleChoice = item.multipleChoice();
  const int keyOption = item.key();

  std::vector<float> u(static_cast<std::size_t>(d));
  for (int j = 0; j < d; ++j) {
    u[j] = static_cast<float>((static_cast<double>(scale.values[j]) - location) / spread);
  }

  std::vector<float> savedMatrix(static_cast<std::size_t>(n) * (n + 1) / 2);
  std::vector<float> savedRight(static_cast<std::size_t>(n));
  assemble(m, smoothed.block(item.firstOption, static_cast<std::size_t>(m)), u, savedMatrix, savedRight);
  if (multipleChoice) {
    // The key option's parameters leave the equations: the other options are
    // fitted as log-odds against a key logit of 0, and the key keeps (0, 1, 0).
    const float keyValues[3] = {0.0f, 1.0f, 0.0f};
    for (int t = 0; t < 3; ++t) {
      pinParameter(n, keyOption + t * m, savedMatrix);
      savedRight[keyOption + t * m] = keyValues[t];
    }
  }

  std::vector<float> matrix;
  std::vector<float> solution;
  bool ridgeApplied = false;
  int pinPasses = 0;
  while (true) {
    matrix = savedMatrix;
    solution = savedRight;
    if (!solveSymmetricPacked(matrix, solution, n)) {
      if (ridgeApplied) return std::nullopt;
      ridgeApplied = true;
      for (int i = 0; i < n; ++i) {
        float& diagonal = savedMatrix[packedIndex(i, i)];
        diagonal = static_cast<float>(static_cast<double>(diagonal) + 0.01f);
      }
      continue;
    }
    // A logit that opens upwards makes the option likelier at both ends of the
    // scale; such a quadratic term is fixed at 0 and the system solved again.
    bool pinned = false;
    for (int k = 0; k < m; ++k) {
      if (solution[2 * m + k] > 0.0f) {
        pinParameter(n, 2 * m + k, savedMatrix);
        savedRight[2 * m + k] = 0.0f;
        pinned = true;
      }
    }
    if (!pinned || ++pinPasses > maxPinPasses) break;
  }

  std::vector<QuadCoefficients> coefficients(static_cast<std::size_t>(m));
  for (int k = 0; k < m; ++k) {
    QuadCoefficients q{solution[k], solution[m + k], solution[2 * m + k]};
    if (multipleChoice && k == keyOption) q = {0.0f, 1.0f, 0.0f};
    q = toDisplayScale(q, location, spread);
    for (int t = 0; t < 3; ++t) coefficients[k][t] = std::min(q[t], coefficientLimit);
  }
  return coefficients;
}

void pinParameter(int n, int i, std::span<float> packed) {
  for (int j = 0; j < n; ++j) packed[packedIndex(i, j)] = 0.0f;
  packed[packedIndex(i, i)] = 1.0f;
}

// Every value is a float rounded once per assignment from a double right side,
// so the last bits of the solution follow the classic single-precision
// routine: the row exchange is applied lazily (only the parts still needed),
// the pivot row is scaled by a stored reciprocal, and the exchanges are undone
// during the back substitution.
bool solveSymmetricPacked(std::span<float> packed, std::span<float> rightSide, int n) {
  auto a = [&packed](int i, int j) -> float& { return packed[packedIndex(i, j)]; };
  std::vector<float> aux(static_cast<std::size_t>(n));
  std::vector<int> exchange(static_cast<std::size_t>(n));

  float pivotSize = 0.0f;
  int pivot = 0;
  for (int i = 0; i < n; ++i) {
    if (std::fabs(a(i, i)) > pivotSize) {
      pivotSize = std::fabs(a(i, i));
      pivot = i;
    }
  }
  const float tolerance = static_cast<float>(static_cast<double>(1e-7f) * pivotSize);

  for (int k = 0; k < n; ++k) {
    if (pivotSize == 0.0f || pivotSize < tolerance) return false;
    const float reciprocal = static_cast<float>(1.0 / a(pivot, pivot));
    const float scaledRight = static_cast<float>(static_cast<double>(reciprocal) * rightSide[pivot]);
    rightSide[pivot] = rightSide[k];
    rightSide[k] = scaledRight;
    if (k == n - 1) break;

    // Row k becomes the old pivot row, scaled; the old row k moves to the
    // pivot's place. Rows above k are already eliminated and stay as they are.
    for (int c = k + 1; c < n; ++c) {
      float element = 0.0f;
      if (c < pivot) {
        element = a(c, pivot);
        a(c, pivot) = a(k, c);
      } else if (c == pivot) {
        a(pivot, pivot) = a(k, k);
        element = a(k, pivot);
      } else {
        element = a(pivot, c);
        a(pivot, c) = a(k, c);
      }
      aux[c] = element;
      a(k, c) = static_cast<float>(static_cast<double>(reciprocal) * element);
    }
    exchange[k] = pivot;

    pivotSize = 0.0f;
    for (int i = k + 1; i < n; ++i) {
      const double factor = aux[i];
      for (int j = i; j < n; ++j) a(i, j) = static_cast<float>(a(i, j) - factor * a(k, j));
      if (std::fabs(a(i, i)) > pivotSize) {
        pivotSize = std::fabs(a(i, i));
        pivot = i;
      }
      rightSide[i] = static_cast<float>(rightSide[i] - factor * rightSide[k]);
    }
  }

  for (int k = n - 2; k >= 0; --k) {
    float value = rightSide[k];
    for (int c = k + 1; c < n; ++c) {
      value = static_cast<float>(value - static_cast<double>(a(k, c)) * rightSide[c]);
    }
    rightSide[k] = rightSide[exchange[k]];
    rightSide[exchange[k]] = value;
  }
  return true;
}

}  // namespace marlowen
