#pragma once

#include <QString>
#include <string>

#include "output_file_role.h"

// What the output checks and the writing of files say, in the batch tool's
// English, one line each, with the system's reason.
namespace kestrune::file_messages {

std::string NotADirectory(const QString& directory);  // --out names something else
std::string UnwritableDirectory(const QString& directory, int systemError);
std::string CannotCreateDirectory(const QString& directory, int systemError);
std::string CannotListDirectory(const QString& directory, int systemError);
std::string UnusableOutput(OutputFileRole role, const QString& path, int systemError);
std::string AnotherUsersLink(const QString& path);  // --out, --key, --pdf reached through it
std::string NameTaken(const QString& path);         // the key's or the PDF's name, without --overwrite
// A notice: the pages' names of `second` were taken, so the batch's names come from `freeSecond`.
std::string UsingLaterSecond(const QString& prefix, const QString& second, const QString& freeSecond);
std::string CannotCreate(const QString& path, int systemError);
std::string CannotWrite(const QString& path, int systemError);

}  // namespace kestrune::file_messages
