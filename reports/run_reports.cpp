// The Run Reports window: the report list of the signed-on user, the questions a run asks, and the
// engine calls of a run.
#include "reports/run_reports.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "masters/form_layout.h"
#include "masters/record_files.h"
#include "masters/record_window.h"
#include "printutil/vorutil.h"
#include "reports/run_reports_ids.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/conversions.h"
#include "shell/document.h"
#include "shell/input_box.h"
#include "shell/list_box.h"
#include "shell/messages.h"
#include "shell/record_text.h"
#include "shell/settings.h"
#include "voriobt.h"

namespace {

using namespace vor::runreports;
using vor::form::BuddyLabel;
using vor::form::Named;
using vor::form::Plain;

RecordSessionSettings SessionSettings() {
  // The sender is the window's number without its last two digits: 4100 / 100 gives 41.
  return {.sender = static_cast<int16_t>(vor::window::kRunReports / 100),
          .updateRight = vor::right::kUserSecurity,
          .typedKeys = false,
          .addsKeyOnAddedHint = true,
          .createsMissingRecord = false,
          .opensOnCurrentRecord = false};
}

// The words a definition's formulas may hold, each the name of the formula it sets.
constexpr char kStartDate[] = "STARTDATE";
constexpr char kEndDate[] = "ENDDATE";
constexpr char kCategoryName[] = "CATNAME";
constexpr char kCompanyName[] = "VENNAME";
constexpr char kBankNumber[] = "BANKNO";

// A directory setting as an absolute folder path ending in '/' (a relative one is taken from the
// folder the program runs in, as the store takes it); empty gives fallback.
QString Folder(const char* key, const QString& fallback) {
  // A setting of blanks counts as empty. With the program running in "/srv/app", "data" gives
  // "/srv/app/data/", while "/data" stays absolute and gives "/data/".
  const QString setting = ReadSettingText(key, kDirectorySettingSize).trimmed();
  if (setting.isEmpty()) return fallback;
  QString folder = QDir::current().absoluteFilePath(setting);
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

// A layout's base name leads nowhere but into the report folder: no folder separator and no
// name of a folder itself.
bool IsPlainFileName(const QString& name) {
  // Run joins this name to the report folder, so "LIST" passes while "SUB/LIST" and "../LIST" are
  // refused for their '/'.
  return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
         name != QLatin1String("..");
}

// A text of the given width the print utility filled, up to its terminating zero.
std::string FilledText(const char* text, size_t width) {
  // The width bounds the scan, so a text that fills its array without a terminating zero is still
  // read within the array.
  size_t length = 0;
  while (length < width && text[length] != '\0') ++length;
  return std::string(text, length);
}

// Writes a day number as the date expression handed to the engine, with the year first and no
// leading zeros: 5 March 2024 gives Date(2024,3,5).
QString DateFormula(int32_t dayNumber) {
  int16_t month = 0, day = 0, year = 0;
  DATEDECODE(dayNumber, &month, &day, &year);
  return QString::asprintf("Date(%i,%i,%i)", year, month, day);
}

}  // namespace

// The order of the steps matters. FillList needs the widgets of BuildLayout and may already load
// the first report. LoadEngine can show a message, and the window stays usable when it fails; a
// run then ends with the engine-open message.
CVor41Form::CVor41Form(CVorDoc& document, QWidget* parent)
    : CVorView(document, vor::window::kRunReports, parent),
      session_(document, ReportFile(), SessionSettings(), this) {
  setObjectName(QStringLiteral("d%1").arg(vor::window::kRunReports));
  setWindowTitle(TitleText(vor::text::kRunReportsTitle));
  BuildLayout();
  // Both words are raised to capitals because AskNeeds looks for them in a description raised to
  // capitals.
  landscapeWord_ = LoadText(vor::text::kLandscapeWord, "LANDSCAPE").toUpper();
  summarizeWord_ = LoadText(vor::text::kSummarizeWord, "SUMMARIZE").toUpper();
  FillList();
  toWindow_->setChecked(true);
  LoadEngine();
  ReadDirectories();
}

CVor41Form::~CVor41Form() {
  // The list is a child widget, deleted by the QWidget base after this class's own members are
  // gone. Cutting its signals first keeps a late one from calling into a half-destroyed window.
  QObject::disconnect(list_, nullptr, this, nullptr);
  // The engine was opened for this window's runs; it is closed before its library goes.
  if (engineOpen_ && library_.loaded()) library_.functions()->closeEngine();
}

void CVor41Form::BuildLayout() {
  const int charWidth = fontMetrics().averageCharWidth();
  list_ = new QComboBox(this);
  // The model belongs to the list box and goes with it; keys_ is only a pointer for changing the
  // entries.
  keys_ = new RecordKeyListModel(true, list_);
  list_->setModel(keys_);
  list_->setEditable(false);
  list_->setMaxVisibleItems(20);
  // The width follows the minimum length set below, not the entries, so a long report list need
  // not be measured.
  list_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  list_->setMinimumContentsLength(ReportFile().keyTextLength());
  // With equal row heights the popup can measure one row instead of each of them.
  if (auto* view = qobject_cast<QListView*>(list_->view())) view->setUniformItemSizes(true);
  const QString nameLabel = LoadText(kTextReportNameLabel, "Report &Name");
  Named(list_, kReportNameId, Plain(nameLabel));
  // QComboBox sends activated for a choice by the user, not for setCurrentIndex. Code that moves
  // the selection therefore calls ShowPicked itself.
  connect(list_, &QComboBox::activated, this, [this](int) { ShowPicked(); });

  const QString descriptionLabel = LoadText(kTextDescriptionLabel, "&Description");
  description_ = Named(new QPlainTextEdit(this), kDescriptionId, Plain(descriptionLabel));
  description_->setReadOnly(true);
  // Tab moves on to the next control instead of being taken by the text box, which keeps the tab
  // order below working.
  description_->setTabChangesFocus(true);
  description_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Room for three lines plus the frame and the document margin, each counted at top and bottom.
  // With a line spacing of 16, a frame of 1 and a margin of 4 this is 48 + 2 + 8 = 58 pixels.
  description_->setFixedHeight(fontMetrics().lineSpacing() * 3 + 2 * description_->frameWidth() +
                               2 * static_cast<int>(description_->document()->documentMargin()));
  description_->setMinimumWidth(charWidth * 48);

  const QString windowLabel = LoadText(kTextOutputWindowLabel, "Output to &Window");
  toWindow_ = Named(new QRadioButton(windowLabel, this), kOutputWindowId, Plain(windowLabel));
  const QString printerLabel = LoadText(kTextOutputPrinterLabel, "Output to &Printer");
  toPrinter_ = Named(new QRadioButton(printerLabel, this), kOutputPrinterId, Plain(printerLabel));
  // The group makes the two buttons exclude each other; ClearWindow has to suspend that to leave
  // both unchecked.
  output_ = new QButtonGroup(this);
  output_->addButton(toWindow_);
  output_->addButton(toPrinter_);

  const QString okText = LoadText(vor::text::kButtonOk, "OK");
  ok_ = Named(new QPushButton(okText, this), 1, okText);
  ok_->setDefault(true);
  ok_->setAutoDefault(true);
  connect(ok_, &QPushButton::clicked, this, [this] { Run(); });
  const QString cancelText = LoadText(vor::text::kButtonCancel, "Cancel");
  cancel_ = Named(new QPushButton(cancelText, this), 2, cancelText);
  connect(cancel_, &QPushButton::clicked, this, [this] { CloseFrame(); });

  auto* select = new QGroupBox(LoadText(kTextSelectGroup, "Select Report"), this);
  auto* selectLayout = new QFormLayout(select);
  selectLayout->addRow(BuddyLabel(nameLabel, list_), list_);
  selectLayout->addRow(BuddyLabel(descriptionLabel, description_), description_);

  auto* options = new QGroupBox(LoadText(kTextOptionsGroup, "Report Options"), this);
  auto* optionsLayout = new QVBoxLayout(options);
  optionsLayout->addWidget(toWindow_);
  optionsLayout->addWidget(toPrinter_);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  buttons->addStretch();

  auto* grid = new QGridLayout(this);
  grid->addWidget(select, 0, 0);
  grid->addWidget(options, 1, 0);
  // The buttons span both rows of the second column, and the first column takes the extra width
  // when the window grows.
  grid->addLayout(buttons, 0, 1, 2, 1);
  grid->setColumnStretch(0, 1);

  // Each call places its second widget after its first, so the calls must follow the chain from
  // the list to Cancel.
  setTabOrder(list_, description_);
  setTabOrder(description_, toWindow_);
  setTabOrder(toWindow_, toPrinter_);
  setTabOrder(toPrinter_, ok_);
  setTabOrder(ok_, cancel_);
}

// The log gets the path and the loader's detail, the user a general text. On either failure
// library_ holds no library, so functions() gives null and Run must test loaded() before using it.
void CVor41Form::LoadEngine() {
  using LoadResult = vor::reports::ReportEngineLibrary::LoadResult;
  const std::string path = vor::reports::ReportEnginePath();
  switch (library_.Load(path)) {
    case LoadResult::kLoaded:
      return;
    case LoadResult::kNotAvailable:
      qWarning("report engine %s: %s", path.c_str(), library_.failure().c_str());
      GeneralErrorMessage(this, kTextEngineNotAvailable, vor::MessageButtons::Ok);
      return;
    case LoadResult::kMissingFunction:
      qWarning("report engine %s: no function %s", path.c_str(), library_.failure().c_str());
      GeneralErrorMessage(this, kTextGetFunctionError, vor::MessageButtons::Ok);
      return;
  }
}

// The data files are where the store opened them: FileDir, else the folder the program runs in.
// The layouts are in ReportDir, else beside the data files.
void CVor41Form::ReadDirectories() {
  // currentPath has no '/' at its end except for the root folder, where adding another would
  // double it.
  QString current = QDir::currentPath();
  if (!current.endsWith(QLatin1Char('/'))) current += QLatin1Char('/');
  fileDir_ = Folder("FileDir", current);
  // fileDir_ must be set before this line, as it is the fallback. With FileDir "/srv/data" and no
  // ReportDir, both folders become "/srv/data/".
  reportDir_ = Folder(vor::setting::kReportDir, fileDir_);
  // An empty printer name makes the job skip the printer selection until SetUpPrinter stores a
  // choice.
  printer_ = {};
}

// ---- The report list ----------------------------------------------------------------------------

bool CVor41Form::MayRun(const ReportRecord& report) const {
  return document().CanAccess(report.accessRequired);
}

// Rebuilds the list from the report file and shows its first entry. Reports the user has no right
// to are left out here, so neither picking nor Navigate can reach them.
void CVor41Form::FillList() {
  const RecordFile& file = ReportFile();
  std::vector<RecordKeyList::Entry> entries;
  RecordBuffer record = file.NewBuffer();
  // The first non-zero result ends the walk; the entries gathered until then are the list.
  for (int16_t result = file.Start(record, false); result == 0; result = file.Next(record, false)) {
    if (MayRun(record.as<ReportRecord>())) {
      entries.push_back({file.KeyOf(record), file.KeyText(record, KeyStyle::kName)});
    }
  }
  RecordKeyList list(true);
  list.Assign(std::move(entries));
  // While loading_ is set ShowPicked returns at once, so filling the model and moving the index
  // cannot load a record halfway through.
  loading_ = true;
  keys_->Assign(std::move(list));
  list_->setCurrentIndex(-1);
  loading_ = false;
  if (keys_->list().empty()) {
    // Nothing to show; the output chosen stays as it was.
    description_->clear();
    // Clearing the session makes isShown false, so Run refuses until a report is loaded again.
    session_.Clear();
    emit commandStateChanged();
    return;
  }
  loading_ = true;
  list_->setCurrentIndex(0);
  loading_ = false;
  // Called only after loading_ is cleared, otherwise it would return without loading the first
  // report.
  ShowPicked();
}

// Loads the report at the list's current index. An index of -1 means that nothing is picked, and
// what is shown stays.
void CVor41Form::ShowPicked() {
  if (loading_) return;
  const int index = list_->currentIndex();
  if (index < 0) return;
  const RecordKeyList::Entry& entry = keys_->list().at(index);
  LoadKey(entry.key, entry.text);
}

// Loads the record into the session, which is where Run later takes it from. When the read fails
// the user sees the report's name in the message, and the description keeps its old text.
bool CVor41Form::LoadKey(const RecordKey& key, const QString& text) {
  if (!session_.Load(key).ok()) {
    FileErrorMessage(this, vor::text::kFileReadError, vor::text::kReportFileError, &text);
    return false;
  }
  description_->setPlainText(FromRecordText(session_.shown().as<ReportRecord>().description));
  emit commandStateChanged();
  return true;
}

void CVor41Form::ClearFields() { ClearWindow(true); }

// Empties the window without touching the list's entries. focusList is false when a change made
// elsewhere causes the clearing, so that the keyboard focus is not moved while the user is
// working.
void CVor41Form::ClearWindow(bool focusList) {
  description_->clear();
  // An exclusive group does not let its checked button be unchecked, so the rule is lifted for the
  // two calls and then restored.
  output_->setExclusive(false);
  toWindow_->setChecked(false);
  toPrinter_->setChecked(false);
  output_->setExclusive(true);
  loading_ = true;
  list_->setCurrentIndex(-1);
  loading_ = false;
  session_.Clear();
  if (focusList) list_->setFocus();
  emit commandStateChanged();
}

// Moves the selection by command and loads the report there. Both ends stop with a message instead
// of wrapping round, and the selection then stays where it was.
void CVor41Form::Navigate(int commandId) {
  const int count = list_->count();
  if (count == 0) {
    InputErrorMessage(this, kTextEmptyList);
    list_->setFocus();
    return;
  }
  const int current = list_->currentIndex();
  int target = -1;
  switch (commandId) {
    case vor::command::kFirstRecord:
      target = 0;
      break;
    case vor::command::kLastRecord:
      target = count - 1;
      break;
    case vor::command::kPreviousRecord:
      // Covers the first entry (0) as well as no selection (-1).
      if (current < 1) {
        InputErrorMessage(this, kTextNoPrevious);
        return;
      }
      target = current - 1;
      break;
    case vor::command::kNextRecord:
      // With five entries, index 4 gives 5 >= 5 and the message; index -1 gives 0 and moves on to
      // entry 0.
      if (current + 1 >= count) {  // nothing picked: the first entry
        InputErrorMessage(this, kTextNoNext);
        return;
      }
      target = current + 1;
      break;
    default:
      return;
  }
  // The index is moved with loading_ set and the report loaded by one explicit call afterwards, so
  // it is read once.
  loading_ = true;
  list_->setCurrentIndex(target);
  loading_ = false;
  ShowPicked();
}

// ---- Hints --------------------------------------------------------------------------------------

void CVor41Form::OnUpdate(CVorView*, int code, const Hint& hint) {
  using Action = HintEffect::Action;
  // The session works out what the hint means for this window; the cases below only bring the list
  // and the fields into line with it.
  const HintEffect effect = session_.ReadHint(code, hint);
  switch (effect.action) {
    case Action::kRepaint:
      update();
      break;
    case Action::kAddKey:
    case Action::kKeyChanged:
      FollowChangedReport(effect.key, effect.text, effect.namesShown);
      break;
    case Action::kRemoveKey:
      RemoveKey(effect.key);
      // namesShown tells that the hint is about the report on display, which must not stay there
      // once its entry is gone.
      if (effect.namesShown) ClearWindow(false);
      break;
    case Action::kRightsChanged:
      // Another user signed on: the list is that user's.
      FillList();
      break;
    case Action::kNone:
    case Action::kReloadShown:
    case Action::kOther:
      break;
  }
}

// A definition added or changed elsewhere is listed while the user may run it: a change of its
// access right brings it into the list or takes it out.
void CVor41Form::FollowChangedReport(const RecordKey& key, const QString& text, bool shown) {
  RecordBuffer record;
  // The access right is tested only after a successful read, since the buffer holds no record
  // otherwise. A report that cannot be read is treated like one the user may not run.
  const bool runnable =
      session_.Read(key, false, &record).ok() && MayRun(record.as<ReportRecord>());
  if (!runnable) {
    RemoveKey(key);
    if (shown) ClearWindow(false);
    return;
  }
  loading_ = true;
  keys_->Insert({key, text});
  loading_ = false;
  // Loading the report again renews both the description and the record that the next run uses.
  if (shown) LoadKey(key, text);
}

void CVor41Form::RemoveKey(const RecordKey& key) {
  // loading_ keeps a move of the current index caused by the removal from loading another report.
  loading_ = true;
  keys_->Remove(key);
  loading_ = false;
}

// ---- Running ------------------------------------------------------------------------------------

void CVor41Form::Run() {
  // Runs the picked report: the questions come first, then the engine is opened, then the job is
  // run. Cancelling a question therefore leaves nothing to undo. The output choice is read before
  // the dialogs, so the run keeps the one that stood when OK was pressed.
  const bool toWindow = toWindow_->isChecked();
  // A selected entry is not enough: the session must also hold its record, which is what the run
  // is built from.
  if (list_->currentIndex() < 0 || !session_.isShown()) {
    InputErrorMessage(this, kTextNothingSelected);
    list_->setFocus();
    return;
  }
  // The record as it was picked: another window's change reaches it through its hint.
  const ReportRecord report = session_.shown().as<ReportRecord>();
  Formulas formulas;
  if (AskFormulas(report, &formulas) == Prompt::kCancelled) return;
  if (AskNeeds(report) == Prompt::kCancelled) return;

  // The engine is opened by the first run that gets this far and stays open for later ones until
  // the destructor closes it. After a failed opening the flag stays false, so the next run tries
  // again.
  if (!engineOpen_) {
    // loaded() must come first, because functions() is null without a library.
    engineOpen_ = library_.loaded() && library_.functions()->openEngine() != 0;
    if (!engineOpen_) {
      ReportFailure(kTextEngineOpenError);
      return;
    }
  }

  const QString fileName = FromRecordText(report.fileName);
  // The name comes from the report's record and becomes part of a path, so it is checked before
  // the path is built.
  if (!IsPlainFileName(fileName)) {
    ReportFailure(kTextLayoutNameInvalid);
    return;
  }
  const QString title = FromRecordText(report.name);
  vor::reports::ReportJobRequest request;
  // Passing both texts to one arg call fills the places in a single pass, so a "%2" inside the
  // folder name is not replaced. "/srv/reports/" and "VENLIST" give "/srv/reports/VENLIST.RPT".
  request.layoutPath = QStringLiteral("%1%2.RPT").arg(reportDir_, fileName).toStdString();
  request.toWindow = toWindow;
  request.title = title.toStdString();
  request.fileDir = fileDir_.toStdString();
  request.printer = printer_;
  // Pairs each formula name with the answer to it. The pointers refer to the local formulas, and
  // the order of this table, not that of the definition's words, is the order in which the job
  // sets them.
  const std::pair<const char*, const QString*> values[] = {{kStartDate, &formulas.startDate},
                                                           {kEndDate, &formulas.endDate},
                                                           {kCategoryName, &formulas.categoryName},
                                                           {kCompanyName, &formulas.companyName},
                                                           {kBankNumber, &formulas.bankNumber}};
  for (const auto& [name, value] : values) {
    // An empty value means that the definition did not ask for this formula, so the layout's own
    // is left alone.
    if (!value->isEmpty()) request.formulas.emplace_back(name, value->toStdString());
  }
  const vor::reports::ReportJobResult result =
      vor::reports::RunReportJob(*library_.functions(), request);
  if (!result.ok()) {
    ReportFailure(result.failureText, result.engineError);
    return;
  }
  // Reached only after a successful job; a printed report has no window to bring forward.
  if (toWindow) BringPreviewForward(title);
}

// Asks one question for each known word in the definition, in the order the words stand there.
// Words are split at spaces and compared with their case: "STARTDATE ENDDATE" brings up two date
// boxes, "startdate" none. A word given twice is asked twice and the last answer counts. A
// cancelled box ends the whole run.
CVor41Form::Prompt CVor41Form::AskFormulas(const ReportRecord& report, Formulas* formulas) {
  *formulas = {};
  const QString caption = FromRecordText(report.name);
  const QStringList words =
      FromRecordText(report.formulas).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (const QString& word : words) {
    Prompt answer = Prompt::kAnswered;
    if (word == QLatin1String(kStartDate)) {
      // Proposes a day kStartDateDaysBack days before today, whereas the end date proposes today
      // itself.
      answer = AskDate(caption, kTextStartDatePrompt, kTextStartDateInvalid,
                       TodayDayNumber() - kStartDateDaysBack, &formulas->startDate);
    } else if (word == QLatin1String(kEndDate)) {
      answer = AskDate(caption, kTextEndDatePrompt, kTextEndDateInvalid, TodayDayNumber(),
                       &formulas->endDate);
    } else if (word == QLatin1String(kCategoryName)) {
      answer =
          AskChoice(caption, kTextCategoryPrompt, vor::kListCategories, &formulas->categoryName);
    } else if (word == QLatin1String(kCompanyName)) {
      answer = AskChoice(caption, kTextCompanyPrompt, vor::kListCompanies, &formulas->companyName);
    } else if (word == QLatin1String(kBankNumber)) {
      // The chosen line is kept apart because only the bank's number goes into the formula. It is
      // written as bare digits, without the quotes that the two names get.
      QString chosen;
      answer = AskChoice(caption, kTextBankPrompt, vor::kListBankAccounts, &chosen);
      if (answer == Prompt::kAnswered) {
        formulas->bankNumber = QString::number(BankIdFromChoice(chosen));
      }
    }
    // Any other word is none the engine knows: it is passed over.
    if (answer == Prompt::kCancelled) return answer;
  }
  return Prompt::kAnswered;
}

CVor41Form::Prompt CVor41Form::AskDate(const QString& caption, int prompt, int error,
                                       int32_t proposed, QString* value) {
  // The box shows the user's last entry again after an invalid one.
  QString typed = FormatDate(proposed);
  // Repeats until the text is a valid date or the user cancels. value is written only for a valid
  // date, so the caller's field stays empty after a cancel.
  for (;;) {
    if (InputBoxTitled(this, prompt, &typed, kDateLength, caption) != vor::kAnswerOk) {
      return Prompt::kCancelled;
    }
    int32_t day = 0;
    // The day number is turned into an engine expression here, so the Formulas fields hold text
    // that is ready to be passed on.
    if (ParseDate(typed, &day)) {
      *value = DateFormula(day);
      return Prompt::kAnswered;
    }
    InputErrorMessage(this, error);
  }
}

// Lets the user pick from the list of the given kind. A category or company comes back inside
// double quotes, as a text value in the formula: Office becomes "Office". A bank account comes
// back as the bare line, because AskFormulas still has to take the number out of it.
CVor41Form::Prompt CVor41Form::AskChoice(const QString& caption, int prompt, int kind,
                                         QString* chosen) {
  QString text;
  // Returns before chosen is written, so a cancelled list leaves the caller's text as it was.
  if (ListBox(this, caption, prompt, kind, &text) != vor::kAnswerOk) return Prompt::kCancelled;
  *chosen = kind == vor::kListBankAccounts ? text : QStringLiteral("\"%1\"").arg(text);
  return Prompt::kAnswered;
}

// Looks for the two words in the report's description and asks for a confirmation for each one
// found. The comparison ignores case, as both sides are in capitals: "Landscape layout" is found
// by LANDSCAPE. A description with both words brings two questions, unless the first is cancelled.
CVor41Form::Prompt CVor41Form::AskNeeds(const ReportRecord& report) {
  const QString description = FromRecordText(report.description).toUpper();
  if (description.contains(landscapeWord_) &&
      ConfirmMessage(this, kTextNeedsLandscape, vor::MessageButtons::OkCancel) != vor::kAnswerOk) {
    return Prompt::kCancelled;
  }
  if (description.contains(summarizeWord_) &&
      ConfirmMessage(this, kTextNeedsSummarize, vor::MessageButtons::OkCancel) != vor::kAnswerOk) {
    return Prompt::kCancelled;
  }
  return Prompt::kAnswered;
}

// Shows two messages in a row: the step that failed, with the engine's own text when there is one,
// and then that the report was not run. Failures before the job starts pass no engine text, so a
// null pointer goes in place of an empty detail.
void CVor41Form::ReportFailure(int failureText, const std::string& engineError) {
  const QString detail = QString::fromStdString(engineError);
  GeneralErrorMessage(this, failureText, vor::MessageButtons::Ok,
                      detail.isEmpty() ? nullptr : &detail);
  GeneralErrorMessage(this, kTextReportNotRun, vor::MessageButtons::Ok);
}

// Finds the preview by its title, which is the report's name as passed to the engine. The first
// visible top-level window with that exact title is taken, this window excepted; when there is
// none, nothing happens.
void CVor41Form::BringPreviewForward(const QString& title) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window == this || !window->isVisible() || window->windowTitle() != title) continue;
    window->raise();
    window->activateWindow();
    window->setFocus();
    return;
  }
}

