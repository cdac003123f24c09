// The clock that "today" is read from, replaceable so that tests can fix the date.
#pragma once

#include <QDate>

namespace vor {

class Clock {
 public:
  virtual ~Clock();
  // Today's date; always valid.
  virtual QDate Today() const = 0;
};

// The computer's local date.
class SystemClock : public Clock {
 public:
  QDate Today() const override;
};

// A clock that stays on the date it was given (an invalid date reads as the system date).
class FixedClock : public Clock {
 public:
  explicit FixedClock(QDate today) : today_(today) {}
  void Set(QDate today) { today_ = today; }
  QDate Today() const override;

 private:
  QDate today_;
};

// Installs the clock that ClockToday() reads; it must outlive its use. nullptr restores the system
// clock.
void SetClock(const Clock* clock);

// Today by the installed clock.
QDate ClockToday();

// Installs a clock for the lifetime of this object, then puts the previous one back.
class ScopedClock {
 public:
  explicit ScopedClock(const Clock& clock);
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  const Clock* previous_;
};

}  // namespace vor
