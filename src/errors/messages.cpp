/*
 * Builds the error texts that carry a value, as UTF-8: a path goes between two fixed pieces, while
 * a code or the font names are joined into the sentence.
 */
#include "messages.h"

namespace kestrune::messages {

namespace {

std::string WithPath(const char* before, const QString& path, const char* after) {
  return before + path.toStdString() + after;
}

}  // namespace

std::string CannotCreateFile(const QString& path) { return WithPath("ファイル ", path, " を作成できません"); }

std::string CannotWriteFile(const QString& path) { return WithPath("ファイル ", path, " に書き込めません"); }

std::string JpegError(int messageCode) { return "JPEG エラー #" + std::to_string(messageCode); }

std::string FontMissing(const QString& family, const QString& package) {
  return "Font \"" + family.toStdString() + "\" is not installed (Debian package " + package.toStdString() + ")";
}

}  // namespace kestrune::messages
