// The six message boxes of the program, built from string-table numbers, and the store's boxes.
//
// Every box goes through CurrentPresenter(), owned by the given window (none when null). A text
// number without a text in the table shows the function's fallback instead. Where a body has two
// parts they are joined with one line break.
#pragma once

#include <QString>
#include <cstdint>

#include "shell/presenter.h"

class QWidget;

// A question: caption 9150 "Confirm Action" (else "Confirmation Message"), question icon, the
// given buttons. Body: the text (else "Unknown message"), then, when extra is given, a line break
// and extra. Returns the MessageAnswer.
int ConfirmMessage(QWidget* owner, int textNumber, vor::MessageButtons buttons,
                   const QString* extra = nullptr);

// A question of two texts: as ConfirmMessage, the body being the first text, a line break and the
// second text (empty when secondTextNumber has no text, the body then ending in an empty line).
// secondTextNumber 0 means one text: the body is the first text alone. With secondButtonDefault,
// No (or Cancel) is the default button. Returns the MessageAnswer.
int ConfirmTexts(QWidget* owner, int textNumber, vor::MessageButtons buttons, int secondTextNumber,
                 bool secondButtonDefault = false);

// A warning: caption 9151 "Warning" (else "Warning Message"), exclamation icon, the given buttons,
// the body as ConfirmTexts with the fallback "Unknown warning". Returns the MessageAnswer.
int WarningMessage(QWidget* owner, int textNumber, vor::MessageButtons buttons,
                   int secondTextNumber);

// A field that failed validation: caption 9152 "Input Error" (else the same), exclamation icon, OK
// only; the body as ConfirmMessage with the fallback "Unknown error".
void InputErrorMessage(QWidget* owner, int textNumber, const QString* extra = nullptr);

// A failure that is not the user's: caption 9153 "General Error" (else the same), exclamation
// icon, the given buttons (the answer is not reported); the body as InputErrorMessage.
void GeneralErrorMessage(QWidget* owner, int textNumber, vor::MessageButtons buttons,
                         const QString* extra = nullptr);

// A failed file operation: the caption is the file text (9160 to 9167, else "Unknown File Error"),
// stop icon, OK only. Body: the operation text (9168 to 9180, else "Unknown file error"), then,
// when keyText is given, a line break and keyText (normally the record's key 0 text, its name).
void FileErrorMessage(QWidget* owner, int operationTextNumber, int fileTextNumber,
                      const QString* keyText = nullptr);

// The store's message hook (IOSETMESSAGEHOOK). kind 0, an error box: stop icon, OK, returns 1.
// kind 1, a question: question icon, OK and Cancel, returns 1 for OK and 2 for Cancel. Any other
// kind is shown as an error box. caption and text are UTF-8, null reading as empty; the box is
// owned by the window of the widget that has the focus and has text number 0. Never throws: a
// failure to show answers Cancel (2) to a question and 1 to an error box.
int16_t StoreMessageHook(int16_t kind, const char* caption, const char* text);
