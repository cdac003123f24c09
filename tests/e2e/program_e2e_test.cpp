// The whole program on the demonstration data: the real start-up and sign-on, every master-file
// window opened from the frame's menus and the windows' own buttons, the roll and summarization
// dialogs, a change followed by the other windows and the status bar, the rights of a clerk, and
// the backup question at exit.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/window_catalog.h"
#include "demo_data.h"
#include "maintenance/category_summarization.h"
#include "maintenance/roll_totals.h"
#include "masters/bank_ids.h"
#include "masters/category_ids.h"
#include "masters/company_ids.h"
#include "masters/record_window.h"
#include "masters/report_ids.h"
#include "masters/security_ids.h"
#include "modal_helper.h"
#include "reports/report_engine_library.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "scripted_presenter.h"
#include "shell/application.h"
#include "shell/conversions.h"
#include "shell/document.h"
#include "shell/input_box.h"
#include "shell/main_frame.h"
#include "shell/record_text.h"
#include "shell/sign_on.h"
#include "shell/view.h"
#include "store/voriobt.h"

namespace {

namespace cmd = vor::command;
namespace win = vor::window;
using vortest::ModalScript;

// Names the demonstration set is known to hold.
constexpr char kDetailCategory[] = "Groceries";
// The level 1000 summary that the multiple-level summarization fills; its figures are compared
// with HouseholdDetailSums.
constexpr char kSummaryCategory[] = "Household Total";
constexpr char kCompany[] = "Metro Electric Co.";
// The category the special options window must show for kCompany.
constexpr char kCompanyCategory[] = "Utilities:Electric";
// The bank window's selector lists ids, so the tests pick the text "1" there and find
// kCheckingName in the description field.
constexpr int16_t kCheckingId = 1;
constexpr char kCheckingName[] = "First National Checking";
constexpr char kReport[] = "Category Summary";

// Controls carry their id in the object name: id 1 is found as "c1".
QString ControlName(int id) { return QStringLiteral("c%1").arg(id); }

// Searches the whole subtree under root and matches the type as well as the name, so an id that
// belongs to another kind of control gives null, as a null root does.
template <typename Widget>
Widget* Control(const QWidget* root, int id) {
  return root ? root->findChild<Widget*>(ControlName(id)) : nullptr;
}

// What a control shows, whatever kind it is.
QString FieldText(const QWidget* root, int id) {
  // The control is looked up as a plain widget because its kind is not known yet. If no kind fits,
  // the text returned names the id, so that a failed comparison shows which control was wanted.
  const QWidget* widget = Control<QWidget>(root, id);
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text();
  if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->currentText();
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  return QStringLiteral("<no control %1>").arg(id);
}

// The entries keep the list's order, so a comparison with the names read from the store checks the
// order too.
QStringList Entries(const QComboBox* combo) {
  QStringList entries;
  if (combo == nullptr) return entries;
  for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
  return entries;
}

// Picks an entry of a selector as the user does from its list.
bool Pick(QComboBox* combo, const QString& entry) {
  // A null selector and an entry that is not in the list both end as -1, and the selector is left
  // alone.
  const int index = combo ? combo->findText(entry) : -1;
  if (index < 0) return false;
  combo->setCurrentIndex(index);
  // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so it is
  // emitted by hand for windows that listen to it.
  emit combo->activated(index);
  return true;
}

// The old text is removed and the new one typed by key events, because setText would not send
// textEdited and a window could miss the change.
void Retype(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

// Reads the file itself and not what a window holds, so the tests can set one against the other.
// The name is the key, and nullopt covers any failed read.
std::optional<CategoryRecord> ReadCategory(const QString& name) {
  CategoryRecord record{};
  ToRecordText(name, record.name);
  if (READCAT(&record, 0) != 0) return std::nullopt;
  return record;
}

std::optional<CompanyRecord> ReadCompany(const QString& name) {
  CompanyRecord record{};
  ToRecordText(name, record.name);
  if (READVEN(&record, 0) != 0) return std::nullopt;
  return record;
}

// Bank accounts are keyed by number, so no text has to be converted for the key.
std::optional<BankRecord> ReadBank(int16_t bankId) {
  BankRecord record{};
  record.bankId = bankId;
  if (READBNK(&record, 0) != 0) return std::nullopt;
  return record;
}

// Names come in the order of the store's walk, which the category selector must match entry by
// entry. The loop stops at the first nonzero result, whether that is the end or an error.
QStringList CategoryNames() {
  QStringList names;
  CategoryRecord record{};
  for (int16_t result = STARTCAT(&record, 0, 1); result == 0; result = NEXTCAT(&record, 0, 1)) {
    names << FromRecordText(record.name);
  }
  return names;
}

// The same walk over the company file, for comparison with the company selector.
QStringList CompanyNames() {
  QStringList names;
  CompanyRecord record{};
  for (int16_t result = STARTVEN(&record, 0, 1); result == 0; result = NEXTVEN(&record, 0, 1)) {
    names << FromRecordText(record.name);
  }
  return names;
}

// The detail categories a multiple-level summarization adds into a summary of level 1000: every
// category that is not a summary, with a level of 1001 to 1999.
struct DetailSums {
  double thisMonth = 0;
  double thisYear = 0;
  double monthlyBudget = 0;
  double yearlyBudget = 0;
};
// Sums what the files hold at the moment of the call, so call it after the last change to a
// category and before the summarization whose result it is to predict.
DetailSums HouseholdDetailSums() {
  DetailSums sums;
  CategoryRecord record{};
  for (int16_t result = STARTCAT(&record, 0, 0); result == 0; result = NEXTCAT(&record, 0, 0)) {
    // Both ends matter: level 1000 is the summary's own and is left out, 1400 and 1999 are
    // counted, 2000 is not.
    if (record.summaryOnly != 0 || record.summaryLevel <= 1000 || record.summaryLevel > 1999) {
      continue;
    }
    sums.thisMonth += record.thisMonthTotal;
    sums.thisYear += record.thisYearTotal;
    sums.monthlyBudget += record.monthlyBudget;
    sums.yearlyBudget += record.yearlyBudget;
  }
  return sums;
}

// Runs while the sign-on dialog is open. A failed check returns from this function only, before OK
// is clicked, so StartAs looks afterwards at what became of the dialog. An empty password types
// nothing.
void SignOnAs(QDialog& dialog, const QString& name, const QString& password) {
  auto* names = Control<QComboBox>(&dialog, vor::sign_on::kNameList);
  auto* field = Control<QLineEdit>(&dialog, vor::sign_on::kPasswordField);
  QVERIFY(names && field);
  const int index = names->findText(name);
  QVERIFY2(index >= 0, qPrintable(name));
  names->setCurrentIndex(index);
  QTest::keyClicks(field, password);
  QTest::mouseClick(Control<QPushButton>(&dialog, vor::sign_on::kOkButton), Qt::LeftButton);
}

// Only names are listed, in QDir's default sorting by name, so lists taken before and after an
// exit can be compared directly.
QStringList BackupFiles(const QString& directory) {
  return QDir(directory).entryList({QStringLiteral("*.BAK")}, QDir::Files);
}

}  // namespace

// Each test, and each row of a data-driven one, runs between init and cleanup on its own copy of
// the demonstration data. The checks inside the helpers return only from the helper, so a test has
// to look at currentTestFailed after StartAs, OpenCategoryPair or SaveShownRecord before it goes
// on.
class ProgramE2ETest : public QObject {
  Q_OBJECT

