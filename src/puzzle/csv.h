#pragma once

#include <QString>

namespace kestrune {

// Lines of the CSV files the batch writes (the answer key, the pair list) end
// in CRLF, as RFC 4180 has it.
inline constexpr char kCsvLineEnd[] = "\r\n";

// One field of a CSV line, quoted (RFC 4180) when it holds a comma, a quote or
// a line break: custom texts may.
QString CsvField(const QString& value);

}  // namespace kestrune
