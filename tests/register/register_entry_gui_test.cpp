// The register's entry dialogs (Enter a Check, a Withdrawal, a Deposit) and their split: the
// checks of OK in order with message and focus and nothing written, the figures a posting moves,
// a void check, a split by percent and "Rest", twenty entries in one opening, the lists offered,
// Clear Fields and the closing question.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "entry_support.h"
#include "register/history_key.h"
#include "register/register_entry.h"
#include "register/register_entry_ids.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/control_names.h"
#include "shell/conversions.h"

using namespace masterstest;
using namespace entrytest;
namespace ids = vor::register_entry;
namespace split = vor::register_split;
using vor::reg::EntryKind;
using vor::reg::HistoryKey;

namespace {

// Account 1: 60.00 with an overdraft of 50.00 allowed, check 1300 written on it. Account 2:
// 1,000.00, no overdraft. Both with high manual check 1204.
constexpr int16_t kTight = 1;
// The two accounts put the limit in different places: kTight can pay out 60.00 + 50.00 = 110.00,
// kRoomy exactly its 1,000.00. The refusal rows go one cent above each.
constexpr int16_t kRoomy = 2;

// The controls of one kind of entry; 0 where the kind has none.
struct Controls {
  // The members are filled by position in ControlsOf(), so their order here and the order of the
  // values there must stay the same.
  int number, amount, date, name, description, category, tax, split, voided;
};

// Gives one set of names to three dialogs, so that the tests can be written once for each kind.
// The check dialog has ids of its own; the other two share offsets.
Controls ControlsOf(EntryKind kind) {
  if (kind == EntryKind::kCheck) {
    return {ids::kCheckNumber,        ids::kCheckAmount,      ids::kCheckDate,
            ids::kCheckName,          ids::kCheckDescription, ids::kCheckCategory,
            ids::kCheckTaxDeductible, ids::kCheckSplit,       ids::kCheckVoid};
  }
  // Withdrawal and deposit place the same fields at the same offsets from their template numbers,
  // so the base is all that differs between them.
  const int base =
      kind == EntryKind::kWithdrawal ? ids::kWithdrawalTemplate : ids::kDepositTemplate;
  // The zeros stand for number, name, tax and voided, which these two kinds lack. Fill() passes
  // over a control whose id is 0.
  return {0, base + ids::kAmountOffset,      base + ids::kDateOffset,
          0, base + ids::kDescriptionOffset, base + ids::kCategoryOffset,
          0, base + ids::kSplitOffset,       0};
}

// What the user types; a null text leaves the field as the dialog shows it, an empty category
// clears the list's choice.
struct Entry {
  // The empty initializers give null strings, so a test names just the fields it cares about.
  // Designated initializers must follow the order of declaration, so moving a member breaks the
  // tests that name it out of turn.
  QString number{};
  QString amount{};
  QString date{};
  QString name{};
  QString description{};
  QString category{};
  bool tax = false;
  bool split = false;
  bool voided = false;
};

// Fills in one go whatever the kind of entry offers and leaves OK to the caller. Texts left null
// keep the dialog's proposals, such as the date and the next check number; the boxes are set to
// the entry's values in any case.
void Fill(QDialog& dialog, EntryKind kind, const Entry& entry) {
  const Controls c = ControlsOf(kind);
  if (c.number) Type(dialog, c.number, entry.number);
  Type(dialog, c.amount, entry.amount);
  Type(dialog, c.date, entry.date);
  if (c.name) Type(dialog, c.name, entry.name);
  Type(dialog, c.description, entry.description);
  // Null and empty differ here: null keeps the "No Category" the dialog starts with, while an
  // empty text takes the choice away, which OK then refuses unless the entry is split.
  if (!entry.category.isNull()) {
    Choose(dialog, c.category, entry.category.isEmpty() ? QString() : entry.category);
  }
  // The tax box comes after the category, because choosing a category sets the box from that
  // category and would overwrite a tick made earlier.
  if (c.tax) Tick(dialog, c.tax, entry.tax);
  Tick(dialog, c.split, entry.split);
  if (c.voided) Tick(dialog, c.voided, entry.voided);
}

QString Field(QDialog& dialog, int id) { return masterstest::FieldText(&dialog, id); }

}  // namespace

// Columns of test data are stored through Qt's meta types, so both types are declared to it. The
// macro has to stand at global scope, which is why it follows the unnamed namespace.
Q_DECLARE_METATYPE(Entry)
Q_DECLARE_METATYPE(EntryKind)

class RegisterEntryTest : public QObject, public StoreTest {
  Q_OBJECT

 private slots:
  void init();
  void cleanup() { QCOMPARE(StopStore(), QStringList()); }

  void okRefusesTheFirstBadFieldAndWritesNothing_data();
  void okRefusesTheFirstBadFieldAndWritesNothing();
  void aUsedCheckNumberIsTakenOnAnotherAccount();
  void anEntryMovesTheAccountAndItsCategories_data();
  void anEntryMovesTheAccountAndItsCategories();
  void theOverdraftAllowanceIsUsedToTheCent();
  void aVoidCheckIsWrittenAsAZeroStub();
  void aSplitByPercentAndRestIsPostedAndAnUnbalancedOneRefused();
  void theTwentiethEntryClosesTheDialogWithTheKeysInOrder();
  void theListsOfferTheEntrysCategoryType();
  void clearFieldsAndTheClosingQuestion();
  void aPostingThatFailsOnAFileWritesNothing();

