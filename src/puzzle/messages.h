#pragma once

#include <QString>
#include <string>

// Every message text the program reports, in one place.
namespace kestrune::messages {

inline constexpr char kDivisionByZero[] = "ゼロによる除算";
inline constexpr char kCannotCreateDirectory[] = "ディレクトリを作成できません";
inline constexpr char kAccessDenied[] = "ファイルへのアクセスが拒否されました";
inline constexpr char kFileNotFound[] = "ファイルが見つかりません";
inline constexpr char kInvalidFileName[] = "不正なファイル名です";

std::string CannotCreateFile(const QString& path);  // "ファイル %s を作成できません"
std::string CannotWriteFile(const QString& path);   // "ファイル %s に書き込めません"
std::string JpegError(int messageCode);             // "JPEG エラー #%d"
std::string IoError(int errorNumber);               // "I/O エラー (%d)"
std::string FontMissing(const QString& family, const QString& package);

}  // namespace kestrune::messages
