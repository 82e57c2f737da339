/*
 * Cuts a two-image picture file into the normal and disabled images of an icon, then sizes the
 * button's icon to match.
 */
#include "picture_button.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace kestrune {

namespace {

QIcon IconFromPictures(const QString& picturePath) {
  QImage pictures = QImage(picturePath).convertToFormat(QImage::Format_ARGB32);
  // Read before the loop, which clears this very pixel along with the others of its colour.
  const QRgb transparent = pictures.pixel(0, pictures.height() - 1);
  for (int y = 0; y < pictures.height(); ++y) {
    for (int x = 0; x < pictures.width(); ++x) {
      if (pictures.pixel(x, y) == transparent) pictures.setPixel(x, y, qRgba(0, 0, 0, 0));
    }
  }
  // A picture 32 pixels wide yields two images of 16.
  const int width = pictures.width() / 2;
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(pictures.copy(0, 0, width, pictures.height())), QIcon::Normal);
  icon.addPixmap(QPixmap::fromImage(pictures.copy(width, 0, width, pictures.height())), QIcon::Disabled);
  return icon;
}

}  // namespace

PictureButton::PictureButton(const QString& picturePath, QWidget* parent) : QToolButton(parent) {
  const QIcon icon = IconFromPictures(picturePath);
  setIcon(icon);
  // With no image available, value(0) falls back to an invalid size instead of reading past the
  // list.
  setIconSize(icon.availableSizes().value(0));
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  setAutoRaise(false);
  setFocusPolicy(Qt::NoFocus);
}

}  // namespace kestrune
