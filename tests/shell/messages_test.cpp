// Tests of the message boxes, the store's hook, the presenter slot and the string table.
#include "shell/messages.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "resources/string_ids.h"
#include "resources/strings.h"
#include "scripted_presenter.h"
#include "shell/presenter.h"

namespace {

using vor::MessageButtons;
using vor::MessageIcon;

// A number the string table does not hold, so every fallback shows.
constexpr int kMissingText = 8999;

// One row is one call and the request it must produce. The call sits in a std::function so that
// functions with different parameters share one table and one checking loop.
struct MessageCase {
  const char* name;
  std::function<int()> show;  // shows the box, returns its answer (-1 for functions without one)
  // Zero can mark "none" because the loop queues nonzero values only. With nothing queued, the
  // scripted presenter answers with the first button of the set, so YesNo gives kAnswerYes.
  int queuedAnswer;           // 0: none queued
  int answer;                 // what the function returns, -1 when it returns nothing
  const char* seen;           // "caption|text"
  MessageIcon icon;
  MessageButtons buttons;
  // The numbers are expected as the caller passed them, even when the table lacks them:
  // kMissingText stays 8999 although the text shown is a fallback. For file errors the first
  // number is the body and the second the caption.
  int textNumber;
  int secondTextNumber;
};

// Adapts a function that returns nothing to the int signature of MessageCase::show. The comparison
// of answers then holds trivially for such a row, and its real checks are those on the recorded
// request.
int Nothing(const std::function<void()>& show) {
  show();
  return -1;
}

// The rows pin down how the text is joined. A second number of 0 adds nothing, while a second
// number missing from the table still adds its line break, so the body then ends in "\n". A
// missing first text falls back to wording that depends on the function: "Unknown message",
// "Unknown warning", "Unknown error" or "Unknown file error".
TEST(MessagesTest, EachFunctionShowsItsCaptionBodyIconAndButtons) {
  // Static storage lets the captureless lambdas below take its address; an automatic variable
  // would have to be captured.
  static const QString kAcme = QStringLiteral("Acme Power");
  const MessageCase cases[] = {
      {"confirm, extra text",
       [] { return ConfirmMessage(nullptr, 9204, MessageButtons::YesNo, &kAcme); }, vor::kAnswerNo,
       vor::kAnswerNo, "Confirm Action|Category name is required\nAcme Power",
       MessageIcon::Question, MessageButtons::YesNo, 9204, 0},
      {"confirm, two lines in one text",
       [] { return ConfirmMessage(nullptr, vor::text::kBackupBeforeExit, MessageButtons::YesNo); },
       0, vor::kAnswerYes,
       "Confirm Action|A file backup is recommended before exiting\nOK to take a file backup now?",
       MessageIcon::Question, MessageButtons::YesNo, 9181, 0},
      {"confirm, missing text",
       [] { return ConfirmMessage(nullptr, kMissingText, MessageButtons::OkCancel); },
       vor::kAnswerCancel, vor::kAnswerCancel, "Confirm Action|Unknown message",
       MessageIcon::Question, MessageButtons::OkCancel, kMissingText, 0},
      {"confirm texts", [] { return ConfirmTexts(nullptr, 9468, MessageButtons::YesNo, 9469); },
       vor::kAnswerNo, vor::kAnswerNo,
       "Confirm Action|New month, statistical totals should be rolled\nOK to roll totals now?",
       MessageIcon::Question, MessageButtons::YesNo, 9468, 9469},
      {"confirm texts, second 0",
       [] { return ConfirmTexts(nullptr, 9468, MessageButtons::YesNoCancel, 0); },
       vor::kAnswerCancel, vor::kAnswerCancel,
       "Confirm Action|New month, statistical totals should be rolled", MessageIcon::Question,
       MessageButtons::YesNoCancel, 9468, 0},
      {"confirm texts, second missing",
       [] { return ConfirmTexts(nullptr, 9468, MessageButtons::Ok, kMissingText); }, 0,
       vor::kAnswerOk, "Confirm Action|New month, statistical totals should be rolled\n",
       MessageIcon::Question, MessageButtons::Ok, 9468, kMissingText},
      {"confirm texts, first missing",
       [] { return ConfirmTexts(nullptr, kMissingText, MessageButtons::YesNo, 9469); }, 0,
       vor::kAnswerYes, "Confirm Action|Unknown message\nOK to roll totals now?",
       MessageIcon::Question, MessageButtons::YesNo, kMissingText, 9469},
      {"warning", [] { return WarningMessage(nullptr, 9468, MessageButtons::Ok, 9470); }, 0,
       vor::kAnswerOk,
       "Warning|New month, statistical totals should be rolled\nDo not enter or update any data "
       "until rolled",
       MessageIcon::Exclamation, MessageButtons::Ok, 9468, 9470},
      {"warning, missing text",
       [] { return WarningMessage(nullptr, kMissingText, MessageButtons::YesNo, 0); },
       vor::kAnswerNo, vor::kAnswerNo, "Warning|Unknown warning", MessageIcon::Exclamation,
       MessageButtons::YesNo, kMissingText, 0},
      // The roll reminder's warning of one text ends with it, without an empty line.
      {"warning, second 0", [] { return WarningMessage(nullptr, 9470, MessageButtons::Ok, 0); }, 0,
       vor::kAnswerOk, "Warning|Do not enter or update any data until rolled",
       MessageIcon::Exclamation, MessageButtons::Ok, 9470, 0},
      {"input error", [] { return Nothing([] { InputErrorMessage(nullptr, 9204); }); }, 0, -1,
       "Input Error|Category name is required", MessageIcon::Exclamation, MessageButtons::Ok, 9204,
       0},
      {"input error, missing text, extra",
       [] { return Nothing([] { InputErrorMessage(nullptr, kMissingText, &kAcme); }); }, 0, -1,
       "Input Error|Unknown error\nAcme Power", MessageIcon::Exclamation, MessageButtons::Ok,
       kMissingText, 0},
      {"general error",
       [] { return Nothing([] { GeneralErrorMessage(nullptr, 9202, MessageButtons::OkCancel); }); },
       vor::kAnswerCancel, -1, "General Error|Category was not updated, due to previous error",
       MessageIcon::Exclamation, MessageButtons::OkCancel, 9202, 0},
      {"general error, missing text, extra",
       [] {
         return Nothing(
             [] { GeneralErrorMessage(nullptr, kMissingText, MessageButtons::Ok, &kAcme); });
       },
       0, -1, "General Error|Unknown error\nAcme Power", MessageIcon::Exclamation,
       MessageButtons::Ok, kMissingText, 0},
      {"file error with key",
       [] {
         return Nothing([] {
           // The body number comes before the caption number: 9168 gives "File read error" and
           // 9167 gives "Company File Error". The key follows the body on a line of its own.
           FileErrorMessage(nullptr, vor::text::kFileReadError, vor::text::kCompanyFileError,
                            &kAcme);
         });
       },
       0, -1, "Company File Error|File read error\nAcme Power", MessageIcon::Stop,
       MessageButtons::Ok, 9168, 9167},
      {"file error without key",
       [] {
         return Nothing([] {
           // Without a key the body ends after its text, with no trailing line break.
           FileErrorMessage(nullptr, vor::text::kFileUpdateConcurrencyError,
                            vor::text::kCategoryFileError);
         });
       },
       0, -1, "Category File Error|File update concurrency error", MessageIcon::Stop,
       MessageButtons::Ok, 9173, 9161},
      {"file error, both texts missing",
       [] { return Nothing([] { FileErrorMessage(nullptr, kMissingText, kMissingText + 1); }); }, 0,
       -1, "Unknown File Error|Unknown file error", MessageIcon::Stop, MessageButtons::Ok,
       kMissingText, kMissingText + 1},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new presenter for each row keeps requests and unused answers of one row out of the next.
    // It must exist before show() runs, because its construction makes it the current presenter.
    ScriptedPresenter presenter;
    if (c.queuedAnswer != 0) presenter.Answer(c.queuedAnswer);
    EXPECT_EQ(c.answer, c.show());
    // An ASSERT, because front() on an empty list is undefined. A failure here ends the whole
    // test, not just this row.
    ASSERT_EQ(1u, presenter.Requests().size());
    const vor::MessageRequest& request = presenter.Requests().front();
    EXPECT_EQ(std::vector<std::string>{c.seen}, presenter.Seen());
    EXPECT_EQ(c.icon, request.icon);
    EXPECT_EQ(c.buttons, request.buttons);
    EXPECT_EQ(c.textNumber, request.textNumber);
    EXPECT_EQ(c.secondTextNumber, request.secondTextNumber);
    EXPECT_EQ(nullptr, request.owner);
    // Proves that the queued answer was taken by the box. For the general error row, which queues
    // kAnswerCancel but returns nothing, this is the only check that shows it.
    EXPECT_EQ(0u, presenter.PendingAnswers());
  }
}

// The first two calls use up No and Cancel from the queue. The third finds it empty and gets Yes,
// the first button of YesNoCancel; the fourth gets OK from OkCancel.
TEST(MessagesTest, ScriptedAnswersAreTakenInOrderThenTheFirstButton) {
  ScriptedPresenter presenter;
  presenter.Answer({vor::kAnswerNo, vor::kAnswerCancel});
  EXPECT_EQ(vor::kAnswerNo, ConfirmMessage(nullptr, 9204, MessageButtons::YesNo));
  EXPECT_EQ(vor::kAnswerCancel, ConfirmMessage(nullptr, 9204, MessageButtons::YesNoCancel));
  EXPECT_EQ(vor::kAnswerYes, ConfirmMessage(nullptr, 9204, MessageButtons::YesNoCancel));
  EXPECT_EQ(vor::kAnswerOk, ConfirmMessage(nullptr, 9204, MessageButtons::OkCancel));
  // The extra parentheses keep the preprocessor from splitting the braced list into macro
  // arguments at its commas.
  EXPECT_EQ((std::vector<int>{9204, 9204, 9204, 9204}), presenter.TextNumbers());
}

// Presenters nest like a stack: each one takes the slot when constructed and gives it back to its
// predecessor when destroyed. They must therefore be destroyed in reverse order of construction,
// which the nested scopes ensure.
TEST(MessagesTest, ScriptedPresenterPutsThePreviousPresenterBack) {
  // Only the address is kept, since the test compares which object is current and not what it
  // holds.
  vor::Presenter* const before = &vor::CurrentPresenter();
  {
    ScriptedPresenter outer;
    {
      ScriptedPresenter inner;
      EXPECT_EQ(&inner, &vor::CurrentPresenter());
      InputErrorMessage(nullptr, 9204);
      EXPECT_EQ(1u, inner.Requests().size());
    }
    EXPECT_EQ(&outer, &vor::CurrentPresenter());
    // The box shown while inner was current must not have reached outer as well.
    EXPECT_TRUE(outer.Requests().empty());
  }
  EXPECT_EQ(before, &vor::CurrentPresenter());
}

// One call of the hook with plain C strings. The presenter's answer and the hook's own result are
// separate fields because the hook translates between them: OK becomes 1 and Cancel becomes 2.
struct HookCase {
  const char* name;
  int16_t kind;
  const char* caption;
  const char* text;
  int presenterAnswer;  // 0: none queued
  int16_t result;
  MessageIcon icon;
  MessageButtons buttons;
  const char* seen;
};

// Kind 1 is a question with OK and Cancel. Kind 0, and the unknown kind 7, give a Stop box with OK
// alone and the result 1. Null caption and text are shown as empty, hence "|", and the bytes are
// read as UTF-8, so the two bytes c3 bc come back as the same letter.
TEST(StoreMessageHookTest, ErrorsAndQuestionsGoThroughThePresenter) {
  const HookCase cases[] = {
      {"error", 0, "File Error", "Category file open error\n12", 0, 1, MessageIcon::Stop,
       MessageButtons::Ok, "File Error|Category file open error\n12"},
      {"question answered OK", 1, "File Message", "OK to create new file?", vor::kAnswerOk, 1,
       MessageIcon::Question, MessageButtons::OkCancel, "File Message|OK to create new file?"},
      {"question answered Cancel", 1, "File Message", "OK to backup this file?", vor::kAnswerCancel,
       2, MessageIcon::Question, MessageButtons::OkCancel, "File Message|OK to backup this file?"},
      {"question, first button", 1, "File Message", "OK to restore this file?", 0, 1,
       MessageIcon::Question, MessageButtons::OkCancel, "File Message|OK to restore this file?"},
      {"unknown kind shows an error", 7, "File Error", "odd", 0, 1, MessageIcon::Stop,
       MessageButtons::Ok, "File Error|odd"},
      {"null texts", 0, nullptr, nullptr, 0, 1, MessageIcon::Stop, MessageButtons::Ok, "|"},
      {"UTF-8 path", 0, "File Error", "/home/j\xc3\xbcrgen/CAT0300.DAT", 0, 1, MessageIcon::Stop,
       MessageButtons::Ok, "File Error|/home/j\xc3\xbcrgen/CAT0300.DAT"},
  };
  for (const HookCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPresenter presenter;
    if (c.presenterAnswer != 0) presenter.Answer(c.presenterAnswer);
    EXPECT_EQ(c.result, StoreMessageHook(c.kind, c.caption, c.text));
    ASSERT_EQ(1u, presenter.Requests().size());
    const vor::MessageRequest& request = presenter.Requests().front();
    EXPECT_EQ(std::vector<std::string>{c.seen}, presenter.Seen());
    EXPECT_EQ(c.icon, request.icon);
    EXPECT_EQ(c.buttons, request.buttons);
    // The text arrives ready-made from the caller instead of being looked up in the string table,
    // so the request carries no number.
    EXPECT_EQ(0, request.textNumber);
  }
}

// A QApplication for the tests that need real widgets, unless one is already running.
class WidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt allows one application object at a time. When one already exists, app_ stays null and the
    // fixture leaves that object alone at the end.
    if (qApp != nullptr) return;
    // The platform is chosen while QApplication is constructed, so the variable has to be set
    // before that. A value from the environment wins, which lets the tests run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QApplication>(argc_, argv_);
  }

 private:
  // QApplication takes argc by reference and needs argc and argv for as long as it lives, so they
  // are members and not locals of SetUp.
  int argc_ = 1;
  // Eleven letters and the terminating zero fill the 12 characters exactly; a longer name needs a
  // larger array.
  char name_[12] = "shell_tests";
  char* argv_[2] = {name_, nullptr};
  // Declared last so that it is destroyed first, while the argument members above still exist.
  // GoogleTest builds a fixture for each test, so an application created here lasts for one test.
  std::unique_ptr<QApplication> app_;
};