 private:
  // Opens the entry dialog of kind on account bankId with action scripted for it; keys receive
  // what it hands back. Returns what RunRegisterEntry returned.
  bool Run(EntryKind kind, int16_t bankId, const vortest::ModalScript::Action& action,
           std::vector<HistoryKey>* keys, BankRecord* bankAfter = nullptr);
};

void RegisterEntryTest::init() {
  QVERIFY(StartStore({.today = kToday, .presenterAfterStore = true}));
  QVERIFY(WriteBank(kTight, "Tight Checking", 60.00, 50.00, true, 1204));
  QVERIFY(WriteBank(kRoomy, "Roomy Checking", 1000.00, 0, false, 1204));
  // Type 2 is offered for checks and withdrawals, type 1 for deposits. The first flag ticks the
  // tax box, as with Medical; the second keeps a category out of the lists, as with Household and
  // Bonus. The amounts are the month's and the year's figures from which the postings are counted.
  QVERIFY(WriteCategory(QStringLiteral("Groceries"), 2, false, false, 100.00, 900.00));
  QVERIFY(WriteCategory(QStringLiteral("Medical"), 2, true, false, 10.00, 50.00));
  QVERIFY(WriteCategory(QStringLiteral("Household"), 2, false, true));
  QVERIFY(WriteCategory(QStringLiteral("Salary"), 1, false, false, 0, 3000.00));
  QVERIFY(WriteCategory(QStringLiteral("Bonus"), 1, false, true));
  // Check 1300 lies above the high manual check of 1204, so the dialog's proposal of 1205 doesn't
  // collide with it. Writing the item directly leaves the account and Groceries at the figures
  // given above.
  QVERIFY(WriteItem(2, kTight, 1300, kMarch1, 12.00, QStringLiteral("Earlier Payee"),
                    {{QStringLiteral("Groceries"), 12.00}})
              .sequence == 1);
}

bool RegisterEntryTest::Run(EntryKind kind, int16_t bankId,
                            const vortest::ModalScript::Action& action,
                            std::vector<HistoryKey>* keys, BankRecord* bankAfter) {
  // A local copy of the account is handed to the dialog, which updates it as entries are stored.
  // bankAfter lets a test compare that copy with the file.
  BankRecord bank = masterstest::ReadBank(bankId);
  bool result = false;
  // RunRegisterEntry returns when the dialog has closed, so action does all the typing and
  // pressing while the call is still running, and must close the dialog in the end.
  const bool ran = vortest::RunWithModal(
      [&] { result = vor::reg::RunRegisterEntry(store_->document(), nullptr, kind, bank, keys); },
      action);
  if (!ran) qWarning("the entry dialog did not show");
  if (bankAfter) *bankAfter = bank;
  // False is the answer after Cancel even when entries were posted before it, so the tests look at
  // keys to see what was written.
  return result;
}

