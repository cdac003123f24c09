// Conversions between QString and the fixed text fields of records.
#include "shell/record_text.h"

#include <cstring>

QString FromRecordText(const char* field, size_t width) {
  return QString::fromLatin1(field, static_cast<qsizetype>(strnlen(field, width)));
}

void ToRecordText(const QString& text, char* field, size_t width) {
  if (width == 0) return;
  std::memset(field, 0, width);
  const QByteArray bytes = text.left(static_cast<qsizetype>(width - 1)).toLatin1();
  std::memcpy(field, bytes.constData(), static_cast<size_t>(bytes.size()));
  // toLatin1 turns an unmappable character into '?', and a NUL inside the text would end it early
  for (size_t i = 0; i < static_cast<size_t>(bytes.size()); ++i) {
    if (field[i] == 0) field[i] = '?';
  }
}
