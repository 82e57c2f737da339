#pragma once

#include <QString>

namespace kestrune {

// Whether reaching `path` would follow a link, anywhere along it, that
// belongs to neither this user nor root: what the kernel's protected_symlinks
// refuses in shared directories, refused here wherever it is, since such a
// link can be turned at any moment to the user's own files or streams. The
// links of /proc (/dev/stdout's /proc/self/fd/1) are the kernel's own and
// lead to what the process has open.
bool FollowsAnotherUsersLink(const QString& path);

}  // namespace kestrune
