#include "form_builder.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <limits>

#include "image_view.h"
#include "picture_button.h"
#include "radio_button.h"
#include "radio_group.h"
#include "scroll_box.h"

namespace kestrune {

namespace {

// The radio buttons of one parent form one group: checking one unchecks the
// others. Qt's own grouping of sibling buttons would also reach into the
// items of a radio group lying on the same parent, so the group is explicit.
QButtonGroup* RadioButtonsOf(QWidget* parent) {
  auto* group = parent->findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly);
  return group ? group : new QButtonGroup(parent);
}

QWidget* CreateControl(const ControlLayout& control, QWidget* parent) {
  const ControlOptions& options = control.options;
  switch (control.kind) {
    case ControlKind::PictureButton:
      return new PictureButton(QString::fromUtf8(options.picture), parent);
    case ControlKind::Label:
      return new QLabel(control.caption, parent);
    case ControlKind::Edit: {
      auto* edit = new QLineEdit(control.caption, parent);
      edit->setMaxLength(std::numeric_limits<int>::max());
      edit->setReadOnly(options.readOnly);
      return edit;
    }
    case ControlKind::RadioGroup: {
      auto* group = new RadioGroup(control.caption, options.items, parent);
      group->SetItemIndex(options.itemIndex);
      return group;
    }
    case ControlKind::RadioButton: {
      auto* button = new RadioButton(control.caption, parent);
      RadioButtonsOf(parent)->addButton(button);
      button->setChecked(options.checked);
      return button;
    }
    case ControlKind::PushButton: {
      // Neither the window's default nor its cancel button: Enter presses it
      // only while it has the focus.
      auto* button = new QPushButton(control.caption, parent);
      button->setAutoDefault(false);
      button->setDefault(false);
      return button;
    }
    case ControlKind::ScrollBox:
      return new ScrollBox(parent);
    case ControlKind::Image:
      return new ImageView(parent);
  }
  return nullptr;
}

}  // namespace

void BuildControls(QWidget* form, std::span<const ControlLayout> layout, int measuredTextHeight) {
  for (const ControlLayout& control : layout) {
    QWidget* parent = control.options.parent ? form->findChild<QWidget*>(control.options.parent) : form;
    QWidget* widget = CreateControl(control, parent);
    widget->setObjectName(control.name);
    if (auto* scrollBox = qobject_cast<QScrollArea*>(parent)) scrollBox->setWidget(widget);
    QRect geometry = ScaledGeometry(control, measuredTextHeight);
    // A label is at least as wide as its text, so a wider substitute font
    // does not clip it.
    if (control.kind == ControlKind::Label) {
      geometry.setWidth(std::max(geometry.width(), widget->sizeHint().width()));
    }
    widget->setGeometry(geometry);
  }
}

}  // namespace kestrune
