// The record session alone, as a grid window would use it: no widget and no combo box, only the
// document, a master file and the store. Loading, saving under the changeCount check, deleting with
// the activity rule, one-field changes, the key lists and what the hints ask.
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <cstdio>
#include <memory>

#include "masters/record_session.h"
#include "shell/document.h"
#include "shell/record_text.h"
#include "store_sandbox.h"
#include "voriobt.h"

namespace {

// The sender number of the sessions MakeSession makes. The category hints built in hints_data
// carry 3 instead, so they come from somewhere other than the session under test.
constexpr int16_t kSender = 1;

// A record zeroed first, then given its texts, cut to fit their fields, type 2 and changeCount 1.
// The counts the tests expect start from that 1: one change elsewhere makes it 2, the next one 3.
CategoryRecord Category(const char* name, const char* description = "", double thisMonth = 0) {
  CategoryRecord record{};
  std::snprintf(record.name, sizeof record.name, "%s", name);
  std::snprintf(record.description, sizeof record.description, "%s", description);
  record.categoryType = 2;
  record.thisMonthTotal = thisMonth;
  record.changeCount = 1;
  return record;
}

// The record is taken by value because the export wants a pointer it may write through; the
// caller's copy stays as it was.
bool Write(CategoryRecord record) { return WRITECAT(&record) == 0; }

// Reads straight from the store without a lock, past the session, so a test can compare what was
// really stored with what the session claims. Any result but 0 gives nullopt.
std::optional<CategoryRecord> Stored(const char* name) {
  CategoryRecord record{};
  std::snprintf(record.name, sizeof record.name, "%s", name);
  if (READCAT(&record, 0) != 0) return std::nullopt;
  return record;
}

// What another window does: a locking read, a new description, one changeCount more.
bool ChangeElsewhere(const char* name, const char* description) {
  // Only the name matters here: it is the key of the read below, which fills the record with the
  // stored fields.
  CategoryRecord record = Category(name);
  if (READCAT(&record, 1) != 0) return false;
  std::snprintf(record.description, sizeof record.description, "%s", description);
  // The session notices a change made elsewhere by this count, so every test that expects
  // CHANGED_ELSEWHERE after a load rests on this line.
  ++record.changeCount;
  return UPDATECAT(&record, 1) == 0;
}

RecordKey Name(const char* name) { return RecordKey::OfName(name); }

// The text names both the outcome and the step it arose in, as in "NOT_FOUND on read", so one
// comparison checks the two together.
QString Text(const RecordStatus& status) { return QString::fromStdString(status.ToString()); }

// The fill of a save: the description (and, for a new record, its type) as a window's fields give.
std::function<void(RecordBuffer&, bool)> Describe(const char* description) {
  // The lambda keeps the bare pointer, not a copy, so the description must outlive the returned
  // function; the string literal passed to it does. The type is set for a new record only, so a
  // changed one keeps its stored type.
  return [description](RecordBuffer& record, bool isNew) {
    CategoryRecord& category = record.as<CategoryRecord>();
    if (isNew) category.categoryType = 2;
    std::snprintf(category.description, sizeof category.description, "%s", description);
  };
}

// The list's texts in its own order, so that one comparison checks entries, order and size.
QStringList Texts(const RecordKeyList& list) {
  QStringList texts;
  for (int i = 0; i < list.size(); ++i) texts << list.at(i).text;
  return texts;
}

}  // namespace

// Lets a Hint be a column of a data table and be fetched again. It specializes a Qt template, so
// it stands outside the unnamed namespace and before the first use in hints_data.
Q_DECLARE_METATYPE(Hint)

class RecordSessionTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs init and cleanup around each test function and also around each row of a data
  // table, so no row sees records left by another.
  void init();
  void cleanup();

  void loadShowsTheRecordAndMakesItCurrent();
  void save_data();
  void save();
  void deleteFollowsTheActivityRuleAndTheChangeCount();
  void oneFieldChangeChecksTheChangeCount();
  void listsKeysInTheOrderAUserReads();
  void keyListInsertsAndRemovesByKey();
  void opensOnTheDocumentsCurrentBankAccount();
  void hints_data();
  void hints();

 private:
  // A session on the category file. A sender of 0 counts as not set and becomes kSender; the other
  // settings pass through unchanged. The session works on the document of store_, so it has to be
  // gone before cleanup, as a local of the test is.
  RecordSession MakeSession(RecordSessionSettings settings = {}) {
    if (settings.sender == 0) settings.sender = kSender;
    return RecordSession(store_->document(), CategoryFile(), std::move(settings));
  }

  std::unique_ptr<StoreSandbox> store_;
};

