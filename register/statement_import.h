// The statement import of the reconciliation: the file chosen, read and matched through
// replaceable functions, and the statement handed from dialog 800 to dialog 900.
#ifndef ORVANA_REGISTER_STATEMENT_IMPORT_H
#define ORVANA_REGISTER_STATEMENT_IMPORT_H

#include <QString>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "statement/statement.h"
#include "voriobt.h"

class QWidget;

namespace vor::reg {

// What the import reads and matches with. Every member defaults to the statement library (the
// file dialog for chooseFile); tests put their own statements and matchers in.
struct StatementServices {
  // The file to import, empty when the user cancelled.
  std::function<QString(QWidget* owner)> chooseFile;
  std::function<vor::statement::FileKind(const std::string& path)> detect;
  std::function<bool(const std::string& path, vor::statement::Statement*,
                     vor::statement::ImportError*, const vor::statement::Progress&)>
      readOfx;
  // The column mapping of a CSV file for bankId: false when the user cancelled.
  std::function<bool(QWidget* owner, const std::string& path, int16_t bankId,
                     vor::statement::CsvMapping*)>
      chooseMapping;
  std::function<bool(const std::string& path, const vor::statement::CsvMapping&,
                     vor::statement::Statement*, vor::statement::ImportError*,
                     const vor::statement::Progress&)>
      readCsv;
  std::function<vor::statement::MatchResult(const vor::statement::Statement&,
                                            const std::vector<HistoryRecord>&, int windowDays,
                                            const std::set<std::string>&)>
      match;
  std::function<std::set<std::string>(int16_t bankId)> loadImportedIds;
  std::function<bool(int16_t bankId, const std::set<std::string>&)> saveImportedIds;

  // The library's functions, the data directory's ids file and a file dialog.
  [[nodiscard]] static StatementServices Standard();
};

// The days a statement line's date may stand from its item's: the setting "StatementMatchDays",
// 7 when missing or not positive.
[[nodiscard]] int StatementMatchDays();

// A statement imported into a reconciliation: what dialog 900 matches with its list, and the ids
// dialog 800 stores once the reconciliation is written.
struct ImportedStatement {
  vor::statement::Statement statement;
  std::set<std::string> importedBefore;  // ids of earlier imports of the account
};

// The bank's account number and the file's, compared on their letters and digits only ("12-345"
// is "12345"); a file or an account without a number agrees with any.
[[nodiscard]] bool SameAccountNumber(const std::string& fileAccount,
                                     const std::string& bankAccount);

}  // namespace vor::reg

#endif  // ORVANA_REGISTER_STATEMENT_IMPORT_H
