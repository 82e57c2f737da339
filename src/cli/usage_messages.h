#pragma once

#include <QString>
#include <QtGlobal>
#include <string>

// The batch tool's words about its arguments, English, one line each: bad
// arguments, the choices an option takes, the version (--help is made from
// option_table.h).
namespace kestrune::usage_messages {

inline constexpr char kProgramName[] = "kestrune-batch";
inline constexpr char kSeeHelp[] = "Try 'kestrune-batch --help'.";
inline constexpr char kBaseWithoutOdd[] = "--base and --odd must be given together";
inline constexpr char kPairWithCustomTexts[] = "--pair cannot be combined with --base and --odd";
inline constexpr char kFromWithoutPairs[] = "--from goes with --list-pairs or --difficulty";
inline constexpr char kDifficultyWithTexts[] = "--difficulty chooses the pairs: no --pair, --base or --odd";
inline constexpr char kTopWithoutListPairs[] = "--top goes with --list-pairs";
inline constexpr char kPdfIsTheKey[] = "--pdf and --key must name different files";
inline constexpr char kSameTexts[] = "--base and --odd are the same text: the odd cell would not stand out";
inline constexpr char kQuietWithProgress[] = "--quiet and --progress cannot be combined";
inline constexpr char kHtmlWithOut[] = "--html DIR is where the pages go: no --out";
inline constexpr char kTitleWithoutPdfOrHtml[] = "--title needs --pdf or --html";
inline constexpr char kQualityWithPng[] = "--quality is for JPEG pages, not --format png";
inline constexpr char kAnswersWithoutPages[] = "--answers goes with the pages: give --out as well as --pdf";

// The choices of an option as messages and --help list them.
std::string PageSizeList();                      // "512, 768 or 1024"
std::string PaperNameList();                     // "a4 or letter"
std::string PictureFormatList();                 // "jpeg or png"
std::string LabelsNameList();                    // "en or ja"
std::string CharacterSetList();                  // "hiragana, katakana, kanji, latin or @FILE"
std::string DifficultyList();                    // "easy (20-30), medium (10-19) or hard (1-9)"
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
std::string NotWith(const std::string& spelled, const char* actionOption);
std::string UnknownCharacterSet(const QString& value);                   // --from
std::string CannotReadCharacters(const QString& path, int systemError);  // --from @FILE
std::string FileNotUtf8(const QString& path);                            // --from @FILE
// --from @FILE holding more than `limitBytes`.
std::string CharacterFileTooLarge(const QString& path, qint64 limitBytes);
std::string BadTop(const QString& value);  // --top below 1 or not a number
std::string UnknownDifficulty(const QString& value);
std::string BadPaper(const QString& value);                   // --paper other than a4, letter
std::string BadLabels(const QString& value);                  // --labels other than en, ja
std::string NeedsPdf(const QString& option);                  // a worksheet option without --pdf
std::string TooManyToPlay();                                  // --html with a --count above its limit
std::string NotUtf8(int argument);                            // its place on the command line, from 1
std::string EmptyText(const char* option);                    // --base or --odd ""
std::string BadName(const QString& value);                    // --name empty, with a '/' or a NUL
std::string NameTooLong(const QString& value, long longest);  // --name that leaves no page name the file system takes
std::string Version();                                        // --version

}  // namespace kestrune::usage_messages
