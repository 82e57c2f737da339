#include "tform1.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "files/output_path.h"
#include "files/path_parts.h"
#include "files/safe_file.h"
#include "form_builder.h"
#include "form_layout.h"
#include "glyph_pair.h"
#include "gui_support/error_box.h"
#include "image_view.h"
#include "jpeg/save_jpeg.h"
#include "keyboard_rules.h"
#include "mainform1/directory_chooser/select_directory.h"
#include "picture_button.h"
#include "puzzle/page_drawing.h"
#include "puzzle/page_font.h"
#include "puzzle/page_sizes.h"
#include "radio_group.h"
#include "scroll_box.h"
#include "window_font.h"
#include "x11_frame.h"

namespace kestrune {

namespace {

// The program's main window, so a normal top-level one (a dialog would be
// transient for the application and left out of task bars), in a fixed-size
// dialog frame whose caption bar holds only the close button.
constexpr Qt::WindowFlags kFormWindowFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                             Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

}  // namespace

TForm1::TForm1() : QWidget(nullptr, kFormWindowFlags) {
  const QFont windowFont = WindowFont(logicalDpiY());
  pageFont_ = PageFont(logicalDpiY());
  const int measuredTextHeight = MeasuredTextHeight(windowFont);
  ApplyWindowProperties(windowFont, measuredTextHeight);

  BuildControls(this, FormLayout(), measuredTextHeight);
  Edit1 = Find<QLineEdit>("Edit1");
  RadioGroup1 = Find<RadioGroup>("RadioGroup1");
  RadioButton1 = Find<QRadioButton>("RadioButton1");
  RadioButton2 = Find<QRadioButton>("RadioButton2");
  RadioButton3 = Find<QRadioButton>("RadioButton3");
  SpeedButton1 = Find<PictureButton>("SpeedButton1");
  Label1 = Find<QLabel>("Label1");
  Button1 = Find<QPushButton>("Button1");
  ScrollBox1 = Find<ScrollBox>("ScrollBox1");
  mainscreen = Find<ImageView>("mainscreen");
  RadioButton4 = Find<QRadioButton>("RadioButton4");
  Edit2 = Find<QLineEdit>("Edit2");
  Edit3 = Find<QLineEdit>("Edit3");
  RadioButton5 = Find<QRadioButton>("RadioButton5");
  RadioGroup2 = Find<RadioGroup>("RadioGroup2");
  keyboard_ = new KeyboardRules(this, FormLayout());

  // Connected only now, so building the window with the first pair checked
  // does not run the handler; re-clicking the checked button toggles nothing.
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  for (QRadioButton* button : {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5}) {
    connect(button, &QRadioButton::toggled, this, [this](bool checked) {
      if (checked) RadioButton1Click();
    });
  }

  // baseText and oddText start empty and the template unsized: the preview
  // starts as a blank 1024 × 1024 page whatever size is selected.
  ResetPage(1024, 1024);
  random_ = RandomSource(SeedFromClock());
}

void TForm1::ApplyWindowProperties(const QFont& windowFont, int measuredTextHeight) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromUtf8(kFormCaption));
  setFont(windowFont);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, colours.color(QPalette::Button));
  setPalette(colours);
  setAutoFillBackground(true);
  setFixedSize(ScaledClientSize(measuredTextHeight));
  // The stored position, not centred; the position is not scaled.
  move(kFormLeft, kFormTop);
}

template <typename Control>
Control* TForm1::Find(const char* name) const {
  return findChild<Control*>(QString::fromUtf8(name));
}

bool TForm1::event(QEvent* event) {
  // Each native window Qt makes for the form gets the frame hints before it is shown.
  if (event->type() == QEvent::WinIdChange && internalWinId()) RequestFixedDialogFrame(*this);
  return QWidget::event(event);
}

bool TForm1::focusNextPrevChild(bool next) {
  keyboard_->MoveToTabStop(next);
  return true;
}

void TForm1::SpeedButton1Click() {
  QString directory;
  if (SelectDirectory(directory, this)) Edit1->setText(directory);
}

void TForm1::Button1Click() {
  RunReportingErrors([this] {
    baseText = Edit2->text();
    oddText = Edit3->text();
    const int item = RadioGroup2->ItemIndex();
    if (item >= 0) pageWidth = pageHeight = kPageSizes[static_cast<std::size_t>(item)];
    ResetPage(pageWidth, pageHeight);
    DrawPuzzle();
    SaveJpeg(MakeOutputPath(Edit1->text()));
  });
}

void TForm1::RadioButton1Click() {
  for (const GlyphPair& pair : GlyphPairs()) {
    if (!findChild<QRadioButton*>(pair.buttonName)->isChecked()) continue;
    if (pair.texts) {
      Edit2->setText(pair.texts->baseText);
      Edit3->setText(pair.texts->oddText);
    }
    Edit2->setReadOnly(pair.texts.has_value());
    Edit3->setReadOnly(pair.texts.has_value());
  }
  emit RadioButton1Clicked();
}

void TForm1::ResetPage(std::int32_t width, std::int32_t height) {
  // The old page goes before the new one is made, so with the template no more
  // than two page rasters are held at once (the encoder reads the page's
  // lines where they lie, with no copy of the raster).
  mainscreen->SetPicture(QImage());
  mainscreen->SetPicture(kestrune::WhitePage(pageBitmap, width, height));
}

void TForm1::DrawPuzzle() {
  const PageDrawing drawing({baseText, oddText}, pageFont_);
  drawing.Draw(mainscreen->Picture(), drawing.Plan(pageWidth, pageHeight, random_));
  mainscreen->update();
}

void TForm1::SaveJpeg(const QString& path) {
  const QString directory = DirectoryOf(path);
  if (cleanedDirectories_.insert(directory).second) RemoveStrayTemporaries(directory, IsOutputFileName);
  kestrune::SaveJpeg(mainscreen->Picture(), path);
}

}  // namespace kestrune
