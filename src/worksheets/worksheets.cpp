#include "worksheets.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPen>
#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "errors/error.h"
#include "puzzle/answer_mark.h"
#include "puzzle/font_families.h"
#include "puzzle/page_memory.h"
#include "puzzle/page_raster.h"
#include "sheet_layout.h"
#include "sheet_picture.h"

namespace kestrune {

namespace {

using sheet_layout::kPointsPerMillimetre;

constexpr double kHeadingPoints = 16;
constexpr double kNameLinePoints = 11;
constexpr double kLabelPoints = 10;
constexpr double kRulePoints = 0.5;    // the lines to write on
constexpr double kFramePoints = 0.5;   // around each picture
constexpr double kCirclePoints = 1.2;  // the answer's circle
constexpr double kCircleMinimumRadius = 2.5 * kPointsPerMillimetre;
constexpr double kNameRuleEnd = 0.65;  // of the line's width; the time's rule follows
constexpr double kRuleGap = 2 * kPointsPerMillimetre;
const QColor kFrameColour(0x99, 0x99, 0x99);

QFont SheetFont(double points, bool bold = false) {
  QFont font(QString::fromLatin1(kSheetFontFamily));
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

// Every font a sheet is drawn in.
constexpr struct {
  double points;
  bool bold;
} kSheetFonts[] = {{kHeadingPoints, true}, {kNameLinePoints, false}, {kLabelPoints, true}, {kLabelPoints, false}};

// The image object of a compressed picture: 1-bit grey, its rows through PNG predictors.
std::string ImageObject(const CompressedPicture& picture) {
  const std::string width = std::to_string(picture.width);
  std::string object = "<<\n/Type /XObject\n/Subtype /Image\n/Width " + width + "\n/Height " +
                       std::to_string(picture.height) + "\n/BitsPerComponent 1\n/ColorSpace /DeviceGray\n/Length " +
                       std::to_string(picture.rows.size()) +
                       "\n/Filter /FlateDecode\n/DecodeParms << /Predictor 15 /Colors 1 /BitsPerComponent 1 /Columns " +
                       width + " >>\n>>\nstream\n";
  object.append(picture.rows.begin(), picture.rows.end());
  object += "\nendstream\n";
  return object;
}

// A picture of 1 × 1 pixels of 1-bit grey, a new one each time: Qt knows
// an image it has written by the image's key.
QImage StandInPicture() {
  QImage standIn(1, 1, QImage::Format_Mono);
  if (standIn.isNull()) throw OutOfMemoryError();
  standIn.setColorTable({kBlack, kWhite});
  standIn.fill(1);
  return standIn;
}

}  // namespace

void LoadSheetFonts() {
  QBuffer nowhere;
  if (!nowhere.open(QIODevice::WriteOnly)) throw OutOfMemoryError();
  const QPdfWriter device(&nowhere);
  const QString family = QString::fromLatin1(kSheetFontFamily);
  // Where the family is not installed at all, the sheets are drawn in what
  // fontconfig gives for it. Asked once: the fonts installed stay as they
  // are for a run, and asking lists every family while the other threads
  // wait for the font database.
  static const bool installed = IsFontInstalled(family);
  for (const auto& [points, bold] : kSheetFonts) {
    // Fontconfig does not check what it allocates either.
    KeepRoomToPaint();
    const QFont font(SheetFont(points, bold), &device);
    const QFontMetricsF metrics(font, &device);
    if (metrics.ascent() <= 0 || metrics.horizontalAdvance(QStringLiteral("Aぬ")) <= 0) throw OutOfMemoryError();
    if (installed && !FontIsFamily(font, family)) throw OutOfMemoryError();
  }
}

Worksheets::Worksheets(const WorksheetSettings& settings, PdfOutput::Write write, int firstPuzzle)
    : settings_(settings),
      words_(sheet_texts::WordsOf(settings.labels)),
      sheet_(QPageSize(settings.paper).sizePoints()),
      output_(std::make_unique<PdfOutput>(std::move(write))),
      writer_(std::make_unique<QPdfWriter>(output_.get())),
      painter_(std::make_unique<QPainter>()),
      puzzles_(firstPuzzle),
      answers_(firstPuzzle) {
  writer_->setPageLayout(QPageLayout(QPageSize(settings.paper), QPageLayout::Portrait, QMarginsF()));
  writer_->setTitle(settings.Title());
  writer_->setCreator(QString::fromLatin1(sheet_texts::kCreator));
  // The device is open and takes every write: only memory can fail here.
  if (!painter_->begin(writer_.get())) throw OutOfMemoryError();
  painter_->setRenderHint(QPainter::LosslessImageRendering);
}

Worksheets::~Worksheets() {
  if (!painter_->isActive()) return;
  // release forgets the pointers without destroying what they point to; the painter's own
  // destructor would end the document.
  if (std::uncaught_exceptions() > 0) {
    // The failure ends the process, or the part of a document this was is
    // made again on another thread: what the engine holds is left, not
    // ended through a painter that the failure may have left half-way.
    (void)painter_.release();
    (void)writer_.release();
    return;
  }
  // Stopped: the engine is ended into nothing, so that it frees what it holds.
  output_->Discard();
  try {
    painter_->end();
  } catch (...) {
    (void)painter_.release();
    (void)writer_.release();
  }
}

void Worksheets::AddPuzzle(const QImage& page) {
  const QImage picture = SheetPicture(page);
  KeepRoomToPaint();
  const sheet_layout::PuzzleSheet layout = sheet_layout::LayOutPuzzleSheet(sheet_, picture.size());
  StartSheet();
  DrawHeading(words_.puzzleNumber(puzzles_));
  DrawNameLine(layout.nameLine);
  DrawPicture(picture, layout.picture);
  ++puzzles_;
}

void Worksheets::AddPuzzle(const CompressedPicture& picture) {
  KeepRoomToPaint();
  const QSize size(picture.width, picture.height);
  const sheet_layout::PuzzleSheet layout = sheet_layout::LayOutPuzzleSheet(sheet_, size);
  StartSheet();
  DrawHeading(words_.puzzleNumber(puzzles_));
  DrawNameLine(layout.nameLine);
  StandIn standIn{StandInPicture(), size};
  output_->BeginImage(ImageObject(picture));
  painter_->drawImage(ToDevice(layout.picture), standIn.image);
  output_->EndImage();
  DrawFrame(layout.picture);
  // Kept for the answer sheets only: a small image for each puzzle until then.
  if (settings_.answers) standIns_.push_back(std::move(standIn));
  ++puzzles_;
}

void Worksheets::AddAnswer(const QImage& page, const PuzzlePlan& plan, const PuzzleTexts& texts) {
  const QImage picture = SheetPicture(page);
  AddAnswer(picture, picture.size(), plan, texts);
}

void Worksheets::AddAnswer(const PuzzlePlan& plan, const PuzzleTexts& texts) {
  const StandIn standIn = standIns_.front();
  standIns_.pop_front();
  AddAnswer(standIn.image, standIn.size, plan, texts);
}

void Worksheets::AddAnswer(const QImage& drawn, QSize size, const PuzzlePlan& plan, const PuzzleTexts& texts) {
  KeepRoomToPaint();
  const int slot = answers_ % sheet_layout::kAnswersPerSheet;
  if (slot == 0) {
    StartSheet();
    DrawHeading(QString::fromUtf8(words_.answers));
  }
  const sheet_layout::AnswerSlot layout = sheet_layout::LayOutAnswerSlot(sheet_, slot, size);
  DrawPicture(drawn, layout.picture);
  const std::optional<QRectF> circle =
      sheet_layout::OddCellCircle(layout.picture, size.width(), plan, kCircleMinimumRadius);
  if (circle) {
    painter_->setPen(QPen(QColor::fromRgb(kAnswerMarkColour), ToDevice(kCirclePoints)));
    painter_->drawEllipse(ToDevice(*circle));
  }
  DrawAnswerLabel(ToDevice(layout.label), plan, texts);
  ++answers_;
}

void Worksheets::Finish() {
  output_->BeginEnd();
  painter_->end();
  output_->Flush();
}

void Worksheets::StartSheet() {
  // The writer begins with a page open, so a new one is asked for only from the second sheet on.
  if (sheets_ > 0) writer_->newPage();
  ++sheets_;
}

void Worksheets::DrawHeading(const QString& right) {
  const QRectF heading = ToDevice(sheet_layout::Heading(sheet_));
  painter_->setPen(Qt::black);
  painter_->setFont(SheetFont(kHeadingPoints, true));
  // Measured for the writer, so that widths are in its device units, like the heading's rectangle.
  const QFontMetricsF metrics(painter_->font(), writer_.get());
  painter_->drawText(heading, Qt::AlignRight | Qt::AlignVCenter, right);
  // The title gets what the number leaves, less the space of two characters, and is cut with an
  // ellipsis. A number wider than the heading would make this negative, hence the floor of 0
  // below.
  const double titleWidth = heading.width() - metrics.horizontalAdvance(right) - metrics.averageCharWidth() * 2;
  painter_->drawText(heading, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(settings_.Title(), Qt::ElideRight, std::max(titleWidth, 0.0)));
}

void Worksheets::DrawNameLine(const QRectF& line) {
  const QRectF device = ToDevice(line);
  painter_->setFont(SheetFont(kNameLinePoints));
  const QFontMetricsF metrics(painter_->font(), writer_.get());
  // Half the ascent below the centre puts the letters, not their baseline, in the middle of the
  // line.
  const double baseline = device.center().y() + metrics.ascent() / 2;
  const double gap = ToDevice(kRuleGap);
  const auto labelAndRule = [&](const char* label, double left, double right) {
    const QString text = QString::fromUtf8(label);
    painter_->setPen(Qt::black);
    painter_->drawText(QPointF(left, baseline), text);
    painter_->setPen(QPen(Qt::black, ToDevice(kRulePoints)));
    painter_->drawLine(QPointF(left + metrics.horizontalAdvance(text) + gap, baseline), QPointF(right, baseline));
  };
  const double timeLeft = device.left() + device.width() * kNameRuleEnd;
  labelAndRule(words_.name, device.left(), timeLeft - 2 * gap);
  labelAndRule(words_.time, timeLeft, device.right());
}

void Worksheets::DrawPicture(const QImage& page, const QRectF& picture) {
  painter_->drawImage(ToDevice(picture), page);
  DrawFrame(picture);
}

void Worksheets::DrawFrame(const QRectF& picture) {
  const QRectF device = ToDevice(picture);
  painter_->setPen(QPen(kFrameColour, ToDevice(kFramePoints)));
  painter_->setBrush(Qt::NoBrush);
  painter_->drawRect(device);
}

void Worksheets::DrawAnswerLabel(const QRectF& label, const PuzzlePlan& plan, const PuzzleTexts& texts) {
  painter_->setPen(Qt::black);
  painter_->setFont(SheetFont(kLabelPoints, true));
  // answers_ still counts only the answers before this one, so it is this puzzle's index from 0.
  painter_->drawText(label, Qt::AlignLeft | Qt::AlignTop, words_.puzzleNumber(answers_));
  painter_->setFont(SheetFont(kLabelPoints));
  const QFontMetricsF metrics(painter_->font(), writer_.get());
  const double lineHeight = metrics.lineSpacing();
  const QString pair = words_.pair(texts.baseText, texts.oddText);
  const QRectF pairLine = label.adjusted(0, lineHeight, 0, 0);
  painter_->drawText(pairLine, Qt::AlignLeft | Qt::AlignTop, metrics.elidedText(pair, Qt::ElideRight, label.width()));
  const std::optional<CellPosition> odd = plan.OddCell();
  const QString where =
      odd ? words_.row(odd->row) + u'\n' + words_.column(odd->column) : QString::fromUtf8(words_.noCells);
  painter_->drawText(pairLine.adjusted(0, lineHeight, 0, 0), Qt::AlignLeft | Qt::AlignTop, where);
}

QRectF Worksheets::ToDevice(const QRectF& points) const {
  return {ToDevice(points.x()), ToDevice(points.y()), ToDevice(points.width()), ToDevice(points.height())};
}

// A point is 1/72 inch: at 1200 units to the inch, 36 points are 600 units.
double Worksheets::ToDevice(double points) const { return points * writer_->resolution() / 72.0; }

}  // namespace kestrune
