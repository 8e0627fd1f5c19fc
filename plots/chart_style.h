#pragma once

#include <cstdint>

#include "plots/chart.h"

// The look of the report's plots. Colours come from the palette of Okabe and
// Ito ("Color Universal Design", 2008), which stays distinguishable for the
// common kinds of colour blindness; each option also gets its own pairing of
// line dash and marker, so that up to 20 options stay apart in greyscale.
namespace marlowen {

namespace palette {
inline constexpr std::uint32_t black = 0x000000;
inline constexpr std::uint32_t orange = 0xE69F00;
inline constexpr std::uint32_t skyBlue = 0x56B4E9;
inline constexpr std::uint32_t bluishGreen = 0x009E73;
inline constexpr std::uint32_t yellow = 0xF0E442;
inline constexpr std::uint32_t blue = 0x0072B2;
inline constexpr std::uint32_t vermillion = 0xD55E00;
inline constexpr std::uint32_t reddishPurple = 0xCC79A7;
inline constexpr std::uint32_t grey = 0x767676;  // reference marks and legend notes
}  // namespace palette

// The style of option `index` (from 0) of an item: a palette colour, and a
// dash and marker whose pairing differs for every index below 20. The right
// answer of a multiple-choice item is drawn black, solid and thick.
SeriesStyle optionStyle(int index, bool rightAnswer);

// A single curve of a plot of its own (expected scores, information,
// densities).
SeriesStyle curveStyle();

// The colour of a band around a curve.
inline constexpr std::uint32_t bandColour = palette::skyBlue;

}  // namespace marlowen
