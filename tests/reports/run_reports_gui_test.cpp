// Window tests of Run Reports (CVor41Form) against a fake report engine that records every call:
// the calls and their arguments for a run to the window and to the printer, the values asked for
// and the questions on a report's needs, every failure message with the engine's error text, the
// engine library missing or incomplete, Clear Fields, navigation, the report list of the user's
// rights and the View command that opens the window.
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "../masters/masters_test_support.h"
#include "fake_engine.h"
#include "reports/report_windows.h"
#include "reports/run_reports.h"
#include "reports/run_reports_ids.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "shell/main_frame.h"
#include "shell/record_text.h"

using namespace masterstest;
using namespace vor::runreports;

namespace {

// Each test starts a store, usually writes report definitions into it, opens the window, works it
// as a user would and compares the messages and the engine's recorded calls with what is expected.
// Value boxes open while the click on OK is still being handled, so the scripts that answer them
// are set up before the click, in the order the boxes come. The engine's state outlives a test and
// is therefore reset around each one. Today is fixed, which makes the proposed dates predictable.
const QDate kToday(2027, 3, 15);

// Without a description the report gets its name plus " report", so "Budget" is described as
// "Budget report"; several tests compare that text.
ReportRecord Report(const QString& name, const QString& fileName, const QString& formulas,
                    int16_t accessRequired, const QString& description = QString()) {
  // The braces zero whatever is not set below.
  ReportRecord report{};
  ToRecordText(name, report.name);
  ToRecordText(fileName, report.fileName);
  ToRecordText(description.isEmpty() ? name + QStringLiteral(" report") : description,
               report.description);
  ToRecordText(formulas, report.formulas);
  report.accessRequired = accessRequired;
  report.changeCount = 1;
  return report;
}

// Carries just the sender and the report's name, not what changed, so the tests store an addition
// or a change before they broadcast it.
CVorDocRptHint ReportHint(const QString& name) {
  CVorDocRptHint hint;
  hint.sender = 44;
  ToRecordText(name, hint.name);
  return hint;
}

// What a value box showed: its caption, its prompt and the text it proposed.
struct Asked {
  QString caption;
  QString prompt;
  QString proposed;
};

// Types text into the open input box and presses OK, noting what the box showed.
vortest::ModalScript::Action TypeDate(const QString& text, std::vector<Asked>* asked) {
  // The text is copied into the action but asked is kept as a pointer, so the vector must live
  // until the box has been answered.
  return [text, asked](QDialog& box) {
    auto* value = box.findChild<QLineEdit*>(QStringLiteral("c8102"));
    // Inside the lambda a failed check leaves only the lambda, not the test: the box is then left
    // without an answer from this script.
    QVERIFY(value);
    // Noted before any typing, so that the third part is the box's own proposal and not the text
    // typed here.
    asked->push_back({box.windowTitle(), box.findChild<QLabel*>(QStringLiteral("c8101"))->text(),
                      value->text()});
    // Makes the typing replace the proposed text instead of adding to it.
    value->selectAll();
    QTest::keyClicks(value, text);
    QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("c1")), Qt::LeftButton);
  };
}

// Picks an entry of the open list box and presses OK, noting what the box showed.
vortest::ModalScript::Action Choose(const QString& entry, std::vector<Asked>* asked) {
  // Works as TypeDate does, with the list box's own control names; the entry picked before the
  // script acts counts as the proposal.
  return [entry, asked](QDialog& box) {
    auto* choices = box.findChild<QComboBox*>(QStringLiteral("c8202"));
    QVERIFY(choices);
    asked->push_back({box.windowTitle(), box.findChild<QLabel*>(QStringLiteral("c8201"))->text(),
                      choices->currentText()});
    // The whole entry must match, capitals included; otherwise findText gives -1 and the check
    // below names the entry that is not there.
    const int index = choices->findText(entry);
    QVERIFY2(index >= 0, qPrintable(entry));
    choices->setCurrentIndex(index);
    QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("c1")), Qt::LeftButton);
  };
}

// Notes nothing, so a cancelled box does not count in a test's asked vector.
vortest::ModalScript::Action Cancel() {
  return [](QDialog& box) {
    QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("c2")), Qt::LeftButton);
  };
}

}  // namespace

// QObject has to come first among the bases, as Qt's moc requires. One object serves all the
// tests, so engine_ is loaded once, while the store and the window belong to the single test.
class RunReportsTest : public QObject, public WindowTest<CVor41Form> {
  Q_OBJECT

 private:
  // Keeps the library and its recorded calls in memory for the whole run. That is why a test can
  // still read the log after its window, and the window's own hold on the library, are gone.
  FakeEngine engine_{FAKE_ENGINE_PATH};

  // The store with the given engine library named by the settings (and more settings).
  [[nodiscard]] bool Start(const QString& enginePath = QStringLiteral(FAKE_ENGINE_PATH),
                           std::map<QString, QString> settings = {}) {
    // Written last, so the enginePath argument wins over a ReportEngine entry in the settings
    // passed in.
    settings[QStringLiteral("ReportEngine")] = enginePath;
    return StartStore({.today = kToday, .settings = settings});
  }

  // Builds paths in the store's folder, where the tests expect both the data files and the
  // layouts.
  QString Data(const QString& name) const { return store_->path() + QLatin1Char('/') + name; }

