// The record session: loading, saving, deleting and one-field changes of master-file records, and
// what the hints ask of them, without widgets.
#include "masters/record_session.h"

#include <QLocale>
#include <algorithm>
#include <cstring>

#include "shell/document.h"

// ---- RecordStatus
// -----------------------------------------------------------------------------------

RecordStatus RecordStatus::FromStore(int16_t result, Step step) {
  // Zero is success at each step. A 1 means "no such record" only for a read: FromStore(1, kRead)
  // gives NotFound, while FromStore(1, kWrite) falls through to FileError. Save depends on this
  // difference, since NotFound on its locked read is what starts a new record.
  if (result == 0) return Ok();
  if (result == 1 && step == Step::kRead) return NotFound(step);
  return FileError(step);
}

std::string RecordStatus::ToString() const {
  std::string text;
  switch (code_) {
    case Code::kOk:
      // Returns at once, so a success never gets a step appended; the other codes only set text
      // and go on to the second switch.
      return "OK";
    case Code::kNotFound:
      text = "NOT_FOUND";
      break;
    case Code::kLocked:
      text = "LOCKED";
      break;
    case Code::kChangedElsewhere:
      text = "CHANGED_ELSEWHERE";
      break;
    case Code::kFileError:
      text = "FILE_ERROR";
      break;
    case Code::kHasActivity:
      text = "HAS_ACTIVITY";
      break;
  }
  // The step is added as a suffix, so FromStore(2, Step::kWrite) reads "FILE_ERROR on write". With
  // kNone the name of the code stands alone.
  switch (step_) {
    case Step::kNone:
      break;
    case Step::kRead:
      text += " on read";
      break;
    case Step::kWrite:
      text += " on write";
      break;
    case Step::kDelete:
      text += " on delete";
      break;
  }
  return text;
}

// ---- RecordKeyList
// ------------------------------------------------------------------------------------

QCollator SelectorCollator() {
  QCollator collator(QLocale(QLocale::English, QLocale::UnitedStates));
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  collator.setNumericMode(true);
  return collator;
}

RecordKeyList::RecordKeyList(bool sortByText)
    : sortByText_(sortByText), collator_(SelectorCollator()) {}

RecordKeyList::Sorted RecordKeyList::Make(Entry entry) const {
  // The collation key must be made before entry is moved from in the next line. In a key-ordered
  // list Before never looks at it, so the text is not collated there.
  QCollatorSortKey sortKey = collator_.sortKey(sortByText_ ? entry.text : QString());
  return {std::move(entry), std::move(sortKey)};
}

// Texts equal to the collation (case apart) go in the order of their characters, so that the
// order is total and the same from run to run.
bool RecordKeyList::Before(const Sorted& a, const Sorted& b) const {
  // Collation comes first, then the characters, then the key. "bank 2" and "Bank 2" are equal to
  // the collation, so the characters decide and "Bank 2" goes first. Entries with the very same
  // text still have a fixed order by key, which the sort and the binary search in Insert both
  // count on.
  if (!sortByText_) return a.entry.key < b.entry.key;
  const int order = a.sortKey.compare(b.sortKey);
  if (order != 0) return order < 0;
  if (a.entry.text != b.entry.text) return a.entry.text < b.entry.text;
  return a.entry.key < b.entry.key;
}

// Builds all sort keys first and sorts once, which is cheaper than inserting one by one. Unlike
// Insert it does not look for duplicate keys, so the caller must pass each key once.
void RecordKeyList::Assign(std::vector<Entry> entries) {
  entries_.clear();
  entries_.reserve(entries.size());
  for (Entry& entry : entries) entries_.push_back(Make(std::move(entry)));
  std::sort(entries_.begin(), entries_.end(),
            [this](const Sorted& a, const Sorted& b) { return Before(a, b); });
}

int RecordKeyList::Insert(Entry entry, bool* inserted, const BeforeChange& beforeInsert) {
  // The key alone decides whether an entry is listed. A listed key that comes with a new text
  // keeps its old text; to change it, remove the key and insert it again, as RenameKey of the
  // window does.
  const int existing = IndexOf(entry.key);
  if (inserted) *inserted = existing < 0;
  if (existing >= 0) return existing;
  Sorted sorted = Make(std::move(entry));
  const auto at =
      std::upper_bound(entries_.begin(), entries_.end(), sorted,
                       [this](const Sorted& a, const Sorted& b) { return Before(a, b); });
  const int index = static_cast<int>(at - entries_.begin());
  // The callback runs while the vector is still unchanged, as a Qt model must announce rows before
  // they appear. With A and C listed, B gives index 1 here and is then put between them.
  if (beforeInsert) beforeInsert(index);
  entries_.insert(entries_.begin() + index, std::move(sorted));
  return index;
}

