#include "worksheets.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPen>
#include <algorithm>
#include <optional>

#include "puzzle/errors/error.h"
#include "puzzle/errors/messages.h"
#include "puzzle/font_families.h"
#include "puzzle/page_raster.h"
#include "sheet_layout.h"

namespace kestrune {

namespace {

using sheet_layout::kPointsPerMillimetre;

constexpr double kHeadingPoints = 16;
constexpr double kNameLinePoints = 11;
constexpr double kLabelPoints = 10;
constexpr double kRulePoints = 0.5;          // the lines to write on
constexpr double kFramePoints = 0.5;         // around each picture
constexpr double kCirclePoints = 1.2;        // the answer's circle
constexpr double kCircleMinimumRadius = 2.5 * kPointsPerMillimetre;
constexpr double kNameRuleEnd = 0.65;        // of the line's width; the time's rule follows
constexpr double kRuleGap = 2 * kPointsPerMillimetre;
const QColor kFrameColour(0x99, 0x99, 0x99);
const QColor kCircleColour(0xff, 0x00, 0x00);

QFont SheetFont(double points, bool bold = false) {
  QFont font(QString::fromLatin1(kSheetFontFamily));
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

// Pages are black on white, so a 1-bit copy with black as colour 0 holds one
// exactly, and the PDF embeds it as a 1-bit grey image: a 24th of the data to
// compress and store. A page of other colours is embedded as it is.
QImage CompactCopy(const QImage& page) {
  const QImage rgb = page.convertToFormat(kPageFormat);
  const int width = rgb.width();
  const int height = rgb.height();
  QImage mono(width, height, QImage::Format_Mono);
  mono.setColorTable({kBlack, kWhite});
  mono.fill(0);
  for (int y = 0; y < height; ++y) {
    const auto* pixels = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    uchar* bits = mono.scanLine(y);
    for (int x = 0; x < width; ++x) {
      if (pixels[x] == kWhite) {
        bits[x / 8] |= static_cast<uchar>(0x80 >> (x % 8));
      } else if (pixels[x] != kBlack) {
        return page;
      }
    }
  }
  return mono;
}

}  // namespace

Worksheets::Worksheets(const WorksheetSettings& settings)
    : settings_(settings),
      sheet_(QPageSize(settings.paper).sizePoints()),
      buffer_(&bytes_),
      writer_(&buffer_) {
  buffer_.open(QIODevice::WriteOnly);
  writer_.setPageLayout(QPageLayout(QPageSize(settings.paper), QPageLayout::Portrait, QMarginsF()));
  writer_.setTitle(settings.title);
  writer_.setCreator(QString::fromLatin1(sheet_texts::kCreator));
  // Painting into memory fails only when memory runs out.
  if (!painter_.begin(&writer_)) throw Error(messages::kOutOfMemory);
  painter_.setRenderHint(QPainter::LosslessImageRendering);
}

void Worksheets::AddPuzzle(const QImage& page) {
  const sheet_layout::PuzzleSheet layout = sheet_layout::LayOutPuzzleSheet(sheet_);
  StartSheet();
  DrawHeading(sheet_texts::PuzzleNumber(puzzles_));
  DrawNameLine(layout.nameLine);
  DrawPicture(CompactCopy(page), layout.picture);
  ++puzzles_;
}

void Worksheets::AddAnswer(const QImage& page, const PuzzlePlan& plan) {
  const int slot = answers_ % sheet_layout::kAnswersPerSheet;
  if (slot == 0) {
    StartSheet();
    DrawHeading(QString::fromLatin1(sheet_texts::kAnswers));
  }
  const sheet_layout::AnswerSlot layout = sheet_layout::LayOutAnswerSlot(sheet_, slot);
  DrawPicture(CompactCopy(page), layout.picture);
  const std::optional<QRectF> circle =
      sheet_layout::OddCellCircle(layout.picture, page.width(), plan, kCircleMinimumRadius);
  if (circle) {
    painter_.setPen(QPen(kCircleColour, ToDevice(kCirclePoints)));
    painter_.drawEllipse(ToDevice(*circle));
  }
  DrawAnswerLabel(ToDevice(layout.label), plan);
  ++answers_;
}

QByteArray Worksheets::Finish() {
  painter_.end();
  return bytes_;
}

void Worksheets::StartSheet() {
  if (sheets_ > 0) writer_.newPage();
  ++sheets_;
}

void Worksheets::DrawHeading(const QString& right) {
  const QRectF heading = ToDevice(sheet_layout::Heading(sheet_));
  painter_.setPen(Qt::black);
  painter_.setFont(SheetFont(kHeadingPoints, true));
  const QFontMetricsF metrics(painter_.font(), &writer_);
  painter_.drawText(heading, Qt::AlignRight | Qt::AlignVCenter, right);
  const double titleWidth = heading.width() - metrics.horizontalAdvance(right) - metrics.averageCharWidth() * 2;
  painter_.drawText(heading, Qt::AlignLeft | Qt::AlignVCenter,
                    metrics.elidedText(settings_.title, Qt::ElideRight, std::max(titleWidth, 0.0)));
}

void Worksheets::DrawNameLine(const QRectF& line) {
  const QRectF device = ToDevice(line);
  painter_.setFont(SheetFont(kNameLinePoints));
  const QFontMetricsF metrics(painter_.font(), &writer_);
  const double baseline = device.center().y() + metrics.ascent() / 2;
  const double gap = ToDevice(kRuleGap);
  const auto labelAndRule = [&](const char* label, double left, double right) {
    const QString text = QString::fromLatin1(label);
    painter_.setPen(Qt::black);
    painter_.drawText(QPointF(left, baseline), text);
    painter_.setPen(QPen(Qt::black, ToDevice(kRulePoints)));
    painter_.drawLine(QPointF(left + metrics.horizontalAdvance(text) + gap, baseline), QPointF(right, baseline));
  };
  const double timeLeft = device.left() + device.width() * kNameRuleEnd;
  labelAndRule(sheet_texts::kName, device.left(), timeLeft - 2 * gap);
  labelAndRule(sheet_texts::kTime, timeLeft, device.right());
}

void Worksheets::DrawPicture(const QImage& page, const QRectF& picture) {
  const QRectF device = ToDevice(picture);
  painter_.drawImage(device, page);
  painter_.setPen(QPen(kFrameColour, ToDevice(kFramePoints)));
  painter_.setBrush(Qt::NoBrush);
  painter_.drawRect(device);
}

void Worksheets::DrawAnswerLabel(const QRectF& label, const PuzzlePlan& plan) {
  painter_.setPen(Qt::black);
  painter_.setFont(SheetFont(kLabelPoints, true));
  painter_.drawText(label, Qt::AlignLeft | Qt::AlignTop, sheet_texts::PuzzleNumber(answers_));
  const double lineHeight = QFontMetricsF(painter_.font(), &writer_).lineSpacing();
  const std::optional<CellPosition> odd = plan.OddCell();
  const QString where = odd ? sheet_texts::RowNumber(odd->row) + u'\n' + sheet_texts::ColumnNumber(odd->column)
                            : QString::fromLatin1(sheet_texts::kNoCells);
  painter_.setFont(SheetFont(kLabelPoints));
  painter_.drawText(label.adjusted(0, lineHeight, 0, 0), Qt::AlignLeft | Qt::AlignTop, where);
}

QRectF Worksheets::ToDevice(const QRectF& points) const {
  return {ToDevice(points.x()), ToDevice(points.y()), ToDevice(points.width()), ToDevice(points.height())};
}

double Worksheets::ToDevice(double points) const { return points * writer_.resolution() / 72.0; }

}  // namespace kestrune
