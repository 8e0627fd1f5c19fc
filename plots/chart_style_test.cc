#include "plots/chart_style.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <utility>

namespace marlowen {
namespace {

// Greyscale keeps dashes and markers apart, not colours.
TEST(OptionStyle, TwentyOptionsDifferInDashAndMarker) {
  std::set<std::pair<Dash, Marker>> seen;
  for (int k = 0; k < 20; ++k) {
    const SeriesStyle style = optionStyle(k, false);
    EXPECT_TRUE(seen.emplace(style.dash, style.marker).second) << k;
    EXPECT_NE(style.colour, palette::black) << k;
  }
}

// Wherever the right answer stands among 20 options, no two options share
// colour, dash and marker.
TEST(OptionStyle, TwentyOptionsNeverShareALook) {
  for (int key = 0; key < 20; ++key) {
    std::set<std::tuple<std::uint32_t, Dash, Marker>> seen;
    for (int k = 0; k < 20; ++k) {
      const SeriesStyle style = optionStyle(k, k == key);
      EXPECT_TRUE(seen.emplace(style.colour, style.dash, style.marker).second) << key << " " << k;
    }
  }
}

TEST(OptionStyle, RightAnswerStandsOut) {
  for (int k = 0; k < 20; ++k) {
    const SeriesStyle key = optionStyle(k, true);
    EXPECT_EQ(key.colour, palette::black);
    EXPECT_EQ(key.dash, Dash::solid);
    EXPECT_GT(key.lineWidth, 1.5 * optionStyle(k, false).lineWidth);
  }
}

}  // namespace
}  // namespace marlowen
