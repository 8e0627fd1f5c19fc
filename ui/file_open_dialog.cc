/*
 * Sets up Qt's file dialog from a FileOpenSetup, runs it modally and returns the chosen path. The
 * folder and the proposed file name are both cut from one text, and the folder is set before the
 * name is selected in it.
 */
#include "ui/file_open_dialog.h"

#include <QDir>
#include <QFileDialog>

namespace marlowen {
namespace {

// The filter as the dialog reads it: a description followed by its pattern
// in brackets. "*.*" stands for every file, also one without a dot.
QString nameFilter(const FileOpenSetup& setup) {
  const QString pattern = setup.filterPattern == "*.*" ? QString("*") : setup.filterPattern;
  const QString named = "(" + pattern + ")";
  // A description that already ends with its pattern is left alone: "Text (*.txt)" with "*.txt"
  // does not become "Text (*.txt) (*.txt)".
  if (setup.filterDescription.endsWith(named)) return setup.filterDescription;
  return setup.filterDescription + " " + named;
}

}  // namespace

QString chooseExistingFile(QWidget* owner, const FileOpenSetup& setup) {
  QFileDialog dialog(owner, setup.title);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setLabelText(QFileDialog::Accept, setup.okText);
  dialog.setNameFilter(nameFilter(setup));

  // The last separator of either sort splits folder from name. Without one, `cut` is -1 and
  // mid(cut + 1) below takes the whole text as the name.
  const qsizetype cut = std::max(setup.proposedName.lastIndexOf('\\'), setup.proposedName.lastIndexOf('/'));
  const QString proposedFolder = cut < 0 ? QString() : setup.proposedName.left(cut);
  if (!proposedFolder.isEmpty() && QDir(proposedFolder).exists()) {
    dialog.setDirectory(proposedFolder);
  } else if (!setup.initialDirectory.isEmpty() && QDir(setup.initialDirectory).exists()) {
    dialog.setDirectory(setup.initialDirectory);
  } else {
    dialog.setDirectory(QDir::currentPath());
  }
  const QString proposedFile = setup.proposedName.mid(cut + 1);
  if (!proposedFile.isEmpty()) dialog.selectFile(proposedFile);

  if (dialog.exec() != QDialog::Accepted) return {};
  // value(0) gives an empty text instead of failing if the list is empty.
  return dialog.selectedFiles().value(0);
}

}  // namespace marlowen
