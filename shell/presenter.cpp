// The QMessageBox presenter and the process-wide presenter slot.
#include "shell/presenter.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace vor {
namespace {

// Shows a MessageRequest as a modal QMessageBox and turns the button taken into a MessageAnswer
// number. Callers reach it through CurrentPresenter, which picks the presenter held in this
// pointer or, while it is null, a built-in one. The pointer is not owned, so whoever installs a
// presenter keeps it alive until another takes its place.
Presenter* installed = nullptr;

QMessageBox::Icon BoxIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::Exclamation:
      return QMessageBox::Warning;
    case MessageIcon::Stop:
      return QMessageBox::Critical;
    case MessageIcon::Information:
      break;
  }
  return QMessageBox::Information;
}

QMessageBox::StandardButtons BoxButtons(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::Ok:
      break;
  }
  return QMessageBox::Ok;
}

// The answer when the box is closed without a button: as Windows boxes do, Cancel where there is
// one; a Yes/No box has none, and No is the harmless choice.
int ClosedAnswer(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
      return kAnswerCancel;
    case MessageButtons::YesNo:
      return kAnswerNo;
    case MessageButtons::Ok:
      break;
  }
  return kAnswerOk;
}

}  // namespace

// Yes/No and Yes/No/Cancel give 6 (kAnswerYes); the two sets that start with OK give 1
// (kAnswerOk).
int FirstButtonAnswer(MessageButtons buttons) {
  return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel ? kAnswerYes
                                                                                    : kAnswerOk;
}

int MessageBoxPresenter::Show(const MessageRequest& request) {
  QMessageBox box(BoxIcon(request.icon), request.caption, request.text, BoxButtons(request.buttons),
                  request.owner);
  const bool yesNo =
      request.buttons == MessageButtons::YesNo || request.buttons == MessageButtons::YesNoCancel;
  // A box with OK alone has no second button, so the flag is ignored there; otherwise Cancel,
  // which that box lacks, would be named as the default.
  if (request.secondButtonDefault && request.buttons != MessageButtons::Ok) {
    box.setDefaultButton(yesNo ? QMessageBox::No : QMessageBox::Cancel);
  } else {
    box.setDefaultButton(yesNo ? QMessageBox::Yes : QMessageBox::Ok);
  }
  switch (request.buttons) {
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
      box.setEscapeButton(QMessageBox::Cancel);
      break;
    case MessageButtons::YesNo:
      box.setEscapeButton(QMessageBox::No);
      break;
    case MessageButtons::Ok:
      box.setEscapeButton(QMessageBox::Ok);
      break;
  }
  box.exec();
  // Qt's button values are not the answer numbers, so they are translated here. A Yes/No box left
  // with Escape reports No through the escape button set above and returns 7. With no clicked
  // button, standardButton gives NoButton and the default branch decides.
  switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok:
      return kAnswerOk;
    case QMessageBox::Cancel:
      return kAnswerCancel;
    case QMessageBox::Yes:
      return kAnswerYes;
    case QMessageBox::No:
      return kAnswerNo;
    default:
      return ClosedAnswer(request.buttons);
  }
}

void SetPresenter(Presenter* presenter) { installed = presenter; }

Presenter& CurrentPresenter() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static MessageBoxPresenter programBoxes;
  return installed != nullptr ? *installed : programBoxes;
}

}  // namespace vor
