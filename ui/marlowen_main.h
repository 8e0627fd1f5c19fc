#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <array>
#include <memory>

#include "analysis/analysis_options.h"
#include "app/run_interface.h"
#include "ui/analyse_form.h"
#include "ui/file_open_dialog.h"
#include "ui/new_file_dialog.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QTextEdit;

namespace marlowen {

class ResultsWindow;

// The main window: the menu bar with "&Analyze", "&Results" and "E&xit",
// the progress bar, the path of the project being processed, and for ten
// seconds after start-up the version and warning boxes. It is the batch run's user
// interface: its file dialogs, message boxes and options dialog are modal,
// and the run stays on this window's thread, which repaints the window
// whenever the run reports progress or asks to stay responsive.
class MarlowenMain : public QMainWindow, public RunInterface {
 public:
  // Makes the window from template "ID_MarlowenMain" and menu
  // "ID_MarlowenMain_menu_1" without showing it. Returns nullptr when these,
  // or the templates of the options dialog and the New Data Information
  // form, are missing or lack a control or menu entry the window needs.
  // `resources` must outlive the window.
  static std::unique_ptr<MarlowenMain> create(const ResourceSet& resources);

  // The Analyze command: one batch run through this window. Ignored while a
  // run is under way. A run that finishes offers the results of its last
  // project.
  void analyze();

  // The Results command: asks for an analysed project file and shows its
  // results.
  void chooseResults();

  // Opens a results window for the project file at `path` and shows it;
  // when the file cannot be read or holds no results, says why in an error
  // box instead. Returns the window, which deletes itself when closed, or
  // null.
  ResultsWindow* openResults(const std::string& path);

  // The limits and counts the runs of this window use.
  const AnalysisSettings& settings() const { return settings_; }
  // The two New Data Information forms the window holds; no command shows
  // them.
  const std::array<NewFileDialog, 2>& newFileDialogs() const { return newFileDialogs_; }

  // The run interface, through this window's dialogs and message boxes
  // (every one modal to the whole program and in front), its progress bar
  // and its file box. askOptions counts an options dialog that cannot be
  // shown as cancelled.
  std::string chooseListFile(const std::string& filterDescription, const std::string& filterPattern,
                             const std::string& proposedName) override;
  std::string chooseFileAgain() override;
  void setProgress(int position) override;
  void showProjectPath(const std::string& path) override;
  bool askRetry(const std::string& text, const std::string& caption, MessageIcon icon) override;
  void showError(const std::string& text) override;
  bool askYesNo(const std::string& text, const std::string& caption) override;
  void showNotice(const std::string& text, const std::string& caption) override;
  OptionsAnswer askOptions(const OptionTexts& defaults) override;
  void keepResponsive() override;
  // A list file chosen in this window's dialog names its projects and their
  // files from its own folder.
  bool namesFromListFolder() const override { return true; }

 protected:
  // Closing the window ends the program with exit code 0; during a run the
  // window stays open.
  void closeEvent(QCloseEvent* event) override;

 private:
  explicit MarlowenMain(const ResourceSet& resources);
  bool build(const DialogTemplate& form, const MenuTemplate& menu);
  void removeBlurbs();
  // Handles pending paint and timer events, but no input, so that no other
  // command can start while the run waits.
  void repaintNow();

  AnalysisSettings settings_;
  AnalyseForm analyseForm_;
  std::array<NewFileDialog, 2> newFileDialogs_;
  FileOpenSetup listFileDialog_;
  FileOpenSetup retryDialog_;
  FileOpenSetup resultsDialog_;
  std::string lastProject_;  // the last project path the file box showed
  QProgressBar* progressBar_ = nullptr;
  QLineEdit* fileBox_ = nullptr;
  QPointer<QTextEdit> versionBox_;
  QPointer<QTextEdit> warningBox_;
  QTimer blurbTimer_;
  QElapsedTimer sinceRepaint_;
  bool running_ = false;
};

}  // namespace marlowen
