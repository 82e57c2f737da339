#pragma once

#include <QString>
#include <cstddef>
#include <exception>
#include <string>

// The batch tool's own texts, English, one line each: bad arguments, failures
// with the system's reason, and its help. The core's errors carry the
// window's texts; Failure() says the same facts in these words.
namespace kestrune::batch_messages {

inline constexpr char kProgramName[] = "kestrune-batch";
inline constexpr char kSeeHelp[] = "Try 'kestrune-batch --help'.";
inline constexpr char kBaseWithoutOdd[] = "--base and --odd must be given together";
inline constexpr char kPairWithCustomTexts[] = "--pair cannot be combined with --base and --odd";
inline constexpr char kEmptyKey[] = "--key needs a file name ('-' for standard output)";
inline constexpr char kOutOfMemory[] = "out of memory";

std::string BadCount(const QString& value);      // --count below 1 or not a number
std::string BadSize(const QString& value);       // --size other than 512, 768, 1024
std::string UnknownPair(const QString& value);
std::string BadSeed(const QString& value);
std::string BadJobs(const QString& value);
std::string UnexpectedArgument(const QString& argument);
std::string NotUtf8(int argument);               // its place on the command line, from 1

std::string NotADirectory(const QString& directory);  // --out names something else
std::string UnwritableDirectory(const QString& directory, int systemError);
std::string CannotCreateDirectory(const QString& directory, int systemError);
std::string CannotListDirectory(const QString& directory, int systemError);
std::string UnusableKey(const QString& path, int systemError);
std::string NameTaken(const QString& path);      // a page's or the key's name, without --overwrite

std::string CannotCreate(const QString& path, int systemError);
std::string CannotWrite(const QString& path, int systemError);
std::string CannotStartWorkers(const std::string& reason);
std::string Interrupted(std::size_t saved, std::size_t count);

// What went wrong, for any exception that ended a batch.
std::string Failure(const std::exception_ptr& failure);

std::string Usage();    // --help
std::string Version();  // --version

}  // namespace kestrune::batch_messages
