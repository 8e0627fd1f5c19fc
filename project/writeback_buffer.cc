#include "project/writeback_buffer.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace marlowen {

void queueForDisk(int descriptor, std::int64_t offset, std::int64_t length) {
#ifdef SYNC_FILE_RANGE_WRITE
  ::sync_file_range(descriptor, offset, length, SYNC_FILE_RANGE_WRITE);
#else
  (void)descriptor;
  (void)offset;
  (void)length;
#endif
}

std::streamsize WritebackBuffer::xsputn(const char* bytes, std::streamsize count) {
  const std::streamsize written = std::filebuf::xsputn(bytes, count);
  passed(written);
  return written;
}

WritebackBuffer::int_type WritebackBuffer::overflow(int_type byte) {
  // What the put area held goes to the file now (a count that xsputn may
  // have made already: a look too many is harmless).
  const std::int64_t held = pptr() - pbase();
  const int_type result = std::filebuf::overflow(byte);
  passed(held + 1);
  return result;
}

void WritebackBuffer::passed(std::int64_t bytes) {
  if (descriptor_ < 0) return;
  sinceCheck_ += bytes;
  if (sinceCheck_ < stretch_) return;
  sinceCheck_ = 0;
  // The file's size is what reached it; the page being filled stays behind,
  // so that it is not written twice.
  struct stat status;
  if (::fstat(descriptor_, &status) != 0) return;
  constexpr std::int64_t page = 4096;
  const std::int64_t end = static_cast<std::int64_t>(status.st_size) / page * page;
  if (end <= queued_) return;
  queueForDisk(descriptor_, queued_, end - queued_);
  queued_ = end;
}

}  // namespace marlowen
