// Saves a drawn page the way it goes where the kernel or file system lacks
// some of what the safe save prefers, refused here by a seccomp filter, and
// prints the error (its text, then the system's reason), if any.
// Usage: save_without_syscalls LACKING MODE PATH
//   MODE: keep or replace, and after a comma
//     claim  the name is claimed before the bytes are written
//     hold   half the bytes are written, then "holding" is printed and the
//            save waits to be killed
//   LACKING: "-" or a comma-separated list of
//     tmpfile    open(O_TMPFILE) fails with EOPNOTSUPP, as on file systems without nameless files
//     noreplace  renameat2(RENAME_NOREPLACE) fails with EINVAL, as on file systems that cannot keep a name
//     link       link and linkat fail with EPERM, as on file systems without hard links
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <stdio.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <QGuiApplication>
#include <QStringList>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "errors/error.h"
#include "files/safe_file.h"
#include "jpeg/save_jpeg.h"
#include "support/page_fixture.h"

namespace {

#if defined(__x86_64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_AARCH64;
#else
#error "no seccomp architecture for this machine"
#endif

constexpr std::uint32_t kNumber = offsetof(seccomp_data, nr);
constexpr std::uint32_t Argument(int index) {
  return static_cast<std::uint32_t>(offsetof(seccomp_data, args) +
                                    8 * static_cast<std::size_t>(index));  // its low half
}

struct Filter {
  std::vector<sock_filter> code{
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };

  // System call `number` fails with `error`.
  void Refuse(long number, int error) {
    code.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kNumber));
    code.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(number), 0, 1));
    code.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<std::uint32_t>(error)));
  }

  // ... when its argument `index` has any of `bits`.
  void RefuseWithFlag(long number, int index, std::uint32_t bits, int error) {
    code.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kNumber));
    code.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(number), 0, 3));
    code.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, Argument(index)));
    code.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, bits, 0, 1));
    code.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<std::uint32_t>(error)));
  }

  bool Install() {
    code.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog program{static_cast<unsigned short>(code.size()), code.data()};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
  }
};

bool Refuse(Filter& filter, const QString& lacking) {
  // O_TMPFILE is O_DIRECTORY plus a bit of its own.
  constexpr std::uint32_t kTmpfileBit = O_TMPFILE & ~O_DIRECTORY;
  if (lacking == "tmpfile") {
    filter.RefuseWithFlag(SYS_openat, 2, kTmpfileBit, EOPNOTSUPP);
#ifdef SYS_open
    filter.RefuseWithFlag(SYS_open, 1, kTmpfileBit, EOPNOTSUPP);
#endif
  } else if (lacking == "noreplace") {
    filter.RefuseWithFlag(SYS_renameat2, 4, RENAME_NOREPLACE, EINVAL);
  } else if (lacking == "link") {
    filter.Refuse(SYS_linkat, EPERM);
#ifdef SYS_link
    filter.Refuse(SYS_link, EPERM);
#endif
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  // Before the filter: fonts, caches and the encoder are not under test.
  const QByteArray bytes = kestrune::EncodedJpeg(kestrune::DrawnTestPage(512, 2));
  Filter filter;
  const QString lacking = QString::fromLocal8Bit(argv[1]);
  if (lacking != "-") {
    for (const QString& part : lacking.split(u',')) {
      if (!Refuse(filter, part)) return 2;
    }
  }
  if (!filter.Install()) return 2;
  const QStringList mode = QString::fromLocal8Bit(argv[2]).split(u',');
  const kestrune::ExistingFile existing =
      mode.front() == "keep" ? kestrune::ExistingFile::Keep : kestrune::ExistingFile::Replace;
  try {
    kestrune::SafeFile file(QString::fromLocal8Bit(argv[3]), existing);
    if (mode.contains("claim")) file.ClaimName();
    if (mode.contains("hold")) {
      file.Write(bytes.constData(), bytes.size() / 2);
      std::printf("holding\n");
      std::fflush(stdout);
      for (;;) pause();
    }
    file.WriteAndCommit(bytes);
  } catch (const kestrune::FileError& error) {
    std::printf("%s\n%s", error.what(), std::strerror(error.SystemError()));
  }
  return 0;
}