// ---- Printer setup ------------------------------------------------------------------------------

void CVor41Form::SetUpPrinter() {
  // The arrays start zeroed, so a text that the dialog leaves unfilled is read as empty.
  char name[kPrinterNameSize] = {};
  char driver[kPrinterDriverSize] = {};
  char port[kPrinterPortSize] = {};
  // A cancelled dialog keeps the printer chosen before.
  if (SETUPREPORT(this, name, driver, port, nullptr) == 0) return;
  // The sizes passed are those of the arrays and bound each read. The choice is kept in this
  // window only and applies to its later runs.
  printer_ = {FilledText(name, sizeof name), FilledText(driver, sizeof driver),
              FilledText(port, sizeof port)};
}

// ---- Commands -----------------------------------------------------------------------------------

bool CVor41Form::handlesCommand(int commandId) const {
  // The same commands must have a case in onCommand; one listed only here would be accepted and
  // then do nothing.
  switch (commandId) {
    case vor::command::kClearFields:
    case vor::command::kFirstRecord:
    case vor::command::kPreviousRecord:
    case vor::command::kNextRecord:
    case vor::command::kLastRecord:
    case kPrinterSetupCommand:
      return true;
    default:
      return false;
  }
}

// The commands stay enabled even with an empty list; Navigate then answers with a message.
bool CVor41Form::commandEnabled(int commandId) const { return handlesCommand(commandId); }

