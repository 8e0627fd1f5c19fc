// Gives every test of the plots one QGuiApplication on the offscreen
// platform, which needs no display.
#include <gtest/gtest.h>

#include "plots/offscreen_gui.h"

namespace {

class GuiApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { application_ = marlowen::startOffscreenGui(); }
  void TearDown() override { application_.reset(); }

 private:
  std::unique_ptr<QGuiApplication> application_;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new GuiApplicationEnvironment);

}  // namespace