 private:
  // Starts the program as vormain does, with the About box skipped, answering the sign-on with
  // name and password.
  void StartAs(const QString& name, const QString& password) {
    // The windows are registered before the catalog is moved into the application; afterwards the
    // local catalog must not be used.
    WindowCatalog catalog;
    RegisterWindows(catalog);
    VorApplication::Options options;
    // The sign-on is then the one dialog the start-up script has to answer.
    options.showAbout = false;
    application_ = std::make_unique<VorApplication>(std::move(catalog), options);
    // The script has to be in place before Start, because the sign-on runs inside that call and
    // would otherwise wait for a user.
    ModalScript signOn([&](QDialog& dialog) { SignOnAs(dialog, name, password); });
    QVERIFY(application_->Start());
    // Start returning true is not enough: the dialog must really have come up and been answered,
    // and none may remain open.
    QVERIFY(signOn.Ran());
    QVERIFY(!signOn.LeftOpen());
    QVERIFY(frame() != nullptr);
    QCOMPARE(QByteArray(document().signedOnUser().name), name.toLatin1());
    // The commands follow the new user on the frame's next idle turn.
    QTRY_COMPARE(PaneText("userPane"), name);
  }

  // Null before StartAs and again once application_ is reset; cleanup relies on this to tell
  // whether there is a frame to close.
  CMainFrame* frame() const { return application_ ? application_->mainFrame() : nullptr; }
  // Unlike frame(), this needs a started application, since application_ is dereferenced without a
  // check.
  CVorDoc& document() { return application_->document(); }

  // Whether a menu of the menu bar (or one it cascades to) offers the action.
  static bool InMenus(const QList<QAction*>& entries, const QAction* action) {
    // Goes down through the submenus, so an action in a cascaded menu is found as well. One that
    // is offered only outside the menus is not.
    for (const QAction* entry : entries) {
      if (entry == action) return true;
      if (entry->menu() != nullptr && InMenus(entry->menu()->actions(), action)) return true;
    }
    return false;
  }

  // Runs a command through its menu item, as the user does, and returns the window that is active
  // afterwards; null when no enabled menu item runs it.
  CVorView* Trigger(int commandId) {
    // A user's click comes after the idle turn that set the commands' states.
    QCoreApplication::processEvents();
    QAction* action = frame()->action(commandId);
    // Triggering a disabled action does nothing, and the window that was active before would then
    // be returned as if the command had opened it. Null keeps the two cases apart.
    if (action == nullptr || !action->isEnabled()) return nullptr;
    if (!InMenus(frame()->menuBar()->actions(), action)) return nullptr;
    action->trigger();
    // This is whatever window is active now, so callers compare its template number. For a command
    // that runs a modal dialog, the call returns only after that dialog has closed.
    return frame()->activeView();
  }

  // Clicks a window's button that leads on to another window and returns that window.
  CVorView* LeadOn(QWidget* window, int buttonId, int expectedTemplate) {
    auto* button = Control<QPushButton>(window, buttonId);
    if (button == nullptr || !button->isEnabled()) return nullptr;
    QTest::mouseClick(button, Qt::LeftButton);
    CVorView* view = frame()->activeView();
    // If the click opens nothing, the active window is still an earlier one, whose template number
    // differs from the expected one, and the result is null.
    return view != nullptr && view->templateNumber() == expectedTemplate ? view : nullptr;
  }

  // A null view passes through as null, so the result of Trigger or LeadOn can be wrapped directly
  // and checked once.
  static RecordWindow* AsRecordWindow(CVorView* view) { return qobject_cast<RecordWindow*>(view); }

