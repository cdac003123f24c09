// Placeholders of the statement import until it is built: every file is refused, nothing matches.
#include "statement/statement.h"

namespace vor::statement {

MatchResult MatchStatement(const Statement& statement, const std::vector<HistoryRecord>&, int,
                           const std::set<std::string>&) {
  MatchResult result;
  for (size_t i = 0; i < statement.lines.size(); ++i) result.unmatchedLines.push_back(i);
  return result;
}

std::set<std::string> LoadImportedIds(const std::string&, int16_t) { return {}; }
bool SaveImportedIds(const std::string&, int16_t, const std::set<std::string>&) { return false; }

}  // namespace vor::statement
