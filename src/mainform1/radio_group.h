#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>
#include <vector>

namespace kestrune {

// A captioned frame holding a column of radio-button items, one of which is
// selected; with no items it is only the frame.
class RadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

  const std::vector<QRadioButton*>& Items() const { return items_; }

  // The selected item, -1 when none is.
  int ItemIndex() const;
  void SetItemIndex(int index);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void ArrangeItems();

  // An explicit group, so the items never count as siblings of buttons outside.
  QButtonGroup* itemGroup_;
  std::vector<QRadioButton*> items_;
};

}  // namespace kestrune
