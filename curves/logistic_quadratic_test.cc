#include "curves/logistic_quadratic.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/curve_rows.h"
#include "tests/support/item_records.h"

namespace marlowen {
namespace {

// ---- solveSymmetricPacked and pinParameter ----

using Dense = std::vector<std::vector<double>>;

std::vector<float> packLower(const Dense& a) {
  std::vector<float> packed;
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j <= i; ++j) packed.push_back(static_cast<float>(a[i][j]));
  }
  return packed;
}

// Gaussian elimination with partial pivoting in double precision.
std::vector<double> solveDense(Dense a, std::vector<double> b) {
  const std::size_t n = b.size();
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t best = k;
    for (std::size_t i = k + 1; i < n; ++i) {
      if (std::fabs(a[i][k]) > std::fabs(a[best][k])) best = i;
    }
    std::swap(a[k], a[best]);
    std::swap(b[k], b[best]);
    for (std::size_t i = k + 1; i < n; ++i) {
      const double f = a[i][k] / a[k][k];
      for (std::size_t j = k; j < n; ++j) a[i][j] -= f * a[k][j];
      b[i] -= f * b[k];
    }
  }
  std::vector<double> x(n);
  for (std::size_t k = n; k-- > 0;) {
    double s = b[k];
    for (std::size_t j = k + 1; j < n; ++j) s -= a[k][j] * x[j];
    x[k] = s / a[k][k];
  }
  return x;
}

TEST(SolveSymmetricPacked, SolvesSystemsThatNeedExchangesAndNegativePivots) {
  // Symmetric matrices whose largest diagonal moves about during the
  // elimination, some of them indefinite; entries are whole numbers so the
  // packed floats hold them exactly.
  unsigned state = 12345;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) % 19) - 9;
  };
  for (int n : {1, 2, 3, 5, 8, 12}) {
    for (int trial = 0; trial < 6; ++trial) {
      Dense a(n, std::vector<double>(n));
      for (int i = 0; i < n; ++i) {
        for (int j = 0; j <= i; ++j) a[i][j] = a[j][i] = next();
        a[i][i] += (trial % 2 == 0 ? 30 : (i % 2 == 0 ? 30 : -30)) + 3 * i * (trial % 3 == 0 ? -1 : 1);
      }
      std::vector<double> b(n);
      for (double& value : b) value = next();
      std::vector<float> packed = packLower(a);
      std::vector<float> right(b.begin(), b.end());
      ASSERT_TRUE(solveSymmetricPacked(packed, right, n)) << n << " " << trial;
      const std::vector<double> want = solveDense(a, b);
      for (int i = 0; i < n; ++i) EXPECT_NEAR(right[i], want[i], 1e-5 * (1 + std::fabs(want[i])));
    }
  }
}

TEST(SolveSymmetricPacked, StoresTheReciprocalOfThePivotAndUndoesTheExchange) {
  // [[3, 1], [1, 7]] x = (1, 1): the larger diagonal (7) is the first pivot,
  // so row 1 is eliminated first. Every step below is one float rounding.
  std::vector<float> packed{3, 1, 7};
  std::vector<float> right{1, 1};
  ASSERT_TRUE(solveSymmetricPacked(packed, right, 2));

  const float reciprocal = static_cast<float>(1.0 / 7.0);
  const float first = static_cast<float>(reciprocal * 1.0);  // scaled right side of the pivot row
  const float scaledElement = static_cast<float>(static_cast<double>(reciprocal) * 1.0);
  const float reducedDiagonal = static_cast<float>(3.0 - 1.0 * scaledElement);
  const float reducedRight = static_cast<float>(1.0 - 1.0 * first);
  const float secondReciprocal = static_cast<float>(1.0 / reducedDiagonal);
  const float x0 = static_cast<float>(static_cast<double>(secondReciprocal) * reducedRight);
  const float x1 = static_cast<float>(first - static_cast<double>(scaledElement) * x0);
  EXPECT_EQ(right[0], x0);
  EXPECT_EQ(right[1], x1);
  EXPECT_NEAR(x0, 0.3, 1e-7);
  EXPECT_NEAR(x1, 0.1, 1e-7);
}

