// Print Checks (dialog 2400): its validations, the backup and restore questions around the check
// run, the run's walk of the invoice file with a posting per check, and the test check.
#include "paying/print_checks.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>
#include <string>

#include "masters/form_layout.h"
#include "paying/check_form_ids.h"
#include "paying/check_form_setup.h"
#include "paying/print_checks_ids.h"
#include "postings/bill_payment.h"
#include "printutil/vorutil.h"
#include "resources/command_ids.h"
#include "resources/commands.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/control_names.h"
#include "shell/conversions.h"
#include "shell/document.h"
#include "shell/help_window.h"
#include "shell/messages.h"
#include "shell/record_text.h"
#include "store/transaction.h"

namespace {

namespace ids = vor::print_checks;
namespace text = vor::text;
using vor::paying::PaySelection;

// Prints and posts the checks for the bills marked in a payment selection. The dialog's OK goes
// through Validate, an optional backup and Run, which walks the invoice file, sends each check to
// a CheckOutput and posts the payment before moving on. Validate must come first, because it fills
// the form, starting number and date that Run and TestCheck use. A failure is passed back through
// runFailed in the shared selection, which RunPrintChecks turns into its outcome. Opening a check
// job can be replaced for the whole program by SetCheckJobOpener.
vor::paying::CheckJobOpener& JobOpener() {
  static vor::paying::CheckJobOpener opener;
  return opener;
}

vor::postings::PostingTexts LoadPostingTexts() {
  vor::postings::PostingTexts texts;
  texts.bank = LoadText(text::kBank, "Bank").toStdString();
  texts.cash = LoadText(text::kCash, "Cash").toStdString();
  texts.noCategory = LoadText(text::kNoCategory, "No Category").toStdString();
  return texts;
}

// Fills a fixed record field from a text, cutting it so that a closing zero byte always fits: a
// field of 31 bytes takes at most 30 characters. The rest is zeroed, so nothing of an earlier
// value remains.
template <size_t N>
void Put(char (&field)[N], const QString& value) {
  std::memset(field, 0, N);
  const QByteArray bytes = value.toLatin1();
  std::memcpy(field, bytes.constData(), std::min<size_t>(static_cast<size_t>(bytes.size()), N - 1));
}

QString Detail(const CheckPrintData& check) {
  return LoadText(ids::kTextCheckDetail, "%1 - %2")
      .arg(FormatCheckNumber(check.checkNumber), FromRecordText(check.payToName));
}

// The printed output of one run or test: a check job (options 1 and 2), the CSV file (3), or
// nothing (0). Every call's failure is reported as false; the job is always closed.
class CheckOutput {
 public:
  explicit CheckOutput(const CheckFormRecord& form) : form_(form) {}
  ~CheckOutput() { (void)Close(); }
  CheckOutput(const CheckOutput&) = delete;
  CheckOutput& operator=(const CheckOutput&) = delete;

