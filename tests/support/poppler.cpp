/*
 * Runs the poppler tools on a PDF and turns what they print or write into strings, records and
 * images. Every call goes through Run, whose missing value on failure each caller turns into its
 * own empty result.
 */
#include "poppler.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <optional>

namespace kestrune::test {

namespace {

constexpr int kToolTimeoutMs = 60'000;

// The tool's standard output; none unless it ran and exited with 0.
std::optional<QByteArray> Run(const QString& tool, const QStringList& arguments) {
  QProcess process;
  process.start(tool, arguments);
  // A tool that cannot start also ends up here, as the wait then returns false. One that outlasts
  // the timeout is killed when `process` is destroyed.
  if (!process.waitForFinished(kToolTimeoutMs) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    return std::nullopt;
  }
  return process.readAllStandardOutput();
}

QStringList Range(int first, int last) { return {"-f", QString::number(first), "-l", QString::number(last)}; }

}  // namespace

QString PdfInfoField(const QString& pdf, const QString& field) {
  const QString report = QString::fromUtf8(Run("pdfinfo", {pdf}).value_or(QByteArray()));
  // Blanks are matched as space and tab, not \s, which would step over the line end and return the
  // next line for an empty field.
  const QRegularExpression line("^" + QRegularExpression::escape(field) + ":[ \\t]*(.*)$",
                                QRegularExpression::MultilineOption);
  return line.match(report).captured(1).trimmed();
}

std::vector<PdfImageUse> PdfImageUses(const QString& pdf) {
  std::vector<PdfImageUse> uses;
  const QStringList lines = QString::fromUtf8(Run("pdfimages", {"-list", pdf}).value_or(QByteArray())).split(u'\n');
  // Two lines of heading, then: page num type width height color comp bpc enc
  // interp object ID x-ppi y-ppi size ratio.
  for (const QString& line : lines.mid(2)) {
    const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
    // The last index read is 13, so a row needs 14 fields; the empty string after the final
    // newline has none and is skipped.
    if (fields.size() < 14) continue;
    uses.push_back({fields[0].toInt(), fields[10].toInt(), fields[3].toInt(), fields[4].toInt(), fields[12].toInt(),
                    fields[13].toInt(), fields[5], fields[7].toInt()});
  }
  return uses;
}

std::vector<QImage> PdfImages(const QString& pdf, int first, int last) {
  const QTemporaryDir directory;
  if (!Run("pdfimages", QStringList{"-png"} + Range(first, last) + QStringList{pdf, directory.filePath("image")})) {
    return {};
  }
  std::vector<QImage> images;
  // File numbers are padded with zeros, as in image-000.png, so sorting by name keeps 2 before 10.
  for (const QString& name : QDir(directory.path()).entryList({"image-*.png"}, QDir::Files, QDir::Name)) {
    images.emplace_back(directory.filePath(name));
  }
  return images;
}

QImage RenderPdfSheet(const QString& pdf, int sheet, int dpi) {
  // Given no output name, pdftoppm writes the image to standard output, where Run collects it.
  const std::optional<QByteArray> png =
      Run("pdftoppm", QStringList{"-png", "-r", QString::number(dpi)} + Range(sheet, sheet) + QStringList{pdf});
  return png ? QImage::fromData(*png, "PNG") : QImage();
}

QString PdfSheetText(const QString& pdf, int sheet) {
  // The "-" sends the text to standard output instead of a file.
  return QString::fromUtf8(
      Run("pdftotext", QStringList{"-raw"} + Range(sheet, sheet) + QStringList{pdf, "-"}).value_or(QByteArray()));
}

}  // namespace kestrune::test
