/*
 * Runs the batch tool from parsed arguments to exit status. RunBatchCommand answers help and
 * version itself and sends the other actions to MakeBatch or ListPairs, which report trouble by
 * throwing; it alone turns those exceptions into messages and statuses. MakeBatch settles the
 * pairs, seed and plan first, then opens its outputs, and only then makes pages, PDF and key from
 * that one plan.
 */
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
#include "page_pairs.h"
#include "pair_list.h"
#include "progress.h"
#include "puzzle/error.h"
#include "puzzle/messages.h"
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

// Returns the status as well as printing, so that both places that catch a UsageError can end with
// the same message, help hint and exit status.
int ReportUsageError(const UsageError& error) {
  ReportError(error.what());
  std::fprintf(stderr, "%s\n", batch_messages::kSeeHelp);
  return kExitBadArguments;
}

void MakeBatch(const BatchOptions& options) {
  const PagePairs pairs = PagePairsFor(options, PageFont(kLogicalDpi));
  // The seed is settled once, here, and goes into the plan, so pages, PDF and key all work from
  // the same value.
  const std::uint32_t seed = options.seed.value_or(SeedFromClock());
  const BatchPlan plan = PlanBatch(options, seed, QDateTime::currentDateTime(), pairs);
  std::optional<AnswerKeyOutput> key;
  if (options.keyPath) key.emplace(*options.keyPath);
  std::optional<SafeFile> pdf;  // opened now, like the key, to fail before any page
  if (options.pdfPath) pdf.emplace(*options.pdfPath);
  if (options.writePages) {
    Progress progress(plan.pages.size(), stderr);
    MakeBatchPages(plan, options.jobs, [&progress](std::size_t done) { progress.Update(done); });
  }
  if (pdf) {
    // Progress for the PDF counts sheets, not puzzles, and the total depends on whether answers
    // are included.
    const auto sheets = sheet_layout::SheetCount(static_cast<int>(plan.pages.size()), options.worksheet.answers);
    Progress progress(static_cast<std::size_t>(sheets), stderr, "sheets");
    pdf->WriteAndCommit(MakeWorksheetPdf(plan, options.worksheet,
                                         [&progress](std::size_t done) { progress.Update(done); }));
  }
  // Written last: if making the pages or the PDF throws, this line is not reached.
  if (key) key->Write(AnswerKeyCsv(plan));
}

void ListPairs(const PairListOptions& options) {
  const QByteArray csv =
      ListClosestPairs(PageFont(kLogicalDpi), options.characters, static_cast<std::size_t>(options.top));
  // Standard output is buffered, so a full fwrite count does not prove the bytes went out; a full
  // disk, for instance, may only show when fflush runs.
  if (std::fwrite(csv.constData(), 1, static_cast<std::size_t>(csv.size()), stdout) !=
          static_cast<std::size_t>(csv.size()) ||
      std::fflush(stdout) != 0) {
    throw Error(messages::CannotWriteFile(QStringLiteral("-")));
  }
}

}  // namespace

int RunBatchCommand(const QStringList& arguments) {
  BatchCommand command;
  try {
    // Parsing has its own try block because nothing below can run without a command; the thread
    // count of this machine is handed to the parser.
    command = ParseBatchArguments(arguments, QThread::idealThreadCount());
  } catch (const UsageError& error) {
    return ReportUsageError(error);
  }
  switch (command.action) {
    case BatchAction::ShowHelp:
      std::fputs(batch_messages::Usage().c_str(), stdout);
      return kExitSuccess;
    case BatchAction::ShowVersion:
      std::printf("%s\n", batch_messages::Version().c_str());
      return kExitSuccess;
    case BatchAction::Run:
    case BatchAction::ListPairs:
      break;
  }
  // UsageError is caught ahead of Error, so arguments found bad only at this stage still end with
  // status 2 and the help hint, not with status 1.
  try {
    if (command.action == BatchAction::ListPairs) {
      ListPairs(command.pairList);
    } else {
      MakeBatch(command.options);
    }
  } catch (const UsageError& error) {
    // Arguments that could only be judged with the font: a tier without pairs.
    return ReportUsageError(error);
  } catch (const Error& error) {
    ReportError(error.what());
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace kestrune
