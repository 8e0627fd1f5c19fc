#include "import/short_labels.h"

#include <cassert>
#include <map>
#include <set>

#include "import/ascii_text.h"
#include "import/text_fields.h"

namespace marlowen {
namespace {

bool isLetterOrDigit(unsigned char byte) {
  return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

// An ASCII `label` without blanks and punctuation, cut to `capacity`; the
// label cut as it is when nothing but blanks and punctuation is in it.
std::string compacted(const std::string& label, std::size_t capacity) {
  std::string kept;
  for (char c : label) {
    if (isLetterOrDigit(static_cast<unsigned char>(c))) kept += c;
  }
  if (kept.empty()) kept = label;
  return std::string(fittedText(kept, capacity));
}

// `stem` cut so that `number` fits behind it.
std::string numbered(const std::string& stem, std::size_t number, std::size_t capacity) {
  const std::string digits = std::to_string(number);
  return std::string(fittedText(stem, capacity - digits.size())) + digits;
}

}  // namespace

ShortLabels shortLabels(const std::vector<std::string>& full, std::size_t capacity) {
  assert(capacity >= 2);
  ShortLabels result;
  result.labels.resize(full.size());
  std::set<std::string> taken;
  // Labels that fit keep their text, the first of each text at least.
  std::vector<bool> settled(full.size(), false);
  for (std::size_t k = 0; k < full.size(); ++k) {
    if (full[k].size() <= capacity && isAscii(full[k]) && taken.insert(full[k]).second) {
      result.labels[k] = full[k];
      settled[k] = true;
    }
  }
  // The others: in ASCII, compacted where too long; where that is taken or
  // shared by several, or nothing is left of it, numbered.
  std::map<std::string, std::size_t> candidates;
  for (std::size_t k = 0; k < full.size(); ++k) {
    if (settled[k]) continue;
    const bool fits = full[k].size() <= capacity && isAscii(full[k]);
    if (!fits) ++result.shortened;
    const std::string ascii = fits ? full[k] : asciiTransliteration(full[k]);
    result.labels[k] = ascii.size() <= capacity && (fits || !ascii.empty()) ? ascii : compacted(ascii, capacity);
    ++candidates[result.labels[k]];
  }
  std::map<std::string, std::size_t> nextNumber;
  for (std::size_t k = 0; k < full.size(); ++k) {
    if (settled[k]) continue;
    const std::string stem = result.labels[k];
    const bool nothingLeft = stem.empty() && !full[k].empty();
    if (!nothingLeft && candidates[stem] == 1 && taken.insert(stem).second) continue;
    std::size_t& number = nextNumber.try_emplace(stem, 1).first->second;
    std::string label;
    do {
      label = numbered(stem, number++, capacity);
    } while (!taken.insert(label).second);
    result.labels[k] = label;
  }
  return result;
}

std::string shorteningNote(std::size_t capacity, const std::string& example, const std::string& shortened) {
  return "shortened to the " + std::to_string(capacity) + " characters a project holds (" + shownText(example) +
         " became " + shownText(shortened) +
         "): " + (isAscii(example) ? "" : "letters beyond ASCII spelt in ASCII (\"ü\" as \"ue\", \"é\" as \"e\"), ") +
         "blanks and punctuation dropped, then cut, with a number at the end where two would be the same";
}

}  // namespace marlowen