void RegisterEntryTest::okRefusesTheFirstBadFieldAndWritesNothing_data() {
  QTest::addColumn<EntryKind>("kind");
  QTest::addColumn<int>("bankId");
  QTest::addColumn<Entry>("entry");
  QTest::addColumn<int>("message");
  QTest::addColumn<int>("focus");
  const Entry check{.number = "1205",
                    .amount = "10",
                    .date = "3/9/94",
                    .name = "Corner Store",
                    .category = "Groceries"};
  // The entry is taken by value, so each row changes its own copy of a valid entry and exactly one
  // field is wrong.
  auto with = [](Entry entry, auto change) {
    change(entry);
    return entry;
  };
  QTest::newRow("check number with a letter")
      << EntryKind::kCheck << int{kTight} << with(check, [](Entry& e) { e.number = "12a5"; })
      << 9292 << ids::kCheckNumber;
  QTest::newRow("check number 0") << EntryKind::kCheck << int{kTight}
                                  << with(check, [](Entry& e) { e.number = "0"; }) << 9292
                                  << ids::kCheckNumber;
  // The thousands separator is accepted, so "1,300" is read as 1300, the number that init() has
  // already used on this account.
  QTest::newRow("check number used on this account")
      << EntryKind::kCheck << int{kTight} << with(check, [](Entry& e) { e.number = "1,300"; })
      << 9293 << ids::kCheckNumber;
  QTest::newRow("check amount empty")
      << EntryKind::kCheck << int{kTight} << with(check, [](Entry& e) { e.amount = ""; }) << 9379
      << ids::kCheckAmount;
  QTest::newRow("check amount 0") << EntryKind::kCheck << int{kTight}
                                  << with(check, [](Entry& e) { e.amount = "0.00"; }) << 9379
                                  << ids::kCheckAmount;
  // An amount has to come out in whole cents; 10.005 is refused and not rounded.
  QTest::newRow("check amount in fractions of a cent")
      << EntryKind::kCheck << int{kTight} << with(check, [](Entry& e) { e.amount = "10.005"; })
      << 9379 << ids::kCheckAmount;
  QTest::newRow("check date") << EntryKind::kCheck << int{kTight}
                              << with(check, [](Entry& e) { e.date = "2/30/94"; }) << 9340
                              << ids::kCheckDate;
  // A name of nothing but spaces counts as empty.
  QTest::newRow("check without payee")
      << EntryKind::kCheck << int{kTight} << with(check, [](Entry& e) { e.name = "  "; }) << 9380
      << ids::kCheckName;
  QTest::newRow("check without category")
      << EntryKind::kCheck << int{kTight} << with(check, [](Entry& e) { e.category = ""; }) << 9204
      << ids::kCheckCategory;
  // 60.00 + 50.00 allowed makes 110.00 the most this account can pay, so 110.01 is the smallest
  // amount refused.
  QTest::newRow("check a cent above balance and overdraft")
      << EntryKind::kCheck << int{kTight} << with(check, [](Entry& e) { e.amount = "110.01"; })
      << 9381 << ids::kCheckAmount;
  // Without an overdraft the balance itself is the limit: 1000.01 is refused on 1000.00.
  QTest::newRow("check above the balance without overdraft")
      << EntryKind::kCheck << int{kRoomy} << with(check, [](Entry& e) { e.amount = "1000.01"; })
      << 9381 << ids::kCheckAmount;
  const Entry withdrawal{.amount = "10", .date = "3/9/94", .category = "Groceries"};
  QTest::newRow("withdrawal amount") << EntryKind::kWithdrawal << int{kTight}
                                     << with(withdrawal, [](Entry& e) { e.amount = "ten"; }) << 9384
                                     << ids::kWithdrawalTemplate + ids::kAmountOffset;
  // An empty date is refused like one that doesn't exist; the message number belongs to the kind
  // of entry, 9385 here against 9340 for a check.
  QTest::newRow("withdrawal date")
      << EntryKind::kWithdrawal << int{kTight} << with(withdrawal, [](Entry& e) { e.date = ""; })
      << 9385 << ids::kWithdrawalTemplate + ids::kDateOffset;
  QTest::newRow("withdrawal without category")
      << EntryKind::kWithdrawal << int{kTight}
      << with(withdrawal, [](Entry& e) { e.category = ""; }) << 9204
      << ids::kWithdrawalTemplate + ids::kCategoryOffset;
  QTest::newRow("withdrawal a cent above balance and overdraft")
      << EntryKind::kWithdrawal << int{kTight}
      << with(withdrawal, [](Entry& e) { e.amount = "110.01"; }) << 9386
      << ids::kWithdrawalTemplate + ids::kAmountOffset;
  const Entry deposit{.amount = "10", .date = "3/9/94", .category = "Salary"};
  QTest::newRow("deposit amount") << EntryKind::kDeposit << int{kTight}
                                  << with(deposit, [](Entry& e) { e.amount = ""; }) << 9389
                                  << ids::kDepositTemplate + ids::kAmountOffset;
  QTest::newRow("deposit date") << EntryKind::kDeposit << int{kTight}
                                << with(deposit, [](Entry& e) { e.date = "13/1/94"; }) << 9390
                                << ids::kDepositTemplate + ids::kDateOffset;
  QTest::newRow("deposit without category")
      << EntryKind::kDeposit << int{kTight} << with(deposit, [](Entry& e) { e.category = ""; })
      << 9204 << ids::kDepositTemplate + ids::kCategoryOffset;
}

void RegisterEntryTest::okRefusesTheFirstBadFieldAndWritesNothing() {
  QFETCH(EntryKind, kind);
  QFETCH(int, bankId);
  QFETCH(Entry, entry);
  QFETCH(int, message);
  QFETCH(int, focus);
  // Covers all the stored files, so a refusal that moved any figure on the way would show.
  const Stored before = Everything(store_->path());
  std::vector<HistoryKey> keys;
  bool stayedOpen = false;
  QString focused;
  const bool closedWithOk = Run(
      kind, static_cast<int16_t>(bankId),
      [&](QDialog& dialog) {
        Fill(dialog, kind, entry);
        Press(dialog, 1);
        // Whether the dialog is open and where its focus is can be asked only in here, as the
        // dialog has closed by the time Run() returns.
        stayedOpen = dialog.isVisible();
        focused = FocusedControl(&dialog);
        presenter_->Answer(vor::kAnswerYes);  // the closing question
        Press(dialog, 2);
      },
      &keys);
  // The typed entry is still in the form after the refusal, so Cancel asks before closing, with a
  // text of its own for each kind.
  const int unsaved = kind == EntryKind::kCheck        ? ids::kTextCheckUnsaved
                      : kind == EntryKind::kWithdrawal ? ids::kTextWithdrawalUnsaved
                                                       : ids::kTextDepositUnsaved;
  // The exact list shows that OK stops at the first bad field and gives one message, followed only
  // by the closing question.
  QCOMPARE(Messages(), (std::vector<int>{message, unsaved}));
  QVERIFY(stayedOpen);
  QCOMPARE(focused, ControlName(focus));
  QVERIFY(!closedWithOk);
  QVERIFY(keys.empty());
  QVERIFY(Everything(store_->path()) == before);
}