// When the store does not open, QVERIFY leaves init at once and nobody is signed on.
void RecordSessionTest::init() {
  store_ = std::make_unique<StoreSandbox>();
  QVERIFY(store_->ok());
  store_->SignOnWithAllRights();
}

void RecordSessionTest::cleanup() { store_.reset(); }

// The change elsewhere comes before the load, so the loaded count must be 2. A session that
// assumed the 1 of a new record would fail here.
void RecordSessionTest::loadShowsTheRecordAndMakesItCurrent() {
  QVERIFY(Write(Category("Rent", "Apartment")));
  QVERIFY(ChangeElsewhere("Rent", "House"));
  RecordSession session = MakeSession();
  QCOMPARE(Text(session.Load(Name("Rent"))), QStringLiteral("OK"));
  QVERIFY(session.isShown());
  QCOMPARE(FromRecordText(session.shown().as<CategoryRecord>().description),
           QStringLiteral("House"));
  QCOMPARE(session.loadedChangeCount(), int16_t{2});
  QCOMPARE(store_->document().currentCategory, QStringLiteral("Rent"));

  // A key no record has leaves everything as it was.
  QCOMPARE(Text(session.Load(Name("Gone"))), QStringLiteral("NOT_FOUND on read"));
  // The failed load must not clear or replace what was shown: the session still holds Rent with
  // count 2, so a later save would still be checked against the right record.
  QVERIFY(*session.shownKey() == Name("Rent"));
  QCOMPARE(session.loadedChangeCount(), int16_t{2});
  QCOMPARE(store_->document().currentCategory, QStringLiteral("Rent"));
  QVERIFY(session.KeyExists(Name("Rent")));
  QVERIFY(!session.KeyExists(Name("Gone")));
}

// Each row is one Save of the description "Typed" into a store holding Auto ("Car") and Rent
// ("Apartment"), both with changeCount 1. A save that goes through leaves 2 on a changed record
// and 1 on a new one; a refused save leaves the record as it was before.
void RecordSessionTest::save_data() {
  QTest::addColumn<QString>("load");          // the record shown before the save ("" none)
  QTest::addColumn<bool>("changeElsewhere");  // another window changes Rent after the load
  QTest::addColumn<bool>("createsMissing");
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("result");
  QTest::addColumn<int>("storedChangeCount");  // of key after the save, 0 = no such record
  QTest::addColumn<QString>("storedDescription");
  QTest::addColumn<bool>("added");

  QTest::newRow("change of the shown record") << "Rent" << false << true << "Rent"
                                              << "OK" << 2 << "Typed" << false;
  QTest::newRow("new key") << "Rent" << false << true << "Food"
                           << "OK" << 1 << "Typed" << true;
  QTest::newRow("new key with nothing shown") << "" << false << true << "Food"
                                              << "OK" << 1 << "Typed" << true;
  // The 2 expected here is the other window's increment, not the save's: Rent was loaded with 1,
  // stands at 2 when the save reads it, and keeps "Elsewhere".
  QTest::newRow("changed elsewhere since the load")
      << "Rent" << true << true << "Rent"
      << "CHANGED_ELSEWHERE on read" << 2 << "Elsewhere" << false;
  // Nobody changed Auto, but it is not the record shown, so its stored contents were never loaded.
  // Saving over it is refused with the same status as a real change elsewhere.
  QTest::newRow("key of another stored record")
      << "Rent" << false << true << "Auto"
      << "CHANGED_ELSEWHERE on read" << 1 << "Car" << false;
  QTest::newRow("stored record with nothing shown")
      << "" << false << true << "Rent"
      << "CHANGED_ELSEWHERE on read" << 1 << "Apartment" << false;
  // With createsMissingRecord off, an unknown key is an error instead of a new record. The 0
  // stands for no stored record, and the description is then not compared.
  QTest::newRow("no new records in this session") << "Rent" << false << false << "Food"
                                                  << "NOT_FOUND on write" << 0 << "" << false;
}

