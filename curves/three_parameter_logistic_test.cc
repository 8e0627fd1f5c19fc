#include "curves/three_parameter_logistic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace marlowen {
namespace {

std::vector<float> evenGrid(int d, float low, float high) {
  std::vector<float> grid(d);
  for (int j = 0; j < d; ++j) grid[j] = low + (high - low) * j / (d - 1);
  return grid;
}

std::array<float, 3> fitKeyCurve(const std::vector<int>& curve, const std::vector<float>& grid) {
  return fitThreeParameterLogistic(curve, grid);
}

// 1000 * (c + (1 - c) / (1 + exp(-1.7 a (theta - b)))), rounded.
int threeParameter(double theta, double a, double b, double c) {
  return static_cast<int>(std::lround(1000 * (c + (1 - c) / (1 + std::exp(-1.7 * a * (theta - b))))));
}

TEST(ThreeParameterLogistic, AsymptoteFromTheLowestFifthAndLineThroughTheRest) {
  // 51 points: the first 10 give c; the curve is at exactly c there, so the
  // line through the linearised curve from point 10 on recovers a and b.
  const std::vector<float> grid = evenGrid(51, -2.5f, 2.5f);
  std::vector<int> curve(51);
  for (int j = 0; j < 51; ++j) curve[j] = j < 10 ? 200 : threeParameter(grid[j], 1.2, 0.3, 0.2);
  const std::array<float, 3> fitted = fitKeyCurve(curve, grid);
  EXPECT_NEAR(fitted[0], 1.2, 0.02);
  EXPECT_NEAR(fitted[1], 0.3, 0.01);
  EXPECT_NEAR(fitted[2], 0.2, 1e-7);

  // The asymptote is the mean of exactly the first ten values.
  curve[9] = 300;
  curve[10] = 900;
  EXPECT_NEAR(fitKeyCurve(curve, grid)[2], 0.21, 1e-7);
}

TEST(ThreeParameterLogistic, FewerThanFiveDisplayValuesHaveNoAsymptote) {
  const std::vector<float> grid = evenGrid(4, -1.5f, 1.5f);
  std::vector<int> curve(4);
  for (int j = 0; j < 4; ++j) curve[j] = threeParameter(grid[j], 0.8, -0.2, 0.0);
  const std::array<float, 3> fitted = fitKeyCurve(curve, grid);
  EXPECT_NEAR(fitted[0], 0.8, 0.01);
  EXPECT_NEAR(fitted[1], -0.2, 0.01);
  EXPECT_EQ(fitted[2], 0.0f);
}

TEST(ThreeParameterLogistic, OnlyValuesStrictlyInsideTheBandEnterTheLine) {
  // c = 0, so the band is (0.05, 0.95): 50 and 950 lie on its edges.
  const std::vector<float> grid = evenGrid(10, -2.25f, 2.25f);
  const std::vector<int> curve{0, 0, 50, 300, 600, 950, 950, 990, 1000, 1000};
  const std::array<float, 3> fitted = fitKeyCurve(curve, grid);
  const double y1 = std::log(0.3 / 0.7) / 1.7;
  const double y2 = std::log(0.6 / 0.4) / 1.7;
  const double a = (y2 - y1) / (grid[4] - grid[3]);
  EXPECT_NEAR(fitted[0], a, 1e-5);
  EXPECT_NEAR(fitted[1], grid[3] - y1 / a, 1e-5);
  EXPECT_EQ(fitted[2], 0.0f);
}

TEST(ThreeParameterLogistic, NoLineWithoutTwoDistinctPointsInTheBand) {
  const std::vector<float> grid = evenGrid(10, -2.25f, 2.25f);
  struct Case {
    std::vector<int> curve;
    float c;
  };
  for (const Case& k : {Case{{500, 500, 500, 500, 500, 500, 500, 500, 500, 500}, 0.5f},  // flat
                        Case{{0, 0, 0, 0, 0, 400, 1000, 1000, 1000, 1000}, 0.0f}}) {     // one point
    const std::array<float, 3> fitted = fitKeyCurve(k.curve, grid);
    EXPECT_EQ(fitted[0], 0.0f);
    EXPECT_EQ(fitted[1], 0.0f);
    EXPECT_NEAR(fitted[2], k.c, 1e-7);
  }
}

}  // namespace
}  // namespace marlowen