  [[nodiscard]] bool Open() {
    if (form_.printOption == 1 || form_.printOption == 2) {
      // value1_ and value2_ are filled by the opening call and handed back unchanged to every
      // print call of the job.
      handle_ = JobOpener() ? JobOpener()(form_, &value1_, &value2_)
                            : OPENCHECKS(&form_, &value1_, &value2_);
      return handle_ != 0;
    }
    if (form_.printOption == 3) {
      handle_ = OPENCSV();
      return handle_ != 0;
    }
    return true;
  }
  [[nodiscard]] bool Print(const CheckPrintData& check) {
    // Starts as success, so a form without output reports each check as printed and its bills are
    // still posted.
    int16_t status = 1;
    switch (form_.printOption) {
      case 1:
        status = PRINT1UP(handle_, &form_, &check, value1_, value2_);
        break;
      case 2:
        status = PRINT3UP(handle_, &form_, &check, value1_, value2_, &slot_, page_, 0);
        break;
      case 3:
        status = PRINTCSV(handle_, &form_, &check);
        break;
      default:
        break;
    }
    if (status != 0) ++printed_;
    return status != 0;
  }
  // Finishes the output (a partly filled page of three) and closes it; the output's path is kept.
  [[nodiscard]] bool Close() {
    // A handle of 0 means nothing is open, so the destructor may call this again after an explicit
    // Close.
    if (handle_ == 0) return true;
    bool ok = true;
    char path[1024] = {};
    if (form_.printOption == 3) {
      // The path is asked for while the handle is still open, as it is looked up by that handle.
      if (CSVFILE(handle_, path, sizeof path) != 0) path_ = QString::fromLocal8Bit(path);
      ok = CLOSECSV(handle_) != 0;
    } else {
      // A nonzero slot_ means checks are waiting on an unfinished page. The call without a check
      // and with a last argument of 1 prints that page, such as the one holding the fourth of four
      // checks.
      if (form_.printOption == 2 && slot_ != 0) {
        ok = PRINT3UP(handle_, &form_, nullptr, value1_, value2_, &slot_, page_, 1) != 0;
      }
      if (CHECKSFILE(handle_, path, sizeof path) != 0) path_ = QString::fromLocal8Bit(path);
      // The close stands first in the condition, so the job is closed even when its last page
      // failed.
      ok = CLOSECHECKS(handle_) != 0 && ok;
    }
    handle_ = 0;
    return ok;
  }
  const QString& path() const { return path_; }
  int printed() const { return printed_; }

 private:
  CheckFormRecord form_;
  int16_t handle_ = 0;
  int32_t value1_ = 0;
  int32_t value2_ = 0;
  int16_t slot_ = 0;
  char page_[VORUTIL_PAGE_BUFFER_SIZE] = {};
  QString path_;
  int printed_ = 0;
};

// A refused posting is shown as an input error with its message alone; otherwise the message also
// names the file and the record's key.
void ShowPostingFailure(QWidget* owner, const vor::postings::PostingResult& result) {
  if (result.refused()) {
    InputErrorMessage(owner, result.messageText());
    return;
  }
  const QString key = QString::fromStdString(result.key());
  FileErrorMessage(owner, result.messageText(), result.fileText(), &key);
}

// Compares the key only, so a bill whose other fields were changed by its posting still counts as
// the same one.
bool SameKey(const InvoiceRecord& a, const InvoiceRecord& b) {
  return std::strncmp(a.companyName, b.companyName, sizeof a.companyName) == 0 &&
         a.dueDate == b.dueDate && a.sequence == b.sequence;
}

}  // namespace

