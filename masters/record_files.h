// The master files as the record windows see them: one object per file wrapping its store exports,
// its key texts, its hint and its document current record.
#ifndef ORVANA_MASTERS_RECORD_FILES_H
#define ORVANA_MASTERS_RECORD_FILES_H

#include <string.h>  // explicit_bzero

#include <QString>
#include <compare>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "shell/hints.h"

class CVorDoc;

enum class RecordKind { kCategory, kCompany, kBank, kReport, kSecurity };

// How a selector shows a key: the name, the bank id ("%-i") or the bank id and description
// ("%-i-%s").
enum class KeyStyle { kName, kBankId, kBankIdDescription };

// The key 0 of one master-file record as a value: the name's bytes (before the terminating zero)
// or the bank id. Ordered as the store orders key 0 (bytes, ids by number); empty when neither is
// set (no bank id is 0).
class RecordKey {
 public:
  RecordKey() = default;
  static RecordKey OfName(std::string bytes) {
    RecordKey key;
    key.name_ = std::move(bytes);
    return key;
  }
  static RecordKey OfNumber(int16_t number) {
    RecordKey key;
    key.number_ = number;
    return key;
  }
  const std::string& name() const { return name_; }
  int16_t number() const { return number_; }
  bool empty() const { return name_.empty() && number_ == 0; }
  auto operator<=>(const RecordKey&) const = default;
  bool operator==(const RecordKey&) const = default;

 private:
  int16_t number_ = 0;
  std::string name_;
};

// One record's bytes, of the length of its file's record type.
class RecordBuffer {
 public:
  explicit RecordBuffer(size_t size = 0) : bytes_(size, 0) {}
  // A buffer may have held a password typed in plain text before the store hashed it: wiped when
  // it goes.
  ~RecordBuffer() { Wipe(); }
  RecordBuffer(const RecordBuffer&) = default;
  RecordBuffer& operator=(const RecordBuffer& other) {
    if (this != &other) {
      Wipe();
      bytes_ = other.bytes_;
    }
    return *this;
  }
  template <typename Record>
  Record& as() {
    return *reinterpret_cast<Record*>(bytes_.data());
  }
  template <typename Record>
  const Record& as() const {
    return *reinterpret_cast<const Record*>(bytes_.data());
  }
  uint8_t* data() { return bytes_.data(); }
  const uint8_t* data() const { return bytes_.data(); }
  size_t size() const { return bytes_.size(); }
  void Zero() { std::fill(bytes_.begin(), bytes_.end(), 0); }
  bool operator==(const RecordBuffer& other) const { return bytes_ == other.bytes_; }

 private:
  void Wipe() {
    if (!bytes_.empty()) explicit_bzero(bytes_.data(), bytes_.size());
  }

  std::vector<uint8_t> bytes_;
};

class RecordFile {
 public:
  virtual ~RecordFile() = default;

  virtual RecordKind kind() const = 0;
  virtual size_t recordSize() const = 0;
  // The file's caption text for FileErrorMessage (9161 "Category File Error" ...).
  virtual int fileTextNumber() const = 0;
  RecordBuffer NewBuffer() const { return RecordBuffer(recordSize()); }

  // The store exports of the file (results as the exports give them).
  virtual int16_t Read(RecordBuffer& record, bool lock) const = 0;
  virtual int16_t Write(RecordBuffer& record) const = 0;
  virtual int16_t Update(RecordBuffer& record, bool release) const = 0;
  virtual int16_t Delete(RecordBuffer& record) const = 0;
  virtual int16_t Unlock(RecordBuffer& record) const = 0;
  virtual int16_t Start(RecordBuffer& record, bool keyOnly) const = 0;
  virtual int16_t Next(RecordBuffer& record, bool keyOnly) const = 0;

  virtual int16_t ChangeCount(const RecordBuffer& record) const = 0;
  virtual void SetChangeCount(RecordBuffer& record, int16_t changeCount) const = 0;

  // The key as a selector shows it, and back: a bank's text is read by its leading number.
  virtual QString KeyText(const RecordBuffer& record, KeyStyle style) const = 0;
  virtual void SetKey(RecordBuffer& record, const QString& keyText) const = 0;
  virtual bool SameKey(const RecordBuffer& a, const RecordBuffer& b) const = 0;
  // Whether walking the file for a selector needs the whole record (the bank's description).
  virtual bool walkNeedsRecord(KeyStyle style) const {
    return style == KeyStyle::kBankIdDescription;
  }

  // The key as a value, and into a record's key fields (the other fields untouched).
  virtual RecordKey KeyOf(const RecordBuffer& record) const = 0;
  virtual void PutKey(RecordBuffer& record, const RecordKey& key) const = 0;
  // The key a user typed or a list text names (a bank text by its leading number); empty when the
  // text names none.
  RecordKey KeyOfText(const QString& keyText) const {
    RecordBuffer record = NewBuffer();
    SetKey(record, keyText);
    return KeyOf(record);
  }
  // How a list of the file shows its keys: names as they are; bank ids alone where the user types
  // them (typedKeys), else with their descriptions.
  virtual KeyStyle listStyle(bool typedKeys) const {
    (void)typedKeys;
    return KeyStyle::kName;
  }
  // The most characters a typed key may have: 30 for names, 2 for bank ids.
  virtual int keyTextLength() const { return 30; }
  // The most characters of a list text (a bank id with its description: 33).
  virtual int listTextLength(bool typedKeys) const {
    (void)typedKeys;
    return keyTextLength();
  }
  // Whether the key order of the file is the order a list shows (bank ids), so that no list of it
  // is sorted by its texts.
  virtual bool keyOrderIsListOrder() const { return false; }
  // The key as file error boxes name it (a bank by its id alone) and as the delete question does
  // (a bank by id and description).
  QString ErrorKeyText(const RecordBuffer& record) const {
    return KeyText(record, kind() == RecordKind::kBank ? KeyStyle::kBankId : KeyStyle::kName);
  }
  QString QuestionKeyText(const RecordBuffer& record) const {
    return KeyText(record, KeyStyle::kBankIdDescription);
  }
  // Whether the store stores another form than the one written (it hashes a password), so that a
  // session reads a record back after writing it.
  virtual bool storesAnotherForm() const { return false; }
  // Whether checks printed from the hint's bank account change the record of key (category and
  // company totals always, a bank account only its own).
  virtual bool ChangedByChecks(const CVorDocChkHint& hint, const RecordKey& key) const {
    (void)hint;
    (void)key;
    return false;
  }

  // The hint of this file, with the key of the record.
  virtual Hint MakeHint(int16_t sender, const RecordBuffer& record) const = 0;
  // When hint is of this file's class: true, with its key put into keyRecord and its sender.
  virtual bool KeyOfHint(const Hint& hint, RecordBuffer* keyRecord, int16_t* sender) const = 0;
  // Whether a batch hint says this file changed.
  virtual bool ChangedInBatch(const CVorDocBatchHint& hint) const = 0;

  // The document's current record of this file (null for files that have none).
  virtual QString* CurrentOf(CVorDoc& document) const = 0;
};

const RecordFile& CategoryFile();
const RecordFile& CompanyFile();
const RecordFile& BankFile();
const RecordFile& ReportFile();
const RecordFile& SecurityFile();  // masters/security_file.cpp
const RecordFile& FileOfKind(RecordKind kind);

#endif  // ORVANA_MASTERS_RECORD_FILES_H
