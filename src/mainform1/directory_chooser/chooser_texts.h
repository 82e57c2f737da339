#pragma once

// Every text the directory chooser shows, in one place.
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

}  // namespace kestrune::chooser_texts
