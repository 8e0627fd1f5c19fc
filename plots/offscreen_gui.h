#pragma once

#include <QGuiApplication>
#include <memory>

namespace marlowen {

// Creates the QGuiApplication that drawing text and images needs, unless one
// exists (then returns null). Chooses the offscreen platform when
// QT_QPA_PLATFORM is unset, so that no display is needed, and keeps Qt's
// note about a missing XDG_RUNTIME_DIR off standard error (other messages
// pass). The application lives as long as the returned pointer.
std::unique_ptr<QGuiApplication> startOffscreenGui();

}  // namespace marlowen
