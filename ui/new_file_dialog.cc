/*
 * Runs a modal form built from a resource template and copies what was typed into the object's
 * public fields. The dialog is local to the call, so those fields are the only state that passes
 * from one showing to the next. The order is bind, check, fill, run, read back: no field changes
 * until every control is bound, and the typed values are taken only after the dialog is accepted.
 */
#include "ui/new_file_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include "ui/form_builder.h"

namespace marlowen {
namespace {
// Applies to the shown text only: a line of 90 characters appears as its first 80, while the
// caller's `dataLines` entry stays whole.
constexpr int dataLineLimit = 80;
}

bool NewFileDialog::show(QWidget* owner) {
  const DialogTemplate* form = resources_.dialog("ID_NewFileDialog");
  if (!form) return false;

  QDialog dialog(owner);
  dialog.setObjectName("NewFileDialog");
  applyTemplateFont(dialog, *form);
  const FormControls controls = buildControls(dialog, *form);
  auto* itemCheck = controls.bind<QCheckBox>(101, "ItemCheck");
  auto* itemText = controls.bind<QLineEdit>(102, "ItemText");
  auto* itemLabel = controls.bind<QLabel>(103, "ItemLabel");
  auto* ok = controls.bind<QPushButton>(104, "OK");
  auto* labelLabel = controls.bind<QLabel>(105, "LabelLabel");
  auto* labelText = controls.bind<QLineEdit>(106, "LabelText");
  auto* itemTypeGroup = controls.bind<QGroupBox>(107, "ItemTypeGroup");
  auto* mcOption = controls.bind<QRadioButton>(108, "MCOption");
  auto* scOption = controls.bind<QRadioButton>(109, "SCOption");
  auto* omitLabel = controls.bind<QLabel>(110, "OmitLabel");
  auto* omitBox = controls.bind<QLineEdit>(111, "OmitText");
  auto* titleText1 = controls.bind<QLineEdit>(112, "TitleText1");
  auto* titleText2 = controls.bind<QLineEdit>(113, "TitleText2");
  auto* titleLabel2 = controls.bind<QLabel>(114, "TitleLabel2");
  auto* titleLabel1 = controls.bind<QLabel>(115, "TitleLabel1");
  auto* firstLinesLabel = controls.bind<QLabel>(116, "FirstLinesLabel");
  const std::array<QTextEdit*, 3> lineTexts = {controls.bind<QTextEdit>(117, "Line0Text"),
                                               controls.bind<QTextEdit>(119, "Line1Text"),
                                               controls.bind<QTextEdit>(121, "Line2Text")};
  const std::array<QLabel*, 3> lineLabels = {controls.bind<QLabel>(118, "Line0Label"),
                                             controls.bind<QLabel>(120, "Line1Label"),
                                             controls.bind<QLabel>(122, "Line2Label")};
  auto* nlinesText = controls.bind<QLineEdit>(123, "NlinesText");
  auto* nlinesLabel = controls.bind<QLabel>(124, "NlinesLabel");
  auto* cancel = controls.bind<QPushButton>(125, "CancelButton");
  auto* selectionBox = controls.bind<QCheckBox>(126, "SelectionBox");
  const bool linesBound = lineTexts[0] && lineTexts[1] && lineTexts[2] && lineLabels[0] &&
                          lineLabels[1] && lineLabels[2];
  // One control that cannot be bound fails the whole form. The test stands before the first write
  // to a field, so false leaves the object as it was, and the code below can use every pointer
  // without a null test.
  if (!itemCheck || !itemText || !itemLabel || !ok || !labelLabel || !labelText || !itemTypeGroup ||
      !mcOption || !scOption || !omitLabel || !omitBox || !titleText1 || !titleText2 || !titleLabel2 ||
      !titleLabel1 || !firstLinesLabel || !linesBound || !nlinesText || !nlinesLabel || !cancel ||
      !selectionBox) {
    return false;
  }

  // The opening states from here on are fixed, not taken from the fields: a form shown again with
  // `countsInFirstLine` false still opens with the box ticked.
  itemCheck->setChecked(true);
  itemText->setMaxLength(50);
  ok->setDefault(true);
  labelText->setText("0");
  labelText->setMaxLength(50);
  mcOption->setChecked(true);
  omitBox->setMaxLength(5);
  // Set before the titles are filled in, so the limit cuts them too: a title of 45 characters
  // shows its first 40, and OK then stores those 40.
  titleText1->setMaxLength(40);
  titleText2->setMaxLength(40);
  nlinesText->setMaxLength(4);
  cancel->setStatusTip("Cancel the processing of this data file.");
  cancel->setToolTip(cancel->statusTip());
  selectionBox->setChecked(false);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  setTabOrder({itemCheck, itemText, itemLabel, ok, labelLabel, labelText, itemTypeGroup, mcOption, scOption,
               omitLabel, omitBox, titleText1, titleText2, titleLabel2, titleLabel1, firstLinesLabel,
               lineTexts[0], lineLabels[0], lineTexts[1], lineLabels[1], lineTexts[2], lineLabels[2],
               nlinesText, nlinesLabel, cancel, selectionBox});

  titleText1->setText(titleLine1);
  titleText2->setText(titleLine2);
  for (std::size_t i = 0; i < lineTexts.size(); ++i) {
    lineTexts[i]->setPlainText(dataLines[i].left(dataLineLimit));
  }
  omitBox->setText(" ");
  // Must be reset before the form runs, because after OK only the choice of 'S' is written. A
  // cancelled form therefore leaves 'M' here, even if the field held 'S' before.
  defaultItemType = 'M';
  cancelled = false;
  placeWindow(dialog, *form, owner);

  // Esc and closing the window reject the dialog as well, so every ending but acceptance comes
  // here. The result is still true, since it says that the form was shown; the caller learns of
  // the cancel from `cancelled`.
  if (dialog.exec() != QDialog::Accepted) {
    cancelled = true;
    return true;
  }
  titleLine1 = titleText1->text();
  titleLine2 = titleText2->text();
  itemCountText = itemText->text();
  labelLengthText = labelText->text();
  linesPerSubjectText = nlinesText->text();
  omitText = omitBox->text();
  if (scOption->isChecked()) defaultItemType = 'S';
  countsInFirstLine = itemCheck->isChecked();
  selectSubjects = selectionBox->isChecked();
  return true;
}

}  // namespace marlowen
