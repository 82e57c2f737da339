#include "radio_group.h"

#include "radio_button.h"

namespace kestrune {

namespace {

// Room kept free left of the column of items, inside the frame.
inline constexpr int kItemsIndent = 5;

}  // namespace

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), itemGroup_(new QButtonGroup(this)) {
  for (const QString& text : items) {
    items_.push_back(new RadioButton(text, this));
    itemGroup_->addButton(items_.back(), static_cast<int>(items_.size()) - 1);
  }
}

int RadioGroup::ItemIndex() const { return itemGroup_->checkedId(); }

void RadioGroup::SetItemIndex(int index) {
  if (QAbstractButton* item = itemGroup_->button(index)) item->setChecked(true);
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  ArrangeItems();
}

// The frame keeps a focus it is given, where Qt's group box would pass it on
// to an item, so that the arrow keys move on from the frame to its siblings.
void RadioGroup::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);  // NOLINT(bugprone-parent-virtual-call): skips the passing on
}

// The items share the frame's inside evenly, the spare pixels split above and
// below the column.
void RadioGroup::ArrangeItems() {
  if (items_.empty()) return;
  const QRect inside = contentsRect().adjusted(kItemsIndent, 0, 0, 0);
  const int count = static_cast<int>(items_.size());
  const int itemHeight = inside.height() / count;
  const int firstTop = inside.top() + (inside.height() % count) / 2;
  for (int index = 0; index < count; ++index) {
    items_[static_cast<std::size_t>(index)]->setGeometry(inside.left(), firstTop + index * itemHeight, inside.width(),
                                                         itemHeight);
  }
}

}  // namespace kestrune