void CVor41Form::onCommand(int commandId) {
  switch (commandId) {
    case vor::command::kClearFields:
      ClearFields();
      break;
    case vor::command::kFirstRecord:
    case vor::command::kPreviousRecord:
    case vor::command::kNextRecord:
    case vor::command::kLastRecord:
      // All four moves share Navigate, which tells them apart by the command's number.
      Navigate(commandId);
      break;
    case kPrinterSetupCommand:
      SetUpPrinter();
      break;
    default:
      break;
  }
}

std::vector<CVorView::Menu> CVor41Form::windowMenus() const {
  Menu report;
  report.title = LoadText(kTextReportMenu, "&Report");
  report.items.push_back(
      {kPrinterSetupCommand, LoadText(kTextPrinterSetupMenu, "&Printer Setup..."), {}});
  Menu edit;
  edit.title = LoadText(vor::text::kRecordMenuEdit);
  edit.items.push_back({vor::command::kClearFields, LoadText(vor::text::kRecordMenuClearFields),
                        QKeySequence(Qt::CTRL | Qt::Key_C)});
  edit.items.push_back({0, {}, {}});
  for (MenuItem& item : RecordNavigationItems(LoadText(vor::text::kRecordNounReport)))
    edit.items.push_back(std::move(item));
  // The Edit menu comes first although it is built second; the order in this list is the order
  // handed to the frame.
  return {edit, report};
}

void CVor41Form::keyPressEvent(QKeyEvent* event) {
  // Return and the keypad's Enter have different key codes. The keypad modifier is masked out
  // below so that both count as plain, while Ctrl+Return, for example, goes to the base class.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
    CVorView::keyPressEvent(event);
    return;
  }
  // As in a dialog: a button with the focus takes Return, else OK.
  event->accept();
  // The cast gives null when the focus is on something other than a push button, such as the list,
  // and OK is clicked then. With the focus on Cancel, Return closes the window instead of running
  // the report.
  auto* focused = qobject_cast<QPushButton*>(focusWidget());
  (focused != nullptr && focused->isEnabled() ? focused : ok_)->click();
}
