// profile_fuzz.cpp: libFuzzer target for the settings-file reader and writer.
//
// The input is the settings text, preceded by up to three Set operations whose names and values are
// taken from its front (section, key and value each end at a backslash) and selected by its last
// bytes. Checked on every input: the text serializes back unchanged; Set either leaves the text as
// it was (names it cannot write) or makes Get give the value, also after a serialize and parse; and
// serializing is stable under parsing.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "profile.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "profile_fuzz: %s\n", what);
    std::abort();
  }
}

// The names the program really uses, so that rewrites of existing entries are reached often.
constexpr const char* kKnownNames[] = {"Orvana", "FileDir", "BackupDir", "MultiUser", "LastRoll"};

std::string PickName(FuzzedDataProvider& input) {
  const uint8_t choice = input.ConsumeIntegral<uint8_t>();
  if (choice < std::size(kKnownNames)) return kKnownNames[choice];
  return input.ConsumeRandomLengthString(24);
}

// What Get must give after Set: line breaks turned into blanks, then trimmed of blanks.
std::string StoredValue(std::string value) {
  for (char& c : value) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  size_t begin = 0;
  size_t end = value.size();
  while (begin < end && blank(value[begin])) ++begin;
  while (end > begin && blank(value[end - 1])) --end;
  return value.substr(begin, end - begin);
}

struct Operation {
  std::string section;
  std::string key;
  std::string value;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const int operationCount = input.ConsumeIntegralInRange<int>(0, 3);
  Operation operations[3];
  for (int i = 0; i < operationCount; ++i) {
    operations[i].section = PickName(input);
    operations[i].key = PickName(input);
    operations[i].value = input.ConsumeRandomLengthString(64);
  }
  const std::string text = input.ConsumeRemainingBytesAsString();

  vor::store::Profile profile = vor::store::Profile::Parse(text);
  Check(profile.Serialize() == text, "an untouched profile does not serialize to its text");

  for (int i = 0; i < operationCount; ++i) {
    const Operation& op = operations[i];
    const size_t maxLength = op.value.size() % 16;
    const std::string fallback = "fallback";
    const std::optional<std::string> before = profile.Get(op.section, op.key);
    const std::string shown = profile.GetText(op.section, op.key, fallback, maxLength);
    Check(shown.size() <= maxLength, "GetText is longer than asked");
    Check(shown == (before ? *before : fallback).substr(0, maxLength), "GetText differs from Get");
    const int number = profile.GetInt(op.section, op.key, -7);
    Check(before.has_value() && !before->empty() ? true : number == -7,
          "GetInt of a missing or empty entry is not the fallback");

    const std::string textBefore = profile.Serialize();
    profile.Set(op.section, op.key, op.value);
    const std::string textAfter = profile.Serialize();
    const std::optional<std::string> after = profile.Get(op.section, op.key);
    const std::string expected = StoredValue(op.value);
    if (after != expected) {
      Check(textAfter == textBefore, "Set changed the text but Get does not give the value");
      Check(after == before, "a refused Set changed what Get gives");
    } else {
      const std::optional<std::string> reread =
          vor::store::Profile::Parse(textAfter).Get(op.section, op.key);
      Check(reread == expected, "the value set does not survive serialize and parse");
    }
  }

  const std::string serialized = profile.Serialize();
  Check(vor::store::Profile::Parse(serialized).Serialize() == serialized,
        "serializing is not stable under parsing");
  return 0;
}
