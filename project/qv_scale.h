#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include "project/project_format.h"
#include "project/record_status.h"

namespace marlowen {

// The header record of a project file: titles, counts, the companion-file
// base name and the test-level results. A plain value; copies are independent.
class QVScale {
 public:
  static constexpr std::int32_t requiredMajor = 98;
  static constexpr std::int32_t requiredMinor = 316;
  static constexpr std::int32_t arrayLength = maxDisplayCount;
  static constexpr std::size_t titleCapacity = 80;
  static constexpr std::size_t extraTextCapacity = 5;

  using Curve = std::array<float, arrayLength>;
  using Reference = std::array<float, 5>;

  std::int32_t versionMajor = 0;
  std::int32_t versionMinor = 0;
  bool resultsPresent = false;
  std::string titleLine1 = std::string(titleCapacity, ' ');
  std::string titleLine2 = std::string(titleCapacity, ' ');
  std::int32_t subjectCount = 0;
  std::int32_t itemCount = 0;
  std::int32_t auxiliaryCount = 0;  // not used; kept as read
  std::int32_t optionTotal = 0;
  std::int32_t displayCount = 101;
  std::string extraText = std::string(extraTextCapacity, ' ');  // not used; kept as read
  std::string dataFileBase;
  float smoothing = 0.0f;
  Curve expectedTotalMilli{};
  Curve totalVarianceMilli{};
  Curve normalDensityValues{};
  Curve expectedScoreDensity{};
  Curve arcLengthDensity{};
  Curve normalPoints{};
  Curve expectedScorePoints{};
  Curve arcLengthPoints{};
  Reference normalReference{-1.64f, -0.67f, 0.0f, 0.67f, 1.64f};
  Reference expectedScoreReference{};
  Reference arcLengthReference{};
  std::array<float, 2 * arrayLength> testInformation{};

  // Reads the header record from `in`, which stands at its start, and leaves
  // `in` just behind it. Returns versionTooOld after reading only the two
  // version fields when the version is below 98.316, and endsEarly when the
  // stream ends inside the record.
  RecordStatus fileget(std::istream& in);

  // Writes the record at the position of `out`. Returns whether `out` took it.
  bool fileput(std::ostream& out) const;
};

}  // namespace marlowen
