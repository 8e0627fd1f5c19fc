#pragma once

#include <string>
#include <vector>

namespace marlowen {

enum class MessageIcon { information, stop };

// The four option texts as the options dialog shows and returns them.
struct OptionTexts {
  std::string displayCount;
  std::string smoothing;
  std::string lowerLimit;
  std::string upperLimit;
};

// What the options dialog returns: the texts as the user left them, the two
// check boxes, and whether the dialog was cancelled.
struct OptionsAnswer {
  OptionTexts texts;
  bool inputScores = false;
  bool monotone = false;
  bool cancelled = false;
};

// Everything the batch run needs from the user. The desktop window, the
// command-line program and the tests each provide it. Every message box is
// modal: the call returns when the user has answered.
class RunInterface {
 public:
  virtual ~RunInterface() = default;

  // Shows the list-file dialog ("AnalyzeFile", OK button "Open") with a file
  // type filter and a proposed file name. Returns the chosen path, or an empty
  // path when the user cancelled.
  virtual std::string chooseListFile(const std::string& filterDescription,
                                     const std::string& filterPattern,
                                     const std::string& proposedName) = 0;

  // Shows the retry dialog ("NewFile", OK button "OK", all files). Returns the
  // chosen path, or an empty path when the user cancelled.
  virtual std::string chooseFileAgain() = 0;

  // Moves the progress bar to `position`, 0..100.
  virtual void setProgress(int position) = 0;

  // Clears the file box, then shows `path` in it.
  virtual void showProjectPath(const std::string& path) = 0;

  // Asks a Retry/Cancel question. Returns true for Retry.
  virtual bool askRetry(const std::string& text, const std::string& caption,
                        MessageIcon icon) = 0;

  // The retry question with `detail` beside its `text`: where the file was
  // looked for, and which line of the list file named it. A window shows
  // the question's text alone (askRetry); a terminal adds the detail.
  virtual bool askRetryWithDetail(const std::string& text, const std::string& /*detail*/,
                                  const std::string& caption, MessageIcon icon) {
    return askRetry(text, caption, icon);
  }

  // Told once the work on the project `projectPath` is done, with the result
  // files it wrote (the project file itself not among them) and whether the
  // project file holds analysis results (a report can be made of it), so
  // that a program can name them after the end notice. Does nothing by
  // default.
  virtual void projectDone(const std::string& /*projectPath*/, const std::vector<std::string>& /*resultFiles*/,
                           bool /*holdsResults*/) {}

  // Shows the error notice: OK button, caption "Error", stop icon.
  virtual void showError(const std::string& text) = 0;

  // Asks a Yes/No question with the information icon. Returns true for Yes.
  virtual bool askYesNo(const std::string& text, const std::string& caption) = 0;

  // Shows a notice with an OK button and the information icon.
  virtual void showNotice(const std::string& text, const std::string& caption) = 0;

  // Shows the options dialog filled with `defaults` and returns what the user
  // left in it.
  virtual OptionsAnswer askOptions(const OptionTexts& defaults) = 0;

  // Whether the relative names of the chosen list file (its project paths,
  // and the base names stored in those projects) are taken from the list
  // file's folder, as a window's file dialog makes them, rather than from the
  // current directory. The current directory by default.
  virtual bool namesFromListFolder() const { return false; }

  // Called between the steps of a project and during long passes over the
  // response data, so that a window can repaint itself. It must not start any
  // other work. Does nothing by default.
  virtual void keepResponsive() {}
};

}  // namespace marlowen