int RecordKeyList::Remove(const RecordKey& key, const BeforeChange& beforeRemove) {
  const int index = IndexOf(key);
  if (index < 0) return index;
  // Called only for a listed key and before the erase, so a model can still read the row that is
  // about to go.
  if (beforeRemove) beforeRemove(index);
  entries_.erase(entries_.begin() + index);
  return index;
}

int RecordKeyList::IndexOf(const RecordKey& key) const {
  if (!sortByText_) {
    // Key order: a binary search.
    const auto at =
        std::lower_bound(entries_.begin(), entries_.end(), key,
                         [](const Sorted& a, const RecordKey& k) { return a.entry.key < k; });
    // lower_bound gives the first key not less than the one sought, which may be a neighbour, so
    // equality still has to be tested.
    if (at != entries_.end() && at->entry.key == key)
      return static_cast<int>(at - entries_.begin());
    return -1;
  }
  // In text order the keys follow no order that could be searched by halves, so each entry is
  // compared in turn.
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].entry.key == key) return static_cast<int>(i);
  }
  return -1;
}

int RecordKeyList::IndexOfText(const QString& text) const {
  // An exact, case-sensitive comparison, unlike the collation. When several entries share a text,
  // the first in list order is returned.
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].entry.text == text) return static_cast<int>(i);
  }
  return -1;
}

// ---- RecordSession
// ----------------------------------------------------------------------------------

RecordSession::RecordSession(CVorDoc& document, const RecordFile& file,
                             RecordSessionSettings settings, CVorView* senderView)
    : document_(document),
      file_(file),
      settings_(std::move(settings)),
      senderView_(senderView),
      shown_(file.NewBuffer()) {}

bool RecordSession::canUpdate() const { return document_.CanUpdate(settings_.updateRight); }

RecordKeyList RecordSession::ListKeys() const {
  const KeyStyle style = listStyle();
  // The same style decides how the file is walked and how the text is made. Both must agree, or
  // KeyText would work on a buffer that holds only the key.
  const bool keyOnly = !file_.walkNeedsRecord(style);
  RecordBuffer record = file_.NewBuffer();
  std::vector<RecordKeyList::Entry> entries;
  for (int16_t result = file_.Start(record, keyOnly); result == 0;
       result = file_.Next(record, keyOnly)) {
    entries.push_back({file_.KeyOf(record), file_.KeyText(record, style)});
  }
  RecordKeyList list(!file_.keyOrderIsListOrder());
  // The walk delivers the entries in file order. Assign puts them into list order in one sort, so
  // the walk itself need not care which order the list uses.
  list.Assign(std::move(entries));
  return list;
}

std::optional<RecordKey> RecordSession::CurrentKey() const {
  // There is no key when the session is set not to open on the current record, when the file has
  // no current record in the document, or when the text there is empty or yields an empty key.
  if (!settings_.opensOnCurrentRecord) return std::nullopt;
  const QString* current = file_.CurrentOf(document_);
  if (!current || current->isEmpty()) return std::nullopt;
  // The document keeps its current records as text (a bank by id and description).
  const RecordKey key = file_.KeyOfText(*current);
  if (key.empty()) return std::nullopt;
  return key;
}

RecordStatus RecordSession::Read(const RecordKey& key, bool lock, RecordBuffer* record) const {
  *record = file_.NewBuffer();
  // The key is put into a fresh buffer, so nothing the caller had in record survives, even when
  // the read fails. With lock true an Ok result leaves the record locked, and the caller must
  // update, delete or unlock it.
  file_.PutKey(*record, key);
  return RecordStatus::FromStore(file_.Read(*record, lock), RecordStatus::Step::kRead);
}

bool RecordSession::KeyExists(const RecordKey& key) const {
  RecordBuffer record;
  // False covers a failed read as well as a missing record; use Read where the two must be told
  // apart.
  return Read(key, false, &record).ok();
}

void RecordSession::Show(const RecordBuffer& record) {
  // The shown record, its key and its loaded changeCount are set together here, because Save,
  // BeginDelete and LockShownForChange compare the stored count with the loaded one. Setting one
  // without the others would make those checks judge the wrong record.
  shown_ = record;
  shownKey_ = file_.KeyOf(record);
  loadedChangeCount_ = file_.ChangeCount(record);
  if (QString* current = file_.CurrentOf(document_)) *current = file_.QuestionKeyText(record);
}

