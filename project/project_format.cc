/*
 * Tests a stream's opening bytes against the identification text of project files.
 */
#include "project/project_format.h"

namespace marlowen {

bool hasIdentificationText(std::istream& in) {
  char start[firstRecordOffset] = {};
  in.read(start, sizeof start);
  // A file of exactly 17 bytes still passes, since the byte after the text is not required.
  return in.gcount() >= magicLength && std::string_view(start, magicLength) == magicLine;
}

}  // namespace marlowen
