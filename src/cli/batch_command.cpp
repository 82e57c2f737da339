#include "batch_command.h"

#include <sys/resource.h>
#include <unistd.h>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringDecoder>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "batch/answer_key.h"
#include "batch/batch_messages.h"
#include "batch/batch_pages.h"
#include "batch/batch_plan.h"
#include "batch/batch_player.h"
#include "batch/batch_worksheets.h"
#include "batch/drawable_characters.h"
#include "batch/page_pairs.h"
#include "batch/progress.h"
#include "batch/room_needed.h"
#include "batch/second_claim.h"
#include "batch/solvable_pages.h"
#include "batch_arguments.h"
#include "errors/error.h"
#include "errors/usage_error.h"
#include "files/file_messages.h"
#include "files/free_second.h"
#include "files/interruption.h"
#include "files/output_directory.h"
#include "files/output_file.h"
#include "files/output_path.h"
#include "files/path_parts.h"
#include "files/safe_file.h"
#include "files/taken_names.h"
#include "lookalike/pair_list.h"
#include "option_table.h"
#include "puzzle/font_families.h"
#include "puzzle/page_font.h"
#include "puzzle/page_memory.h"
#include "puzzle/random_source.h"
#include "usage_messages.h"
#include "worksheets/sheet_layout.h"
#include "worksheets/sheet_texts.h"
#include "worksheets/worksheets.h"

namespace kestrune {

namespace {

// Fewer open files than this and Qt cannot start at all.
constexpr rlim_t kFewestOpenFiles = 16;

void Report(const std::string& text) { std::fprintf(stderr, "%s: %s\n", kProgramName, text.c_str()); }

// Qt would turn bytes that are not UTF-8 into U+FFFD without a word.
void CheckArgumentsAreUtf8(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding is what finds the bytes that are not UTF-8; the text is not needed.
    const QString decoded = decoder.decode(QByteArrayView(argv[i], static_cast<qsizetype>(std::strlen(argv[i]))));
    if (decoder.hasError()) throw UsageError(usage_messages::NotUtf8(i));
  }
}

// The page font as chosen: a family fontconfig does not have, which Qt would
// quietly replace with another, is a mistake in the arguments.
QFont ChosenPageFont(const PageFontChoice& choice) {
  // Fontconfig is loaded and asked first while memory is there: where it
  // cannot give the default page font, which is installed, it has run short,
  // and any other family it gave would be a wrong page.
  KeepRoomToPaint();  // fontconfig does not check what it allocates
  if (!IsFontFamilyResolved(PageFont(kStandardDpi).family())) throw OutOfMemoryError();
  if (!choice.family.isEmpty() && !IsFontFamilyResolved(choice.family)) {
    throw UsageError(batch_messages::FontNotInstalled(choice.family));
  }
  return PageFont(choice, kStandardDpi);
}

bool StopRequested() { return InterruptingSignal() != 0; }

// Writes the key for the pages `made` saved.
void WriteKey(OutputFile& key, const BatchPlan& plan, const PagesMade& made) {
  WriteAnswerKey(plan, made, [&key](const QByteArray& chunk) { key.Write(chunk); });
  key.Finish();
}

// Writes the worksheets PDF of every page into `file` as its sheets are
// made; false when stopped first, the file then left unnamed (or the stream
// unfinished).
bool WritePdf(OutputFile& file, const BatchPlan& plan, const WorksheetSettings& settings, int jobs,
              ProgressShown shown) {
  const auto sheets = sheet_layout::SheetCount(plan.count, settings.answers);
  Progress progress(static_cast<std::size_t>(sheets), stderr, shown, "sheets");
  const bool finished = WriteWorksheetPdf(
      plan, settings, jobs, [&file](const char* data, qint64 size) { file.Write(QByteArray::fromRawData(data, size)); },
      [&progress](std::size_t done) { progress.Update(done); }, StopRequested);
  // A signal after the last sheet still stops the run: the PDF is then not named either.
  if (!finished || StopRequested()) return false;
  file.Finish();
  return true;
}

// The key's, the PDF's and the single-file player's files, made before the first page.
struct OtherFiles {
  std::optional<OutputFile> key;
  std::optional<OutputFile> pdf;
  std::optional<OutputFile> player;

