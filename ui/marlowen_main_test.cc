// The main window driven through its real widgets: start-up state, menu
// help, the blurb timer, exit codes, and each run interface operation with
// the real dialogs and message boxes.
#include "ui/marlowen_main.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include "ui/application_class.h"
#include "ui/dialog_units.h"
#include "ui/modal_driver.h"
#include "ui/test_controls.h"

namespace marlowen {
namespace {

// Finds an entry by the id that build stored in the action's data. An unknown id records a failure
// and gives null, which a caller must not dereference.
QAction* menuEntry(const QMainWindow& window, int id) {
  for (QAction* action : window.menuBar()->actions()) {
    if (action->data().toInt() == id) return action;
  }
  ADD_FAILURE() << "no menu entry " << id;
  return nullptr;
}

// Gives each test a fresh main window and a driver that answers modal windows from a timer. Tests
// queue their answers first, then make the blocking call, and the checks after the test make sure
// that the answers were used and nothing else popped up.
class MainWindow : public ::testing::Test {
 protected:
  std::unique_ptr<MarlowenMain> window = MarlowenMain::create(builtInResources());
  ModalDriver driver;

  // A fatal failure in SetUp keeps the test body from running, so the tests can use `window`
  // without checking it.
  void SetUp() override { ASSERT_NE(window, nullptr); }
  void TearDown() override {
    // Fails a test whose queued steps were not all used, for example when an expected dialog did
    // not open.
    EXPECT_TRUE(driver.done());
    EXPECT_TRUE(driver.unexpected.isEmpty()) << driver.unexpected.join("; ").toStdString();
  }
  void showWindow() {
    window->show();
    // The assertion leaves this helper alone; the calling test carries on, though it is marked as
    // failed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  // Queues `step` for the next modal window and starts the driver.
  void answer(ModalDriver::Step step) {
    // Has to come before the call that opens the window: that call blocks in a nested event loop,
    // and the driver's timer ticks inside it.
    driver.then(std::move(step));
    driver.start();
  }
};

TEST_F(MainWindow, StartsWithItsMenuProgressBarFileBoxAndBlurbs) {
  EXPECT_EQ(window->windowTitle(), "Marlowen");
  EXPECT_EQ(window->objectName(), "MarlowenMain");
  const QList<QAction*> entries = window->menuBar()->actions();
  // Fatal, because the lines below index the list.
  ASSERT_EQ(entries.size(), 3);
  EXPECT_EQ(entries[0]->text(), "&Analyze");
  EXPECT_EQ(entries[1]->text(), "&Results");
  EXPECT_EQ(entries[2]->text(), "E&xit");
  // No entry has a submenu, so a click on the menu bar triggers the command itself.
  for (const QAction* entry : entries) EXPECT_EQ(entry->menu(), nullptr);
  EXPECT_TRUE(window->statusBar()->isSizeGripEnabled());

  auto* bar = control<QProgressBar>(*window, "AnalysisProgressBar");
  EXPECT_EQ(bar->minimum(), 0);
  EXPECT_EQ(bar->maximum(), 100);
  EXPECT_EQ(bar->value(), 0);
  EXPECT_EQ(control<QLabel>(*window, "AnalysisLabel")->text(), "Analysis Progress");
  EXPECT_EQ(control<QLabel>(*window, "FileLabel")->text(), "File being processed");
  auto* fileBox = control<QLineEdit>(*window, "FileTextBox");
  EXPECT_TRUE(fileBox->isReadOnly());
  EXPECT_EQ(fileBox->maxLength(), 80);
  EXPECT_EQ(fileBox->text(), "");

  const std::tuple<const char*, const char*, int> blurbs[] = {
      {"QuivarelBlurb2", "   Marlowen Version of 15 August 2000", 14},
      {"QuivarelBlurb3", "Warning:  Data analyzed before this date should be reanalyzed.  ", 10}};
  for (const auto& [name, text, points] : blurbs) {
    auto* box = control<QTextEdit>(*window, name);
    EXPECT_EQ(box->toPlainText(), text);
    EXPECT_EQ(box->font().pointSize(), points);
    EXPECT_TRUE(QFontInfo(box->font()).fixedPitch());
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(192, 192, 192));
    EXPECT_EQ(box->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
  }
  EXPECT_EQ(window->centralWidget()->palette().color(QPalette::Window), QColor(Qt::white));

  // Template positions are in dialog units, which depend on the font. Converting the expected
  // values with the window's own font keeps the test independent of the fonts installed.
  const DialogBaseUnits units = baseUnitsOf(window->font());
  EXPECT_EQ(bar->geometry(), toPixels(units, 320, 100, 60, 11));
  EXPECT_EQ(fileBox->geometry(), toPixels(units, 25, 100, 266, 15));
  // The height is left out of the comparison, since build passes the menu bar's height to
  // placeWindow on top of the template.
  EXPECT_EQ(window->width(), toPixels(units, 0, 0, 405, 144).width());

  EXPECT_EQ(window->settings().displayCount(), 0);  // no run yet
  for (const NewFileDialog& form : window->newFileDialogs()) {
    EXPECT_EQ(form.defaultItemType, 'M');
    EXPECT_EQ(form.omitText, " ");
    EXPECT_FALSE(form.cancelled);
  }
}

TEST_F(MainWindow, HighlightingAMenuEntryShowsItsHelpInTheStatusBar) {
  showWindow();
  QMenuBar* bar = window->menuBar();
  const std::pair<int, const char*> entries[] = {{1000, "Analyze a Quivarel project"},
                                                 {1002, "Show the results of an analysed project"},
                                                 {1001, "Terminate processing by Quivarel"}};
  for (const auto& [id, help] : entries) {
    const QPoint centre = bar->actionGeometry(menuEntry(*window, id)).center();
    // The event goes to the native window, so the centre of the entry is first mapped from menu
    // bar to window coordinates.
    QTest::mouseMove(window->windowHandle(), bar->mapTo(window.get(), centre));
    EXPECT_EQ(window->statusBar()->currentMessage(), help) << id;
  }
}

TEST_F(MainWindow, BlurbsGoAfterTheFirstTickAndStayGone) {
  showWindow();
  auto* timer = window->findChild<QTimer*>("BlurbTimer");
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->interval(), 10000);
  EXPECT_FALSE(timer->isSingleShot());
  EXPECT_TRUE(timer->isActive());
  EXPECT_TRUE(control<QTextEdit>(*window, "QuivarelBlurb2")->isVisible());