// The other tests pass a null owner; this one needs a real widget, and so the fixture's
// application. It covers one function of each family: an input error, a confirmation and a file
// error.
TEST_F(WidgetsTest, TheBoxBelongsToTheGivenOwner) {
  QWidget owner;
  ScriptedPresenter presenter;
  InputErrorMessage(&owner, 9204);
  ConfirmTexts(&owner, 9468, MessageButtons::YesNo, 0);
  FileErrorMessage(&owner, vor::text::kFileReadError, vor::text::kBankFileError);
  ASSERT_EQ(3u, presenter.Requests().size());
  for (const vor::MessageRequest& request : presenter.Requests()) EXPECT_EQ(&owner, request.owner);
}

// The hook has no owner parameter, so the owner has to come from the keyboard focus. The focus is
// on a child field to show that the box gets the enclosing window and not the field itself.
TEST_F(WidgetsTest, StoreBoxesBelongToTheWindowWithTheFocus) {
  QWidget window;
  auto* field = new QLineEdit(&window);
  window.show();
  window.activateWindow();
  // QApplication::focusWidget() reports a widget only in an active window, and activation may
  // arrive later through the event loop. The wait makes the focus check below meaningful.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  field->setFocus();
  ASSERT_EQ(field, QApplication::focusWidget());
  ScriptedPresenter presenter;
  StoreMessageHook(0, "File Error", "Category file open error");
  ASSERT_EQ(1u, presenter.Requests().size());
  EXPECT_EQ(&window, presenter.Requests().front().owner);
}

