// Walks a key that many records share (categories of one summary level, bills of one due date)
// through the alternate key, against the same number of records walked by key 0, at growing sizes:
// the cost per record must not grow with the number of duplicates.
#include <chrono>
#include <cstdio>
#include <cstring>

#include "bench_support.h"
#include "voriobt.h"

namespace {

constexpr int kSizes[] = {10000, 100000, 300000};
constexpr int16_t kSharedLevel = 5;

int g_boxes = 0;

int16_t CountBox(int16_t kind, const char* caption, const char* text) {
  if (kind == 0 && ++g_boxes <= 5) std::printf("BOX %s | %s\n", caption, text);
  return 1;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main() {
  IOSETMESSAGEHOOK(CountBox);
  std::printf("%10s %14s %14s %8s\n", "records", "key 1 us/rec", "key 0 us/rec", "ratio");
  for (const int size : kSizes) {
    benchsupport::TemporaryDirectory directory("duplicate_walk_bench");
    if (directory.path().empty() || !benchsupport::WriteStoreSettings(directory.path()) ||
        IOINIT() != 0 || OPENCAT() != 0 || LOCKCATTBL() != 0) {
      std::printf("FAILED: cannot start the store\n");
      return 1;
    }
    for (int i = 0; i < size; ++i) {
      CategoryRecord category{};
      std::snprintf(category.name, sizeof category.name, "Category %07d", i);
      category.summaryLevel = kSharedLevel;
      category.categoryType = 2;
      category.changeCount = 1;
      if (WRITECAT(&category) != 0) return 1;
    }
    if (UNLOCKCATTBL() != 0) return 1;
    CategoryRecord record{};
    int walked1 = 0;
    auto start = std::chrono::steady_clock::now();
    for (int16_t s = STARTCATALT(&record, 0, 0); s == 0; s = NEXTCATALT(&record, 0, 0)) ++walked1;
    const double byKey1 = Seconds(start);
    int walked0 = 0;
    start = std::chrono::steady_clock::now();
    for (int16_t s = STARTCAT(&record, 0, 0); s == 0; s = NEXTCAT(&record, 0, 0)) ++walked0;
    const double byKey0 = Seconds(start);
    IODEINIT();
    if (walked1 != size || walked0 != size) {
      std::printf("FAILED: walked %d and %d of %d\n", walked1, walked0, size);
      return 1;
    }
    std::printf("%10d %14.3f %14.3f %8.2f\n", size, byKey1 * 1e6 / size, byKey0 * 1e6 / size,
                byKey1 / byKey0);
  }
  std::printf("goal: the key 1 walk costs per record about what the key 0 walk does, at any size\n");
  return g_boxes == 0 ? 0 : 1;
}
