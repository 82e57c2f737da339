#pragma once

#include <QString>
#include <QtGlobal>
#include <string>

#include "option_table.h"
#include "program_name.h"

// The batch tool's words about its arguments, English, one line each: bad
// arguments and the version (--help is made from option_table.h). Every
// option is named from its row of the option table.
namespace kestrune::usage_messages {

std::string SeeHelp();  // "Try 'kestrune-batch --help'."

std::string BaseWithoutOdd();                                // --base without --odd, or --odd without --base
std::string PairWithCustomTexts();                           // --pair with --base and --odd
std::string FromWithoutPairs();                              // --from with neither --list-pairs nor --difficulty
std::string DifficultyWithTexts();                           // --difficulty with --pair, --base or --odd
std::string TopWithoutListPairs();                           // --top without --list-pairs
std::string OneFileForTwo(OptionId first, OptionId second);  // --pdf and --key one file, say
std::string SameTexts();                                     // --base and --odd the same
std::string QuietWithProgress();                             // --quiet and --progress
std::string HtmlWithOut();                                   // --html and --out
std::string AnswersWithHtml();                               // --answers and --html
std::string TooFewOpenFiles(long allowed);                   // a limit on open files too low for Qt to start
std::string TitleWithoutPdfOrHtml();                         // --title with neither
std::string LabelsWithoutPdfOrHtml();                        // --labels with neither
std::string HtmlFileAlone();                                 // --html-file with --out or --html
std::string QualityWithPng();                                // --quality with --format png
std::string AnswersWithoutPages();                           // --answers with a PDF alone

std::string BadCount(const QString& value);      // --count below 1 or not a number
std::string BadSize(const QString& value);       // --size not N or WxH with sides 64 .. 8192
std::string BadFormat(const QString& value);     // --format other than jpeg, png
std::string BadQuality(const QString& value);    // --quality outside 1 .. 100
std::string BadGlyphSize(const QString& value);  // --glyph-size outside 8 .. 256
std::string BadFontFamily(qsizetype longest);    // --font empty or too long
std::string UnknownPair(const QString& value);
std::string BadSeed(const QString& value);
std::string BadJobs(const QString& value);
std::string UnexpectedArgument(const QString& argument);
std::string UnknownOption(const std::string& spelled);    // as written: "-V", "--colour"
std::string MissingValue(const std::string& spelled);     // an option that takes a value, last
std::string UnexpectedValue(const std::string& spelled);  // --overwrite=yes
// An option the action does not read: --count with --list-pairs.
std::string NotWith(OptionId option, OptionId action);
std::string UnknownCharacterSet(const QString& value);                   // --from
std::string CannotReadCharacters(const QString& path, int systemError);  // --from @FILE
std::string FileNotUtf8(const QString& path);                            // --from @FILE
// --from @FILE holding more than `limitBytes`.
std::string CharacterFileTooLarge(const QString& path, qint64 limitBytes);
std::string BadTop(const QString& value);  // --top below 1 or not a number
std::string UnknownDifficulty(const QString& value);
std::string BadPaper(const QString& value);                   // --paper other than a4, letter
std::string BadLabels(const QString& value);                  // --labels other than en, ja
std::string NeedsPdf(OptionId option);                        // a worksheet option without --pdf
std::string TooManyToPlay();                                  // --html with a --count above its limit
std::string NotUtf8(int argument);                            // its place on the command line, from 1
std::string EmptyText(OptionId option);                       // --base or --odd ""
std::string EmptyOutputName(OptionId option);                 // --key or --pdf ""
std::string BadName(const QString& value);                    // --name empty, with a '/' or a NUL
std::string NameTooLong(const QString& value, long longest);  // --name that leaves no page name the file system takes
std::string Version();                                        // --version
// A notice: `value` of `option` starts with "~/", which the shell left as it
// was (after '=', or quoted), so it names `absolute`: a folder the batch
// makes, or a file.
std::string UnexpandedHome(OptionId option, const QString& value, const QString& absolute, bool folder);

}  // namespace kestrune::usage_messages
