/*
 * Replaces a window's Motif hints property over the application's own XCB connection: the
 * property's atom is looked up by name, then five 32-bit words are written to the native window.
 * Without an X11 connection or an atom it returns with nothing changed.
 */
#include "x11_frame.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace kestrune {

namespace {

// The Motif window-manager hints: which of the fields are given, then the
// allowed functions and the wanted decorations.
constexpr std::uint32_t kFunctionsGiven = 1U << 0;
constexpr std::uint32_t kDecorationsGiven = 1U << 1;
constexpr std::uint32_t kFunctionMove = 1U << 2;
constexpr std::uint32_t kFunctionClose = 1U << 5;
constexpr std::uint32_t kDecorationBorder = 1U << 1;
constexpr std::uint32_t kDecorationTitle = 1U << 3;
constexpr char kMotifHintsAtom[] = "_MOTIF_WM_HINTS";

// The 0 lets the server make the atom if it has none of that name. xcb allocates the reply with
// malloc, hence free; a failed request gives no reply and so XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

void RequestFixedDialogFrame(QWidget& window) {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  // The offscreen platform answers as X11 too, but without a connection.
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return;
  const xcb_atom_t hints = Atom(connection, kMotifHintsAtom);
  if (hints == XCB_ATOM_NONE) return;
  // The flags come to 1 + 2 = 3, the functions to 4 + 32 = 36, the decorations to 2 + 8 = 10.
  const std::array<std::uint32_t, 5> value = {kFunctionsGiven | kDecorationsGiven, kFunctionMove | kFunctionClose,
                                              kDecorationBorder | kDecorationTitle, 0, 0};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), hints, hints, 32,
                      value.size(), value.data());
  // xcb only queues requests, so without the flush this one could wait for a later one.
  xcb_flush(connection);
}

}  // namespace kestrune
