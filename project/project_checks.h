#pragma once

#include <span>
#include <string>

#include "project/qv_items.h"
#include "project/qv_scale.h"

// Checks of the counts a project file declares, made before any array is sized
// or indexed with them. Each returns the text of the error notice, or an empty
// text when the record is sound.
namespace marlowen {

// Examinee, item and option counts not negative; display count within 1..101.
std::string checkHeaderCounts(const QVScale& header);

// `item` is item number `itemIndex` (from 0). Its option count lies within
// 0..20 and, for a multiple-choice item, its key is one of its options.
std::string checkItem(const QVItems& item, int itemIndex);

// The header's option total equals the sum of the items' option counts.
std::string checkOptionTotal(const QVScale& header, std::span<const QVItems> items);

}  // namespace marlowen
