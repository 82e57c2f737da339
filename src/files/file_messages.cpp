/*
 * Composes one-line English messages about output files from fixed words, the value concerned and,
 * where the system refused something, strerror's words for the errno passed in. Nothing is thrown
 * or printed here: callers such as CheckOutputDirectory wrap the text in an exception.
 */
#include "file_messages.h"

#include "errors/message_words.h"

namespace kestrune::file_messages {

namespace {

using message_words::Quoted;
using message_words::Reason;

// How messages name an output file.
const char* RoleName(OutputFileRole role) {
  switch (role) {
    case OutputFileRole::Key:
      return "key";
    case OutputFileRole::Pdf:
      return "PDF";
    case OutputFileRole::Player:
      return "player";
  }
  // With no default above, a compiler's -Wswitch can point out a role added later; until it has a
  // case, its message names no kind of file.
  return "";
}

}  // namespace

std::string NotADirectory(const QString& directory) {
  return "output directory " + Quoted(directory) + " is not a directory";
}

std::string UnwritableDirectory(const QString& directory, int systemError) {
  return "output directory " + Quoted(directory) + " is not writable: " + Reason(systemError);
}

std::string CannotCreateDirectory(const QString& directory, int systemError) {
  return "cannot create output directory " + Quoted(directory) + ": " + Reason(systemError);
}

std::string CannotListDirectory(const QString& directory, int systemError) {
  return "cannot list output directory " + Quoted(directory) + ": " + Reason(systemError);
}

std::string UnusableOutput(OutputFileRole role, const QString& path, int systemError) {
  // Two C strings cannot be added, so the role becomes a std::string first. Key, "k.txt" and
  // EACCES give: cannot write key 'k.txt': Permission denied.
  return "cannot write " + std::string(RoleName(role)) + " " + Quoted(path) + ": " + Reason(systemError);
}

std::string AnotherUsersLink(const QString& path) {
  return Quoted(path) + " goes through another user's link; only the user's own links and root's are followed";
}

std::string NameTaken(const QString& path) { return Quoted(path) + " already exists; --overwrite replaces it"; }

std::string UsingLaterSecond(const QString& prefix, const QString& second, const QString& freeSecond) {
  // The prefix "a-" with the seconds "S1" and "S2" gives: names of a-S1 are taken; using a-S2.
  return "names of " + (prefix + second).toStdString() + " are taken; using " + (prefix + freeSecond).toStdString();
}

std::string CannotCreate(const QString& path, int systemError) {
  return "cannot create " + Quoted(path) + ": " + Reason(systemError);
}

std::string CannotWrite(const QString& path, int systemError) {
  return "cannot write " + Quoted(path) + ": " + Reason(systemError);
}

}  // namespace kestrune::file_messages
