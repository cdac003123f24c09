// The standard services of the statement import: the statement library, the ids file of the data
// directory and the file dialog.
#include "register/statement_import.h"

#include <QFileDialog>
#include <cctype>

#include "register/csv_mapping_dialog.h"
#include "register/reconcile_ids.h"
#include "resources/strings.h"
#include "shell/first_start.h"
#include "shell/settings.h"

namespace vor::reg {
namespace {

namespace st = vor::statement;
// StatementMatchDays falls back to this both for a missing setting and for one that is zero or
// negative.
constexpr int kDefaultMatchDays = 7;

// Keeps the letters and digits and turns them to upper case, so that "ab-12 3" becomes "AB123".
// The casts matter: isalnum and toupper are undefined for a negative char, which a byte above 127
// can be.
std::string AccountLetters(const std::string& text) {
  std::string kept;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
      kept.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
  }
  return kept;
}

}  // namespace

StatementServices StatementServices::Standard() {
  StatementServices services;
  services.chooseFile = [](QWidget* owner) {
    return QFileDialog::getOpenFileName(
        owner, LoadText(vor::reconcile::kTextImportTitle, "Import Statement"), QString(),
        LoadText(vor::reconcile::kTextImportFilter,
                 "Bank statements (*.ofx *.qfx *.csv *.txt);;All files (*)"));
  };
  services.detect = st::DetectFileKind;
  services.readOfx = st::ReadOfx;
  services.chooseMapping = ChooseCsvMapping;
  services.readCsv = st::ReadCsv;
  services.match = st::MatchStatement;
  // Both id functions ask for the data directory at each call, not when the services are built.
  services.loadImportedIds = [](int16_t bankId) {
    return st::LoadImportedIds(DataFileDirectory().toStdString(), bankId);
  };
  services.saveImportedIds = [](int16_t bankId, const std::set<std::string>& ids) {
    return st::SaveImportedIds(DataFileDirectory().toStdString(), bankId, ids);
  };
  return services;
}

int StatementMatchDays() {
  const int days = ReadSettingInt("StatementMatchDays", kDefaultMatchDays);
  return days > 0 ? days : kDefaultMatchDays;
}

// A number made up of signs only, such as "--", is reduced to nothing and so agrees with any
// other. Leading zeros count: "0012" is not "12".
bool SameAccountNumber(const std::string& fileAccount, const std::string& bankAccount) {
  const std::string file = AccountLetters(fileAccount);
  const std::string bank = AccountLetters(bankAccount);
  return file.empty() || bank.empty() || file == bank;
}

}  // namespace vor::reg
