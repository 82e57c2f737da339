#include "batch_worksheets.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "handed_on.h"
#include "made_ahead.h"
#include "png/one_bit_png.h"
#include "png/png_encoder.h"
#include "puzzle/page_memory.h"
#include "puzzle/page_source.h"
#include "worksheets/joined_pdf.h"
#include "worksheets/sheet_layout.h"
#include "worksheets/sheet_picture.h"
#include "worksheets/worksheets.h"

namespace kestrune {

namespace {

constexpr auto kAnswersPerSheet = static_cast<std::size_t>(sheet_layout::kAnswersPerSheet);

// The parts of a PDF drawn on several threads, each a whole number of
// answer sheets' puzzles: large enough that what each part repeats (its
// fonts, its drawing states) is a small share of it, smaller towards the end
// so that the workers finish together, and of no more pixels than some 64
// pages of 1024 × 1024, so that the parts waiting to be written take little
// memory. The puzzle each part begins with, and the end.
constexpr std::size_t kMostPuzzlesPerPart = 8 * kAnswersPerSheet;
constexpr std::size_t kLeastPuzzlesPerPart = 4 * kAnswersPerSheet;
constexpr double kMostPixelsPerPart = 64.0 * 1024 * 1024;

std::vector<std::size_t> PartStarts(const BatchPlan& plan, std::size_t count, int workers) {
  const double pixels = static_cast<double>(plan.size.width) * plan.size.height;
  const auto byPixels = static_cast<std::size_t>(kMostPixelsPerPart / pixels) / kAnswersPerSheet * kAnswersPerSheet;
  const std::size_t most = std::clamp(byPixels, kAnswersPerSheet, kMostPuzzlesPerPart);
  std::vector<std::size_t> starts{0};
  while (starts.back() < count) {
    const std::size_t left = count - starts.back();
    const std::size_t share = left / static_cast<std::size_t>(workers);
    const std::size_t size = (share + kAnswersPerSheet - 1) / kAnswersPerSheet * kAnswersPerSheet;
    starts.push_back(starts.back() + std::min(std::clamp(size, std::min(kLeastPuzzlesPerPart, most), most), left));
  }
  return starts;
}

using Source = std::unique_ptr<PageSource>;

// Page `index`'s source: read from the page's row strips, whose repeated lines are made 1-bit once.
Source SourceOf(const BatchPlan& plan, std::size_t index) {
  const BatchPage page = plan.Page(index);
  return plan.pairs.Drawing(page.pair).Source(plan.size.width, plan.size.height, page.plan);
}

// A page's picture compressed, where the page is of black and white.
std::optional<CompressedPicture> Compressed(const PageSource& source, HandedOn<OneBitPng>& compressors) {
  std::unique_ptr<OneBitPng> compressor = compressors.Take();
  CompressedPicture picture{source.Width(), source.Height(), {}};
  const bool compressed = compressor->Compress(source, picture.rows);
  compressors.Give(std::move(compressor));
  return compressed ? std::optional(std::move(picture)) : std::nullopt;
}

QImage SheetPictureOf(const Source& source) {
  return SheetPicture(source->Width(), source->Height(),
                      [&source](int y, QRgb* scratch) { return source->Line(y, scratch); });
}

// Writes the sheets of puzzles `first` .. `first` + `count` - 1 and then
// their answers, as one document, on this thread; false when stopped first.
bool WriteSheets(const BatchPlan& plan, const WorksheetSettings& settings, std::size_t first, std::size_t count,
                 HandedOn<OneBitPng>& compressors, const PdfOutput::Write& write,
                 const std::function<void(std::size_t done)>& sheetDone, const std::function<bool()>& stopRequested) {
  Worksheets sheets(settings, write, static_cast<int>(first));
  // A page of black and white is compressed once and its answer refers to
  // its puzzle's image object; any other page is drawn anew for its answer
  // rather than kept from its sheet, so that memory stays that of a page.
  std::vector<bool> compressed(count, false);
  std::size_t done = 0;
  for (std::size_t i = 0; i < count && !sheets.Failed(); ++i) {
    if (stopRequested()) return false;
    const Source source = SourceOf(plan, first + i);
    const std::optional<CompressedPicture> picture = Compressed(*source, compressors);
    compressed[i] = picture.has_value();
    if (compressed[i]) {
      sheets.AddPuzzle(*picture);
    } else {
      sheets.AddPuzzle(SheetPictureOf(source));
    }
    sheetDone(++done);
  }
  for (std::size_t i = 0; settings.answers && i < count && !sheets.Failed(); ++i) {
    if (stopRequested()) return false;
    const BatchPage page = plan.Page(first + i);
    const PuzzleTexts& texts = plan.pairs.Drawing(page.pair).Texts();
    if (compressed[i]) {
      sheets.AddAnswer(page.plan, texts);
    } else {
      sheets.AddAnswer(SheetPictureOf(SourceOf(plan, first + i)), page.plan, texts);
    }
    if ((i + 1) % kAnswersPerSheet == 0 || i + 1 == count) sheetDone(++done);
  }
  sheets.Finish();
  return true;
}

}  // namespace

bool WriteWorksheetPdf(const BatchPlan& plan, const WorksheetSettings& settings, int jobs,
                       const PdfOutput::Write& write, const std::function<void(std::size_t done)>& sheetDone,
                       const std::function<bool()>& stopRequested) {
  const auto count = static_cast<std::size_t>(plan.count);
  HandedOn<OneBitPng> compressors;
  // Where memory is limited, Qt paints on one thread only: what it allocates
  // unchecked is then had right after its room was made sure of.
  const int workers = plan.pairs.DrawsOnAnyThread() && jobs > 1 && !MemoryLimited() ? jobs : 0;
  const std::vector<std::size_t> starts =
      workers > 0 ? PartStarts(plan, count, workers) : std::vector<std::size_t>{0, count};
  const std::size_t parts = starts.size() - 1;
  if (parts == 1) return WriteSheets(plan, settings, 0, count, compressors, write, sheetDone, stopRequested);

  // Parts drawn on the workers, each a document of its own, joined in order here.
  const auto sizeOf = [&starts](std::size_t part) { return starts[part + 1] - starts[part]; };
  MadeAhead<std::string> made(parts, workers, [&](std::size_t part) {
    // Each thread draws with fonts of its own: loaded and checked as the calling thread's were.
    LoadSheetFonts();
    std::string bytes;
    WriteSheets(
        plan, settings, starts[part], sizeOf(part), compressors,
        [&bytes](const char* data, qint64 size) { bytes.append(data, static_cast<std::size_t>(size)); },
        [](std::size_t) {}, stopRequested);
    return bytes;
  });
  JoinedPdf joined(write);
  std::size_t done = 0;
  for (std::size_t part = 0; part < parts; ++part) {
    if (stopRequested()) return false;
    const std::string bytes = made.Take(part);
    // A part is given up unfinished only on a stop.
    if (stopRequested()) return false;
    joined.Add(bytes, sizeOf(part));
    done += static_cast<std::size_t>(sheet_layout::SheetCount(static_cast<int>(sizeOf(part)), settings.answers));
    sheetDone(done);
  }
  joined.Finish();
  return true;
}

}  // namespace kestrune
