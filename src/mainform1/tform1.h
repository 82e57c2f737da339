#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <set>

#include "puzzle/random_source.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kestrune {

class ImageView;
class KeyboardRules;
class PictureButton;
class RadioGroup;
class ScrollBox;

// The program's one window: choose a glyph pair, a page size and an output
// directory, and "Generate" draws a puzzle page, shows it and saves it as JPEG.
class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // Throws Error when the window font or the page font is not installed.
  TForm1();

  QLineEdit* Edit1 = nullptr;
  RadioGroup* RadioGroup1 = nullptr;
  QRadioButton* RadioButton1 = nullptr;
  QRadioButton* RadioButton2 = nullptr;
  QRadioButton* RadioButton3 = nullptr;
  PictureButton* SpeedButton1 = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* Button1 = nullptr;
  ScrollBox* ScrollBox1 = nullptr;
  ImageView* mainscreen = nullptr;
  QRadioButton* RadioButton4 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QLineEdit* Edit3 = nullptr;
  QRadioButton* RadioButton5 = nullptr;
  RadioGroup* RadioGroup2 = nullptr;

  // Picks the output directory (the directory chooser).
  void SpeedButton1Click();
  // The Generate command: draws a page of the chosen size and pair, shows it
  // and saves it; a failure goes to the error box and leaves the page drawn so far.
  void Button1Click();
  // The glyph-pair choice: fills and locks the base and odd fields for a
  // built-in pair, unlocks them for the custom setting.
  void RadioButton1Click();

  // The blank template every page is copied from; never drawn on.
  QImage pageBitmap;
  QString baseText;
  QString oddText;
  std::int32_t pageWidth = 0;
  std::int32_t pageHeight = 0;

  // Gives `mainscreen` a new white page of the given size.
  void ResetPage(std::int32_t width, std::int32_t height);
  // Draws the puzzle of baseText and oddText on `mainscreen`'s page.
  void DrawPuzzle();
  // Saves `mainscreen`'s page as JPEG; before the first save into a
  // directory, removes what saves killed on the way left there.
  void SaveJpeg(const QString& path);

 signals:
  // Emitted each time RadioButton1Click has run.
  void RadioButton1Clicked();

 protected:
  bool event(QEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void ApplyWindowProperties(const QFont& windowFont, int measuredTextHeight);
  template <typename Control>
  Control* Find(const char* name) const;

  QFont pageFont_;
  RandomSource random_;
  KeyboardRules* keyboard_ = nullptr;
  std::set<QString> cleanedDirectories_;
};

}  // namespace kestrune
