#pragma once

#include <QString>

// The words printed on worksheets. (What the tool says on the terminal is in
// batch_messages.h.)
namespace kestrune::sheet_texts {

inline constexpr char kDefaultTitle[] = "Find the odd one out";
inline constexpr char kCreator[] = "Kestrune";  // the PDF's creator
inline constexpr char kName[] = "Name";
inline constexpr char kTime[] = "Time";
inline constexpr char kAnswers[] = "Answers";
inline constexpr char kNoCells[] = "no cells";

// Each takes an index from 0 and prints it from 1, as people count.
inline QString PuzzleNumber(int index) { return QStringLiteral("No. %1").arg(index + 1); }
inline QString RowNumber(int row) { return QStringLiteral("row %1").arg(row + 1); }
inline QString ColumnNumber(int column) { return QStringLiteral("column %1").arg(column + 1); }

}  // namespace kestrune::sheet_texts
