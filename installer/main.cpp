// main.cpp: vorinst, the installer of The Orvana: one copy at a time, then dialog "VORINST1".
#include <QApplication>
#include <QLockFile>

#include "install_dialog.h"
#include "install_texts.h"

#ifndef VORINST_STAGING_DIR
#define VORINST_STAGING_DIR ""
#endif

namespace {}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  application.setApplicationName(QStringLiteral("vorinst"));
  application.setApplicationVersion(QString::fromLatin1(vorinst::kVersion));
  vorinst::BoxPrompter prompter;

  // A second installer copying into the same folders would interleave the files of both.
  QLockFile lock(vorinst::InstanceLockPath());
  lock.setStaleLockTime(0);
  if (!lock.tryLock(0)) {
    prompter.Show(nullptr, QMessageBox::Critical,
                  QString::fromLatin1(vorinst::kCaptionGeneralError),
                  QString::fromLatin1(vorinst::kMsgAlreadyStarted), QMessageBox::Ok);
    return 1;
  }

  const vorinst::InstallSetup setup{
      vorinst::DefaultFromDirectory(QCoreApplication::applicationDirPath(),
                                    QString::fromUtf8(VORINST_STAGING_DIR)),
      vorinst::DefaultToDirectory(), vorinst::MenuLocationsFromEnvironment()};
  vorinst::InstallDialog dialog(setup, &prompter);
  return dialog.exec() == QDialog::Accepted ? 0 : 1;
}
