#pragma once

#include <QString>
#include <string>

// The texts of the core's errors, as the window shows them. The directory
// chooser and the batch tool keep their own texts beside their code.
namespace kestrune::messages {

inline constexpr char kDivisionByZero[] = "ゼロによる除算";
inline constexpr char kOutOfMemory[] = "メモリが足りません";

std::string CannotCreateFile(const QString& path);  // "ファイル %s を作成できません"
std::string CannotWriteFile(const QString& path);   // "ファイル %s に書き込めません"
std::string JpegError(int messageCode);             // "JPEG エラー #%d"
std::string FontMissing(const QString& family, const QString& package);

}  // namespace kestrune::messages
