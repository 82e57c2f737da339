/*
 * Turns the text given for a page option into a checked value, or throws UsageError with the
 * message usage_messages builds for that option. The numeric options go through NumberWithin(),
 * which answers with an empty optional, so that each caller can throw its own message.
 */
#include "page_choices.h"

#include "errors/usage_error.h"
#include "jpeg/jpeg_encoder.h"
#include "puzzle/named_entry.h"
#include "puzzle/page_font.h"
#include "usage_messages.h"
#include "whole_number.h"

namespace kestrune::page_choices {

namespace {

// A number of `value`'s digits within [lowest, highest], as every option reads one.
std::optional<int> NumberWithin(QStringView value, int lowest, int highest) {
  // Both limits must not be negative: as unsigned numbers they would become huge. The result fits
  // an int because `highest` is one.
  const std::optional<std::uint64_t> number =
      WholeNumber(value, static_cast<std::uint64_t>(lowest), static_cast<std::uint64_t>(highest));
  if (!number) return std::nullopt;
  return static_cast<int>(*number);
}

std::optional<int> Side(QStringView value) { return NumberWithin(value, kSmallestPageSide, kLargestPageSide); }

}  // namespace

PageShape Size(const QString& value) {
  // Splits at the first small 'x': in "1080x1920" it is at place 4, giving "1080" and "1920".
  // Without one, the single number becomes a square.
  const qsizetype cross = value.indexOf(u'x');
  if (cross < 0) {
    if (const std::optional<int> side = Side(value)) return *side;
    throw UsageError(usage_messages::BadSize(value));
  }
  const std::optional<int> width = Side(QStringView(value).left(cross));
  const std::optional<int> height = Side(QStringView(value).mid(cross + 1));
  if (!width || !height) throw UsageError(usage_messages::BadSize(value));
  return {*width, *height};
}

PictureFormat Format(const QString& value) {
  const PictureFormatName* found = FindNamed(kPictureFormats, value);
  if (found == nullptr) throw UsageError(usage_messages::BadFormat(value));
  return found->format;
}

int Quality(const QString& value) {
  const std::optional<int> quality = NumberWithin(value, kLowestJpegQuality, kHighestJpegQuality);
  if (!quality) throw UsageError(usage_messages::BadQuality(value));
  return *quality;
}

int GlyphSize(const QString& value) {
  const std::optional<int> size = NumberWithin(value, kSmallestGlyphSize, kLargestGlyphSize);
  if (!size) throw UsageError(usage_messages::BadGlyphSize(value));
  return *size;
}

QString FontFamily(const QString& value) {
  // The length is counted in UTF-16 units, as QString does, and exactly kLongestFontFamily is
  // still accepted.
  if (value.isEmpty() || value.size() > kLongestFontFamily)
    throw UsageError(usage_messages::BadFontFamily(kLongestFontFamily));
  return value;
}

}  // namespace kestrune::page_choices