TEST(SolveSymmetricPacked, FailsOnAPivotBelowTheToleranceOrZero) {
  struct Case {
    std::vector<float> packed;
    bool solvable;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0}, false},            // no pivot at all
      {{1, 1, 1}, false},            // singular: the second pivot is exactly 0
      {{1, 0, 1e-8f}, false},        // 1e-8 is below 1e-7 of the largest diagonal
      {{1, 0, 2e-7f}, true},         // just above the tolerance
      {{1e-10f, 0, 1e-10f}, true},   // the tolerance scales with the matrix
      {{-4, 0, 1e-8f}, false},       // the tolerance uses absolute values
      {{1, 0, -1e-6f}, true},        // a negative pivot is a pivot
  };
  for (const Case& c : cases) {
    std::vector<float> packed = c.packed;
    std::vector<float> right{1, 1};
    EXPECT_EQ(solveSymmetricPacked(packed, right, 2), c.solvable)
        << c.packed[0] << " " << c.packed[1] << " " << c.packed[2];
  }
  std::vector<float> none;
  EXPECT_TRUE(solveSymmetricPacked(none, none, 0));
}

TEST(PinParameter, ClearsRowAndColumnAndSetsTheDiagonalToOne) {
  // 3 x 3, packed lower triangle: (0,0) (1,0) (1,1) (2,0) (2,1) (2,2).
  std::vector<float> packed{1, 2, 3, 4, 5, 6};
  pinParameter(3, 1, packed);
  EXPECT_THAT(packed, ::testing::ElementsAre(1, 0, 1, 4, 0, 6));
  pinParameter(3, 2, packed);
  EXPECT_THAT(packed, ::testing::ElementsAre(1, 0, 1, 0, 0, 1));
}

// ---- fitLogisticQuadratic ----

struct Logit {
  double a, b, c;
  double at(double u) const { return a + b * u + c * u * u; }
};

std::vector<float> grid(int d, float low, float step) {
  std::vector<float> x(d);
  for (int j = 0; j < d; ++j) x[j] = low + step * j;
  return x;
}

// One item's option curves in thousandths, one row per option.
using Curves = std::vector<std::vector<int>>;

// Curves from option logits at u = (x - location) / scale.
Curves curvesOf(const std::vector<Logit>& logits, const std::vector<float>& x, double location = 0,
                double scale = 1) {
  Curves curves(logits.size(), std::vector<int>(x.size()));
  for (std::size_t j = 0; j < x.size(); ++j) {
    const double u = (x[j] - location) / scale;
    double sum = 0;
    for (const Logit& l : logits) sum += std::exp(l.at(u));
    for (std::size_t k = 0; k < logits.size(); ++k) {
      curves[k][j] = static_cast<int>(std::lround(1000 * std::exp(logits[k].at(u)) / sum));
    }
  }
  return curves;
}

struct Fit {
  std::vector<QuadCoefficients> coefficients;
  bool ok = false;
  QuadCoefficients at(int option) const { return coefficients[option]; }
};

// Fits the one item of type `type` with right answer `key` whose options have `curves`.
Fit fit(char type, int key, const Curves& curves, const std::vector<float>& x, float location = 0,
        float scale = 1) {
  testing::ItemRecords records;
  records.add(type, key, std::string(curves.size(), 'a'), std::vector<float>(curves.size(), 0.0f));
  const auto fitted =
      fitLogisticQuadratic(records.view()[0], testing::curveTableOf(curves), {x, location, scale});
  return fitted ? Fit{*fitted, true} : Fit{};
}

