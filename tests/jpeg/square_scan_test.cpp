// The scan the square way writes from coded squares, held against libjpeg's
// own: grey pages, pages at the memo's limits, random arrangements of a few
// squares at sizes of whole squares and not, other qualities, and faults put
// in on purpose, which must show.
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "jpeg/page_squares.h"
#include "jpeg_oracle.h"
#include "puzzle/builtin_pairs.h"
#include "puzzle/font_families.h"
#include "puzzle/page_raster.h"
#include "support/page_fixture.h"

namespace kestrune {
namespace {

constexpr int kSide = jpeg::kSquareSide;

// Encodes page after page with one memo, as one encoder does.
class MemoEncoder {
 public:
  explicit MemoEncoder(int quality = kJpegQuality) : quality_(quality) {}

  QByteArray Encode(const QImage& page, std::size_t mostSquares = kAlwaysSquares, Way* way = nullptr) {
    const Way used = jpeg::EncodePage(RasterPage(page), mostSquares, memo_, out_, quality_);
    if (way != nullptr) *way = used;
    return {reinterpret_cast<const char*>(out_.Data()), static_cast<qsizetype>(out_.Size())};
  }
  jpeg::SquareMemo& Memo() { return *memo_; }
  void SetQuality(int quality) { quality_ = quality; }

 private:
  int quality_;
  std::unique_ptr<jpeg::SquareMemo> memo_;
  JpegBuffer out_;
};

QByteArray LinesOf(const QImage& page, int quality = kJpegQuality) {
  return Encoded(RasterPage(page), kAlwaysLines, nullptr, quality);
}

// A page `columns` × `rows` squares (its sides cut to `size` when given)
// whose square at each place is `alphabet[letters[place]]`.
QImage PageOfSquares(int columns, int rows, const std::vector<QImage>& alphabet,
                     const std::vector<std::size_t>& letters, QSize size = {}) {
  QImage page(columns * kSide, rows * kSide, kPageFormat);
  QPainter painter(&page);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      painter.drawImage(column * kSide, row * kSide,
                        alphabet[letters[static_cast<std::size_t>(row * columns + column)]]);
    }
  }
  painter.end();
  return size.isValid() ? page.copy(QRect(QPoint(), size)) : page;
}

// Squares unlike each other: noise, flat colours, greys, edges and ramps.
std::vector<QImage> SquareAlphabet(std::uint32_t seed) {
  std::vector<QImage> squares;
  const auto flat = [](QRgb colour) {
    QImage square(kSide, kSide, kPageFormat);
    square.fill(colour);
    return square;
  };
  squares.push_back(flat(kWhite));
  squares.push_back(flat(kBlack));
  squares.push_back(flat(qRgb(128, 128, 128)));
  squares.push_back(flat(qRgb(200, 30, 90)));
  squares.push_back(RandomPixels(kSide, kSide, seed).convertToFormat(kPageFormat));
  QImage edge = flat(kWhite);
  QImage ramp = flat(kWhite);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      if (x + y > 12) edge.setPixel(x, y, kBlack);
      ramp.setPixel(x, y, qRgb(x * 16, y * 16, 255 - x * 8));
    }
  }
  squares.push_back(edge);
  squares.push_back(ramp);
  return squares;
}

// N distinct squares: noise of N seeds.
std::vector<QImage> NoiseSquares(std::size_t count, std::uint32_t firstSeed) {
  std::vector<QImage> squares;
  for (std::size_t i = 0; i < count; ++i) {
    squares.push_back(
        RandomPixels(kSide, kSide, firstSeed + static_cast<std::uint32_t>(i)).convertToFormat(kPageFormat));
  }
  return squares;
}

