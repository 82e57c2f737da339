#pragma once

#include <QImage>
#include <QString>
#include <vector>

// What poppler-utils read from a PDF file, the way a viewer or printer sees
// it. Every function gives an empty result when its tool is missing or fails.
namespace kestrune::test {

// A field of pdfinfo's report, such as "Pages", "Title" or "Page size".
QString PdfInfoField(const QString& pdf, const QString& field);

// One drawing of an image on a sheet, as pdfimages -list reports it.
struct PdfImageUse {
  int sheet = 0;   // from 1
  int object = 0;  // the image's PDF object: the same number, the same embedded image
  int width = 0;
  int height = 0;
  int xPpi = 0;  // pixels per inch at the size drawn
  int yPpi = 0;
  QString colour;  // "gray", "rgb", ...
  int bitsPerComponent = 0;
};
std::vector<PdfImageUse> PdfImageUses(const QString& pdf);

// The images drawn on sheets `first` to `last`, as embedded, in drawing order.
std::vector<QImage> PdfImages(const QString& pdf, int first, int last);

// Sheet `sheet` rendered at `dpi`.
QImage RenderPdfSheet(const QString& pdf, int sheet, int dpi);

// The text of sheet `sheet` in the order it was drawn (pdftotext -raw).
QString PdfSheetText(const QString& pdf, int sheet);

}  // namespace kestrune::test
