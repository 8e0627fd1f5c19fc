#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A chart as plain data: what to draw, not how. The chart painter lays it
// out and draws it on any paint device; marlowen-report describes a
// project's plots this way.
namespace marlowen {

enum class Dash { solid, dashed, dotted, dashDot, dashDotDot };
enum class Marker { none, circle, square, triangleUp, diamond, triangleDown };

struct SeriesStyle {
  std::uint32_t colour = 0x000000;  // 0xRRGGBB
  double lineWidth = 1.5;           // in the painter's pixels; 0: no line
  Dash dash = Dash::solid;
  Marker marker = Marker::none;     // the shape drawn at each marker point
};

// One legend entry (its name may break into lines at "\n"), which shows the
// style's line and marker: a line through
// the points (x, y) and a marker at each point (pointX, pointY). Either may
// be empty; a series with neither is an entry of the legend only. A point
// whose coordinates are not both finite is left out, and a line breaks there.
// Markers may differ in size: `pointArea` gives each its area relative to the
// full size (1); a marker of area 0 is not drawn. Empty: all of full size.
struct Series {
  std::string name;
  SeriesStyle style;
  std::vector<double> x, y;            // the line, as long as each other
  std::vector<double> pointX, pointY;  // the markers, as long as each other
  std::vector<double> pointArea = {};  // empty, or as long as pointX
};

// A shaded band between `lower` and `upper` over `x` (all three as long).
struct Band {
  std::string name;
  std::uint32_t colour = 0x000000;
  std::vector<double> x, lower, upper;
};

// An axis covers the data, and at least `low` and `high` where given (a
// probability axis from 0 to 1, say).
struct Axis {
  std::string label;
  std::optional<double> low, high;
};

struct Chart {
  std::string title;
  std::string subtitle;
  Axis x, y;
  std::vector<Band> bands;    // drawn first, under the series
  std::vector<Series> series;
  // Values on the horizontal axis to mark (reference values), with the name
  // of their legend entry (which may break into lines at "\n").
  std::vector<double> xMarks;
  std::string xMarksName;
};

}  // namespace marlowen
