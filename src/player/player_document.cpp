/*
 * Builds the player's page by filling the markers of an HTML template, a resource built into the
 * program, with the style, script, key and texts. The policy's hashes are taken from the same
 * script and style bytes that are put in. The browser hashes an element's whole text, so even a
 * space added beside the marker inside its element would block it.
 */
#include "player_document.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <map>

#include "player_json.h"

namespace kestrune {

namespace {

// qFatal ends the program, so a caller never goes on with a resource that could not be opened.
QByteArray Resource(const char* name) {
  QFile file(QStringLiteral(":/player/") + QLatin1String(name));
  if (!file.open(QIODevice::ReadOnly)) qFatal("the player's %s is not built in", name);
  return file.readAll();
}

// The CSP source that allows exactly this inline element's text.
QByteArray HashSource(const QByteArray& text) {
  return "'sha256-" + QCryptographicHash::hash(text, QCryptographicHash::Sha256).toBase64() + "'";
}

// file: stands beside 'self' so that the page images also load when the document is opened from a
// folder.
QByteArray ContentSecurityPolicy(const QByteArray& script, const QByteArray& style) {
  return "default-src 'none'; script-src " + HashSource(script) + "; style-src " + HashSource(style) +
         "; img-src 'self' file:; base-uri 'none'; form-action 'none'";
}

QByteArray HtmlText(const QString& text) { return text.toHtmlEscaped().toUtf8(); }

// Links to the pages, for a browser that runs no script.
QByteArray PageLinks(const PlayerContent& content) {
  QByteArray links;
  for (const PlayerPage& page : content.pages) {
    // Percent-encoding keeps the name from ending the attribute: "a b.png" becomes a%20b.png. A
    // slash is encoded too, so the file must be a bare name.
    links += "<li><a href=\"" + QUrl::toPercentEncoding(page.file) + "\">" + HtmlText(page.file) + "</a></li>\n";
  }
  return links;
}

// The template with every @NAME@ replaced in one pass, so that nothing put in
// is read for markers again.
QByteArray Filled(const QByteArray& text, const std::map<QByteArray, QByteArray>& values) {
  static const QRegularExpression marker(QStringLiteral("@([A-Z_]+)@"));
  const QString source = QString::fromUtf8(text);
  QByteArray filled;
  qsizetype done = 0;
  for (const QRegularExpressionMatch& match : marker.globalMatch(source)) {
    const auto value = values.find(match.captured(1).toUtf8());
    // A marker without a value ends the program, while a value without a marker is dropped
    // silently.
    if (value == values.end()) qFatal("the player's template names no value %s", qPrintable(match.captured(1)));
    // Copies the text since the last marker, then the value. In "a@CSP@b" that is "a" and the
    // policy; done becomes 6, and the "b" is added after the loop.
    filled += QStringView(source).sliced(done, match.capturedStart() - done).toUtf8() + value->second;
    done = match.capturedEnd();
  }
  return filled + QStringView(source).sliced(done).toUtf8();
}

}  // namespace

QByteArray PlayerDocument(const PlayerContent& content) {
  const QByteArray script = Resource("player.js");
  const QByteArray style = Resource("player.css");
  return Filled(Resource("player.html"), {
                                             {"CSP", ContentSecurityPolicy(script, style)},
                                             {"TITLE", HtmlText(content.title)},
                                             {"STYLE", style},
                                             {"SCRIPT", script},
                                             {"KEY", PlayerJson(content)},
                                             {"PAGE_LINKS", PageLinks(content)},
                                         });
}

}  // namespace kestrune
