// The Company Information window: the name, address and contact block of a company, and the
// buttons that lead on to the company's other windows.
#include "masters/company_information.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "masters/company_ids.h"
#include "masters/company_windows.h"
#include "masters/form_layout.h"
#include "resources/command_ids.h"
#include "resources/strings.h"
#include "shell/document.h"
#include "shell/messages.h"
#include "shell/record_text.h"
#include "voriobt.h"

namespace {

namespace ids = vor::company_information;

// Entry limits: the record's field widths less the terminator.
constexpr int kNameLimit = 30;
constexpr int kAddressLimit = 30;
constexpr int kCityLimit = 20;
constexpr int kStateLimit = 5;
constexpr int kZipLimit = 10;
constexpr int kPhoneLimit = 15;
constexpr int kContactLimit = 30;
constexpr int kAccountLimit = 30;
constexpr int kNotesLimit = 30;

// Auto-default is turned off because Qt lets a focused auto-default button in a dialog take the
// Enter key, and these buttons open other windows.
QPushButton* MakeLeadOnButton(QWidget* parent, int id, const QString& text) {
  auto* button = vor::form::Named(new QPushButton(text, parent), id, vor::form::Plain(text));
  button->setAutoDefault(false);
  return button;
}

}  // namespace

CVor3Form::CVor3Form(CVorDoc& document, QWidget* parent)
    : RecordWindow(document, CompanyWindowSettings(vor::window::kCompanyInformation), parent) {
  using vor::form::MakeLabelledEdit;
  const QString nameText = LoadText(ids::kTextNameLabel, "&Name");
  QComboBox* name = vor::form::Named(selector(), ids::kName, vor::form::Plain(nameText));
  // Room for the longest name and one more character, plus 40 pixels for the combo box itself: at
  // an average of 7 pixels, 31 * 7 + 40 = 257.
  name->setMinimumWidth(name->fontMetrics().averageCharWidth() * (kNameLimit + 1) + 40);
  QLabel* nameLabel = vor::form::BuddyLabel(nameText, name, this);

  // MakeLabelledEdit hands each label back through its last argument. They stay local because only
  // the layout below needs them.
  QLabel* address1Label = nullptr;
  QLabel* address2Label = nullptr;
  QLabel* cityLabel = nullptr;
  QLabel* stateLabel = nullptr;
  QLabel* zipLabel = nullptr;
  QLabel* phoneLabel = nullptr;
  QLabel* contactLabel = nullptr;
  QLabel* accountLabel = nullptr;
  QLabel* notesLabel = nullptr;
  address1_ =
      MakeLabelledEdit(this, ids::kAddress1, LoadText(ids::kTextAddress1Label, "Address &1"),
                       kAddressLimit, &address1Label);
  address2_ =
      MakeLabelledEdit(this, ids::kAddress2, LoadText(ids::kTextAddress2Label, "Address &2"),
                       kAddressLimit, &address2Label);
  city_ = MakeLabelledEdit(this, ids::kCity, LoadText(ids::kTextCityLabel, "&City"), kCityLimit,
                           &cityLabel);
  state_ = MakeLabelledEdit(this, ids::kState, LoadText(ids::kTextStateLabel, "&State"),
                            kStateLimit, &stateLabel);
  zip_ =
      MakeLabelledEdit(this, ids::kZip, LoadText(ids::kTextZipLabel, "&Zip"), kZipLimit, &zipLabel);
  phone_ = MakeLabelledEdit(this, ids::kPhone, LoadText(ids::kTextPhoneLabel, "&Phone"),
                            kPhoneLimit, &phoneLabel);
  contact_ = MakeLabelledEdit(this, ids::kContact, LoadText(ids::kTextContactLabel, "C&ontact"),
                              kContactLimit, &contactLabel);
  account_ = MakeLabelledEdit(this, ids::kAccount, LoadText(ids::kTextAccountLabel, "Acco&unt"),
                              kAccountLimit, &accountLabel);
  notes_ = MakeLabelledEdit(this, ids::kNotes, LoadText(ids::kTextNotesLabel, "No&tes"),
                            kNotesLimit, &notesLabel);
  for (QLineEdit* field :
       {address1_, address2_, city_, state_, zip_, phone_, contact_, account_, notes_}) {
    // The same nine edits appear in ShowFields, ClearFieldValues and CopyFieldsInto, and a new
    // field has to join all four places. Left out of ClearFieldValues, for example, it would carry
    // one company's text over to the next. The selector is not part of this list.
    WatchField(field);
  }

  // Name and address, the block printed on checks; city, state and zip share a line.
  auto* required = new QGroupBox(LoadText(ids::kTextRequiredGroup, "Required Fields"), this);
  auto* requiredGrid = new QGridLayout(required);
  requiredGrid->addWidget(nameLabel, 0, 0);
  // The name and address edits span columns 1 to 5, which row 3 divides up: city in 1, the state's
  // label and edit in 2 and 3, the zip's in 4 and 5.
  requiredGrid->addWidget(name, 0, 1, 1, 5);
  requiredGrid->addWidget(address1Label, 1, 0);
  requiredGrid->addWidget(address1_, 1, 1, 1, 5);
  requiredGrid->addWidget(address2Label, 2, 0);
  requiredGrid->addWidget(address2_, 2, 1, 1, 5);
  requiredGrid->addWidget(cityLabel, 3, 0);
  requiredGrid->addWidget(city_, 3, 1);
  requiredGrid->addWidget(stateLabel, 3, 2, Qt::AlignRight);
  requiredGrid->addWidget(state_, 3, 3);
  requiredGrid->addWidget(zipLabel, 3, 4, Qt::AlignRight);
  requiredGrid->addWidget(zip_, 3, 5);
  requiredGrid->setColumnStretch(1, 1);
  // State and zip are short codes, each as wide as its longest entry: the city takes the rest of
  // the line.
  for (QLineEdit* code : {state_, zip_}) vor::form::FitToEntryLength(code);

  auto* optional = new QGroupBox(LoadText(ids::kTextOptionalGroup, "Optional Fields"), this);
  auto* optionalGrid = new QGridLayout(optional);
  optionalGrid->addWidget(phoneLabel, 0, 0);
  // The alignment keeps the phone edit at its preferred width; without it the edit would fill the
  // stretching column as those below it do.
  optionalGrid->addWidget(phone_, 0, 1, Qt::AlignLeft);
  optionalGrid->addWidget(contactLabel, 1, 0);
  optionalGrid->addWidget(contact_, 1, 1);
  optionalGrid->addWidget(accountLabel, 2, 0);
  optionalGrid->addWidget(account_, 2, 1);
  optionalGrid->addWidget(notesLabel, 3, 0);
  optionalGrid->addWidget(notes_, 3, 1);
  optionalGrid->setColumnStretch(1, 1);

  // The two groups' labels line up in one column.
  int labelWidth = 0;
  // The state and zip labels are left out because they stand in columns 2 and 4, not in the label
  // column.
  for (QLabel* label : {nameLabel, address1Label, address2Label, cityLabel, phoneLabel,
                        contactLabel, accountLabel, notesLabel}) {
    labelWidth = std::max(labelWidth, label->sizeHint().width());
  }
  // The groups have separate grids, which would size their label columns independently. Giving
  // both the widest label's width aligns them: if the widest label is 75 pixels in one group and
  // 60 in the other, both columns get at least 75.
  requiredGrid->setColumnMinimumWidth(0, labelWidth);
  optionalGrid->setColumnMinimumWidth(0, labelWidth);

  QPushButton* ok = MakeOkButton();
  QPushButton* cancel = MakeCancelButton();
  QPushButton* moreInfo =
      MakeLeadOnButton(this, ids::kMoreInfo, LoadText(ids::kTextMoreInfoButton, "More Info..."));
  QPushButton* showStats =
      MakeLeadOnButton(this, ids::kShowStats, LoadText(ids::kTextShowStatsButton, "Show Stats..."));
  QPushButton* showBills =
      MakeLeadOnButton(this, ids::kShowBills, LoadText(ids::kTextShowBillsButton, "Show Bills..."));
  QPushButton* showPayments = MakeLeadOnButton(
      this, ids::kShowPayments, LoadText(ids::kTextShowPaymentsButton, "Show Paymts..."));
  // Each lead-on button goes through LeadOn, so the check for a selected company holds for all
  // four. Passing this as the context object ends the connections with the window, so a lambda
  // cannot run on a deleted form.
  connect(moreInfo, &QPushButton::clicked, this,
          [this] { LeadOn(vor::window::kCompanySpecialOptions); });
  connect(showStats, &QPushButton::clicked, this,
          [this] { LeadOn(vor::window::kCompanyStatistics); });
  connect(showBills, &QPushButton::clicked, this, [this] { LeadOn(vor::window::kBillsByCompany); });
  connect(showPayments, &QPushButton::clicked, this,
          [this] { LeadOn(vor::window::kPaymentsByCompany); });

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addSpacing(16);
  buttons->addWidget(moreInfo);
  buttons->addWidget(showStats);
  buttons->addWidget(showBills);
  buttons->addWidget(showPayments);
  buttons->addStretch(1);

  auto* fields = new QVBoxLayout;
  fields->addWidget(required);
  fields->addWidget(optional);
  fields->addStretch(1);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(fields, 1);
  layout->addLayout(buttons);

  // Each call places its second widget right after its first, so the calls have to run in chain
  // order, each starting where the one before ended. A field inserted in the middle needs its
  // neighbours' calls changed as well.
  setTabOrder(name, address1_);
  setTabOrder(address1_, address2_);
  setTabOrder(address2_, city_);
  setTabOrder(city_, state_);
  setTabOrder(state_, zip_);
  setTabOrder(zip_, phone_);
  setTabOrder(phone_, contact_);
  setTabOrder(contact_, account_);
  setTabOrder(account_, notes_);
  setTabOrder(notes_, ok);

  // Comes last, when all the edits exist: ShowFields and ClearFieldValues use them without a null
  // check. By now the base class is complete, so virtual calls reach this class's overrides.
  Open();
}

