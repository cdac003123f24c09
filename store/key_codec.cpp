// Parsing of file description blocks and the memcmp-ordered key encoding.
#include "key_codec.h"

#include <cstring>

namespace vor::store {
namespace {

// Turns a file description block into a FileLayout, and a record's key fields into a string whose
// byte order is the key's order. ParseFileDescription checks each segment once, and the other
// functions rely on its limits without checking again: fields lie inside the record and integers
// are 1 to 8 bytes wide. EncodeKey and KeysEqual read fields through the same two helpers, so two
// records encode alike exactly when KeysEqual is true.
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Builds the value from little-endian bytes, then extends the sign: FE FF with length 2 gives
// 0xFFFE and then -2. Eight bytes skip the extension, as a shift by 64 is undefined.
int64_t ReadSigned(const uint8_t* p, uint16_t length) {
  uint64_t value = 0;
  for (uint16_t i = 0; i < length; ++i) value |= static_cast<uint64_t>(p[i]) << (8 * i);
  const unsigned bits = 8u * length;
  if (bits < 64 && (value & (uint64_t{1} << (bits - 1)))) value |= ~uint64_t{0} << bits;
  return static_cast<int64_t>(value);
}

size_t TextLength(const uint8_t* p, uint16_t length) {
  const void* zero = std::memchr(p, 0, length);
  return zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - p) : length;
}

}  // namespace

// The layout is built aside and moved out at the end, so a refused block leaves *layout as it was.
Status ParseFileDescription(std::span<const uint8_t> block, FileLayout* layout) {
  if (block.size() < kDescriptionHeaderSize) return kStatusInvalidRecordLength;
  FileLayout result;
  result.recordLength = Read16(block.data());
  result.pageSize = Read16(block.data() + 2);
  const uint16_t keyCount = Read16(block.data() + 4);
  if (result.recordLength == 0) return kStatusInvalidRecordLength;
  if (keyCount == 0 || keyCount > 24) return kStatusInvalidNumberOfKeys;
  size_t at = kDescriptionHeaderSize;
  for (uint16_t k = 0; k < keyCount; ++k) {
    KeyLayout key;
    for (;;) {
      if (at + kDescriptionSegmentSize > block.size()) return kStatusInvalidNumberOfKeys;
      const uint8_t* s = block.data() + at;
      at += kDescriptionSegmentSize;
      const uint16_t position = Read16(s);
      const uint16_t length = Read16(s + 2);
      const uint16_t flags = Read16(s + 4);
      const uint8_t type = (flags & kSegmentExtendedType) ? s[10] : kExtendedZText;
      // Positions count from 1, so 0 is refused before 1 is taken off. In a record of 169 bytes,
      // position 168 with length 2 just fits and position 169 does not.
      if (position == 0 || position - 1 + length > result.recordLength) {
        return kStatusInvalidKeyPosition;
      }
      if (length == 0 || length > 255) return kStatusInvalidKeyLength;
      KeySegment segment;
      segment.offset = static_cast<uint16_t>(position - 1);
      segment.length = length;
      if (type == kExtendedZText) {
        segment.text = true;
      } else if (type == kExtendedInteger) {
        if (length > 8) return kStatusInvalidKeyLength;
      } else {
        return kStatusKeyTypeError;
      }
      // The first segment's duplicate and modifiable flags decide for the whole key; those of
      // later segments are ignored.
      if (key.segments.empty()) {
        key.duplicates = (flags & kSegmentDuplicates) != 0;
        key.modifiable = (flags & kSegmentModifiable) != 0;
      }
      key.segments.push_back(segment);
      if (!(flags & kSegmentContinues)) break;
    }
    result.keys.push_back(std::move(key));
  }
  *layout = std::move(result);
  return kStatusSuccess;
}

void EncodeKey(const KeyLayout& key, const uint8_t* record, std::string* out) {
  out->clear();
  for (const KeySegment& segment : key.segments) {
    const uint8_t* field = record + segment.offset;
    if (segment.text) {
      out->append(reinterpret_cast<const char*>(field), TextLength(field, segment.length));
      out->push_back('\0');  // sorts before every character, so "Bank" precedes "Bank fees"
    } else {
      // Big-endian with the sign bit flipped: memcmp order is signed numeric order.
      const unsigned bits = 8u * segment.length;
      // With two bytes, -1 becomes 7F FF, 0 becomes 80 00 and 1 becomes 80 01. Extended sign bits
      // above the field's width are never written, since the loop starts at its top byte.
      const uint64_t biased =
          static_cast<uint64_t>(ReadSigned(field, segment.length)) ^ (uint64_t{1} << (bits - 1));
      for (int shift = static_cast<int>(bits) - 8; shift >= 0; shift -= 8) {
        out->push_back(static_cast<char>((biased >> shift) & 0xff));
      }
    }
  }
}

std::string EncodeKey(const KeyLayout& key, const uint8_t* record) {
  std::string out;
  EncodeKey(key, record, &out);
  return out;
}

// Copies each field at full width, bytes after a text's zero included, and leaves the rest of the
// target alone.
void CopyKeyFields(const KeyLayout& key, const uint8_t* from, uint8_t* to) {
  for (const KeySegment& segment : key.segments) {
    std::memmove(to + segment.offset, from + segment.offset, segment.length);
  }
}

bool KeysEqual(const KeyLayout& key, const uint8_t* a, const uint8_t* b) {
  for (const KeySegment& segment : key.segments) {
    const uint8_t* fa = a + segment.offset;
    const uint8_t* fb = b + segment.offset;
    if (segment.text) {
      const size_t la = TextLength(fa, segment.length);
      // Comparing lengths first keeps "Bank" from matching the start of "Bank fees"; bytes after
      // the zero do not count.
      if (la != TextLength(fb, segment.length) || std::memcmp(fa, fb, la) != 0) return false;
    } else if (ReadSigned(fa, segment.length) != ReadSigned(fb, segment.length)) {
      return false;
    }
  }
  return true;
}

}  // namespace vor::store
