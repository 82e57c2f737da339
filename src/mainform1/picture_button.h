#pragma once

#include <QToolButton>

namespace kestrune {

// A raised tool button that shows a picture instead of a caption and never
// takes the focus. Its picture file holds two images of equal width side by
// side: the one shown normally and while pressed, and the one shown while the
// button is disabled. The colour of the file's bottom-left pixel is transparent.
class PictureButton : public QToolButton {
  Q_OBJECT

 public:
  PictureButton(const QString& picturePath, QWidget* parent = nullptr);
};

}  // namespace kestrune
