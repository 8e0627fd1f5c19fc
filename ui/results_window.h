#pragma once

#include <QMainWindow>
#include <QString>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_results.h"
#include "report/project_charts.h"
#include "project/project_file.h"
#include "report/display_scale.h"
#include "report/report_folder.h"
#include "ui/results_view.h"

class QComboBox;
class QLabel;
class QTabBar;
class QTreeWidget;

namespace marlowen {

class ChartView;

// The results of one analysed project: the list of its items (the whole
// test first), the plots of the chosen entry on tabs, the horizontal scale,
// the plot drawn by the report's painter with the values under the mouse
// pointer read out below it, and the buttons that export the shown plot and
// open the project's report in the desktop's browser. Clicking a legend
// entry switches that series off or on.
class ResultsWindow : public QMainWindow {
 public:
  // A window with the results of the project file at `path`, not yet shown,
  // a top-level window owned by `owner` (which may be null) that deletes
  // itself when closed. Null when loadResults refuses the file; `problem`
  // then holds its message.
  static ResultsWindow* open(const std::string& path, QWidget* owner, std::string& problem);

  // The chart as the plot shows it now.
  const Chart& shownChart() const;

  // Writes the shown plot to `path`: an SVG or PDF file when its name ends
  // in ".svg" or ".pdf", a PNG image otherwise. False when it cannot be
  // drawn (then no file is made) or written. The file is put in place whole
  // (see writeBinaryFile): one or a link of that name is replaced, not
  // followed, and a failed write leaves it as it was.
  bool exportPlot(const QString& path) const;

  // Writes the project's report, as marlowen-report does with the window's
  // scale (and without its --force), into the folder beside the project
  // named after it with "-report". Returns its page, or false with the file
  // that could not be written, or with the folder it left alone (`failure`
  // says which).
  struct ReportWritten {
    bool ok = false;
    std::filesystem::path path;
    ReportOutcome::Failure failure = ReportOutcome::Failure::none;
  };
  ReportWritten writeReport() const;

 private:
  ResultsWindow(std::string path, ProjectRecords records, QWidget* owner);
  void select(std::optional<std::size_t> item);
  void chooseScale(DisplayScale scale);
  // The chart of the chosen plot, before any series is switched off; null
  // when there is none.
  const Chart* currentChart() const;
  void showPlot();
  void pointAt(std::optional<double> x);
  void toggleSeries(std::size_t series);
  void exportWithDialog();
  void openReport();

  std::string path_;
  ProjectRecords records_;
  std::vector<std::uint32_t> binSizes_;  // the examinees of each display bin, which the plots' markers show
  DisplayScale scale_ = DisplayScale::normal;
  std::vector<ReportChart> charts_;  // for scale_
  std::optional<std::size_t> item_;
  std::vector<ResultPlot> plots_;    // offered for item_
  ResultPlot plot_ = ResultPlot::options;
  std::vector<std::size_t> hidden_;  // series switched off
  QTreeWidget* itemList_ = nullptr;
  QTabBar* plotTabs_ = nullptr;
  QComboBox* scaleBox_ = nullptr;
  ChartView* chartView_ = nullptr;
  QLabel* readOut_ = nullptr;
};

}  // namespace marlowen