// The weighted least-squares solution of the log-odds equations in double
// precision, built equation by equation: for every display point the most
// probable option is the reference (`lowestWins` picks among equals), and
// every other option with a positive probability adds one equation. The key
// option of a multiple-choice item is left out of the unknowns (logit 0), as
// are the quadratic terms listed in `fixedAtZero`.
std::vector<Logit> referenceFit(const Curves& options, const std::vector<float>& x, int key,
                                bool lowestWins, std::vector<int> fixedAtZero = {}) {
  const int m = static_cast<int>(options.size());
  auto unknown = [&](int k, int t) {
    if (k == key) return false;
    if (t == 2 && std::find(fixedAtZero.begin(), fixedAtZero.end(), k) != fixedAtZero.end()) return false;
    return true;
  };
  std::vector<int> index(3 * m, -1);
  int n = 0;
  for (int t = 0; t < 3; ++t) {
    for (int k = 0; k < m; ++k) {
      if (unknown(k, t)) index[k + t * m] = n++;
    }
  }
  Dense a(n, std::vector<double>(n));
  std::vector<double> b(n);
  for (std::size_t j = 0; j < x.size(); ++j) {
    std::vector<double> p(m);
    int r = 0;
    for (int k = 0; k < m; ++k) {
      p[k] = options[k][j] / 1000.0;
      if (p[k] > p[r] || (!lowestWins && p[k] == p[r])) r = k;
    }
    if (p[r] >= 1) continue;
    const double v[3] = {1, x[j], static_cast<double>(x[j]) * x[j]};
    for (int k = 0; k < m; ++k) {
      if (k == r || p[k] <= 0) continue;
      const double w = p[k] * (1 - p[k]);
      const double l = std::log(p[k] / p[r]);
      std::vector<double> row(n);
      for (int t = 0; t < 3; ++t) {
        if (index[k + t * m] >= 0) row[index[k + t * m]] += v[t];
        if (index[r + t * m] >= 0) row[index[r + t * m]] -= v[t];
      }
      for (int i = 0; i < n; ++i) {
        b[i] += w * row[i] * l;
        for (int i2 = 0; i2 < n; ++i2) a[i][i2] += w * row[i] * row[i2];
      }
    }
  }
  const std::vector<double> solution = solveDense(a, b);
  std::vector<Logit> logits(m, Logit{0, 0, 0});
  for (int k = 0; k < m; ++k) {
    double* q[3] = {&logits[k].a, &logits[k].b, &logits[k].c};
    for (int t = 0; t < 3; ++t) {
      if (index[k + t * m] >= 0) *q[t] = solution[index[k + t * m]];
    }
  }
  return logits;
}

// referenceFit with the quadratic term of every option whose fit opens
// upwards fixed at 0, pass after pass, until no further option opens upwards.
std::vector<Logit> referenceFitWithPins(const Curves& options, const std::vector<float>& x,
                                        int key, bool lowestWins) {
  std::vector<int> fixedAtZero;
  while (true) {
    const std::vector<Logit> logits = referenceFit(options, x, key, lowestWins, fixedAtZero);
    const std::size_t before = fixedAtZero.size();
    for (int k = 0; k < static_cast<int>(logits.size()); ++k) {
      if (logits[k].c > 0) fixedAtZero.push_back(k);
    }
    if (fixedAtZero.size() == before) return logits;
  }
}

void expectNear(const std::array<float, 3>& got, const Logit& want, double tolerance) {
  EXPECT_NEAR(got[0], want.a, tolerance);
  EXPECT_NEAR(got[1], want.b, tolerance);
  EXPECT_NEAR(got[2], want.c, tolerance);
}

TEST(FitLogisticQuadratic, MultipleChoiceItemRecoversTheOtherOptionsAgainstTheKey) {
  const std::vector<float> x = grid(21, -2.5f, 0.25f);
  const std::vector<Logit> model{{0, 1, 0}, {-0.5, -0.3, -0.4}, {0.2, 0.5, -0.2}};
  const Curves curves = curvesOf(model, x);
  const Fit result = fit('M', 0, curves, x);
  ASSERT_TRUE(result.ok);

  EXPECT_EQ(result.at(0), (std::array<float, 3>{0, 1, 0}));
  // The fitted logits are log-odds against a key whose logit counts as 0.
  const std::vector<Logit> reference = referenceFit(curves, x, 0, true);
  for (int k = 1; k < 3; ++k) {
    expectNear(result.at(k), reference[k], 2e-4);
    expectNear(result.at(k), Logit{model[k].a, model[k].b - 1, model[k].c}, 0.02);
  }
}

