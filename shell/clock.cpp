// The system clock and the process-wide clock slot.
#include "shell/clock.h"

namespace vor {
namespace {

// Null stands for the system clock; the slot does not own what it points to.
const Clock* installed = nullptr;

}  // namespace

Clock::~Clock() = default;

QDate SystemClock::Today() const { return QDate::currentDate(); }

QDate FixedClock::Today() const { return today_.isValid() ? today_ : QDate::currentDate(); }

void SetClock(const Clock* clock) { installed = clock; }

QDate ClockToday() {
  static const SystemClock system;
  return (installed != nullptr ? installed : &system)->Today();
}

ScopedClock::ScopedClock(const Clock& clock) : previous_(installed) { SetClock(&clock); }

// Nested scopes must end innermost first, since each restores the clock it found when it began.
ScopedClock::~ScopedClock() { SetClock(previous_); }

}  // namespace vor
