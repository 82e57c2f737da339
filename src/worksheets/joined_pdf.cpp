/*
 * Joins whole PDF documents into one by copying their objects under new numbers and writing a
 * fresh page tree and cross-reference table. Add first reads a part's own table to find its
 * objects, then fixes every new number, then writes the objects with their references changed, and
 * lastly sorts the part's pages into two lists. Finish turns those lists into the one page tree
 * and must come after the last Add. All output passes through Put, whose running byte count
 * supplies the places that the final table records.
 */
#include "joined_pdf.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <utility>

#include "cross_references.h"

namespace kestrune {

namespace {

// Numbers fixed for the whole output, so that any part's reference to its information, catalog or
// page tree can be changed before the joined page tree exists. Other objects count up from
// kFirstOther.
constexpr std::uint32_t kInfo = 1;
constexpr std::uint32_t kCatalog = 2;
constexpr std::uint32_t kPages = 3;
constexpr std::uint32_t kFirstOther = 4;

constexpr std::string_view kStream = ">>\nstream\n";
using cross_references::kEntryBytes;
using cross_references::kPlaceDigits;

[[noreturn]] void NotAsQtWrites(const char* what) {
  throw std::logic_error(std::string("a part of the PDF is not laid out as expected: ") + what);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whitespace and delimiters, which end a number or a keyword.
bool EndsToken(char c) { return std::string_view(" \t\r\n\f[]<>()/%{}").find(c) != std::string_view::npos; }

// Reads digits from exactly `at`, since from_chars skips no spaces, and moves `at` past them. On
// no digits or a value beyond 64 bits `at` stays where it was.
std::optional<std::uint64_t> NumberAt(std::string_view text, std::size_t& at) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
  if (error != std::errc() || end == text.data() + at) return std::nullopt;
  at = static_cast<std::size_t>(end - text.data());
  return value;
}

// The object a reference "N 0 R" at `at` names, `at` moved past it; none
// where no reference begins there.
std::optional<std::uint64_t> ReferenceAt(std::string_view text, std::size_t& at) {
  std::size_t end = at;
  const std::optional<std::uint64_t> number = NumberAt(text, end);
  constexpr std::string_view kGeneration = " 0 R";
  if (!number || text.substr(end, kGeneration.size()) != kGeneration) return std::nullopt;
  end += kGeneration.size();
  // Without this check "1 0 RG", which sets a colour, would pass for a reference to object 1.
  if (end < text.size() && !EndsToken(text[end])) return std::nullopt;
  at = end;
  return number;
}

// The object that the reference after `key` in `text` names.
std::uint64_t ReferenceAfter(std::string_view text, std::string_view key) {
  std::size_t at = text.find(key);
  if (at == std::string_view::npos) NotAsQtWrites("a reference is missing");
  at += key.size();
  while (at < text.size() && (text[at] == ' ' || text[at] == '\n')) ++at;
  const std::optional<std::uint64_t> number = ReferenceAt(text, at);
  if (!number) NotAsQtWrites("a reference is missing");
  return *number;
}

// One document's objects: where each begins and ends, by number.
struct PartObjects {
  // An end of 0 marks a free number, which is what the default pair holds until a place is read.
  std::vector<std::pair<std::size_t, std::size_t>> spans;  // empty for a free number
  std::size_t firstObject = 0;                             // where the header ends
  std::string_view trailer;

