#pragma once

#include <cstddef>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>

namespace marlowen {

// A regular file mapped into memory, read only, as a stream buffer: any
// stream reads it as a file, and a reader that knows it (BlockBuffer) takes
// its bytes where they lie, without copying them. Pages are brought in as
// they are asked for (prefetch) and let go of behind the reader (release),
// so the process holds about what it reads at a time, however large the
// file. The file must not shrink while it is mapped: the system stops a
// process that touches a page cut off.
class MappedText : public std::streambuf {
 public:
  // Maps the file at `path`; null when it is no regular file, is empty or
  // cannot be opened or mapped (the caller reads it the usual way).
  static std::unique_ptr<MappedText> open(const std::string& path);
  ~MappedText() override;
  MappedText(const MappedText&) = delete;
  MappedText& operator=(const MappedText&) = delete;

  // The bytes not read yet through the stream.
  std::string_view unread() const { return {gptr(), static_cast<std::size_t>(egptr() - gptr())}; }

  // Brings the pages of `bytes` (a part of the file) in at once, without
  // waiting for each to be touched.
  void prefetch(std::string_view bytes) const;
  // Lets go of the pages wholly before `end` (a place in the file), which
  // will not be read again; they stay in the system's cache.
  void release(const char* end);

 protected:
  pos_type seekoff(off_type offset, std::ios_base::seekdir from, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

 private:
  MappedText(char* base, std::size_t size);

  char* base_;
  std::size_t size_;
  char* released_;  // the pages before this are let go of
};

}  // namespace marlowen
