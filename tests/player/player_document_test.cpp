#include "player/player_document.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QRegularExpression>
#include <utility>

#include "player/player_json.h"
#include "support/qstring_printer.h"

namespace kestrune {
namespace {

const PuzzlePlan kPlan{{20, 24, 25, 21}, 2 * 25 + 3};

PlayerContent ContentTitled(const QString& title, const QString& file = "kestrune1225071732-0001.jpg") {
  return {title, "ja", {{file, 512, 512, {"ぬ", "め"}, kPlan, {}}}};
}

// The same pages carried inside, as --html-file makes them.
PlayerContent SelfContained() {
  PlayerContent content = ContentTitled("Drill");
  content.pages.push_back(content.pages.front());
  content.pages[0].picture = {"image/png", "\x89PNG"};
  content.pages[1].picture = {"image/jpeg", "\xff\xd8"};
  content.selfContained = true;
  return content;
}

// Every text of the elements that match `pattern`'s first group.
QStringList Captured(const QString& document, const QString& pattern) {
  QStringList texts;
  // Without this option a dot stops at a line break, and a script or style of several lines would
  // not be found.
  for (const QRegularExpressionMatch& match :
       QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption).globalMatch(document)) {
    texts.push_back(match.captured(1));
  }
  return texts;
}

QString HashSource(const QString& text) {
  // A policy names a hash in single quotes, as base64 of the digest of the element's UTF-8 text,
  // so one changed space gives another source.
  return "'sha256-" + QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toBase64() + "'";
}

// The policy lets the browser run the one inline script and style the page
// holds, as they are, and nothing else from anywhere; pictures only of the
// folder's ('self'), or only those inside.
TEST(PlayerDocument, ThePolicyAllowsExactlyTheScriptStyleAndPicturesItHolds) {
  for (const auto& [content, pictures] :
       {std::pair{ContentTitled("Drill"), QString("'self'")}, std::pair{SelfContained(), QString("data:")}}) {
    const QString document = QString::fromUtf8(PlayerDocument(content));
    const QStringList policies =
        Captured(document, R"re(<meta http-equiv="Content-Security-Policy" content="([^"]*)">)re");
    ASSERT_EQ(policies.size(), 1);
    const QStringList scripts = Captured(document, R"(<script>(.*?)</script>)");
    const QStringList styles = Captured(document, R"(<style>(.*?)</style>)");
    ASSERT_EQ(scripts.size(), 1);
    ASSERT_EQ(styles.size(), 1);
    const QString digest = QCryptographicHash::hash(PlayerJson(content), QCryptographicHash::Sha256).toHex();
    EXPECT_EQ(Captured(document, R"(<script\b([^>]*)>)"),
              (QStringList{R"( type="application/json" id="key" data-digest=")" + digest + "\"",
                           R"( type="application/json" id="pictures")", ""}));
    const QStringList directives = policies[0].split(u';', Qt::SkipEmptyParts);
    QStringList trimmed;
    for (const QString& directive : directives) trimmed.push_back(directive.trimmed());
    EXPECT_EQ(trimmed, (QStringList{"default-src 'none'", "script-src " + HashSource(scripts[0]),
                                    "style-src " + HashSource(styles[0]), "img-src " + pictures, "base-uri 'none'",
                                    "form-action 'none'"}));
    EXPECT_FALSE(document.contains("://"));
    EXPECT_TRUE(document.contains(R"(<html lang="ja">)"));
  }
}

// Inside, every page is a data: URI of its own picture, and no link names a file beside.
TEST(PlayerDocument, TheSingleFileCarriesEachPagesPicture) {
  const QString document = QString::fromUtf8(PlayerDocument(SelfContained()));
  EXPECT_EQ(Captured(document, R"(<script type="application/json" id="pictures">(.*?)</script>)"),
            QStringList{R"(["data:image/png;base64,iVBORw==","data:image/jpeg;base64,/9g="])"});
  EXPECT_EQ(Captured(document, "<li>(.*?)</li>"), QStringList{});
  EXPECT_EQ(Captured(QString::fromUtf8(PlayerDocument(ContentTitled("Drill"))),
                     R"(<script type="application/json" id="pictures">(.*?)</script>)"),
            QStringList{"[]"});
}

TEST(PlayerDocument, TheKeyIsThePlayersJson) {
  const PlayerContent content = ContentTitled("</script>");
  const QString document = QString::fromUtf8(PlayerDocument(content));
  EXPECT_EQ(Captured(document, R"(<script type="application/json" id="key"[^>]*>(.*?)</script>)"),
            QStringList{QString::fromUtf8(PlayerJson(content))});
}

// Texts are markup's text only, wherever they stand; a text that looks like
// one of the template's own markers is not filled in again.
TEST(PlayerDocument, TextsStandAsTextInTheMarkup) {
  const struct {
    QString title;
    QString file;
    QString titleShown;
    QString linkShown;
  } cases[] = {
      {"<img src=x onerror=alert(1)>", "a.jpg", "&lt;img src=x onerror=alert(1)&gt;", R"(<a href="a.jpg">a.jpg</a>)"},
      {"Tom & \"Jerry\"", R"(x"><b>&.jpg)", "Tom &amp; &quot;Jerry&quot;",
       R"(<a href="x%22%3E%3Cb%3E%26.jpg">x&quot;&gt;&lt;b&gt;&amp;.jpg</a>)"},
      {"@KEY@ @TITLE@", "@CSP@.jpg", "@KEY@ @TITLE@", R"(<a href="%40CSP%40.jpg">@CSP@.jpg</a>)"},
      {"ひらがな", "ぬ.jpg", "ひらがな", R"(<a href="%E3%81%AC.jpg">ぬ.jpg</a>)"},
  };
  for (const auto& row : cases) {
    const QString document = QString::fromUtf8(PlayerDocument(ContentTitled(row.title, row.file)));
    EXPECT_EQ(Captured(document, "<title>(.*?)</title>"), QStringList{row.titleShown});
    EXPECT_EQ(Captured(document, R"(<h1 id="title"><bdi>(.*?)</bdi></h1>)"), QStringList{row.titleShown});
    EXPECT_EQ(Captured(document, "<li>(.*?)</li>"), QStringList{row.linkShown});
  }
}

}  // namespace
}  // namespace kestrune
