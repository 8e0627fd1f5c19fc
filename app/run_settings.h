#pragma once

#include <cstdint>
#include <string_view>

namespace marlowen {

// The program-wide limits and identification text, and the counts of the
// current run and project. The limits are fixed; the batch run sets
// `displayCount` once per run and the other counts for every project, from the
// project header, before any array is sized with them.
struct RunSettings {
  static constexpr int maxDisplayCount = 101;
  static constexpr int maxOptionsPerItem = 20;
  static constexpr int maxNameLength = 300;   // list-file line, terminator included
  static constexpr int lineBufferSize = 301;
  static constexpr std::string_view magicLine = "Quivarel .qv file";
  static constexpr int magicLength = 17;

  std::uint32_t subjectCount = 0;
  std::uint32_t itemCount = 0;
  std::uint32_t optionTotal = 0;
  std::uint32_t displayCount = 0;
};

}  // namespace marlowen
