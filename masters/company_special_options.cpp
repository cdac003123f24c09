// The Company Special Options window: a company's bill-entry defaults (category, description,
// usual due day) and payment options, with a category list that follows the category file.
#include "masters/company_special_options.h"
#include "masters/category_windows.h"

#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "masters/company_ids.h"
#include "masters/company_windows.h"
#include "masters/form_layout.h"
#include "masters/record_session.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/conversions.h"
#include "shell/document.h"
#include "shell/messages.h"
#include "shell/record_text.h"
#include "shell/settings.h"
#include "voriobt.h"

namespace {

namespace ids = vor::company_special_options;

// These limits count characters and go to MakeLabelledEdit when the edits are built.
// kUsuallyDueLimit is used again by ValidateFields, so changing it moves both the edit and the
// check behind OK.
constexpr int kDescriptionLimit = 30;
constexpr int kUsuallyDueLimit = 2;
constexpr int kTaxIdLimit = 12;
// Both ends are allowed days. No month is consulted, so 31 is accepted for a company whatever the
// current month is.
constexpr int kFirstDay = 1;
constexpr int kLastDay = 31;

// The category list sorts as the selectors do: without regard to case, digits by value.
const QCollator& CategoryCollator() {
  // Built on the first call and shared from then on. The sort keys of FillCategoryList and the
  // direct comparisons of SortsBefore must come from the same collator, or a name inserted later
  // could land out of order.
  static const QCollator collator = SelectorCollator();
  return collator;
}

// Names that differ only in case are equal to the collator, so plain string order settles the tie:
// "Rent" comes before "rent". Without the tie-break their order would depend on how they happened
// to arrive.
bool SortsBefore(const QString& a, const QString& b) {
  const int order = CategoryCollator().compare(a, b);
  return order != 0 ? order < 0 : a < b;
}


QCheckBox* MakeCheckBox(QWidget* parent, int id, const QString& text) {
  return vor::form::Named(new QCheckBox(text, parent), id, vor::form::Plain(text));
}

}  // namespace

