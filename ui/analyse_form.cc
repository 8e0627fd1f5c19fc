/*
 * Runs one modal round trip between the stored values and a set of widgets that live only as long
 * as the call. Everything that can fail, the template lookup and the binding of controls by number
 * and name, comes before the first write to a stored value, so a false result leaves the caller's
 * values as they were. Past that point the result is true, and `cancelled` tells how the dialog
 * ended.
 */
#include "ui/analyse_form.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/digit_mask.h"
#include "ui/form_builder.h"

namespace marlowen {

bool AnalyseForm::show(QWidget* owner) {
  const DialogTemplate* form = resources_.dialog("ID_AnalyseForm");
  if (!form) return false;

  QDialog dialog(owner);
  dialog.setObjectName("AnalyseForm");
  applyTemplateFont(dialog, *form);
  const FormControls controls = buildControls(dialog, *form);
  auto* ok = controls.bind<QPushButton>(101, "cb_OK");
  auto* cancel = controls.bind<QPushButton>(102, "cb_Cancel");
  auto* help = controls.bind<QPushButton>(103, "cb_Help");
  auto* nvalLabel = controls.bind<QLabel>(104, "NvalLabel");
  auto* hLabel = controls.bind<QLabel>(105, "HLabel");
  auto* inputCheck = controls.bind<QCheckBox>(106, "InputCheck");
  auto* nvalBox = controls.bind<QLineEdit>(107, "NvalBox");
  auto* limitLabel = controls.bind<QLabel>(108, "SNLimitLabel");
  auto* lowerLabel = controls.bind<QLabel>(109, "SNLowerLimitLabel");
  auto* upperLabel = controls.bind<QLabel>(110, "SNUpperLimitLabel");
  auto* lowerBox = controls.bind<QLineEdit>(111, "SNLowerLimit");
  auto* upperBox = controls.bind<QLineEdit>(112, "SNUpperLimit");
  auto* hBox = controls.bind<QLineEdit>(113, "HBox");
  auto* monotoneCheck = controls.bind<QCheckBox>(114, "MonotoneCheck");
  // One missing control is enough to give up, labels included, since the lines below dereference
  // the boxes and buttons without another check.
  if (!ok || !cancel || !help || !nvalLabel || !hLabel || !inputCheck || !nvalBox || !limitLabel ||
      !lowerLabel || !upperLabel || !lowerBox || !upperBox || !hBox || !monotoneCheck) {
    return false;
  }

  // OK is the default button, so Enter presses it. Cancel, Esc and the
  // window frame's close box all end the dialog through reject().
  ok->setDefault(true);
  inputCheck->setChecked(false);
  monotoneCheck->setChecked(false);
  setDigitMask(*nvalBox, "###");
  for (QLineEdit* box : {lowerBox, upperBox, hBox}) box->setMaxLength(6);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  // The list follows the control numbers 101 to 114, so both limit boxes come before HBox. The
  // test walks the focus chain in this same order.
  setTabOrder({ok, cancel, help, nvalLabel, hLabel, inputCheck, nvalBox, limitLabel, lowerLabel,
               upperLabel, lowerBox, upperBox, hBox, monotoneCheck});

  nvalBox->setText(displayCountText);
  hBox->setText(smoothingText);
  lowerBox->setText(lowerLimitText);
  upperBox->setText(upperLimitText);
  // Cleared before exec because the same form can be shown again, and an earlier cancel would
  // otherwise survive an OK.
  cancelled = false;
  placeWindow(dialog, *form, owner);

  // A cancelled dialog was still shown, so the result stays true. Leaving before the reads below
  // is what keeps the old texts and switches.
  if (dialog.exec() != QDialog::Accepted) {
    cancelled = true;
    return true;
  }
  displayCountText = nvalBox->text();
  smoothingText = hBox->text();
  inputScoresChecked = inputCheck->isChecked();
  monotoneChecked = monotoneCheck->isChecked();
  lowerLimitText = lowerBox->text();
  upperLimitText = upperBox->text();
  return true;
}

}  // namespace marlowen
