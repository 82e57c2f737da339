#include "room_needed.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "answer_key.h"
#include "batch_messages.h"
#include "batch_player.h"
#include "batch_worksheets.h"
#include "errors/usage_error.h"
#include "files/file_status.h"
#include "files/output_directory.h"
#include "files/output_file.h"
#include "files/path_parts.h"
#include "jpeg/jpeg_encoder.h"
#include "page_files.h"
#include "png/png_encoder.h"
#include "puzzle/answer_mark.h"
#include "puzzle/raster_page.h"
#include "worksheets/sheet_layout.h"
#include "worksheets/sheet_texts.h"

namespace kestrune {

namespace {

using Bytes = std::uint64_t;

// What a file system has room for, found from the nearest directory of
// `directory` that is there already (an output directory may be made later);
// none where that cannot be known.
struct Room {
  dev_t device = 0;
  Bytes free = 0;
  Bytes block = 1;  // what a file takes is a whole number of these
  QString directory;
};

std::optional<Room> RoomAt(const QString& directory) {
  const QByteArray there = SystemPath(NearestExisting(directory));
  struct stat status {};
  if (stat(there.constData(), &status) != 0) return std::nullopt;
  struct statvfs system {};
  // A file system that counts no blocks (fusefat, many FUSE ones) does not know its room.
  if (statvfs(there.constData(), &system) != 0 || system.f_blocks == 0) return std::nullopt;
  return Room{status.st_dev, static_cast<Bytes>(system.f_bavail) * system.f_frsize, std::max<Bytes>(1, system.f_frsize),
              directory};
}

// The bytes one picture of `page` takes in the plan's format.
Bytes EncodedSize(const BatchPlan& plan, const PageSource& page) {
  if (plan.format == PictureFormat::kJpeg) {
    JpegEncoder encoder(plan.quality);
    encoder.Encode(page);
    return encoder.Size();
  }
  PngEncoder encoder;
  encoder.Encode(page);
  return encoder.Size();
}

// What a file of `bytes` takes of a file system whose files take whole `block`s.
Bytes InBlocks(Bytes bytes, Bytes block) { return (bytes + block - 1) / block * block; }

// The first page's files, its answer page's included, in whole `block`s.
Bytes FirstPageFiles(const BatchPlan& plan, Bytes block) {
  const BatchPage first = plan.Page(0);
  const std::unique_ptr<PageSource> page =
      plan.pairs.Drawing(first.pair).Source(plan.size.width, plan.size.height, first.plan);
  Bytes bytes = InBlocks(EncodedSize(plan, *page), block);
  if (plan.answerPages)
    bytes += InBlocks(EncodedSize(plan, RasterPage(AnswerPage(RasterOf(*page), first.plan))), block);
  return bytes;
}

// The most a picture of the plan's size can take: every pixel's colour, its
// lines' filter bytes and room for headers.
Bytes MostPictureBytes(const BatchPlan& plan) {
  const auto pixels = static_cast<Bytes>(plan.size.width) * static_cast<Bytes>(plan.size.height);
  return pixels * 3 + static_cast<Bytes>(plan.size.height) + 65536;
}

// A plan like `plan` of its first `count` pages only.
BatchPlan FirstPages(const BatchPlan& plan, std::int32_t count) {
  BatchPlan first = plan;
  first.count = count;
  return first;
}

// The PDF of the plan's first `count` pages.
Bytes PdfSize(const BatchPlan& plan, const WorksheetSettings& settings, std::int32_t count) {
  Bytes bytes = 0;
  WriteWorksheetPdf(
      FirstPages(plan, count), settings, 1, [&bytes](const char*, qint64 size) { bytes += static_cast<Bytes>(size); },
      [](std::size_t) {}, [] { return false; });
  return bytes;
}

// The first `saved` pages as made, for the key and the player.
PagesMade Saved(std::size_t saved) {
  PagesMade made;
  made.started = saved;
  return made;
}

Bytes KeySize(const BatchPlan& plan, std::size_t saved) {
  Bytes bytes = 0;
  WriteAnswerKey(plan, Saved(saved), [&bytes](const QByteArray& block) { bytes += static_cast<Bytes>(block.size()); });
  return bytes;
}

// What a file of one page more takes, times the count, after its part of no page.
Bytes Grown(Bytes none, Bytes one, std::int32_t count) {
  return none + (one > none ? one - none : 0) * static_cast<Bytes>(count);
}

// What the batch writes into one place: known at once, or, for pages and
// worksheets, the most it could be and how to know it better; each a number
// of bytes and how many files they are spread over.
struct Need {
  QString path;
  Bytes known = 0;
  Bytes most = 0;
  std::function<Bytes(Bytes block)> estimate;
  Bytes files = 1;
};

bool IsFile(const std::optional<QString>& path) {
  return path && OutputDestinationOf(*path).target == OutputTarget::File;
}

}  // namespace

void CheckRoomFor(const BatchPlan& plan, const BatchOptions& options) {
  const std::int32_t count = plan.count;
  std::vector<Need> needs;
  if (plan.writePages) {
    const Bytes files = plan.answerPages ? 2 : 1;
    needs.push_back({options.outDirectory, 0, files * MostPictureBytes(plan) * static_cast<Bytes>(count),
                     [&plan, count](Bytes block) { return FirstPageFiles(plan, block) * static_cast<Bytes>(count); },
                     files * static_cast<Bytes>(count)});
  }
  if (IsFile(options.keyPath)) {
    needs.push_back({DirectoryOf(*options.keyPath), Grown(KeySize(plan, 0), KeySize(plan, 1), count), 0, {}});
  }
  if (IsFile(options.pdfPath)) {
    const auto sheets = static_cast<Bytes>(sheet_layout::SheetCount(count, options.worksheet.answers));
    needs.push_back({DirectoryOf(*options.pdfPath), 0, sheets * MostPictureBytes(plan) + (Bytes{16} << 20),
                     [&plan, &options, count](Bytes block) {
                       const Bytes one = PdfSize(plan, options.worksheet, 1);
                       return InBlocks(count == 1 ? one : Grown(one, PdfSize(plan, options.worksheet, 2), count - 1),
                                       block);
                     }});
  }
  if (options.player) {
    const PlayerWords title{options.worksheet.Title(), sheet_texts::NameOf(options.worksheet.labels)};
    needs.push_back({options.outDirectory,
                     Grown(static_cast<Bytes>(BatchPlayerDocument(plan, Saved(0), title).size()),
                           static_cast<Bytes>(BatchPlayerDocument(plan, Saved(1), title).size()), count),
                     0,
                     {}});
  }
  // Together per file system: the most, and where that has no room, the estimates.
  std::map<dev_t, std::pair<Room, std::vector<const Need*>>> places;
  for (const Need& need : needs) {
    const std::optional<Room> room = RoomAt(need.path);
    if (!room) continue;  // the output checks say why it cannot be written
    auto& place = places.try_emplace(room->device, *room, std::vector<const Need*>{}).first->second;
    place.second.push_back(&need);
  }
  for (const auto& [device, place] : places) {
    const auto& [room, placeNeeds] = place;
    // Each file's last block taken whole.
    Bytes most = 0;
    for (const Need* need : placeNeeds) most += need->known + need->most + need->files * room.block;
    if (most <= room.free) continue;
    Bytes estimated = 0;
    for (const Need* need : placeNeeds) {
      estimated += InBlocks(need->known, room.block) + (need->estimate ? need->estimate(room.block) : 0);
    }
    if (estimated > room.free) {
      throw ArgumentsMeetFiles(batch_messages::NoRoom(room.directory.isEmpty() ? QStringLiteral(".") : room.directory,
                                                      estimated, room.free));
    }
  }
}

}  // namespace kestrune
