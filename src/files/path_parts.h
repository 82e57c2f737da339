#pragma once

#include <QString>

namespace kestrune {

// The two parts of a path as written, trailing slashes aside: "a/b" is in
// "a" and named "b"; "b" is in "."; "/b" is in "/".
QString DirectoryOf(const QString& path);
QString FileNameOf(const QString& path);

}  // namespace kestrune
