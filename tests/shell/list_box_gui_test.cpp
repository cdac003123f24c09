// The list box over a real store: which records it offers, in which order, and what OK and
// Cancel hand back.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "modal_helper.h"
#include "resources/strings.h"
#include "shell/list_box.h"
#include "shell/presenter.h"
#include "store/voriobt.h"

namespace {

// The prompt test checks that this number is still without a text before it relies on it.
constexpr int kMissingText = 32000;   // a number the string table has no text for
// The prompt test compares this number's text, so another number here needs another expected
// string there.
constexpr int kAnyTextNumber = 9216;  // "Adjust Category Statistics"

// The store's boxes: questions ("OK to create new file?") are answered OK; error boxes are kept so
// that a test can tell a quiet read from one that failed.
std::vector<std::string>& StoreErrors() {
  // The list is created on first use and lives until the program ends, so init() has to empty it
  // before each test.
  static std::vector<std::string> errors;
  return errors;
}

// Kind 0 is kept as "caption|text", and the other kinds are answered without a trace. Null
// pointers are replaced by empty text because a std::string must not be built from null. The
// answer is 1 for each kind.
int16_t AnswerOk(int16_t kind, const char* caption, const char* text) {
  if (kind == 0)
    StoreErrors().push_back(std::string(caption ? caption : "") + "|" + (text ? text : ""));
  return 1;
}

// The size comes from the array type, so a plain pointer does not compile. Clearing first and
// copying at most N - 1 bytes leaves a closing zero: a longer text is cut, and the bytes after a
// shorter one are zero.
template <size_t N>
void SetText(char (&field)[N], const char* text) {
  std::memset(field, 0, N);
  std::strncpy(field, text, N - 1);
}

// The empty braces zero the fields that are not set here. The summary level goes with the flag:
// 1000 for a summary category, 1100 for any other.
CategoryRecord Category(const char* name, int16_t summaryOnly) {
  CategoryRecord category{};
  SetText(category.name, name);
  SetText(category.description, "from the list box test");
  category.categoryType = 2;
  category.summaryLevel = summaryOnly ? 1000 : 1100;
  category.summaryOnly = summaryOnly;
  category.changeCount = 1;
  return category;
}

CompanyRecord Company(const char* name) {
  CompanyRecord company{};
  SetText(company.name, name);
  SetText(company.city, "Springfield");
  company.usuallyDueDay = 1;
  company.changeCount = 1;
  return company;
}

// The list shows an account as its id, a hyphen and its description, so id 3 with "First National"
// is expected as "3-First National".
BankRecord Bank(int16_t bankId, const char* description) {
  BankRecord bank{};
  bank.bankId = bankId;
  SetText(bank.description, description);
  bank.accountType = 1;
  bank.changeCount = 1;
  return bank;
}

QComboBox* Choices(QDialog& dialog) {
  return dialog.findChild<QComboBox*>(QStringLiteral("c%1").arg(CListBoxDialog::kChoicesId));
}

// The entries are copied in display order, so one comparison with an expected list checks texts,
// count and order together.
QStringList Entries(const QComboBox& choices) {
  QStringList entries;
  for (int i = 0; i < choices.count(); ++i) entries.append(choices.itemText(i));
  return entries;
}

void Click(QDialog& dialog, int id) {
  auto* button = dialog.findChild<QPushButton*>(QStringLiteral("c%1").arg(id));
  // A missing button ends this helper but not its caller; the test is marked as failed and goes
  // on.
  QVERIFY(button);
  button->click();
}

}  // namespace

// Each test gets its own store in a temporary directory, opened by init() and closed by cleanup().
// Some tests build the dialog and read it unshown; others go through ListBox and work on the open
// dialog from a second callable.
class ListBoxTest : public QObject {
  Q_OBJECT

