#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace marlowen {

// Labels made to fit a record of `capacity` bytes, no two alike.
struct ShortLabels {
  std::vector<std::string> labels;  // one per full label, in the same order
  std::size_t shortened = 0;        // how many full labels did not fit (too long, or beyond ASCII)
};

// Fits every label of `full` (UTF-8) into `capacity` bytes (at least 2) of
// ASCII, so that no two of the results are the same, whatever the full
// labels are: an ASCII label that fits and is the first of its text stays as
// it is; one with other characters is spelt in ASCII (asciiTransliteration:
// "größe" gives "groesse"); one still longer loses its blanks and
// punctuation ("reason.16" gives "reason16") and is then cut; where a result
// would match a label already given, or nothing is left of it, its end
// becomes the smallest number from 1 that makes it new ("strongly agree" and
// "strongly disagree" give "strongl1", "strongl2"). Only labels that were
// shortened or repeat another are changed.
ShortLabels shortLabels(const std::vector<std::string>& full, std::size_t capacity);

// How labels were shortened, for the one warning that says so: `example`
// is one full label, `shortened` what it became.
std::string shorteningNote(std::size_t capacity, const std::string& example, const std::string& shortened);

}  // namespace marlowen