// Builds the controls, then the layouts, then the category list, and calls Open last.
// noCategoryText_ is loaded once, up front, because the list entry and the comparison in
// ShowFields must use the very same text.
CVor4Form::CVor4Form(CVorDoc& document, QWidget* parent)
    : RecordWindow(document, CompanyWindowSettings(vor::window::kCompanySpecialOptions), parent),
      noCategoryText_(LoadText(vor::text::kNoCategory, "No Category")) {
  using vor::form::MakeLabelledEdit;
  using vor::form::Plain;
  const QString companyText = LoadText(ids::kTextCompanyLabel, "&Company");
  // The company list is the one RecordWindow provides; it is only named, sized and placed here.
  QComboBox* company = vor::form::Named(selector(), ids::kCompany, Plain(companyText));
  company->setMinimumWidth(company->fontMetrics().averageCharWidth() * 31 + 40);
  QLabel* companyLabel = vor::form::BuddyLabel(companyText, company, this);

  const QString categoryText = LoadText(ids::kTextCategoryLabel, "Ca&tegory");
  category_ = vor::form::Named(new QComboBox(this), ids::kCategory, Plain(categoryText));
  // With typing ruled out, the current text is always an entry of the list, which is why
  // CopyFieldsInto can store it without a check.
  category_->setEditable(false);
  category_->setMaxVisibleItems(20);
  // Sized for the longest name the file can hold, never by measuring every entry.
  category_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // One byte of the stored name is left for its terminator: a field of 31 bytes would give room
  // for 30 characters.
  category_->setMinimumContentsLength(sizeof(CategoryRecord::name) - 1);
  category_->setMinimumWidth(category_->fontMetrics().averageCharWidth() * 31 + 40);
  QLabel* categoryLabel = vor::form::BuddyLabel(categoryText, category_, this);
  WatchField(category_);

  // MakeLabelledEdit fills these through its last argument, so the edits must be made before the
  // grids below use the labels.
  QLabel* descriptionLabel = nullptr;
  QLabel* usuallyDueLabel = nullptr;
  QLabel* taxIdLabel = nullptr;
  description_ = MakeLabelledEdit(this, ids::kDescription,
                                  LoadText(ids::kTextDescriptionLabel, "&Description"),
                                  kDescriptionLimit, &descriptionLabel);
  usuallyDue_ =
      MakeLabelledEdit(this, ids::kUsuallyDue, LoadText(ids::kTextUsuallyDueLabel, "&Usually Due"),
                       kUsuallyDueLimit, &usuallyDueLabel);
  taxId_ = MakeLabelledEdit(this, ids::kTaxId, LoadText(ids::kTextTaxIdLabel, "Tax &Id"),
                            kTaxIdLimit, &taxIdLabel);
  // A day of the month needs no more room than its two digits.
  usuallyDue_->setMaximumWidth(usuallyDue_->minimumWidth());
  onHold_ = MakeCheckBox(this, ids::kOnHold, LoadText(ids::kTextOnHoldLabel, "&On Hold"));
  noChecks_ = MakeCheckBox(this, ids::kNoChecks, LoadText(ids::kTextNoChecksLabel, "&No Checks"));
  form941Required_ =
      MakeCheckBox(this, ids::kForm941Required, LoadText(ids::kTextForm941Label, "&941 Required"));
  // With category_ above, these are the seven controls that CopyFieldsInto reads. An option added
  // there needs its control watched here as well.
  for (QLineEdit* field : {description_, usuallyDue_, taxId_}) WatchField(field);
  for (QCheckBox* box : {onHold_, noChecks_, form941Required_}) WatchField(box);

  // The inner layouts are made without a parent; adding them to an outer layout further down hands
  // over their ownership.
  auto* companyRow = new QHBoxLayout;
  companyRow->addWidget(companyLabel);
  companyRow->addWidget(company, 1);

  auto* defaults = new QGroupBox(LoadText(ids::kTextDefaultsGroup, "Bill Entry Defaults"), this);
  auto* defaultsGrid = new QGridLayout(defaults);
  defaultsGrid->addWidget(categoryLabel, 0, 0);
  defaultsGrid->addWidget(category_, 0, 1);
  defaultsGrid->addWidget(descriptionLabel, 1, 0);
  defaultsGrid->addWidget(description_, 1, 1);
  defaultsGrid->addWidget(usuallyDueLabel, 2, 0);
  defaultsGrid->addWidget(usuallyDue_, 2, 1, Qt::AlignLeft);
  defaultsGrid->setColumnStretch(1, 1);

  auto* payment =
      new QGroupBox(LoadText(ids::kTextPaymentGroup, "Payment Processing Options"), this);
  auto* paymentLayout = new QVBoxLayout(payment);
  paymentLayout->addWidget(onHold_);
  paymentLayout->addWidget(noChecks_);
  paymentLayout->addStretch(1);

  auto* miscellaneous =
      new QGroupBox(LoadText(ids::kTextMiscellaneousGroup, "Miscellaneous Options"), this);
  auto* miscellaneousGrid = new QGridLayout(miscellaneous);
  miscellaneousGrid->addWidget(form941Required_, 0, 0, 1, 2);
  miscellaneousGrid->addWidget(taxIdLabel, 1, 0);
  miscellaneousGrid->addWidget(taxId_, 1, 1, Qt::AlignLeft);
  miscellaneousGrid->setColumnStretch(1, 1);
  // Row 2 is empty and takes the spare height, which keeps the check box and the tax id together
  // at the top.
  miscellaneousGrid->setRowStretch(2, 1);

  auto* options = new QHBoxLayout;
  options->addWidget(payment, 1);
  options->addWidget(miscellaneous, 1);

  // OK saves the options only; it never goes through the pattern's save, which may add a record.
  const QString okText = LoadText(ids::kTextOkButton, "OK");
  auto* ok = vor::form::Named(new QPushButton(okText, this), 1, Plain(okText));
  ok->setDefault(true);
  ok->setAutoDefault(true);
  // The result is dropped because SaveOptions shows its own messages.
  connect(ok, &QPushButton::clicked, this, [this] { SaveOptions(); });
  AddUpdateButton(ok);
  QPushButton* cancel = MakeCancelButton();

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addStretch(1);

  auto* fields = new QVBoxLayout;
  fields->addLayout(companyRow);
  fields->addWidget(defaults);
  fields->addLayout(options);
  fields->addStretch(1);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(fields, 1);
  layout->addLayout(buttons);

  // Each call links one pair, so the second control of a call has to be the first of the next. The
  // chain is needed because taxId_ is created before the check boxes but is reached after them.
  setTabOrder(company, category_);
  setTabOrder(category_, description_);
  setTabOrder(description_, usuallyDue_);
  setTabOrder(usuallyDue_, onHold_);
  setTabOrder(onHold_, noChecks_);
  setTabOrder(noChecks_, form941Required_);
  setTabOrder(form941Required_, taxId_);
  setTabOrder(taxId_, ok);

  // The company shown selects its category, so the list comes first.
  FillCategoryList();
  Open();
}

