#pragma once

#include <cstddef>
#include <functional>

#include "batch_plan.h"
#include "worksheets/pdf_output.h"
#include "worksheets/worksheet_settings.h"

namespace kestrune {

// Writes the plan's pages as one worksheets PDF to `write`, as the sheets are
// made, in page order. Each page is read as its JPEG is encoded (its pair's
// drawing's source) and made the picture its sheet embeds. With `jobs` above
// 1 and more puzzles than a few answer sheets hold, the document is drawn in
// parts on up to `jobs` worker threads, each part a document of its own
// (some 6 KB more a part: its fonts), and joined on the calling thread;
// else, or when the pages must be drawn there, it is drawn on the calling
// thread. `sheetDone(done)` reports the sheets finished, up to
// sheet_layout::SheetCount. False, with the document left unfinished, when
// `stopRequested()` turns true first. Throws OutOfMemoryError when a page,
// its picture or the document cannot be had, and what `write` throws.
bool WriteWorksheetPdf(const BatchPlan& plan, const WorksheetSettings& settings, int jobs,
                       const PdfOutput::Write& write, const std::function<void(std::size_t done)>& sheetDone,
                       const std::function<bool()>& stopRequested);

}  // namespace kestrune
