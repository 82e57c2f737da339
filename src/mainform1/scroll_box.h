#pragma once

#include <QScrollArea>

namespace kestrune {

// A frame with a sunken border that holds one control at its top-left corner,
// at that control's own size, with scroll bars whenever it is larger.
class ScrollBox : public QScrollArea {
  Q_OBJECT

 public:
  explicit ScrollBox(QWidget* parent = nullptr);
};

}  // namespace kestrune