void RegisterEntryTest::aUsedCheckNumberIsTakenOnAnotherAccount() {
  std::vector<HistoryKey> keys;
  Run(
      EntryKind::kCheck, kRoomy,
      [&](QDialog& dialog) {
        Fill(dialog, EntryKind::kCheck,
             {.number = "1300", .amount = "5", .name = "Corner Store", .category = "Groceries"});
        // OK empties the form for the next entry, so the Cancel after it has nothing to ask about.
        Press(dialog, 1);
        Press(dialog, 2);
      },
      &keys);
  QCOMPARE(Messages(), std::vector<int>{});
  QCOMPARE(keys.size(), size_t{1});
  // A check number has to be unique within its account only: 1300 is taken on kTight and free on
  // kRoomy, where it also lifts the high manual check from 1204 to 1300.
  QCOMPARE(keys[0].bankId, kRoomy);
  QCOMPARE(keys[0].checkNumber, 1300);
  QCOMPARE(masterstest::ReadBank(kRoomy).highManualCheck, 1300);
}

void RegisterEntryTest::anEntryMovesTheAccountAndItsCategories_data() {
  QTest::addColumn<EntryKind>("kind");
  QTest::addColumn<Entry>("entry");
  QTest::addColumn<QString>("bank");
  QTest::addColumn<QString>("category");  // "name: figures" of the category charged
  QTest::addColumn<QString>("item");
  QTest::addColumn<QStringList>("hints");
  QTest::addColumn<QString>("proposed");  // the check number proposed for the next entry
  // 1000.00 - 250.50 leaves 749.50, and Medical goes from 10.00 to 260.50 for the month and from
  // 50.00 to 300.50 for the year. The date typed without a year becomes 03/08/1994 on the item,
  // while the latest activity carries 03/10/1994. The next number proposed is 1210 + 1.
  QTest::newRow("check")
      << EntryKind::kCheck
      << Entry{.number = "1210",
               .amount = "250.5",
               .date = "3/8",
               .name = "Dr. Smith",
               .description = "checkup",
               .category = "Medical",
               .tax = true}
      << "balance 749.50 checks 250.50 withdrawals 0.00 deposits 0.00 high 1210 last Dr. Smith "
         "250.50 03/10/1994 1210"
      << "Medical: month 260.50 year 300.50 last Dr. Smith 250.50 03/10/1994 2-1210"
      << "03/08/1994 2 1210 2 1 | 2-1210 | Dr. Smith | checkup | 250.50 | 1 | 03/10/1994 | "
         "Medical=250.50 | 0 0 | 1"
      << QStringList{"Hst 1 33 Dr. Smith", "Bnk 2 33 2", "Cat 2 33 Medical"} << "1211";
  // 1000.00 - 40.00 leaves 960.00 and Groceries rises by 40.00 in month and year. There is no
  // check number, so the high manual check stays at 1204. The item is type 5, and the hints come
  // from sender 34 where a check has 33.
  QTest::newRow("withdrawal")
      << EntryKind::kWithdrawal
      << Entry{.amount = "40", .date = "3/9/94", .description = "cash", .category = "Groceries"}
      << "balance 960.00 checks 0.00 withdrawals 40.00 deposits 0.00 high 1204 last Withdrawal "
         "40.00 03/10/1994 0"
      << "Groceries: month 140.00 year 940.00 last Withdrawal 40.00 03/10/1994 2-0"
      << "03/09/1994 2 0 5 1 |  | Withdrawal | cash | 40.00 | 0 | 03/10/1994 | Groceries=40.00 | 0 "
         "0 | 1"
      << QStringList{"Hst 1 34 Withdrawal", "Bnk 2 34 2", "Cat 2 34 Groceries"} << "";
  // A deposit adds on both sides: 1000.00 + 300.00 on the account, 3000.00 + 300.00 in Salary's
  // year and 0.00 + 300.00 in its month. Its item is type 9 and its hints come from sender 35.
  QTest::newRow("deposit")
      << EntryKind::kDeposit
      << Entry{.amount = "300", .date = "3/10/94", .description = "pay", .category = "Salary"}
      << "balance 1300.00 checks 0.00 withdrawals 0.00 deposits 300.00 high 1204 last Deposit "
         "300.00 03/10/1994 0"
      << "Salary: month 300.00 year 3300.00 last Deposit 300.00 03/10/1994 2-0"
      << "03/10/1994 2 0 9 1 |  | Deposit | pay | 300.00 | 0 | 03/10/1994 | Salary=300.00 | 0 0 | 1"
      << QStringList{"Hst 1 35 Deposit", "Bnk 2 35 2", "Cat 2 35 Salary"} << "";
  // The item keeps "No Category" as the name of its split, yet no category record moves. Groceries
  // is read to show that its 100.00 and 900.00 are unchanged, and no category hint is sent.
  QTest::newRow("No Category posts to no category")
      << EntryKind::kWithdrawal
      << Entry{.amount = "15", .date = "3/9/94", .category = "No Category"}
      << "balance 985.00 checks 0.00 withdrawals 15.00 deposits 0.00 high 1204 last Withdrawal "
         "15.00 03/10/1994 0"
      << "Groceries: month 100.00 year 900.00 last  0.00  0-0"
      << "03/09/1994 2 0 5 1 |  | Withdrawal |  | 15.00 | 0 | 03/10/1994 | No Category=15.00 | 0 0 "
         "| 1"
      << QStringList{"Hst 1 34 Withdrawal", "Bnk 2 34 2"} << "";
}

