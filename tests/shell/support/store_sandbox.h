// A real store in a temporary directory for window tests: settings file, current directory, the
// eight files open through a document, and everything undone at the end.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "shell/document.h"

class StoreSandbox {
 public:
  // Writes VOR0300.INI ([Orvana] FileDir, BackupDir = the directory, MultiUser, plus extra keys),
  // makes the directory current and opens the eight files through document() (missing files are
  // created; any store box goes through the current presenter, or answers OK when none is
  // scripted). ok() tells whether that worked.
  explicit StoreSandbox(std::map<QString, QString> extraSettings = {}, bool multiUser = false);
  ~StoreSandbox();
  StoreSandbox(const StoreSandbox&) = delete;
  StoreSandbox& operator=(const StoreSandbox&) = delete;

  bool ok() const { return ok_; }
  CVorDoc& document() { return *document_; }
  QString path() const { return directory_.path(); }
  QString filePath(const QString& name) const { return directory_.filePath(name); }

  // Signs on a user with the given rights (no store record needed): every canAccess entry and the
  // canUpdate entries listed.
  void SignOnWithRights(const std::vector<int>& access, const std::vector<int>& update,
                        const char* name = "TESTER");
  void SignOnWithAllRights(const char* name = "TESTER");

  // Reads a setting of section Orvana from the sandbox's VOR0300.INI.
  QString Setting(const QString& key) const;

 private:
  QTemporaryDir directory_;
  QString previousDirectory_;
  std::unique_ptr<CVorDoc> document_;
  bool ok_ = false;
};
