// CVor30Form: Display Check Register, the items of one bank account over a span of days, with
// each item's detail (where it is voided, deleted, unmarked as cleared or corrected) and the
// manual entries of checks, withdrawals and deposits.
#ifndef ORVANA_REGISTER_REGISTER_WINDOW_H
#define ORVANA_REGISTER_REGISTER_WINDOW_H

#include <functional>
#include <vector>

#include "masters/record_window.h"
#include "register/history_key.h"
#include "register/register_entry.h"
#include "register/register_items.h"
#include "voriobt.h"

class GridControl;
class QCheckBox;
class QLineEdit;
class QPushButton;

// An account window without Delete: the selector (3001, every account), the starting date (3002,
// today - 30 when it opens), Show Deposits and Show Voids (3003, 3004), the account's balance and
// highest manual check (3005, 3006) and the grid of its items (3007).
//
// Selecting an account (or First/Prev/Next/Last) reads it and leaves the grid empty: OK fills it
// with the items CollectRegisterItems gives for the starting date and the "CheckMaxDays" setting's
// number of days (default 90), at most 500 rows, without a word for the rest. The grid then
// shows the account (shownBankId); Show Details..., a double click and the Enter buttons need it
// (9368 otherwise). Show Details... opens the active row's item in dialog 3100 and, when the item
// was changed there, puts its row back as stored (or not at all when it went or is a hidden void).
// The Enter buttons run the entry dialogs (through the entry runner) and merge the keys they hand
// back into the grid in key order; a key that lands on a full grid gives 9371 once.
// Without the check register's update right the Enter buttons are disabled.
// Bank hints of the register's own dialogs (31, 33, 34, 35, 37) are passed over while the window
// runs them (the same dialogs run from elsewhere are others); from others,
// code 1 lists the account, code 2 of the account read empties the grid, code 3 unlists it and
// clears the window. A check hint (code 2) of the account read and a batch hint (code 2) of the
// bank or history file fill the grid again.
class CVor30Form : public RecordWindow {
  Q_OBJECT

 public:
  // The entry dialogs as the window runs them: RunRegisterEntry unless a test gives its own.
  using EntryRunner = std::function<bool(CVorDoc&, QWidget*, vor::reg::EntryKind, BankRecord&,
                                         std::vector<vor::reg::HistoryKey>*)>;

  explicit CVor30Form(CVorDoc& document, QWidget* parent = nullptr);

  bool handlesCommand(int commandId) const override;
  bool commandEnabled(int commandId) const override;
  void onCommand(int commandId) override;
  std::vector<Menu> windowMenus() const override;
  void OnUpdate(CVorView* sender, int code, const Hint& hint) override;

  // The buttons and commands.
  void ShowItems();  // OK
  void ShowDetails();
  void EnterItem(vor::reg::EntryKind kind);
  void SetMaximumDays();
  void ClearWindow();  // Clear Fields

  void SetEntryRunner(EntryRunner runner) { entryRunner_ = std::move(runner); }

  // What the window shows, for tests.
  GridControl* grid() const { return grid_; }
  const std::vector<vor::reg::HistoryKey>& rowKeys() const { return rowKeys_; }
  int16_t shownBankId() const { return shownBankId_; }
  int maxDays() const { return maxDays_; }

 protected:
  void ShowFields(const RecordBuffer& record) override;
  void ClearFieldValues() override;
  void CopyFieldsInto(RecordBuffer& record) override;

 private:
  // The id of the selector's entry (its text begins with the id); 0 when none is selected.
  int16_t SelectedBankId() const;
  // Reads the selected account into bank_; false after the message (9251, or 9168 / 9160).
  bool ReadSelectedBank();
  // The checks of the commands that act on the items shown: false after the message.
  bool RequireShownAccount();
  void ShowBankFigures(bool withLastCheck);
  void EmptyGrid();
  // Fills the grid for bank_ over the span of the starting date shown last and maxDays_.
  void FillGrid();
  void InsertItemRow(size_t at, const HistoryRecord& item);
  void MergeNewKeys();
  void Refresh();  // re-reads the account and fills the grid again

  // Counts the register's own dialogs running (a detail's correction runs inside the detail).
  class OwnDialogScope {
   public:
    explicit OwnDialogScope(int& depth) : depth_(depth) { ++depth_; }
    ~OwnDialogScope() { --depth_; }
    OwnDialogScope(const OwnDialogScope&) = delete;
    OwnDialogScope& operator=(const OwnDialogScope&) = delete;

   private:
    int& depth_;
  };

  GridControl* grid_ = nullptr;
  QLineEdit* startDate_ = nullptr;
  QCheckBox* showDeposits_ = nullptr;
  QCheckBox* showVoids_ = nullptr;
  QLineEdit* balance_ = nullptr;
  QLineEdit* lastCheck_ = nullptr;
  const vor::reg::ItemTypeTexts types_;
  EntryRunner entryRunner_;

  BankRecord bank_{};        // the account read last
  int16_t shownBankId_ = 0;  // the account the grid shows; 0 when empty or another is chosen
  int maxDays_ = 0;
  vor::reg::RegisterSpan span_{};              // the span the grid shows
  std::vector<vor::reg::HistoryKey> rowKeys_;  // one per grid row, in grid (key) order
  std::vector<vor::reg::HistoryKey> newKeys_;  // what the entry dialogs wrote, in key order
  int ownDialogs_ = 0;                         // the register's own dialogs running
};

#endif  // ORVANA_REGISTER_REGISTER_WINDOW_H
