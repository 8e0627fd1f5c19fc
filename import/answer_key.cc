#include "import/answer_key.h"

#include "import/line_reader.h"
#include "import/text_fields.h"

namespace marlowen {
namespace {

bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Adds the codes of one line of a key to `key`.
void addCodes(AnswerKey& key, std::string_view line, const std::string& file, std::int64_t lineNumber,
              ImportProblems* problems) {
  for (std::size_t k = 0; k < line.size(); ++k) {
    if (isWhiteSpace(line[k])) continue;
    const TextPlace place{file, lineNumber, static_cast<std::int64_t>(k) + 1};
    if (holdsControlCharacter(line.substr(k, 1)) && problems) {
      problems->error(place, "the key holds the control character " + shownCode(line[k]));
    }
    // A control character is kept even when reported, so the codes after it stay with their items.
    key.codes.push_back(line[k]);
    key.places.push_back(place);
  }
  key.end = {file, lineNumber, static_cast<std::int64_t>(line.size()) + 1};
}

}  // namespace

AnswerKey keyFromText(std::string_view text, const std::string& optionName) {
  AnswerKey key;
  addCodes(key, text, optionName, 1, nullptr);
  return key;
}

AnswerKey readKeyFile(std::istream& in, const std::string& fileName, ImportProblems& problems) {
  AnswerKey key;
  // Stands for a file without lines; otherwise each call of addCodes moves the end on.
  key.end = {fileName, 1, 1};
  LineReader lines(in, fileName, problems);
  while (lines.next()) addCodes(key, lines.line(), fileName, lines.lineNumber(), &problems);
  return key;
}

}  // namespace marlowen
