#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "lookalike/difficulty.h"
#include "output_file_role.h"
#include "puzzle/grid_layout.h"
#include "puzzle/page_shape.h"
#include "puzzle/puzzle_plan.h"

// The batch tool's own texts, English, one line each: bad arguments and
// failures with the system's reason (--help is made from option_table.h).
// The core's errors carry the window's texts; Failure() says the same facts
// in these words.
namespace kestrune::batch_messages {

inline constexpr char kProgramName[] = "kestrune-batch";
inline constexpr char kSeeHelp[] = "Try 'kestrune-batch --help'.";
inline constexpr char kBaseWithoutOdd[] = "--base and --odd must be given together";
inline constexpr char kPairWithCustomTexts[] = "--pair cannot be combined with --base and --odd";
inline constexpr char kFromWithoutPairs[] = "--from goes with --list-pairs or --difficulty";
inline constexpr char kDifficultyWithTexts[] = "--difficulty chooses the pairs: no --pair, --base or --odd";
inline constexpr char kTopWithoutListPairs[] = "--top goes with --list-pairs";
inline constexpr char kPdfIsTheKey[] = "--pdf and --key must name different files";
inline constexpr char kOutOfMemory[] = "out of memory";
inline constexpr char kSameTexts[] = "--base and --odd are the same text: the odd cell would not stand out";
inline constexpr char kQuietWithProgress[] = "--quiet and --progress cannot be combined";
inline constexpr char kHtmlWithOut[] = "--html DIR is where the pages go: no --out";
inline constexpr char kTitleWithoutPdfOrHtml[] = "--title needs --pdf or --html";

std::string BadCount(const QString& value);  // --count below 1 or not a number
std::string BadSize(const QString& value);   // --size not N or WxH with sides 64 .. 8192
std::string UnknownPair(const QString& value);
std::string BadSeed(const QString& value);
std::string BadJobs(const QString& value);
std::string UnexpectedArgument(const QString& argument);
std::string UnknownOption(const std::string& spelled);    // as written: "-V", "--colour"
std::string MissingValue(const std::string& spelled);     // an option that takes a value, last
std::string UnexpectedValue(const std::string& spelled);  // --overwrite=yes
// An option the action does not read: --count with --list-pairs.
std::string NotWith(const std::string& spelled, const char* actionOption);
std::string UnknownCharacterSet(const QString& value);                   // --from
std::string CannotReadCharacters(const QString& path, int systemError);  // --from @FILE
std::string FileNotUtf8(const QString& path);                            // --from @FILE
// --from @FILE holding more than `limitBytes`.
std::string CharacterFileTooLarge(const QString& path, qint64 limitBytes);
std::string BadTop(const QString& value);  // --top below 1 or not a number
std::string UnknownDifficulty(const QString& value);
// --difficulty and --from that leave no pair.
std::string NoPairsOfDifficulty(const Difficulty& difficulty, const QString& from);
std::string BadPaper(const QString& value);      // --paper other than a4, letter
std::string BadLabels(const QString& value);     // --labels other than en, ja
std::string NeedsPdf(const QString& option);     // a worksheet option without --pdf
std::string TooManyToPlay();                     // --html with a --count above its limit
std::string NotUtf8(int argument);               // its place on the command line, from 1
std::string BadFormat(const QString& value);     // --format other than jpeg, png
std::string BadQuality(const QString& value);    // --quality outside 1 .. 100
std::string BadGlyphSize(const QString& value);  // --glyph-size outside 8 .. 256
std::string FontNotInstalled(const QString& family);
std::string BadFontFamily(qsizetype longest);  // --font empty or too long
inline constexpr char kQualityWithPng[] = "--quality is for JPEG pages, not --format png";
inline constexpr char kAnswersWithoutPages[] = "--answers goes with the pages: give --out as well as --pdf";
// A page of `shape` that holds no cell of texts drawn `cellWidth` x `rowHeight`.
std::string NoCellFits(const PageShape& shape, std::int32_t cellWidth, std::int32_t rowHeight);
std::string EmptyText(const char* option);  // --base or --odd ""
// Texts that differ but are drawn the same, pixel for pixel.
std::string DrawnAlike(const PuzzleTexts& texts);
std::string BadName(const QString& value);                    // --name empty, with a '/' or a NUL
std::string NameTooLong(const QString& value, long longest);  // --name that leaves no page name the file system takes

std::string NotADirectory(const QString& directory);  // --out names something else
std::string UnwritableDirectory(const QString& directory, int systemError);
std::string CannotCreateDirectory(const QString& directory, int systemError);
std::string CannotListDirectory(const QString& directory, int systemError);
std::string EmptyOutputName(OutputFileRole role);
std::string UnusableOutput(OutputFileRole role, const QString& path, int systemError);
std::string NameTaken(const QString& path);  // the key's or the PDF's name, without --overwrite
// The file system of `directory` has `free` bytes where the batch needs about `needed`.
std::string NoRoom(const QString& directory, std::uint64_t needed, std::uint64_t free);
// A notice: `value` of `option` starts with "~/", which the shell left as it
// was (after '=', or quoted), so it names `absolute`: a folder the batch
// makes, or a file.
std::string UnexpandedHome(const char* option, const QString& value, const QString& absolute, bool folder);
// A notice: the pages' names of `stamp` were taken, so the batch's names come from `freeStamp`.
std::string UsingLaterStamp(const QString& prefix, const QString& stamp, const QString& freeStamp);

std::string CannotCreate(const QString& path, int systemError);
std::string CannotWrite(const QString& path, int systemError);
std::string CannotStartWorkers(const std::string& reason);
std::string Interrupted(std::size_t saved, std::size_t count);

// What went wrong, for any exception that ended a batch.
std::string Failure(const std::exception_ptr& failure);

// The choices of an option as messages and --help list them.
std::string PageSizeList();       // "512, 768 or 1024"
std::string PictureFormatList();  // "jpeg or png"
std::string PaperNameList();      // "a4 or letter"
std::string LabelsNameList();     // "en or ja"
std::string CharacterSetList();   // "hiragana, katakana, kanji, latin or @FILE"
std::string DifficultyList();     // "easy (20-30), medium (10-19) or hard (1-9)"

std::string Version();  // --version

}  // namespace kestrune::batch_messages