RecordStatus RecordSession::Load(const RecordKey& key) {
  RecordBuffer record;
  const RecordStatus status = Read(key, false, &record);
  if (status.ok()) Show(record);
  return status;
}

RecordStatus RecordSession::Reload() {
  if (!shownKey_) return RecordStatus::NotFound(RecordStatus::Step::kRead);
  // The argument refers into shownKey_, which Show assigns anew. That works because Load has
  // finished with the key by the time it calls Show.
  return Load(*shownKey_);
}

void RecordSession::Clear() {
  // The document's current record is left as it is, so another session can still open on the
  // record last shown.
  shown_.Zero();
  shownKey_.reset();
  loadedChangeCount_ = 0;
}

void RecordSession::Broadcast(int code, const RecordBuffer& record) {
  // The hint carries this session's sender number, which ReadHint in other sessions holds against
  // their ignoredSenders.
  document_.Broadcast(senderView_, code, file_.MakeHint(settings_.sender, record));
}

RecordStatus RecordSession::Save(const RecordKey& key,
                                 const std::function<void(RecordBuffer&, bool isNew)>& fill,
                                 bool* added) {
  using Step = RecordStatus::Step;
  // Cleared before the first return, so the caller finds false after a failure too.
  if (added) *added = false;
  RecordBuffer record;
  // The lock is taken before the checks, so that no other workstation can change the record
  // between the comparison of the counts and the update.
  const RecordStatus found = Read(key, true, &record);
  if (found.IsFileError()) return found;
  const bool isNew = found.IsNotFound();
  if (isNew) {
    if (!settings_.createsMissingRecord) return RecordStatus::NotFound(Step::kWrite);
    // The failed read may have left data in the buffer. Zero also wipes the key, so the key has to
    // be put back after it and before fill sees the record.
    record.Zero();
    file_.PutKey(record, key);
    fill(record, true);
    // Set after fill, so nothing fill copies can alter the count a new record starts with.
    file_.SetChangeCount(record, 1);
    const RecordStatus written = RecordStatus::FromStore(file_.Write(record), Step::kWrite);
    if (!written.ok()) return written;
  } else {
    // A record changed since it was loaded, or a typed key that names another stored record than
    // the one shown: either way the stored record is not the one the user edited.
    if (!shownKey_ || *shownKey_ != key || file_.ChangeCount(record) != loadedChangeCount_) {
      // Two windows load a record at count 4 and the first saves it, so the store holds 5. The
      // second one's save reads 5 against its loaded 4 and ends here, with the lock given back and
      // fill never called.
      file_.Unlock(record);
      return RecordStatus::ChangedElsewhere(Step::kRead);
    }
    fill(record, false);
    // The sum is an int, hence the cast. Past 32767 it wraps to -32768, which still differs from
    // the old count, and the checks only test for equality.
    file_.SetChangeCount(record, static_cast<int16_t>(file_.ChangeCount(record) + 1));
    const RecordStatus updated = RecordStatus::FromStore(file_.Update(record, true), Step::kWrite);
    if (!updated.ok()) {
      // Update with true releases the lock only when it succeeds, so a failure has to release it
      // here.
      file_.Unlock(record);
      return updated;
    }
  }
  if (file_.storesAnotherForm()) {
    // Hold what the store stored (it hashes a password), never the typed form.
    RecordBuffer stored = record;
    if (file_.Read(stored, false) == 0) record = stored;
  }
  // Takes the raised changeCount as the loaded one, so the same window can save again without
  // loading first: after a save from 4 to 5, the next save expects 5.
  Show(record);
  Broadcast(isNew ? vor::hint::kAdded : vor::hint::kChanged, record);
  if (added) *added = isNew;
  return RecordStatus::Ok();
}

RecordStatus RecordSession::BeginDelete(const RecordKey& key, RecordBuffer* record) {
  const RecordStatus found = Read(key, true, record);
  // Not found is a failed read here: the list named a record that is gone.
  if (!found.ok()) return RecordStatus::FileError(RecordStatus::Step::kRead);
  // The count is compared before the activity rule is asked, so a record changed elsewhere is
  // reported as that and not as one with activity.
  if (file_.ChangeCount(*record) != loadedChangeCount_) {
    file_.Unlock(*record);
    return RecordStatus::ChangedElsewhere(RecordStatus::Step::kRead);
  }
  // The rule judges the record just read under the lock, not the shown copy. An empty function
  // means the file has no such rule.
  if (settings_.hasActivity && settings_.hasActivity(*record)) {
    file_.Unlock(*record);
    return RecordStatus::HasActivity();
  }
  return RecordStatus::Ok();
}

