// Placeholders of the statement import until it is built: every file is refused, nothing matches.
#include "statement/statement.h"

namespace vor::statement {

FileKind DetectFileKind(const std::string&) { return FileKind::kUnknown; }

bool ReadOfx(const std::string&, Statement* statement, ImportError* error, const Progress&) {
  *statement = Statement{};
  error->message = "Statement import is not available";
  return false;
}

std::string CsvMapping::ToSettingText() const { return std::string(); }
bool CsvMapping::FromSettingText(const std::string&, CsvMapping*) { return false; }

bool CsvPreview(const std::string&, char, int, std::vector<std::vector<std::string>>* rows,
                ImportError* error) {
  rows->clear();
  error->message = "Statement import is not available";
  return false;
}

bool ReadCsv(const std::string&, const CsvMapping&, Statement* statement, ImportError* error,
             const Progress&) {
  *statement = Statement{};
  error->message = "Statement import is not available";
  return false;
}

}  // namespace vor::statement