// ---- The category list ---------------------------------------------------------------------

void CVor4Form::FillCategoryList() {
  // Clearing also removes the no-category entry, so the flag goes down with it. Whenever the flag
  // is set, the last entry must be the no-category text: CategoryIndex and RemoveNoCategoryEntry
  // rely on that.
  category_->clear();
  noCategoryListed_ = false;
  const RecordFile& categories = CategoryFile();
  RecordBuffer record = categories.NewBuffer();
  // Sorted once by keys made once per name, not by collating at every comparison.
  struct Keyed {
    QCollatorSortKey sortKey;
    QString name;
  };
  std::vector<Keyed> keyed;
  // Any result other than 0 ends the walk, and the list is made from the names gathered up to
  // then.
  for (int16_t result = categories.Start(record, false); result == 0;
       result = categories.Next(record, false)) {
    const CategoryRecord& category = record.as<CategoryRecord>();
    // FollowCategory applies the same test, so a list kept up by hints holds what a fresh fill
    // would.
    if (!TakesCharges(category)) continue;
    QString name = FromRecordText(category.name);
    // The key has to be made before the name is moved away. A braced list is evaluated from left
    // to right, so sortKey must stay the first member of Keyed.
    keyed.push_back({CategoryCollator().sortKey(name), std::move(name)});
  }
  // This is the order of SortsBefore expressed with keys. If the two differed, AddCategoryEntry
  // would look for its place in a list sorted by another rule.
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    const int order = a.sortKey.compare(b.sortKey);
    return order != 0 ? order < 0 : a.name < b.name;
  });
  QStringList names;
  names.reserve(static_cast<qsizetype>(keyed.size()));
  for (Keyed& entry : keyed) names << std::move(entry.name);
  category_->addItems(names);
  // Added after the sort, so it stays last whatever its text is. Later changes of the setting
  // arrive as hints in OnOtherHint.
  if (ReadSettingInt(vor::setting::kNoCategory, vor::setting::kDefaultNoCategory) != 0) {
    AddNoCategoryEntry();
  }
  // A combo box selects its first entry when an empty list is filled; this undoes that, so no
  // category looks chosen before a company is shown.
  category_->setCurrentIndex(-1);
}

int CVor4Form::CategoryIndex(const QString& name) const {
  // Leaves out the no-category entry: with 5 entries and the flag set, only 0 to 3 are searched. A
  // real category that happens to bear the same text is thus still told apart from it.
  const int realEntries = category_->count() - (noCategoryListed_ ? 1 : 0);
  for (int i = 0; i < realEntries; ++i) {
    if (category_->itemText(i) == name) return i;
  }
  return -1;
}

void CVor4Form::AddCategoryEntry(const QString& name) {
  // A changed category that is already listed arrives here too, and must not be entered twice. An
  // empty name is refused because an empty category means no choice in ShowFields and
  // CopyFieldsInto.
  if (name.isEmpty() || CategoryIndex(name) >= 0) return;
  const int realEntries = category_->count() - (noCategoryListed_ ? 1 : 0);
  // Finds the first entry the name sorts before: "Phone" passes "Auto", stops at "Rent" and goes
  // in at 1. A name that sorts after all the others stops at realEntries, still ahead of the
  // no-category entry.
  int at = 0;
  while (at < realEntries && !SortsBefore(name, category_->itemText(at))) ++at;
  category_->insertItem(at, name);
}

void CVor4Form::RemoveCategoryEntry(const QString& name) {
  // A name that is not listed is no error: hints also come for categories that never qualified for
  // the list.
  const int index = CategoryIndex(name);
  if (index >= 0) category_->removeItem(index);
}

void CVor4Form::AddNoCategoryEntry() {
  if (noCategoryListed_) return;
  category_->addItem(noCategoryText_);
  noCategoryListed_ = true;
}