  QComboBox* List() { return Control<QComboBox>(kReportNameId); }
  QString Description() { return Control<QPlainTextEdit>(kDescriptionId)->toPlainText(); }
  QRadioButton* Radio(int id) { return Control<QRadioButton>(id); }

  // The engine's calls that follow the opening of the engine and the job's opening call.
  QStringList JobCalls() const {
    QStringList calls = engine_.Calls();
    // Gives an empty list when no job was opened, so a comparison with expected calls then fails
    // instead of reading past the end.
    while (!calls.isEmpty() && !calls.first().startsWith(QLatin1String("PEOpenPrintJob"))) {
      calls.removeFirst();
    }
    return calls;
  }

  // The bodies of the boxes shown so far.
  QStringList Bodies() const {
    QStringList bodies;
    for (const vor::MessageRequest& request : presenter_->Requests()) bodies << request.text;
    return bodies;
  }

 private slots:
  // Checks that all five controls were found, since Reset and the others call their pointers
  // without looking. When this fails, Qt Test runs none of the tests.
  void initTestCase() { QVERIFY2(engine_.ok(), FAKE_ENGINE_PATH); }

  // Runs before each test and each data row, so failing names, files and calls never carry over
  // from one row to the next.
  void init() { engine_.Reset(); }

  void cleanup() {
    // Qt Test calls cleanup after a failed test too, so the store is stopped in that case as well.
    // The reset comes afterwards and also drops calls the engine receives during the stop.
    QCOMPARE(StopStore(), QStringList());
    engine_.Reset();
  }

