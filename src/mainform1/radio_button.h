#pragma once

#include <QRadioButton>

namespace kestrune {

// A radio button that answers to the mouse over its whole rectangle, the way
// the window's layout gives each control its box; Qt's own button answers only
// on its indicator and caption, which leaves the rest of a short one dead.
class RadioButton : public QRadioButton {
  Q_OBJECT

 public:
  explicit RadioButton(const QString& caption, QWidget* parent = nullptr);

 protected:
  bool hitButton(const QPoint& position) const override;
};

}  // namespace kestrune
