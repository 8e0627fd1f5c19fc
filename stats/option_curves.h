#pragma once

#include <cstdint>
#include <span>

#include "project/project_items.h"
#include "stats/answer_counts.h"
#include "stats/curve_table.h"
#include "stats/kernel_weights.h"

namespace marlowen {

// Every option's characteristic curve at the display values, one row per
// option in project order, in thousandths.
struct OptionCurves {
  CurveTable<int> smoothed;  // kernel-smoothed
  CurveTable<int> binned;    // the proportions of each display bin
};

// Estimates the curves from `counts` (one bin per display value of `kernel`):
// the proportion of each bin's examinees who chose the option, and that
// proportion smoothed with `kernel`, both rescaled across the item's options
// to sum to about 1000 at each display value. With `monotoneRightAnswer`, the
// key option's smoothed curve of every multiple-choice item is made
// non-decreasing.
OptionCurves buildOptionCurves(const ProjectItems& items, const AnswerCounts& counts,
                               const KernelWeights& kernel, bool monotoneRightAnswer);

// The proportion of a bin's `size` examinees of whom `chosen` chose an
// option, on the scale 32000 (0 for an empty bin), as the binned curves start.
inline int binnedProportion(std::uint32_t chosen, std::uint32_t size) {
  // 64 bits: a bin of more than 67,108 examinees overflows count * 32000.
  return size == 0 ? 0 : static_cast<int>(std::int64_t{chosen} * 32000 / size);
}

// The rest of buildOptionCurves for one item, shared by every estimate of
// curves from binned proportions: `binned` holds one row per option of
// `item` (one value per display value of `kernel`, from binnedProportion)
// and is rescaled in place to thousandths; `smoothed` (as large) receives
// the kernel-smoothed curves, rescaled, and with `monotoneRightAnswer` the
// right answer of a multiple-choice item made non-decreasing.
void finishItemCurves(const ItemView& item, const KernelWeights& kernel, bool monotoneRightAnswer,
                      std::span<int> binned, std::span<int> smoothed);

}  // namespace marlowen
