#pragma once

#include <string>
#include <vector>

#include "plots/chart.h"

// A chart as the bytes of an image file. Each needs a QGuiApplication (see
// offscreen_gui.h); each call is independent of the others. Drawing a
// picture, Qt may hand large fills to its global thread pool and wait for
// them, unless the calling thread is one of that pool's. A picture that
// could not be drawn or encoded gives
// an empty text (no file of these kinds is empty); memory that runs out
// throws std::bad_alloc.
namespace marlowen {

// The size of a chart's SVG and PNG, in pixels.
inline constexpr int chartWidth = 960;
inline constexpr int chartHeight = 600;

// An SVG document of `chart`, chartWidth x chartHeight user units (pixels at
// 96 dots per inch), its text as SVG text.
std::string chartSvg(const Chart& chart);

// A PNG image of `chart`, chartWidth x chartHeight pixels, opaque.
std::string chartPng(const Chart& chart);

// A PDF document of `charts`, one A4 landscape page each in the given order,
// with `title` as the document's title.
std::string chartsPdf(const std::vector<const Chart*>& charts, const std::string& title);

}  // namespace marlowen
