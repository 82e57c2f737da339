/*
 * Builds the texts the batch tool shows when something goes wrong or is cut short. Most functions
 * put their arguments into one sentence and return it without printing. Failure is the way in for
 * caught exceptions: it sorts them by type and borrows the wording of file_messages,
 * CannotStartWorkers or the shared out-of-memory text. NameHeld also asks the system for a user's
 * name, so its result depends on the machine it runs on.
 */
#include "batch_messages.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "batch_runner.h"
#include "errors/error.h"
#include "errors/message_words.h"
#include "files/file_messages.h"
#include "player/player_page.h"

namespace kestrune::batch_messages {

namespace {

using message_words::Quoted;

// Bytes as people read them: "812 bytes", "3.5 MiB", "20.1 GiB".
std::string AmountOf(std::uint64_t bytes) {
  constexpr const char* kUnits[] = {"KiB", "MiB", "GiB", "TiB", "PiB"};
  if (bytes < 1024) return std::to_string(bytes) + " bytes";
  auto amount = static_cast<double>(bytes) / 1024;
  std::size_t unit = 0;
  // Divides until the amount is below 1024 or the units run out: 3,670,016 bytes become 3584 KiB,
  // then 3.5 MiB. At PiB it stops, however large the number.
  while (amount >= 1024 && unit + 1 < std::size(kUnits)) {
    amount /= 1024;
    ++unit;
  }
  // Room enough for the largest 64-bit count, which comes out as "16384.0 PiB".
  char shown[32];
  std::snprintf(shown, sizeof shown, "%.1f %s", amount, kUnits[unit]);
  return shown;
}

}  // namespace

std::string FontNotInstalled(const QString& family) {
  return "font family " + Quoted(family) + " is not installed ('fc-list : family' lists those that are)";
}

std::string NoCellFits(const PageShape& shape, std::int32_t cellWidth, std::int32_t rowHeight) {
  return "no cell fits a page of " + std::to_string(shape.width) + "x" + std::to_string(shape.height) +
         " pixels: a cell is " + std::to_string(cellWidth) + " x " + std::to_string(rowHeight) +
         " and the page keeps a margin of " + std::to_string(GridLayout::kMargin) + " pixels";
}

std::string NoPairsOfDifficulty(const Difficulty& difficulty, const QString& from) {
  return "no pair of --from " + Quoted(from) + " is " + difficulty.name + " (" + std::to_string(difficulty.fewest) +
         " to " + std::to_string(difficulty.most) + " differing pixels)";
}

std::string SingleFileTooLarge() {
  // Shifting by 20 turns bytes into whole MiB, dropping any remainder.
  return "the pages would make --html-file larger than " + std::to_string(kMostSingleFilePlayerBytes >> 20) +
         " MiB: make fewer or smaller pages, or use --html";
}

std::string DrawnAlike(const PuzzleTexts& texts) {
  return Quoted(texts.baseText) + " and " + Quoted(texts.oddText) +
         " are drawn alike, pixel for pixel: the odd cell would not stand out";
}

std::string NoGlyph(const QString& family, char32_t character) {
  // At least four hexadecimal digits, padded with zeros and in capitals: 0x3c gives U+003C, while
  // 0x1f600 keeps its five digits.
  return "the page font " + family.toStdString() + " has no glyph for U+" +
         QStringLiteral("%1").arg(character, 4, 16, QChar(u'0')).toUpper().toStdString();
}

std::string NameHeld(const QString& path, mode_t type, uid_t owner) {
  // The type is a mode as stat reports it. Whatever matches none of the tests is called a device,
  // which covers both character and block devices.
  const char* what = S_ISDIR(type)    ? "a directory"
                     : S_ISLNK(type)  ? "a link"
                     : S_ISREG(type)  ? "a file"
                     : S_ISFIFO(type) ? "a FIFO"
                     : S_ISSOCK(type) ? "a socket"
                                      : "a device";
  // The numeric id stands unless a better name is found below, so a failed lookup still gives a
  // complete sentence.
  std::string whose = "of user " + std::to_string(owner);
  passwd entry{};
  passwd* user = nullptr;
  // The name found points into this buffer, so the buffer must live until the name has been copied
  // into the text. An entry too big for it makes the lookup return an error, and the number is
  // used.
  std::vector<char> names(4096);  // getpwuid_r: a page may fail on any thread
  if (owner == geteuid()) {
    whose = "of this user";
  } else if (getpwuid_r(owner, &entry, names.data(), names.size(), &user) == 0 && user != nullptr) {
    // getpwuid_r also returns 0 when there is no such user, leaving the pointer null; hence both
    // checks before the name is read.
    whose = std::string("of user ").append(user->pw_name);
  }
  return "cannot create " + Quoted(path) + ": the name was taken meanwhile by " + what + " " + whose +
         ", not by this batch";
}

std::string NoRoom(const QString& directory, std::uint64_t needed, std::uint64_t free) {
  return "not enough room in " + Quoted(directory) + ": the batch needs about " + AmountOf(needed) + ", " +
         AmountOf(free) + " is free";
}

std::string CannotStartWorkers(const std::string& reason) { return "cannot start a worker thread: " + reason; }

std::string Interrupted(std::size_t saved, std::size_t count) {
  return "interrupted after " + std::to_string(saved) + " of " + std::to_string(count) + " pages";
}

// Rethrows the stored exception to let the catch clauses pick the text by type. The pointer must
// not be null, as rethrowing a null one is undefined. The std::exception clause has to stay below
// the specific ones, or it would take those derived from it and show their plain what() text.
std::string Failure(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const FileError& error) {
    // Only a failure at the Create step says "cannot create"; every other step is reported as a
    // failed write.
    return error.Step() == FileStep::Create ? file_messages::CannotCreate(error.Path(), error.SystemError())
                                            : file_messages::CannotWrite(error.Path(), error.SystemError());
  } catch (const OutOfMemoryError&) {
    return kOutOfMemory;
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  } catch (const JpegError& error) {
    // libjpeg running out of memory reads the same as any other shortage; other libjpeg errors are
    // told by number.
    if (error.OutOfMemory()) return kOutOfMemory;
    return "cannot encode a page: libjpeg error #" + std::to_string(error.MessageCode());
  } catch (const NoWorkerThread& error) {
    return CannotStartWorkers(error.code().message());
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    // Reached by thrown values not derived from std::exception, which carry no text to show.
    return "unexpected failure";
  }
}

}  // namespace kestrune::batch_messages
