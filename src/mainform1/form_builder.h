#pragma once

#include <span>

#include "form_layout.h"

class QWidget;

namespace kestrune {

// Creates every control of `layout` on `form` in table order, named after its
// row, at its place scaled by the window font's measured text height, with its
// caption or text and its initial state.
void BuildControls(QWidget* form, std::span<const ControlLayout> layout, int measuredTextHeight);

}  // namespace kestrune
