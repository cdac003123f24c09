// The security file (users and their rights) as the record windows see it: users keyed by name,
// hinted with CVorDocSecHint, with no document current record.
#ifndef ORVANA_MASTERS_SECURITY_FILE_H
#define ORVANA_MASTERS_SECURITY_FILE_H

#include "masters/record_files.h"

inline constexpr RecordKind kSecurityRecordKind = RecordKind::kSecurity;

// The one object of the security file: READSEC ... NEXTSEC, key texts of the user name, file
// errors under 9166 "Security File Error". The password field crosses it as the store gives it:
// the hashed form after a read; a plain text put into a record is hashed by the store's write.


#endif  // ORVANA_MASTERS_SECURITY_FILE_H
