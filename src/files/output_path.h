#pragma once

#include <QByteArray>
#include <QChar>
#include <QDateTime>
#include <QLatin1String>
#include <QString>

namespace kestrune {

// The separator of the paths the program makes and reads: output paths and
// the directory chooser's.
inline constexpr QChar kPathSeparator = u'/';

// What every output file name starts with, unless the batch is given another.
inline constexpr char kOutputNamePrefix[] = "kestrune";

// The second of a name: month, day, hour, minute, second, two digits each.
inline constexpr int kOutputSecondDigits = 10;
QString OutputSecond(const QDateTime& localTime);

// The window's pages are JPEG files; the batch's formats (picture_format.h) start with it.
inline constexpr char kJpegExtension[] = ".jpg";
inline constexpr QLatin1String kOutputExtension(kJpegExtension, sizeof kJpegExtension - 1);

// `prefix` + OutputSecond + kOutputExtension.
QString OutputFileName(const QDateTime& localTime, const QString& prefix = QString::fromLatin1(kOutputNamePrefix));

// Whether `name` is one OutputFileName gives with the usual prefix, for some time.
bool IsOutputFileName(const QByteArray& name);

// The directory text exactly as given, the separator, `fileName`; the bare
// file name when the text is empty. The separator is added even after one.
QString JoinOutputPath(const QString& directoryText, const QString& fileName);

// JoinOutputPath of the directory text and OutputFileName.
QString MakeOutputPath(const QString& directoryText, const QDateTime& localTime);

// The same, reading the local clock once.
QString MakeOutputPath(const QString& directoryText);

}  // namespace kestrune
