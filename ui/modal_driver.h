#pragma once

#include <QMessageBox>
#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <vector>

namespace marlowen {

// Answers the modal windows that a blocking call opens, as a user would, for
// the widget tests and the screenshot program. Queue the steps and start the
// driver before the blocking call: every 10 ms it looks for an active modal
// window it has not acted on yet, and gives it to the next step.
// A modal window that appears when no step is left, or that a step left
// open for more than five seconds, is recorded in `unexpected` and closed,
// so that a test fails instead of waiting forever.
class ModalDriver {
 public:
  using Step = std::function<void(QWidget& modal)>;

  ModalDriver();

  // Queues `step` for the next new modal window.
  void then(Step step) { steps_.push_back(std::move(step)); }
  void start() { timer_.start(); }
  // Whether every queued step has run.
  bool done() const { return steps_.empty(); }

  // "caption: text" of every message box met, in order, and the window
  // title of every other modal window.
  QStringList seen;
  QStringList unexpected;

 private:
  void poll();

  QTimer timer_;
  std::deque<Step> steps_;
  // The modal windows acted on, with the time since; a window that closes
  // drops out by itself. A modal window that comes back to the top when a
  // window it opened closes is not new.
  struct Handled {
    QPointer<QWidget> window;
    QElapsedTimer since;
  };
  std::vector<Handled> handled_;
};

// Presses `button` of the message box `modal`; does nothing when `modal` is
// not a message box with that button.
void pressMessageButton(QWidget& modal, QMessageBox::StandardButton button);

// Chooses `path` in the file dialog `modal` and accepts it, or cancels the
// dialog when `path` is empty.
void chooseInFileDialog(QWidget& modal, const QString& path);

}  // namespace marlowen