CVor24Dialog::CVor24Dialog(CVorDoc& document, PaySelection& selection, QWidget* parent)
    : QDialog(parent), document_(document), selection_(selection) {
  setObjectName(QStringLiteral("d%1").arg(ids::kTemplate));
  setWindowTitle(LoadText(ids::kTextTitle, "Print Checks"));
  // Taken once, so a run that passes midnight posts under one day throughout.
  today_ = TodayDayNumber();
  bankId_ = BankIdFromChoice(selection_.bankText);

  auto* menu = new QMenuBar(this);
  QMenu* file = menu->addMenu(LoadText(ids::kTextFileMenu, "&File"));
  QAction* printer = file->addAction(LoadText(ids::kTextPrinterSetup, "&Printer Setup"));
  printer->setObjectName(vor::CommandName(ids::kPrinterSetupCommand));
  connect(printer, &QAction::triggered, this, [this] { (void)SETUPPRINTER(this); });
  QAction* help = menu->addAction(vor::command::CommandWords(vor::command::kHelpThisWindow));
  help->setObjectName(vor::CommandName(vor::command::kHelpThisWindow));
  help->setShortcut(QKeySequence(Qt::Key_F1));
  connect(help, &QAction::triggered, this,
          [this] { vor::HelpWindow::Show(this, vor::window::HelpTopic(ids::kTemplate)); });

  auto* grid = new QGridLayout;
  int row = 0;
  auto display = [this, grid, &row](int id, int label, const char* fallback, const QString& value,
                                    bool number) {
    const QString labelText = LoadText(label, fallback);
    QLineEdit* shown = vor::form::MakeDisplay(this, id, labelText, number);
    shown->setText(value);
    grid->addWidget(new QLabel(labelText, this), row, 0);
    grid->addWidget(shown, row, 1);
    ++row;
  };
  display(ids::kAccount, ids::kTextAccountLabel, "Account", selection_.bankText, false);
  display(ids::kAmountSelected, ids::kTextAmountLabel, "Amount Selected",
          FormatAmount(selection_.amountSelected), true);
  // The balance left if every marked bill is paid: 1,000.00 less 250.00 selected shows 750.00.
  display(ids::kNewBalance, ids::kTextNewBalanceLabel, "New Balance",
          FormatAmount(RoundToCent(selection_.bankBalance - selection_.amountSelected)), true);
  display(ids::kNumberOfChecks, ids::kTextCountLabel, "No. of Checks",
          FormatSmallNumber(selection_.billsSelected), true);

  QLabel* label = nullptr;
  start_ = vor::form::MakeLabelledEdit(this, ids::kStartingNumber,
                                       LoadText(ids::kTextStartLabel, "&Starting Check #"),
                                       ids::kStartingNumberLength, &label);
  // Suggests the number after the account's last one, 1042 after 1041. The user may change it, and
  // Validate tests whatever stands here.
  start_->setText(FormatCheckNumber(selection_.lastCheckNumber + 1));
  grid->addWidget(label, row, 0);
  grid->addWidget(start_, row++, 1);
  date_ = vor::form::MakeLabelledEdit(this, ids::kCheckDate,
                                      LoadText(ids::kTextDateLabel, "&Date Checks"),
                                      ids::kCheckDateLength, &label);
  date_->setText(FormatDate(today_));
  grid->addWidget(label, row, 0);
  grid->addWidget(date_, row++, 1);
  const QString formText = LoadText(ids::kTextFormLabel, "&Form Name");
  forms_ = vor::Named(new QComboBox(this), ids::kFormName, vor::Plain(formText));
  forms_->setEditable(false);
  forms_->setMinimumWidth(forms_->fontMetrics().averageCharWidth() * 32 + 40);
  grid->addWidget(vor::form::BuddyLabel(formText, forms_, this), row, 0);
  grid->addWidget(forms_, row++, 1);
  const QString confirmText = LoadText(ids::kTextConfirmBox, "&Confirm Each Check");
  confirm_ =
      vor::Named(new QCheckBox(confirmText, this), ids::kConfirmEach, vor::Plain(confirmText));
  grid->addWidget(confirm_, row++, 1);

  const QString okText = LoadText(text::kButtonOk, "OK");
  const QString cancelText = LoadText(text::kButtonCancel, "Cancel");
  const QString testText = LoadText(ids::kTextTestButton, "&Test Check");
  const QString setupText = LoadText(ids::kTextSetupButton, "Set&up Form...");
  auto* ok = vor::Named(new QPushButton(okText, this), ids::kOk, vor::Plain(okText));
  auto* cancel =
      vor::Named(new QPushButton(cancelText, this), ids::kCancel, vor::Plain(cancelText));
  auto* test = vor::Named(new QPushButton(testText, this), ids::kTestCheck, vor::Plain(testText));
  auto* setup =
      vor::Named(new QPushButton(setupText, this), ids::kSetupForm, vor::Plain(setupText));
  ok->setDefault(true);
  // OK is not tied to accept: RunChecks closes the dialog itself, so a failed validation or a No
  // leaves it open with its entries.
  connect(ok, &QPushButton::clicked, this, &CVor24Dialog::RunChecks);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(test, &QPushButton::clicked, this, &CVor24Dialog::TestCheck);
  connect(setup, &QPushButton::clicked, this, &CVor24Dialog::SetupForm);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {ok, cancel, test, setup}) buttons->addWidget(button);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menu);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  FillForms();
  start_->setFocus();
}

