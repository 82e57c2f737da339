#pragma once

// Puzzles to put on sheets, and what every PDF must hold to be read.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "png/one_bit_png.h"
#include "puzzle/page_drawing.h"
#include "puzzle/raster_page.h"
#include "support/poppler.h"
#include "worksheets/worksheets.h"

namespace kestrune::test {

struct Puzzle {
  QImage page;
  PuzzlePlan plan;
  PuzzleTexts texts;
};

inline Puzzle MakePuzzle(const PageDrawing& drawing, int width, std::uint32_t seed, int height = 0) {
  if (height == 0) height = width;
  RandomSource random(seed);
  const PuzzlePlan plan = drawing.Plan(width, height, random);
  return {drawing.Compose(width, height, plan), plan, drawing.Texts()};
}

inline CompressedPicture Compressed(const QImage& page) {
  CompressedPicture picture{page.width(), page.height(), {}};
  OneBitPng compressor;
  EXPECT_TRUE(compressor.Compress(RasterPage(page), picture.rows));
  return picture;
}

// Every object the cross-reference table names starts where it says.
inline void ExpectCrossReferencesHold(const QByteArray& pdf) {
  const qsizetype start = pdf.lastIndexOf("startxref\n");
  ASSERT_GE(start, 0);
  const qsizetype table = pdf.mid(start + 10).split('\n').front().trimmed().toLongLong();
  ASSERT_TRUE(pdf.mid(table).startsWith("xref\n0 "));
  const QList<QByteArray> lines = pdf.mid(table).split('\n');
  const int entries = lines[1].split(' ')[1].toInt();
  ASSERT_GT(entries, 1);
  for (int object = 1; object < entries; ++object) {
    const QByteArray& entry = lines[2 + object];
    if (!entry.endsWith("n ")) continue;
    const qsizetype place = entry.left(10).toLongLong();
    EXPECT_TRUE(pdf.mid(place).startsWith(QByteArray::number(object) + " 0 obj")) << "object " << object;
  }
}

// Each of `puzzles` embedded exactly on sheets 1 to `sheets` of `pdf`: on
// its own sheet, in order, then again on the answer sheets. Gives the images'
// uses, the puzzles' first, for what else a test checks of them; none where
// there are not two of each.
inline std::vector<PdfImageUse> ExpectEachPageTwice(const QString& pdf, int sheets,
                                                    const std::vector<Puzzle>& puzzles) {
  const std::vector<QImage> embedded = PdfImages(pdf, 1, sheets);
  std::vector<PdfImageUse> uses = PdfImageUses(pdf);
  EXPECT_EQ(embedded.size(), 2 * puzzles.size());
  EXPECT_EQ(uses.size(), 2 * puzzles.size());
  if (embedded.size() != 2 * puzzles.size() || uses.size() != 2 * puzzles.size()) return {};
  for (std::size_t i = 0; i < puzzles.size(); ++i) {
    SCOPED_TRACE("puzzle " + std::to_string(i + 1));
    EXPECT_EQ(embedded[i].convertToFormat(QImage::Format_RGB32), puzzles[i].page);
    EXPECT_EQ(embedded[i + puzzles.size()].convertToFormat(QImage::Format_RGB32), puzzles[i].page);
  }
  return uses;
}

}  // namespace kestrune::test