void RegisterEntryTest::anEntryMovesTheAccountAndItsCategories() {
  QFETCH(EntryKind, kind);
  QFETCH(Entry, entry);
  QFETCH(QString, bank);
  QFETCH(QString, category);
  QFETCH(QString, item);
  QFETCH(QStringList, hints);
  QFETCH(QString, proposed);
  HintRecorder recorder(store_->document());
  std::vector<HistoryKey> keys;
  // The starting text makes the later comparison with an empty amount fail if the dialog's part
  // was never run.
  QString amountAfter = QStringLiteral("(not looked)"), dateAfter, numberAfter, descriptionAfter;
  bool stayedOpen = false;
  BankRecord buffer{};
  const bool closedWithOk = Run(
      kind, kRoomy,
      [&](QDialog& dialog) {
        Fill(dialog, kind, entry);
        Press(dialog, 1);
        stayedOpen = dialog.isVisible();
        const Controls c = ControlsOf(kind);
        // Read between OK and Cancel, to see how the form was made ready for the next entry.
        amountAfter = Field(dialog, c.amount);
        dateAfter = Field(dialog, c.date);
        descriptionAfter = Field(dialog, c.description);
        if (c.number) numberAfter = Field(dialog, c.number);
        Press(dialog, 2);  // nothing typed since: no question
      },
      &keys, &buffer);
  QCOMPARE(Messages(), std::vector<int>{});
  QVERIFY(stayedOpen);
  QVERIFY(!closedWithOk);
  QCOMPARE(BankFigures(kRoomy), bank);
  const QString name = category.section(QLatin1Char(':'), 0, 0);
  QCOMPARE(name + QStringLiteral(": ") + CategoryFigures(name), category);
  std::vector<HistoryRecord> written;
  for (const HistoryRecord& stored : AllHistory()) {
    // The check that init() wrote on the other account is left out, so one record is expected
    // here.
    if (stored.bankId == kRoomy) written.push_back(stored);
  }
  QCOMPARE(written.size(), size_t{1});
  QCOMPARE(ItemText(written[0]), item);
  // The key handed back has to be that of the stored record, since the caller finds the new entry
  // by it.
  QCOMPARE(keys, std::vector<HistoryKey>{vor::reg::KeyOf(written[0])});
  QCOMPARE(HintTexts(recorder), hints);
  // The caller's buffer holds the account as stored; the dialog was made ready for the next.
  QVERIFY(SameBytes(buffer, masterstest::ReadBank(kRoomy)));
  QCOMPARE(amountAfter, QString());
  QCOMPARE(descriptionAfter, QString());
  // The date stays for the next entry while amount and description are emptied. The check number
  // moves on to the next; for the other kinds it is empty, as they have none.
  QCOMPARE(dateAfter, FormatDate(written[0].itemDate));
  QCOMPARE(numberAfter, proposed);
}

void RegisterEntryTest::theOverdraftAllowanceIsUsedToTheCent() {
  std::vector<HistoryKey> keys;
  QStringList balances;
  Run(
      EntryKind::kWithdrawal, kTight,
      [&](QDialog& dialog) {
        // All three amounts are entered in one opening, so the limit must follow the balance left
        // by the entry before, not the one at opening.
        for (const char* amount : {"100.00", "10.01", "10.00"}) {
          Fill(dialog, EntryKind::kWithdrawal,
               {.amount = QString::fromLatin1(amount), .category = "Groceries"});
          Press(dialog, 1);
          // Read from the file while the dialog is still open: each accepted entry is stored by
          // its own OK and doesn't wait for closing.
          balances << Money(masterstest::ReadBank(kTight).balance);
        }
        presenter_->Answer(vor::kAnswerYes);
        Press(dialog, 2);
      },
      &keys);
  // 60.00 + 50.00 allowed: 100.00 goes, then 10.01 of the 10.00 left is refused, 10.00 goes.
  QCOMPARE(balances, (QStringList{"-40.00", "-40.00", "-50.00"}));
  QCOMPARE(Messages(), (std::vector<int>{9386}));
  // The refused 10.01 adds no key, and the two accepted withdrawals add up to 110.00.
  QCOMPARE(keys.size(), size_t{2});
  QCOMPARE(BankFigures(kTight).left(46),
           QStringLiteral("balance -50.00 checks 0.00 withdrawals 110.00 "));
}

