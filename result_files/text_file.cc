/*
 * Both writers share one path through AtomicFile: the bytes go to its stream, and the result of
 * the commit is what the caller gets.
 */
#include "result_files/text_file.h"

#include "project/atomic_file.h"

namespace marlowen {

bool writeTextFile(const std::string& path, const std::string& text) { return writeBinaryFile(path, text); }

bool writeBinaryFile(const std::string& path, const std::string& bytes) {
  AtomicFile file(path, /*startFromTarget=*/false);
  file.stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file.commit();
}

}  // namespace marlowen
