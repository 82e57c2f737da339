/*
 * Compares the encoder's output byte for byte with that of the cjpeg program, which gets the same
 * page through a PPM file in a temporary directory. Further tests feed the same page in other
 * pixel formats, look for frame markers in the bytes, and provoke libjpeg errors to see them
 * arrive as Error.
 */
#include "puzzle/jpeg_encoder.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

// For the libjpeg message codes the error text must carry.
#include <jpeglib.h>
#include <jerror.h>

#include "page_fixture.h"
#include "puzzle/error.h"

namespace kestrune {
namespace {

QByteArray AsBytes(const std::vector<std::uint8_t>& bytes) {
  // The explicit length keeps zero bytes, which JPEG data contains, and the constructor copies, so
  // the vector may be a temporary.
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// libjpeg-turbo's own command-line encoder with the same settings is the oracle.
QByteArray EncodeWithCjpeg(const QImage& page, const QString& directory) {
  const QString ppm = directory + "/page.ppm";
  if (!page.convertToFormat(QImage::Format_RGB888).save(ppm, "PPM")) return {};
  QProcess cjpeg;
  cjpeg.start("cjpeg", {"-dct", "float", "-quality", "85", "-baseline", ppm});
  // Any failure gives an empty array, which the caller must rule out before comparing. A cjpeg
  // that never started also ends up here, as waitForFinished then returns false.
  if (!cjpeg.waitForFinished(60000) || cjpeg.exitCode() != 0) return {};
  return cjpeg.readAllStandardOutput();
}

TEST(JpegEncoder, BytesEqualLibjpegTurbosOwnEncoder) {
  ASSERT_FALSE(QStandardPaths::findExecutable("cjpeg").isEmpty()) << "cjpeg (libjpeg-turbo-progs) is missing";
  QTemporaryDir directory;
  for (const int size : {512, 768, 1024}) {
    const QImage page = DrawnTestPage(size);
    const QByteArray expected = EncodeWithCjpeg(page, directory.path());
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(AsBytes(EncodeJpeg(page)), expected) << size;
  }
}

TEST(JpegEncoder, PagesOfOtherPixelFormatsGiveTheSameBytes) {
  const QImage page = DrawnTestPage(512);
  const QByteArray expected = AsBytes(EncodeJpeg(page));
  // RGB16 has only 5, 6 and 5 bits for the channels, yet holds pure black and pure white exactly,
  // so a page of just those two colours survives the conversion.
  for (const QImage::Format format : {QImage::Format_RGB888, QImage::Format_ARGB32, QImage::Format_RGB16}) {
    EXPECT_EQ(AsBytes(EncodeJpeg(page.convertToFormat(format))), expected) << format;
  }
}

TEST(JpegEncoder, OutputIsABaselineJfifOfThePageSize) {
  // 768 is 0x0300, so height and width each appear as the bytes 03 00 in the frame header. Those
  // zeros are why the pattern below is given with its length, 10.
  const QImage page = DrawnTestPage(768);
  const QByteArray bytes = AsBytes(EncodeJpeg(page));
  EXPECT_TRUE(bytes.startsWith("\xFF\xD8\xFF\xE0\x00\x10JFIF"));
  EXPECT_FALSE(bytes.contains("\xFF\xC2"));  // never progressive
  // Baseline frame header: length 17, 8-bit samples, 768 x 768, three components.
  EXPECT_TRUE(bytes.contains(QByteArray("\xFF\xC0\x00\x11\x08\x03\x00\x03\x00\x03", 10)));
  EXPECT_EQ(QImage::fromData(bytes, "JPEG").size(), QSize(768, 768));
}

TEST(JpegEncoder, LibjpegErrorsBecomeErrorsWithTheMessageCode) {
  const struct {
    const char* name;
    QImage page;
    int code;
  } cases[] = {
      {"empty picture", QImage(), JERR_EMPTY_IMAGE},
      {"wider than JPEG allows", QImage(JPEG_MAX_DIMENSION + 1, 1, QImage::Format_RGB32), JERR_IMAGE_TOO_BIG},
  };
  for (const auto& row : cases) {
    try {
      EncodeJpeg(row.page);
      // Not FAIL, which would return from the test and skip the remaining rows.
      ADD_FAILURE() << row.name << ": no error";
    } catch (const Error& error) {
      EXPECT_EQ(std::string(error.what()), "JPEG エラー #" + std::to_string(row.code)) << row.name;
    }
  }
}

}  // namespace
}  // namespace kestrune
