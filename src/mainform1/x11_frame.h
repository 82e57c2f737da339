#pragma once

class QWidget;

namespace kestrune {

// Asks an X11 window manager for a fixed dialog frame around `window`: a
// border and a title bar, the window moved and closed but never resized,
// minimised or maximised, and no window menu. Qt's own Motif hints always
// allow resizing, so these replace them. Nothing happens on other platforms.
// Call it whenever the window gets a native window, before it is shown.
void RequestFixedDialogFrame(QWidget& window);

}  // namespace kestrune