// Pairs what is requested in the program's own terms with what Qt must show: Exclamation appears
// as QMessageBox::Warning and Stop as QMessageBox::Critical.
struct BoxCase {
  const char* name;
  MessageIcon icon;
  MessageButtons buttons;
  QMessageBox::Icon shownIcon;
  QMessageBox::StandardButtons shownButtons;
  QMessageBox::StandardButton pressed;  // NoButton: press Escape
  int answer;
};

// Escape has to answer even where there is no Cancel button: it gives Cancel for OkCancel, No for
// YesNo, and OK when OK is the sole button.
TEST_F(WidgetsTest, MessageBoxPresenterShowsTheRequestedBoxAndReportsTheButton) {
  const QMessageBox::StandardButtons yesNo = QMessageBox::Yes | QMessageBox::No;
  const BoxCase cases[] = {
      {"question, No", MessageIcon::Question, MessageButtons::YesNo, QMessageBox::Question, yesNo,
       QMessageBox::No, vor::kAnswerNo},
      {"question, Yes", MessageIcon::Question, MessageButtons::YesNoCancel, QMessageBox::Question,
       yesNo | QMessageBox::Cancel, QMessageBox::Yes, vor::kAnswerYes},
      {"exclamation, Cancel", MessageIcon::Exclamation, MessageButtons::OkCancel,
       QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel,
       vor::kAnswerCancel},
      {"stop, OK", MessageIcon::Stop, MessageButtons::Ok, QMessageBox::Critical, QMessageBox::Ok,
       QMessageBox::Ok, vor::kAnswerOk},
      {"information, OK", MessageIcon::Information, MessageButtons::Ok, QMessageBox::Information,
       QMessageBox::Ok, QMessageBox::Ok, vor::kAnswerOk},
      {"escape on OK and Cancel", MessageIcon::Question, MessageButtons::OkCancel,
       QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton,
       vor::kAnswerCancel},
      {"escape on Yes and No", MessageIcon::Question, MessageButtons::YesNo, QMessageBox::Question,
       yesNo, QMessageBox::NoButton, vor::kAnswerNo},
      {"escape on OK", MessageIcon::Stop, MessageButtons::Ok, QMessageBox::Critical,
       QMessageBox::Ok, QMessageBox::NoButton, vor::kAnswerOk},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    vor::MessageRequest request;
    request.caption = QStringLiteral("Confirm Action");
    request.text = QStringLiteral("first\nsecond");
    request.icon = c.icon;
    request.buttons = c.buttons;
    // Set by the timer callback once it finds the box. Without it, a presenter that returned the
    // expected answer without showing a box would pass, since the checks inside the callback would
    // be skipped.
    bool seen = false;
    // Show() does not return until the box is closed, so the callback must be scheduled first. A
    // timer of 0 ms fires once the box's own event loop runs, when the box is already the active
    // modal widget.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;  // the test fails below on seen
      seen = true;
      EXPECT_EQ("Confirm Action", box->windowTitle().toStdString());
      EXPECT_EQ("first\nsecond", box->text().toStdString());
      EXPECT_EQ(c.shownIcon, box->icon());
      EXPECT_EQ(c.shownButtons, box->standardButtons());
      if (c.pressed == QMessageBox::NoButton) {
        QTest::keyClick(box, Qt::Key_Escape);
      } else {
        // Pressing the button closes the box, which ends the wait in Show() and supplies its
        // return value.
        box->button(c.pressed)->click();
      }
    });
    vor::MessageBoxPresenter presenter;
    EXPECT_EQ(c.answer, presenter.Show(request));
    EXPECT_TRUE(seen);
  }
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
              std::none_of(QApplication::topLevelWidgets().begin(),
                           QApplication::topLevelWidgets().end(),
                           [](QWidget* w) { return w->isVisible(); }));
}

