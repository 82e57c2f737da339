#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <span>

namespace kestrune {

// The main window as it is laid out for a 96-dpi screen on which the window
// font's text is 12 pixels high.
inline constexpr char kFormCaption[] = "Kestrune for PSP/JPEG - Ver1.0";
inline constexpr int kFormLeft = 192;
inline constexpr int kFormTop = 114;
inline constexpr int kClientWidth = 435;
inline constexpr int kClientHeight = 363;
inline constexpr int kDesignTextHeight = 12;

enum class ControlKind { PictureButton, Label, Edit, RadioGroup, RadioButton, PushButton, ScrollBox, Image };

inline constexpr int kNoTabOrder = -1;

struct ControlOptions {
  const char* parent = nullptr;  // nullptr: the window itself
  bool checked = false;
  bool readOnly = false;
  QStringList items = {};  // a radio group's items, one column
  int itemIndex = -1;
  const char* picture = nullptr;  // resource path of a picture button's images
};

struct ControlLayout {
  const char* name;
  ControlKind kind;
  int left;
  int top;
  int width;
  int height;
  QString caption;  // for a text field: its initial text
  int tabOrder;     // kNoTabOrder for controls outside the tab order
  ControlOptions options = {};
};

// Every control of the window in creation order; later ones lie above earlier ones.
std::span<const ControlLayout> FormLayout();

// The size rule: where the window font's measured text height is not the
// design's 12 pixels, positions and the client size scale by measured / 12,
// rounded, and each width and height is what is left between the scaled edges.
// Text fields take the height their font gives them instead.
int ScaleCoordinate(int value, int measuredTextHeight);
QRect ScaledGeometry(const ControlLayout& control, int measuredTextHeight);
QSize ScaledClientSize(int measuredTextHeight);

}  // namespace kestrune