  std::string_view Text(std::string_view part, std::uint64_t number) const {
    if (number >= spans.size() || spans[number].second == 0) NotAsQtWrites("an object is missing");
    return part.substr(spans[number].first, spans[number].second - spans[number].first);
  }
};

PartObjects ReadCrossReferences(std::string_view part) {
  // The last one counts, since the same word may also occur earlier, in an object's bytes.
  const std::size_t start = part.rfind(cross_references::kStart);
  if (start == std::string_view::npos) NotAsQtWrites("no startxref");
  std::size_t at = start + cross_references::kStart.size();
  const std::optional<std::uint64_t> table = NumberAt(part, at);
  // The comparison with `start` comes first: it keeps substr from throwing on a place beyond the
  // document.
  if (!table || *table >= start || part.substr(*table, cross_references::kTable.size()) != cross_references::kTable) {
    NotAsQtWrites("no xref");
  }
  at = *table + cross_references::kTable.size();
  // One section: "0 N\n", then N entries of fixed width.
  const std::optional<std::uint64_t> first = NumberAt(part, at);
  // Steps over the one space between "0" and the count, which NumberAt would not skip.
  ++at;
  const std::optional<std::uint64_t> count = NumberAt(part, at);
  // Bounding the count by the bytes left before startxref keeps the loop below inside the part and
  // the resize small, whatever number the text claims.
  if (first != 0u || !count || *count > (start - at) / kEntryBytes) NotAsQtWrites("an xref of another shape");
  at = part.find('\n', at) + 1;
  PartObjects objects;
  objects.spans.resize(*count);
  std::vector<std::pair<std::size_t, std::uint64_t>> byPlace;
  for (std::uint64_t number = 0; number < *count; ++number, at += kEntryBytes) {
    if (part[at + cross_references::kKindAt] != 'n') continue;
    std::size_t digits = at;
    // Cutting the view after the entry's ten digits stops the number there, while offsets still
    // count from the start of the part.
    const std::optional<std::uint64_t> place = NumberAt(part.substr(0, at + kPlaceDigits), digits);
    if (!place || *place >= *table) NotAsQtWrites("an object outside the document");
    byPlace.emplace_back(static_cast<std::size_t>(*place), number);
  }
  objects.trailer = part.substr(at);
  // Each object runs to the next one, the last to the table.
  std::sort(byPlace.begin(), byPlace.end());
  // Objects may lie in any order in the file, so the header ends at the lowest place, not at
  // object 1.
  objects.firstObject = byPlace.empty() ? static_cast<std::size_t>(*table) : byPlace.front().first;
  for (std::size_t i = 0; i < byPlace.size(); ++i) {
    const std::size_t end = i + 1 < byPlace.size() ? byPlace[i + 1].first : static_cast<std::size_t>(*table);
    objects.spans[byPlace[i].second] = {byPlace[i].first, end};
  }
  return objects;
}

// `text` with every reference renumbered through `numbers`.
std::string Renumbered(std::string_view text, const std::vector<std::uint32_t>& numbers) {
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t copied = 0;
  for (std::size_t at = 0; at < text.size();) {
    // A digit inside a name or number, such as the 1 of "/F1", begins no reference.
    if (!IsDigit(text[at]) || (at > 0 && !EndsToken(text[at - 1]))) {
      ++at;
      continue;
    }
    std::size_t end = at;
    const std::optional<std::uint64_t> number = ReferenceAt(text, end);
    if (!number) {
      while (at < text.size() && IsDigit(text[at])) ++at;
      continue;
    }
    // Zero in `numbers` means the part has no such object, so 0 is never given out as a new
    // number.
    if (*number >= numbers.size() || numbers[*number] == 0) NotAsQtWrites("a reference to no object");
    out.append(text.substr(copied, at - copied));
    out += std::to_string(numbers[*number]);
    out += " 0 R";
    // Text between references is copied in one piece. In "[10 5 0 R]" the 10 is passed over as a
    // plain number, then 5 matches; if 5 maps to 9 the result is "[10 9 0 R]".
    copied = at = end;
  }
  out.append(text.substr(copied));
  return out;
}

}  // namespace

// Slots 0 to 3 exist from the start, so places_.size() is always the next free number.
JoinedPdf::JoinedPdf(PdfChunks::Write write) : chunks_(std::move(write)), places_(kFirstOther, 0) {}

void JoinedPdf::Add(std::string_view part, std::size_t leading) {
  const PartObjects objects = ReadCrossReferences(part);
  const std::uint64_t info = ReferenceAfter(objects.trailer, "/Info");
  const std::uint64_t catalog = ReferenceAfter(objects.trailer, "/Root");
  const std::uint64_t pages = ReferenceAfter(objects.Text(part, catalog), "/Pages");
  // Taken before the header is put, which makes written_ nonzero.
  const bool first = written_ == 0;
  // The header: the version and the line that marks the file binary.
  if (first) Put(part.substr(0, objects.firstObject));

  // The document's own objects take theirs in the whole; every other one the next number free.
  std::vector<std::uint32_t> numbers(objects.spans.size(), 0);
  // All numbers are settled before anything is written, as an object may refer to a later one. If
  // a first part has information 1, catalog 2, pages 5 and others 3, 4 and 6, those others become
  // 4, 5 and 6, and the next part goes on from 7.
  for (std::uint64_t number = 1; number < objects.spans.size(); ++number) {
    if (objects.spans[number].second == 0) continue;
    if (number == info) {
      numbers[number] = kInfo;
    } else if (number == catalog) {
      numbers[number] = kCatalog;
    } else if (number == pages) {
      numbers[number] = kPages;
    } else {
      numbers[number] = static_cast<std::uint32_t>(places_.size());
      places_.push_back(0);
    }
  }

  for (std::uint64_t number = 1; number < objects.spans.size(); ++number) {
    // The part's page tree is left out because Finish writes the joined one as kPages, which the
    // pages' references to their parent already name.
    if (objects.spans[number].second == 0 || number == pages || (!first && (number == info || number == catalog))) {
      continue;
    }
    std::string_view text = objects.Text(part, number);
    // "N 0 obj\n", then the object; a stream's bytes are never read.
    const std::size_t body = text.find('\n') + 1;
    if (body == 0 || text.substr(0, body) != std::to_string(number) + " 0 obj\n") NotAsQtWrites("an object's start");
    text.remove_prefix(body);
    const std::size_t stream = text.find(kStream);
    // Only the text up to the stream's start is renumbered; the data after it could hold digits
    // that look like a reference and must stay byte for byte.
    const std::size_t head = stream == std::string_view::npos ? text.size() : stream + kStream.size();
    PutObject(numbers[number], Renumbered(text.substr(0, head), numbers), text.substr(head));
  }

  std::string_view tree = objects.Text(part, pages);
  std::size_t at = tree.find("/Kids");
  const std::size_t end = tree.find(']', at);
  if (at == std::string_view::npos || end == std::string_view::npos) NotAsQtWrites("no pages");
  // Counts pages in the tree's order: with `leading` 2 and three pages, the first two go to
  // leading_ and the third to trailing_.
  std::size_t kids = 0;
  for (at = tree.find('[', at) + 1; at < end;) {
    const std::optional<std::uint64_t> page = ReferenceAt(tree, at);
    if (!page) {
      ++at;
      continue;
    }
    if (*page >= numbers.size() || numbers[*page] == 0) NotAsQtWrites("a page that is no object");
    (kids++ < leading ? leading_ : trailing_).push_back(numbers[*page]);
  }
  if (kids < leading) NotAsQtWrites("fewer pages than said");
}

void JoinedPdf::Finish() {
  if (written_ == 0) throw std::logic_error("a PDF of no parts");
  std::string tree = "<<\n/Type /Pages\n/Kids \n[\n";
  for (const std::vector<std::uint32_t>* pages : {&leading_, &trailing_}) {
    for (const std::uint32_t page : *pages) tree += std::to_string(page) + " 0 R\n";
  }
  tree += "]\n/Count " + std::to_string(leading_.size() + trailing_.size()) +
          "\n/ProcSet [/PDF /Text /ImageB /ImageC]\n>>\n";
  // Written before the table, so that places_[kPages] is filled when the table lists it.
  PutObject(kPages, tree, "endobj\n");

  const std::int64_t table = written_;
  Put(cross_references::kTable);
  // The count includes number 0, the head of the free list, whose entry has the same 20 bytes as
  // the others.
  Put("0 " + std::to_string(places_.size()) + "\n0000000000 65535 f \n");
  for (std::size_t number = 1; number < places_.size(); ++number) {
    Put(std::string_view(cross_references::PlaceDigits(places_[number]).data(), kPlaceDigits));
    Put(" 00000 n \n");
  }
  Put("trailer\n<<\n/Size " + std::to_string(places_.size()) + " \n/Info 1 0 R\n/Root 2 0 R\n>>\n");
  Put(cross_references::kStart);
  Put(std::to_string(table) + " \n%%EOF\n");
  // The end of the file may still be gathered in chunks_, and nothing else hands it on.
  chunks_.Flush();
}

// The place is noted before the first byte goes out, because a table entry must point at the
// object's number. `number` needs its slot in places_ already.
void JoinedPdf::PutObject(std::uint32_t number, std::string_view head, std::string_view tail) {
  places_[number] = written_;
  Put(std::to_string(number) + " 0 obj\n");
  Put(head);
  Put(tail);
}

// Counts bytes still gathered in chunks_ too, so written_ is the offset in the finished file.
// Bytes sent past this method would shift every later place.
void JoinedPdf::Put(std::string_view bytes) {
  written_ += static_cast<std::int64_t>(bytes.size());
  chunks_.Put(bytes);
}

}  // namespace kestrune
