#include "batch_command.h"

#include <QDateTime>
#include <QThread>
#include <cstdio>
#include <optional>

#include "answer_key.h"
#include "batch_messages.h"
#include "batch_options.h"
#include "batch_pages.h"
#include "batch_plan.h"
#include "batch_worksheets.h"
#include "progress.h"
#include "puzzle/error.h"
#include "puzzle/page_drawing.h"
#include "puzzle/page_font.h"
#include "puzzle/random_source.h"
#include "puzzle/safe_file.h"
#include "sheet_layout.h"

namespace kestrune {

namespace {

// The page font at the resolution the window uses on a standard screen.
constexpr int kLogicalDpi = 96;

void ReportError(const char* text) {
  std::fprintf(stderr, "%s: %s\n", batch_messages::kProgramName, text);
}

void MakeBatch(const BatchOptions& options) {
  const PageDrawing drawing(options.texts, PageFont(kLogicalDpi));
  const std::uint32_t seed = options.seed.value_or(SeedFromClock());
  const BatchPlan plan = PlanBatch(options, seed, QDateTime::currentDateTime(), drawing);
  std::optional<AnswerKeyOutput> key;
  if (options.keyPath) key.emplace(*options.keyPath);
  std::optional<SafeFile> pdf;  // opened now, like the key, to fail before any page
  if (options.pdfPath) pdf.emplace(*options.pdfPath);
  if (options.writePages) {
    Progress progress(plan.pages.size(), stderr);
    MakeBatchPages(plan, drawing, options.jobs, [&progress](std::size_t done) { progress.Update(done); });
  }
  if (pdf) {
    const auto sheets = sheet_layout::SheetCount(static_cast<int>(plan.pages.size()), options.worksheet.answers);
    Progress progress(static_cast<std::size_t>(sheets), stderr, "sheets");
    pdf->WriteAndCommit(MakeWorksheetPdf(plan, drawing, options.worksheet,
                                         [&progress](std::size_t done) { progress.Update(done); }));
  }
  if (key) key->Write(AnswerKeyCsv(plan));
}

}  // namespace

int RunBatchCommand(const QStringList& arguments) {
  BatchCommand command;
  try {
    command = ParseBatchArguments(arguments, QThread::idealThreadCount());
  } catch (const UsageError& error) {
    ReportError(error.what());
    std::fprintf(stderr, "%s\n", batch_messages::kSeeHelp);
    return kExitBadArguments;
  }
  switch (command.action) {
    case BatchAction::ShowHelp:
      std::fputs(batch_messages::Usage().c_str(), stdout);
      return kExitSuccess;
    case BatchAction::ShowVersion:
      std::printf("%s\n", batch_messages::Version().c_str());
      return kExitSuccess;
    case BatchAction::Run:
      break;
  }
  try {
    MakeBatch(command.options);
  } catch (const Error& error) {
    ReportError(error.what());
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace kestrune