TEST(FitLogisticQuadratic, KeyIsPinnedWhereverItStandsAndOnTheExpectedScoreScale) {
  // Expected scores x = 6 + 2u, exact in floats; the fit works on u.
  const std::vector<float> u = grid(17, -2.0f, 0.25f);
  std::vector<float> x(u.size());
  for (std::size_t j = 0; j < u.size(); ++j) x[j] = 6.0f + 2.0f * u[j];
  const std::vector<Logit> model{{0.3, -0.8, -0.1}, {0.1, 0.2, -0.3}, {0, 1, 0}, {-0.4, 0.6, -0.5}};
  const Curves curves = curvesOf(model, x, 6, 2);

  const Fit normal = fit('M', 2, curves, u);
  const Fit expected = fit('M', 2, curves, x, 6.0f, 2.0f);
  ASSERT_TRUE(normal.ok);
  ASSERT_TRUE(expected.ok);
  EXPECT_EQ(normal.at(2), (std::array<float, 3>{0, 1, 0}));
  EXPECT_EQ(expected.at(2), (std::array<float, 3>{-3.0f, 0.5f, 0}));

  // The same solution, written back for x = 6 + 2u.
  for (int k : {0, 1, 3}) {
    const std::array<float, 3> q = normal.at(k);
    const double a = q[0], b = q[1], c = q[2];
    const std::array<float, 3> onX = expected.at(k);
    EXPECT_NEAR(onX[0], a - b * 3 + c * 9, 1e-5) << k;
    EXPECT_NEAR(onX[1], b / 2 - 2 * c * 3 / 2, 1e-5) << k;
    EXPECT_NEAR(onX[2], c / 4, 1e-6) << k;
  }
}

TEST(FitLogisticQuadratic, KeyBackOnTheExpectedScoreScaleRoundsOnceFromDouble) {
  // A location and scale whose ratio is not exact in floats.
  const std::vector<float> x = grid(11, 3.0f, 0.7f);
  const Curves curves = curvesOf({{0, 1, 0}, {0.2, -0.5, -0.3}}, x, 6.3, 1.9);
  const Fit result = fit('M', 0, curves, x, 6.3f, 1.9f);
  ASSERT_TRUE(result.ok);
  const double l = 6.3f, s = 1.9f;
  EXPECT_EQ(result.at(0), (std::array<float, 3>{static_cast<float>(-l / s), static_cast<float>(1 / s), 0}));
}

TEST(FitLogisticQuadratic, UpwardOpeningQuadraticIsPinnedAtZero) {
  const std::vector<float> x = grid(21, -2.5f, 0.25f);
  const Curves curves = curvesOf({{0, 1, 0}, {-1.0, -0.2, 0.35}, {0.2, 0.5, -0.2}}, x);
  const std::vector<Logit> free = referenceFit(curves, x, 0, true);
  ASSERT_GT(free[1].c, 0.1) << "the fixture must open upwards";

  const Fit result = fit('M', 0, curves, x);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.at(1)[2], 0.0f);
  const std::vector<Logit> pinned = referenceFitWithPins(curves, x, 0, true);
  expectNear(result.at(1), pinned[1], 2e-4);
  expectNear(result.at(2), pinned[2], 2e-4);
}

TEST(FitLogisticQuadratic, AllPointsEnterAgainstTheLowestNumberedOfEqualLargestOptions) {
  // Hand-made curves: options 0 and 1 share the largest probability at some
  // points, option 2 is never chosen at others, and at x = 1.5 everybody
  // chooses option 1, so that point adds nothing (although option 3, off by
  // the rounding of the curves, is not at 0 there).
  const std::vector<float> x = grid(7, -1.5f, 0.5f);
  const Curves curves = {{400, 350, 300, 300, 250, 200, 0},
                          {400, 350, 300, 300, 380, 500, 1000},
                          {100, 0, 250, 200, 120, 100, 0},
                          {100, 300, 150, 200, 250, 200, 5}};

  const Fit result = fit('M', 3, curves, x);
  ASSERT_TRUE(result.ok);
  const std::vector<Logit> lowest = referenceFitWithPins(curves, x, 3, true);
  const std::vector<Logit> highest = referenceFitWithPins(curves, x, 3, false);
  double apart = 0;
  for (int k = 0; k < 3; ++k) {
    expectNear(result.at(k), lowest[k], 1e-4);
    apart += std::fabs(lowest[k].a - highest[k].a) + std::fabs(lowest[k].b - highest[k].b);
  }
  EXPECT_GT(apart, 0.05) << "the fixture must tell the two tie rules apart";
}

