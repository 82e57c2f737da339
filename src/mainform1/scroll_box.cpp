#include "scroll_box.h"

namespace kestrune {

ScrollBox::ScrollBox(QWidget* parent) : QScrollArea(parent) {
  setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  setWidgetResizable(false);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Not a tab stop, and a click on the page does not take the focus; the
  // arrow keys may still move the focus here.
  setFocusPolicy(Qt::NoFocus);
}

}  // namespace kestrune
