#pragma once

#include <QString>
#include <array>

#include "ui/dialog_template.h"

class QWidget;

namespace marlowen {

// The "New Data Information" form, which describes a new raw data file: its
// titles, how its item count and labels are given, the default item type,
// the characters of an omitted answer and the lines per examinee, with the
// file's first three lines shown for reference. The texts are kept as typed,
// neither checked nor converted. Constructing it makes no window; the window
// and its controls are made each time it is shown.
class NewFileDialog {
 public:
  // `resources` must outlive the form.
  explicit NewFileDialog(const ResourceSet& resources) : resources_(resources) {}

  QString titleLine1;
  QString titleLine2;
  std::array<QString, 3> dataLines;  // set by the caller before showing
  QString itemCountText;
  QString labelLengthText;
  QString linesPerSubjectText;
  QString omitText = " ";
  char defaultItemType = 'M';
  bool countsInFirstLine = true;
  bool selectSubjects = false;
  bool cancelled = false;

  // Makes the form from template "ID_NewFileDialog", modal and owned by
  // `owner` (may be null), shows the two titles and the three data lines
  // (each cut to the 80 characters its box holds), puts a single blank into
  // the omit box, sets `defaultItemType` to 'M' and `cancelled` to false,
  // and runs the form until it ends. OK (also Enter) reads every value back
  // from the controls; Cancel, Esc and the window frame set `cancelled`.
  // Returns false, showing nothing and changing nothing, when the template
  // cannot be made into the form.
  bool show(QWidget* owner);

 private:
  const ResourceSet& resources_;
};

}  // namespace marlowen