void RegisterEntryTest::aVoidCheckIsWrittenAsAZeroStub() {
  const QString before = BankFigures(kRoomy);
  std::vector<HistoryKey> keys;
  Run(
      EntryKind::kCheck, kRoomy,
      [&](QDialog& dialog) {
        QCOMPARE(Field(dialog, ids::kCheckNumber), QStringLiteral("1205"));
        // An amount and a category are given although the check is void. Both are dropped: the
        // item is stored with 0.00 and no category, under the name Voided, and the missing payee
        // isn't refused.
        Fill(dialog, EntryKind::kCheck,
             {.amount = "50.00", .category = "Groceries", .voided = true});
        Press(dialog, 1);
        Press(dialog, 2);
      },
      &keys);
  QCOMPARE(Messages(), std::vector<int>{});
  QCOMPARE(keys.size(), size_t{1});
  // RecordOfKey() makes a record to read with; READHST then fills in the stored item, and 0 means
  // that it was found.
  HistoryRecord item = vor::reg::RecordOfKey(keys[0]);
  QCOMPARE(READHST(&item, 0), int16_t{0});
  QCOMPARE(ItemText(item), QStringLiteral("03/10/1994 2 1205 2 1 | 2-1205 | Voided |  | 0.00 | 0 | "
                                          "03/10/1994 |  | 1 03/10/1994 | 1"));
  // Only the high check number and the latest activity move.
  QCOMPARE(before, QStringLiteral("balance 1000.00 checks 0.00 withdrawals 0.00 deposits 0.00 "
                                  "high 1204 last  0.00  0"));
  QCOMPARE(BankFigures(kRoomy), QStringLiteral("balance 1000.00 checks 0.00 withdrawals 0.00 "
                                               "deposits 0.00 high 1205 last Voided 0.00 "
                                               "03/10/1994 1205"));
  // Groceries was chosen in the dialog, yet its month, year and latest activity stay as they were.
  QCOMPARE(CategoryFigures(QStringLiteral("Groceries")),
           QStringLiteral("month 100.00 year 900.00 last  0.00  0-0"));
}

void RegisterEntryTest::aSplitByPercentAndRestIsPostedAndAnUnbalancedOneRefused() {
  std::vector<HistoryKey> keys;
  QStringList splitEntries;
  QString total, refusedFocus;
  bool entryOpenAfterCancel = false;
  const Stored before = Everything(store_->path());
  Stored afterCancel;
  std::vector<int> unbalancedMessages;
  Run(
      EntryKind::kCheck, kRoomy,
      [&](QDialog& dialog) {
        // The category is left empty because the rows of the split supply it; with the split box
        // ticked OK opens the split instead of refusing with 9204.
        Fill(dialog, EntryKind::kCheck,
             {.amount = "100", .name = "Pharmacy", .category = "", .split = true});
        {
          // Rows adding up to 99.99: refused, then the split cancelled.
          vortest::ModalScript unbalanced([&](QDialog& rows) {
            // Makes sure that the dialog caught by the script is the split. A script has to be set
            // up before the OK that opens the dialog, because that OK doesn't return until the
            // split has closed.
            QCOMPARE(rows.objectName(), QStringLiteral("d3600"));
            splitEntries = Entries(Control<QComboBox>(&rows, split::kFirstCategory));
            total = Field(rows, split::kTotal);
            Choose(rows, split::kFirstCategory, QStringLiteral("Groceries"));
            Type(rows, split::kFirstAmount, QStringLiteral("50"));
            Choose(rows, split::kFirstCategory + 1, QStringLiteral("Medical"));
            Type(rows, split::kFirstAmount + 1, QStringLiteral("49.99"));
            Press(rows, 1);
            // After the refusal the focus goes to the first amount, not to the row typed last.
            // 50.00 + 49.99 is a cent short of the 100.00 to be divided.
            refusedFocus = FocusedControl(&rows);
            presenter_->Answer(vor::kAnswerYes);
            Press(rows, 2);
          });
          Press(dialog, 1);
          QVERIFY(unbalanced.Ran());
        }
        entryOpenAfterCancel = dialog.isVisible();
        // Cancelling the split goes back to the open entry with nothing stored, so the same entry
        // can be split again with the next OK.
        afterCancel = Everything(store_->path());
        unbalancedMessages = Messages();
        // The messages of the refused split are kept aside and the presenter emptied, so the
        // second half can be checked to raise none.
        presenter_->Clear();
        vortest::ModalScript balanced([&](QDialog& rows) {
          Choose(rows, split::kFirstCategory, QStringLiteral("Groceries"));
          // 25 percent of 100.00 is 25.00, and the row marked Rest takes what is left, 75.00.
          // Compute works out the amounts, so Entered reaches 100.00 and OK accepts.
          Type(rows, split::kFirstPercent, QStringLiteral("25"));
          Choose(rows, split::kFirstCategory + 1, QStringLiteral("Medical"));
          Tick(rows, split::kFirstRest + 1, true);
          Press(rows, split::kCompute);
          QCOMPARE(Field(rows, split::kEntered), QStringLiteral("100.00"));
          Press(rows, 1);
        });
        Press(dialog, 1);
        QVERIFY(balanced.Ran());
        Press(dialog, 2);
      },
      &keys);
  QCOMPARE(total, QStringLiteral("100.00"));
  QCOMPARE(splitEntries, (QStringList{"Groceries", "Medical", "No Category"}));
  QCOMPARE(refusedFocus, ControlName(split::kFirstAmount));
  QVERIFY(entryOpenAfterCancel);
  QVERIFY(afterCancel == before);
  QCOMPARE(unbalancedMessages, (std::vector<int>{9283, 9280}));
  QCOMPARE(Messages(), std::vector<int>{});
  QCOMPARE(keys.size(), size_t{1});
  HistoryRecord item = vor::reg::RecordOfKey(keys[0]);
  QCOMPARE(READHST(&item, 0), int16_t{0});
  // The eighth part of the item's text lists the split, one "category=amount" for each row.
  QCOMPARE(ItemText(item).section(QLatin1String(" | "), 7, 7),
           QStringLiteral("Groceries=25.00;Medical=75.00"));
  // Each category moves by its own share: Groceries 100.00 + 25.00 and 900.00 + 25.00, Medical
  // 10.00 + 75.00 and 50.00 + 75.00. The account pays the whole 100.00 once.
  QCOMPARE(CategoryFigures(QStringLiteral("Groceries")).left(25),
           QStringLiteral("month 125.00 year 925.00 "));
  QCOMPARE(CategoryFigures(QStringLiteral("Medical")).left(24),
           QStringLiteral("month 85.00 year 125.00 "));
  QCOMPARE(BankFigures(kRoomy).left(23), QStringLiteral("balance 900.00 checks 1"));
}