CVor24Dialog::~CVor24Dialog() = default;

void CVor24Dialog::FillForms() {
  // Clearing the list loses the choice, so its name is kept and looked up again afterwards.
  const QString chosen = forms_->currentText();
  forms_->clear();
  CheckFormRecord form{};
  for (int16_t status = STARTFRM(&form, 0, 1); status == 0; status = NEXTFRM(&form, 0, 1)) {
    forms_->addItem(FromRecordText(form.formName));
  }
  const int index = forms_->findText(chosen);
  // Falls back to the first form when the earlier one is gone. An empty list gives -1, which
  // Validate refuses.
  forms_->setCurrentIndex(index >= 0 ? index : (forms_->count() > 0 ? 0 : -1));
}

void CVor24Dialog::SetupForm() {
  // Check Form Setup opens on the form chosen here and hands back the one it showed last, which
  // is then chosen here: the form just set up is the one the user means to print on.
  setProperty(vor::check_form_setup::kFormNameProperty, forms_->currentText());
  RunCheckFormSetup(document_, this);
  FillForms();
  const int shown =
      forms_->findText(property(vor::check_form_setup::kFormNameProperty).toString());
  // When the name handed back is not in the list, the choice made by FillForms stands.
  if (shown >= 0) forms_->setCurrentIndex(shown);
  start_->setFocus();
}

// Counts the bills that will need a check number, choosing them as Run does: no pending copies,
// nothing without an amount to pay, and no company paid without checks. Each bill gets its own
// check, so three bills of one company count as three.
int32_t CVor24Dialog::ChecksToPrint() const {
  int32_t count = 0;
  InvoiceRecord bill{};
  // Bills come company by company: each company is read once.
  CompanyRecord company{};
  bool known = false;
  for (int16_t status = STARTINV(&bill, 0, 0); status == 0; status = NEXTINV(&bill, 0, 0)) {
    if (bill.sequence < 0 || AmountIsZero(bill.amountToPay)) continue;
    if (!known || std::memcmp(company.name, bill.companyName, sizeof company.name) != 0) {
      company = CompanyRecord{};
      std::memcpy(company.name, bill.companyName, sizeof company.name);
      known = READVEN(&company, 0) == 0;
      // A company that cannot be read counts as paid by check, so the range of numbers to test is
      // not made too small. It is read again at its next bill.
      if (!known) company.noChecks = 0;
    }
    if (company.noChecks != 0) continue;
    ++count;
  }
  return count;
}

// Tests the number, the date and the form in turn, stopping at the first fault with the focus on
// its field. The members used by Run and TestCheck are set only at the end, so a refused entry
// leaves them as they were.
bool CVor24Dialog::Validate() {
  int32_t start = 0;
  if (!ParseCheckNumber(start_->text(), &start) || start < 1) {
    InputErrorMessage(this, ids::kBadStartingNumber);
    start_->setFocus();
    start_->selectAll();
    return false;
  }
  start_->setText(FormatCheckNumber(start));
  // Every number the run hands out must be free; the message names the first one in use.
  const int32_t count = std::max<int32_t>(ChecksToPrint(), 1);
  // Compares the last number needed with the limit: three checks from 999998 would end at 1000000
  // and are refused, while from 999997 they just fit.
  if (start + count - 1 > 999999) {
    InputErrorMessage(this, ids::kBadStartingNumber);
    start_->setFocus();
    start_->selectAll();
    return false;
  }
  for (int32_t number = start; number < start + count; ++number) {
    HistoryRecord key{};
    // The key joins account and number, so the same check number used in another account does not
    // clash.
    FormatCheckKey(bankId_, number, key.checkKey);
    if (READHSTALT(&key, 0) == 0) {
      const QString used = FormatCheckNumber(number);
      InputErrorMessage(this, ids::kStartingNumberUsed, &used);
      start_->setFocus();
      start_->selectAll();
      return false;
    }
  }
  DayNumber date = 0;
  if (!ParseDate(date_->text(), &date)) {
    InputErrorMessage(this, ids::kBadCheckDate);
    date_->setFocus();
    date_->selectAll();
    return false;
  }
  date_->setText(FormatDate(date));
  if (forms_->currentIndex() < 0) {
    InputErrorMessage(this, ids::kNoForm);
    forms_->setFocus();
    return false;
  }
  CheckFormRecord form{};
  ToRecordText(forms_->currentText(), form.formName);
  if (READFRM(&form, 0) != 0) {
    const QString name = forms_->currentText();
    FileErrorMessage(this, text::kFileReadError, text::kFormFileError, &name);
    forms_->setFocus();
    return false;
  }
  // The form is kept as just read from the file, so a run prints with the stored settings and not
  // with an older copy.
  form_ = form;
  startNumber_ = start;
  checkDate_ = date;
  return true;
}