void CVor4Form::RemoveNoCategoryEntry() {
  if (!noCategoryListed_) return;
  // Removes by position, not by text, so a real category with the same name is left alone.
  category_->removeItem(category_->count() - 1);
  noCategoryListed_ = false;
}

// Remembers the choice by name, not by index, runs the change and looks the name up again. With
// "Rent" chosen at 1, inserting "Phone" at 1 pushes it to 2, and the lookup returns 2. Every
// change made to a list in use goes through here.
template <typename Change>
void CVor4Form::KeepingCategoryChoice(Change change) {
  const int chosenIndex = category_->currentIndex();
  // Noted apart from the name, because CategoryIndex does not find the no-category entry.
  const bool choseNoCategory = noCategoryListed_ && chosenIndex == category_->count() - 1;
  const QString chosen = chosenIndex >= 0 ? category_->currentText() : QString();
  change();
  // A combo box moves its choice when entries come and go; the user's choice must not move.
  int index = -1;
  if (choseNoCategory) {
    index = noCategoryListed_ ? category_->count() - 1 : -1;
  } else if (chosenIndex >= 0) {
    index = CategoryIndex(chosen);
  }
  // The index is -1 if nothing was chosen or the chosen entry is gone, which leaves the list
  // without a choice instead of on a neighbouring entry.
  category_->setCurrentIndex(index);
}

// Decides from the category file, not from the hint, which supplies only the name. A category that
// cannot be read counts as not offered and leaves the list.
void CVor4Form::FollowCategory(const QString& name) {
  const RecordFile& categories = CategoryFile();
  RecordBuffer record = categories.NewBuffer();
  categories.SetKey(record, name);
  const bool offered =
      categories.Read(record, false) == 0 && TakesCharges(record.as<CategoryRecord>());
  KeepingCategoryChoice([&] {
    if (offered) {
      AddCategoryEntry(name);
    } else {
      RemoveCategoryEntry(name);
    }
  });
}

void CVor4Form::OnOtherHint(CVorView*, int code, const Hint& hint) {
  // Hints of other kinds give a null pointer here and are ignored, whatever their code.
  const auto* category = std::get_if<CVorDocCatHint>(&hint);
  if (!category) return;
  const QString name = FromRecordText(category->name);
  switch (code) {
    case vor::hint::kAdded:
    case vor::hint::kChanged:
      // A changed category may have become income or a summary, or stopped being one.
      FollowCategory(name);
      break;
    case vor::hint::kDeleted:
      // The name is enough to drop the entry, so the file is not read.
      KeepingCategoryChoice([&] { RemoveCategoryEntry(name); });
      break;
    case vor::hint::kNoCategoryOn:
      KeepingCategoryChoice([&] { AddNoCategoryEntry(); });
      break;
    case vor::hint::kNoCategoryOff:
      KeepingCategoryChoice([&] { RemoveNoCategoryEntry(); });
      break;
    default:
      break;
  }
}

// ---- Showing and saving ----------------------------------------------------------------------

void CVor4Form::ShowFields(const RecordBuffer& record) {
  const CompanyRecord& company = record.as<CompanyRecord>();
  const QString category = FromRecordText(company.defaultCategory);
  int index = -1;
  if (!category.isEmpty()) {
    index = CategoryIndex(category);
    // Tried only after the real categories, so a real one with the same text wins. If neither
    // matches, the index stays -1 and no category is shown.
    if (index < 0 && noCategoryListed_ && category == noCategoryText_) {
      index = category_->count() - 1;
    }
  }
  category_->setCurrentIndex(index);
  description_->setText(FromRecordText(company.defaultDescription));
  usuallyDue_->setText(FormatSmallNumber(company.usuallyDueDay));
  // Any value other than 0 counts as set; CopyFieldsInto writes back exactly 1 or 0.
  onHold_->setChecked(company.onHold != 0);
  noChecks_->setChecked(company.noChecks != 0);
  form941Required_->setChecked(company.form941Required != 0);
  taxId_->setText(FromRecordText(company.taxId));
}

// Leaves blanks, not defaults. ValidateFields refuses an empty usual due day, so after Clear
// Fields a day must be typed before OK can save.
void CVor4Form::ClearFieldValues() {
  category_->setCurrentIndex(-1);
  description_->clear();
  usuallyDue_->clear();
  onHold_->setChecked(false);
  noChecks_->setChecked(false);
  form941Required_->setChecked(false);
  taxId_->clear();
}

