// Texts inside records: zero-terminated fixed fields of Latin-1 bytes, one byte per character, so
// the entry limits of the windows are the field widths minus the terminator.
#ifndef ORVANA_SHELL_RECORD_TEXT_H
#define ORVANA_SHELL_RECORD_TEXT_H

#include <QString>
#include <cstddef>

// The text of a field, up to its terminating zero (or its whole width).
QString FromRecordText(const char* field, size_t width);
template <size_t N>
QString FromRecordText(const char (&field)[N]) {
  return FromRecordText(field, N);
}

// Writes text into a field: at most width - 1 characters, zero-filled to the end. Characters outside
// Latin-1 become '?'.
void ToRecordText(const QString& text, char* field, size_t width);
template <size_t N>
void ToRecordText(const QString& text, char (&field)[N]) {
  ToRecordText(text, field, N);
}

#endif  // ORVANA_SHELL_RECORD_TEXT_H