// Needs all three: an entry is selected, a record is shown, and the text still equals that entry.
// With "City Water" selected, typing on to "City Water 2" gives false even though the index may
// not have moved. The index is tested first, since it is -1 when nothing is selected.
bool CVor3Form::NameSelected() const {
  const int index = selector()->currentIndex();
  // A name typed over the selected entry names no company yet.
  return index >= 0 && isRecordShown() && selector()->currentText() == selector()->itemText(index);
}

// With no company selected, the user gets the message and the focus returns to the selector, and
// no window is opened. Only the window number is passed on, not the company.
void CVor3Form::LeadOn(int templateNumber) {
  if (!NameSelected()) {
    InputErrorMessage(this, vor::company::kNothingSelectedText);
    selector()->setFocus();
    return;
  }
  // The window opens on the document's current company, which loading here has set.
  document().OpenOrActivateWindow(templateNumber);
}

// The name is not set here, as it belongs to the selector. Members this window has no field for,
// such as usuallyDueDay, are not shown either.
void CVor3Form::ShowFields(const RecordBuffer& record) {
  const CompanyRecord& company = record.as<CompanyRecord>();
  address1_->setText(FromRecordText(company.address1));
  address2_->setText(FromRecordText(company.address2));
  city_->setText(FromRecordText(company.city));
  state_->setText(FromRecordText(company.state));
  zip_->setText(FromRecordText(company.zip));
  phone_->setText(FromRecordText(company.phone));
  contact_->setText(FromRecordText(company.contact));
  account_->setText(FromRecordText(company.accountNumber));
  notes_->setText(FromRecordText(company.notes));
}

