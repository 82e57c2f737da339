#pragma once

// The oracle of the encoder's tests: libjpeg-turbo's cjpeg with the page
// settings, and every way of encoding a page held against it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QStandardPaths>
#include <cstdint>
#include <memory>
#include <string>

#include "jpeg/compressor.h"
#include "jpeg/jpeg_encoder.h"
#include "jpeg/page_encoding.h"
#include "jpeg/square_memo.h"
#include "support/cjpeg.h"
#include "support/page_fixture.h"

namespace kestrune {

using jpeg::Way;

constexpr std::size_t kAlwaysLines = 0;
constexpr std::size_t kAlwaysSquares = SIZE_MAX;

inline QByteArray BytesOf(const JpegEncoder& encoder) {
  return {reinterpret_cast<const char*>(encoder.Data()), static_cast<qsizetype>(encoder.Size())};
}

// As a new encoder does, which remembers no square.
inline QByteArray Encoded(const PageSource& page, std::size_t mostSquares, Way* way = nullptr,
                          int quality = kJpegQuality) {
  std::unique_ptr<jpeg::SquareMemo> memo;
  JpegBuffer out;
  const Way used = jpeg::EncodePage(page, mostSquares, memo, out, quality);
  if (way != nullptr) *way = used;
  return {reinterpret_cast<const char*>(out.Data()), static_cast<qsizetype>(out.Size())};
}

// libjpeg-turbo's own command-line encoder with the same settings.
class Cjpeg {
 public:
  Cjpeg() {
    EXPECT_FALSE(QStandardPaths::findExecutable("cjpeg").isEmpty()) << "cjpeg (libjpeg-turbo-progs) is missing";
  }

  QByteArray Encode(const QImage& page, int quality = kJpegQuality) const { return test::CjpegBytes(page, quality); }
};

// Every way of encoding `source` gives `oracle`, cjpeg's bytes for its
// pixels; the default way is `expected`.
inline void ExpectEveryWayGives(const QByteArray& oracle, const PageSource& source, Way expected,
                                const std::string& name) {
  ASSERT_FALSE(oracle.isEmpty()) << name;
  EXPECT_EQ(Encoded(source, kAlwaysLines), oracle) << name << ", lines";
  Way forced = Way::kLines;
  EXPECT_EQ(Encoded(source, kAlwaysSquares, &forced), oracle) << name << ", square memo";
  EXPECT_EQ(forced, Way::kSquareMemo) << name;
  Way chosen = Way::kLines;
  EXPECT_EQ(Encoded(source, SquareMemoLimit(source.Width(), source.Height()), &chosen), oracle) << name << ", default";
  EXPECT_EQ(chosen, expected) << name;
}

// A puzzle page from its row strips and as a raster.
inline void ExpectPuzzlePageEveryWay(const Cjpeg& cjpeg, const PageDrawing& drawing, std::int32_t size,
                                     const PuzzlePlan& plan, const std::string& name) {
  const QImage raster = drawing.Compose(size, size, plan);
  const QByteArray oracle = cjpeg.Encode(raster);
  ExpectEveryWayGives(oracle, RasterPage(raster), Way::kSquareMemo, name + ", raster");
  ExpectEveryWayGives(oracle, *drawing.Source(size, size, plan), Way::kSquareMemo, name + ", strips");
}

inline std::string NameOf(const PuzzleTexts& texts, std::int32_t size) {
  return texts.baseText.toStdString() + " / " + texts.oddText.toStdString() + " at " + std::to_string(size);
}

}  // namespace kestrune
