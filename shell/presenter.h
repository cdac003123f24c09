// The one place where message boxes are shown: a replaceable presenter behind every box.
#pragma once

#include <QString>

class QWidget;

namespace vor {

enum class MessageIcon { Question, Exclamation, Stop, Information };

// The button sets of the boxes, numbered as the windows pass them.
enum class MessageButtons : int { Ok = 0, OkCancel = 1, YesNoCancel = 3, YesNo = 4 };

// What the user chose.
enum MessageAnswer : int { kAnswerOk = 1, kAnswerCancel = 2, kAnswerYes = 6, kAnswerNo = 7 };

// One box to show. textNumber is the string-table number of the body's first text, 0 when the
// body did not come from the table (the store's boxes); secondTextNumber is the second text of
// ConfirmTexts and WarningMessage, or the file text of FileErrorMessage, else 0.
struct MessageRequest {
  QWidget* owner = nullptr;
  int textNumber = 0;
  QString caption;
  QString text;
  MessageIcon icon = MessageIcon::Information;
  MessageButtons buttons = MessageButtons::Ok;
  int secondTextNumber = 0;
  // The second button (No, Cancel) is the default instead of the first: for a question whose
  // Yes changes what the user typed, so that Return does not answer it by accident.
  bool secondButtonDefault = false;
};

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Shows the box and returns a MessageAnswer of one of the request's buttons.
  virtual int Show(const MessageRequest& request) = 0;
};

// Shows a modal QMessageBox owned by request.owner (none when null). The first button is the
// default (the second with secondButtonDefault). Escape or the close box gives Cancel when the box has it, No for Yes and No, else OK.
class MessageBoxPresenter : public Presenter {
 public:
  int Show(const MessageRequest& request) override;
};

// The answer a box gives when the user takes its first button (OK or Yes).
int FirstButtonAnswer(MessageButtons buttons);

// Installs the presenter every message goes through; it must outlive its use. nullptr restores
// the program's own MessageBoxPresenter.
void SetPresenter(Presenter* presenter);

// The installed presenter, or the MessageBoxPresenter when none is installed.
Presenter& CurrentPresenter();

}  // namespace vor
