/*
 * Quotes a CSV field only where needed, doubling the quotes inside: a"b becomes "a""b".
 */
#include "csv.h"

namespace kestrune {

QString CsvField(const QString& value) {
  if (!value.contains(u',') && !value.contains(u'"') && !value.contains(u'\n') && !value.contains(u'\r')) {
    return value;
  }
  QString quoted = value;
  quoted.replace(u'"', QStringLiteral("\"\""));
  return u'"' + quoted + u'"';
}

}  // namespace kestrune