// A page of 64 × 64 squares holding each of `squares` at least once, then
// letters from `random`.
QImage PageHoldingAll(const std::vector<QImage>& squares, std::mt19937& random) {
  constexpr int kAcross = 64;
  std::vector<std::size_t> letters(kAcross * kAcross);
  for (std::size_t i = 0; i < letters.size(); ++i) {
    letters[i] = i < squares.size() ? i : std::uniform_int_distribution<std::size_t>(0, squares.size() - 1)(random);
  }
  std::shuffle(letters.begin(), letters.end(), random);
  return PageOfSquares(kAcross, kAcross, squares, letters);
}

// Anti-aliased text at a size no bitmap is made for: grey edges.
TEST(SquareScan, GreyPagesGiveCjpegsBytesEveryWay) {
  QFont font("IPAGothic");
  ASSERT_TRUE(IsFontFamilyResolved(font.family())) << "IPAGothic (fonts-ipafont-gothic) is missing";
  font.setPixelSize(24);
  font.setStyleStrategy(QFont::PreferAntialias);
  const Cjpeg cjpeg;
  std::uint32_t seed = 11;
  for (const PuzzleTexts& texts : {kBuiltinPairs[0].Texts(), PuzzleTexts{"ぬ", "め"}, PuzzleTexts{"O", "Q"}}) {
    const PageDrawing drawing(texts, font);
    for (const std::int32_t size : {512, 768, 1024}) {
      RandomSource random(seed++);
      const PuzzlePlan plan = drawing.Plan(size, size, random);
      const QImage page = drawing.Compose(size, size, plan);
      bool grey = false;
      for (int y = 0; y < page.height() && !grey; ++y) {
        for (int x = 0; x < page.width() && !grey; ++x) {
          const QRgb pixel = page.pixel(x, y);
          grey = pixel != kWhite && pixel != kBlack;
        }
      }
      ASSERT_TRUE(grey) << NameOf(texts, size) << ": no grey pixel";
      // Grey edges make more distinct squares: the way taken depends on how many.
      const RasterPage raster(page);
      const Way way = jpeg::FindPageSquares(raster, SquareMemoLimit(size, size)) ? Way::kSquareMemo : Way::kLines;
      const QByteArray oracle = cjpeg.Encode(page);
      ExpectEveryWayGives(oracle, raster, way, NameOf(texts, size) + ", grey raster");
      ExpectEveryWayGives(oracle, *drawing.Source(size, size, plan), way, NameOf(texts, size) + ", grey strips");
    }
  }
}

// Just under the most distinct squares the square way is taken for, it is
// taken, just over it is not; either way the bytes are libjpeg's.
TEST(SquareScan, TheMostSquaresOfAPageDecideTheWayAndNotTheBytes) {
  std::mt19937 random(5);
  const std::vector<QImage> squares = NoiseSquares(40, 100);
  const QImage page = PageHoldingAll(squares, random);
  const QByteArray expected = LinesOf(page);
  const struct {
    std::size_t mostSquares;
    Way way;
  } cases[] = {
      {squares.size() + 1, Way::kSquareMemo}, {squares.size(), Way::kSquareMemo}, {squares.size() - 1, Way::kLines}};
  for (const auto& row : cases) {
    MemoEncoder encoder;
    Way way = Way::kLines;
    EXPECT_EQ(encoder.Encode(page, row.mostSquares, &way), expected) << row.mostSquares;
    EXPECT_EQ(way, row.way) << row.mostSquares;
  }
}

