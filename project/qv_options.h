#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "project/qv_scale.h"
#include "project/record_status.h"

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

  // Reads one option record from `in`, which stands at its start, and leaves
  // `in` just behind it. Returns endsEarly when the stream ends inside it.
  RecordStatus fileget(std::istream& in);

  // Writes the record at the position of `out`. Returns whether `out` took it.
  bool fileput(std::ostream& out) const;
};

}  // namespace marlowen
