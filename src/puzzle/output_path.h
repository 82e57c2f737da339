#pragma once

#include <QByteArray>
#include <QChar>
#include <QDateTime>
#include <QString>

namespace kestrune {

// The separator of the paths the program makes and reads: output paths and
// the directory chooser's.
inline constexpr QChar kPathSeparator = u'/';

// "kestrune" + month, day, hour, minute, second (two digits each) + ".jpg".
QString OutputFileName(const QDateTime& localTime);

// Whether `name` is one OutputFileName gives, for some time.
bool IsOutputFileName(const QByteArray& name);

// The directory text exactly as given, the separator, the file name; the bare
// file name when the text is empty. The separator is added even after one.
QString MakeOutputPath(const QString& directoryText, const QDateTime& localTime);

// The same, reading the local clock once.
QString MakeOutputPath(const QString& directoryText);

}  // namespace kestrune
