// Black-and-white PNG pages' sizes against libpng's file of the same rows,
// over many shapes, every built-in pair and a few texts of the user's: the
// worst ratios, and every shape over a bound. Run by hand:
//   build/bench/kestrune_png_size_sweep [bound, default 1.05]
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "packed_rows.h"
#include "png/png_encoder.h"
#include "png_floor.h"
#include "puzzle/builtin_pairs.h"
#include "puzzle/page_drawing.h"
#include "puzzle/page_font.h"
#include "puzzle/page_raster.h"

namespace kestrune {
namespace {

// One page's outcome: our encoder's size divided by libpng's, so a ratio above 1 means our file is
// the larger, and the label printed beside it.
struct Result {
  double ratio;
  std::string what;
};

// Encodes each text pair at each allowed shape with both encoders, printing pages over the bound
// as they come and the 15 worst at the end. The result is the program's exit status.
int Sweep(double bound) {
  std::vector<std::pair<std::string, PuzzleTexts>> texts;
  texts.reserve(kBuiltinPairs.size() + 4);
  for (const BuiltinPair& pair : kBuiltinPairs) texts.emplace_back(pair.name, pair.Texts());
  texts.emplace_back("WWW/VVV", PuzzleTexts{QStringLiteral("WWW"), QStringLiteral("VVV")});
  texts.emplace_back("g/q", PuzzleTexts{QStringLiteral("g"), QStringLiteral("q")});
  texts.emplace_back("日本語/日本話", PuzzleTexts{QStringLiteral("日本語"), QStringLiteral("日本話")});
  texts.emplace_back("O/0", PuzzleTexts{QStringLiteral("O"), QStringLiteral("0")});
  const std::vector<int> sides{64,   65,   67,   100,  128,  200,  257,  300,  333,  512,  700,
                               1000, 1024, 1080, 1920, 2048, 3000, 4095, 4096, 6000, 8191, 8192};
  std::vector<Result> results;
  std::vector<std::uint8_t> libpng;
  PngEncoder encoder;
  for (const auto& [name, pair] : texts) {
    const PageDrawing drawing(pair, PageFont(96));
    for (const int width : sides) {
      for (const int height : sides) {
        // Shapes above 16,777,216 pixels are left out: 8192 x 2048 and 4096 x 4096 are exactly at
        // the limit and stay, 8192 x 3000 goes.
        if (static_cast<long>(width) * height > 8192L * 2048) continue;
        // The seed depends on the shape alone, so a page reported over the bound can be drawn
        // again: 64 x 65 gives 64 * 31 + 65 = 2049.
        RandomSource random(static_cast<std::uint32_t>(width * 31 + height));
        const PuzzlePlan plan = drawing.Plan(width, height, random);
        const std::unique_ptr<PageSource> source = drawing.Source(width, height, plan);
        // One bit a pixel, rounded up to whole bytes: a width of 64 takes 8 bytes, 65 takes 9.
        const std::size_t bytesPerRow = (static_cast<std::size_t>(width) + 7) / 8;
        const std::vector<std::uint8_t> rows = PackedRows(*source, bytesPerRow);
        EncodePngRows(rows.data(), width, height, bytesPerRow, 1, false, libpng);
        encoder.Encode(*source);
        const double ratio = static_cast<double>(encoder.Size()) / static_cast<double>(libpng.size());
        // The label reads like "512x700 g/q 900/1000": shape, texts, then our bytes over libpng's.
        const std::string what = std::to_string(width) + "x" + std::to_string(height) + " " + name + " " +
                                 std::to_string(encoder.Size()) + "/" + std::to_string(libpng.size());
        results.push_back({ratio, what});
        if (ratio > bound) std::printf("over %.4f %s\n", ratio, what.c_str());
      }
    }
  }
  // Worst first: both the list below and the exit status rely on the largest ratio being at the
  // front.
  std::sort(results.begin(), results.end(), [](const Result& a, const Result& b) { return a.ratio > b.ratio; });
  std::printf("%zu pages; worst:\n", results.size());
  for (std::size_t i = 0; i < std::min<std::size_t>(15, results.size()); ++i) {
    std::printf("  %.4f %s\n", results[i].ratio, results[i].what.c_str());
  }
  // A sweep that made no page counts as failed; a worst ratio equal to the bound passes.
  return results.empty() || results.front().ratio > bound ? 1 : 0;
}

}  // namespace
}  // namespace kestrune

int main(int argc, char** argv) {
  // Set before the application object is built, because Qt picks its platform plugin then. A
  // platform already chosen in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const QGuiApplication application(argc, argv);
  return kestrune::Sweep(argc > 1 ? std::stod(argv[1]) : 1.05);
}