void RecordSessionTest::save() {
  QFETCH(QString, load);
  QFETCH(bool, changeElsewhere);
  QFETCH(bool, createsMissing);
  QFETCH(QString, key);
  QFETCH(QString, result);
  QFETCH(int, storedChangeCount);
  QFETCH(QString, storedDescription);
  QFETCH(bool, added);
  QVERIFY(Write(Category("Auto", "Car")));
  QVERIFY(Write(Category("Rent", "Apartment", 850)));
  RecordSession session = MakeSession({.createsMissingRecord = createsMissing});
  if (!load.isEmpty()) QVERIFY(session.Load(RecordKey::OfName(load.toStdString())).ok());
  if (changeElsewhere) QVERIFY(ChangeElsewhere("Rent", "Elsewhere"));
  // The flag is cleared and the spy made after the load, so what they show at the end comes from
  // the save alone.
  store_->document().SetModifiedFlag(false);
  QSignalSpy hints(&store_->document(), &CVorDoc::hintBroadcast);

  // Starts as the opposite of the expected value, so a Save that left it unset would fail the
  // comparison, on refused saves too.
  bool wasAdded = !added;
  const RecordStatus status =
      session.Save(RecordKey::OfName(key.toStdString()), Describe("Typed"), &wasAdded);

  QCOMPARE(Text(status), result);
  QCOMPARE(wasAdded, added);
  const std::optional<CategoryRecord> stored = Stored(key.toLatin1().constData());
  QCOMPARE(stored ? int{stored->changeCount} : 0, storedChangeCount);
  if (stored) QCOMPARE(FromRecordText(stored->description), storedDescription);
  // A hint went out (and the document is modified) exactly when the save went through.
  QCOMPARE(hints.count(), status.ok() ? 1 : 0);
  QCOMPARE(store_->document().isModified(), status.ok());
  if (status.ok()) {
    QVERIFY(*session.shownKey() == RecordKey::OfName(key.toStdString()));
    // The rows with status OK expect a count of 1 or 2, so a missing record has already failed the
    // count comparison above and stored holds a value here.
    QCOMPARE(session.loadedChangeCount(), stored->changeCount);
    // Comparing the bytes covers the fields that no line here names: the session must show the
    // record exactly as the store now has it.
    QVERIFY(std::memcmp(&session.shown().as<CategoryRecord>(), &*stored, sizeof *stored) == 0);
    QCOMPARE(store_->document().currentCategory, key);
    // The fields the save did not fill keep their stored values.
    if (key == QStringLiteral("Rent")) QCOMPARE(stored->thisMonthTotal, 850.0);
  }
}

// Deleting takes two calls: BeginDelete makes the checks and fills the record, and DeleteLocked
// removes it. A key that no record has gives FILE_ERROR here, where Load gives NOT_FOUND.
void RecordSessionTest::deleteFollowsTheActivityRuleAndTheChangeCount() {
  QVERIFY(Write(Category("Busy", "", 12.5)));
  QVERIFY(Write(Category("Idle")));
  // The activity rule comes from the caller. Here a month total other than 0 is activity, so Busy
  // with 12.5 must stay and Idle with 0 may go.
  RecordSession session = MakeSession({.hasActivity = [](const RecordBuffer& record) {
    return record.as<CategoryRecord>().thisMonthTotal != 0;
  }});
  RecordBuffer record;

  QVERIFY(session.Load(Name("Busy")).ok());
  QCOMPARE(Text(session.BeginDelete(Name("Busy"), &record)),
           QStringLiteral("HAS_ACTIVITY on delete"));
  QVERIFY(Stored("Busy"));

  QVERIFY(session.Load(Name("Idle")).ok());
  // Idle was loaded with count 1 and now has 2, so BeginDelete refuses although the record has no
  // activity.
  QVERIFY(ChangeElsewhere("Idle", "changed"));
  QCOMPARE(Text(session.BeginDelete(Name("Idle"), &record)),
           QStringLiteral("CHANGED_ELSEWHERE on read"));
  QVERIFY(Stored("Idle"));

  // Loading again picks up count 2, which is what lets the same delete go through this time.
  QVERIFY(session.Load(Name("Idle")).ok());
  QCOMPARE(Text(session.BeginDelete(Name("Idle"), &record)), QStringLiteral("OK"));
  QCOMPARE(Text(session.DeleteLocked(record)), QStringLiteral("OK"));
  QVERIFY(!Stored("Idle"));
  // After the delete the session shows nothing and its count is back to 0, so no later change is
  // checked against the deleted record.
  QVERIFY(!session.isShown());
  QCOMPARE(session.loadedChangeCount(), int16_t{0});
  // A key the list named but that is gone now.
  QCOMPARE(Text(session.BeginDelete(Name("Idle"), &record)), QStringLiteral("FILE_ERROR on read"));
}