  QString PaneText(const char* name) const {
    // The panes are labels found by object name, such as "userPane" and "backupPane".
    auto* pane = frame()->findChild<QLabel*>(QString::fromLatin1(name));
    return pane ? pane->text() : QStringLiteral("<no pane>");
  }

  // The category window on the detail category with the statistics window opened from it.
  void OpenCategoryPair(RecordWindow** information, RecordWindow** statistics) {
    *information = AsRecordWindow(Trigger(cmd::kViewCategories));
    // Both windows are handed back through the pointers. After a failure here they may be null or
    // show another record, so callers stop before using them.
    QVERIFY(*information != nullptr);
    QCOMPARE((*information)->templateNumber(), win::kCategoryInformation);
    // The category is picked before the statistics window is opened, because that window is
    // expected to come up on the record its opener shows.
    QVERIFY(Pick((*information)->selector(), QString::fromLatin1(kDetailCategory)));
    QCOMPARE((*information)->shownKeyText(), QString::fromLatin1(kDetailCategory));
    *statistics =
        AsRecordWindow(LeadOn(*information, vor::category::kShowStatsId, win::kCategoryStatistics));
    QVERIFY(*statistics != nullptr);
    QCOMPARE((*statistics)->shownKeyText(), QString::fromLatin1(kDetailCategory));
  }

  void SaveShownRecord(RecordWindow* window) {
    // Control 1 is the window's OK button. A window that still counts its fields as changed after
    // the click has not saved them.
    QTest::mouseClick(Control<QPushButton>(window, 1), Qt::LeftButton);
    QVERIFY(!window->fieldsChanged());
  }

  // Holds the data files of the running test and is the working directory meanwhile, so it has to
  // outlive application_.
  std::unique_ptr<QTemporaryDir> directory_;
  QString previousDirectory_;
  // Gives the queued answers to the program's questions and keeps the text numbers of those it was
  // asked; an empty TextNumbers means that no question came up.
  std::unique_ptr<ScriptedPresenter> presenter_;
  std::unique_ptr<VorApplication> application_;

 private slots:
  void init() {
    // Remembered before anything can fail, because cleanup goes back to this directory in any
    // case.
    previousDirectory_ = QDir::currentPath();
    directory_ = std::make_unique<QTemporaryDir>();
    QVERIFY(directory_->isValid());
    std::string message;
    // New data for each run: changed budgets, rolled totals and other edits of one test cannot
    // reach the next.
    QCOMPARE(vor::demo::WriteDemoData(directory_->path().toStdString(), false, &message),
             vor::demo::kDemoWritten);
    // StartAs names no directory to the program; the working directory is what leads it to the
    // demonstration files.
    QVERIFY(QDir::setCurrent(directory_->path()));
    presenter_ = std::make_unique<ScriptedPresenter>();
  }

  void cleanup() {
    // The frame is missing when StartAs did not get that far, and already hidden after the exit
    // test.
    if (frame() && frame()->isVisible()) {
      // Whatever a failed test left: no backup question, no unsaved-changes questions.
      document().SetModifiedFlag(false);
      // subWindowList returns a list of its own, so windows can be deleted while it is walked.
      // With them gone, no window is left to ask about unsaved fields when the frame closes.
      for (QMdiSubWindow* sub : frame()->mdiArea()->subWindowList()) delete sub;
      frame()->close();
    }
    // The application goes first, while the presenter and the data directory it works with still
    // exist.
    application_.reset();
    presenter_.reset();
    // The working directory is changed back before the temporary one is removed, since Windows
    // does not remove a directory that is in use as the current one.
    QDir::setCurrent(previousDirectory_);
    directory_.reset();
    const QStringList open = vortest::VisibleTopLevelWindows();
    // A window or dialog left on the screen fails the test that left it and does not disturb the
    // next one.
    QVERIFY2(open.isEmpty(), qPrintable(open.join(QStringLiteral(", "))));
  }

