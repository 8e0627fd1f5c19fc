#pragma once

#include <QGuiApplication>
#include <memory>

namespace marlowen {

// Keeps Qt's note about a missing XDG_RUNTIME_DIR off standard error from
// now on (other messages pass as before). Outside a login session (a batch
// job, a container, a shell as root) Qt notes that it picks a runtime
// folder of its own: nothing the user asked for, and nothing drawing needs.
// Call before the application object is made; calling again does nothing.
void quietRuntimeFolderNote();

// Creates the QGuiApplication that drawing text and images needs, unless one
// exists (then returns null). Chooses the offscreen platform when
// QT_QPA_PLATFORM is unset, so that no display is needed, and quiets the
// runtime folder note (see quietRuntimeFolderNote). The application lives as
// long as the returned pointer.
std::unique_ptr<QGuiApplication> startOffscreenGui();

}  // namespace marlowen