void RecordSessionTest::oneFieldChangeChecksTheChangeCount() {
  QVERIFY(Write(Category("Rent")));
  RecordSession session = MakeSession();
  RecordBuffer record;
  // With nothing shown there is no record to lock, which is reported as NOT_FOUND.
  QCOMPARE(Text(session.LockShownForChange(&record)), QStringLiteral("NOT_FOUND on read"));

  QVERIFY(session.Load(Name("Rent")).ok());
  QCOMPARE(Text(session.LockShownForChange(&record)), QStringLiteral("OK"));
  // The caller changes only its field and leaves changeCount alone; UpdateLocked adds the 1, as
  // the stored count of 2 shows below.
  record.as<CategoryRecord>().lastMonthTotal = 100;
  QCOMPARE(Text(session.UpdateLocked(record)), QStringLiteral("OK"));
  QCOMPARE(Stored("Rent")->lastMonthTotal, 100.0);
  QCOMPARE(Stored("Rent")->changeCount, int16_t{2});
  // The session takes over the new count and the new field value. If it kept 1, its own update
  // would look like a change from elsewhere the next time.
  QCOMPARE(session.loadedChangeCount(), int16_t{2});
  QCOMPARE(session.shown().as<CategoryRecord>().lastMonthTotal, 100.0);

  // The store goes to 3 while the session still holds 2. The refused lock must then leave the
  // record at 3.
  QVERIFY(ChangeElsewhere("Rent", "elsewhere"));
  QCOMPARE(Text(session.LockShownForChange(&record)), QStringLiteral("CHANGED_ELSEWHERE on read"));
  QCOMPARE(Stored("Rent")->changeCount, int16_t{3});
}

void RecordSessionTest::listsKeysInTheOrderAUserReads() {
  // By bytes these would run Bills, Item 10, Item 2, auto, cash, because capitals come before
  // small letters and "1" before "2". The expected order differs from that and from the order of
  // writing.
  for (const char* name : {"cash", "Bills", "auto", "Item 10", "Item 2"}) {
    QVERIFY(Write(Category(name)));
  }
  for (int16_t id : {10, 2, 33}) {
    BankRecord bank{};
    bank.bankId = id;
    std::snprintf(bank.description, sizeof bank.description, "Account %d", id);
    bank.changeCount = 1;
    QVERIFY(WRITEBNK(&bank) == 0);
  }
  const RecordKeyList names = MakeSession().ListKeys();
  // Case-blind, numbers by value, not the file's byte order (capitals first).
  QCOMPARE(Texts(names), (QStringList{"auto", "Bills", "cash", "Item 2", "Item 10"}));
  QVERIFY(names.at(1).key == Name("Bills"));

  // A picked account reads as id, hyphen, description, while its key is the number alone. The
  // order is by number: as text, "10-Account 10" would come before "2-Account 2".
  const RecordKeyList picked = RecordSession(store_->document(), BankFile(), {}).ListKeys();
  QCOMPARE(Texts(picked), (QStringList{"2-Account 2", "10-Account 10", "33-Account 33"}));
  QVERIFY(picked.at(1).key == RecordKey::OfNumber(10));
  // A list that takes typed ids shows the ids alone.
  const RecordKeyList typed =
      RecordSession(store_->document(), BankFile(), {.typedKeys = true}).ListKeys();
  QCOMPARE(Texts(typed), (QStringList{"2", "10", "33"}));
}

