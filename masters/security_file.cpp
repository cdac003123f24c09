// The security file behind the user security window.
#include "masters/security_file.h"

#include "masters/record_files_impl.h"
#include "resources/string_ids.h"
#include "voriobt.h"

// Builds one shared object on the first call and returns that same object afterwards, tying the
// security record type to its seven store operations.
const RecordFile& SecurityFile() {
  static const vor::record_files::NamedFile<SecurityRecord, CVorDocSecHint> file(
      kSecurityRecordKind, vor::text::kSecurityFileError,
      {READSEC, WRITESEC, UPDATESEC, DELETESEC, UNLOCKSEC, STARTSEC, NEXTSEC});
  return file;
}