RecordStatus RecordSession::DeleteLocked(RecordBuffer& record) {
  const RecordStatus deleted =
      RecordStatus::FromStore(file_.Delete(record), RecordStatus::Step::kDelete);
  if (!deleted.ok()) {
    file_.Unlock(record);
    return deleted;
  }
  Broadcast(vor::hint::kDeleted, record);
  // The session may be showing another record than the one deleted, so the keys are compared
  // before anything is forgotten.
  if (shownKey_ && *shownKey_ == file_.KeyOf(record)) Clear();
  return deleted;
}

RecordStatus RecordSession::LockShownForChange(RecordBuffer* record) {
  *record = file_.NewBuffer();
  if (!shownKey_) return RecordStatus::NotFound(RecordStatus::Step::kRead);
  *record = shown_;
  const RecordStatus found =
      RecordStatus::FromStore(file_.Read(*record, true), RecordStatus::Step::kRead);
  // A record that has vanished becomes a FileError, which leaves NotFound to mean one thing here:
  // nothing is shown.
  if (!found.ok()) return RecordStatus::FileError(RecordStatus::Step::kRead);
  if (file_.ChangeCount(*record) != loadedChangeCount_) {
    file_.Unlock(*record);
    return RecordStatus::ChangedElsewhere(RecordStatus::Step::kRead);
  }
  return found;
}

RecordStatus RecordSession::UpdateLocked(RecordBuffer& record) {
  // The caller has already put its changed fields into record, the buffer LockShownForChange
  // filled. Raising the count makes a save from any window that loaded the earlier state fail its
  // check.
  file_.SetChangeCount(record, static_cast<int16_t>(file_.ChangeCount(record) + 1));
  const RecordStatus updated =
      RecordStatus::FromStore(file_.Update(record, true), RecordStatus::Step::kWrite);
  if (!updated.ok()) {
    file_.Unlock(record);
    return updated;
  }
  Broadcast(vor::hint::kChanged, record);
  Show(record);
  return updated;
}

void RecordSession::Unlock(RecordBuffer& record) const { file_.Unlock(record); }

// ---- Hints
// ----------------------------------------------------------------------------------------

HintEffect RecordSession::ReadHint(int code, const Hint& hint) const {
  using Action = HintEffect::Action;
  // The action starts as kNone, so each early return below that sets none means the hint is not
  // for this session.
  HintEffect effect;
  if (std::holds_alternative<std::monostate>(hint)) {
    effect.action = Action::kRepaint;
    return effect;
  }
  if (code == vor::hint::kSignedOn && std::holds_alternative<CVorDocSecHint>(hint)) {
    effect.action = Action::kRightsChanged;
    return effect;
  }
  RecordBuffer keyRecord;
  int16_t sender = 0;
  if (file_.KeyOfHint(hint, &keyRecord, &sender)) {
    for (int16_t ignored : settings_.ignoredSenders) {
      // Returns before key and text are filled, so an ignored sender's hint leaves the effect
      // empty.
      if (sender == ignored) return effect;
    }
    effect.key = file_.KeyOf(keyRecord);
    effect.text = ListText(keyRecord);
    // Says whether the hint is about the very record on show; the window reloads or clears its
    // fields only then.
    effect.namesShown = shownKey_ && *shownKey_ == effect.key;
    switch (code) {
      case vor::hint::kAdded:
        // Without the setting the action stays kNone although key and text are filled, so callers
        // must go by action alone.
        if (settings_.addsKeyOnAddedHint) effect.action = Action::kAddKey;
        break;
      case vor::hint::kChanged:
        effect.action = Action::kKeyChanged;
        break;
      case vor::hint::kDeleted:
        effect.action = Action::kRemoveKey;
        break;
      default:
        effect.action = Action::kOther;
        break;
    }
    return effect;
  }
  if (const auto* checks = std::get_if<CVorDocChkHint>(&hint)) {
    // A checks hint reloads only when the shown record is among those the checks changed.
    // Otherwise the action is kNone, not kOther, so the window is not asked about it.
    if (code == vor::hint::kChanged && shownKey_ && file_.ChangedByChecks(*checks, *shownKey_)) {
      effect.action = Action::kReloadShown;
    }
    return effect;
  }
  if (const auto* batch = std::get_if<CVorDocBatchHint>(&hint)) {
    // Whether a record is shown is not tested here. Reload then answers NotFound, which the
    // window's ReloadShown passes over when nothing is shown.
    if (code == vor::hint::kChanged && file_.ChangedInBatch(*batch)) {
      effect.action = Action::kReloadShown;
    }
    return effect;
  }
  effect.action = Action::kOther;
  return effect;
}
