// Looks up the main program's texts by their number (the string table of resources/strings.cpp).
#pragma once

#include <QString>
#include <span>

namespace vor {

// One entry of the string table. text is UTF-8 and never null.
struct TextEntry {
  int number;
  const char* text;
};

// The whole table, sorted by number, one entry per number. For tests and tools.
std::span<const TextEntry> StringTable();

}  // namespace vor

// The text of the given number; an empty QString when the table has no such number.
QString LoadText(int number);

// The text of the given number, or fallback (UTF-8; null reads as empty) when the table has none.
QString LoadText(int number, const char* fallback);

// A window's title: the text of a document-template string (2 to 19) up to its first line break
// ("Category Information\nVORDOC\nOrvana Files" gives "Category Information"). Empty when missing.
QString TitleText(int number);
