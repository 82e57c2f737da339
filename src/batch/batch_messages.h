#pragma once

#include <sys/types.h>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "lookalike/difficulty.h"
#include "puzzle/grid_layout.h"
#include "puzzle/page_shape.h"
#include "puzzle/puzzle_plan.h"

// What the batch says of the pages it makes and of how a run ended, in
// English, one line each. The core's errors carry the window's texts;
// Failure() says the same facts in these words.
namespace kestrune::batch_messages {

inline constexpr char kOutOfMemory[] = "out of memory";

std::string FontNotInstalled(const QString& family);
// A page of `shape` that holds no cell of texts drawn `cellWidth` x `rowHeight`.
std::string NoCellFits(const PageShape& shape, std::int32_t cellWidth, std::int32_t rowHeight);
// --difficulty and --from that leave no pair.
std::string NoPairsOfDifficulty(const Difficulty& difficulty, const QString& from);
// Texts that differ but are drawn the same, pixel for pixel.
std::string DrawnAlike(const PuzzleTexts& texts);
// A character of the texts the page font has no glyph for.
std::string NoGlyph(const QString& family, char32_t character);
// A page's name taken during the run by what no run of this batch made: what it is (st_mode) and whose.
std::string NameHeld(const QString& path, mode_t type, uid_t owner);
// The file system of `directory` has `free` bytes where the batch needs about `needed`.
std::string NoRoom(const QString& directory, std::uint64_t needed, std::uint64_t free);
std::string CannotStartWorkers(const std::string& reason);
std::string SingleFileTooLarge();  // --html-file's pages past its bound
std::string Interrupted(std::size_t saved, std::size_t count);
// What went wrong, for any exception that ended a batch.
std::string Failure(const std::exception_ptr& failure);

}  // namespace kestrune::batch_messages