 private slots:
  // Every test starts with an empty category, company and bank file of its own.
  void init() {
    data_ = std::make_unique<QTemporaryDir>();
    QVERIFY(data_->isValid());
    QFile settings(data_->filePath(QStringLiteral("VOR0300.INI")));
    QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Text));
    const QByteArray dir = QDir::toNativeSeparators(data_->path()).toLocal8Bit();
    // Data and backups both point into the temporary directory.
    settings.write("[Orvana]\nFileDir=" + dir + "\nBackupDir=" + dir + "\n");
    settings.close();
    // The old directory is remembered before the change so that cleanup() can go back to it. The
    // change itself comes before IOINIT, which is not told where the settings file is.
    previousDirectory_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(data_->path()));
    StoreErrors().clear();
    // The hook is in place before the store starts, so questions asked while the new files are
    // being opened are already answered.
    IOSETMESSAGEHOOK(AnswerOk);
    QCOMPARE(IOINIT(), int16_t{0});
    QCOMPARE(OPENCAT(), int16_t{0});
    QCOMPARE(OPENVEN(), int16_t{0});
    QCOMPARE(OPENBNK(), int16_t{0});
  }

  // The files are closed before the store is shut down, and the hook goes last so that messages
  // raised on the way still reach it. The current directory is left before the temporary one is
  // deleted, because Windows does not remove a directory that is in use. The window check comes at
  // the end, since a failure there returns at once and would skip the rest.
  void cleanup() {
    CLOSECAT();
    CLOSEVEN();
    CLOSEBNK();
    IODEINIT();
    IOSETMESSAGEHOOK(nullptr);
    QDir::setCurrent(previousDirectory_);
    data_.reset();
    const QStringList open = vortest::VisibleTopLevelWindows();
    QVERIFY2(open.isEmpty(), qPrintable(open.join(QStringLiteral(", "))));
  }

  void OffersTheRecordsOfItsKindInKeyOrder_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("offered");
    // Names sort byte by byte, so capitals come before small letters; bank ids sort as numbers.
    QTest::newRow("categories without the summary ones")
        << int{vor::kListCategories} << QStringList{"Auto", "Rent", "Utilities", "groceries"};
    QTest::newRow("companies") << int{vor::kListCompanies}
                               << QStringList{"Acme Water", "City Power", "Zeta Phone", "acme"};
    // As text, 12 would come before 3; the expected order shows that the ids are compared as
    // numbers.
    QTest::newRow("bank accounts")
        << int{vor::kListBankAccounts}
        << QStringList{"3-First National", "12-Credit Union", "99-Savings & Loan"};
    QTest::newRow("no kind") << 0 << QStringList{};
    QTest::newRow("history is no kind of list") << 4 << QStringList{};
  }
  void OffersTheRecordsOfItsKindInKeyOrder() {
    QFETCH(int, kind);
    QFETCH(QStringList, offered);
    WriteSampleRecords();
    // The checks inside WriteSampleRecords return from that helper only, so the test has to ask
    // whether one of them failed.
    if (QTest::currentTestFailed()) return;
    // The constructor fills the list, so the dialog does not have to be shown for its entries to
    // be read.
    CListBoxDialog dialog(kind);
    QComboBox* choices = Choices(dialog);
    QVERIFY(choices);
    QCOMPARE(Entries(*choices), offered);
    // QComboBox gives -1 when nothing is selected, which is the case for an empty list.
    QCOMPARE(choices->currentIndex(), offered.isEmpty() ? -1 : 0);
    // An empty list alone could also come from a failed read, so the kept error boxes are checked
    // too. The message avoids front() on an empty list, which would be undefined.
    QVERIFY2(StoreErrors().empty(), StoreErrors().empty() ? "" : StoreErrors().front().c_str());
  }

  void OkHandsBackTheFirstEntryWhenNothingElseIsChosen_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("categories") << int{vor::kListCategories} << "Auto";
    QTest::newRow("companies") << int{vor::kListCompanies} << "Acme Water";
    QTest::newRow("bank accounts") << int{vor::kListBankAccounts} << "3-First National";
  }
  void OkHandsBackTheFirstEntryWhenNothingElseIsChosen() {
    QFETCH(int, kind);
    QFETCH(QString, chosen);
    WriteSampleRecords();
    if (QTest::currentTestFailed()) return;
    // The starting text differs from each expected one, so a result that was not written cannot
    // pass.
    QString result = QStringLiteral("before");
    int answer = 0;
    QVERIFY(vortest::RunWithModal(
        [&] {
          answer = ListBox(nullptr, QStringLiteral("Run Report"), kAnyTextNumber, kind, &result);
        },
        [&](QDialog& dialog) { Click(dialog, CListBoxDialog::kOkId); }));
    QCOMPARE(answer, vor::kAnswerOk);
    QCOMPARE(result, chosen);
  }

  // The accounts are listed as 3, 12 and 99 with the first one selected, so one step down lands on
  // 12.
  void OkHandsBackTheEntryTheUserChose() {
    WriteSampleRecords();
    if (QTest::currentTestFailed()) return;
    QString result;
    int answer = 0;
    QVERIFY(vortest::RunWithModal(
        [&] {
          answer = ListBox(nullptr, QStringLiteral("Run Report"), kAnyTextNumber,
                           vor::kListBankAccounts, &result);
        },
        [&](QDialog& dialog) {
          QComboBox* choices = Choices(dialog);
          QVERIFY(choices);
          // Down arrow on a closed drop-down list moves to the next entry.
          QTest::keyClick(choices, Qt::Key_Down);
          Click(dialog, CListBoxDialog::kOkId);
        }));
    QCOMPARE(answer, vor::kAnswerOk);
    QCOMPARE(result, QStringLiteral("12-Credit Union"));
  }

  void EmptyFileGivesAnEmptyListAndOkAnEmptyText_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("categories") << int{vor::kListCategories};
    QTest::newRow("companies") << int{vor::kListCompanies};
    QTest::newRow("bank accounts") << int{vor::kListBankAccounts};
  }
  // No samples are written. OK must still replace the old text with an empty one, and the entry
  // count starts at -1 so that a dialog that did not open is not taken for an empty list.
  void EmptyFileGivesAnEmptyListAndOkAnEmptyText() {
    QFETCH(int, kind);
    QString result = QStringLiteral("before");
    int answer = 0;
    int entries = -1;
    QVERIFY(vortest::RunWithModal(
        [&] {
          answer = ListBox(nullptr, QStringLiteral("Run Report"), kAnyTextNumber, kind, &result);
        },
        [&](QDialog& dialog) {
          QComboBox* choices = Choices(dialog);
          QVERIFY(choices);
          entries = choices->count();
          Click(dialog, CListBoxDialog::kOkId);
        }));
    QCOMPARE(entries, 0);
    QCOMPARE(answer, vor::kAnswerOk);
    QCOMPARE(result, QString());
  }

  // Only summary categories: the list is as empty as over an empty file.
  void CategoryListOfOnlySummaryCategoriesIsEmpty() {
    CategoryRecord household = Category("Household", 1);
    QCOMPARE(WRITECAT(&household), int16_t{0});
    CListBoxDialog dialog(vor::kListCategories);
    QCOMPARE(Choices(dialog)->count(), 0);
  }

  void CancelLeavesTheChosenText_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel button") << "button";
    QTest::newRow("Escape key") << "escape";
  }
  // The dialog is left without OK, so the caller's text must come back as it went in.
  void CancelLeavesTheChosenText() {
    QFETCH(QString, how);
    WriteSampleRecords();
    if (QTest::currentTestFailed()) return;
    QString result = QStringLiteral("City Power");
    int answer = 0;
    QVERIFY(vortest::RunWithModal(
        [&] {
          answer = ListBox(nullptr, QStringLiteral("Run Report"), kAnyTextNumber,
                           vor::kListCompanies, &result);
        },
        [&](QDialog& dialog) {
          QTest::keyClick(Choices(dialog), Qt::Key_Down);
          if (how == QLatin1String("button")) {
            Click(dialog, CListBoxDialog::kCancelId);
          } else {
            QTest::keyClick(&dialog, Qt::Key_Escape);
          }
        }));
    QCOMPARE(answer, vor::kAnswerCancel);
    QCOMPARE(result, QStringLiteral("City Power"));
  }

  void CaptionIsGivenAndPromptComesFromItsNumber_data() {
    QTest::addColumn<int>("promptNumber");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("prompt in the table") << kAnyTextNumber << "Adjust Category Statistics";
    QTest::newRow("prompt missing") << kMissingText << "";
  }
  void CaptionIsGivenAndPromptComesFromItsNumber() {
    QVERIFY2(LoadText(kMissingText).isEmpty(), "the missing text number has a text");
    QFETCH(int, promptNumber);
    QFETCH(QString, prompt);
    QString result;
    QString seenPrompt = QStringLiteral("<not opened>");
    // The script is set up before ListBox is called, because that call does not return while the
    // dialog is open.
    vortest::ModalScript script([&](QDialog& dialog) {
      const auto* label =
          dialog.findChild<QLabel*>(QStringLiteral("c%1").arg(CListBoxDialog::kPromptId));
      seenPrompt = label ? label->text() : QStringLiteral("<no prompt control>");
      dialog.reject();
    });
    ListBox(nullptr, QStringLiteral("Category Report"), promptNumber, vor::kListCategories,
            &result);
    QVERIFY(script.Ran());
    QCOMPARE(script.DialogTitle(), QStringLiteral("Category Report"));
    QCOMPARE(seenPrompt, prompt);
  }

  // The list cannot be edited, so the user can pick an entry but not type one. SetPrompt also
  // gives the list its accessible name.
  void DialogIsADropDownListWithItsControls() {
    CListBoxDialog dialog(vor::kListCompanies);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("List Box"));
    dialog.SetPrompt(QStringLiteral("Select a company"));
    QComboBox* choices = Choices(dialog);
    QVERIFY(choices);
    QVERIFY(!choices->isEditable());
    QCOMPARE(choices->accessibleName(), QStringLiteral("Select a company"));
    // The names are written out here instead of being built from the constants, which ties OK to
    // id 1 and Cancel to id 2.
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("c1"));
    auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("c2"));
    QVERIFY(ok);
    QVERIFY(cancel);
    QVERIFY(ok->isDefault());
    QCOMPARE(ok->accessibleName(), QStringLiteral("OK"));
    QCOMPARE(cancel->accessibleName(), QStringLiteral("Cancel"));
  }

 private:
  // The records are written out of key order on purpose of the order test: a list that merely kept
  // the order of writing would fail it. The records are named variables because the write
  // functions take a pointer that is not const.
  void WriteSampleRecords() {
    std::vector<CategoryRecord> categories = {Category("Utilities", 0), Category("Household", 1),
                                              Category("Rent", 0),      Category("groceries", 0),
                                              Category("Auto", 0),      Category("Totals", 1)};
    for (CategoryRecord& category : categories) QCOMPARE(WRITECAT(&category), int16_t{0});
    std::vector<CompanyRecord> companies = {Company("Zeta Phone"), Company("acme"),
                                            Company("Acme Water"), Company("City Power")};
    for (CompanyRecord& company : companies) QCOMPARE(WRITEVEN(&company), int16_t{0});
    std::vector<BankRecord> banks = {Bank(12, "Credit Union"), Bank(99, "Savings & Loan"),
                                     Bank(3, "First National")};
    for (BankRecord& bank : banks) QCOMPARE(WRITEBNK(&bank), int16_t{0});
  }

  // init() creates the directory and cleanup() releases it, which deletes the files in it.
  std::unique_ptr<QTemporaryDir> data_;
  QString previousDirectory_;
};

// The macro supplies main with a QApplication and runs the slots; the moc file included below it
// belongs to the test class declared in this source file.
QTEST_MAIN(ListBoxTest)
#include "list_box_gui_test.moc"
