#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QThread>
#include <string>
#include <vector>

#include "live_window.h"

namespace kestrune::e2e {

namespace {

// The Motif hints' fields and bits, as window managers read them.
constexpr unsigned kFunctionsGiven = 1U << 0;
constexpr unsigned kDecorationsGiven = 1U << 1;
constexpr unsigned kFunctionMove = 1U << 2;
constexpr unsigned kFunctionClose = 1U << 5;
constexpr unsigned kDecorationBorder = 1U << 1;
constexpr unsigned kDecorationTitle = 1U << 3;

constexpr int kManagerReactionMs = 1'000;

unsigned Number(const QString& shown) { return shown.toUInt(nullptr, 0); }

class FrameHintsTest : public LiveWindowTest {};

TEST_P(FrameHintsTest, AsksForAFixedDialogFrameWithOnlyACloseButtonAndNoIcon) {
  const QStringList motif = X().Property(Window(), QStringLiteral("_MOTIF_WM_HINTS"));
  ASSERT_GE(motif.size(), 3) << motif.join(u' ').toStdString();
  EXPECT_EQ(Number(motif[0]) & (kFunctionsGiven | kDecorationsGiven), kFunctionsGiven | kDecorationsGiven);
  // Moved and closed; never resized, minimised or maximised.
  EXPECT_EQ(Number(motif[1]), kFunctionMove | kFunctionClose) << motif[1].toStdString();
  // A border and a title bar: no resize handle, window menu, minimise or maximise button.
  EXPECT_EQ(Number(motif[2]), kDecorationBorder | kDecorationTitle) << motif[2].toStdString();

  // The program's main window: a normal one, transient for nothing, so that
  // task bars list it.
  EXPECT_THAT(X().Property(Window(), QStringLiteral("_NET_WM_WINDOW_TYPE")),
              testing::ElementsAre(QStringLiteral("_NET_WM_WINDOW_TYPE_NORMAL")));
  EXPECT_THAT(X().Property(Window(), QStringLiteral("WM_TRANSIENT_FOR")), testing::IsEmpty());

  const QString caption = QStringLiteral("\"Kestrune for PSP/JPEG - Ver1.0\"");
  EXPECT_THAT(X().Property(Window(), QStringLiteral("WM_NAME")), testing::ElementsAre(caption));
  EXPECT_THAT(X().Property(Window(), QStringLiteral("_NET_WM_NAME")), testing::ElementsAre(caption));
  // No icon for the caption; the desktop entry's icon stands for the program
  // elsewhere. A manager may put its own default one in.
  if (!X().IsManaged()) {
    EXPECT_THAT(X().Property(Window(), QStringLiteral("_NET_WM_ICON")), testing::IsEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, FrameHintsTest, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<Screen>& test) { return std::string(test.param.name); });

// A window manager and what it takes away from a window on these hints.
struct ManagerCase {
  Screen screen;
  std::vector<const char*> withheld;  // allowed actions the window must not get
};

void PrintTo(const ManagerCase& managerCase, std::ostream* out) { *out << managerCase.screen.name; }

class ManagedFrameTest : public LiveWindowFixture, public testing::WithParamInterface<ManagerCase> {
 protected:
  void SetUp() override { Start({.screen = GetParam().screen.setup}); }
};

TEST_P(ManagedFrameTest, TheManagerOffersNeitherResizingNorWhatTheHintsWithhold) {
  const QStringList allowed = X().Property(Window(), QStringLiteral("_NET_WM_ALLOWED_ACTIONS"));
  EXPECT_THAT(allowed,
              testing::IsSupersetOf({QStringLiteral("_NET_WM_ACTION_MOVE"), QStringLiteral("_NET_WM_ACTION_CLOSE")}));
  for (const char* action : GetParam().withheld) {
    EXPECT_THAT(allowed, testing::Not(testing::Contains(QString::fromLatin1(action))))
        << allowed.join(u' ').toStdString();
  }

  // A resize asked of the manager is refused.
  const QSize before = X().Facts(Window()).size;
  X().Run(QStringLiteral("xdotool"), {"windowsize", Window(), "300", "200"});
  QThread::msleep(kManagerReactionMs);
  EXPECT_EQ(X().Facts(Window()).size, before);
}

INSTANTIATE_TEST_SUITE_P(
    Managers, ManagedFrameTest,
    testing::Values(ManagerCase{{"Jwm96", {WindowManager::Jwm, 96}},
                                {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                 "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_FULLSCREEN"}},
                    // Openbox lets no hint take minimising or full screen away from a
                    // normal window.
                    ManagerCase{
                        {"Openbox96", {WindowManager::Openbox, 96}},
                        {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"}}),
    [](const testing::TestParamInfo<ManagerCase>& test) { return std::string(test.param.screen.name); });

}  // namespace

}  // namespace kestrune::e2e
