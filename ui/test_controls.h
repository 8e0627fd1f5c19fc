#pragma once

#include <gtest/gtest.h>

#include <QWidget>

namespace marlowen {

// The child of `window` of type W named `name`; a test failure, and null,
// when there is none.
template <typename W>
W* control(const QWidget& window, const char* name) {
  W* found = window.findChild<W*>(name);
  EXPECT_NE(found, nullptr) << name;
  return found;
}

}  // namespace marlowen
