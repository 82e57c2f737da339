/*
 * Turns key presses into focus moves over one flat list of widgets, focusOrder_, which the
 * constructor builds from the layout table and then watches through event filters. Tab arrives
 * from outside through MoveToTabStop, while arrows and Enter are caught in eventFilter. Both kinds
 * of move search the list with NextInCycle and differ in the test they pass: tab stops for Tab,
 * controls with the same parent for arrows.
 */
#include "keyboard_rules.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <algorithm>

namespace kestrune {

namespace {

bool IsTabStop(const QWidget* widget) {
  // Checkable buttons are settled first, so a checkable push button also counts only while
  // checked; a set with nothing checked offers no stop.
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && button->isCheckable()) {
    return button->isChecked();
  }
  return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPushButton*>(widget);
}

bool CanTakeFocus(const QWidget* widget) { return widget->isVisible() && widget->isEnabled(); }

bool IsArrow(int key) {
  return key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
}

bool IsForwardArrow(int key) { return key == Qt::Key_Right || key == Qt::Key_Down; }

bool IsEnter(const QKeyEvent& key) {
  // The keypad modifier is not tested, so keypad Enter counts too.
  return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
         !(key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

// The first control after (or before) `from` in `controls` that `accept` lets
// through, wrapping around; nullptr when there is none.
template <typename Accept>
QWidget* NextInCycle(const std::vector<QWidget*>& controls, QWidget* from, bool forward, Accept accept) {
  const auto count = static_cast<std::ptrdiff_t>(controls.size());
  const auto found = std::find(controls.begin(), controls.end(), from);
  // From outside the list, forward starts at the first control and backward at the last.
  std::ptrdiff_t index = found == controls.end() ? (forward ? -1 : count) : found - controls.begin();
  for (std::ptrdiff_t step = 0; step < count; ++step) {
    // Adding count before the second % keeps the index from going negative: of 5 controls,
    // stepping back from 0 gives -1, then 4. The loop takes count steps, so a listed `from` is
    // itself tried last and can be the result.
    index = ((forward ? index + 1 : index - 1) % count + count) % count;
    const auto at = static_cast<std::size_t>(index);
    if (accept(controls[at])) return controls[at];
  }
  return nullptr;
}

}  // namespace

KeyboardRules::KeyboardRules(QWidget* form, std::span<const ControlLayout> layout) : QObject(form), form_(form) {
  std::vector<const ControlLayout*> ordered;
  for (const ControlLayout& control : layout) {
    if (control.tabOrder != kNoTabOrder) ordered.push_back(&control);
  }
  std::ranges::sort(ordered, {}, &ControlLayout::tabOrder);
  for (const ControlLayout* control : ordered) {
    // The controls must already exist on the form under their row names, as the result is used
    // unchecked.
    auto* widget = form->findChild<QWidget*>(control->name);
    focusOrder_.push_back(widget);
    for (auto* item : widget->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
      focusOrder_.push_back(item);
    }
  }
  form->installEventFilter(this);
  for (QWidget* widget : focusOrder_) widget->installEventFilter(this);
}

QWidget* KeyboardRules::NextTabStop(QWidget* from, bool forward) const {
  return NextInCycle(focusOrder_, from, forward,
                     [](QWidget* widget) { return CanTakeFocus(widget) && IsTabStop(widget); });
}

void KeyboardRules::MoveToTabStop(bool forward) {
  if (QWidget* next = NextTabStop(QApplication::focusWidget(), forward)) {
    next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  }
}

void KeyboardRules::MoveAmongSiblings(QWidget* from, bool forward) {
  QWidget* next = NextInCycle(focusOrder_, from, forward, [from](QWidget* widget) {
    return widget->parentWidget() == from->parentWidget() && CanTakeFocus(widget);
  });
  if (!next || next == from) return;
  next->setFocus(Qt::OtherFocusReason);
  auto* button = qobject_cast<QAbstractButton*>(next);
  // click() rather than setChecked() also emits clicked(); a button already checked is left alone.
  if (button && button->isCheckable() && !button->isChecked()) button->click();
}

bool KeyboardRules::eventFilter(QObject* watched, QEvent* event) {
  if (watched == form_) {
    if (event->type() == QEvent::WindowActivate && !activated_) {
      activated_ = true;
      // nullptr is not in the list, so the search starts at the first control.
      if (QWidget* first = NextTabStop(nullptr, true)) first->setFocus(Qt::ActiveWindowFocusReason);
    }
    return false;
  }
  // Only the focused control's own keys: not those its items pass up unhandled.
  if (event->type() != QEvent::KeyPress || watched != QApplication::focusWidget()) return false;
  auto* control = static_cast<QWidget*>(watched);
  const auto& key = static_cast<const QKeyEvent&>(*event);
  if (IsArrow(key.key()) && !qobject_cast<QLineEdit*>(control)) {
    MoveAmongSiblings(control, IsForwardArrow(key.key()));
    // Consumed even when no sibling could take the focus, so a button's own arrow handling does
    // not run as well.
    return true;
  }
  auto* button = qobject_cast<QPushButton*>(control);
  if (button && IsEnter(key)) {
    button->click();
    return true;
  }
  return false;
}

}  // namespace kestrune
