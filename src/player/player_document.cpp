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

// Nothing but the shipped script and style, and pictures: the pages inside
// for the single file; for a folder the pages beside it, which a file://
// page can only name as 'self'.
QByteArray ContentSecurityPolicy(const QByteArray& script, const QByteArray& style, bool selfContained) {
  return "default-src 'none'; script-src " + HashSource(script) + "; style-src " + HashSource(style) + "; img-src " +
         (selfContained ? "data:" : "'self'") + "; base-uri 'none'; form-action 'none'";
}

QByteArray HtmlText(const QString& text) { return text.toHtmlEscaped().toUtf8(); }

// Links to the pages, for a browser that runs no script.
QByteArray PageLinks(const PlayerContent& content) {
  QByteArray links;
  if (content.selfContained) return links;
  for (const PlayerPage& page : content.pages) {
    links += "<li><a href=\"" + QUrl::toPercentEncoding(page.file) + "\">" + HtmlText(page.file) + "</a></li>\n";
  }
  return links;
}

// The pages' pictures as data: URIs, a JSON array (base64 needs no escape
// inside a script element); empty for a folder's player.
QByteArray PicturesJson(const PlayerContent& content) {
  QByteArray json = "[";
  for (const PlayerPage& page : content.pages) {
    if (page.picture.bytes.isEmpty()) continue;
    if (json.size() > 1) json += ',';
    json += "\"data:" + QByteArray(page.picture.mediaType) + ";base64," + page.picture.bytes.toBase64() + '"';
  }
  return json + "]";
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
  const QByteArray key = PlayerJson(content);
  return Filled(Resource("player.html"),
                {
                    {"CSP", ContentSecurityPolicy(script, style, content.selfContained)},
                    {"LANG", HtmlText(content.language)},
                    {"TITLE", HtmlText(content.title)},
                    {"STYLE", style},
                    {"SCRIPT", script},
                    {"KEY", key},
                    // What the progress kept in the browser is filed under: these pages, wherever they are.
                    {"DIGEST", QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex()},
                    {"PICTURES", PicturesJson(content)},
                    {"PAGE_LINKS", PageLinks(content)},
                });
}

}  // namespace kestrune
