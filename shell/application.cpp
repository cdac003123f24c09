// The program's start-up: settings, store, main frame, sign-on, roll reminder and first window.
#include "shell/application.h"

#include <QApplication>
#include <QGuiApplication>
#include <QStyle>

#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/conversions.h"
#include "shell/first_start.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "store/voriobt.h"

namespace {

QString ShortText(int number, int maxLength) { return LoadText(number).left(maxLength); }

void ApplyLookAndFeel() {
  QApplication::setStyle(QStringLiteral("Fusion"));
  // The style's own palette: dialogs take the window colour and its text colour, whatever the
  // desktop's colour scheme asks of other programs.
  if (QStyle* style = QApplication::style()) QApplication::setPalette(style->standardPalette());
}

// The busy cursor for the steps that keep the user waiting; it is taken away while a dialog waits
// for the user instead.
class WaitCursor {
 public:
  WaitCursor() { Show(); }
  ~WaitCursor() { Hide(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

  void Show() {
    if (shown_) return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    shown_ = true;
  }
  void Hide() {
    if (!shown_) return;
    QGuiApplication::restoreOverrideCursor();
    shown_ = false;
  }

 private:
  bool shown_ = false;
};

}  // namespace

ApplicationTexts LoadApplicationTexts() {
  ApplicationTexts texts;
  texts.yes = ShortText(vor::text::kYes, 4);
  texts.no = ShortText(vor::text::kNo, 4);
  texts.bank = ShortText(vor::text::kBank, 9);
  texts.cash = ShortText(vor::text::kCash, 9);
  texts.noCategory = ShortText(vor::text::kNoCategory, 30);
  return texts;
}

bool RollIsDue(int lastRoll, int month) {
  if (month == 1) return lastRoll != 0;
  return month >= lastRoll + 2;
}

bool RunRollReminder(const CVorDoc& document, QWidget* owner) {
  int16_t month = 0;
  TodayParts(&month, nullptr, nullptr);
  if (!RollIsDue(ReadSettingInt(vor::setting::kLastRoll, 0), month)) return false;

  if (!document.CanUpdate(vor::right::kUserSecurity)) {
    WarningMessage(owner, vor::text::kRollDue, vor::MessageButtons::Ok,
                   vor::text::kRollBeforeEntering);
    return false;
  }
  if (ConfirmTexts(owner, vor::text::kRollDue, vor::MessageButtons::YesNo, vor::text::kRollNow) !=
      vor::kAnswerNo) {
    return true;
  }
  WarningMessage(owner, vor::text::kRollBeforeEntering, vor::MessageButtons::Ok, 0);
  return false;
}

int InitialWindowTemplate(int initialWindow) {
  switch (initialWindow) {
    case 0:
      return vor::window::kCategoryInformation;
    case 1:
      return vor::window::kCompanyInformation;
    case 2:
      return vor::window::kBankAccountInformation;
    case 3:
      return vor::window::kCheckRegister;
    case 4:
      return vor::window::kUserSecurity;
    case 5:
      return vor::window::kEnterBill;
    case 6:
      return vor::window::kPayBills;
    default:
      return 0;
  }
}

VorApplication::VorApplication(WindowCatalog catalog, Options options, HelpHandler help)
    : catalog_(std::move(catalog)), options_(options), help_(std::move(help)) {}

VorApplication::~VorApplication() {
  // The frame views the document, so it goes first.
  delete frame_.data();
  // A frame that closed has closed the files; one that never did leaves them to be closed here,
  // without the backup question, since nobody is left to answer it.
  if (document_.filesOpen()) IODEINIT();
  if (started_) SetSettingsPath(QString());
}

bool VorApplication::Start() {
  if (started_) return false;
  started_ = true;

  texts_ = LoadApplicationTexts();
  SetSettingsPath(DefaultSettingsPath());
  // Every box goes through the current presenter: the message-box one unless a test put its own
  // in place. The store's boxes join them.
  IOSETMESSAGEHOOK(&StoreMessageHook);
  if (options_.applyStyle) ApplyLookAndFeel();

  if (NoDataFiles()) {
    FirstStartChoice choice = FirstStartChoice::kQuit;
    const bool written = OfferFirstStart(nullptr, options_.writers, help_, &choice);
    // The writers run the store with their own hook and put back the store's default.
    IOSETMESSAGEHOOK(&StoreMessageHook);
    if (!written) {
      quitAtFirstStart_ = choice == FirstStartChoice::kQuit;
      return false;
    }
  }

  WaitCursor wait;
  if (!document_.OpenAllFiles()) {
    // Stops the store and closes whatever did open, quietly: the store has shown its message.
    IODEINIT();
    return false;
  }

  // The frame makes itself the document's window opener.
  frame_ = new CMainFrame(document_, std::move(catalog_));
  connect(frame_.data(), &CMainFrame::signOnRequested, this, &VorApplication::SignOnAgain);
  frame_->showMaximized();

  wait.Hide();
  if (options_.showAbout &&
      ReadSettingInt(vor::setting::kShowAbout, vor::setting::kDefaultShowAbout) != 0) {
    frame_->ShowAbout();
  }
  document_.ClearSignedOnUser();
  SignOn(document_, frame_, help_);
  if (document_.IsSignedOn()) {
    if (RunRollReminder(document_, frame_)) frame_->RunDialog(vor::window::kRollTotals);
    const int initialWindow = InitialWindowTemplate(document_.signedOnUser().initialWindow);
    if (initialWindow != 0 && frame_) {
      wait.Show();
      frame_->OpenOrActivateWindow(initialWindow);
    }
  }
  return true;
}

void VorApplication::SignOnAgain() {
  // A later sign-on replaces the user only: the initial window and the roll reminder belong to
  // start-up.
  SignOn(document_, frame_, help_);
}