  // Emits the signal directly instead of waiting ten seconds for the real tick.
  QMetaObject::invokeMethod(timer, "timeout");
  EXPECT_EQ(window->findChild<QTextEdit*>("QuivarelBlurb2"), nullptr);
  EXPECT_EQ(window->findChild<QTextEdit*>("QuivarelBlurb3"), nullptr);

  window->repaint();
  // Repainting, resizing and a second tick would show up a use of the deleted boxes or a second
  // deletion. The timer is expected to keep running afterwards.
  window->resize(window->size() + QSize(40, 20));
  QMetaObject::invokeMethod(timer, "timeout");
  QApplication::processEvents();
  EXPECT_EQ(window->findChild<QTextEdit*>("QuivarelBlurb2"), nullptr);
  EXPECT_EQ(window->findChild<QTextEdit*>("QuivarelBlurb3"), nullptr);
  EXPECT_TRUE(timer->isActive());
}

TEST_F(MainWindow, ProgressAndFileBoxArePaintedBeforeTheRunGoesOn) {
  showWindow();
  // Handles the paint events left over from showing the window, so that they are not counted
  // below.
  QApplication::processEvents();
  // Counts the paint events of the widget it is installed on. Returning false lets the event go on
  // to the widget, which still paints itself.
  struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++paints;
      return false;
    }
  } bar, box;
  control<QProgressBar>(*window, "AnalysisProgressBar")->installEventFilter(&bar);
  auto* fileBox = control<QLineEdit>(*window, "FileTextBox");
  fileBox->installEventFilter(&box);

  window->setProgress(40);
  EXPECT_EQ(control<QProgressBar>(*window, "AnalysisProgressBar")->value(), 40);
  // No events are processed between setProgress and this check, so the paint must have happened
  // inside the call.
  EXPECT_GT(bar.paints, 0);
  window->showProjectPath("/data/first.qv");
  EXPECT_EQ(fileBox->text(), "/data/first.qv");
  EXPECT_GT(box.paints, 0);
  // The box is cleared before the next path goes in, and holds 80 characters.
  window->showProjectPath(std::string(100, 'p'));
  // Had the old path not been cleared, its 14 characters would still stand in front, with room for
  // just 66 of the new ones.
  EXPECT_EQ(fileBox->text(), QString(80, 'p'));
}