// Return takes the default button: the first, or the second for a question whose Yes changes
// what the user typed.
TEST_F(WidgetsTest, ReturnTakesTheFirstButtonUnlessTheSecondIsTheDefault) {
  // The second button means the second in the set's order: No for YesNoCancel, not Cancel. The
  // last row asks for a second button where there is just one, and OK stays the default.
  const struct {
    MessageButtons buttons;
    bool secondButtonDefault;
    int answer;
  } cases[] = {
      {MessageButtons::YesNo, false, vor::kAnswerYes},
      {MessageButtons::YesNo, true, vor::kAnswerNo},
      {MessageButtons::YesNoCancel, true, vor::kAnswerNo},
      {MessageButtons::OkCancel, false, vor::kAnswerOk},
      {MessageButtons::OkCancel, true, vor::kAnswerCancel},
      {MessageButtons::Ok, true, vor::kAnswerOk},
  };
  for (const auto& c : cases) {
    // Packs both inputs into one number for the failure message: a button set with the value 3 and
    // the flag set would trace as 31.
    SCOPED_TRACE(static_cast<int>(c.buttons) * 10 + (c.secondButtonDefault ? 1 : 0));
    vor::MessageRequest request;
    request.text = QStringLiteral("Is the statement balance negative?");
    request.icon = MessageIcon::Question;
    request.buttons = c.buttons;
    request.secondButtonDefault = c.secondButtonDefault;
    // The key goes to the box itself and not to a chosen button, so the answer depends on which
    // button the presenter made the default.
    QTimer::singleShot(0, [] {
      if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_Return);
    });
    vor::MessageBoxPresenter presenter;
    EXPECT_EQ(c.answer, presenter.Show(request));
  }
}