void CVor3Form::ClearFieldValues() {
  for (QLineEdit* field :
       {address1_, address2_, city_, state_, zip_, phone_, contact_, account_, notes_}) {
    field->clear();
  }
}

// Checks only the name, first that there is one and then that it is free; the other fields may
// hold any text or none. Each refusal shows its message and puts the focus back on the selector.
bool CVor3Form::ValidateFields() {
  const QString name = SelectorText();
  if (name.isEmpty()) {
    InputErrorMessage(this, vor::company::kNameRequiredText);
    selector()->setFocus();
    return false;
  }
  // The typed name is put into an empty record as its key, so the comparison is made by the file's
  // own key rule and not by comparing the texts on screen.
  RecordBuffer typed = file().NewBuffer();
  file().SetKey(typed, name);
  // isRecordShown comes first so that shownRecord is compared only when there is one. With no
  // record shown the result is false, and any name already in the file is refused.
  const bool sameAsShown = isRecordShown() && file().SameKey(typed, shownRecord());
  // Saving "City Water" while it is the record shown skips the lookup, which would otherwise find
  // that very record and refuse the save. Typing "City Gas" over it does the lookup and is refused
  // if that company exists.
  if (!sameAsShown && KeyExists(name)) {
    InputErrorMessage(this, vor::company::kNameUsedText);
    selector()->setFocus();
    return false;
  }
  return true;
}

// Writes only the nine edits. The name and every other member of the record keep the values they
// came in with, so totals and special options are not disturbed by a save from this window.
void CVor3Form::CopyFieldsInto(RecordBuffer& record) {
  CompanyRecord& company = record.as<CompanyRecord>();
  ToRecordText(address1_->text(), company.address1);
  ToRecordText(address2_->text(), company.address2);
  ToRecordText(city_->text(), company.city);
  ToRecordText(state_->text(), company.state);
  ToRecordText(zip_->text(), company.zip);
  ToRecordText(phone_->text(), company.phone);
  ToRecordText(contact_->text(), company.contact);
  ToRecordText(account_->text(), company.accountNumber);
  ToRecordText(notes_->text(), company.notes);
}

// This window has no field for the usual due day, so a new company starts with the 1st, a day that
// every month has; 0 would not be a day of the month.
void CVor3Form::InitNewRecord(RecordBuffer& record) {
  record.as<CompanyRecord>().usuallyDueDay = 1;
}

// The test is left to CompanyHasActivity, so this window adds no conditions of its own.
bool CVor3Form::HasActivity(const RecordBuffer& record) const {
  return CompanyHasActivity(record.as<CompanyRecord>());
}