// Prints sample checks with the chosen form and posts nothing. It passes the same validation as a
// run, so a starting number already in use stops the test as well.
void CVor24Dialog::TestCheck() {
  if (!Validate()) return;
  if (form_.printOption != 1 && form_.printOption != 2) {
    InputErrorMessage(this, ids::kTestNotAllowed);
    forms_->setFocus();
    return;
  }
  CheckOutput output(form_);
  if (!output.Open()) return;
  CheckPrintData check{};
  check.checkNumber = startNumber_;
  check.checkDate = checkDate_;
  check.amount = 999999.99;
  Put(check.payToName, LoadText(ids::kTestPayee, "VOID VOID VOID VOID VOID VOID"));
  Put(check.addressLine1, LoadText(ids::kTestPayee + 1, "Address Line 1"));
  Put(check.addressLine2, LoadText(ids::kTestPayee + 2, "Address Line 2"));
  Put(check.city, LoadText(ids::kTestPayee + 3, "City of Anytown"));
  Put(check.state, LoadText(ids::kTestPayee + 4, "State"));
  Put(check.zip, LoadText(ids::kTestPayee + 5, "99999-0000"));
  Put(check.accountNumber, LoadText(ids::kTestPayee + 6, "Account Number"));
  Put(check.memo, LoadText(ids::kTestPayee + 7, "Description"));
  do {
    // A form with several checks to a page gets a full page of copies, so every position on the
    // sheet can be judged.
    const int copies = form_.printOption == 2 ? VORUTIL_CHECKS_PER_PAGE : 1;
    bool printed = true;
    for (int i = 0; i < copies && printed; ++i) printed = output.Print(check);
    if (!printed) {
      GeneralErrorMessage(this, ids::kTextOutputFailed, vor::MessageButtons::Ok);
      // Leaves the loop without asking for another test, as the output has already failed.
      break;
    }
  } while (ConfirmMessage(this, ids::kAnotherTest, vor::MessageButtons::YesNo) == vor::kAnswerYes);
  (void)output.Close();
  // The path is known only after Close has run.
  outputPath_ = output.path();
}