// A number and the exact text expected for it; an empty text stands for a number the table does
// not hold.
struct TextCase {
  int number;
  const char* text;
};

TEST(StringTableTest, TextsStandAsTheProgramShowsThem) {
  const TextCase cases[] = {
      {vor::text::kConfirmCaption, "Confirm Action"},
      {vor::text::kBank, "Bank"},
      {vor::text::kCash, "Cash"},
      {vor::text::kNoCategory, "No Category"},
      {vor::text::kFileLockError, "File lock error - file in use"},
      {vor::text::kBackupBeforeExit,
       "A file backup is recommended before exiting\nOK to take a file backup now?"},
      {9204, "Category name is required"},
      {9011, "Backup &Bank File"},  // a menu text keeps its '&'
      {2628, "Print \"Dollars\" After Amount"},
      {9060, "Work with bank accounts"},  // a command's number carries its prompt
      {vor::text::kCategoryInformationTitle, "Category Information\nVORDOC\nOrvana Files"},
      {vor::text::kProgramTitle, "The Orvana"},
      {kMissingText, ""},
      {0, ""},
      {101, ""},  // the store's texts live in the store
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(c.text, LoadText(c.number).toStdString());
  }
}

// The fallback replaces a missing text and never one that was found. A null fallback is allowed
// and gives an empty string.
TEST(StringTableTest, FallbackShowsOnlyForAMissingNumber) {
  EXPECT_EQ("Confirm Action", LoadText(vor::text::kConfirmCaption, "other").toStdString());
  EXPECT_EQ("fallback", LoadText(kMissingText, "fallback").toStdString());
  EXPECT_TRUE(LoadText(kMissingText, nullptr).isEmpty());
}

