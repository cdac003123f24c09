// The temporary store of the window tests.
#include "store_sandbox.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cstdio>

#include "store/profile.h"
#include "voriobt.h"

namespace {

// Gives a window test a store of its own: the constructor writes the settings file, makes its
// directory current and opens the store through a document, and the destructor closes the files
// and restores the previous directory. Setup stops at the first failure, which leaves ok() false
// and may leave no document at all. Check ok() before calling document() or signing on, since both
// dereference the document pointer.
int16_t AnswerOk(int16_t, const char*, const char*) { return 1; }

}  // namespace

StoreSandbox::StoreSandbox(std::map<QString, QString> extraSettings, bool multiUser) {
  if (!directory_.isValid()) return;
  QFile ini(directory_.filePath(QStringLiteral("VOR0300.INI")));
  if (!ini.open(QIODevice::WriteOnly | QIODevice::Text)) return;
  QTextStream out(&ini);
  out << "[Orvana]\n";
  out << "FileDir=" << directory_.path() << "\n";
  out << "BackupDir=" << directory_.path() << "\n";
  out << "MultiUser=" << (multiUser ? 1 : 0) << "\n";
  for (const auto& [key, value] : extraSettings) out << key << "=" << value << "\n";
  // The stream buffers its text, so it is flushed while the file is still open; the settings must
  // be on disk before OpenAllFiles runs.
  out.flush();
  ini.close();
  previousDirectory_ = QDir::currentPath();
  QDir::setCurrent(directory_.path());
  // The store hook of a scripted presenter, when a test installed one, answers instead.
  IOSETMESSAGEHOOK(AnswerOk);
  document_ = std::make_unique<CVorDoc>();
  ok_ = document_->OpenAllFiles();
}

StoreSandbox::~StoreSandbox() {
  if (document_) {
    // No backup question: the tests that want it call CloseAllFiles themselves.
    document_->SetModifiedFlag(false);
    if (document_->filesOpen()) document_->CloseAllFiles(nullptr);
  }
  IODEINIT();
  IOSETMESSAGEHOOK(nullptr);
  // An empty name means setup never changed the directory. Leaving it here comes before directory_
  // is destroyed, which deletes the folder.
  if (!previousDirectory_.isEmpty()) QDir::setCurrent(previousDirectory_);
}

void StoreSandbox::SignOnWithRights(const std::vector<int>& access, const std::vector<int>& update,
                                    const char* name) {
  SecurityRecord user{};
  // A name longer than the field is cut and still ends in a null character.
  std::snprintf(user.name, sizeof user.name, "%s", name);
  for (int right : access) user.canAccess[right] = 1;
  for (int right : update) user.canUpdate[right] = 1;
  user.initialWindow = -1;
  document_->SetSignedOnUser(user);
}

void StoreSandbox::SignOnWithAllRights(const char* name) {
  SignOnWithRights({0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4, 5, 6}, name);
}

QString StoreSandbox::Setting(const QString& key) const {
  const auto profile = vor::store::Profile::Load(
      directory_.filePath(QStringLiteral("VOR0300.INI")).toStdString());
  return QString::fromStdString(
      profile.Get("Orvana", key.toStdString()).value_or(std::string()));
}