void RecordSessionTest::keyListInsertsAndRemovesByKey() {
  // With true the list keeps the order a user reads, blind to case; with false, further down, it
  // keeps key order.
  RecordKeyList list(true);
  list.Assign({{Name("b"), "b"}, {Name("D"), "D"}});
  bool inserted = false;
  // Insert returns the place the entry has afterwards: C goes between b and D, so 1. The flag
  // tells whether it was really added and may be left out.
  QCOMPARE(list.Insert({Name("C"), "C"}, &inserted), 1);
  QVERIFY(inserted);
  QCOMPARE(list.Insert({Name("a"), "a"}), 0);
  QCOMPARE(list.Insert({Name("e"), "e"}), 4);
  // The list is now a, b, C, D, e. A key already in it is not added twice; the call returns its
  // place, 2, and sets the flag to false.
  QCOMPARE(list.Insert({Name("C"), "C"}, &inserted), 2);
  QVERIFY(!inserted);
  QCOMPARE(Texts(list), (QStringList{"a", "b", "C", "D", "e"}));
  // Remove returns the place the entry had, or -1 when the key is not there. D and e then move up
  // to 2 and 3.
  QCOMPARE(list.Remove(Name("C")), 2);
  QCOMPARE(list.Remove(Name("C")), -1);
  QCOMPARE(list.IndexOf(Name("D")), 2);
  QCOMPARE(list.IndexOfText(QStringLiteral("e")), 3);

  // In key order (bank ids) the list finds keys by their order, not their texts.
  RecordKeyList banks(false);
  // Given as 10, 2 and listed as 2, 10. The texts are chosen so that sorting by them would put
  // 10-Z first, and sorting by description would put 5-A first.
  banks.Assign({{RecordKey::OfNumber(10), "10-Z"}, {RecordKey::OfNumber(2), "2-Y"}});
  QCOMPARE(banks.Insert({RecordKey::OfNumber(5), "5-A"}), 1);
  QCOMPARE(Texts(banks), (QStringList{"2-Y", "5-A", "10-Z"}));
  QCOMPARE(banks.IndexOf(RecordKey::OfNumber(10)), 2);
  QCOMPARE(banks.IndexOf(RecordKey::OfNumber(7)), -1);
}

// No account 3 is written here: the key comes from the number at the front of the document's text,
// not from the store. With opensOnCurrentRecord off, or with an empty text, there is no current
// key.
void RecordSessionTest::opensOnTheDocumentsCurrentBankAccount() {
  store_->document().currentBank = QStringLiteral("3-First National");
  RecordSession session(store_->document(), BankFile(), {});
  QVERIFY(session.CurrentKey() == RecordKey::OfNumber(3));
  RecordSession first(store_->document(), BankFile(), {.opensOnCurrentRecord = false});
  QVERIFY(!first.CurrentKey().has_value());
  store_->document().currentCategory.clear();
  QVERIFY(!MakeSession().CurrentKey().has_value());
}