// Leads the user from OK to the end of the run. Before printing starts, a failed validation or a
// No to the ready question returns to the open dialog; after that the dialog closes whatever the
// result.
void CVor24Dialog::RunChecks() {
  if (!Validate()) return;
  if ((form_.printOption == 1 || form_.printOption == 2) && confirm_->isChecked()) {
    (void)WarningMessage(this, ids::kPrintManagerOff, vor::MessageButtons::Ok, 0);
  }
  bool backedUp = false;
  if (ConfirmTexts(this, ids::kBackupRecommended, vor::MessageButtons::YesNo, ids::kTakeBackup) ==
      vor::kAnswerYes) {
    // Set before the copies are made, yet it reaches the restore question only if all five
    // succeeded, because a failed backup leaves the method below.
    backedUp = true;
    using Backup = int16_t (*)(int16_t);
    static constexpr Backup kBackups[] = {BKUPCAT, BKUPVEN, BKUPINV, BKUPHST, BKUPBNK};
    for (Backup backup : kBackups) {
      const int16_t status = backup(1);
      if (status != 0 && status != 2) {
        FileErrorMessage(this, text::kFileBackupError, text::kFileErrorCaption);
        // Nothing has been printed yet, but the run already counts as failed, so RunPrintChecks
        // reports kFailed and not a mere cancel.
        selection_.runFailed = 1;
        reject();
        return;
      }
    }
  }
  // A No leaves runFailed untouched and the marks in place. Pressing OK again starts over,
  // including the backup question.
  if (ConfirmMessage(this, ids::kReadyToPrint, vor::MessageButtons::YesNo) != vor::kAnswerYes) {
    return;
  }
  if (Run()) {
    accept();
    return;
  }
  selection_.runFailed = 1;
  // Only the backup this run took matches the files: without one there is nothing safe to
  // restore, and the checks already printed stay posted.
  if (!backedUp) {
    GeneralErrorMessage(this, ids::kChecksNotPrinted, vor::MessageButtons::Ok);
  } else if (ConfirmTexts(this, ids::kChecksNotPrinted, vor::MessageButtons::YesNo,
                          ids::kRestoreNow) == vor::kAnswerYes) {
    // A file is rebuilt from its backup outside any transaction: the Pay Bills window's one ends
    // here (the restore replaces everything it changed).
    if (vor::store::InStoreTransaction()) (void)vor::store::CommitStoreTransaction();
    using Restore = int16_t (*)(int16_t);
    // The same five files as the backup, so bills, companies, history and account go back to one
    // common state.
    static constexpr Restore kRestores[] = {RESTCAT, RESTVEN, RESTINV, RESTHST, RESTBNK};
    for (Restore restore : kRestores) {
      if (restore(1) != 0) {
        FileErrorMessage(this, text::kFileRestoreError, text::kFileErrorCaption);
        break;
      }
    }
  }
  // Closes as a cancel would; runFailed is what tells the two apart in RunPrintChecks.
  reject();
}

