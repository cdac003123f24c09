// The keyed-file family of one data file, and the store's state shared by the eight of them.
#ifndef ORVANA_STORE_KEYED_FILE_H
#define ORVANA_STORE_KEYED_FILE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "file_definitions.h"
#include "key_codec.h"
#include "record_cipher.h"
#include "record_manager.h"
#include "settings.h"

namespace vor::store {

// One data file as the exports see it: a main position on key 0, for CAT, INV and HST a second
// position on key 1, and the saved image of the last record each fetched. Results are those of the
// exports (0, 1, 2, -1); every unexpected failure has shown the file error box before -1.
class KeyedFile {
 public:
  explicit KeyedFile(FileId id);

  int16_t Open();
  int16_t Close();
  int16_t Read(uint8_t* record, int16_t lock, bool alternate);
  int16_t Start(uint8_t* record, int16_t lock, int16_t keyOnly, bool alternate);
  int16_t Next(uint8_t* record, int16_t lock, int16_t keyOnly, bool alternate);
  int16_t Last(uint8_t* record, int16_t lock, int16_t keyOnly);
  int16_t Search(uint8_t* record, int16_t lock, int16_t keyOnly, bool alternate);
  int16_t Write(const uint8_t* record);
  int16_t Update(const uint8_t* record, int16_t release, bool alternate);
  int16_t Delete(const uint8_t* record);
  int16_t Unlock(const uint8_t* record, bool alternate);
  int16_t Backup(int16_t noPrompt);
  int16_t Restore(int16_t noPrompt);

  // Forgets both positions (the record manager has stopped).
  void Reset();
  const FileDefinition& definition() const { return definition_; }
  // The main position, for the store's own read-only lookups beside the exports.
  const Position& mainPosition() const { return main_.position; }
  // backupDir + the backup file name.
  std::string BackupPath() const;

 private:
  struct Side {
    Position position;
    std::vector<uint8_t> savedImage;
    std::vector<uint8_t> stored;  // a sealed record on its way to or from the engine
    bool open = false;
  };

  int16_t Error(int offset, Status status);
  int16_t Get(Side& side, int key, int16_t operation, int errorOffset, uint8_t* record,
              int16_t lock, int16_t keyOnly, int16_t* result);
  int16_t OpenAlternate();
  int16_t CreateFile(const std::string& path, bool prompt);
  int16_t OpenMain(const std::string& path);
  bool PrepareImage(std::vector<uint8_t>& image);
  const uint8_t* EngineImage(Side& side);
  bool OpenSealed(Side& side, int key, int16_t operation, const uint8_t* sought,
                  const std::string& previousKey, bool keyOnly);
  Status BindCipher(const Position& position);
  int16_t OpenProtected(const std::string& path);
  int16_t ConvertPlainSecurityFile(const std::string& path);
  std::string DataPath() const;
  std::string Owner() const;

  const FileDefinition& definition_;
  FileLayout layout_;
  // What the engine stores: the record's layout, or for the security file its sealed rows.
  std::vector<uint8_t> storedDescription_;
  FileLayout storedLayout_;
  Side main_;
  Side alternate_;
  // The security file's records are sealed (record_cipher.h): set while it is open.
  std::optional<RecordCipher> cipher_;
};

struct StoreState {
  StoreSettings settings;
  RecordManager manager;
  bool started = false;
  bool transactionActive = false;  // one flag for all eight files
  std::vector<KeyedFile> files;

  StoreState();
};

StoreState& State();
KeyedFile& FileOf(FileId id);

int16_t InitStore();
int16_t DeinitStore();
int16_t LockTables(const FileDefinition& file);
int16_t UnlockTables(const FileDefinition& file);
int16_t BackupAllFiles(int16_t noPrompt);
int16_t RestoreAllFiles(int16_t noPrompt);

}  // namespace vor::store

#endif  // ORVANA_STORE_KEYED_FILE_H
