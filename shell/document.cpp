// The document: the modified flag, the signed-on user, the views and the hints between them.
#include "shell/document.h"

#include <algorithm>
#include <cstring>

#include "resources/string_ids.h"
#include "shell/messages.h"
#include "shell/view.h"

namespace {

constexpr char kSuperUserName[] = "Super User";

}  // namespace

CVorDoc::CVorDoc() { ClearSignedOnUser(); }

CVorDoc::~CVorDoc() = default;

void CVorDoc::SetModifiedFlag(bool modified) {
  if (modified_ == modified) return;
  modified_ = modified;
  emit modifiedChanged(modified_);
}

void CVorDoc::SetSignedOnUser(const SecurityRecord& user) {
  signedOnUser_ = user;
  emit signedOnUserChanged();
  SendSignedOnHint();
}

void CVorDoc::ClearSignedOnUser() {
  signedOnUser_ = SecurityRecord{};
  signedOnUser_.initialWindow = -1;
  emit signedOnUserChanged();
  SendSignedOnHint();
}

// Signing on changes no data file the program wrote (the sign-on's own update of the user is not
// the user's work), so unlike Broadcast it leaves the modified flag alone.
void CVorDoc::SendSignedOnHint() {
  CVorDocSecHint hint;
  std::memcpy(hint.name, signedOnUser_.name, sizeof hint.name);
  hint.name[sizeof hint.name - 1] = 0;
  const std::vector<CVorView*> receivers = views_;
  for (CVorView* view : receivers) {
    if (std::find(views_.begin(), views_.end(), view) == views_.end()) continue;
    view->OnUpdate(nullptr, vor::hint::kSignedOn, hint);
  }
  if (!receivers.empty()) emit hintBroadcast();
}

int CVorDoc::SignedOnKind(QString* name) const {
  const QString signedOn = QString::fromLatin1(
      signedOnUser_.name, static_cast<int>(strnlen(signedOnUser_.name, sizeof signedOnUser_.name)));
  if (name) *name = signedOn;
  if (signedOn.isEmpty()) return 0;
  return signedOn == QLatin1String(kSuperUserName) ? 2 : 1;
}

bool CVorDoc::CanAccess(int right) const {
  return right >= 0 && right < vor::right::kCount && signedOnUser_.canAccess[right] != 0;
}

bool CVorDoc::CanUpdate(int right) const {
  return right >= 0 && right < vor::right::kCount && signedOnUser_.canUpdate[right] != 0;
}

bool CVorDoc::CanUpdateAny() const {
  for (int right = 0; right < vor::right::kCount; ++right) {
    if (signedOnUser_.canUpdate[right] != 0) return true;
  }
  return false;
}

void CVorDoc::AddView(CVorView* view) { views_.push_back(view); }

void CVorDoc::RemoveView(CVorView* view) {
  views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
}

void CVorDoc::Broadcast(CVorView* sender, int code, const Hint& hint) {
  SetModifiedFlag(true);
  // A receiver may close or open windows while it handles the hint: walk a copy, and skip views
  // that left in the meantime.
  const std::vector<CVorView*> receivers = views_;
  for (CVorView* view : receivers) {
    if (view == sender) continue;
    if (std::find(views_.begin(), views_.end(), view) == views_.end()) continue;
    view->OnUpdate(sender, code, hint);
  }
  emit hintBroadcast();
}

void CVorDoc::OpenOrActivateWindow(int templateNumber) {
  if (windowOpener_) windowOpener_(templateNumber);
}

bool CVorDoc::OpenAllFiles() {
  if (IOINIT() != 0) return false;
  using OpenFunction = int16_t (*)();
  static constexpr OpenFunction kOpens[] = {OPENBNK, OPENCAT, OPENFRM, OPENINV,
                                            OPENHST, OPENRPT, OPENSEC, OPENVEN};
  for (OpenFunction open : kOpens) {
    if (open() != 0) return false;
  }
  filesOpen_ = true;
  return true;
}

void CVorDoc::CloseAllFiles(QWidget* owner) {
  if (modified_ && ConfirmMessage(owner, vor::text::kBackupBeforeExit, vor::MessageButtons::YesNo) ==
                       vor::kAnswerYes) {
    BKUPALLFILES(0);
  }
  // Each close that fails has shown its own message; the rest still close.
  CLOSEBNK();
  CLOSECAT();
  CLOSEFRM();
  CLOSEHST();
  CLOSEINV();
  CLOSERPT();
  CLOSESEC();
  CLOSEVEN();
  IODEINIT();
  filesOpen_ = false;
}