void RegisterEntryTest::theTwentiethEntryClosesTheDialogWithTheKeysInOrder() {
  std::vector<HistoryKey> keys;
  QStringList proposals;
  int entered = 0;
  bool openBeforeLast = false;
  const bool closedWithOk = Run(
      EntryKind::kCheck, kRoomy,
      [&](QDialog& dialog) {
        for (int i = 0; i < 20; ++i) {
          proposals << Field(dialog, ids::kCheckNumber);
          // Dates out of order, so that the keys handed back must be sorted.
          Fill(dialog, EntryKind::kCheck,
               {.amount = "1",
                .date = QStringLiteral("3/%1/94").arg(1 + (i * 7) % 20),
                .name = QStringLiteral("Payee %1").arg(i)});
          // Looked at before the twentieth OK, to show that the dialog was still open after
          // nineteen entries and closes by itself at the twentieth.
          if (i == 19) openBeforeLast = dialog.isVisible();
          Press(dialog, 1);
          ++entered;
          if (!dialog.isVisible()) break;
        }
      },
      &keys);
  QCOMPARE(Messages(), std::vector<int>{});
  QCOMPARE(entered, 20);
  QVERIFY(openBeforeLast);
  // This closing is reported as true, unlike a Cancel after posted entries, which gives false.
  QVERIFY(closedWithOk);
  QCOMPARE(keys.size(), size_t{20});
  QVERIFY(std::is_sorted(keys.begin(), keys.end()));
  std::vector<HistoryKey> stored;
  for (const HistoryRecord& item : AllHistory()) {
    if (item.bankId == kRoomy) stored.push_back(vor::reg::KeyOf(item));
  }
  // Equal to the account's items as the file returns them, so no key is missing or doubled and the
  // order is that of the stored history, not that of typing.
  QCOMPARE(keys, stored);
  QCOMPARE(proposals.front(), QStringLiteral("1205"));
  // The first proposal is 1204 + 1. Nineteen entries later it is 1205 + 19 = 1224, so each posted
  // check moves the number on within the same opening.
  QCOMPARE(proposals.back(), QStringLiteral("1224"));
  QCOMPARE(BankFigures(kRoomy).left(38), QStringLiteral("balance 980.00 checks 20.00 withdrawal"));
}

void RegisterEntryTest::theListsOfferTheEntrysCategoryType() {
  struct Case {
    EntryKind kind;
    QStringList entries;
  };
  // Household and Bonus have the fitting type but carry the flag that init() sets to keep them
  // out, so they must be missing from every list.
  const Case cases[] = {
      {EntryKind::kCheck, {"Groceries", "Medical", "No Category"}},
      {EntryKind::kWithdrawal, {"Groceries", "Medical", "No Category"}},
      {EntryKind::kDeposit, {"Salary", "No Category"}},
  };
  QStringList seen, expected;
  for (const Case& c : cases) {
    const QString kind = QString::number(static_cast<int>(c.kind));
    // Both sides gather one line for each kind and are compared after the loop, so a failure shows
    // which kind differs. The line also holds the starting choice and date.
    expected << kind + QStringLiteral(": ") + c.entries.join(QLatin1Char(',')) +
                    QStringLiteral(" chosen No Category 03/10/1994");
    Run(
        c.kind, kRoomy,
        [&](QDialog& dialog) {
          const auto* list = Control<QComboBox>(&dialog, ControlsOf(c.kind).category);
          seen << kind + QStringLiteral(": ") + Entries(list).join(QLatin1Char(',')) +
                      QStringLiteral(" chosen ") + list->currentText() + QLatin1Char(' ') +
                      Field(dialog, ControlsOf(c.kind).date);
          Press(dialog, 2);
        },
        nullptr);
  }
  QCOMPARE(seen, expected);
  // A deposit's split offers the income categories.
  QStringList depositSplit;
  Run(
      EntryKind::kDeposit, kRoomy,
      [&](QDialog& dialog) {
        Fill(dialog, EntryKind::kDeposit, {.amount = "10", .split = true});
        // The parameter hides the alias split as a plain name only. Before "::" just namespaces,
        // types and templates are looked up, so split::kFirstCategory still finds the ids.
        vortest::ModalScript rows([&](QDialog& split) {
          depositSplit = Entries(Control<QComboBox>(&split, split::kFirstCategory));
          Press(split, 2);
        });
        Press(dialog, 1);
        presenter_->Answer(vor::kAnswerYes);
        Press(dialog, 2);
      },
      nullptr);
  QCOMPARE(depositSplit, (QStringList{"Salary", "No Category"}));
  // A category chosen for a check sets the tax box from the category.
  Run(
      EntryKind::kCheck, kRoomy,
      [&](QDialog& dialog) {
        // Medical was stored with the tax flag and Groceries without it, so the second choice has
        // to take the tick away again.
        Choose(dialog, ids::kCheckCategory, QStringLiteral("Medical"));
        QVERIFY(Control<QCheckBox>(&dialog, ids::kCheckTaxDeductible)->isChecked());
        Choose(dialog, ids::kCheckCategory, QStringLiteral("Groceries"));
        QVERIFY(!Control<QCheckBox>(&dialog, ids::kCheckTaxDeductible)->isChecked());
        presenter_->Answer(vor::kAnswerYes);
        Press(dialog, 2);
      },
      nullptr);
}

