#pragma once

#include <cstddef>
#include <functional>

#include "batch_plan.h"
#include "worksheets/pdf_output.h"
#include "worksheets/worksheet_settings.h"

namespace kestrune {

// Writes the plan's pages as one worksheets PDF to `write`, as the sheets are
// made, in page order. Each page is read as its JPEG is encoded (its pair's
// drawing's source) and made the picture its sheet embeds on up to
// `jobs` worker threads (on the calling thread when the pages must be drawn
// there, or no worker can be started), and laid out on the calling thread.
// `sheetDone(done)` reports the sheets finished, up to
// sheet_layout::SheetCount. False, with the document left unfinished, when
// `stopRequested()` turns true first. Throws OutOfMemoryError when a page,
// its picture or the document cannot be had, and what `write` throws.
bool WriteWorksheetPdf(const BatchPlan& plan, const WorksheetSettings& settings, int jobs,
                       const PdfOutput::Write& write, const std::function<void(std::size_t done)>& sheetDone,
                       const std::function<bool()>& stopRequested);

}  // namespace kestrune