  // Follows one run from the boxes to the engine and then a second in the same window. The four
  // words with their blanks take 7+1+7+1+6+1+7 = 30 characters, which fills the field; STARTDATE
  // would bring it to 40.
  void runToTheWindowAsksTheValuesAndCallsTheEngineInOrder() {
    QVERIFY(Start());
    QVERIFY(Write(Category(QStringLiteral("Utilities"))));
    QVERIFY(Write(NewCompany(QStringLiteral("Acme Power"))));
    QVERIFY(Write(MakeBank(3, "First National")));
    // The values are asked in the order of the words; they are set in the engine's order. (The
    // field holds 30 characters: four of the five words.)
    QVERIFY(Write(Report(QStringLiteral("Budget"), QStringLiteral("BUDGET"),
                         QStringLiteral("VENNAME ENDDATE BANKNO CATNAME"), 0)));
    // One name has a folder and capitals, the other neither. Both must end up as a capital .DAT
    // name in the store's folder: "hst0300.db" becomes HST0300.DAT there.
    engine_.SetFiles({QStringLiteral("C:\\DATA\\CAT0300.DB"), QStringLiteral("hst0300.db")});
    OpenWindow();
    QCOMPARE(Entries(List()), QStringList{QStringLiteral("Budget")});
    QCOMPARE(Description(), QStringLiteral("Budget report"));
    QVERIFY(Radio(kOutputWindowId)->isChecked());
    QVERIFY(!Radio(kOutputPrinterId)->isChecked());
    QVERIFY(window_->engineLoaded());

    // The engine's preview, a window of the report's name, comes to the front when the run ends.
    auto preview = std::make_unique<QWidget>();
    preview->setWindowTitle(QStringLiteral("Budget"));
    preview->show();
    // Takes the focus back from the preview. If the preview were still active before the run, the
    // check after it would pass without the window doing anything.
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));

    // Collects what all four boxes showed, in the order they opened.
    std::vector<Asked> asked;
    // The scripts are created in the order of the formula words, VENNAME first, because each one
    // answers the next box that opens.
    vortest::ModalScript company(Choose(QStringLiteral("Acme Power"), &asked));
    // The year is typed with two digits on purpose; the call expected below has 2027, so 27 must
    // be read as that year.
    vortest::ModalScript end(TypeDate(QStringLiteral("3/31/27"), &asked));
    // The list shows number and name together, while the formula gets the number alone: "3-First
    // National" is passed on as 3.
    vortest::ModalScript bank(Choose(QStringLiteral("3-First National"), &asked));
    vortest::ModalScript category(Choose(QStringLiteral("Utilities"), &asked));
    ClickOk();
    // Shows that the last box came up; the count of four below confirms the three before it.
    QVERIFY(category.Ran());
    QCOMPARE(Messages(), std::vector<int>{});

    // Compared letter for letter with what the boxes show, so these texts and the window's can
    // only be changed together.
    const QStringList prompts = {QStringLiteral("Select company for report"),
                                 QStringLiteral("Enter ending date fo report"),
                                 QStringLiteral("Select bank account for report"),
                                 QStringLiteral("Select category for report")};
    QCOMPARE(asked.size(), size_t{4});
    for (size_t i = 0; i < asked.size(); ++i) {
      QCOMPARE(asked[i].caption, QStringLiteral("Budget"));
      QCOMPARE(asked[i].prompt, prompts[static_cast<int>(i)]);
    }
    QCOMPARE(asked[1].proposed, QStringLiteral("03/15/2027"));  // today

    // The file names are stored first and so get handles 1 and 2. The formulas come as ENDDATE,
    // CATNAME, VENNAME, BANKNO, not in the order asked. A date is written Date(2027,3,31), a name
    // stands in quotes and the bank number stands bare. The job is closed after the start call.
    const QStringList expected = {
        QStringLiteral("PEOpenEngine()"),
        QStringLiteral("PEOpenPrintJob(%1)").arg(Data(QStringLiteral("BUDGET.RPT"))),
        QStringLiteral("PEOutputToWindow(7,Budget,32768,32768,32768,32768,0,null)"),
        QStringLiteral("PEGetNFiles(7)"),
        QStringLiteral("PEGetNthFileName(7,0)"),
        QStringLiteral("PEGetHandleString(1,99)"),
        QStringLiteral("PESetNthFileName(7,0,%1)").arg(Data(QStringLiteral("CAT0300.DAT"))),
        QStringLiteral("PEGetNthFileName(7,1)"),
        QStringLiteral("PEGetHandleString(2,99)"),
        QStringLiteral("PESetNthFileName(7,1,%1)").arg(Data(QStringLiteral("HST0300.DAT"))),
        QStringLiteral("PESetFormula(7,ENDDATE,Date(2027,3,31))"),
        QStringLiteral("PESetFormula(7,CATNAME,\"Utilities\")"),
        QStringLiteral("PESetFormula(7,VENNAME,\"Acme Power\")"),
        QStringLiteral("PESetFormula(7,BANKNO,3)"),
        QStringLiteral("PEStartPrintJob(7,1)"),
        QStringLiteral("PEClosePrintJob(7)")};
    // Compares the whole log, so an extra call, a missing one or a change of order fails the test.
    QCOMPARE(engine_.Calls(), expected);
    // Waits, because a change of the active window reaches the application through its event loop
    // and may come after the click has returned.
    QTRY_COMPARE(QApplication::activeWindow(), preview.get());
    preview.reset();

    // The engine stays open for the window's next run and is closed with the window.
    engine_.Reset();
    // Asks everything again: the values of the first run are not kept as answers. These entries
    // are added to asked too, but nothing compares them.
    vortest::ModalScript company2(Choose(QStringLiteral("Acme Power"), &asked));
    vortest::ModalScript end2(TypeDate(QStringLiteral("3/31/2027"), &asked));
    vortest::ModalScript bank2(Choose(QStringLiteral("3-First National"), &asked));
    vortest::ModalScript category2(Choose(QStringLiteral("Utilities"), &asked));
    ClickOk();
    QVERIFY(category2.Ran());
    // The reset emptied the log but did not tell the window anything, so a second PEOpenEngine
    // would show that the window had closed the engine or forgotten that it was open.
    QVERIFY(!engine_.Calls().contains(QStringLiteral("PEOpenEngine()")));
    QCOMPARE(engine_.Calls().last(), QStringLiteral("PEClosePrintJob(7)"));
    engine_.Reset();
    // Destroying the window must lead to exactly one call, the closing of the engine; the job was
    // already closed at the end of the run.
    window_.reset();
    QCOMPARE(engine_.Calls(), QStringList{QStringLiteral("PECloseEngine()")});
  }

  // A relative report folder lies in the folder the program runs in.
  void runToThePrinterUsesTheReportFolderAndThePrinterChosen() {
    QVERIFY(Start(QStringLiteral(FAKE_ENGINE_PATH),
                  {{QStringLiteral("ReportDir"), QStringLiteral("layouts")}}));
    QVERIFY(Write(Report(QStringLiteral("Companies"), QStringLiteral("COMPANY"), QString(), 1)));
    engine_.SetFiles({QStringLiteral("VEN0300.DB")});
    OpenWindow();
    const QString pdf = store_->filePath(QStringLiteral("report.pdf"));
    // Fills in the print dialog's file name, which sends the output to a PDF file, so the test
    // needs no real printer.
    vortest::ModalScript printer([pdf](QDialog& dialog) {
      auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
      QVERIFY(fileName);
      fileName->setText(pdf);
      dialog.accept();
    });
    // The printer is chosen before the run; the run itself must take over that choice without
    // opening the dialog again.
    window_->onCommand(kPrinterSetupCommand);
    QVERIFY(printer.Ran());

    // A click on the radio's mark (a radio takes clicks on its mark and its words only).
    QRadioButton* printerRadio = Radio(kOutputPrinterId);
    QTest::mouseClick(printerRadio, Qt::LeftButton, {}, QPoint(6, printerRadio->height() / 2));
    QVERIFY(Radio(kOutputPrinterId)->isChecked());
    // An empty formulas text asks nothing: the report prints at once.
    ClickOk();
    QCOMPARE(Messages(), std::vector<int>{});
    // The chosen printer reaches the engine as driver PDF, the file's path as the printer and FILE
    // as the port, after the data files are set and just before the start. Both the layout in
    // "layouts" and the data file are expected under the store's folder.
    const QStringList expected = {
        QStringLiteral("PEOpenPrintJob(%1)").arg(Data(QStringLiteral("layouts/COMPANY.RPT"))),
        QStringLiteral("PEOutputToPrinter(7,1)"),
        QStringLiteral("PEGetNFiles(7)"),
        QStringLiteral("PEGetNthFileName(7,0)"),
        QStringLiteral("PEGetHandleString(1,99)"),
        QStringLiteral("PESetNthFileName(7,0,%1)").arg(Data(QStringLiteral("VEN0300.DAT"))),
        QStringLiteral("PESelectPrinter(7,PDF,%1,FILE,null)").arg(pdf),
        QStringLiteral("PEStartPrintJob(7,1)"),
        QStringLiteral("PEClosePrintJob(7)")};
    // Compares from PEOpenPrintJob on, so the opening of the engine is left out here.
    QCOMPARE(JobCalls(), expected);
  }

  // Each row cancels one box, after as many answered boxes as its number says, so the first box
  // and a later one are both covered, for dates and for lists.
  void cancelInAValueBoxRunsNothing_data() {
    QTest::addColumn<QString>("formulas");
    QTest::addColumn<int>("answered");  // boxes answered before the one cancelled
    QTest::newRow("second of two dates") << QStringLiteral("STARTDATE ENDDATE") << 1;
    QTest::newRow("first date") << QStringLiteral("STARTDATE ENDDATE") << 0;
    QTest::newRow("category list") << QStringLiteral("CATNAME") << 0;
    QTest::newRow("bank list after a date") << QStringLiteral("ENDDATE BANKNO") << 1;
  }

  // Holds the window to asking for every value before it touches the engine: one cancelled box
  // must leave the log empty, without even PEOpenEngine.
  void cancelInAValueBoxRunsNothing() {
    QFETCH(QString, formulas);
    QFETCH(int, answered);
    QVERIFY(Start());
    QVERIFY(Write(Report(QStringLiteral("Register"), QStringLiteral("REGISTER"), formulas, 3)));
    OpenWindow();
    std::vector<Asked> asked;
    // The number of scripts depends on the row. They are held by pointer so that they stay in
    // place while the vector grows, and they must all live until the click is over.
    std::vector<std::unique_ptr<vortest::ModalScript>> scripts;
    for (int i = 0; i < answered; ++i) {
      // Presses OK without typing and so accepts the proposed date; only the number of entries in
      // asked matters here.
      scripts.push_back(std::make_unique<vortest::ModalScript>([&asked](QDialog& box) {
        asked.push_back({box.windowTitle(), {}, {}});
        QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("c1")), Qt::LeftButton);
      }));
    }
    // Comes last because it has to meet the box after the answered ones: in "second of two dates"
    // one OK is followed by this Cancel.
    scripts.push_back(std::make_unique<vortest::ModalScript>(Cancel()));
    ClickOk();
    QVERIFY(scripts.back()->Ran());
    QCOMPARE(static_cast<int>(asked.size()), answered);
    // Cancelling is no error, so the window shows no message either.
    QCOMPARE(Messages(), std::vector<int>{});
    QCOMPARE(engine_.Calls(), QStringList());
  }

  // Both dates go through the same steps but have their own error, prompt and proposal.
  void anInvalidDateIsAskedAgain_data() {
    QTest::addColumn<QString>("formulas");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("formula");
    // Going back 60 days from 15 March 2027 takes 15 days to 28 February, 28 more to 31 January
    // and the last 17 to 14 January.
    QTest::newRow("starting date") << QStringLiteral("STARTDATE") << kTextStartDateInvalid
                                   << QStringLiteral("Enter starting date for report")
                                   << QStringLiteral("01/14/2027")  // 60 days before today
                                   << QStringLiteral("PESetFormula(7,STARTDATE,Date(2026,12,1))");
    QTest::newRow("ending date") << QStringLiteral("ENDDATE") << kTextEndDateInvalid
                                 << QStringLiteral("Enter ending date fo report")
                                 << QStringLiteral("03/15/2027")  // today
                                 << QStringLiteral("PESetFormula(7,ENDDATE,Date(2026,12,1))");
  }

  // A bad date must bring its message and then the same box again, without ending the run.
  void anInvalidDateIsAskedAgain() {
    QFETCH(QString, formulas);
    QFETCH(int, error);
    QFETCH(QString, prompt);
    QFETCH(QString, proposed);
    QFETCH(QString, formula);
    QVERIFY(Start());
    QVERIFY(Write(Report(QStringLiteral("Register"), QStringLiteral("REGISTER"), formulas, 3)));
    OpenWindow();
    std::vector<Asked> asked;
    // Neither the month 13 nor the day 45 exists, so the text cannot pass in either order of day
    // and month.
    vortest::ModalScript bad(TypeDate(QStringLiteral("13/45/2027"), &asked));
    // Reads month first: the formula expected is Date(2026,12,1), not 12 January.
    vortest::ModalScript good(TypeDate(QStringLiteral("12/1/2026"), &asked));
    ClickOk();
    // This script can only run if a second box opened after the error.
    QVERIFY(good.Ran());
    // Exactly one message: the second, valid date must not bring another.
    QCOMPARE(Messages(), std::vector<int>{error});
    QCOMPARE(asked.at(0).caption, QStringLiteral("Register"));
    QCOMPARE(asked.at(0).prompt, prompt);
    QCOMPARE(asked.at(0).proposed, proposed);
    // The box shows the user's last entry again.
    QCOMPARE(asked.at(1).proposed, QStringLiteral("13/45/2027"));
    // Looks for the one formula only; the full order of the calls is checked in the test of a run
    // to the window.
    QVERIFY(engine_.Calls().contains(formula));
    QCOMPARE(engine_.Calls().last(), QStringLiteral("PEClosePrintJob(7)"));
  }

  // The formulas are split at blanks and not at commas, so this text holds the two words PERIOD
  // and "ENDDATE,BANKNO". No script is set up, since no box may open.
  void anUnknownFormulaWordIsPassedOver() {
    QVERIFY(Start());
    QVERIFY(Write(Report(QStringLiteral("Register"), QStringLiteral("REGISTER"),
                         QStringLiteral("PERIOD ENDDATE,BANKNO"), 3)));
    OpenWindow();
    // Neither word is one of the five (a comma joins the second into one word): nothing is asked.
    ClickOk();
    QCOMPARE(Messages(), std::vector<int>{});
    // An unknown word must not reach the engine as a formula either.
    for (const QString& call : engine_.Calls())
      QVERIFY2(!call.startsWith("PESetFormula"), qPrintable(call));
    // The job was opened and closed, so the unknown words did not stop the report.
    QCOMPARE(engine_.Calls().last(), QStringLiteral("PEClosePrintJob(7)"));
  }

  // The needs are read from the report's description. The rows cover capitals and small letters,
  // each word alone, both together and neither.
  void theReportsNeedsAreAskedFirst_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<std::vector<int>>("messages");
    QTest::addColumn<bool>("runs");
    const int ok = vor::kAnswerOk;
    const int cancel = vor::kAnswerCancel;
    // Shows that the word is found whatever its capitals and wherever it stands in the text.
    QTest::newRow("summarize in lower case, OK")
        << QStringLiteral("Run after you summarize categories") << QList<int>{ok}
        << std::vector<int>{kTextNeedsSummarize} << true;
    QTest::newRow("summarize, Cancel") << QStringLiteral("Needs SUMMARIZE") << QList<int>{cancel}
                                       << std::vector<int>{kTextNeedsSummarize} << false;
    QTest::newRow("landscape, OK") << QStringLiteral("Wide: Landscape paper") << QList<int>{ok}
                                   << std::vector<int>{kTextNeedsLandscape} << true;
    // The description names summarize first, yet landscape is asked first: the order of the
    // questions does not follow the text.
    QTest::newRow("both, landscape first")
        << QStringLiteral("summarize; landscape") << QList<int>{ok, ok}
        << std::vector<int>{kTextNeedsLandscape, kTextNeedsSummarize} << true;
    // One answer is enough, because a Cancel at the first question must keep the second from being
    // asked.
    QTest::newRow("both, landscape cancelled")
        << QStringLiteral("summarize; landscape") << QList<int>{cancel}
        << std::vector<int>{kTextNeedsLandscape} << false;
    QTest::newRow("neither") << QStringLiteral("Plain list") << QList<int>{} << std::vector<int>{}
                             << true;
  }

  void theReportsNeedsAreAskedFirst() {
    QFETCH(QString, description);
    QFETCH(QList<int>, answers);
    QFETCH(std::vector<int>, messages);
    QFETCH(bool, runs);
    QVERIFY(Start());
    // Has no formulas, so no value box can come between the questions and the run.
    QVERIFY(Write(
        Report(QStringLiteral("Budget"), QStringLiteral("BUDGET"), QString(), 0, description)));
    OpenWindow();
    // The answers are lined up before the click, since the questions come while it is being
    // handled, and are used in that order.
    for (int answer : answers) presenter_->Answer(answer);
    ClickOk();
    QCOMPARE(Messages(), messages);
    // An empty log stands for a report that was not run, so a Cancel must come before the engine
    // is even opened.
    QCOMPARE(engine_.Calls().isEmpty(), !runs);
  }

  // Goes through the steps of a run one failure at a time. A failing PEGetNFiles answers 0, so
  // that row also stands for a layout without data files.
  void everyEngineFailureIsShownAndTheJobClosed_data() {
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("message");
    QTest::addColumn<bool>("jobOpened");  // the job is closed after the failure, with the detail
    const QStringList one = {QStringLiteral("BNK0300.DB")};
    const QString layout = QStringLiteral("BANKS");
    // No job exists yet in this row and the next, so there is nothing to close and no engine text
    // is added to the message.
    QTest::newRow("engine open") << "PEOpenEngine" << one << layout << kTextEngineOpenError
                                 << false;
    QTest::newRow("job open") << "PEOpenPrintJob" << one << layout << kTextOpenJobError << false;
    QTest::newRow("output") << "PEOutputToWindow" << one << layout << kTextOutputError << true;
    QTest::newRow("no files") << "PEGetNFiles" << one << layout << kTextFilePathError << true;
    QTest::newRow("file name") << "PEGetNthFileName" << one << layout << kTextFilePathError << true;
    QTest::newRow("file set") << "PESetNthFileName" << one << layout << kTextFilePathError << true;
    QTest::newRow("formula") << "PESetFormula" << one << layout << kTextFormulaError << true;
    QTest::newRow("start") << "PEStartPrintJob" << one << layout << kTextStartJobError << true;
    // No function fails here. The first file is known and the second is not, so the window itself
    // has to stop the run, with the job already open.
    QTest::newRow("unknown data file")
        << QString() << QStringList{QStringLiteral("BNK0300.DB"), QStringLiteral("PAYROLL.DB")}
        << layout << kTextUnknownFile << true;
    // The name would lead out of the report folder, so the window refuses it before a job is
    // opened.
    QTest::newRow("layout name out of the folder")
        << QString() << one << QStringLiteral("../BANKS") << kTextLayoutNameInvalid << false;
  }

  void everyEngineFailureIsShownAndTheJobClosed() {
    QFETCH(QString, failing);
    QFETCH(QStringList, files);
    QFETCH(QString, fileName);
    QFETCH(int, message);
    QFETCH(bool, jobOpened);
    QVERIFY(Start());
    // ENDDATE is there for every row so that PESetFormula gets called; the row that makes it fail
    // depends on that.
    QVERIFY(Write(Report(QStringLiteral("Banks"), fileName, QStringLiteral("ENDDATE"), 2)));
    engine_.SetFiles(files);
    // Set for every row, also for those without an open job, which proves that their message
    // leaves the text out.
    engine_.SetErrorText(QStringLiteral("Layout line 4 is damaged"));
    // The rows with an empty name make nothing fail; there the file list or the layout name causes
    // the stop.
    if (!failing.isEmpty()) engine_.Fail(failing.toUtf8().constData());
    OpenWindow();
    vortest::ModalScript date([](QDialog& box) {
      QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("c1")), Qt::LeftButton);
    });
    ClickOk();
    // Holds in every row, so the date is asked before the engine and the layout name are tried.
    QVERIFY(date.Ran());
    // Two messages for each failure: first the cause, then the one that the report was not run.
    QCOMPARE(Messages(), (std::vector<int>{message, kTextReportNotRun}));
    for (const vor::MessageRequest& box : presenter_->Requests()) {
      QCOMPARE(box.caption, QStringLiteral("General Error"));
    }
    const QStringList calls = engine_.Calls();
    // No failure before the start may let the job start; the start call appears only in the row
    // where that call itself fails.
    QVERIFY(!calls.contains(QStringLiteral("PEStartPrintJob(7,1)")) ||
            failing == "PEStartPrintJob");
    if (jobOpened) {
      // The engine's own words come as the detail; the job is closed last.
      QVERIFY2(Bodies().first().endsWith(QStringLiteral("\nLayout line 4 is damaged")),
               qPrintable(Bodies().first()));
      // Guards the reads from the end of the list below, which would go out of range with fewer
      // calls.
      QVERIFY(calls.size() >= 3);
      QCOMPARE(calls.at(calls.size() - 3), QStringLiteral("PEGetErrorText(7)"));
      // Only the beginning and the end are compared, because the handle depends on how many file
      // names were read before: it is 1 when the output fails, 2 when the formula fails and 3 for
      // the unknown data file.
      QVERIFY2(calls.at(calls.size() - 2).startsWith(QLatin1String("PEGetHandleString(")) &&
                   calls.at(calls.size() - 2).endsWith(QLatin1String(",100)")),
               qPrintable(calls.at(calls.size() - 2)));
      QCOMPARE(calls.last(), QStringLiteral("PEClosePrintJob(7)"));
    } else {
      // The engine's text would follow a line break, so a message without one has no detail.
      QVERIFY(!Bodies().first().contains(QLatin1Char('\n')));
      QVERIFY(!calls.contains(QStringLiteral("PEClosePrintJob(7)")));
    }

    // The window stays usable: with the engine mended and a sound definition the next run goes
    // through.
    if (fileName != QLatin1String("BANKS")) return;
    // Ends the failure and also removes the error text. It puts back the default file too, so the
    // list is set again.
    engine_.Reset();
    engine_.SetFiles({QStringLiteral("BNK0300.DB")});
    // Drops the two messages of the failed run, so that the check below sees only those of the
    // second.
    presenter_->Clear();
    vortest::ModalScript again([](QDialog& box) {
      QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("c1")), Qt::LeftButton);
    });
    ClickOk();
    QVERIFY(again.Ran());
    QCOMPARE(Messages(), std::vector<int>{});
    QCOMPARE(engine_.Calls().last(), QStringLiteral("PEClosePrintJob(7)"));
  }

  // The two libraries fail differently when the window opens, and each has its own message; the
  // later messages at OK are the same for both.
  void anEngineThatCannotBeUsedIsReportedAtOpenAndAtOk_data() {
    QTest::addColumn<QString>("library");
    QTest::addColumn<int>("atOpen");
    QTest::newRow("library missing")
        << QStringLiteral("/nonexistent/libvorrpe.so") << kTextEngineNotAvailable;
    QTest::newRow("function missing")
        << QStringLiteral(INCOMPLETE_ENGINE_PATH) << kTextGetFunctionError;
  }

  // An unusable engine must not keep the window from opening or from showing the report's
  // description; only a run is refused.
  void anEngineThatCannotBeUsedIsReportedAtOpenAndAtOk() {
    QFETCH(QString, library);
    QFETCH(int, atOpen);
    QVERIFY(Start(library));
    // With no formulas there are no value boxes, so OK leads straight to the engine.
    QVERIFY(Write(Report(QStringLiteral("Budget"), QStringLiteral("BUDGET"), QString(), 0)));
    OpenWindow();
    QCOMPARE(Messages(), std::vector<int>{atOpen});
    QVERIFY(!window_->engineLoaded());
    // The window works without an engine until a run needs it.
    QCOMPARE(Description(), QStringLiteral("Budget report"));
    ClickOk();
    // The list keeps the message from the opening, so OK has added just the last two.
    QCOMPARE(Messages(), (std::vector<int>{atOpen, kTextEngineOpenError, kTextReportNotRun}));
    // The engine that is there was never called: the window kept no engine.
    FakeEngine incomplete(INCOMPLETE_ENGINE_PATH);
    // The incomplete library has all the controls and lacks only an engine function, so ok() is
    // true and its log can be read.
    QVERIFY(incomplete.ok());
    QCOMPARE(incomplete.Calls(), QStringList());
  }

  // Covers the state that only Clear Fields brings about here, with neither output chosen.
  void clearFieldsLeavesNeitherOutputAndThenThePrinterIsUsed() {
    QVERIFY(Start());
    QVERIFY(Write(Report(QStringLiteral("Bills Due"), QStringLiteral("BILLSDUE"), QString(), 5)));
    engine_.SetFiles({QStringLiteral("INV0300.DB")});
    OpenWindow();
    window_->onCommand(vor::command::kClearFields);
    QCOMPARE(List()->currentIndex(), -1);
    QCOMPARE(Description(), QString());
    QVERIFY(!Radio(kOutputWindowId)->isChecked());
    QVERIFY(!Radio(kOutputPrinterId)->isChecked());
    // The focus goes back to the report list, ready for the next choice.
    QCOMPARE(FocusedControl(window_.get()), ControlName(kReportNameId));

    // With no report picked, OK gives a message and never reaches the engine.
    ClickOk();
    QCOMPARE(Messages(), std::vector<int>{kTextNothingSelected});
    QCOMPARE(engine_.Calls(), QStringList());

    Pick(List(), QStringLiteral("Bills Due"));
    QCOMPARE(Description(), QStringLiteral("Bills Due report"));
    ClickOk();
    // Still the one message from before: the run itself added none.
    QCOMPARE(Messages(), std::vector<int>{kTextNothingSelected});
    // Only the first two calls matter here, the right layout and the output to the printer though
    // neither radio is set.
    QCOMPARE(JobCalls().mid(0, 2),
             (QStringList{QStringLiteral("PEOpenPrintJob(%1)").arg(Data("BILLSDUE.RPT")),
                          QStringLiteral("PEOutputToPrinter(7,1)")}));
  }

  // Goes through the empty list first, then one with two reports, where both ends can be reached
  // in a single step.
  void navigationWalksTheList() {
    QVERIFY(Start());
    OpenWindow();
    // With no reports, each of the four commands must say that the list is empty.
    for (int command : {vor::command::kFirstRecord, vor::command::kPreviousRecord,
                        vor::command::kNextRecord, vor::command::kLastRecord}) {
      window_->onCommand(command);
    }
    QCOMPARE(Messages(),
             (std::vector<int>{kTextEmptyList, kTextEmptyList, kTextEmptyList, kTextEmptyList}));
    presenter_->Clear();
    // The window is closed before the reports are written and opened again below, so its list is
    // filled with both from the start.
    window_.reset();

    QVERIFY(Write(Report(QStringLiteral("Alpha"), QStringLiteral("A"), QString(), 0)));
    QVERIFY(Write(Report(QStringLiteral("Beta"), QStringLiteral("B"), QString(), 0)));
    OpenWindow();
    // The first entry is picked on opening, which is why Previous has nowhere to go.
    QCOMPARE(List()->currentText(), QStringLiteral("Alpha"));
    window_->onCommand(vor::command::kPreviousRecord);
    QCOMPARE(Messages(), std::vector<int>{kTextNoPrevious});
    window_->onCommand(vor::command::kNextRecord);
    QCOMPARE(List()->currentText(), QStringLiteral("Beta"));
    QCOMPARE(Description(), QStringLiteral("Beta report"));
    window_->onCommand(vor::command::kNextRecord);
    // Messages adds up since the last Clear, so the first message is still in front.
    QCOMPARE(Messages(), (std::vector<int>{kTextNoPrevious, kTextNoNext}));
    window_->onCommand(vor::command::kFirstRecord);
    QCOMPARE(Description(), QStringLiteral("Alpha report"));
    window_->onCommand(vor::command::kLastRecord);
    QCOMPARE(Description(), QStringLiteral("Beta report"));
    // With nothing picked, Next picks the first.
    window_->onCommand(vor::command::kClearFields);
    window_->onCommand(vor::command::kNextRecord);
    QCOMPARE(Description(), QStringLiteral("Alpha report"));
  }

  // Follows the list through an opening, additions, changes, a deletion and a new sign-on, with
  // one window open throughout.
  void theListHoldsTheReportsTheUserMayRun() {
    QVERIFY(Start());
    // A name's place is the access number it is stored with: Categories 0, Companies 1, Banks 2,
    // Register 3, Users 4, Bills 5, Payments 6.
    const char* names[] = {"Categories", "Companies", "Banks",   "Register",
                           "Users",      "Bills",     "Payments"};
    for (int16_t access = 0; access < 7; ++access) {
      QVERIFY(Write(
          Report(QString::fromLatin1(names[access]), QStringLiteral("R"), QString(), access)));
    }
    store_->SignOnWithRights({vor::right::kEnterBills, vor::right::kCompany}, {});
    OpenWindow();
    // The two rights allow the numbers 5 and 1. The list is in order of name, not of number or of
    // writing.
    QCOMPARE(Entries(List()), (QStringList{QStringLiteral("Bills"), QStringLiteral("Companies")}));

    // A definition added elsewhere is listed only when the user may run it.
    QVERIFY(Write(Report(QStringLiteral("Audit"), QStringLiteral("R"), QString(), 4)));
    // Audit needs 4, which this user lacks, so it must stay out; Aging needs 5, like Bills, and
    // comes in.
    store_->document().Broadcast(nullptr, vor::hint::kAdded, ReportHint(QStringLiteral("Audit")));
    QVERIFY(Write(Report(QStringLiteral("Aging"), QStringLiteral("R"), QString(), 5)));
    store_->document().Broadcast(nullptr, vor::hint::kAdded, ReportHint(QStringLiteral("Aging")));
    QCOMPARE(Entries(List()), (QStringList{QStringLiteral("Aging"), QStringLiteral("Bills"),
                                           QStringLiteral("Companies")}));

    // A change of its right takes the shown report out of the list and clears the window; a
    // change that grants one brings it in.
    QCOMPARE(List()->currentText(), QStringLiteral("Bills"));
    // Moves Bills from 5 to 6, out of the user's reach, while Users goes from 4 to 1 and into it.
    QVERIFY(ChangeStored(Report(QStringLiteral("Bills"), {}, {}, 0),
                         [](ReportRecord& report) { report.accessRequired = 6; }));
    store_->document().Broadcast(nullptr, vor::hint::kChanged, ReportHint(QStringLiteral("Bills")));
    QVERIFY(ChangeStored(Report(QStringLiteral("Users"), {}, {}, 0),
                         [](ReportRecord& report) { report.accessRequired = 1; }));
    store_->document().Broadcast(nullptr, vor::hint::kChanged, ReportHint(QStringLiteral("Users")));
    QCOMPARE(Entries(List()), (QStringList{QStringLiteral("Aging"), QStringLiteral("Companies"),
                                           QStringLiteral("Users")}));
    // When the shown report drops out, no neighbour is picked in its place.
    QCOMPARE(List()->currentIndex(), -1);
    QCOMPARE(Description(), QString());

    // A change of the picked report shows its new description; a deleted one leaves the list.
    Pick(List(), QStringLiteral("Companies"));
    QVERIFY(ChangeStored(Report(QStringLiteral("Companies"), {}, {}, 0), [](ReportRecord& report) {
      ToRecordText(QStringLiteral("Every company"), report.description);
    }));
    store_->document().Broadcast(nullptr, vor::hint::kChanged,
                                 ReportHint(QStringLiteral("Companies")));
    QCOMPARE(Description(), QStringLiteral("Every company"));
    // Only the hint is sent and the record is not removed from the store here, so the entry has to
    // go on the strength of the hint.
    store_->document().Broadcast(nullptr, vor::hint::kDeleted,
                                 ReportHint(QStringLiteral("Companies")));
    QCOMPARE(Entries(List()), (QStringList{QStringLiteral("Aging"), QStringLiteral("Users")}));
    QCOMPARE(Description(), QString());

    // Another user's sign-on gives that user's list.
    store_->SignOnWithRights({vor::right::kUserSecurity}, {});
    QCOMPARE(Entries(List()), (QStringList{QStringLiteral("Audit")}));
    QCOMPARE(Description(), QStringLiteral("Audit report"));
    // None of these changes to the list may show the user a message.
    QCOMPARE(Messages(), std::vector<int>{});
  }

  // The command needs both a usable library and a signed-on user; each of the last two rows takes
  // away one of them.
  void theViewCommandFollowsTheEngineLibrary_data() {
    QTest::addColumn<QString>("library");
    QTest::addColumn<bool>("signedOn");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("engine there") << QStringLiteral(FAKE_ENGINE_PATH) << true << true;
    QTest::newRow("no engine library")
        << QStringLiteral("/nonexistent/libvorrpe.so") << true << false;
    QTest::newRow("nobody signed on") << QStringLiteral(FAKE_ENGINE_PATH) << false << false;
  }

  void theViewCommandFollowsTheEngineLibrary() {
    QFETCH(QString, library);
    QFETCH(bool, signedOn);
    QFETCH(bool, enabled);
    QVERIFY(Start(library));
    // Done before the frame is built, so the frame starts without a user.
    if (!signedOn) store_->document().ClearSignedOnUser();
    WindowCatalog catalog;
    RegisterReportWindows(catalog);
    auto frame = std::make_unique<CMainFrame>(store_->document(), std::move(catalog));
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    const int command = vor::command::kViewRunReports;
    // Waits for the state, since the frame may bring its actions up to date only once events are
    // handled.
    QTRY_COMPARE(frame->action(command)->isEnabled(), enabled);
    // A disabled command must also refuse to run when it is called directly, and then no window
    // may open.
    QCOMPARE(frame->RunCommand(command), enabled);
    CVorView* view = frame->activeView();
    QCOMPARE(view != nullptr, enabled);
    if (view != nullptr) {
      QVERIFY(qobject_cast<CVor41Form*>(view) != nullptr);
      QCOMPARE(view->helpTopic(), 141);
      // The window's menus reach the frame: printer setup, Clear Fields and the navigation.
      QTRY_VERIFY(frame->findChild<QAction*>(QStringLiteral("windowCmd57606")) != nullptr);
      for (int id :
           {vor::command::kClearFields, vor::command::kFirstRecord, vor::command::kLastRecord}) {
        QVERIFY(frame->IsCommandEnabled(id));
      }
      // The window shows reports but does not delete them, so the frame's delete command stays off
      // while it is active.
      QVERIFY(!frame->IsCommandEnabled(vor::command::kDeleteRecord));
    }
    // The frame works on the store's document, so it has to go before cleanup stops the store.
    frame.reset();
  }
};

// The class with Q_OBJECT is defined in a .cpp file, so the code moc generates for it is included
// below, after the class.
QTEST_MAIN(RunReportsTest)
#include "run_reports_gui_test.moc"
