#pragma once

// Puzzles to put on sheets, and what every PDF must hold to be read.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <cstdint>

#include "png/one_bit_png.h"
#include "puzzle/page_drawing.h"
#include "puzzle/raster_page.h"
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

}  // namespace kestrune::test
