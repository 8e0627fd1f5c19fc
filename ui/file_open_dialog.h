#pragma once

#include <QString>

class QWidget;

namespace marlowen {

// What a file-open dialog shows. The filter pattern "*.*" means every file.
struct FileOpenSetup {
  QString title;
  QString okText;
  QString initialDirectory;
  QString filterDescription;
  QString filterPattern;
  QString proposedName;
};

// Shows a file-open dialog modal to `owner` that accepts only an existing
// file and leaves the current directory alone. It opens in the folder of
// `proposedName` when that folder exists, else in `initialDirectory` when
// that exists, else in the current directory, with the name part of
// `proposedName` in its name box ('\' and '/' both separate folders there).
// Returns the first chosen path, or an empty text when the user cancelled.
QString chooseExistingFile(QWidget* owner, const FileOpenSetup& setup);

}  // namespace marlowen