// Pages whose squares fill what the memo keeps to just under its most, to
// it, and past it, one after another: what it keeps and forgets never shows.
TEST(SquareScan, PagesAcrossTheMemosLimitsGiveLibjpegsBytes) {
  constexpr std::size_t kMost = jpeg::SquareMemo::kMostSquares;
  std::mt19937 random(8);
  MemoEncoder encoder;
  // The memo forgets before a page whose new squares would take it past
  // its most, and keeps a page's squares together however many.
  const struct {
    const char* name;
    std::size_t count;
    std::uint32_t seed;
    std::size_t kept;
  } pages[] = {
      {"half the most", kMost / 2, 1000, kMost / 2},
      {"the same again", kMost / 2, 1000, kMost / 2},
      {"to one under the most", kMost / 2 - 1, 5000, kMost - 1},
      {"one more: the most", 1, 9000, kMost},
      {"one past the most", 1, 9500, 1},
      {"more than the most on one page", kMost + 3, 20000, kMost + 3},
      {"then a page of squares met before", kMost / 2, 1000, kMost / 2},
  };
  for (const auto& row : pages) {
    const QImage page = PageHoldingAll(NoiseSquares(row.count, row.seed), random);
    EXPECT_EQ(encoder.Encode(page), LinesOf(page)) << row.name;
    EXPECT_EQ(encoder.Memo().Count(), row.kept) << row.name;
  }
}

// Pages of few lines each, so that finding squares keeps what it met while
// the memo forgets its squares and numbers them anew: pages of squares met
// before the memo forgot them.
TEST(SquareScan, SquaresMetBeforeTheMemoForgotGiveLibjpegsBytes) {
  constexpr std::size_t kMany = jpeg::SquareMemo::kMostSquares / 2 + 100;
  const std::vector<QImage> first = NoiseSquares(kMany, 60000);
  const std::vector<QImage> second = NoiseSquares(kMany, 70000);
  std::vector<std::size_t> letters(kMany);
  std::iota(letters.begin(), letters.end(), std::size_t{0});
  MemoEncoder encoder;
  for (const auto* squares : {&first, &second, &first, &second}) {
    const QImage page = PageOfSquares(1, static_cast<int>(kMany), *squares, letters);
    EXPECT_EQ(encoder.Encode(page), LinesOf(page)) << (squares == &first ? "first" : "second");
    EXPECT_EQ(encoder.Memo().Count(), kMany);
  }
}

// Coded squares past the most kept: many arrangements of the same squares,
// each square after many others.
TEST(SquareScan, CodedSquaresPastTheirMostGiveLibjpegsBytes) {
  std::mt19937 random(13);
  const std::vector<QImage> squares = NoiseSquares(300, 40000);
  MemoEncoder encoder;
  bool forgot = false;
  std::size_t most = 0;
  for (int page = 0; page < 8; ++page) {
    const QImage picture = PageHoldingAll(squares, random);
    EXPECT_EQ(encoder.Encode(picture), LinesOf(picture)) << page;
    const std::size_t count = encoder.Memo().Mcus().Count();
    forgot = forgot || count < most;
    most = std::max(most, count);
  }
  EXPECT_GT(most, jpeg::SquareMemo::kMostMcus);
  EXPECT_TRUE(forgot);
}

// A few hundred pages of random arrangements of a few squares, of random
// sizes, whole squares and not, through one memo and through new ones.
TEST(SquareScan, RandomArrangementsOfAFewSquaresGiveLibjpegsBytes) {
  std::mt19937 random(20261225);
  const Cjpeg cjpeg;
  MemoEncoder kept;
  const int sides[] = {1, 8, 9, 15, 16, 17, 24, 31, 32, 48, 64, 100, 129, 200, 256};
  for (int page = 0; page < 300; ++page) {
    const std::vector<QImage> alphabet = SquareAlphabet(static_cast<std::uint32_t>(page % 5));
    const auto pick = [&](int most) { return std::uniform_int_distribution<int>(0, most)(random); };
    const QSize size(sides[pick(std::size(sides) - 1)], sides[pick(std::size(sides) - 1)]);
    const int columns = (size.width() + kSide - 1) / kSide;
    const int rows = (size.height() + kSide - 1) / kSide;
    // Mostly white, as pages are.
    std::vector<std::size_t> letters(static_cast<std::size_t>(columns * rows));
    for (std::size_t& letter : letters) letter = pick(2) == 0 ? 0 : static_cast<std::size_t>(pick(6));
    const QImage picture = PageOfSquares(columns, rows, alphabet, letters, size);
    const std::string name =
        "page " + std::to_string(page) + ", " + std::to_string(size.width()) + " x " + std::to_string(size.height());
    const QByteArray expected = LinesOf(picture);
    EXPECT_EQ(kept.Encode(picture), expected) << name << ", kept memo";
    EXPECT_EQ(Encoded(RasterPage(picture), kAlwaysSquares), expected) << name << ", new memo";
    if (page % 50 == 0) {
      EXPECT_EQ(cjpeg.Encode(picture), expected) << name << ", cjpeg";
    }
  }
}

