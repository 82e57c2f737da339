#pragma once

#include <QImage>
#include <QWidget>

namespace kestrune {

// Shows one picture 1:1 from its top-left corner and is always exactly the
// picture's size. It paints the picture itself, keeping no second copy of it.
class ImageView : public QWidget {
  Q_OBJECT

 public:
  explicit ImageView(QWidget* parent = nullptr);

  // Takes the picture, releasing the previous one, and resizes to it.
  void SetPicture(QImage picture);
  // For drawing on the picture in place; call update() afterwards.
  QImage& Picture() { return picture_; }
  const QImage& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};

}  // namespace kestrune
