// A record session: one master-file record at a time, loaded, saved under the changeCount check,
// deleted with the activity rule, locked for a one-field change, and the hints that concern it,
// without any widget, so that a combo-box window and a grid window share the same life cycle.
#ifndef ORVANA_MASTERS_RECORD_SESSION_H
#define ORVANA_MASTERS_RECORD_SESSION_H

#include <QCollator>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "masters/record_files.h"
#include "shell/hints.h"

class CVorDoc;
class CVorView;

// The outcome of a session operation, in place of the store's bare numbers. The store shows its
// own file error box before it reports a failure; the session shows nothing, so the caller adds
// the message that names the record and the step.
class RecordStatus {
 public:
  enum class Code : uint8_t {
    kOk,                // found (read), written, updated, deleted, locked as asked
    kNotFound,          // no record has the key
    kLocked,            // another workstation holds the record's lock
    kChangedElsewhere,  // the stored changeCount is not the one loaded (or the key is another one)
    kFileError,         // the store failed (it has shown its box)
    kHasActivity,       // a delete refused by the file's activity rule
  };
  // The step that gave the result: the read, the write (insert or update) or the delete.
  enum class Step : uint8_t { kNone, kRead, kWrite, kDelete };

  RecordStatus() = default;
  static RecordStatus Ok() { return {}; }
  static RecordStatus NotFound(Step step) { return {Code::kNotFound, step}; }
  // For a record access that tells a lock conflict apart; the store's exports do not (below).
  static RecordStatus Locked(Step step) { return {Code::kLocked, step}; }
  static RecordStatus ChangedElsewhere(Step step) { return {Code::kChangedElsewhere, step}; }
  static RecordStatus FileError(Step step) { return {Code::kFileError, step}; }
  static RecordStatus HasActivity() { return {Code::kHasActivity, Step::kDelete}; }
  // A store export's result for one step: 0 Ok; 1 NotFound (a read), any other a FileError. The
  // exports report a lock conflict as a failure after their own box, so it comes as a FileError.
  static RecordStatus FromStore(int16_t result, Step step);

  bool ok() const { return code_ == Code::kOk; }
  bool IsNotFound() const { return code_ == Code::kNotFound; }
  bool IsChangedElsewhere() const { return code_ == Code::kChangedElsewhere; }
  // A lock conflict is a failure of the store too: true for both.
  bool IsFileError() const { return code_ == Code::kFileError || code_ == Code::kLocked; }
  bool IsLocked() const { return code_ == Code::kLocked; }
  bool IsHasActivity() const { return code_ == Code::kHasActivity; }
  Code code() const { return code_; }
  Step step() const { return step_; }
  // "OK", "NOT_FOUND on read", "CHANGED_ELSEWHERE on write" ..., for tests and logs.
  std::string ToString() const;
  bool operator==(const RecordStatus&) const = default;

 private:
  RecordStatus(Code code, Step step) : code_(code), step_(step) {}
  Code code_ = Code::kOk;
  Step step_ = Step::kNone;
};

// The keys of a selector list with the texts they are shown by, kept in list order: the
// collation of the texts (case-blind, numbers by value) for files whose key order is not the
// order a user reads, else key order. Each text's collation key is made once, when it is added.
// The order of the selectors' texts: without regard to case, digits by value ("Bill 2" before
// "Bill 10"), in a fixed locale (the C locale of a bare session would ignore the numeric mode).
QCollator SelectorCollator();

class RecordKeyList {
 public:
  struct Entry {
    RecordKey key;
    QString text;
  };

  explicit RecordKeyList(bool sortByText);

  // Replaces the whole list; entries may come in any order.
  void Assign(std::vector<Entry> entries);
  // Called with an index just before the list changes there (a list model's begin... call).
  using BeforeChange = std::function<void(int index)>;
  // Inserts at the entry's place in list order (a binary search); returns its index. A key already
  // listed is left as it is and its index returned (inserted false, beforeInsert not called).
  int Insert(Entry entry, bool* inserted = nullptr, const BeforeChange& beforeInsert = {});
  // Removes the key's entry; returns the index it had, or -1 when it was not listed.
  int Remove(const RecordKey& key, const BeforeChange& beforeRemove = {});
  // The index of the key's entry, -1 when it is not listed.
  int IndexOf(const RecordKey& key) const;
  // The index of the entry shown by exactly this text, -1 when none.
  int IndexOfText(const QString& text) const;
  int size() const { return static_cast<int>(entries_.size()); }
  bool empty() const { return entries_.empty(); }
  const Entry& at(int index) const { return entries_[static_cast<size_t>(index)].entry; }

 private:
  struct Sorted {
    Entry entry;
    QCollatorSortKey sortKey;
  };
  Sorted Make(Entry entry) const;
  bool Before(const Sorted& a, const Sorted& b) const;

  bool sortByText_;
  QCollator collator_;
  std::vector<Sorted> entries_;
};

// What a session is for: the file, the window's sender number and update right, and the rules
// that differ between the windows of one file.
struct RecordSessionSettings {
  int16_t sender = 0;               // the window's template number / 100, carried by its hints
  int updateRight = 0;              // the canUpdate entry needed to change records
  bool typedKeys = false;           // the list takes typed keys (the bank list shows bare ids then)
  bool addsKeyOnAddedHint = false;  // lists keys that other windows added
  bool createsMissingRecord = true;       // a save of a key no record has writes a new record
  bool opensOnCurrentRecord = true;       // CurrentKey gives the document's current record
  std::vector<int16_t> ignoredSenders{};  // hints of these senders are not for this session
  // The activity rule of a delete: true when the record may not be deleted. Empty: none.
  std::function<bool(const RecordBuffer&)> hasActivity{};
};