TEST_F(MainWindow, MessageBoxesHaveTheirButtonsCaptionsAndIcons) {
  // One call and what its box must look like. `seen` has the driver's form "caption: text",
  // `press` is the button the driver clicks, and `result` is what the call must then return.
  struct Case {
    std::function<bool()> call;
    QString seen;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon;
    QMessageBox::StandardButton press;
    bool result;
  };
  const std::vector<Case> cases = {
      {[&] { return window->askRetry("Unable to open file x", "Input file error", MessageIcon::information); },
       "Input file error: Unable to open file x", QMessageBox::Retry | QMessageBox::Cancel,
       QMessageBox::Information, QMessageBox::Retry, true},
      {[&] { return window->askRetry("Unable to open file y.exo", "Data file error", MessageIcon::stop); },
       "Data file error: Unable to open file y.exo", QMessageBox::Retry | QMessageBox::Cancel,
       QMessageBox::Critical, QMessageBox::Cancel, false},
      {[&] { return window->askYesNo("Go on?", "Monotonicity Check"); }, "Monotonicity Check: Go on?",
       QMessageBox::Yes | QMessageBox::No, QMessageBox::Information, QMessageBox::Yes, true},
      {[&] { return window->askYesNo("Go on?", "Negative Variance Check"); },
       "Negative Variance Check: Go on?", QMessageBox::Yes | QMessageBox::No, QMessageBox::Information,
       QMessageBox::No, false},
      {[&] { window->showError("File is not a .qv file"); return true; }, "Error: File is not a .qv file",
       QMessageBox::Ok, QMessageBox::Critical, QMessageBox::Ok, true},
      {[&] { window->showNotice("Analysis of data is finished", "Finished"); return true; },
       "Finished: Analysis of data is finished", QMessageBox::Ok, QMessageBox::Information, QMessageBox::Ok,
       true},
  };
  // The window is shown first, as it is the owner of the boxes.
  showWindow();
  for (const Case& expected : cases) {
    // Capturing `expected` by reference is fine here: the step runs while expected.call() below is
    // still waiting, within the same pass of the loop.
    answer([&](QWidget& modal) {
      auto* box = qobject_cast<QMessageBox*>(&modal);
      // A failed assertion ends this step without answering the box. The driver then closes it
      // after about five seconds and reports it as left open, so the test fails rather than hangs.
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->standardButtons(), expected.buttons);
      EXPECT_EQ(box->icon(), expected.icon);
      EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
      EXPECT_EQ(box->parentWidget(), window.get());
      pressMessageButton(modal, expected.press);
    });
    EXPECT_EQ(expected.call(), expected.result) << expected.seen.toStdString();
    EXPECT_EQ(driver.seen.last(), expected.seen);
  }
}

TEST_F(MainWindow, EscapeAnswersCancelOrNo) {
  // The key goes to the box itself, which picks its escape button by role: Cancel next to Retry,
  // No next to Yes. Both must come back as false.
  const auto pressEscape = [](QWidget& modal) { QTest::keyClick(&modal, Qt::Key_Escape); };
  answer(pressEscape);
  EXPECT_FALSE(window->askRetry("Unable to open file ", "Input file error", MessageIcon::information));
  answer(pressEscape);
  EXPECT_FALSE(window->askYesNo("Go on?", "Monotonicity Check"));
}

TEST_F(MainWindow, FileDialogsGiveTheChosenPathOrNothing) {
  QTemporaryDir dir;
  const QString list = dir.filePath("list.txt");
  // The dialog accepts existing files alone, so an empty one is created to be chosen.
  QFile(list).open(QIODevice::WriteOnly);

  answer([&](QWidget& modal) {
    auto* dialog = qobject_cast<QFileDialog*>(&modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "AnalyzeFile");
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), "Open");
    EXPECT_EQ(dialog->nameFilters(), QStringList{"Text files (*.txt)"});
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    // Of the proposed path, the name box receives the file name without its folder.
    EXPECT_EQ(dialog->findChild<QLineEdit*>("fileNameEdit")->text(), "quivarel.txt");
    chooseInFileDialog(modal, list);
  });
  // Remembered to check that choosing a file leaves the process's current folder alone, as
  // relative paths are resolved against it.
  const QString folder = QDir::currentPath();
  EXPECT_EQ(window->chooseListFile("Text files (*.txt)", "*.txt", "c:\\quivarel\\quivarel.txt"),
            list.toStdString());
  EXPECT_EQ(QDir::currentPath(), folder);

  answer([&](QWidget& modal) {
    auto* dialog = qobject_cast<QFileDialog*>(&modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "NewFile");
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), "OK");
    // The setup holds "All Files" and "*.*", but the dialog must offer "*", which also matches
    // names without a dot.
    EXPECT_EQ(dialog->nameFilters(), QStringList{"All Files (*)"});
    chooseInFileDialog(modal, list);
  });
  EXPECT_EQ(window->chooseFileAgain(), list.toStdString());

  // A file that does not exist is not accepted: the dialog says so and
  // stays open. Cancel then gives nothing.
  answer([&](QWidget& modal) {
    // Accepting the missing file opens a warning, and this call does not return until the next
    // queued step has pressed its OK. The visibility check below therefore runs after the warning
    // is gone.
    chooseInFileDialog(modal, dir.filePath("missing.txt"));
    EXPECT_TRUE(modal.isVisible());
    chooseInFileDialog(modal, "");
  });
  // Second step in the queue, meant for the warning that opens on top of the file dialog.
  answer([](QWidget& warning) { pressMessageButton(warning, QMessageBox::Ok); });
  EXPECT_EQ(window->chooseFileAgain(), "");
  // The warning was the last modal window to appear, and it bears the caption of the file dialog.
  EXPECT_TRUE(driver.seen.last().startsWith("NewFile: "));
}

