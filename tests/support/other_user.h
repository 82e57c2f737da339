#pragma once

#include <sys/types.h>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace kestrune::test {

// Somebody else: the user nobody.
inline constexpr uid_t kNobody = 65534;

// Acting as another user: giving a file away, running a program as a user of
// its own. Root does it itself; a normal account through sudo where sudo lets
// it without asking for a password. A test that needs it and cannot have it
// skips, saying so with kNoOtherUser.
bool CanActAsOtherUser();
inline constexpr char kNoOtherUser[] = "needs root or a sudo that asks no password, to act as another user";

// The program and arguments that run `command` as root in `environment`:
// `command` itself for root; for others sudo, with the environment handed
// on by env, since sudo would reset it.
QStringList AsRoot(const QStringList& command, const QProcessEnvironment& environment);

// Runs `command` as root; true when it ends with status 0.
bool RunAsRoot(const QStringList& command);

// Gives `path` (a link itself, not what it points at) to `user`.
bool GiveAway(const QString& path, uid_t user = kNobody);

// Makes `tree` and all in it this user's again, so that its temporary
// directory can remove what the other user made there.
bool TakeBack(const QString& tree);

}  // namespace kestrune::test
