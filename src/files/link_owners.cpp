#include "link_owners.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QByteArrayList>
#include <deque>

#include "file_status.h"

namespace kestrune {

namespace {

// As many links as the kernel follows for one path.
constexpr int kMostLinksFollowed = 40;

constexpr char kProcessFiles[] = "/proc/";

bool TrustedOwner(uid_t owner) { return owner == geteuid() || owner == 0; }

// The link's text; empty where it cannot be read.
QByteArray LinkText(const QByteArray& link) {
  QByteArray text(PATH_MAX, '\0');
  const ssize_t size = readlink(link.constData(), text.data(), static_cast<std::size_t>(text.size()));
  return size > 0 ? text.left(size) : QByteArray();
}

void PutFirst(std::deque<QByteArray>& components, const QByteArray& path) {
  const QByteArrayList parts = path.split('/');
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
    if (!part->isEmpty() && *part != ".") components.push_front(*part);
  }
}

}  // namespace

bool FollowsAnotherUsersLink(const QString& path) {
  const QByteArray name = SystemPath(path);
  std::deque<QByteArray> components;
  PutFirst(components, name);
  // Links are taken apart as they come, so that `reached` holds none.
  QByteArray reached = name.startsWith('/') ? QByteArray() : QByteArray(".");
  int followed = 0;
  while (!components.empty()) {
    const QByteArray next = reached + '/' + components.front();
    components.pop_front();
    struct stat status {};
    if (lstat(next.constData(), &status) != 0) return false;  // nothing further is followed
    if (!S_ISLNK(status.st_mode)) {
      reached = next;
      continue;
    }
    if (!TrustedOwner(status.st_uid)) return true;
    if (next.startsWith(kProcessFiles) || ++followed > kMostLinksFollowed) return false;
    const QByteArray text = LinkText(next);
    if (text.isEmpty()) return false;
    if (text.startsWith('/')) reached.clear();
    PutFirst(components, text);
  }
  return false;
}

}  // namespace kestrune
