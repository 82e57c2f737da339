/*
 * Funnels messages and caught exceptions through one replaceable presenter, shared by the whole
 * process, which is the modal dialog until another is set.
 */
#include "error_box.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <new>

#include "errors/messages.h"

namespace kestrune {

namespace {

void ShowMessageBox(const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
  box.exec();
}

ErrorBoxPresenter& Presenter() {
  static ErrorBoxPresenter presenter = ShowMessageBox;
  return presenter;
}

}  // namespace

QString ErrorBoxText(const QString& message) {
  // "Disk full" ends in "l" (108, above 46) and gains a "."; "Stop!" ends in "!" (33) and stays.
  if (!message.isEmpty() && message.back() > u'.') return message + u'.';
  return message;
}

void ShowErrorBox(const QString& message) { Presenter()(QCoreApplication::applicationName(), ErrorBoxText(message)); }

void ShowErrorBox(const std::exception_ptr& error) {
  try {
    // Rethrowing is how the type is recovered; `error` must not be null.
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    // Its what() is a type name; the user gets the platform's plain words.
    ShowErrorBox(QString::fromUtf8(messages::kOutOfMemory));
  } catch (const std::exception& caught) {
    ShowErrorBox(QString::fromUtf8(caught.what()));
  } catch (...) {
    ShowErrorBox(QString());
  }
}

void SetErrorBoxPresenter(ErrorBoxPresenter presenter) {
  // An empty function would throw std::bad_function_call when the next error is shown.
  Presenter() = presenter ? std::move(presenter) : ErrorBoxPresenter(ShowMessageBox);
}

}  // namespace kestrune
