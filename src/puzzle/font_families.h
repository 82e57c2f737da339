#pragma once

#include <QFont>
#include <QString>

namespace kestrune {

// The page is drawn in the raster font "Terminal" where it exists; elsewhere in
// Unifont, a bitmap design with glyphs for every built-in pair. Both are drawn
// without anti-aliasing so a page holds only black and white pixels.
inline constexpr char kPageFontFamily[] = "Terminal";
inline constexpr char kFallbackPageFontFamily[] = "Unifont";
inline constexpr char kFallbackPageFontPackage[] = "fonts-unifont";

// The window's font is "ＭＳ Ｐゴシック" where it exists; elsewhere IPA P Gothic,
// a proportional Japanese gothic of the same build.
inline constexpr char kWindowFontFamily[] = "ＭＳ Ｐゴシック";
inline constexpr char kFallbackWindowFontFamily[] = "IPAPGothic";
inline constexpr char kFallbackWindowFontPackage[] = "fonts-ipafont-gothic";

// The sheets' words in the font the set-up installs for the window, with the
// Latin and the Japanese a title may hold, so that they print alike wherever
// the PDF is made.
inline constexpr const char* kSheetFontFamily = kFallbackWindowFontFamily;

// Whether a font family is installed, whatever the case of its name and
// whichever of its names in the languages it has (IPAMincho, IPA明朝) and
// the locale.
bool IsFontInstalled(const QString& family);

// Whether the font Qt draws `font` in is `family`, under any of its names.
bool FontIsFamily(const QFont& font, const QString& family);

// Whether fontconfig, as Qt asks it, gives `family` itself for that name,
// not a substitute.
bool IsFontFamilyResolved(const QString& family);

// Whether `family` is one the page font is drawn in by default.
bool IsPageFontFamily(const QString& family);

// `family` where it is installed, else `fallback` (both UTF-8). Throws Error
// naming the fallback and its Debian package when neither is installed.
QString InstalledOrFallback(const char* family, const char* fallback, const char* fallbackPackage);

}  // namespace kestrune
