#include "radio_group.h"

#include <QButtonGroup>

namespace kestrune {

namespace {

// Room kept free left of the column of items, inside the frame.
inline constexpr int kItemsIndent = 5;

}  // namespace

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent) {
  // An explicit group, so the items never count as siblings of buttons outside.
  auto* group = new QButtonGroup(this);
  for (const QString& text : items) {
    items_.push_back(new QRadioButton(text, this));
    group->addButton(items_.back());
  }
}

int RadioGroup::ItemIndex() const {
  for (std::size_t index = 0; index < items_.size(); ++index) {
    if (items_[index]->isChecked()) return static_cast<int>(index);
  }
  return -1;
}

void RadioGroup::SetItemIndex(int index) {
  if (index >= 0 && index < static_cast<int>(items_.size())) items_[index]->setChecked(true);
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  ArrangeItems();
}

// The frame keeps a focus it is given, where Qt's group box would pass it on
// to an item, so that the arrow keys move on from the frame to its siblings.
void RadioGroup::focusInEvent(QFocusEvent* event) { QWidget::focusInEvent(event); }

// The items share the frame's inside evenly, the spare pixels split above and
// below the column.
void RadioGroup::ArrangeItems() {
  if (items_.empty()) return;
  const QRect inside = contentsRect().adjusted(kItemsIndent, 0, 0, 0);
  const int count = static_cast<int>(items_.size());
  const int itemHeight = inside.height() / count;
  const int firstTop = inside.top() + (inside.height() % count) / 2;
  for (int index = 0; index < count; ++index) {
    items_[index]->setGeometry(inside.left(), firstTop + index * itemHeight, inside.width(), itemHeight);
  }
}

}  // namespace kestrune
