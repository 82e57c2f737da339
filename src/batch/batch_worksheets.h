#pragma once

#include <QByteArray>
#include <cstddef>
#include <functional>
#include <optional>

#include "batch_plan.h"
#include "worksheets/worksheet_settings.h"

namespace kestrune {

// The plan's pages as one worksheets PDF, in page order: each page is drawn
// with its pair's drawing (the raster its JPEG is encoded from) on the
// calling thread and laid out on its sheet. `sheetDone(done)` reports the
// sheets finished, up to sheet_layout::SheetCount. Nothing when
// `stopRequested()` turns true first. Throws Error(messages::kOutOfMemory)
// when a page's raster or the document cannot be had.
std::optional<QByteArray> MakeWorksheetPdf(const BatchPlan& plan, const WorksheetSettings& settings,
                                           const std::function<void(std::size_t done)>& sheetDone,
                                           const std::function<bool()>& stopRequested);

}  // namespace kestrune