  void Reset() {
    key.reset();
    pdf.reset();
    player.reset();
  }
};

bool OutOfResources(int systemError) { return systemError == EMFILE || systemError == ENFILE || systemError == ENOMEM; }

// Makes the key's, the PDF's and the player's files, claiming their names, so that a name
// the file system refuses (FAT's "?", say) or one taken meanwhile stops the
// batch as a bad argument would, with nothing written: what was made for
// them, and the output directory if this run made it, is removed again.
void MakeOtherFiles(const BatchOptions& options, ExistingFile existing, OutputDirectory* directory, OtherFiles& files) {
  const struct {
    OutputFileRole role;
    const std::optional<QString>& path;
    std::optional<OutputFile>& file;
  } outputs[] = {{OutputFileRole::Key, options.keyPath, files.key},
                 {OutputFileRole::Pdf, options.pdfPath, files.pdf},
                 {OutputFileRole::Player, options.playerFile, files.player}};
  for (const auto& output : outputs) {
    if (!output.path) continue;
    try {
      output.file.emplace(*output.path, existing);
    } catch (const FileError& error) {
      files.Reset();
      if (directory != nullptr) directory->RemoveMade();
      if (error.SystemError() == EEXIST) throw ArgumentsMeetFiles(file_messages::NameTaken(*output.path));
      // Out of descriptors or memory is the run's failure, not the name's.
      if (OutOfResources(error.SystemError())) throw;
      throw UsageError(file_messages::UnusableOutput(output.role, *output.path, error.SystemError()));
    }
  }
}

// Makes the player's file in the held output directory and claims its
// name, as MakeOtherFiles does the key's, so that it goes where the pages go
// whatever is put under the directory's name meanwhile. Throws FileError.
std::unique_ptr<SafeFile> ClaimPlayer(const QString& path, const OutputDirectory& directory, ExistingFile existing) {
  auto player = std::make_unique<SafeFile>(directory.Descriptor(), FileNameOf(path), path, existing);
  player->ClaimName();
  return player;
}

// Runs `write`; a wait that a signal ended is the batch stopped, not a failure.
template <typename Write>
std::exception_ptr FailureOf(Write&& write) {
  try {
    write();
  } catch (const WaitInterrupted&) {
    return nullptr;
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

// What runs killed on the way left under this batch's names goes first, so
// that it is neither taken for a name in use nor left for good.
void RemoveStraysOfKilledRuns(const BatchOptions& options) {
  if (options.writePages) {
    // Pages of any batch under this batch's --name: read as if named from "kestrune".
    const QByteArray prefix = QFile::encodeName(options.namePrefix);
    const QByteArray window = kOutputNamePrefix;
    RemoveStrayTemporaries(
        options.outDirectory.isEmpty() ? QStringLiteral(".") : options.outDirectory, [&](const QByteArray& finalName) {
          return finalName.startsWith(prefix) && IsBatchFileName(window + finalName.mid(prefix.size()));
        });
  }
  if (options.player) {
    const QByteArray name = QFile::encodeName(FileNameOf(BatchPlayerPath(options.outDirectory)));
    RemoveStrayTemporaries(options.outDirectory.isEmpty() ? QStringLiteral(".") : options.outDirectory,
                           [&name](const QByteArray& finalName) { return finalName == name; });
  }
  for (const std::optional<QString>& file : {options.keyPath, options.pdfPath, options.playerFile}) {
    if (!file || OutputDestinationOf(*file).target == OutputTarget::Stream) continue;
    const QByteArray name = QFile::encodeName(FileNameOf(*file));
    RemoveStrayTemporaries(DirectoryOf(*file), [&name](const QByteArray& finalName) { return finalName == name; });
  }
}

// A path the shell did not expand "~/" in (after '=', or quoted) is said
// plainly, with what it names, before anything is made under it.
void SayUnexpandedHome(const BatchOptions& options) {
  if (options.quiet) return;
  const struct {
    OptionId option;
    std::optional<QString> path;
    bool folder;
  } paths[] = {
      {options.player ? OptionId::kHtml : OptionId::kOut,
       options.writePages ? std::optional(options.outDirectory) : std::nullopt, true},
      {OptionId::kKey, options.keyPath, false},
      {OptionId::kPdf, options.pdfPath, false},
  };
  for (const auto& named : paths) {
    if (!named.path || (*named.path != u'~' && !named.path->startsWith(QStringLiteral("~/")))) continue;
    Report(usage_messages::UnexpandedHome(named.option, *named.path, QFileInfo(*named.path).absoluteFilePath(),
                                          named.folder));
  }
}

// Makes the batch; returns the exit status. Throws UsageError for a name
// already taken, and whatever fails before the first page.
int MakeBatch(const BatchOptions& options) {
  const PagePairs pairs = PagePairsFor(options, ChosenPageFont(options.font));
  CheckSolvable(pairs, options.size);
  if (options.pdfPath) LoadSheetFonts();
  const std::uint32_t seed = options.seed.value_or(SeedFromClock());
  BatchPlan plan = PlanBatch(options, seed, QDateTime::currentDateTime(), pairs);
  std::vector<QString> otherNames;
  for (const std::optional<QString>& file : {options.keyPath, options.pdfPath, options.playerFile}) {
    if (file) otherNames.push_back(*file);
  }
  RemoveStraysOfKilledRuns(options);
  if (options.player) otherNames.push_back(BatchPlayerPath(options.outDirectory));
  CheckNamesFree(plan.writePages ? std::optional(plan.Names()) : std::nullopt, otherNames, options.overwrite);
  const QStringList otherFiles(otherNames.begin(), otherNames.end());
  const QString askedSecond = OutputSecond(plan.startTime);
  // Names taken by earlier batches, of this second or later ones, move the
  // batch on to the first second whose names are all free.
  if (plan.writePages && !options.overwrite) plan.startTime = FreeStartTime(plan.Names(), otherFiles);
  if (options.checkRoom) CheckRoomFor(plan, options);
  CatchInterruptions();
  std::optional<OutputDirectory> directory;
  if (plan.writePages) directory.emplace(options.outDirectory);
  const ExistingFile existing = options.overwrite ? ExistingFile::Replace : ExistingFile::Keep;
  OtherFiles files;
  MakeOtherFiles(options, existing, directory ? &*directory : nullptr, files);
  // Batches started at once: each takes a second of its own.
  std::unique_ptr<SafeFile> firstPage;
  std::unique_ptr<SafeFile> player;
  try {
    if (plan.writePages && !options.overwrite) firstPage = ClaimSecond(plan, *directory, otherFiles);
    if (options.player) player = ClaimPlayer(BatchPlayerPath(options.outDirectory), *directory, existing);
  } catch (const FileError& error) {
    // Nothing written: what was made for the run goes again, its directory too.
    firstPage.reset();
    files.key.reset();
    files.pdf.reset();
    files.player.reset();
    if (directory) directory->RemoveMade();
    if (error.SystemError() == EEXIST) throw ArgumentsMeetFiles(file_messages::NameTaken(error.Path()));
    throw;
  }
  if (OutputSecond(plan.startTime) != askedSecond && !options.quiet) {
    Report(file_messages::UsingLaterSecond(plan.namePrefix, askedSecond, OutputSecond(plan.startTime)));
  }

  const auto count = static_cast<std::size_t>(plan.count);
  PagesMade made;
  std::vector<EmbeddedPicture> pictures;  // of the single-file player
  if (plan.writePages || files.player) {
    Progress progress(count, stderr, options.progress);
    const auto done = [&progress](std::size_t pages) { progress.Update(pages); };
    made = plan.writePages
               ? MakeBatchPages(plan, *directory, options.jobs, existing, done, StopRequested, std::move(firstPage))
               : MakeEmbeddedPages(plan, options.jobs, pictures, done, StopRequested);
  }
  // The worksheets show every page, so they are made only once all are.
  if (files.pdf && !made.failure && !StopRequested()) {
    made.failure = FailureOf([&] {
      if (WritePdf(*files.pdf, plan, options.worksheet, options.jobs, options.progress) && !plan.writePages &&
          !files.player)
        made.started = count;
    });
  }
  files.pdf.reset();  // a PDF not finished leaves nothing
  // The key is written whatever stopped the pages, for those there are.
  const std::exception_ptr keyFailure = files.key ? FailureOf([&] { WriteKey(*files.key, plan, made); }) : nullptr;
  // The player too plays the pages there are.
  const PlayerWords words{options.worksheet.Title(), sheet_texts::NameOf(options.worksheet.labels)};
  std::exception_ptr playerFailure;
  if (player) playerFailure = FailureOf([&] { WriteBatchPlayer(*player, plan, made, words); });
  if (files.player && !made.failure) {
    playerFailure = FailureOf([&] { WriteSingleFilePlayer(*files.player, plan, made, pictures, words); });
  }
  files.player.reset();  // a player not finished leaves nothing
  for (const std::exception_ptr& failure : {made.failure, keyFailure, playerFailure}) {
    if (failure) Report(batch_messages::Failure(failure));
  }
  if (made.failure || keyFailure || playerFailure) return kExitFailure;
  if (const int signal = InterruptingSignal()) {
    Report(batch_messages::Interrupted(made.SavedCount(), count));
    return kExitSignalBase + signal;
  }
  return kExitSuccess;
}

void ListPairs(const PairListOptions& options) {
  const QFont font = ChosenPageFont(options.font);
  // The user's own characters are all drawn; a built-in set is what the font has of it.
  if (options.from.startsWith(u'@')) CheckDrawable(font, options.characters);
  const QByteArray csv = ListClosestPairs(font, options.characters, static_cast<std::size_t>(options.top));
  WriteToDescriptor(STDOUT_FILENO, csv.constData(), csv.size(), QStringLiteral("-"));
}

int Run(const QStringList& arguments) {
  const BatchCommand command = ParseBatchArguments(arguments, QThread::idealThreadCount());
  switch (command.action) {
    case BatchAction::ShowHelp:
      std::fputs(BatchHelp().c_str(), stdout);
      return kExitSuccess;
    case BatchAction::ShowVersion:
      std::printf("%s\n", usage_messages::Version().c_str());
      return kExitSuccess;
    case BatchAction::ListPairs:
      ListPairs(command.pairList);
      return kExitSuccess;
    case BatchAction::Run:
      break;
  }
  SayUnexpandedHome(command.options);
  CheckBatchOutputs(command.options);
  return MakeBatch(command.options);
}

// Qt's own warnings (a font without a script's tables, a runtime directory's
// permissions) are not the program's to say: standard error holds its
// messages alone. A fatal one is said before Qt ends the program.
// A fatal one is said, in the program's words where the cause is known, and
// the program ends with status 1 before Qt would abort it.
void KeepQtQuiet(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message) {
  if (type != QtFatalMsg) return;
  rlimit files{};
  // Qt's platform plugin needs a few descriptors of its own, beyond the standard three.
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < kFewestOpenFiles) {
    Report(usage_messages::TooFewOpenFiles(static_cast<long>(files.rlim_cur)));
  } else {
    Report(message.toStdString());
  }
  std::_Exit(kExitFailure);
}

}  // namespace

int RunBatchCommand(int& argc, char** argv) {
  qInstallMessageHandler(KeepQtQuiet);
  IgnoreBrokenPipes();
  try {
    CheckArgumentsAreUtf8(argc, argv);
    const QGuiApplication application(argc, argv);
    return Run(QGuiApplication::arguments());
  } catch (const ArgumentsMeetFiles& error) {
    Report(error.what());
    return kExitBadArguments;
  } catch (const UsageError& error) {
    // Also arguments that could only be judged with the font: a tier without pairs.
    Report(error.what());
    std::fprintf(stderr, "%s\n", usage_messages::SeeHelp().c_str());
    return kExitBadArguments;
  } catch (...) {
    Report(batch_messages::Failure(std::current_exception()));
    return kExitFailure;
  }
}

}  // namespace kestrune
