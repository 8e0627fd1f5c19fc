#pragma once

#include <QGuiApplication>
#include <memory>

namespace marlowen {

// Creates the QGuiApplication that drawing text and images needs, unless one
// exists (then returns null). Chooses the offscreen platform when
// QT_QPA_PLATFORM is unset, so that no display is needed. The application
// lives as long as the returned pointer.
std::unique_ptr<QGuiApplication> startOffscreenGui();

}  // namespace marlowen
