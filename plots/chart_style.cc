#include "plots/chart_style.h"

#include <array>

namespace marlowen {
namespace {

// Black is kept for the right answer, and yellow, the faintest on white, comes last.
constexpr std::array<std::uint32_t, 7> optionColours = {
    palette::blue,   palette::vermillion, palette::bluishGreen, palette::reddishPurple,
    palette::orange, palette::skyBlue,    palette::yellow,
};
// Five dashes and four markers: index % 5 and index % 4 pair differently for
// every index below 20.
constexpr std::array<Dash, 5> dashes = {Dash::solid, Dash::dashed, Dash::dotted, Dash::dashDot,
                                        Dash::dashDotDot};
constexpr std::array<Marker, 4> markers = {Marker::circle, Marker::square, Marker::triangleUp,
                                           Marker::diamond};

}  // namespace

SeriesStyle optionStyle(int index, bool rightAnswer) {
  const auto k = static_cast<std::size_t>(index);
  SeriesStyle style{optionColours[k % optionColours.size()], 1.8, dashes[k % dashes.size()],
                    markers[k % markers.size()]};
  if (rightAnswer) {
    style.colour = palette::black;
    style.lineWidth = 3.2;
    style.dash = Dash::solid;
  }
  return style;
}

SeriesStyle curveStyle() { return {palette::blue, 2.2, Dash::solid, Marker::none}; }

}  // namespace marlowen