TEST_F(MainWindow, OptionsDialogOpensWithTheGivenTextsAndReturnsTheAnswer) {
  // Changes the HBox text alone and confirms with Return. The limits are left as they were, so the
  // answer shows both an edited and an untouched text.
  answer([this](QWidget& modal) {
    EXPECT_EQ(modal.windowTitle(), "Analysis Options");
    EXPECT_EQ(modal.parentWidget(), window.get());
    EXPECT_EQ(control<QLineEdit>(modal, "NvalBox")->text(), "51");
    EXPECT_EQ(control<QLineEdit>(modal, "SNUpperLimit")->text(), "2.5");
    auto* box = control<QLineEdit>(modal, "HBox");
    box->clear();
    QTest::keyClicks(box, "0.3");
    QTest::keyClick(box, Qt::Key_Return);
  });
  // The texts are given in the order display count, smoothing, lower limit, upper limit.
  const OptionsAnswer confirmed = window->askOptions({"51", "0.50", "-2.5", "2.5"});
  EXPECT_FALSE(confirmed.cancelled);
  EXPECT_EQ(confirmed.texts.smoothing, "0.3");
  EXPECT_EQ(confirmed.texts.lowerLimit, "-2.5");

  answer([](QWidget& modal) { QTest::keyClick(&modal, Qt::Key_Escape); });
  // The same form is used again after a confirmed answer, so this also shows that an earlier
  // confirmation does not carry over.
  EXPECT_TRUE(window->askOptions({"51", "0.50", "-2.5", "2.5"}).cancelled);
}

// Runs the program until `action` ends it; `action` is given the main window.
int runProgram(const ResourceSet& resources, const std::function<void(MarlowenMain&)>& action) {
  // The zero timer fires once execute has started the event loop. The references it captures stay
  // valid, as this function does not return before execute does.
  QTimer::singleShot(0, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      // Other top-level widgets may exist, so the cast and the visibility test pick out the main
      // window.
      if (auto* window = dynamic_cast<MarlowenMain*>(widget); window && window->isVisible()) {
        action(*window);
        return;
      }
    }
    // 99 differs from the codes the tests expect, 1 and 0, so a missing window is reported as a
    // wrong exit code instead of leaving the loop running.
    QApplication::exit(99);  // no main window is showing
  });
  return ApplicationClass(resources).execute();
}

TEST(Program, ExitEndsWithOneAndClosingTheWindowWithZero) {
  // The two ways out take different paths: the menu entry calls exit(1) directly, while close goes
  // through closeEvent and its exit(0).
  EXPECT_EQ(runProgram(builtInResources(), [](MarlowenMain& window) { menuEntry(window, 1001)->trigger(); }), 1);
  EXPECT_EQ(runProgram(builtInResources(), [](MarlowenMain& window) { window.close(); }), 0);
}

TEST(Program, EndsWithMinusOneWhenTheMainWindowCannotBeMade) {
  ResourceSet withoutOptions = builtInResources();
  // Without this template, create gives up before a window is constructed.
  std::erase_if(withoutOptions.dialogs, [](const DialogTemplate& dialog) { return dialog.name == "ID_AnalyseForm"; });
  ResourceSet withoutControl = builtInResources();
  for (DialogTemplate& dialog : withoutControl.dialogs) {
    // Here the templates are all present but one control is gone, so create gets as far as build
    // and fails there.
    if (dialog.name == "ID_MarlowenMain") dialog.controls.pop_back();
  }
  for (const ResourceSet* resources : {&withoutOptions, &withoutControl}) {
    // Should execute enter the event loop in spite of the failure, this ends it with 99 and the
    // test fails instead of hanging.
    QTimer::singleShot(0, [] { QApplication::exit(99); });
    EXPECT_EQ(ApplicationClass(*resources).execute(), -1);
    for (QWidget* widget : QApplication::topLevelWidgets()) EXPECT_FALSE(widget->isVisible());
  }
  // With no templates at all, create must return null rather than fail on a null template pointer.
  EXPECT_EQ(MarlowenMain::create(ResourceSet()), nullptr);
}

}  // namespace
}  // namespace marlowen
