// The input box (template 8100): a small modal dialog that asks for one typed text; and the frame
// it shares with the list box, a prompt above one field with OK and Cancel below.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

// The frame of the input box and the list box. The prompt is plain text (an '&' in it shows as
// itself) and also the field's accessible name, the caption standing in while it is empty.
class CPromptDialog : public QDialog {
  Q_OBJECT

 public:
  // Button ids; each control's object name is "c" followed by its id.
  static constexpr int kOkId = 1;
  static constexpr int kCancelId = 2;

  void SetCaption(const QString& caption);
  void SetPrompt(const QString& prompt);

 protected:
  // The dialog "d<templateNumber>" with its first caption and the prompt "c<promptId>", empty.
  CPromptDialog(QWidget* owner, int templateNumber, const QString& caption, int promptId);
  // Puts field (a child made after the prompt, so that the tab order follows the layout) under
  // the prompt, OK (the default button, accept) and Cancel (reject) under it, and gives it the
  // focus.
  void PlaceField(QWidget* field);

 private:
  void UpdateFieldAccessibleName();

  QLabel* prompt_;
  QWidget* field_ = nullptr;
};

// The dialog itself. It does not check the value: the caller parses it and shows the box again
// while it is wrong. The caption starts as "Input Box", the prompt and the value empty, the
// maximum length at its cap.
class CInputBoxDialog : public CPromptDialog {
  Q_OBJECT

 public:
  // Control ids; each control's object name is "c" followed by its id.
  static constexpr int kPromptId = 8101;
  static constexpr int kValueId = 8102;
  // The value buffer holds at most this many bytes, the terminating zero included.
  static constexpr int kMaximumLengthCap = 40;

  explicit CInputBoxDialog(QWidget* owner = nullptr);

  // The maximum length counts the terminating zero of the original buffer, so the field takes at
  // most maximumLength - 1 characters; it is clamped to 1 .. kMaximumLengthCap.
  void SetMaximumLength(int maximumLength);
  int MaximumLength() const { return maximumLength_; }
  // The text shown when the box opens, cut to MaximumLength() - 1 characters.
  void SetValue(const QString& value);
  // After OK, the text the user typed; before, the text given to SetValue (as cut).
  QString Value() const { return value_; }

  void accept() override;

 private:
  QLineEdit* valueEdit_;
  int maximumLength_ = kMaximumLengthCap;
  QString value_;
};

// Shows the input box owned by owner, its caption and prompt the texts of captionTextNumber and
// promptTextNumber (each empty when the table has no such text), the field filled from *value and
// limited to maximumLength - 1 characters (maximumLength is capped at 40).
// Returns 1 (OK) with *value set to the typed text, or 2 (Cancel, Escape or the close box) with
// *value unchanged. *value is the caller's buffer: showing the box again with the same QString
// shows the user's last entry. value must not be null.
int InputBox(QWidget* owner, int captionTextNumber, int promptTextNumber, QString* value,
             int maximumLength);

// As InputBox, with the caption given as text.
int InputBoxTitled(QWidget* owner, int promptTextNumber, QString* value, int maximumLength,
                   const QString& caption);
