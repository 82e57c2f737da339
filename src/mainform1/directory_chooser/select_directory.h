#pragma once

#include <QString>

class QWidget;

namespace kestrune {

// Shows the directory chooser, starting at `directory` when it names an
// existing directory and at the current directory otherwise. A name that does
// not exist yet is offered for creation and, once confirmed, made with its
// parents. Returns true with `directory` set to the chosen name exactly as it
// stands in the name field; returns false, leaving `directory` alone, on
// "キャンセル" or when the confirmed directory could not be made (that error
// is shown in the error box).
bool SelectDirectory(QString& directory, QWidget* parent = nullptr);

}  // namespace kestrune
