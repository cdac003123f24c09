// File layouts as the record manager sees them, and the byte-comparable encoding of their keys.
#ifndef ORVANA_STORE_KEY_CODEC_H
#define ORVANA_STORE_KEY_CODEC_H

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "status.h"

namespace vor::store {

// One key segment: a field of the record.
struct KeySegment {
  uint16_t offset = 0;  // 0-based byte offset in the record
  uint16_t length = 0;  // field width in bytes
  bool text = false;    // zero-terminated text; otherwise a little-endian signed integer (1 to 8 bytes)
  bool operator==(const KeySegment&) const = default;
};

struct KeyLayout {
  std::vector<KeySegment> segments;
  bool duplicates = false;  // equal keys allowed; they keep insertion order
  bool modifiable = false;  // an update may change the key
  bool operator==(const KeyLayout&) const = default;
};

struct FileLayout {
  uint16_t recordLength = 0;
  uint16_t pageSize = 0;
  std::vector<KeyLayout> keys;  // key 0 first
  // Equal layouts describe the same kind of file: record length, page size and every key alike.
  bool operator==(const FileLayout&) const = default;
};

// Flags of a key segment in the file description block.
inline constexpr uint16_t kSegmentDuplicates = 0x0001;
inline constexpr uint16_t kSegmentModifiable = 0x0002;
inline constexpr uint16_t kSegmentContinues = 0x0010;
inline constexpr uint16_t kSegmentExtendedType = 0x0100;
inline constexpr uint8_t kExtendedInteger = 1;
inline constexpr uint8_t kExtendedZText = 11;
inline constexpr size_t kDescriptionHeaderSize = 16;
inline constexpr size_t kDescriptionSegmentSize = 16;

// Reads a file description block (16 bytes, then 16 per key segment, little-endian) into a layout.
// Returns kStatusSuccess, or the status that names what is wrong with the block (28 record length,
// 26 number of keys, 27 key position, 29 key length, 49 key type).
[[nodiscard]] Status ParseFileDescription(std::span<const uint8_t> block, FileLayout* layout);

// Appends the encoding of the record's key to *out (which it clears first). Encoded keys compare with
// memcmp exactly as the keys sort: text byte by byte up to its terminating zero, integers as signed
// numbers, segment by segment.
void EncodeKey(const KeyLayout& key, const uint8_t* record, std::string* out);
std::string EncodeKey(const KeyLayout& key, const uint8_t* record);

// Copies the bytes of the key's fields from one record image to another.
void CopyKeyFields(const KeyLayout& key, const uint8_t* from, uint8_t* to);

// True when the key fields of the two records are equal (texts up to the terminating zero, integers
// by value).
bool KeysEqual(const KeyLayout& key, const uint8_t* a, const uint8_t* b);

}  // namespace vor::store

#endif  // ORVANA_STORE_KEY_CODEC_H
