// The six message boxes and the store's hook, all shown through the current presenter.
#include "shell/messages.h"

#include <QApplication>
#include <QWidget>
#include <utility>

#include "resources/string_ids.h"
#include "resources/strings.h"

namespace {

constexpr QChar kLineBreak(u'\n');

// The test is on the pointer, not on the text: null adds nothing, while a pointer to an empty
// string still adds the line break, so the body then ends in an empty line.
QString WithExtra(int textNumber, const char* fallback, const QString* extra) {
  QString body = LoadText(textNumber, fallback);
  if (extra != nullptr) body += kLineBreak + *extra;
  return body;
}

// The second text is never replaced by a fallback: a missing one leaves the line empty. Second
// text 0 means there is none, and no line for it either (a box of one text ends with that text).
QString TwoTexts(int textNumber, const char* fallback, int secondTextNumber) {
  const QString first = LoadText(textNumber, fallback);
  if (secondTextNumber == 0) return first;
  return first + kLineBreak + LoadText(secondTextNumber);
}

// Every box function of this file ends here, and the presenter's answer goes back unchanged. The
// text numbers travel beside the finished text, so a presenter can tell which message it shows
// without comparing strings. The presenter is looked up anew for each box, so no caller holds on
// to one.
int Present(QWidget* owner, int textNumber, int secondTextNumber, QString caption, QString text,
            vor::MessageIcon icon, vor::MessageButtons buttons, bool secondButtonDefault = false) {
  vor::MessageRequest request;
  request.owner = owner;
  request.textNumber = textNumber;
  request.secondTextNumber = secondTextNumber;
  request.caption = std::move(caption);
  request.text = std::move(text);
  request.icon = icon;
  request.buttons = buttons;
  request.secondButtonDefault = secondButtonDefault;
  return vor::CurrentPresenter().Show(request);
}

}  // namespace

int ConfirmMessage(QWidget* owner, int textNumber, vor::MessageButtons buttons,
                   const QString* extra) {
  return Present(owner, textNumber, 0, LoadText(vor::text::kConfirmCaption),
                 WithExtra(textNumber, "Unknown message", extra), vor::MessageIcon::Question,
                 buttons);
}

// With secondTextNumber 0 and secondButtonDefault false this builds the same request as
// ConfirmMessage without extra.
int ConfirmTexts(QWidget* owner, int textNumber, vor::MessageButtons buttons,
                 int secondTextNumber, bool secondButtonDefault) {
  return Present(owner, textNumber, secondTextNumber, LoadText(vor::text::kConfirmCaption),
                 TwoTexts(textNumber, "Unknown message", secondTextNumber),
                 vor::MessageIcon::Question, buttons, secondButtonDefault);
}

int WarningMessage(QWidget* owner, int textNumber, vor::MessageButtons buttons,
                   int secondTextNumber) {
  return Present(owner, textNumber, secondTextNumber, LoadText(vor::text::kWarningCaption),
                 TwoTexts(textNumber, "Unknown warning", secondTextNumber),
                 vor::MessageIcon::Exclamation, buttons);
}

// The answer is dropped because OK is the only button.
void InputErrorMessage(QWidget* owner, int textNumber, const QString* extra) {
  Present(owner, textNumber, 0, LoadText(vor::text::kInputErrorCaption),
          WithExtra(textNumber, "Unknown error", extra), vor::MessageIcon::Exclamation,
          vor::MessageButtons::Ok);
}

void GeneralErrorMessage(QWidget* owner, int textNumber, vor::MessageButtons buttons,
                         const QString* extra) {
  Present(owner, textNumber, 0, LoadText(vor::text::kGeneralErrorCaption),
          WithExtra(textNumber, "Unknown error", extra), vor::MessageIcon::Exclamation, buttons);
}

void FileErrorMessage(QWidget* owner, int operationTextNumber, int fileTextNumber,
                      const QString* keyText) {
  // The file text goes into the caption, not the body, though its number fills the second text
  // slot. With operation 9168 and file 9160, the caption is text 9160 and the body is text 9168,
  // followed by keyText if given.
  Present(owner, operationTextNumber, fileTextNumber,
          LoadText(fileTextNumber, "Unknown File Error"),
          WithExtra(operationTextNumber, "Unknown file error", keyText), vor::MessageIcon::Stop,
          vor::MessageButtons::Ok);
}

int16_t StoreMessageHook(int16_t kind, const char* caption, const char* text) {
  constexpr int16_t kQuestion = 1;
  // Declared outside the try block because the catch branch needs it too. A kind such as 5 gives
  // false and so takes the error box path.
  const bool question = kind == kQuestion;
  try {
    // Null when no widget of the program has the focus; window() must not be called then, and the
    // box gets no owner.
    QWidget* focus = QApplication::focusWidget();
    const int answer = Present(focus != nullptr ? focus->window() : nullptr, 0, 0,
                               QString::fromUtf8(caption), QString::fromUtf8(text),
                               question ? vor::MessageIcon::Question : vor::MessageIcon::Stop,
                               question ? vor::MessageButtons::OkCancel : vor::MessageButtons::Ok);
    // Kind 1 answered with Cancel gives 2, and any other answer gives 1. For an error box question
    // is false, so the result is 1 whatever the presenter returned.
    return question && answer == vor::kAnswerCancel ? 2 : 1;
  } catch (...) {
    // The store is C underneath: nothing may unwind through it.
    return question ? 2 : 1;
  }
}
