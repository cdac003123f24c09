// The input box: what it shows, how much it takes, and what OK and Cancel hand back.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "modal_helper.h"
#include "resources/strings.h"
#include "shell/input_box.h"
#include "shell/presenter.h"

namespace {

// The texts a statistics window shows when a total is set by hand.
constexpr int kAdjustCategoryStatistics = 9216;  // "Adjust Category Statistics"
constexpr int kEnterNewTotal = 9217;             // "Enter new total payment amount"
// A number the string table has no text for.
constexpr int kMissingText = 32000;

// Controls are looked up by object name, the letter c followed by the control id. The result is
// null when no QLineEdit carries that name.
QLineEdit* ValueField(QDialog& dialog) {
  return dialog.findChild<QLineEdit*>(QStringLiteral("c%1").arg(CInputBoxDialog::kValueId));
}

// The class is part of the search, so a control with the right name that is not a QPushButton also
// gives null.
QPushButton* Button(QDialog& dialog, int id) {
  return dialog.findChild<QPushButton*>(QStringLiteral("c%1").arg(id));
}

// A missing label gives a marker text instead of an empty one, because an empty prompt is a valid
// result in the row for a missing prompt text.
QString PromptText(QDialog& dialog) {
  const auto* prompt =
      dialog.findChild<QLabel*>(QStringLiteral("c%1").arg(CInputBoxDialog::kPromptId));
  return prompt ? prompt->text() : QStringLiteral("<no prompt control>");
}

// Replaces the field's text by typing, as a user would, and presses OK.
void TypeAndOk(QDialog& dialog, const QString& typed) {
  QLineEdit* field = ValueField(dialog);
  // QVERIFY returns from this helper alone. A missing field marks the test as failed, but the
  // calling test carries on after the helper.
  QVERIFY(field);
  field->selectAll();
  // The text goes in as single key events, so the field's own length limit decides what is kept:
  // of 16 characters typed with a maximum of 13, the first 12 remain.
  QTest::keyClicks(field, typed);
  QPushButton* ok = Button(dialog, CInputBoxDialog::kOkId);
  QVERIFY(ok);
  ok->click();
}

}  // namespace