  // The password is typed in small letters here and in capitals in the next test; both must sign
  // on.
  void adminSignOnOpensTheInitialWindowAndNamesTheUser() {
    StartAs(QStringLiteral("ADMIN"), QStringLiteral("orvana"));
    if (QTest::currentTestFailed()) return;
    // ADMIN's initial window is category information.
    auto* categories = AsRecordWindow(frame()->activeView());
    QVERIFY(categories != nullptr);
    QCOMPARE(categories->templateNumber(), win::kCategoryInformation);
    // The window must open on a record and not with empty fields.
    QVERIFY(categories->isRecordShown());
    QTRY_COMPARE(PaneText("userPane"), QStringLiteral("ADMIN"));
    QCOMPARE(frame()->userPaneText(), QStringLiteral("ADMIN"));
    // Nothing has changed yet, so no backup is recommended.
    QVERIFY(!frame()->backupPaneShown());
    QCOMPARE(PaneText("backupPane"), QString());
    // A demo user never sees the store's boxes or any question on a plain start.
    QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});
  }

  void everyWindowShowsTheDemoRecords() {
    StartAs(QStringLiteral("ADMIN"), QStringLiteral("ORVANA"));
    if (QTest::currentTestFailed()) return;

    // Category information and statistics.
    RecordWindow* categories = nullptr;
    RecordWindow* categoryStats = nullptr;
    OpenCategoryPair(&categories, &categoryStats);
    if (QTest::currentTestFailed()) return;
    // Compared as whole lists: a missing, extra or misplaced entry fails.
    QCOMPARE(Entries(categories->selector()), CategoryNames());
    QVERIFY(Entries(categories->selector()).contains(QString::fromLatin1(kSummaryCategory)));
    // The expected texts are made from the stored record with the program's own conversions, so
    // the amounts of the demonstration data are not repeated here.
    const std::optional<CategoryRecord> groceries = ReadCategory(kDetailCategory);
    QVERIFY(groceries.has_value());
    QCOMPARE(FieldText(categories, vor::category::kDescriptionId),
             FromRecordText(groceries->description));
    QCOMPARE(FieldText(categories, vor::category::kMonthlyBudgetId),
             FormatAmount(groceries->monthlyBudget));
    // Level 1400 lies between 1001 and 1999, which is why a change to this category shows in the
    // household summary of the summarization test.
    QCOMPARE(FieldText(categories, vor::category::kLevelId), QStringLiteral("1400"));
    QVERIFY(Control<QRadioButton>(categories, vor::category::kExpenseId)->isChecked());
    QCOMPARE(FieldText(categoryStats, vor::category::kStatsDescriptionId),
             FromRecordText(groceries->description));
    QCOMPARE(FieldText(categoryStats, vor::category::kStatsThisMonthId),
             FormatAmount(groceries->thisMonthTotal));
    QCOMPARE(FieldText(categoryStats, vor::category::kStatsThisYearId),
             FormatAmount(groceries->thisYearTotal));

    // Company information, special options and statistics.
    namespace info = vor::company_information;
    auto* companies = AsRecordWindow(Trigger(cmd::kViewCompanies));
    QVERIFY(companies != nullptr);
    QCOMPARE(companies->templateNumber(), win::kCompanyInformation);
    QCOMPARE(Entries(companies->selector()), CompanyNames());
    // The options and statistics windows below are opened from this one and must come up on the
    // company picked here.
    QVERIFY(Pick(companies->selector(), QString::fromLatin1(kCompany)));
    const std::optional<CompanyRecord> metro = ReadCompany(kCompany);
    QVERIFY(metro.has_value());
    QCOMPARE(FieldText(companies, info::kAddress1), FromRecordText(metro->address1));
    QCOMPARE(FieldText(companies, info::kCity), QStringLiteral("Springfield"));
    QCOMPARE(FieldText(companies, info::kAccount), FromRecordText(metro->accountNumber));
    auto* options = AsRecordWindow(LeadOn(companies, info::kMoreInfo, win::kCompanySpecialOptions));
    QVERIFY(options != nullptr);
    QCOMPARE(options->shownKeyText(), QString::fromLatin1(kCompany));
    QCOMPARE(FieldText(options, vor::company_special_options::kCategory),
             QString::fromLatin1(kCompanyCategory));
    QCOMPARE(FieldText(options, vor::company_special_options::kUsuallyDue), QStringLiteral("15"));
    // The click goes to the button of the information window again, although the options window is
    // the active one by now.
    auto* companyStats =
        AsRecordWindow(LeadOn(companies, info::kShowStats, win::kCompanyStatistics));
    QVERIFY(companyStats != nullptr);
    QCOMPARE(companyStats->shownKeyText(), QString::fromLatin1(kCompany));
    QCOMPARE(FieldText(companyStats, vor::company_statistics::kThisYear),
             FormatAmount(metro->thisYearTotal));

    // Bank account information and statistics.
    auto* banks = AsRecordWindow(Trigger(cmd::kViewBankAccounts));
    QVERIFY(banks != nullptr);
    QCOMPARE(banks->templateNumber(), win::kBankAccountInformation);
    // The information window lists the accounts by their ids.
    const QString checking = QString::number(kCheckingId);
    QVERIFY2(Entries(banks->selector()).contains(checking),
             qPrintable(Entries(banks->selector()).join(QStringLiteral(", "))));
    QVERIFY(Pick(banks->selector(), checking));
    const std::optional<BankRecord> bank = ReadBank(kCheckingId);
    QVERIFY(bank.has_value());
    QCOMPARE(FieldText(banks, vor::bank::kDescription), QString::fromLatin1(kCheckingName));
    QCOMPARE(FieldText(banks, vor::bank::kAccountId), FromRecordText(bank->accountId));
    QVERIFY(Control<QRadioButton>(banks, vor::bank::kChecking)->isChecked());
    auto* bankStats =
        AsRecordWindow(LeadOn(banks, vor::bank::kShowStats, win::kBankAccountStatistics));
    // Only the type and template of this window are checked; that it shows the picked account
    // follows from the two amounts below.
    QVERIFY(bankStats != nullptr);
    QCOMPARE(FieldText(bankStats, vor::bank::kChecksThisMonth),
             FormatAmount(bank->checksThisMonth));
    QCOMPARE(FieldText(bankStats, vor::bank::kDepositsThisMonth),
             FormatAmount(bank->depositsThisMonth));

    // User security, and the report definitions it leads on to.
    auto* users = AsRecordWindow(Trigger(cmd::kViewUserSecurity));
    QVERIFY(users != nullptr);
    QCOMPARE(users->templateNumber(), win::kUserSecurity);
    // The demonstration data has exactly these two users, and the selector must list them in this
    // order.
    QCOMPARE(Entries(users->selector()), (QStringList{"ADMIN", "CLERK"}));
    QVERIFY(users->isRecordShown());
    auto* reports =
        AsRecordWindow(LeadOn(users, vor::security::kReportsId, win::kReportDefinition));
    QVERIFY(reports != nullptr);
    QVERIFY(Entries(reports->selector()).contains(QString::fromLatin1(kReport)));
    QVERIFY(reports->isRecordShown());
    QVERIFY(!FieldText(reports, vor::report::kFileNameId).isEmpty());

    // One window of each kind, each in its own frame; a View command brings the open one back.
    QCOMPARE(frame()->mdiArea()->subWindowList().size(), 9);
    // The same pointer must come back, and the count must stay at nine: the open window is
    // activated and no second one is made.
    QCOMPARE(Trigger(cmd::kViewCategories), static_cast<CVorView*>(categories));
    QCOMPARE(frame()->mdiArea()->subWindowList().size(), 9);
    QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});
  }

  // Follows one edit from the field to the file, then to a second open window that nobody touched,
  // and to the status bar.
  void aSavedChangeReachesTheOtherWindowsAndTheStatusBar() {
    StartAs(QStringLiteral("ADMIN"), QStringLiteral("orvana"));
    if (QTest::currentTestFailed()) return;
    RecordWindow* categories = nullptr;
    RecordWindow* statistics = nullptr;
    OpenCategoryPair(&categories, &statistics);
    if (QTest::currentTestFailed()) return;
    const QString description = QStringLiteral("Food, soap and paper goods");

    Retype(Control<QLineEdit>(categories, vor::category::kDescriptionId), description);
    // Without this check the one in SaveShownRecord would also pass if the typing had never
    // reached the window.
    QVERIFY(categories->fieldsChanged());
    SaveShownRecord(categories);
    if (QTest::currentTestFailed()) return;

    QCOMPARE(FromRecordText(ReadCategory(kDetailCategory)->description), description);
    QCOMPARE(FieldText(statistics, vor::category::kStatsDescriptionId), description);
    // The pane follows on a later turn of the event loop, so the check is repeated until it holds
    // or times out.
    QTRY_VERIFY(frame()->backupPaneShown());
    QCOMPARE(PaneText("backupPane"), QStringLiteral("Backup"));
    QCOMPARE(PaneText("userPane"), QStringLiteral("ADMIN"));
    QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});
  }

  void summarizeFromTheCategoryWindowFillsTheSummaryCategory() {
    StartAs(QStringLiteral("ADMIN"), QStringLiteral("orvana"));
    if (QTest::currentTestFailed()) return;
    RecordWindow* categories = nullptr;
    RecordWindow* statistics = nullptr;
    OpenCategoryPair(&categories, &statistics);
    if (QTest::currentTestFailed()) return;
    // A budget raised in the window must show up in the summary's budget.
    Retype(Control<QLineEdit>(categories, vor::category::kMonthlyBudgetId),
           QStringLiteral("612.34"));
    // The new budget must be in the file before the expected sums are read from it below.
    SaveShownRecord(categories);
    if (QTest::currentTestFailed()) return;
    // The statistics window is moved to the summary now, so that the checks at the end show
    // whether an open window is refreshed by the run.
    QVERIFY(Pick(statistics->selector(), QString::fromLatin1(kSummaryCategory)));
    const DetailSums expected = HouseholdDetailSums();
    // The budget of 612.34 just saved is part of this sum. A sum of zero would let the comparison
    // below pass on a summary that was never filled.
    QVERIFY(expected.monthlyBudget > 612);

    // Queued beforehand, because the question comes up while the dialog's OK click is still being
    // handled.
    presenter_->Answer(vor::kAnswerYes);  // "OK to summarize all categories now?"
    QString title;
    // The first function opens the dialog and does not return until it closes; the second works
    // the dialog meanwhile.
    QVERIFY(vortest::RunWithModal(
        [&] {
          QTest::mouseClick(Control<QPushButton>(categories, vor::category::kSummarizeId),
                            Qt::LeftButton);
        },
        [&](QDialog& dialog) {
          title = dialog.windowTitle();
          QTest::mouseClick(Control<QRadioButton>(&dialog, vor::summarization::kMultipleLevelsId),
                            Qt::LeftButton);
          // The box is expected to be checked from the start. The test does not set it, and the
          // budget sums below depend on it.
          QVERIFY(
              Control<QCheckBox>(&dialog, vor::summarization::kSummarizeBudgetsId)->isChecked());
          QTest::mouseClick(Control<QPushButton>(&dialog, 1), Qt::LeftButton);
        }));
    QCOMPARE(title, QStringLiteral("Summarize Categories"));
    // Exactly one question, the confirmation, may have been asked.
    QCOMPARE(presenter_->TextNumbers(), std::vector<int>{vor::summarization::kTextConfirm});

    const std::optional<CategoryRecord> summary = ReadCategory(kSummaryCategory);
    QVERIFY(summary.has_value());
    // Amounts are compared through AmountsEqual because sums of doubles need not match to the last
    // bit.
    QVERIFY(AmountsEqual(summary->thisMonthTotal, expected.thisMonth));
    QVERIFY(AmountsEqual(summary->thisYearTotal, expected.thisYear));
    QVERIFY(AmountsEqual(summary->monthlyBudget, expected.monthlyBudget));
    QVERIFY(AmountsEqual(summary->yearlyBudget, expected.yearlyBudget));
    QCOMPARE(FromRecordText(summary->lastActivityName), QStringLiteral("Category Summarization"));
    // The statistics window on the summary follows the batch hint.
    QCOMPARE(FieldText(statistics, vor::category::kStatsThisYearId),
             FormatAmount(expected.thisYear));
    QCOMPARE(FieldText(statistics, vor::category::kStatsActivityNameId),
             QStringLiteral("Category Summarization"));
  }

  void rollDialogFromTheFileMenu_data() {
    QTest::addColumn<bool>("run");  // OK and Yes, else Cancel
    QTest::newRow("cancel changes nothing") << false;
    QTest::newRow("a monthly roll moves this month to last month") << true;
  }

  void rollDialogFromTheFileMenu() {
    QFETCH(bool, run);
    StartAs(QStringLiteral("ADMIN"), QStringLiteral("orvana"));
    if (QTest::currentTestFailed()) return;
    RecordWindow* categories = nullptr;
    RecordWindow* statistics = nullptr;
    OpenCategoryPair(&categories, &statistics);
    if (QTest::currentTestFailed()) return;
    // This month's total set by hand first, so that the roll has something to move whatever the
    // day of the month.
    QAction* adjust = frame()->findChild<QAction*>(
        QStringLiteral("windowCmd%1").arg(vor::category::kAdjustThisMonth));
    QVERIFY(adjust != nullptr);
    QVERIFY(vortest::RunWithModal(
        [&] { adjust->trigger(); },
        [](QDialog& box) {
          // The box opens with a value in it, so the field is emptied before the new amount is
          // typed.
          Retype(Control<QLineEdit>(&box, CInputBoxDialog::kValueId), QStringLiteral("123.45"));
          QTest::mouseClick(Control<QPushButton>(&box, CInputBoxDialog::kOkId), Qt::LeftButton);
        }));
    QCOMPARE(FieldText(statistics, vor::category::kStatsThisMonthId), QStringLiteral("123.45"));
    const CategoryRecord before = *ReadCategory(kDetailCategory);
    const CompanyRecord companyBefore = *ReadCompany(kCompany);
    QVERIFY(AmountsEqual(before.thisMonthTotal, 123.45));
    frame()->RefreshCommands();
    // The adjustment above has already changed a file, so the pane may be on before the roll; the
    // cancel row compares with this state and not with a hidden pane.
    const bool modifiedBefore = frame()->backupPaneShown();

    // "Are you sure you want to roll totals?", and the question of a second roll in the month:
    // the demo data records this month's roll.
    presenter_->Answer({vor::kAnswerYes, vor::kAnswerYes});
    bool filesChecked = false;
    QString title;
    QVERIFY(vortest::RunWithModal(
        [&] { QVERIFY(Trigger(cmd::kRollStatisticalTotals)); },
        [&](QDialog& dialog) {
          title = dialog.windowTitle();
          // The states are kept in a variable and checked once the dialog has closed. A failed
          // check in here would return before the button is clicked and leave the dialog open.
          filesChecked = Control<QCheckBox>(&dialog, vor::roll::kCategoryTotals)->isChecked() &&
                         Control<QCheckBox>(&dialog, vor::roll::kCompanyTotals)->isChecked() &&
                         Control<QCheckBox>(&dialog, vor::roll::kBankAccountTotals)->isChecked();
          // A monthly roll: the yearly box, checked in January, is cleared.
          auto* yearly = Control<QCheckBox>(&dialog, vor::roll::kYearlyTotals);
          if (yearly->isChecked()) yearly->click();
          // Control 1 is OK and 2 is Cancel.
          QTest::mouseClick(Control<QPushButton>(&dialog, run ? 1 : 2), Qt::LeftButton);
        }));
    QCOMPARE(title, QStringLiteral("Roll Statistical Totals"));
    QVERIFY(filesChecked);

    const CategoryRecord after = *ReadCategory(kDetailCategory);
    const CompanyRecord companyAfter = *ReadCompany(kCompany);
    if (!run) {
      QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});
      QVERIFY(AmountsEqual(after.thisMonthTotal, before.thisMonthTotal));
      // An equal change count shows that the record was not written again, not even with the same
      // figures.
      QCOMPARE(after.changeCount, before.changeCount);
      // Brings the pane up to date at once, so that its state can be compared without waiting for
      // an idle turn.
      frame()->RefreshCommands();
      QCOMPARE(frame()->backupPaneShown(), modifiedBefore);
      return;
    }
    // The first question must come before the second, as the list is compared in order.
    QCOMPARE(presenter_->TextNumbers(),
             (std::vector<int>{vor::roll::kConfirmRoll, vor::roll::kConfirmRollAgain}));
    // The 123.45 set by hand moves from this month to last month and leaves 0 behind. The total of
    // the year stays as it was, because the yearly box was cleared.
    QVERIFY(AmountIsZero(after.thisMonthTotal));
    QVERIFY(AmountsEqual(after.lastMonthTotal, before.thisMonthTotal));
    QVERIFY(AmountsEqual(after.thisYearTotal, before.thisYearTotal));
    // Companies are rolled in the same run, here with the amount the demonstration data gave them.
    QVERIFY(AmountIsZero(companyAfter.thisMonthTotal));
    QVERIFY(AmountsEqual(companyAfter.lastMonthTotal, companyBefore.thisMonthTotal));
    // The open statistics window must show the rolled figures without being picked again.
    QCOMPARE(FieldText(statistics, vor::category::kStatsThisMonthId), FormatAmount(0));
    QCOMPARE(FieldText(statistics, vor::category::kStatsLastMonthId),
             FormatAmount(before.thisMonthTotal));
    QTRY_VERIFY(frame()->backupPaneShown());
  }

  void exitAsksForABackupAndNoWritesNone() {
    StartAs(QStringLiteral("ADMIN"), QStringLiteral("orvana"));
    if (QTest::currentTestFailed()) return;
    RecordWindow* categories = nullptr;
    RecordWindow* statistics = nullptr;
    OpenCategoryPair(&categories, &statistics);
    if (QTest::currentTestFailed()) return;
    // A saved change is needed first: it is what makes the program ask about a backup at exit.
    Retype(Control<QLineEdit>(categories, vor::category::kDescriptionId),
           QStringLiteral("Kept after exit"));
    SaveShownRecord(categories);
    if (QTest::currentTestFailed()) return;
    const QString backupDirectory = directory_->filePath(QStringLiteral("backup"));
    // A missing directory would list as empty both times, and the comparison of the backup files
    // would prove nothing.
    QVERIFY(QDir(backupDirectory).exists());
    const QStringList backupsBefore = BackupFiles(backupDirectory);

    // The answer is queued before the exit, as the question is asked while the exit command runs.
    presenter_->Answer(vor::kAnswerNo);
    QAction* exit = frame()->action(cmd::kExit);
    QVERIFY(exit->isEnabled());
    exit->trigger();
    // The frame is only hidden by the exit. The objects live on in application_, so the frame and
    // the document can still be asked here.
    QVERIFY(!frame()->isVisible());
    QCOMPARE(presenter_->TextNumbers(), std::vector<int>{vor::text::kBackupBeforeExit});
    QVERIFY(!document().filesOpen());
    QCOMPARE(BackupFiles(backupDirectory), backupsBefore);

    // The saved change is in the files when they are opened again.
    application_.reset();
    CVorDoc files;
    QVERIFY(files.OpenAllFiles());
    QCOMPARE(FromRecordText(ReadCategory(kDetailCategory)->description),
             QStringLiteral("Kept after exit"));
    // This document was opened by the test itself, so the test also closes it, before cleanup
    // removes the directory.
    files.CloseAllFiles(nullptr);
  }

  void clerkSignsOnWithoutPasswordAndItsRightsGreyTheCommands_data() {
    // One command for each row, and each row is a start of its own with new data and a new
    // sign-on.
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("enabled");
    // CLERK may see categories, companies and the register and enter bills; it may update the
    // register and the bills only.
    QTest::newRow("View Categories") << cmd::kViewCategories << true;
    QTest::newRow("View Companies") << cmd::kViewCompanies << true;
    QTest::newRow("View Bank Accounts") << cmd::kViewBankAccounts << false;
    QTest::newRow("View Check Register") << cmd::kViewCheckRegister << true;
    QTest::newRow("View Enter Bills") << cmd::kViewEnterBills << true;
    QTest::newRow("View Pay Bills") << cmd::kViewPayBills << false;
    QTest::newRow("View User Security") << cmd::kViewUserSecurity << false;
    // Run Reports needs no right: it opens for anyone when the report engine library loads.
    QTest::newRow("View Run Reports") << cmd::kViewRunReports
                                      << vor::reports::ReportEngineLoadable();
    QTest::newRow("Backup All Files") << cmd::kBackupAllFiles << true;
    QTest::newRow("Restore All Files") << cmd::kRestoreAllFiles << false;
    QTest::newRow("Roll Statistical Totals") << cmd::kRollStatisticalTotals << false;
    QTest::newRow("Clear History File") << cmd::kClearHistoryFile << false;
    QTest::newRow("Sign On") << cmd::kSignOn << true;
  }

  void clerkSignsOnWithoutPasswordAndItsRightsGreyTheCommands() {
    QFETCH(int, command);
    QFETCH(bool, enabled);
    // CLERK has no password, so the field stays empty and only OK is clicked.
    StartAs(QStringLiteral("CLERK"), QString());
    if (QTest::currentTestFailed()) return;
    // CLERK's initial window, Enter Bills, opens by itself.
    QCOMPARE(frame()->mdiArea()->subWindowList().size(), 1);
    QVERIFY(frame()->activeView() != nullptr);
    QCOMPARE(frame()->activeView()->templateNumber(), 1000);
    QAction* action = frame()->action(command);
    QVERIFY(action != nullptr);
    // The menu item and the frame's own answer are checked apart, because a command can also be
    // run through RunCommand without its menu item.
    QCOMPARE(action->isEnabled(), enabled);
    QCOMPARE(frame()->IsCommandEnabled(command), enabled);
  }

  void clerkSeesCategoriesButCannotChangeThem() {
    StartAs(QStringLiteral("CLERK"), QString());
    if (QTest::currentTestFailed()) return;
    // The View command itself has to work for CLERK: Trigger returns null for a disabled one.
    auto* categories = AsRecordWindow(Trigger(cmd::kViewCategories));
    QVERIFY(categories != nullptr);
    QVERIFY(categories->isRecordShown());
    QVERIFY(!Control<QPushButton>(categories, 1)->isEnabled());  // OK
    QVERIFY(Control<QPushButton>(categories, 2)->isEnabled());   // Cancel
    // Summarizing would change category records, so it is greyed along with OK, while the
    // statistics window below can still be opened.
    QVERIFY(!Control<QPushButton>(categories, vor::category::kSummarizeId)->isEnabled());
    QVERIFY(Control<QPushButton>(categories, vor::category::kShowStatsId)->isEnabled());
    // The states of the commands depend on the active window, so they are brought up to date
    // before they are read.
    frame()->RefreshCommands();
    QVERIFY(!frame()->action(cmd::kDeleteRecord)->isEnabled());
    QVERIFY(!frame()->action(cmd::kClearFields)->isEnabled());
    // Moving to another record changes nothing and needs no right to update.
    QVERIFY(frame()->action(cmd::kNextRecord)->isEnabled());
    // The window's own menu says the same.
    auto* remove =
        frame()->findChild<QAction*>(QStringLiteral("windowCmd%1").arg(cmd::kDeleteRecord));
    QVERIFY(remove != nullptr);
    QVERIFY(!remove->isEnabled());
    // A greyed command does nothing, even when run directly.
    const QString shown = categories->shownKeyText();
    // RunCommand goes past the menu item, so the refusal must come from the frame. The record is
    // then looked for in the file, not just in the window.
    QVERIFY(!frame()->RunCommand(cmd::kDeleteRecord));
    QVERIFY(ReadCategory(shown).has_value());
    QVERIFY(!frame()->RunCommand(cmd::kViewBankAccounts));
    // Enter Bills, CLERK's initial window, and Category Information: no bank window.
    QCOMPARE(frame()->mdiArea()->subWindowList().size(), 2);
    QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});
  }

  // With ORVANA_SHOTS_DIR set, writes a picture of every window and dialog there; otherwise does
  // nothing.
  void screenshots();
};

