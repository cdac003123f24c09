// Helpers of the bank window and roll tests: records written straight through the store, read
// back, and a view that records the hints it receives.
#pragma once

#include <QString>
#include <cstdio>
#include <cstring>
#include <vector>

#include "shell/document.h"
#include "shell/view.h"
#include "voriobt.h"

namespace banktest {

inline BankRecord MakeBank(int16_t bankId, const char* description, int16_t accountType = 1) {
  BankRecord bank{};
  bank.bankId = bankId;
  std::snprintf(bank.description, sizeof bank.description, "%s", description);
  bank.accountType = accountType;
  bank.changeCount = 1;
  return bank;
}

// Writes the record as it is; true when the store took it.
inline bool Write(BankRecord bank) { return WRITEBNK(&bank) == 0; }
inline bool Write(CategoryRecord category) { return WRITECAT(&category) == 0; }
inline bool Write(CompanyRecord company) { return WRITEVEN(&company) == 0; }

// The stored account of the id; bankId 0 in the result when there is none.
inline BankRecord ReadBank(int16_t bankId) {
  BankRecord bank{};
  bank.bankId = bankId;
  if (READBNK(&bank, 0) != 0) return BankRecord{};
  return bank;
}

inline CategoryRecord ReadCategory(const char* name) {
  CategoryRecord category{};
  std::snprintf(category.name, sizeof category.name, "%s", name);
  if (READCAT(&category, 0) != 0) return CategoryRecord{};
  return category;
}

inline CompanyRecord ReadCompany(const char* name) {
  CompanyRecord company{};
  std::snprintf(company.name, sizeof company.name, "%s", name);
  if (READVEN(&company, 0) != 0) return CompanyRecord{};
  return company;
}

// Rewrites a stored account through fn (as another window would), one changeCount more.
template <typename Change>
inline bool ChangeBank(int16_t bankId, Change fn) {
  BankRecord bank{};
  bank.bankId = bankId;
  if (READBNK(&bank, 1) != 0) return false;
  fn(bank);
  ++bank.changeCount;
  return UPDATEBNK(&bank, 1) == 0;
}

// The ids of every account, in key order.
inline std::vector<int16_t> BankIds() {
  std::vector<int16_t> ids;
  BankRecord bank{};
  for (int16_t result = STARTBNK(&bank, 0, 1); result == 0; result = NEXTBNK(&bank, 0, 1)) {
    ids.push_back(bank.bankId);
  }
  return ids;
}

inline bool SameBytes(const BankRecord& a, const BankRecord& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A view that keeps every hint it receives.
class HintRecorder : public CVorView {
 public:
  struct Received {
    int code;
    Hint hint;
  };
  explicit HintRecorder(CVorDoc& document) : CVorView(document, 9900) {}
  void OnUpdate(CVorView*, int code, const Hint& hint) override {
    received.push_back({code, hint});
  }
  std::vector<Received> received;
};

}  // namespace banktest