bool CVor4Form::ValidateFields() {
  const QString text = usuallyDue_->text();
  int16_t day = 0;
  // The order matters: day is meaningful only once the text has parsed. An empty text fails on its
  // length, "0" and "32" parse but fail the range, and "31" passes.
  if (text.size() < 1 || text.size() > kUsuallyDueLimit || !ParseSmallNumber(text, &day) ||
      day < kFirstDay || day > kLastDay) {
    InputErrorMessage(this, vor::company::kUsuallyDueInvalidText);
    usuallyDue_->setFocus();
    return false;
  }
  // Kept for CopyFieldsInto, which does not parse the text again. It is set only on success, so a
  // refused entry leaves the earlier value.
  validatedDay_ = day;
  return true;
}

// Needs a successful ValidateFields first, since the due day comes from validatedDay_. Only the
// option fields are assigned, so everything else in the buffer passes through unchanged.
void CVor4Form::CopyFieldsInto(RecordBuffer& record) {
  CompanyRecord& company = record.as<CompanyRecord>();
  // The no-category entry is stored as its own text, which ShowFields recognises when the company
  // is shown again.
  const QString category = category_->currentIndex() >= 0 ? category_->currentText() : QString();
  ToRecordText(category, company.defaultCategory);
  ToRecordText(description_->text(), company.defaultDescription);
  company.usuallyDueDay = validatedDay_;
  company.onHold = onHold_->isChecked() ? 1 : 0;
  company.noChecks = noChecks_->isChecked() ? 1 : 0;
  company.form941Required = form941Required_->isChecked() ? 1 : 0;
  ToRecordText(taxId_->text(), company.taxId);
}

bool CVor4Form::SaveOptions() {
  if (!canUpdate()) return false;
  // An index alone is not enough: a record must also be shown, because the key and change count
  // used below belong to it.
  if (selector()->currentIndex() < 0 || !isRecordShown()) {
    InputErrorMessage(this, vor::company::kNothingSelectedText);
    selector()->setFocus();
    return false;
  }
  if (!ValidateFields()) return false;

  RecordBuffer record = shownRecord();
  const QString key = shownKeyText();
  const int fileText = file().fileTextNumber();
  // Shows the file error first and the closing message second, and returns false so that callers
  // can report and leave in one statement.
  auto failed = [&](int operation) {
    FileErrorMessage(this, operation, fileText, &key);
    GeneralErrorMessage(this, vor::company::kNotUpdatedText, vor::MessageButtons::Ok);
    return false;
  };
  const RecordStatus found = session().Read(*session().shownKey(), /*lock=*/true, &record);
  // A company deleted meanwhile has nothing left to update; it is not made again.
  if (found.IsNotFound()) return failed(vor::text::kFileUpdateError);
  if (!found.ok()) return failed(vor::text::kFileReadError);
  // A different count means the company was saved elsewhere since it was shown. If it was loaded
  // at 7 and the file now says 8, saving would overwrite the newer options, so nothing is written.
  if (file().ChangeCount(record) != loadedChangeCount()) {
    // The lock is given up before the messages appear; otherwise the record would stay locked for
    // as long as they are open.
    UnlockRecord(record);
    return failed(vor::text::kFileUpdateConcurrencyError);
  }
  CopyFieldsInto(record);
  if (!UpdateLockedRecord(record)) {
    GeneralErrorMessage(this, vor::company::kNotUpdatedText, vor::MessageButtons::Ok);
    return false;
  }
  selector()->setFocus();
  return true;
}

// Changes the controls only; nothing is stored until SaveOptions runs.
void CVor4Form::ClearOptions() {
  // Loading the company again is what clears the pattern's record of edits; the blanks follow.
  ReloadShown();
  ClearFieldValues();
  category_->setFocus();
}

void CVor4Form::onCommand(int commandId) {
  if (commandId == vor::command::kClearFields) {
    // A disabled Clear Fields is swallowed, not passed on, so the base class never handles this
    // command for this window.
    if (commandEnabled(commandId)) ClearOptions();
    return;
  }
  RecordWindow::onCommand(commandId);
}

bool CVor4Form::HasActivity(const RecordBuffer& record) const {
  return CompanyHasActivity(record.as<CompanyRecord>());
}
