// CVorDoc: the one document of the program, standing for the open data files, the signed-on user and
// the records last shown; it carries the update hints between windows.
#ifndef ORVANA_SHELL_DOCUMENT_H
#define ORVANA_SHELL_DOCUMENT_H

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "shell/hints.h"
#include "voriobt.h"

class CVorView;

// Indexes of the rights in canAccess and canUpdate.
namespace vor::right {
inline constexpr int kCategory = 0;
inline constexpr int kCompany = 1;
inline constexpr int kBankAccount = 2;
inline constexpr int kCheckRegister = 3;
inline constexpr int kUserSecurity = 4;  // also restore, roll and clear history
inline constexpr int kEnterBills = 5;
inline constexpr int kPayBills = 6;
inline constexpr int kCount = 7;
}  // namespace vor::right

class CVorDoc : public QObject {
  Q_OBJECT

 public:
  CVorDoc();
  ~CVorDoc() override;

  // The modified flag: set by every change of a record; a backup is recommended while it is set.
  bool isModified() const { return modified_; }
  void SetModifiedFlag(bool modified = true);

  // The record last shown by a window of each kind, so the next related window opens on it.
  QString currentCategory;
  QString currentCompany;
  QString currentBank;  // FormatBankChoice text, "3-First National"

  // The signed-on user; "cleared" is an empty name, no rights and initialWindow -1. Both setters
  // give every view the security hint code vor::hint::kSignedOn with the new name (empty when
  // cleared), without marking the document modified, so open windows apply the new rights.
  const SecurityRecord& signedOnUser() const { return signedOnUser_; }
  void SetSignedOnUser(const SecurityRecord& user);
  void ClearSignedOnUser();
  bool IsSignedOn() const { return signedOnUser_.name[0] != 0; }
  // 0 nobody signed on, 2 the built-in super user, 1 any other user; name receives the name.
  int SignedOnKind(QString* name = nullptr) const;
  bool CanAccess(int right) const;
  bool CanUpdate(int right) const;
  bool CanUpdateAny() const;

  // Views register themselves while they live.
  void AddView(CVorView* view);
  void RemoveView(CVorView* view);
  const std::vector<CVorView*>& views() const { return views_; }

  // Sets the modified flag, then gives the code and hint to every view but sender (every view when
  // sender is null, as for a dialog that is not a view).
  void Broadcast(CVorView* sender, int code, const Hint& hint);

  // Asks the main frame to open (or bring to the front) the window of a template number. Windows
  // use this to lead on to related windows; a kind of window not built yet opens nothing.
  void OpenOrActivateWindow(int templateNumber);
  void SetWindowOpener(std::function<void(int)> opener) { windowOpener_ = std::move(opener); }

  // IOINIT and the eight opens in the program's order, stopping at the first failure (the store has
  // shown its message). True when all succeeded.
  bool OpenAllFiles();
  // The backup question when modified (owned by owner), then the eight closes and IODEINIT.
  void CloseAllFiles(QWidget* owner);
  bool filesOpen() const { return filesOpen_; }

 signals:
  void modifiedChanged(bool modified);
  void signedOnUserChanged();
  // After every broadcast, so the frame refreshes its commands.
  void hintBroadcast();

 private:
  void SendSignedOnHint();

  bool modified_ = false;
  bool filesOpen_ = false;
  SecurityRecord signedOnUser_{};
  std::vector<CVorView*> views_;
  std::function<void(int)> windowOpener_;
};

#endif  // ORVANA_SHELL_DOCUMENT_H
