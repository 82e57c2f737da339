#pragma once

#include <QString>
#include <string>

#include "difficulty.h"

// The batch tool's own texts: how it reports bad arguments and its help.
// Failures while making pages carry the core's texts (puzzle/messages.h).
namespace kestrune::batch_messages {

inline constexpr char kProgramName[] = "kestrune-batch";
inline constexpr char kSeeHelp[] = "Try 'kestrune-batch --help'.";
inline constexpr char kBaseWithoutOdd[] = "--base and --odd must be given together";
inline constexpr char kPairWithCustomTexts[] = "--pair cannot be combined with --base and --odd";
inline constexpr char kFromWithoutPairs[] = "--from goes with --list-pairs or --difficulty";
inline constexpr char kDifficultyWithTexts[] = "--difficulty chooses the pairs: no --pair, --base or --odd";
inline constexpr char kTopWithoutListPairs[] = "--top goes with --list-pairs";
inline constexpr char kPdfIsTheKey[] = "--pdf and --key must name different files";

std::string BadCount(const QString& value);      // --count below 1 or not a number
std::string BadSize(const QString& value);       // --size other than 512, 768, 1024
std::string UnknownPair(const QString& value);
std::string BadSeed(const QString& value);
std::string BadJobs(const QString& value);
std::string NoSuchDirectory(const QString& directory);
std::string UnwritableDirectory(const QString& directory);
std::string UnexpectedArgument(const QString& argument);
std::string UnknownCharacterSet(const QString& value);  // --from
std::string CannotReadCharacters(const QString& path);  // --from @FILE
std::string NotUtf8(const QString& path);               // --from @FILE
std::string BadTop(const QString& value);               // --top below 1 or not a number
std::string UnknownDifficulty(const QString& value);
// --difficulty and --from that leave no pair.
std::string NoPairsOfDifficulty(const Difficulty& difficulty, const QString& from);
std::string BadPaper(const QString& value);     // --paper other than a4, letter
std::string NeedsPdf(const QString& option);    // a worksheet option without --pdf

std::string Usage();    // --help
std::string Version();  // --version

}  // namespace kestrune::batch_messages
