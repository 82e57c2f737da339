/*
 * Accepts a mouse position anywhere inside the button's rectangle as a hit.
 */
#include "radio_button.h"

namespace kestrune {

RadioButton::RadioButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) {}

bool RadioButton::hitButton(const QPoint& position) const { return rect().contains(position); }

}  // namespace kestrune
