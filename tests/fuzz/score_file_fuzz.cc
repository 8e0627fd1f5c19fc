// The score file on any text, for any number of examinees: a score file is
// accepted with every score within the analysis' limits, or refused with no
// score left behind.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "project/score_file.h"
#include "project/score_limits.h"
#include "tests/fuzz/fuzz_bytes.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/project_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marlowen;
  using namespace marlowen::fuzzing;
  static const testing::TempDir dir;
  const std::string path = dir.file("scores.abi");

  FuzzBytes bytes(data, size);
  std::vector<float> scores(static_cast<std::size_t>(bytes.number(0, 64)), 1.0f);
  testing::writeFile(path, bytes.rest());
  if (readScoreFile(path, scores) == ScoreFileResult::ok) {
    fuzzCheck(std::ranges::all_of(scores, [](float score) { return scoreWithinLimits(score); }),
              "accepted scores lie within the limits");
  } else {
    fuzzCheck(std::ranges::all_of(scores, [](float score) { return score == 0.0f; }),
              "a refused score file leaves no score behind");
  }
  return 0;
}
