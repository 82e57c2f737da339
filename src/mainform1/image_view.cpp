#include "image_view.h"

#include <QPaintEvent>
#include <QPainter>

namespace kestrune {

ImageView::ImageView(QWidget* parent) : QWidget(parent) {
  // Every pixel is painted from the picture, so nothing needs clearing first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageView::SetPicture(QImage picture) {
  picture_ = std::move(picture);
  resize(picture_.size());
  update();
}

void ImageView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect().topLeft(), picture_, event->rect());
}

}  // namespace kestrune