void RegisterEntryTest::clearFieldsAndTheClosingQuestion() {
  const Stored before = Everything(store_->path());
  bool openAfterNo = false, openAfterClear = false;
  QStringList cleared;
  int chosenAfterClear = 0;
  const bool closedWithOk = Run(
      EntryKind::kWithdrawal, kRoomy,
      [&](QDialog& dialog) {
        Fill(dialog, EntryKind::kWithdrawal, {.amount = "25", .description = "atm"});
        // No keeps the dialog open with its contents, so the same opening goes on to Clear Fields.
        presenter_->Answer(vor::kAnswerNo);
        Press(dialog, 2);
        openAfterNo = dialog.isVisible();
        auto* clear = dialog.findChild<QAction*>(vor::CommandName(vor::command::kClearFields));
        QVERIFY(clear);
        clear->trigger();
        const Controls c = ControlsOf(EntryKind::kWithdrawal);
        // Clear Fields empties the date as well, whereas a posted entry leaves it standing for the
        // next.
        cleared << Field(dialog, c.amount) << Field(dialog, c.date) << Field(dialog, c.description);
        chosenAfterClear = Control<QComboBox>(&dialog, c.category)->currentIndex();
        // Nothing typed since Clear Fields: Cancel closes without asking.
        Press(dialog, 2);
        openAfterClear = dialog.isVisible();
      },
      nullptr);
  QVERIFY(openAfterNo);
  QCOMPARE(cleared, (QStringList{"", "", ""}));
  // No category at all is chosen after Clear Fields, not the "No Category" that the dialog starts
  // with.
  QCOMPARE(chosenAfterClear, -1);
  QVERIFY(!openAfterClear);
  QVERIFY(!closedWithOk);
  // The question came once, for the first Cancel. A second one would mean that the cleared form
  // still counted as typed in.
  QCOMPARE(Messages(), std::vector<int>{ids::kTextWithdrawalUnsaved});

  presenter_->Clear();
  Run(
      EntryKind::kDeposit, kRoomy,
      [&](QDialog& dialog) {
        Type(dialog, ControlsOf(EntryKind::kDeposit).amount, QStringLiteral("5"));
        presenter_->Answer(vor::kAnswerYes);
        Press(dialog, 2);
      },
      nullptr);
  QCOMPARE(Messages(), std::vector<int>{ids::kTextDepositUnsaved});
  QVERIFY(Everything(store_->path()) == before);
}

void RegisterEntryTest::aPostingThatFailsOnAFileWritesNothing() {
  std::vector<HistoryKey> keys;
  Stored afterDelete;
  bool stayedOpen = false;
  Run(
      EntryKind::kDeposit, kRoomy,
      [&](QDialog& dialog) {
        // Filled before the category is deleted, so that Salary can still be chosen and the
        // failure comes at posting.
        Fill(dialog, EntryKind::kDeposit, {.amount = "300", .category = "Salary"});
        // Another workstation deletes the category while the dialog lists it.
        CategoryRecord salary = CategoryKey(QStringLiteral("Salary"));
        QVERIFY(READCAT(&salary, 1) == 0 && DELETECAT(&salary) == 0);
        // Taken after the deletion, so that the comparison at the end covers the posting alone.
        afterDelete = Everything(store_->path());
        Press(dialog, 1);
        stayedOpen = dialog.isVisible();
        presenter_->Answer(vor::kAnswerYes);
        Press(dialog, 2);
      },
      &keys);
  // The read failure is named first, with the category file in its caption, then 9388 for the
  // deposit as a whole. The entry stays in the form, so Cancel asks its question last.
  QCOMPARE(Messages(),
           (std::vector<int>{vor::text::kFileReadError, 9388, ids::kTextDepositUnsaved}));
  QCOMPARE(presenter_->Requests().front().caption, LoadText(vor::text::kCategoryFileError));
  QVERIFY(stayedOpen);
  // A failed entry must not be handed back, or the caller would look for an item that was never
  // stored.
  QVERIFY(keys.empty());
  // Neither the item nor the account's figures were written before the category failed.
  QVERIFY(Everything(store_->path()) == afterDelete);
}

QTEST_MAIN(RegisterEntryTest)
#include "register_entry_gui_test.moc"