// A title of several lines is cut at the first break, so "Category Information\nVORDOC\nOrvana
// Files" gives "Category Information". A text without a break comes back whole, and a missing
// number gives an empty title.
TEST(StringTableTest, TitleTextIsTheTemplateTextUpToItsFirstLineBreak) {
  EXPECT_EQ("Category Information", TitleText(vor::text::kCategoryInformationTitle).toStdString());
  EXPECT_EQ("Report Definition", TitleText(vor::text::kReportDefinitionTitle).toStdString());
  EXPECT_EQ("The Orvana", TitleText(vor::text::kProgramTitle).toStdString());
  EXPECT_TRUE(TitleText(kMissingText).isEmpty());
}

TEST(StringTableTest, HoldsOneNonEmptyTextPerNumberAndNoneOfTheStores) {
  // Below every valid number, so that the first entry passes the comparison even if its number is
  // 0.
  int previous = -1;
  for (const vor::TextEntry& entry : vor::StringTable()) {
    SCOPED_TRACE(entry.number);
    // Strictly ascending numbers prove the order and the absence of duplicates in one pass: 9204
    // followed by 9204 would fail.
    EXPECT_LT(previous, entry.number);
    // Both ends of the range 101 to 495 belong to the store, so an entry here with such a number
    // would give one number two homes.
    EXPECT_FALSE(entry.number >= 101 && entry.number <= 495);
    // An empty entry could not be told from a missing number, for which LoadText without a
    // fallback also returns an empty string.
    EXPECT_NE('\0', entry.text[0]);
    previous = entry.number;
  }
}

}  // namespace
