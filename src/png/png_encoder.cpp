#include "png_encoder.h"

#include <png.h>

#include <QRgb>
#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "errors/error.h"

namespace kestrune {

namespace {

bool IsGrey(QRgb pixel) { return qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel); }

// The row of line `line` (Width() pixels of the page format) as the PNG kind holds it.
void PackRow(const QRgb* line, int width, PngPixels pixels, png_byte* row) {
  switch (pixels) {
    case PngPixels::kBlackAndWhite:
      std::fill_n(row, (width + 7) / 8, png_byte{0});
      for (int x = 0; x < width; ++x) {
        if (line[x] != 0xff000000u) row[x / 8] = static_cast<png_byte>(row[x / 8] | (0x80u >> (x % 8)));
      }
      break;
    case PngPixels::kGrey:
      for (int x = 0; x < width; ++x) row[x] = static_cast<png_byte>(qRed(line[x]));
      break;
    case PngPixels::kColour:
      for (int x = 0; x < width; ++x, row += 3) {
        row[0] = static_cast<png_byte>(qRed(line[x]));
        row[1] = static_cast<png_byte>(qGreen(line[x]));
        row[2] = static_cast<png_byte>(qBlue(line[x]));
      }
      break;
  }
}

// A page source hands out the lines it holds (a strip's, the white line's)
// again and again: the same pointer, outside the scratch, is the same pixels
// (PageSource), so such a line is looked at and packed once. A whole raster
// holds every line once, so only this many are kept.
constexpr std::size_t kMostHeldLines = 512;

class HeldLines {
 public:
  explicit HeldLines(const QRgb* scratch) : scratch_(scratch) {}

  // The bytes kept for `line`; nullptr for one not met or not held.
  const std::vector<png_byte>* Find(const QRgb* line) const {
    const auto found = lines_.find(line);
    return found == lines_.end() ? nullptr : &found->second;
  }
  bool Held(const QRgb* line) const { return line != scratch_ && lines_.size() < kMostHeldLines; }
  void Keep(const QRgb* line, std::vector<png_byte> bytes) { lines_.emplace(line, std::move(bytes)); }

 private:
  const QRgb* scratch_;
  std::unordered_map<const QRgb*, std::vector<png_byte>> lines_;
};

// libpng is C: its failures jump back here instead of unwinding through it.
// Nothing that can throw runs in its callbacks, so the message is copied
// into room kept for it.
struct Escape {
  std::jmp_buf jump;
  std::array<char, 128> message{};
  bool outOfMemory = false;
};

void OnError(png_structp png, png_const_charp message) {
  auto* escape = static_cast<Escape*>(png_get_error_ptr(png));
  std::strncpy(escape->message.data(), message, escape->message.size() - 1);
  std::longjmp(escape->jump, 1);
}

void OnWarning(png_structp, png_const_charp) {}

struct Output {
  std::vector<std::uint8_t>* bytes;
  Escape* escape;
};

void OnWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Output*>(png_get_io_ptr(png));
  try {
    out->bytes->insert(out->bytes->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    out->escape->outOfMemory = true;
  }
  // Outside the handler: the jump must not leave an exception half caught.
  if (out->escape->outOfMemory) png_error(png, "out of memory");
}

void OnFlush(png_structp) {}

// The steps with libpng, on objects that outlive the jump back.
struct Work {
  const PageSource& page;
  PngPixels pixels;
  std::vector<QRgb>& scratch;
  std::vector<png_byte>& row;
  std::vector<const png_byte*>& rows;  // each line's packed bytes, found before libpng runs
  Output& output;
  png_structp png = nullptr;
  png_infop info = nullptr;
};

void WriteSteps(Work& work) {
  const int width = work.page.Width();
  const int height = work.page.Height();
  png_set_write_fn(work.png, &work.output, OnWrite, OnFlush);
  const int bitDepth = work.pixels == PngPixels::kBlackAndWhite ? 1 : 8;
  const int colourType = work.pixels == PngPixels::kColour ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY;
  png_set_IHDR(work.png, work.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bitDepth,
               colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(work.png, work.info);
  for (int y = 0; y < height; ++y) {
    const png_byte* held = work.rows[static_cast<std::size_t>(y)];
    if (held == nullptr) {
      PackRow(work.page.Line(y, work.scratch.data()), width, work.pixels, work.row.data());
      held = work.row.data();
    }
    png_write_row(work.png, held);
  }
  png_write_end(work.png, work.info);
}

// Runs the steps; true when libpng finished, false when it jumped back.
bool RunSteps(Work& work, Escape& escape) {
  if (setjmp(escape.jump) != 0) return false;
  WriteSteps(work);
  return true;
}

}  // namespace

PngPixels PngPixelsOf(const PageSource& page) {
  std::vector<QRgb> scratch(static_cast<std::size_t>(std::max(page.Width(), 0)));
  std::unordered_set<const QRgb*> seen;
  PngPixels kind = PngPixels::kBlackAndWhite;
  for (int y = 0; y < page.Height(); ++y) {
    const QRgb* line = page.Line(y, scratch.data());
    if (line != scratch.data() && seen.size() < kMostHeldLines && !seen.insert(line).second) continue;
    for (int x = 0; x < page.Width(); ++x) {
      const QRgb pixel = line[x] | 0xff000000u;
      if (pixel == 0xffffffffu || pixel == 0xff000000u) continue;
      if (!IsGrey(pixel)) return PngPixels::kColour;
      kind = PngPixels::kGrey;
    }
  }
  return kind;
}

void PngEncoder::Encode(const PageSource& page) {
  bytes_.clear();
  try {
    if (oneBit_.Write(page, bytes_)) return;
    const PngPixels pixels = PngPixelsOf(page);
    const auto width = static_cast<std::size_t>(std::max(page.Width(), 0));
    std::vector<QRgb> scratch(width);
    std::vector<png_byte> row(3 * width + 1);
    // The held lines packed before libpng runs, since nothing that allocates
    // may run inside it.
    HeldLines held(scratch.data());
    std::vector<const png_byte*> rows(static_cast<std::size_t>(std::max(page.Height(), 0)));
    for (int y = 0; y < page.Height(); ++y) {
      const QRgb* line = page.Line(y, scratch.data());
      if (const std::vector<png_byte>* found = held.Find(line)) {
        rows[static_cast<std::size_t>(y)] = found->data();
      } else if (held.Held(line)) {
        std::vector<png_byte> bytes(row.size());
        PackRow(line, page.Width(), pixels, bytes.data());
        held.Keep(line, std::move(bytes));
        rows[static_cast<std::size_t>(y)] = held.Find(line)->data();
      }
    }
    Escape escape;
    Output output{&bytes_, &escape};
    Work work{page, pixels, scratch, row, rows, output};
    work.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &escape, OnError, OnWarning);
    if (work.png == nullptr) throw OutOfMemoryError();
    work.info = png_create_info_struct(work.png);
    const bool written = work.info != nullptr && RunSteps(work, escape);
    png_destroy_write_struct(&work.png, &work.info);
    if (!written) {
      if (escape.outOfMemory || escape.message[0] == '\0') throw OutOfMemoryError();
      throw Error(std::string("PNG: ") + escape.message.data());
    }
  } catch (const std::bad_alloc&) {
    bytes_.clear();
    throw OutOfMemoryError();
  } catch (...) {
    bytes_.clear();
    throw;
  }
}

}  // namespace kestrune
