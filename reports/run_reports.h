// CVor41Form: the Run Reports window, which runs a report definition the signed-on user may see
// through the report engine, asking first for the values the definition lists, to a preview
// window or to the printer.
#ifndef ORVANA_REPORTS_RUN_REPORTS_H
#define ORVANA_REPORTS_RUN_REPORTS_H

#include <QString>
#include <array>

#include "masters/record_session.h"
#include "reports/report_engine_library.h"
#include "reports/report_job.h"
#include "shell/view.h"
#include "voriobt.h"

class QButtonGroup;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class RecordKeyListModel;

class CVor41Form : public CVorView {
  Q_OBJECT

 public:
  // Lists the reports whose accessRequired right the signed-on user has and shows the first;
  // output to the window; loads the engine library of vor::reports::ReportEnginePath() (9423
  // when it cannot be loaded, 9425 when a function is missing: the window then has no engine).
  explicit CVor41Form(CVorDoc& document, QWidget* parent = nullptr);
  // Closes the engine if this window opened it, and releases the library.
  ~CVor41Form() override;

  // OK: asks for the definition's values and the questions on its needs, opens the engine at the
  // first run, and runs the job; every failure shows its message and then 9413.
  void Run();
  // Clear Fields (57632): no report picked, the description empty, neither output checked.
  void ClearFields();
  // First, Prev, Next and Last (9043-9046) on the report list.
  void Navigate(int commandId);
  // Printer setup (57606): the printer later runs of this window use.
  void SetUpPrinter();

  bool commandEnabled(int commandId) const override;
  bool handlesCommand(int commandId) const override;
  void onCommand(int commandId) override;
  std::vector<Menu> windowMenus() const override;
  void OnUpdate(CVorView* sender, int code, const Hint& hint) override;

  // For tests: whether an engine library is loaded and whether this window opened the engine.
  bool engineLoaded() const { return library_.loaded(); }
  bool engineOpen() const { return engineOpen_; }
  const RecordSession& session() const { return session_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  enum class Prompt { kAnswered, kCancelled };
  struct Formulas {
    QString startDate, endDate, categoryName, companyName, bankNumber;
  };

  void BuildLayout();
  void LoadEngine();
  void ReadDirectories();
  // Fills the list with the reports the signed-on user may run and shows the first.
  void FillList();
  bool MayRun(const ReportRecord& report) const;
  void ShowPicked();
  bool LoadKey(const RecordKey& key, const QString& text);
  void ClearWindow(bool focusList);
  // A hint about a report that may have come into or gone out of the user's list.
  void FollowChangedReport(const RecordKey& key, const QString& text, bool shown);
  void RemoveKey(const RecordKey& key);
  Prompt AskFormulas(const ReportRecord& report, Formulas* formulas);
  Prompt AskDate(const QString& caption, int prompt, int error, int32_t proposed, QString* value);
  Prompt AskChoice(const QString& caption, int prompt, int kind, QString* chosen);
  Prompt AskNeeds(const ReportRecord& report);
  // Shows a failure of the engine: its text, the engine's error text as detail, then 9413.
  void ReportFailure(int failureText, const std::string& engineError = {});
  void BringPreviewForward(const QString& title);

  RecordSession session_;
  QComboBox* list_ = nullptr;
  RecordKeyListModel* keys_ = nullptr;
  QPlainTextEdit* description_ = nullptr;
  QRadioButton* toWindow_ = nullptr;
  QRadioButton* toPrinter_ = nullptr;
  QButtonGroup* output_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  bool loading_ = false;  // list changes made by the window itself load nothing

  vor::reports::ReportEngineLibrary library_;
  bool engineOpen_ = false;
  QString landscapeWord_;
  QString summarizeWord_;
  QString fileDir_;
  QString reportDir_;
  vor::reports::ReportPrinter printer_;
};

#endif  // ORVANA_REPORTS_RUN_REPORTS_H