// Each row gives one hint and the effect ReadHint must derive from it, for a session showing
// category Rent or bank account 2. In the rows with category hints, code 1 means added, 2 changed
// and 3 deleted. namesShown is true only where the hint is about the record shown.
void RecordSessionTest::hints_data() {
  QTest::addColumn<int>("file");  // 0 categories, 1 bank accounts
  QTest::addColumn<int>("code");
  QTest::addColumn<Hint>("hint");
  QTest::addColumn<int>("action");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("namesShown");
  using Action = HintEffect::Action;
  auto cat = [](const char* name, int16_t sender = 3) {
    CVorDocCatHint hint;
    hint.sender = sender;
    std::snprintf(hint.name, sizeof hint.name, "%s", name);
    return Hint(hint);
  };
  auto bank = [](int16_t id, const char* description, int16_t sender = 6) {
    CVorDocBnkHint hint;
    hint.sender = sender;
    hint.bankId = id;
    std::snprintf(hint.description, sizeof hint.description, "%s", description);
    return Hint(hint);
  };
  // Only the account is set, because that is what decides for a bank session: checks of account 2
  // reload it, checks of account 5 do nothing. A category session reloads for either.
  auto checks = [](int16_t id) {
    CVorDocChkHint hint;
    hint.bankId = id;
    return Hint(hint);
  };
  // A batch hint flags the files it touched. The category session reloads for the categories flag
  // and ignores the bank accounts flag.
  CVorDocBatchHint categoriesRolled;
  categoriesRolled.categories = 1;
  CVorDocBatchHint banksRolled;
  banksRolled.bankAccounts = 1;
  CVorDocSecHint signedOn;
  std::snprintf(signedOn.name, sizeof signedOn.name, "CLERK");

  QTest::newRow("added") << 0 << 1 << cat("Food") << int(Action::kAddKey) << "Food" << false;
  QTest::newRow("changed, shown") << 0 << 2 << cat("Rent") << int(Action::kKeyChanged) << "Rent"
                                  << true;
  QTest::newRow("changed, another")
      << 0 << 2 << cat("Auto") << int(Action::kKeyChanged) << "Auto" << false;
  QTest::newRow("deleted, shown") << 0 << 3 << cat("Rent") << int(Action::kRemoveKey) << "Rent"
                                  << true;
  QTest::newRow("no-category switch")
      << 0 << 4 << cat("No Category") << int(Action::kOther) << "No Category" << false;
  QTest::newRow("checks printed") << 0 << 2 << checks(5) << int(Action::kReloadShown) << ""
                                  << false;
  QTest::newRow("categories rolled")
      << 0 << 2 << Hint(categoriesRolled) << int(Action::kReloadShown) << "" << false;
  QTest::newRow("bank accounts rolled")
      << 0 << 2 << Hint(banksRolled) << int(Action::kNone) << "" << false;
  QTest::newRow("another file") << 0 << 2 << bank(2, "Main") << int(Action::kOther) << "" << false;
  QTest::newRow("signed on") << 0 << vor::hint::kSignedOn << Hint(signedOn)
                             << int(Action::kRightsChanged) << "" << false;
  QTest::newRow("no hint") << 0 << 0 << Hint() << int(Action::kRepaint) << "" << false;
  // Bank account 2 is shown in a list of ids and descriptions.
  QTest::newRow("bank renamed") << 1 << 2 << bank(2, "New Name") << int(Action::kKeyChanged)
                                << "2-New Name" << true;
  // The hint names the shown account, but sender 8 is among the session's ignoredSenders, so
  // nothing is to be done. The row above, from sender 6, does have an effect.
  QTest::newRow("bank reconciled")
      << 1 << 2 << bank(2, "Main", 8) << int(Action::kNone) << "" << false;
  QTest::newRow("checks of the shown account")
      << 1 << 2 << checks(2) << int(Action::kReloadShown) << "" << false;
  QTest::newRow("checks of another account")
      << 1 << 2 << checks(5) << int(Action::kNone) << "" << false;
}

void RecordSessionTest::hints() {
  QFETCH(int, file);
  QFETCH(int, code);
  QFETCH(Hint, hint);
  QFETCH(int, action);
  QFETCH(QString, text);
  QFETCH(bool, namesShown);
  QVERIFY(Write(Category("Rent")));
  BankRecord account{};
  account.bankId = 2;
  std::snprintf(account.description, sizeof account.description, "Main");
  account.changeCount = 1;
  QVERIFY(WRITEBNK(&account) == 0);
  // The category session has to ask for addsKeyOnAddedHint to get the effect of the "added" row.
  // The bank session's sender, 7, differs from the 6 and 8 used in the bank hints.
  RecordSession session = file == 0 ? MakeSession({.addsKeyOnAddedHint = true})
                                    : RecordSession(store_->document(), BankFile(),
                                                    {.sender = 7, .ignoredSenders = {8, 9}});
  QVERIFY(session.Load(file == 0 ? Name("Rent") : RecordKey::OfNumber(2)).ok());

  const HintEffect effect = session.ReadHint(code, hint);
  QCOMPARE(int(effect.action), action);
  // An empty text in a row means the text is not checked, not that it must be empty.
  if (!text.isEmpty()) QCOMPARE(effect.text, text);
  QCOMPARE(effect.namesShown, namesShown);
}

// Runs with a QCoreApplication only, so the session has to work without widgets or a display.
QTEST_GUILESS_MAIN(RecordSessionTest)
#include "record_session_gui_test.moc"
