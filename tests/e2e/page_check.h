#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <vector>

namespace kestrune::e2e {

// The frame header of a JPEG file, read from its markers up to the scan.
struct JpegFrame {
  std::vector<int> frameMarkers;  // every SOFn marker met, 0xC0 for baseline
  bool jfif = false;              // an APP0 "JFIF" segment is present
  int width = 0;
  int height = 0;
  int components = 0;
};

JpegFrame ReadJpegFrame(const QByteArray& file);  // throws HarnessError on a malformed file

// What a decoded page shows when it is cut into the cells of one grid.
struct GridReading {
  int cellCount = 0;
  std::vector<int> oddCells;  // indexes of the cells unlike the others, row by row
  int baseInk = 0;            // black pixels of a usual cell
  int inkOutsideGrid = 0;     // black pixels in the margins and the unused rest
};

// Thresholds the page to black and white and compares the cells of the grid
// that texts of the given size make: cells are text width + 4 wide and text
// height + half of it tall, starting 4 pixels from the top-left corner.
GridReading ReadGrid(const QImage& page, QSize textSize);

// Pixels darker than mid-grey.
int DarkPixels(const QImage& picture);
// Pixels on which two pictures of one size differ once both are thresholded
// to black and white; every pixel when their sizes differ.
int DifferingPixels(const QImage& a, const QImage& b);

}  // namespace kestrune::e2e
