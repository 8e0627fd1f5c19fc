#pragma once

#include <QString>

#include "ui/dialog_template.h"

class QWidget;

namespace marlowen {

// The "Analysis Options" dialog. The caller writes the four texts, calls
// show, and reads the texts, the two switches and `cancelled` back. The
// dialog only moves texts and check marks between its controls and these
// values; it neither checks nor converts them. Its window and controls are
// made anew each time it is shown.
class AnalyseForm {
 public:
  // `resources` must outlive the form.
  explicit AnalyseForm(const ResourceSet& resources) : resources_(resources) {}

  QString displayCountText;
  QString smoothingText;
  QString lowerLimitText;
  QString upperLimitText;
  bool inputScoresChecked = false;
  bool monotoneChecked = false;
  bool cancelled = false;

  // Makes the dialog from template "ID_AnalyseForm", modal and owned by
  // `owner` (may be null), with the stored texts in its boxes and both check
  // boxes clear, and runs it until it ends. OK (also Enter) stores the four
  // texts and the two check boxes; Cancel, Esc and closing the window by its
  // frame set `cancelled` and keep the texts; Help does nothing. Returns
  // false, showing nothing and changing nothing, when the template cannot be
  // made into the dialog.
  bool show(QWidget* owner);

 private:
  const ResourceSet& resources_;
};

}  // namespace marlowen
