#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace kestrune {

// The text the error box shows for a message: a "." is added when the message
// is not empty and its last character's code is above that of ".".
QString ErrorBoxText(const QString& message);

// Shows the error box: modal, stop icon, one OK button, the application's title.
void ShowErrorBox(const QString& message);

// Shows the error box for a caught exception: its message, the out-of-memory
// text for a failed allocation, an empty text for one without a message.
void ShowErrorBox(const std::exception_ptr& error);

// Where the box's title and text go; replaced by tests to read them without a
// modal dialog. Passing an empty function restores the real box.
using ErrorBoxPresenter = std::function<void(const QString& title, const QString& text)>;
void SetErrorBoxPresenter(ErrorBoxPresenter presenter);

// Runs one event handler and shows whatever escapes it in the error box, then
// lets the event loop carry on. Qt's own frames are built without exception
// support, so an exception must be stopped before it would unwind into them.
template <typename Handler>
void RunReportingErrors(Handler&& handler) {
  try {
    handler();
  } catch (...) {
    ShowErrorBox(std::current_exception());
  }
}

}  // namespace kestrune
