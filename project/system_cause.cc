/*
 * Words an errno value, alone or after a path.
 */
#include "project/system_cause.h"

#include <cerrno>
#include <cstring>

namespace marlowen {

std::string systemCause(int error) {
  switch (error) {
    case 0:
      return "unknown cause";
    case ELOOP:
      return "a link is in the way";
    case EISDIR:
      return "a folder is in the way";
    default:
      // The returned string copies strerror's text, whose buffer a later call may overwrite.
      return std::strerror(error);
  }
}

std::string fileCauseLine(const std::string& path, int error) { return path + ": " + systemCause(error); }

}  // namespace marlowen
