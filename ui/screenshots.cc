// Renders the windows of the desktop program to PNG files for the README:
// the main window at start-up and during a real run on a copy of the
// example project, the "Analysis Options" dialog, the results window the
// run offers at its end, and the "New Data Information" form. Run it under
// an X server (scripts/screenshots starts one) or on the offscreen platform:
//   marlowen-screenshots OUTPUT_FOLDER EXAMPLE_PROJECT_FOLDER
// Windows are grabbed without their frame, so a plain caption strip is
// drawn above each picture.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QTreeWidget>
#include <QTest>
#include <cstdio>

#include "ui/marlowen_main.h"
#include "ui/modal_driver.h"
#include "ui/new_file_dialog.h"
#include "ui/results_window.h"

namespace marlowen {
namespace {

QString outputFolder;
int failures = 0;

void save(QWidget& window, const QString& name) {
  const QPixmap client = window.grab();
  const int strip = QFontMetrics(window.font()).height() + 10;
  QPixmap picture(client.width(), client.height() + strip);
  picture.fill(QColor(0, 0, 128));
  QPainter painter(&picture);
  painter.setPen(Qt::white);
  QFont bold = window.font();
  bold.setBold(true);
  painter.setFont(bold);
  painter.drawText(QRect(8, 0, client.width() - 16, strip), Qt::AlignVCenter | Qt::AlignLeft,
                   window.windowTitle());
  painter.drawPixmap(0, strip, client);
  painter.end();
  const QString path = QDir(outputFolder).filePath(name);
  if (!picture.save(path)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    ++failures;
    return;
  }
  std::printf("%s\n", qPrintable(path));
}

void pressYesOrOk(QWidget& modal) {
  pressMessageButton(modal, QMessageBox::Yes);
  pressMessageButton(modal, QMessageBox::Ok);
}

// Copies the example project into `folder` and returns its list file.
QString copyExample(const QString& example, const QString& folder) {
  for (const QString& name : QDir(example).entryList(QDir::Files)) {
    QFile::copy(QDir(example).filePath(name), QDir(folder).filePath(name));
  }
  return QDir(folder).filePath("list.txt");
}

// The results window the run opened, on task 7's option curves with the
// values under the pointer read out.
void resultsShot(MarlowenMain& window) {
  auto* results = window.findChild<ResultsWindow*>("ResultsWindow");
  if (!results) {
    std::fprintf(stderr, "the run did not open the results window\n");
    ++failures;
    return;
  }
  if (!QTest::qWaitForWindowExposed(results)) ++failures;
  auto* list = results->findChild<QTreeWidget*>("ItemList");
  list->setCurrentItem(list->topLevelItem(7));
  QWidget* plot = results->findChild<QWidget*>("Plot");
  QTest::mouseMove(plot, QPoint(plot->width() * 45 / 100, plot->height() / 2));
  QApplication::processEvents();
  save(*results, "results-window.png");
}

void mainWindowShots(const QString& example) {
  std::unique_ptr<MarlowenMain> window = MarlowenMain::create(builtInResources());
  window->show();
  if (!QTest::qWaitForWindowExposed(window.get())) ++failures;
  QMenuBar* menu = window->menuBar();
  const QPoint analyze = menu->actionGeometry(menu->actions().at(0)).center();
  QTest::mouseMove(window->windowHandle(), menu->mapTo(window.get(), analyze));
  save(*window, "main-window.png");

  // The run works in a copy; the list's relative names are taken from its
  // folder, whose name the file box shows: one that is the same every time,
  // so that the picture is too.
  QDir work(QDir(QDir::tempPath()).filePath("marlowen-example"));
  work.removeRecursively();
  work.mkpath(".");
  const QString list = copyExample(example, work.path());
  QMetaObject::invokeMethod(window->findChild<QTimer*>("BlurbTimer"), "timeout");
  auto* bar = window->findChild<QProgressBar*>("AnalysisProgressBar");
  QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
    if (value == 60) save(*window, "main-window-running.png");
  });

  ModalDriver driver;
  driver.then([&](QWidget& modal) { chooseInFileDialog(modal, list); });
  driver.then([](QWidget& modal) {
    save(modal, "analysis-options.png");
    QTest::keyClick(modal.findChild<QLineEdit*>("HBox"), Qt::Key_Return);
  });
  // The questions, the Finished notice, and Yes to the results.
  for (int box = 0; box < 4; ++box) driver.then(pressYesOrOk);
  driver.start();
  window->analyze();
  if (!driver.unexpected.isEmpty()) ++failures;
  resultsShot(*window);
  window.reset();
  work.removeRecursively();
}

void newFileShot() {
  NewFileDialog form(builtInResources());
  form.titleLine1 = "Mathematics exam";
  form.titleLine2 = "First 389 students";
  form.dataLines = {"13 T01 T02 T03 T04 T05 T06 T07 T08 T09 T10 T11 T12 T13", "0101101110011",
                    "1111011110110"};
  ModalDriver driver;
  driver.then([](QWidget& modal) {
    save(modal, "new-data-information.png");
    static_cast<QDialog&>(modal).reject();
  });
  driver.start();
  form.show(nullptr);
}

}  // namespace
}  // namespace marlowen

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: marlowen-screenshots OUTPUT_FOLDER EXAMPLE_PROJECT_FOLDER\n");
    return 2;
  }
  marlowen::outputFolder = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(marlowen::outputFolder);
  marlowen::mainWindowShots(QDir(QString::fromLocal8Bit(argv[2])).absolutePath());
  marlowen::newFileShot();
  return marlowen::failures == 0 ? 0 : 1;
}
