#pragma once

#include <QObject>
#include <span>
#include <vector>

#include "form_layout.h"

class QWidget;

namespace kestrune {

// The window's keyboard rules, read from its layout table:
// - Tab and Shift+Tab visit the tab stops in tab order, wrapping around. The
//   tab stops are the text fields, the push buttons and, of each set of radio
//   buttons, the checked one. The window's first activation focuses the first.
// - The arrow keys, outside a text field, move the focus to the next (Right,
//   Down) or previous (Left, Up) control with the same parent in tab order,
//   tab stop or not, wrapping around; a radio button reached so is checked.
// - Enter without Shift, Ctrl or Alt presses a push button that has the focus,
//   and nothing anywhere else.
class KeyboardRules : public QObject {
  Q_OBJECT

 public:
  KeyboardRules(QWidget* form, std::span<const ControlLayout> layout);

  void MoveToTabStop(bool forward);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* NextTabStop(QWidget* from, bool forward) const;
  void MoveAmongSiblings(QWidget* from, bool forward);

  QWidget* form_;
  // Every control that can hold the focus, in tab order; a control's own
  // items (the buttons of a radio group) follow it.
  std::vector<QWidget*> focusOrder_;
  bool activated_ = false;
};

}  // namespace kestrune