// Qt Test runs the private slots as tests and takes the rows of each from the slot with the same
// name plus _data. The box blocks its caller, so most tests pass two callables to RunWithModal:
// one opens the box, the other acts on the open dialog and has to close it. Results travel through
// captured locals and are compared once the box has returned.
class InputBoxTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this after each test function and each data row, so a dialog left open is
  // reported against the test that left it.
  void cleanup() {
    const QStringList open = vortest::VisibleTopLevelWindows();
    QVERIFY2(open.isEmpty(), qPrintable(open.join(QStringLiteral(", "))));
  }

  // In these rows the field holds the smaller of the maximum and 40, less one: 13 gives 12
  // characters, 40 and 60 both give 39, and 2 gives 1.
  void FieldTakesOneCharacterLessThanMaximumLength_data() {
    QTest::addColumn<int>("maximumLength");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("handedBack");
    QTest::newRow("amount field of 13") << 13 << "1234567890123456"
                                        << "123456789012";
    QTest::newRow("exactly the limit") << 13 << "123456789012"
                                       << "123456789012";
    QTest::newRow("shorter than the limit") << 13 << "12.50"
                                            << "12.50";
    QTest::newRow("cap of 40") << 40 << QString(45, u'x') << QString(39, u'x');
    // The 45 typed characters would fit a maximum of 60, so the 39 that come back show that the
    // cap wins over a larger maximum.
    QTest::newRow("above the cap") << 60 << QString(45, u'y') << QString(39, u'y');
    QTest::newRow("one character") << 2 << "30"
                                   << "3";
  }
  void FieldTakesOneCharacterLessThanMaximumLength() {
    QFETCH(int, maximumLength);
    QFETCH(QString, typed);
    QFETCH(QString, handedBack);
    QString value;
    int answer = 0;
    QVERIFY(vortest::RunWithModal(
        [&] {
          answer =
              InputBox(nullptr, kAdjustCategoryStatistics, kEnterNewTotal, &value, maximumLength);
        },
        [&](QDialog& dialog) { TypeAndOk(dialog, typed); }));
    QCOMPARE(answer, vor::kAnswerOk);
    QCOMPARE(value, handedBack);
  }

  // The starting value is cut by the same rule as typed text: 16 characters with a maximum of 13
  // are shown as the first 12.
  void OpensShowingTheCallersValue_data() {
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("maximumLength");
    QTest::addColumn<QString>("shown");
    QTest::newRow("current total") << "1,234.56" << 13 << "1,234.56";
    QTest::newRow("empty") << "" << 13 << "";
    QTest::newRow("longer than the field") << "1234567890123456" << 13 << "123456789012";
  }
  void OpensShowingTheCallersValue() {
    QFETCH(QString, initial);
    QFETCH(int, maximumLength);
    QFETCH(QString, shown);
    QString value = initial;
    // The expected text of one row is empty, so the marker keeps a dialog that did not open from
    // passing as an empty field.
    QString seen = QStringLiteral("<not opened>");
    int answer = 0;
    QVERIFY(vortest::RunWithModal(
        [&] {
          answer =
              InputBox(nullptr, kAdjustCategoryStatistics, kEnterNewTotal, &value, maximumLength);
        },
        [&](QDialog& dialog) {
          QLineEdit* field = ValueField(dialog);
          QVERIFY(field);
          seen = field->text();
          Button(dialog, CInputBoxDialog::kOkId)->click();
        }));
    QCOMPARE(seen, shown);
    QCOMPARE(answer, vor::kAnswerOk);
    // OK hands back what the field holds, so a starting value that was too long comes back
    // shortened even though nothing was typed.
    QCOMPARE(value, shown);
  }

  void EnterInTheFieldIsOk() {
    QString value = QStringLiteral("30");
    int answer = 0;
    QVERIFY(vortest::RunWithModal(
        [&] { answer = InputBox(nullptr, kAdjustCategoryStatistics, kEnterNewTotal, &value, 5); },
        [&](QDialog& dialog) {
          QLineEdit* field = ValueField(dialog);
          QVERIFY(field);
          field->selectAll();
          QTest::keyClicks(field, QStringLiteral("45"));
          // The key goes to the field and not to the button. It counts as OK because the dialog
          // passes Return on to its default button.
          QTest::keyClick(field, Qt::Key_Return);
        }));
    QCOMPARE(answer, vor::kAnswerOk);
    QCOMPARE(value, QStringLiteral("45"));
  }

  void CancelLeavesTheCallersValue_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel button") << "button";
    QTest::newRow("Escape key") << "escape";
    QTest::newRow("close box") << "close";
  }
  // The field is changed to 99 before each way out, so an unchanged caller value proves that the
  // edit was dropped and not merely that no edit was made.
  void CancelLeavesTheCallersValue() {
    QFETCH(QString, how);
    QString value = QStringLiteral("1,234.56");
    int answer = 0;
    QVERIFY(vortest::RunWithModal(
        [&] { answer = InputBox(nullptr, kAdjustCategoryStatistics, kEnterNewTotal, &value, 13); },
        [&](QDialog& dialog) {
          QLineEdit* field = ValueField(dialog);
          QVERIFY(field);
          field->selectAll();
          QTest::keyClicks(field, QStringLiteral("99"));
          if (how == QLatin1String("button")) {
            Button(dialog, CInputBoxDialog::kCancelId)->click();
          } else if (how == QLatin1String("escape")) {
            QTest::keyClick(field, Qt::Key_Escape);
          } else {
            // QDialog treats closing a visible dialog as a reject, which is why this branch
            // expects the same answer as the Cancel button.
            dialog.close();
          }
        }));
    QCOMPARE(answer, vor::kAnswerCancel);
    QCOMPARE(value, QStringLiteral("1,234.56"));
  }

  // The callers show the box again after an entry that does not parse; the user then sees what
  // was typed, not the original value.
  void ShowingAgainShowsTheLastEntry() {
    // The same variable serves both calls: the first OK stores the entry in it and the second box
    // opens from it. The box itself accepts text that is not a number, such as 12x.50.
    QString value = QStringLiteral("100.00");
    QVERIFY(vortest::RunWithModal(
        [&] { InputBox(nullptr, kAdjustCategoryStatistics, kEnterNewTotal, &value, 13); },
        [&](QDialog& dialog) { TypeAndOk(dialog, QStringLiteral("12x.50")); }));
    QString seen;
    QVERIFY(vortest::RunWithModal(
        [&] { InputBox(nullptr, kAdjustCategoryStatistics, kEnterNewTotal, &value, 13); },
        [&](QDialog& dialog) {
          seen = ValueField(dialog)->text();
          Button(dialog, CInputBoxDialog::kCancelId)->click();
        }));
    QCOMPARE(seen, QStringLiteral("12x.50"));
  }

  void CaptionAndPromptComeFromTheTextNumbers_data() {
    QTest::addColumn<int>("captionNumber");
    QTest::addColumn<int>("promptNumber");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("both in the table")
        << kAdjustCategoryStatistics << kEnterNewTotal << "Adjust Category Statistics"
        << "Enter new total payment amount";
    // A number without a text leaves that one part of the box empty; the box still opens and the
    // other part keeps its text.
    QTest::newRow("caption missing") << kMissingText << kEnterNewTotal << ""
                                     << "Enter new total payment amount";
    QTest::newRow("prompt missing")
        << kAdjustCategoryStatistics << kMissingText << "Adjust Category Statistics"
        << "";
  }
  void CaptionAndPromptComeFromTheTextNumbers() {
    // The rows for missing texts rest on this number staying unused. If the table gains a text for
    // it, this check says so before the comparisons fail for an unclear reason.
    QVERIFY2(LoadText(kMissingText).isEmpty(), "the missing text number has a text");
    QFETCH(int, captionNumber);
    QFETCH(int, promptNumber);
    QFETCH(QString, caption);
    QFETCH(QString, prompt);
    QString value;
    QString seenPrompt = QStringLiteral("<not opened>");
    // The script has to exist before the box opens, since the call that opens it does not return
    // until the dialog is closed. It is used directly here because the title is asked of it
    // afterwards.
    vortest::ModalScript script([&](QDialog& dialog) {
      seenPrompt = PromptText(dialog);
      dialog.reject();
    });
    InputBox(nullptr, captionNumber, promptNumber, &value, 13);
    QVERIFY(script.Ran());
    QCOMPARE(script.DialogTitle(), caption);
    QCOMPARE(seenPrompt, prompt);
  }

  void TitledBoxTakesItsCaptionAsText() {
    QString value = QStringLiteral("01/01/1993");
    QString seenPrompt;
    vortest::ModalScript script([&](QDialog& dialog) {
      seenPrompt = PromptText(dialog);
      TypeAndOk(dialog, QStringLiteral("12/31/1993"));
    });
    // A maximum of 11 leaves room for 10 characters, exactly the length of a date such as
    // 12/31/1993. The caption comes last and as text, while the prompt is still a text number.
    const int answer = InputBoxTitled(nullptr, kEnterNewTotal, &value, 11,
                                      QStringLiteral("Monthly Payments Report"));
    QVERIFY(script.Ran());
    QCOMPARE(script.DialogTitle(), QStringLiteral("Monthly Payments Report"));
    QCOMPARE(seenPrompt, QStringLiteral("Enter new total payment amount"));
    QCOMPARE(answer, vor::kAnswerOk);
    QCOMPARE(value, QStringLiteral("12/31/1993"));
  }

  void BoxIsOwnedByTheCallersWindow() {
    QWidget owner;
    owner.setObjectName(QStringLiteral("owner"));
    QString value;
    QWidget* parent = nullptr;
    QVERIFY(vortest::RunWithModal(
        [&] { InputBox(&owner, kAdjustCategoryStatistics, kEnterNewTotal, &value, 13); },
        [&](QDialog& dialog) {
          // The parent is noted while the dialog is open and compared by address once the box has
          // returned.
          parent = dialog.parentWidget();
          dialog.reject();
        }));
    QCOMPARE(parent, &owner);
  }

  void DialogStartsWithItsDefaultCaption() {
    // The dialog is built without being shown and without a caption being set, so the title is the
    // one it gives itself.
    CInputBoxDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Input Box"));
  }

  void ControlsCarryTheirIdsAndAccessibleNames() {
    CInputBoxDialog dialog;
    // One call sets both the visible label and the field's accessible name; the two are checked
    // separately below.
    dialog.SetPrompt(QStringLiteral("Enter new total payment amount"));
    QLineEdit* field = ValueField(dialog);
    QVERIFY(field);
    QCOMPARE(field->accessibleName(), QStringLiteral("Enter new total payment amount"));
    QPushButton* ok = Button(dialog, CInputBoxDialog::kOkId);
    QPushButton* cancel = Button(dialog, CInputBoxDialog::kCancelId);
    QVERIFY(ok);
    QVERIFY(cancel);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(ok->accessibleName(), QStringLiteral("OK"));
    // Return in the field works as OK through this default mark.
    QVERIFY(ok->isDefault());
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    QCOMPARE(cancel->accessibleName(), QStringLiteral("Cancel"));
    QCOMPARE(PromptText(dialog), QStringLiteral("Enter new total payment amount"));
  }
};

// The macro supplies main with a QApplication, which the widgets need. The moc file is included
// after it because the test class is declared in a source file and not in a header.
QTEST_MAIN(InputBoxTest)
#include "input_box_gui_test.moc"
