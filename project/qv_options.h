#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "project/qv_scale.h"

namespace marlowen {

// One option record: the answer byte that selects the option, its score, and
// its curves and fitted coefficients.
class QVOptions {
 public:
  static constexpr std::size_t labelCapacity = 8;

  std::string label = std::string(labelCapacity, ' ');
  char code = '0';            // answer byte that chooses this option; case matters
  std::int32_t optionAux = 0;  // not used; kept as read
  float weight = 0.0f;         // score earned by choosing the option
  std::array<std::int32_t, QVScale::arrayLength> curve{};        // smoothed, thousandths
  std::array<std::int32_t, QVScale::arrayLength> binnedCurve{};  // binned, thousandths
  std::array<float, 6> quadCoefficients{};  // a, b, c: normal scale, then expected-score scale

  // Reads one option record at `position` (> 0). On success moves `position`
  // behind it and returns true; false when the file cannot be opened or ends
  // inside the record.
  bool fileget(const std::string& projectPath, std::int32_t& position);

  // Writes the record at `position` (at least 18) and moves `position` behind it.
  bool fileput(const std::string& projectPath, std::int32_t& position) const;
};

}  // namespace marlowen