// Walks the invoice file once in key order. Pending copies are turned into bills, unpaid bills
// lose their leftover selection number, and marked bills are printed and then posted one by one.
// False means the run stopped early or its output could not be closed; bills posted before that
// stay posted unless the caller restores a backup.
bool CVor24Dialog::Run() {
  const vor::postings::PostingTexts texts = LoadPostingTexts();
  // Its destructor closes the output on the returns below that do not call Close themselves.
  CheckOutput output(form_);
  if (!output.Open()) {
    GeneralErrorMessage(this, ids::kTextOutputFailed, vor::MessageButtons::Ok);
    return false;
  }
  // A local copy, because the user can switch the question off during the run. Without a check job
  // nothing is asked, even if the box is ticked.
  bool confirm = confirm_->isChecked() && (form_.printOption == 1 || form_.printOption == 2);
  int32_t nextNumber = startNumber_;
  int posted = 0;
  CompanyRecord company{};
  InvoiceRecord bill{};
  int16_t status = STARTINV(&bill, 0, 0);
  if (status != 0) {
    FileErrorMessage(this, text::kFileReadError, text::kInvoiceFileError);
    return false;
  }
  while (status == 0) {
    if (bill.sequence < 0) {
      // A pending next occurrence whose bill is not paid by this run (a paid bill's own copy is
      // turned by its posting): it becomes next month's bill; its errors do not stop the run.
      vor::postings::PostingResult made =
          vor::postings::GenerateNextOccurrence(bill, today_, nullptr);
      if (!made.ok()) ShowPostingFailure(this, made);
    } else if (AmountIsZero(bill.amountToPay)) {
      // Clears what an earlier selection left behind, such as the negative number DropBill gives a
      // bill taken off the list.
      if (bill.selectionRound != 0) {
        bill.selectionRound = 0;
        ++bill.changeCount;
        if (UPDATEINV(&bill, 0) != 0) {
          const QString key = vor::paying::BillKeyText(bill);
          FileErrorMessage(this, text::kFileUpdateError, text::kInvoiceFileError, &key);
          return false;
        }
      }
      // Only fields outside the key were changed, so the walk goes on directly without searching
      // for its place again.
      status = NEXTINV(&bill, 0, 0);
      continue;
    } else {
      // The payee's name, address and way of payment; the postings change only its figures, so
      // one read serves all of a company's bills.
      if (std::memcmp(company.name, bill.companyName, sizeof company.name) != 0) {
        company = CompanyRecord{};
        std::memcpy(company.name, bill.companyName, sizeof company.name);
      }
      // The record was zeroed when the company changed, so a changeCount of 0 stands for not read
      // yet.
      if (company.changeCount == 0 && READVEN(&company, 0) != 0) {
        const QString key = FromRecordText(bill.companyName);
        FileErrorMessage(this, text::kFileReadError, text::kCompanyFileError, &key);
        return false;
      }
      const bool byCheck = company.noChecks == 0;
      CheckPrintData check{};
      bool decided = false;
      // Repeats for the same bill until a check is accepted. A payment without a check leaves at
      // the break below.
      while (!decided) {
        check = CheckPrintData{};
        // Only payments by check use up a number. Starting at 101, a check, a payment without one
        // and another check get 101, 0 and 102.
        check.checkNumber = byCheck ? nextNumber : 0;
        // Counted on before printing, so a spoiled check keeps its number: if 101 is voided, the
        // same bill is printed again as 102.
        if (byCheck) ++nextNumber;
        check.checkDate = checkDate_;
        check.amount = bill.amountToPay;
        std::memcpy(check.payToName, company.name, sizeof check.payToName);
        std::memcpy(check.addressLine1, company.address1, sizeof check.addressLine1);
        std::memcpy(check.addressLine2, company.address2, sizeof check.addressLine2);
        std::memcpy(check.city, company.city, sizeof check.city);
        std::memcpy(check.state, company.state, sizeof check.state);
        std::memcpy(check.zip, company.zip, sizeof check.zip);
        std::memcpy(check.accountNumber, company.accountNumber, sizeof check.accountNumber);
        std::memcpy(check.memo, bill.description, sizeof check.memo);
        // The copies above take whole fields and may fill them to the last byte, so the text is
        // closed here.
        check.payToName[sizeof check.payToName - 1] = '\0';
        check.memo[sizeof check.memo - 1] = '\0';
        if (!byCheck) break;
        // Nothing is posted for a check the printer or file did not take.
        if (!output.Print(check)) {
          (void)output.Close();
          GeneralErrorMessage(this, ids::kTextOutputFailed, vor::MessageButtons::Ok);
          return false;
        }
        // Accepted unless the user says otherwise; without confirmation the loop below is skipped
        // and the bill is posted at once.
        decided = true;
        while (confirm) {
          const QString detail = Detail(check);
          const int answer =
              ConfirmMessage(this, ids::kCheckPrinted, vor::MessageButtons::YesNoCancel, &detail);
          if (answer == vor::kAnswerYes) break;
          if (answer == vor::kAnswerNo) {
            if (ConfirmMessage(this, ids::kWillBeVoided, vor::MessageButtons::OkCancel, &detail) !=
                vor::kAnswerOk) {
              // The user took back the voiding, so the question whether the check was printed
              // comes again.
              continue;
            }
            vor::postings::VoidCheckStub stub;
            stub.bankId = bankId_;
            stub.checkNumber = check.checkNumber;
            stub.checkDate = checkDate_;
            stub.today = today_;
            stub.payToName = FromRecordText(check.payToName).toStdString();
            vor::postings::PostingResult voided =
                vor::postings::WriteVoidCheckStub(stub, texts, nullptr);
            // A stub that could not be written is reported, but the bill is still printed again
            // under the next number.
            if (!voided.ok()) ShowPostingFailure(this, voided);
            decided = false;  // the same bill again, under the next number
            break;
          }
          if (ConfirmMessage(this, ids::kCancelConfirm, vor::MessageButtons::YesNo) ==
              vor::kAnswerYes) {
            // Ends the questions for the rest of the run. The check just asked about counts as
            // good and is posted.
            confirm = false;
            break;
          }
          // Yes stops before this bill is posted, although its check has been printed. No returns
          // to the first question for the same check.
          if (ConfirmMessage(this, ids::kAbortRun, vor::MessageButtons::YesNo) == vor::kAnswerYes) {
            (void)output.Close();
            return false;
          }
        }
      }
      vor::postings::CheckRunPayment payment;
      payment.bill = bill;
      payment.bankId = bankId_;
      payment.checkNumber = check.checkNumber;
      payment.checkDate = checkDate_;
      payment.today = today_;
      // Comes only after the check was printed and accepted, so a bill is not posted as paid by a
      // check that failed to print.
      vor::postings::PostingResult paid = vor::postings::PayBill(payment, texts, nullptr);
      if (!paid.ok()) {
        (void)output.Close();
        ShowPostingFailure(this, paid);
        return false;
      }
      // Counts payments without a check too, so the closing message may name more payments than
      // checks printed.
      ++posted;
    }
    // The posting moved records: find the walk's place again by the current key.
    InvoiceRecord key{};
    std::memcpy(key.companyName, bill.companyName, sizeof key.companyName);
    key.dueDate = bill.dueDate;
    key.sequence = bill.sequence;
    // The search starts from the key alone, with all other fields zero.
    bill = key;
    const int16_t found = SEARCHINV(&bill, 0, 0);
    if (found == 0 && SameKey(bill, key)) {
      // The record is still there, so the walk steps past it; otherwise it would be handled a
      // second time.
      status = NEXTINV(&bill, 0, 0);
    } else if (found == 1) {
      // The record is gone and the search has left the one after it in bill. It is handled next,
      // because another step would skip it.
      status = 0;
    } else if (found == 2) {
      // No record follows the key, so the walk ends as it does at the end of the file.
      status = 2;
    } else {
      (void)output.Close();
      const QString keyText = vor::paying::BillKeyText(key);
      FileErrorMessage(this, text::kFileRepositionError, text::kInvoiceFileError, &keyText);
      return false;
    }
  }
  // Every bill is posted by now, yet an output that cannot be finished still makes the run fail,
  // which leads to the restore question if a backup was taken.
  if (!output.Close()) {
    GeneralErrorMessage(this, ids::kTextOutputFailed, vor::MessageButtons::Ok);
    return false;
  }
  outputPath_ = output.path();
  vor::MessageRequest request;
  request.owner = this;
  request.textNumber = outputPath_.isEmpty() ? ids::kTextRunDoneNoFile : ids::kTextRunDone;
  request.caption = windowTitle();
  // A run without an output file has no path to show and uses the text with the count alone.
  request.text = outputPath_.isEmpty() ? LoadText(ids::kTextRunDoneNoFile).arg(posted)
                                       : LoadText(ids::kTextRunDone).arg(posted).arg(outputPath_);
  request.icon = vor::MessageIcon::Information;
  (void)vor::CurrentPresenter().Show(request);
  return true;
}

namespace vor::paying {

// Takes effect at the next Open of a check job; an empty opener brings back OPENCHECKS.
void SetCheckJobOpener(CheckJobOpener opener) { JobOpener() = std::move(opener); }

PrintChecksOutcome RunPrintChecks(CVorDoc& document, PaySelection& selection, QWidget* owner) {
  CVor24Dialog dialog(document, selection, owner);
  const int result = dialog.exec();
  // Tested before the dialog's result, because a failed run also ends in reject and would
  // otherwise look like a cancel.
  if (selection.runFailed != 0) return PrintChecksOutcome::kFailed;
  return result == QDialog::Accepted ? PrintChecksOutcome::kCompleted
                                     : PrintChecksOutcome::kCancelled;
}

}  // namespace vor::paying