TEST(FitLogisticQuadratic, ScaleItemMatchesTheLogitDifferencesOfItsModel) {
  // Nothing is pinned: only differences between options are determined.
  const std::vector<float> x = grid(21, -2.5f, 0.25f);
  const std::vector<Logit> model{{0.5, -1.2, -0.3}, {0.4, 0.1, -0.4}, {-0.6, 1.1, -0.2}};
  const Fit result = fit('S', 0, curvesOf(model, x), x);
  ASSERT_TRUE(result.ok);
  for (int k = 1; k < 3; ++k) {
    const std::array<float, 3> q = result.at(k);
    const std::array<float, 3> base = result.at(0);
    EXPECT_NEAR(q[0] - base[0], model[k].a - model[0].a, 0.03);
    EXPECT_NEAR(q[1] - base[1], model[k].b - model[0].b, 0.03);
    EXPECT_NEAR(q[2] - base[2], model[k].c - model[0].c, 0.03);
  }
  for (int k = 0; k < 3; ++k) EXPECT_LE(result.at(k)[2], 0.0f);
}

TEST(FitLogisticQuadratic, ItemAnsweredIdenticallyByEverybodyTakesTheRidge) {
  // Option 1 everywhere: no display point adds an equation, the first solve
  // meets a zero pivot and the ridge makes the system solvable.
  const std::vector<float> x = grid(9, -2.0f, 0.5f);
  Curves curves(3, std::vector<int>(x.size(), 0));
  curves[1].assign(x.size(), 1000);

  const Fit multipleChoice = fit('M', 2, curves, x);
  ASSERT_TRUE(multipleChoice.ok);
  EXPECT_EQ(multipleChoice.at(0), (std::array<float, 3>{0, 0, 0}));
  EXPECT_EQ(multipleChoice.at(1), (std::array<float, 3>{0, 0, 0}));
  EXPECT_EQ(multipleChoice.at(2), (std::array<float, 3>{0, 1, 0}));

  const Fit scale = fit('S', 0, curves, x);
  ASSERT_TRUE(scale.ok);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(scale.at(k), (std::array<float, 3>{0, 0, 0}));
}

TEST(FitLogisticQuadratic, CoefficientsAboveTenAreStoredAsTenAndNoLowerLimit) {
  // Key (0, 1, 0) on u = (x - 1) / 0.05 is (-20, 20, 0) on x.
  const std::vector<float> x = grid(9, -2.0f, 0.5f);
  Curves curves(2, std::vector<int>(x.size(), 0));
  curves[1].assign(x.size(), 1000);
  const Fit result = fit('M', 0, curves, x, 1.0f, 0.05f);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.at(0), (std::array<float, 3>{-20.0f, 10.0f, 0}));
}

TEST(FitLogisticQuadratic, FailsWhenEvenTheRidgeCannotHelpOrTheScaleHasNoSpread) {
  const std::vector<float> x = grid(11, -2.5f, 0.5f);
  const Curves curves = curvesOf({{0, 1, 0}, {0.2, -0.5, -0.3}, {0.1, 0.4, -0.2}}, x);
  struct Case {
    float location, scale;
  };
  // u in the thousands makes the quadratic diagonal so large that the ridge
  // falls below the tolerance; a scale of 0 leaves u undefined.
  for (const Case& c : {Case{-1000.0f, 1.0f}, Case{0.0f, 0.0f}, Case{0.0f, -1.0f}}) {
    EXPECT_FALSE(fit('M', 0, curves, x, c.location, c.scale).ok) << c.location << " " << c.scale;
  }
}

}  // namespace
}  // namespace marlowen
