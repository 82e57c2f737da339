#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <functional>

#include "batch_plan.h"
#include "batch_runner.h"

namespace kestrune {

// The answer key: a header line, then one line per page saved, in page order,
// with its file name, size, texts, grid, odd cell (index, row, column and its
// top-left pixel), the batch's seed, the pixels its two texts differ in and
// its answer page's file name (empty without answer pages).
// Lines end in CRLF. The odd cell's row, column and position are left empty
// for a page without cells, the differing pixels for texts that cannot be
// drawn in pure black and white. The key goes to `write` a chunk at a time,
// so that its length costs no memory.
void WriteAnswerKey(const BatchPlan& plan, const PagesMade& made,
                    const std::function<void(const QByteArray& chunk)>& write);

}  // namespace kestrune