// What a hint asks of the session's list and record.
struct HintEffect {
  enum class Action {
    kNone,           // not for this session
    kRepaint,        // no hint object: repaint
    kAddKey,         // list key (text: its list text)
    kKeyChanged,     // key's record changed: its list text is text now; reload when namesShown
    kRemoveKey,      // key's record is gone: unlist it; clear when namesShown
    kReloadShown,    // reload the shown record (checks printed, a batch job)
    kRightsChanged,  // another user signed on: apply the rights again
    kOther,          // another file's hint, for the window itself
  };
  Action action = Action::kNone;
  RecordKey key{};
  QString text{};
  bool namesShown = false;
};

class RecordSession {
 public:
  // document and file must outlive the session; senderView is the window whose hints these are
  // (the document gives a window none of its own hints), null for a session of no window.
  RecordSession(CVorDoc& document, const RecordFile& file, RecordSessionSettings settings,
                CVorView* senderView = nullptr);

  const RecordFile& file() const { return file_; }
  const RecordSessionSettings& settings() const { return settings_; }
  CVorDoc& document() const { return document_; }
  bool canUpdate() const;
  // How the list shows keys: the bank list of a window that takes typed ids shows the ids.
  KeyStyle listStyle() const { return file_.listStyle(settings_.typedKeys); }

  // ---- The list
  // ---------------------------------------------------------------------------------- Every key of
  // the file with its list text, in list order (one walk of the file, key only where the text needs
  // no more than the key).
  [[nodiscard]] RecordKeyList ListKeys() const;
  // The list text of a record (or of the key fields of a hint).
  QString ListText(const RecordBuffer& record) const { return file_.KeyText(record, listStyle()); }
  // The key the session opens on: the document's current record of the file, if any.
  std::optional<RecordKey> CurrentKey() const;

  // ---- The shown record
  // --------------------------------------------------------------------------
  bool isShown() const { return shownKey_.has_value(); }
  const std::optional<RecordKey>& shownKey() const { return shownKey_; }
  const RecordBuffer& shown() const { return shown_; }
  int16_t loadedChangeCount() const { return loadedChangeCount_; }
  void SetLoadedChangeCount(int16_t changeCount) { loadedChangeCount_ = changeCount; }

  // Reads key without a lock. Ok: it is the shown record, its changeCount the loaded one, and it
  // is the document's current record (of the files that have one). Otherwise (NotFound or FileError
  // on read) nothing changes.
  [[nodiscard]] RecordStatus Load(const RecordKey& key);
  // Loads the shown record again; NotFound on read when nothing is shown.
  [[nodiscard]] RecordStatus Reload();
  // Forgets the shown record (loaded changeCount 0).
  void Clear();
  // Whether a record has key, read without a lock.
  [[nodiscard]] bool KeyExists(const RecordKey& key) const;
  // Reads key (with or without a lock) into record, as the store gives it.
  [[nodiscard]] RecordStatus Read(const RecordKey& key, bool lock, RecordBuffer* record) const;

  // The save of OK. Reads key with a lock. Not found: a new record (NotFound on write when the
  // session creates none), zeroed with key set, given to fill(record, true), changeCount 1,
  // written. Found: ChangedElsewhere on read unless it is the shown record with the loaded
  // changeCount; else fill(record, false) copies over the stored record, changeCount + 1, update
  // with release. A failed write is FileError on write. Every failure releases the lock; nothing
  // is kept. Ok: the record as stored is shown, its key current, the hint sent (code 1 for a new
  // record, *added true, else 2).
  [[nodiscard]] RecordStatus Save(const RecordKey& key,
                                  const std::function<void(RecordBuffer&, bool isNew)>& fill,
                                  bool* added = nullptr);

  // The first half of a delete: reads key with a lock into record; ChangedElsewhere on read when
  // its changeCount is not the loaded one; HasActivity when the activity rule holds. Ok leaves the
  // record locked, for DeleteLocked or Unlock; every other result leaves nothing locked.
  [[nodiscard]] RecordStatus BeginDelete(const RecordKey& key, RecordBuffer* record);
  // Deletes the record BeginDelete locked. Ok: the delete hint sent, a shown record of that key
  // forgotten. FileError on delete: the lock released.
  [[nodiscard]] RecordStatus DeleteLocked(RecordBuffer& record);

  // For a change of one or a few fields: reads the shown record with a lock into record (NotFound
  // on read when nothing is shown) and checks its changeCount (ChangedElsewhere on read, the lock
  // released). Ok leaves it locked, for UpdateLocked or Unlock.
  [[nodiscard]] RecordStatus LockShownForChange(RecordBuffer* record);
  // changeCount + 1, update with release. Ok: shown again as stored, the change hint sent.
  // FileError on write: the lock released.
  [[nodiscard]] RecordStatus UpdateLocked(RecordBuffer& record);
  // Gives up a change or a delete begun above.
  void Unlock(RecordBuffer& record) const;

  // ---- Hints
  // --------------------------------------------------------------------------------------- What a
  // hint from another view asks of this session (Action::kNone when it is not for it).
  HintEffect ReadHint(int code, const Hint& hint) const;

 private:
  void Show(const RecordBuffer& record);
  void Broadcast(int code, const RecordBuffer& record);

  CVorDoc& document_;
  const RecordFile& file_;
  RecordSessionSettings settings_;
  CVorView* senderView_;
  RecordBuffer shown_;
  std::optional<RecordKey> shownKey_;
  int16_t loadedChangeCount_ = 0;
};

#endif  // ORVANA_MASTERS_RECORD_SESSION_H
