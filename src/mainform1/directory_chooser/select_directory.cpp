#include "select_directory.h"

#include "gui_support/error_box.h"
#include "perform_create.h"
#include "tdirectory_chooser.h"

namespace kestrune {

bool SelectDirectory(QString& directory, QWidget* parent) {
  TDirectoryChooser chooser(directory, parent);
  if (chooser.exec() != QDialog::Accepted) return false;
  // The chooser has closed by now; a directory that cannot be made turns the
  // whole choice into a failure, so the caller keeps what it had.
  const QString chosen = chooser.DirectoryName();
  bool made = false;
  RunReportingErrors([&] {
    PerformCreate(chosen);
    made = true;
  });
  if (made) directory = chosen;
  return made;
}

}  // namespace kestrune