// This is a test slot like the others, with init and cleanup around it, but it checks little
// beyond windows opening and pictures being saved. It skips itself unless the variable is set,
// before the program is started.
void ProgramE2ETest::screenshots() {
  const QString shots = qEnvironmentVariable("ORVANA_SHOTS_DIR");
  if (shots.isEmpty()) QSKIP("ORVANA_SHOTS_DIR is not set");
  // Give an absolute path: init has made the temporary directory the current one, and a relative
  // path would end up in there and be removed by cleanup.
  QVERIFY(QDir().mkpath(shots));
  StartAs(QStringLiteral("ADMIN"), QStringLiteral("orvana"));
  frame()->showNormal();
  // A fixed size keeps the layout of the pictures the same from run to run.
  frame()->resize(1280, 860);
  auto shoot = [&](QWidget* widget, const QString& name) {
    QVERIFY(widget != nullptr);
    // Pending layout and paint events are handled first, so that the picture shows the finished
    // window.
    QCoreApplication::processEvents();
    QVERIFY(widget->grab().save(QDir(shots).filePath(name + QStringLiteral(".png"))));
  };
  // Climbs from the view to the MDI subwindow around it, so that the picture includes the title
  // bar. Without such a parent the result is null, which shoot reports as a failure.
  auto frameOf = [](CVorView* view) -> QWidget* {
    QWidget* parent = view ? view->parentWidget() : nullptr;
    while (parent != nullptr && qobject_cast<QMdiSubWindow*>(parent) == nullptr) {
      parent = parent->parentWidget();
    }
    return parent;
  };
  // Each window alone in the area, as it opens.
  auto openAlone = [&](const std::function<CVorView*()>& open, const QString& name) {
    // Windows left from the step before are deleted, so that each one is newly opened and not just
    // brought to the front.
    for (QMdiSubWindow* sub : frame()->mdiArea()->subWindowList()) delete sub;
    CVorView* view = open();
    QVERIFY(view != nullptr);
    shoot(frameOf(view), name);
  };
  openAlone([&] { return Trigger(cmd::kViewCategories); }, QStringLiteral("100_category"));
  openAlone([&] { return Trigger(cmd::kViewCompanies); }, QStringLiteral("300_company"));
  openAlone([&] { return Trigger(cmd::kViewBankAccounts); }, QStringLiteral("600_bank"));
  openAlone([&] { return Trigger(cmd::kViewUserSecurity); }, QStringLiteral("4000_users"));
  // The windows no View command opens, as the windows above lead on to them.
  const std::pair<int, const char*> ledOn[] = {
      {win::kCategoryStatistics, "200_category_statistics"},
      {win::kCompanySpecialOptions, "400_company_options"},
      {win::kCompanyStatistics, "500_company_statistics"},
      {win::kBankAccountStatistics, "700_bank_statistics"},
      {win::kReportDefinition, "4400_reports"}};
  for (const auto& [templateNumber, name] : ledOn) {
    // These are opened directly by template number, without the button of the window that leads on
    // to them.
    openAlone([&] { return frame()->OpenOrActivateWindow(templateNumber); },
              QString::fromLatin1(name));
  }
  for (QMdiSubWindow* sub : frame()->mdiArea()->subWindowList()) delete sub;
  // The pointer is kept for the Summarize button further down, so this window has to stay open
  // until then.
  CVorView* categories = Trigger(cmd::kViewCategories);
  QVERIFY(categories != nullptr);
  Trigger(cmd::kViewCompanies);
  // The whole frame is taken here, with two windows, the menus and the status bar.
  shoot(frame(), QStringLiteral("frame_with_windows"));
  // The dialog is pictured while it is open and then rejected, so no totals are rolled and the
  // call can return.
  QVERIFY(vortest::RunWithModal([&] { Trigger(cmd::kRollStatisticalTotals); },
                                [&](QDialog& dialog) {
                                  shoot(&dialog, QStringLiteral("4200_roll"));
                                  dialog.reject();
                                }));
  QVERIFY(vortest::RunWithModal(
      [&] {
        // The button is clicked on the kept category window, although the company window was
        // opened after it.
        QTest::mouseClick(Control<QPushButton>(categories, vor::category::kSummarizeId),
                          Qt::LeftButton);
      },
      [&](QDialog& dialog) {
        shoot(&dialog, QStringLiteral("4500_summarize"));
        dialog.reject();
      }));
  // The sign-on is opened a second time from its command, since the one at the start was answered
  // by the script in StartAs.
  QVERIFY(vortest::RunWithModal([&] { Trigger(cmd::kSignOn); },
                                [&](QDialog& dialog) {
                                  shoot(&dialog, QStringLiteral("8000_signon"));
                                  dialog.reject();
                                }));
}

// Creates the QApplication and runs the private slots as tests; init, cleanup and the slots ending
// in _data are not tests themselves. The moc output is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(ProgramE2ETest)
#include "program_e2e_test.moc"