// Pages of one size each a few squares off the one before, as a batch's
// are, but with ink up to the ends of the rows, so that the scans are taken
// up from and gone on with mid-byte: each page libjpeg's bytes.
TEST(SquareScan, PagesAFewSquaresOffThePagesBeforeGiveLibjpegsBytes) {
  std::mt19937 random(7);
  const std::vector<QImage> alphabet = SquareAlphabet(2);
  const auto pick = [&](std::size_t most) { return std::uniform_int_distribution<std::size_t>(0, most)(random); };
  for (const QSize size : {QSize(256, 192), QSize(250, 170)}) {
    const int columns = (size.width() + kSide - 1) / kSide;
    const int rows = (size.height() + kSide - 1) / kSide;
    std::vector<std::size_t> letters(static_cast<std::size_t>(columns * rows));
    for (std::size_t& letter : letters) letter = pick(alphabet.size() - 1);
    MemoEncoder encoder;
    for (int page = 0; page < 120; ++page) {
      std::vector<std::size_t> changed = letters;
      for (std::size_t i = pick(3); i > 0; --i) changed[pick(changed.size() - 1)] = pick(alphabet.size() - 1);
      const QImage picture = PageOfSquares(columns, rows, alphabet, changed, size);
      EXPECT_EQ(encoder.Encode(picture), LinesOf(picture))
          << size.width() << " x " << size.height() << ", page " << page;
    }
  }
}

// What a memo keeps is for its quality: pages of other qualities, one after
// another through one encoder, are libjpeg's for theirs.
TEST(SquareScan, OtherQualitiesGiveCjpegsBytes) {
  const Cjpeg cjpeg;
  const QImage page = DrawnTestPage(512, 3);
  MemoEncoder encoder;
  for (const int quality : {85, 50, 100, 1, 85}) {
    encoder.SetQuality(quality);
    const QByteArray oracle = cjpeg.Encode(page, quality);
    ASSERT_FALSE(oracle.isEmpty()) << quality;
    EXPECT_EQ(encoder.Encode(page), oracle) << quality;
    EXPECT_EQ(LinesOf(page, quality), oracle) << quality;
  }
}

// Faults put in where the scan is made must make the bytes differ from
// libjpeg's: one bit of a coded square flipped, one stuffed byte left out.
TEST(SquareScan, AFlippedBitOrADroppedStuffingByteIsCaught) {
  const QImage page = DrawnTestPage(1024, 9);
  const QByteArray expected = LinesOf(page);
  MemoEncoder encoder;
  ASSERT_EQ(encoder.Encode(page), expected);
  ASSERT_TRUE(expected.contains(QByteArray("\xFF\x00", 2))) << "no stuffed byte to leave out";

  encoder.Memo().Mcus().FlipBit(0, 0);
  EXPECT_NE(encoder.Encode(page), expected) << "flipped bit";
  encoder.Memo().Mcus().FlipBit(0, 0);
  EXPECT_EQ(encoder.Encode(page), expected) << "bit flipped back";

  encoder.Memo().DropOneStuffing();
  const QByteArray dropped = encoder.Encode(page);
  EXPECT_NE(dropped, expected) << "dropped stuffing";
  EXPECT_EQ(dropped.size(), expected.size() - 1);
  EXPECT_EQ(encoder.Encode(page), expected) << "the next page";
}

}  // namespace
}  // namespace kestrune
