#pragma once

#include <string>

// The directory chooser's texts: what it shows, and the errors it reports
// through the main window's error box.
namespace kestrune::chooser_texts {

inline constexpr char kTitle[] = "ディレクトリの選択";
inline constexpr char kDirectoryNameLabel[] = "ディレクトリ名(&N):";
inline constexpr char kDirectoryTreeLabel[] = "ディレクトリ(&D):";
inline constexpr char kFileListLabel[] = "ファイル(&F): (*.*)";
inline constexpr char kDriveListLabel[] = "ドライブ(&R):";
inline constexpr char kOk[] = "OK";
inline constexpr char kCancel[] = "キャンセル";

inline constexpr char kConfirmTitle[] = "確認";
inline constexpr char kConfirmCreate[] = "指定されたディレクトリが存在しません。作成しますか？";
inline constexpr char kYes[] = "はい(&Y)";
inline constexpr char kNo[] = "いいえ(&N)";

inline constexpr char kCannotCreateDirectory[] = "ディレクトリを作成できません";
inline constexpr char kAccessDenied[] = "ファイルへのアクセスが拒否されました";
inline constexpr char kFileNotFound[] = "ファイルが見つかりません";
inline constexpr char kInvalidFileName[] = "不正なファイル名です";
std::string IoError(int errorNumber);  // "I/O エラー (%d)"

}  // namespace kestrune::chooser_texts
