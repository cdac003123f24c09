// The master files as the record windows see them: one object per file wrapping its store exports,
// its key texts, its hint and its document current record.
#ifndef ORVANA_MASTERS_RECORD_FILES_H
#define ORVANA_MASTERS_RECORD_FILES_H

#include <QString>
#include <cstdint>
#include <cstring>
#include <string.h>  // explicit_bzero
#include <optional>
#include <vector>

#include "shell/hints.h"

class CVorDoc;

enum class RecordKind { kCategory, kCompany, kBank, kReport, kSecurity };

// How a selector shows a key: the name, the bank id ("%-i") or the bank id and description
// ("%-i-%s").
enum class KeyStyle { kName, kBankId, kBankIdDescription };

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
  virtual bool walkNeedsRecord(KeyStyle style) const { return style == KeyStyle::kBankIdDescription; }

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
