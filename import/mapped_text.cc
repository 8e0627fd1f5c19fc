#include "import/mapped_text.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <system_error>

namespace marlowen {
namespace {

constexpr std::uintptr_t pageSize = 4096;

const char* pageDown(const char* at) {
  return reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(at) / pageSize * pageSize);
}

// Moves `brought` up to `to`, never down (the reader and the thread both move it).
void raise(std::atomic<std::size_t>& brought, std::size_t to) {
  std::size_t now = brought.load(std::memory_order_relaxed);
  while (now < to && !brought.compare_exchange_weak(now, to, std::memory_order_release)) {
  }
}

// Brings the pages of `bytes` in at once; where the system cannot, each
// page comes in when first touched.
void populate(std::string_view bytes) {
#ifdef MADV_POPULATE_READ
  const char* first = pageDown(bytes.data());
  ::madvise(const_cast<char*>(first), static_cast<std::size_t>(bytes.data() + bytes.size() - first),
            MADV_POPULATE_READ);
#else
  (void)bytes;
#endif
}

// The mappings a bus error may hit: a page of a mapped file beyond its end
// raises SIGBUS, which would end the program. Slots are taken and given back
// by the mappings' owners; the handler only reads them.
struct GuardedMapping {
  std::atomic<char*> base{nullptr};  // null: the slot is free
  std::atomic<std::size_t> size{0};
  std::atomic<std::atomic<bool>*> cutShort{nullptr};
};
std::array<GuardedMapping, 16> guarded;
struct sigaction otherBusAction;

// Puts zero pages in place of the rest of the mapping a bus error hit and
// marks it cut short; the faulting read then goes on and reads zeros. A bus
// error elsewhere is left to what handled it before: the handler steps
// aside and the fault comes again. Only async-signal-safe calls.
void onBusError(int signal, siginfo_t* info, void* context) {
  char* const address = static_cast<char*>(info->si_addr);
  for (GuardedMapping& slot : guarded) {
    char* const base = slot.base.load(std::memory_order_acquire);
    const std::size_t size = slot.size.load(std::memory_order_acquire);
    if (base == nullptr || address < base || address >= base + size) continue;
    char* const from = const_cast<char*>(pageDown(address));
    if (::mmap(from, static_cast<std::size_t>(base + size - from), PROT_READ,
               MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED) {
      break;
    }
    slot.cutShort.load(std::memory_order_acquire)->store(true, std::memory_order_release);
    return;
  }
  if ((otherBusAction.sa_flags & SA_SIGINFO) && otherBusAction.sa_sigaction != nullptr) {
    otherBusAction.sa_sigaction(signal, info, context);
  } else if (otherBusAction.sa_handler != SIG_DFL && otherBusAction.sa_handler != SIG_IGN) {
    otherBusAction.sa_handler(signal);
  } else {
    ::sigaction(SIGBUS, &otherBusAction, nullptr);  // the fault comes again, handled as before
  }
}

// Watches `[base, base + size)` for bus errors, marking `cutShort` on one.
// False when every slot is taken (the caller then reads the file the usual
// way).
bool guard(char* base, std::size_t size, std::atomic<bool>& cutShort) {
  static std::once_flag installed;
  std::call_once(installed, [] {
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &otherBusAction);
  });
  static std::mutex taking;
  const std::lock_guard lock(taking);
  for (GuardedMapping& slot : guarded) {
    if (slot.base.load(std::memory_order_relaxed) != nullptr) continue;
    slot.size.store(size, std::memory_order_release);
    slot.cutShort.store(&cutShort, std::memory_order_release);
    slot.base.store(base, std::memory_order_release);
    return true;
  }
  return false;
}

void unguard(char* base) {
  for (GuardedMapping& slot : guarded) {
    char* expected = base;
    if (slot.base.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel)) return;
  }
}

}  // namespace

std::unique_ptr<MappedText> MappedText::open(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  struct stat status;
  void* base = MAP_FAILED;
  std::size_t size = 0;
  if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    size = static_cast<std::size_t>(status.st_size);
    base = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
  }
  ::close(descriptor);  // the mapping holds the file
  if (base == MAP_FAILED) return nullptr;
  ::madvise(base, size, MADV_SEQUENTIAL);
  std::unique_ptr<MappedText> text(new MappedText(static_cast<char*>(base), size));
  if (!guard(text->base_, size, text->cutShort_)) return nullptr;
  return text;
}

MappedText::MappedText(char* base, std::size_t size) : base_(base), size_(size), released_(base) {
  setg(base_, base_, base_ + size_);
}

MappedText::~MappedText() {
  if (helper_.joinable()) {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    helper_.join();
  }
  unguard(base_);
  ::munmap(base_, size_);
}

void MappedText::prefetch(std::string_view bytes) {
  const auto end = static_cast<std::size_t>(bytes.data() + bytes.size() - base_);
  if (brought_.load(std::memory_order_acquire) < end) {
    // The thread is behind: it skips what the reader brought in (and let go
    // of since), so that it does not bring it back.
    populate(bytes);
    raise(brought_, end);
  }
  {
    const std::lock_guard lock(mutex_);
    wanted_ = std::min(size_, end + readAheadBytes);
  }
  changed_.notify_one();
  if (helper_.joinable() || alone_) return;
  try {
    helper_ = std::thread([this] { readAhead(); });
  } catch (const std::system_error&) {
    alone_ = true;  // no thread to be had: the reader brings its pages in itself
  }
}

void MappedText::readAhead() {
  constexpr std::size_t step = std::size_t{1} << 20;
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || brought_.load(std::memory_order_relaxed) < wanted_; });
    if (stopping_) return;
    const std::size_t from = brought_.load(std::memory_order_relaxed);
    const std::size_t to = std::min(wanted_, from + step);
    lock.unlock();
    populate(std::string_view(base_ + from, to - from));
    raise(brought_, to);
    lock.lock();
  }
}

void MappedText::release(const char* end) {
  const char* until = pageDown(end);
  if (until <= released_) return;
  ::madvise(released_, static_cast<std::size_t>(until - released_), MADV_DONTNEED);
  released_ = const_cast<char*>(until);
}

MappedText::pos_type MappedText::seekoff(off_type offset, std::ios_base::seekdir from, std::ios_base::openmode which) {
  if (!(which & std::ios_base::in)) return pos_type(off_type(-1));
  const off_type origin = from == std::ios_base::beg   ? 0
                          : from == std::ios_base::cur ? gptr() - base_
                                                       : static_cast<off_type>(size_);
  return seekpos(pos_type(origin + offset), which);
}

MappedText::pos_type MappedText::seekpos(pos_type position, std::ios_base::openmode which) {
  const off_type at = position;
  if (!(which & std::ios_base::in) || at < 0 || at > static_cast<off_type>(size_)) return pos_type(off_type(-1));
  setg(base_, base_ + at, base_ + size_);
  return position;
}

}  // namespace marlowen
