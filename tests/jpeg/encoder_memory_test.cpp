// Memory that runs out inside the encoder is reported as the core's own
// out-of-memory error, wherever the encoder wanted it. This test program
// replaces operator new, so that allocations of a chosen size fail on cue.
#include <gtest/gtest.h>

#include <QImage>
#include <atomic>
#include <cstdlib>
#include <new>

#include "errors/error.h"
#include "errors/messages.h"
#include "jpeg/jpeg_encoder.h"
#include "jpeg/page_encoding.h"
#include "jpeg/square_memo.h"
#include "support/page_fixture.h"

namespace {

// Allocations of at least this many bytes fail while armed.
std::atomic<std::size_t> failFrom{SIZE_MAX};

void* Allocate(std::size_t size) noexcept {
  if (size >= failFrom.load()) return nullptr;
  return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(std::size_t size) {
  if (void* memory = Allocate(size)) return memory;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace kestrune {
namespace {

TEST(EncoderMemory, RunningOutIsTheOutOfMemoryErrorAndTheEncoderStaysUsable) {
  const QImage puzzle = DrawnTestPage(1024);
  const QImage noise = RandomPixels(1024, 1024, 1);
  const struct {
    const char* name;
    const QImage& page;
    std::size_t mostSquares;
    std::size_t failFrom;
  } cases[] = {
      // Growing the output buffer past 1 MiB: the JPEG of noise is larger.
      {"output buffer", noise, 0, std::size_t{1} << 20},
      // The lines of one band, 16 of 1024 pixels.
      {"lines of a band", noise, 0, 64 * 1024},
      // The page's squares and their coefficients.
      {"squares of a page", puzzle, SIZE_MAX, 16 * 1024},
  };
  for (const auto& row : cases) {
    const RasterPage page(row.page);
    JpegEncoder encoder;
    failFrom = row.failFrom;
    try {
      encoder.Encode(page, row.mostSquares);
      failFrom = SIZE_MAX;
      ADD_FAILURE() << row.name << ": no error";
    } catch (const Error& error) {
      failFrom = SIZE_MAX;
      EXPECT_STREQ(error.what(), messages::kOutOfMemory) << row.name;
      EXPECT_EQ(encoder.Size(), 0u) << row.name;
    } catch (...) {
      failFrom = SIZE_MAX;
      ADD_FAILURE() << row.name << ": another exception";
    }
    encoder.Encode(page, row.mostSquares);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(encoder.Data()), static_cast<qsizetype>(encoder.Size())),
              EncodedJpeg(row.page))
        << row.name;
  }
}

// The square way asks at once for room for the scan with every byte stuffed,
// twice the picture; the lines way grows its buffer from 64 KiB by doubling.
// Refused the first, the encoder takes the second.
TEST(EncoderMemory, MemoryRefusedToTheSquareWayLeavesTheLinesWay) {
  const QImage puzzle = DrawnTestPage(1024);
  const QByteArray expected = EncodedJpeg(puzzle);
  std::size_t linesMost = std::size_t{64} * 1024;
  while (linesMost < static_cast<std::size_t>(expected.size())) linesMost *= 2;
  const RasterPage page(puzzle);
  for (const std::size_t limit : {SIZE_MAX, linesMost + 1}) {
    std::unique_ptr<jpeg::SquareMemo> memo;
    JpegBuffer out;
    failFrom = limit;
    jpeg::Way way = jpeg::Way::kLines;
    try {
      way = jpeg::EncodePage(page, SIZE_MAX, memo, out);
    } catch (...) {
      failFrom = SIZE_MAX;
      ADD_FAILURE() << limit << ": an exception";
      continue;
    }
    failFrom = SIZE_MAX;
    EXPECT_EQ(way, limit == SIZE_MAX ? jpeg::Way::kSquareMemo : jpeg::Way::kLines) << limit;
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(out.Data()), static_cast<qsizetype>(out.Size())), expected)
        << limit;
  }
}

}  // namespace
}  // namespace kestrune
