/*
 * Describes the window as a table of controls in design coordinates and converts those coordinates
 * to the font actually in use. The table is built on the first request and then shared:
 * BuildControls creates widgets from it and KeyboardRules derives the focus order from it. The
 * scaling functions keep no state, so the same row and text height give the same rectangle.
 */
#include "form_layout.h"

#include <vector>

#include "glyph_pair.h"
#include "puzzle/page_sizes.h"

namespace kestrune {

namespace {

// Item order must follow kPageSizes, since TForm1 uses the selected item's index to look up the
// page size. Both %1 markers take the one argument, so 512 would read 512x512.
QStringList PageSizeItems() {
  QStringList items;
  for (const int size : kPageSizes) items << QStringLiteral("%1x%1").arg(size);
  return items;
}

QString GlyphCaption(std::size_t pair) { return GlyphPairs().at(pair).caption; }

// The window starts with the first pair chosen; the handler is not run for it.
const PuzzleTexts& FirstPairTexts() { return *GlyphPairs().front().texts; }

// A parent's row must precede its children's, as BuildControls looks the parent up by name:
// ScrollBox1 comes before mainscreen. Tab order is numbered separately from row order.
std::vector<ControlLayout> MakeFormLayout() {
  using enum ControlKind;
  return {
      {"SpeedButton1", PictureButton, 320, 24, 23, 22, {}, kNoTabOrder, {.picture = ":/kestrune/folder_tree.xpm"}},
      {"Label1", Label, 8, 8, 85, 12, "Output Directory", kNoTabOrder},
      {"Edit1", Edit, 8, 24, 313, 20, {}, 0},
      {"RadioGroup1", RadioGroup, 8, 56, 145, 129, "Griph", 1},
      {"RadioButton1", RadioButton, 24, 72, 89, 17, GlyphCaption(0), 2, {.checked = true}},
      {"RadioButton2", RadioButton, 24, 88, 89, 17, GlyphCaption(1), 3},
      {"RadioButton3", RadioButton, 24, 104, 89, 17, GlyphCaption(2), 4},
      {"Button1", PushButton, 352, 160, 75, 25, "Generate", 5},
      {"ScrollBox1", ScrollBox, 8, 192, 417, 161, {}, 6},
      {"mainscreen", Image, 0, 0, 105, 105, {}, kNoTabOrder, {.parent = "ScrollBox1"}},
      {"RadioButton4", RadioButton, 24, 120, 105, 17, GlyphCaption(3), 7},
      {"Edit2", Edit, 48, 160, 33, 20, FirstPairTexts().baseText, 8, {.readOnly = true}},
      {"Edit3", Edit, 88, 160, 33, 20, FirstPairTexts().oddText, 9, {.readOnly = true}},
      {"RadioButton5", RadioButton, 24, 136, 113, 17, GlyphCaption(4), 10},
      {"RadioGroup2", RadioGroup, 160, 56, 113, 73, "Size", 11, {.items = PageSizeItems(), .itemIndex = 0}},
  };
}

}  // namespace

// The returned span points into the static vector, so it stays valid after the call.
std::span<const ControlLayout> FormLayout() {
  static const std::vector<ControlLayout> layout = MakeFormLayout();
  return layout;
}

// For a text height of 15, 23 becomes (345 + 6) / 12 = 29.
int ScaleCoordinate(int value, int measuredTextHeight) {
  // Layout values are never negative, so adding half the divisor rounds to nearest.
  return (value * measuredTextHeight + kDesignTextHeight / 2) / kDesignTextHeight;
}

// Scaling edges instead of sizes keeps controls that share an edge in contact. At height 13,
// ScrollBox1 runs from 9 to 460 and is 451 wide, where scaling its 417 directly would give 452.
QRect ScaledGeometry(const ControlLayout& control, int measuredTextHeight) {
  const int left = ScaleCoordinate(control.left, measuredTextHeight);
  const int top = ScaleCoordinate(control.top, measuredTextHeight);
  const int right = ScaleCoordinate(control.left + control.width, measuredTextHeight);
  const int bottom = ScaleCoordinate(control.top + control.height, measuredTextHeight);
  // A text field is as tall as its text plus the frame the design gives it.
  const int height =
      control.kind == ControlKind::Edit ? control.height - kDesignTextHeight + measuredTextHeight : bottom - top;
  return {left, top, right - left, height};
}

QSize ScaledClientSize(int measuredTextHeight) {
  return {ScaleCoordinate(kClientWidth, measuredTextHeight), ScaleCoordinate(kClientHeight, measuredTextHeight)};
}

}  // namespace kestrune
