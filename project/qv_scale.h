#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace marlowen {

// Offset of the header record: behind the 17-byte identification text and
// its NUL byte, which no record writer ever touches.
inline constexpr std::int32_t firstRecordOffset = 18;

// The header record of a project file: titles, counts, the companion-file
// base name and the test-level results. A plain value; copies are independent.
class QVScale {
 public:
  static constexpr std::int32_t requiredMajor = 98;
  static constexpr std::int32_t requiredMinor = 316;
  static constexpr std::int32_t arrayLength = 101;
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

  // Reads the header record of `projectPath` starting at `position`. On
  // success moves `position` behind the record and returns true. Returns false,
  // leaving `position` alone, when the file cannot be opened for reading and
  // writing, when the version is below 98.316 (after reading the two version
  // fields) or when the file ends inside the record.
  bool fileget(const std::string& projectPath, std::int32_t& position);

  // Writes the record at `position` (at least 18) without truncating the
  // file. On success moves `position` behind what was written and returns true.
  bool fileput(const std::string& projectPath, std::int32_t& position) const;
};

}  // namespace marlowen
