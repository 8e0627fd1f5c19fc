/*
 * Builds the main window from dialog and menu templates and serves as the user interface of a
 * batch run. The commands in the menu start analyze or chooseResults; analyze hands this window to
 * runBatch, which calls back into the dialog, message and progress methods on the same thread.
 * Because the run blocks the event loop, the progress methods process pending events themselves.
 * `running_` spans the run and holds off a second run, the results command and closing;
 * `lastProject_`, set by showProjectPath, links the run to the results shown afterwards.
 */
#include "ui/marlowen_main.h"

#include <new>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTextEdit>
#include <filesystem>
#include <functional>

#include "app/batch_run.h"
#include "project/text_cut.h"
#include "ui/form_builder.h"
#include "ui/message_box.h"
#include "ui/results_window.h"
#include "ui/window_fonts.h"

namespace marlowen {
namespace {

// These ids must match those in the menu template: build gives up when one of them is not found
// there.
constexpr int analyzeEntry = 1000;
constexpr int exitEntry = 1001;
constexpr int resultsEntry = 1002;
constexpr int blurbMilliseconds = 10000;
// keepResponsive comes often in the passes over the response data; painting
// about 25 times a second is enough to look alive.
constexpr int repaintMilliseconds = 40;
const QColor blurbBackground(192, 192, 192);
const QString quivarelFolder = "C:\\Quivarel";

QString text(const std::string& value) { return QString::fromStdString(value); }

}  // namespace

std::unique_ptr<MarlowenMain> MarlowenMain::create(const ResourceSet& resources) {
  const DialogTemplate* form = resources.dialog("ID_MarlowenMain");
  const MenuTemplate* menu = resources.menu("ID_MarlowenMain_menu_1");
  // build uses just the first two templates. The other two are looked up here so that a window is
  // not handed out without the templates of the forms it holds.
  if (!form || !menu || !resources.dialog("ID_AnalyseForm") || !resources.dialog("ID_NewFileDialog")) {
    return nullptr;
  }
  std::unique_ptr<MarlowenMain> window(new MarlowenMain(resources));
  // The unique_ptr destroys a partly built window on failure, together with the child widgets made
  // so far.
  if (!window->build(*form, *menu)) return nullptr;
  return window;
}

MarlowenMain::MarlowenMain(const ResourceSet& resources)
    : analyseForm_(resources),
      newFileDialogs_{NewFileDialog(resources), NewFileDialog(resources)},
      listFileDialog_{"AnalyzeFile", "Open", quivarelFolder, {}, {}, {}},
      retryDialog_{"NewFile", "OK", quivarelFolder, "All Files", "*.*", {}},
      resultsDialog_{"Results", "Open", {}, "Project files", "*.qv", {}} {}

bool MarlowenMain::build(const DialogTemplate& form, const MenuTemplate& menu) {
  const MenuEntry* analyzeItem = menu.entry(analyzeEntry);
  const MenuEntry* exitItem = menu.entry(exitEntry);
  const MenuEntry* resultsItem = menu.entry(resultsEntry);
  // Checked before the table below is filled, as the loop dereferences these pointers.
  if (!analyzeItem || !exitItem || !resultsItem) return false;

  setObjectName("MarlowenMain");
  applyTemplateFont(*this, form);
  statusBar()->setSizeGripEnabled(true);

  struct Command {
    const MenuEntry* entry;
    QString helpText;
    std::function<void()> action;
  };
  // Exit leaves the event loop with code 1, whereas closing the window leaves it with 0 through
  // closeEvent.
  const Command commands[] = {
      {analyzeItem, "Analyze a Quivarel project", [this] { analyze(); }},
      {resultsItem, "Show the results of an analysed project", [this] { chooseResults(); }},
      {exitItem, "Terminate processing by Quivarel", [] { QCoreApplication::exit(1); }},
  };
  for (const Command& command : commands) {
    QAction* action = menuBar()->addAction(command.entry->text);
    // The id travels with the action, so an entry can be found again without relying on its text
    // or position.
    action->setData(command.entry->id);
    // The window shows the status tip of the highlighted entry in its
    // status bar.
    action->setStatusTip(command.helpText);
    // connect keeps its own copy of the function, so the local table may go at the end of build.
    // With `this` as context, the connection ends with the window.
    connect(action, &QAction::triggered, this, command.action);
  }

  auto* client = new QWidget(this);
  client->setAutoFillBackground(true);
  QPalette white = client->palette();
  white.setColor(QPalette::Window, Qt::white);
  client->setPalette(white);
  setCentralWidget(client);
  const FormControls controls = buildControls(*client, form);
  progressBar_ = controls.bind<QProgressBar>(112, "AnalysisProgressBar");
  auto* progressLabel = controls.bind<QLabel>(113, "AnalysisLabel");
  versionBox_ = controls.bind<QTextEdit>(115, "QuivarelBlurb2");
  warningBox_ = controls.bind<QTextEdit>(116, "QuivarelBlurb3");
  fileBox_ = controls.bind<QLineEdit>(119, "FileTextBox");
  auto* fileLabel = controls.bind<QLabel>(120, "FileLabel");
  // A control that is missing makes the whole build fail, so the other methods can use the
  // progress bar and file box without a null check.
  if (!progressBar_ || !progressLabel || !versionBox_ || !warningBox_ || !fileBox_ || !fileLabel) {
    return false;
  }

  progressBar_->setRange(0, 100);
  progressBar_->setValue(0);
  const std::pair<QTextEdit*, int> blurbs[] = {{versionBox_, 14}, {warningBox_, 10}};
  for (const auto& [box, points] : blurbs) {
    box->setFont(windowFont("Lucida Console", points));
    QPalette grey = box->palette();
    grey.setColor(QPalette::Base, blurbBackground);
    box->setPalette(grey);
  }
  // Longer paths are cut in the box alone: of a path of 100 characters it shows the first 80,
  // while `lastProject_` keeps all of it.
  fileBox_->setMaxLength(80);
  marlowen::setTabOrder({progressBar_, progressLabel, versionBox_.data(), warningBox_.data(), fileBox_, fileLabel});

  // With the window as parent the timer can be found by name among its children. It is still a
  // member: it is destroyed before the QObject base deletes its children and takes itself off that
  // list, so it is not deleted twice.
  blurbTimer_.setParent(this);
  blurbTimer_.setObjectName("BlurbTimer");
  blurbTimer_.setInterval(blurbMilliseconds);
  blurbTimer_.setSingleShot(false);
  connect(&blurbTimer_, &QTimer::timeout, this, [this] { removeBlurbs(); });
  blurbTimer_.start();

  placeWindow(*this, form, nullptr, QSize(0, menuBar()->sizeHint().height()));
  // Started here so that keepResponsive has a valid time to compare with even before the first
  // repaint.
  sinceRepaint_.start();
  return true;
}

// The members are QPointers, which turn null when their widget is deleted. The second and later
// ticks therefore delete null, which does nothing.
void MarlowenMain::removeBlurbs() {
  // Deleted widgets never paint again, so the boxes stay gone; later ticks
  // find nothing to do.
  delete versionBox_;
  delete warningBox_;
}

void MarlowenMain::analyze() {
  if (running_) return;
  // Set before the run, because its dialogs and repaints process events in the middle of this
  // call. closeEvent relies on it too, to keep the window alive while runBatch uses it.
  running_ = true;
  // Forgets the previous run's project, so a run that ends before reaching a project does not
  // offer old results.
  lastProject_.clear();
  RunOutcome outcome = RunOutcome::failed;
  try {
    outcome = runBatch(*this, settings_);
  } catch (const std::bad_alloc&) {
    // The run catches it around the list and each project; this is for the
    // dialogs before them. An exception must not cross Qt's event loop.
    setProgress(0);
    showError("Not enough memory to run the analysis");
  }
  // Cleared before the question and the results window, so that closing and the other commands
  // work again from here on.
  running_ = false;
  const bool finished = outcome == RunOutcome::finished || outcome == RunOutcome::finishedWithMissingFiles;
  if (finished && !lastProject_.empty() &&
      askYesNo("Show the results of " + messageExcerpt(lastProject_, listLineQuoteLimit) + "?", "Results")) {
    openResults(lastProject_);
  }
}

// After a run whose last project was /data/a/first.qv, the dialog is given "/data/a/" as its
// proposed name. A relative path is first made absolute against the current folder; before the
// first run the name is empty.
void MarlowenMain::chooseResults() {
  if (running_) return;
  // The dialog opens where the last run's project lies.
  resultsDialog_.proposedName =
      lastProject_.empty() ? QString() : text(std::filesystem::absolute(lastProject_).parent_path().string() + "/");
  const QString path = chooseExistingFile(this, resultsDialog_);
  if (!path.isEmpty()) openResults(path.toStdString());
}

ResultsWindow* MarlowenMain::openResults(const std::string& path) {
  std::string problem;
  // `problem` carries the reason when no window comes back. The window returned deletes itself on
  // closing, so callers must not hold on to the plain pointer.
  ResultsWindow* window = ResultsWindow::open(path, this, problem);
  if (!window) {
    showMessageBox(this, text(problem), "Results", QMessageBox::Ok, QMessageBox::Critical);
    return nullptr;
  }
  window->show();
  return window;
}

void MarlowenMain::closeEvent(QCloseEvent* event) {
  if (running_) {
    event->ignore();
    return;
  }
  event->accept();
  // Ends the event loop outright, so results windows that are still open do not keep the program
  // running.
  QCoreApplication::exit(0);
}

// The filter and proposed name change with the call, while caption, button text and start folder
// stay as the constructor set them. Cancelling gives an empty string.
std::string MarlowenMain::chooseListFile(const std::string& filterDescription,
                                         const std::string& filterPattern,
                                         const std::string& proposedName) {
  listFileDialog_.filterDescription = text(filterDescription);
  listFileDialog_.filterPattern = text(filterPattern);
  listFileDialog_.proposedName = text(proposedName);
  return chooseExistingFile(this, listFileDialog_).toStdString();
}

std::string MarlowenMain::chooseFileAgain() { return chooseExistingFile(this, retryDialog_).toStdString(); }

// Repaints at once, as the run holds this thread and the event loop would not get to paint until
// it ends. QProgressBar ignores positions outside 0 to 100.
void MarlowenMain::setProgress(int position) {
  progressBar_->setValue(position);
  repaintNow();
}

void MarlowenMain::showProjectPath(const std::string& path) {
  lastProject_ = path;
  fileBox_->clear();
  // insert adds at the cursor and respects the 80 character limit, so without the clear above the
  // new path would be joined to the old one and cut short.
  fileBox_->insert(text(path));
  repaintNow();
}

bool MarlowenMain::askRetry(const std::string& message, const std::string& caption, MessageIcon icon) {
  const QMessageBox::Icon shown = icon == MessageIcon::stop ? QMessageBox::Critical : QMessageBox::Information;
  return showMessageBox(this, text(message), text(caption), QMessageBox::Retry | QMessageBox::Cancel,
                        shown) == QMessageBox::Retry;
}

void MarlowenMain::showError(const std::string& message) {
  showMessageBox(this, text(message), "Error", QMessageBox::Ok, QMessageBox::Critical);
}

bool MarlowenMain::askYesNo(const std::string& message, const std::string& caption) {
  return showMessageBox(this, text(message), text(caption), QMessageBox::Yes | QMessageBox::No,
                        QMessageBox::Information) == QMessageBox::Yes;
}

void MarlowenMain::showNotice(const std::string& message, const std::string& caption) {
  showMessageBox(this, text(message), text(caption), QMessageBox::Ok, QMessageBox::Information);
}

// The form's fields serve as both input and output: the four texts are preset from `defaults` and
// read back after the dialog. The two check box states are not preset here. The texts are filled
// in even after a cancel, so callers must look at `cancelled` first.
OptionsAnswer MarlowenMain::askOptions(const OptionTexts& defaults) {
  analyseForm_.displayCountText = text(defaults.displayCount);
  analyseForm_.smoothingText = text(defaults.smoothing);
  analyseForm_.lowerLimitText = text(defaults.lowerLimit);
  analyseForm_.upperLimitText = text(defaults.upperLimit);
  OptionsAnswer answer;
  // A dialog that cannot be shown cannot be confirmed either.
  answer.cancelled = !analyseForm_.show(this) || analyseForm_.cancelled;
  answer.texts = {analyseForm_.displayCountText.toStdString(), analyseForm_.smoothingText.toStdString(),
                  analyseForm_.lowerLimitText.toStdString(), analyseForm_.upperLimitText.toStdString()};
  answer.inputScores = analyseForm_.inputScoresChecked;
  answer.monotone = analyseForm_.monotoneChecked;
  return answer;
}

void MarlowenMain::keepResponsive() {
  // At 15 ms since the last repaint this returns at once; from 40 ms on it repaints. setProgress
  // and showProjectPath restart the same clock, so a call soon after them costs little.
  if (sinceRepaint_.elapsed() >= repaintMilliseconds) repaintNow();
}

void MarlowenMain::repaintNow() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // Restarted after the events are handled, so the 40 ms count from the end of a repaint and slow
  // painting cannot take up all of the run's time.
  sinceRepaint_.restart();
}

}  // namespace marlowen
