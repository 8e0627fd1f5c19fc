#pragma once

#include <optional>
#include <system_error>
#include <thread>

namespace marlowen {

// Runs `aside` on a second thread while `here` runs on the calling thread,
// when `worthAThread` is true, the machine has a second processor and a
// thread can be had; otherwise `aside` and then `here` on the calling thread.
// Returns once both have ended (also when `here` throws). The two must not
// write the same data, nor read what the other writes; `aside` must not
// throw.
template <typename Here, typename Aside>
void sideBySide(bool worthAThread, Here here, Aside aside) {
  std::optional<std::jthread> helper;
  if (worthAThread && std::thread::hardware_concurrency() >= 2) {
    try {
      helper.emplace(aside);
    } catch (const std::system_error&) {
    }
  }
  if (!helper) aside();
  here();
}

// From how many examinees (or keys) work split between two threads gains
// more than a thread costs.
inline constexpr int sideBySideFrom = 1 << 16;

}  // namespace marlowen
