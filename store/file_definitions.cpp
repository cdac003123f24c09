// The definitions of the eight data files and the description blocks built from them.
#include "file_definitions.h"

#include <cstddef>

namespace vor::store {
namespace {

constexpr uint16_t kUnique = 0x0100;          // extended type given; unique, not modifiable
constexpr uint16_t kUniqueContinued = 0x0110; // the same, another segment follows
constexpr uint16_t kDuplicates = 0x0103;      // extended type; duplicates; modifiable
constexpr uint8_t kInteger = 1;
constexpr uint8_t kText = 11;

// Entries stand in FileId order, because Definition indexes by the enum value. keyCount must equal
// the number of segments without the continued flag: INV has four segments, two of them continued,
// so two keys, the second reusing bytes 32 to 35 of the first. The 23 texts from each textBase
// must not overlap another entry's: SEC takes 280 to 302, just below its extra text 303.
const FileDefinition kDefinitions[kFileCount] = {
    {FileId::kCategory, "CAT", "CAT0300.DAT", "CAT0300.BAK", 169, 1536, 2,
     {{1, 31, kText, kUnique}, {83, 2, kInteger, kDuplicates}}, 155, 111, 119, true, false},
    {FileId::kCompany, "VEN", "VEN0300.DAT", "VEN0300.BAK", 403, 2048, 1,
     {{1, 31, kText, kUnique}}, 305, 112, 120, false, false},
    {FileId::kBank, "BNK", "BNK0300.DAT", "BNK0300.BAK", 273, 2048, 1,
     {{1, 2, kInteger, kUnique}}, 130, 113, 121, false, false},
    {FileId::kInvoice, "INV", "INV0300.DAT", "INV0300.BAK", 311, 1024, 2,
     {{1, 31, kText, kUniqueContinued},
      {32, 4, kInteger, kUniqueContinued},
      {36, 2, kInteger, kUnique},
      {32, 4, kInteger, kDuplicates}},
     230, 114, 122, true, false},
    {FileId::kHistory, "HST", "HST0300.DAT", "HST0300.BAK", 264, 2048, 2,
     {{1, 4, kInteger, kUniqueContinued},
      {5, 2, kInteger, kUniqueContinued},
      {7, 4, kInteger, kUniqueContinued},
      {11, 2, kInteger, kUniqueContinued},
      {13, 2, kInteger, kUnique},
      {15, 10, kText, kDuplicates}},
     205, 115, 123, true, false},
    {FileId::kCheckForm, "FRM", "FRM0300.DAT", "FRM0300.BAK", 152, 1536, 1,
     {{1, 31, kText, kUnique}}, 180, 116, 124, false, false},
    {FileId::kSecurity, "SEC", "SEC0300.DAT", "SEC0300.BAK", 90, 1536, 1,
     {{1, 31, kText, kUnique}}, 280, 117, 125, false, true},
    {FileId::kReport, "RPT", "RPT0300.DAT", "RPT0300.BAK", 195, 1024, 1,
     {{1, 31, kText, kUnique}}, 255, 118, 126, false, false},
};

// Writes the low byte first whatever the host's byte order: 403 is stored as 93 01 in hex.
void Put16(std::vector<uint8_t>& block, std::size_t at, uint16_t value) {
  block[at] = static_cast<uint8_t>(value & 0xff);
  block[at + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

const FileDefinition& Definition(FileId id) { return kDefinitions[static_cast<int>(id)]; }

std::vector<uint8_t> BuildFileDescription(const FileDefinition& definition) {
  // A header of 16 bytes and 16 more per segment: HST with its six segments takes 112.
  std::vector<uint8_t> block(16 + 16 * definition.segments.size(), 0);
  Put16(block, 0, definition.recordLength);
  Put16(block, 2, definition.pageSize);
  Put16(block, 4, definition.keyCount);
  // Record count (6), file flags (10), reserved (12) and preallocated pages (14) stay 0.
  for (std::size_t n = 0; n < definition.segments.size(); ++n) {
    const SegmentDefinition& segment = definition.segments[n];
    const std::size_t at = 16 + 16 * n;
    Put16(block, at, segment.position);
    Put16(block, at + 2, segment.length);
    Put16(block, at + 4, segment.flags);
    block[at + 10] = segment.extendedType;
    // null value (11) and the reserved bytes stay 0
  }
  return block;
}

}  // namespace vor::store
