// The help window and the lookup of help pages by topic number.
#include "shell/help_window.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "resources/command_ids.h"
#include "resources/strings.h"

// The pages live in a static library; naming their initializer keeps the linker from dropping
// them. Q_INIT_RESOURCE must stand outside any namespace.
static void InitHelpResources() { Q_INIT_RESOURCE(help); }

namespace vor {
namespace {

constexpr char kContentsPath[] = ":/help/contents.html";
constexpr char kTitle[] = "The Orvana Help";

QString TopicPath(int topic) { return QStringLiteral(":/help/topic-%1.html").arg(topic); }

// QFile takes resource paths as ":/help/..." while the browser wants a URL, so
// ":/help/topic-148.html" becomes "qrc:/help/topic-148.html".
QUrl ResourceUrl(const QString& path) { return QUrl(QStringLiteral("qrc") + path); }

// One look for every page, so the pages themselves carry only their text.
constexpr char kPageStyle[] =
    "body { font-size: 10pt; }"
    "h1 { font-size: 14pt; font-weight: 600; color: #1f4e79; margin-bottom: 6px; }"
    "h2 { font-size: 11.5pt; font-weight: 600; color: #1f4e79; margin-top: 14px; }"
    "p, li { margin-top: 3px; margin-bottom: 3px; }"
    "td, th { padding: 3px 8px 3px 0px; vertical-align: top; }"
    "th { text-align: left; font-weight: 600; }"
    "a { color: #1f5fbf; }"
    ".key { font-family: monospace; font-weight: 600; }";

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent) {
  InitHelpResources();
  setObjectName(QStringLiteral("helpWindow"));
  setWindowTitle(QString::fromLatin1(kTitle));
  setAccessibleName(QString::fromLatin1(kTitle));
  setModal(false);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  setSizeGripEnabled(true);

  auto* contentsButton = new QPushButton(tr("&Contents"), this);
  contentsButton->setObjectName(QStringLiteral("helpContents"));
  contentsButton->setAccessibleName(tr("Contents"));
  // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
  // one while the user is reading or following a link.
  contentsButton->setAutoDefault(false);
  backButton_ = new QPushButton(tr("&Back"), this);
  backButton_->setObjectName(QStringLiteral("helpBack"));
  backButton_->setAccessibleName(tr("Back"));
  backButton_->setAutoDefault(false);
  forwardButton_ = new QPushButton(tr("&Forward"), this);
  forwardButton_->setObjectName(QStringLiteral("helpForward"));
  forwardButton_->setAccessibleName(tr("Forward"));
  forwardButton_->setAutoDefault(false);
  auto* closeButton = new QPushButton(tr("Close"), this);
  closeButton->setObjectName(QStringLiteral("helpClose"));
  closeButton->setAccessibleName(tr("Close"));
  closeButton->setAutoDefault(false);

  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("helpBrowser"));
  browser_->setAccessibleName(tr("Help Text"));
  browser_->setOpenLinks(true);
  // The style sheet applies only to HTML loaded after it is set, so it must be in place before the
  // first page is shown.
  browser_->document()->setDefaultStyleSheet(QString::fromLatin1(kPageStyle));
  browser_->document()->setDocumentMargin(12);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(contentsButton);
  buttons->addWidget(backButton_);
  buttons->addWidget(forwardButton_);
  buttons->addStretch(1);
  buttons->addWidget(closeButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(browser_, 1);

  // Contents is loaded like any other topic, so it joins the browser's history and Back returns to
  // the page left.
  connect(contentsButton, &QPushButton::clicked, this,
          [this] { ShowTopic(window::kHelpContentsTopic); });
  connect(backButton_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(forwardButton_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
  connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
  // This runs for links, Back and Forward as well as ShowTopic, so the caption follows the page
  // however it was reached. A page without a title leaves the plain caption.
  connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
    const QString pageTitle = browser_->documentTitle();
    setWindowTitle(pageTitle.isEmpty()
                       ? QString::fromLatin1(kTitle)
                       : QString::fromLatin1(kTitle) + QStringLiteral(" - ") + pageTitle);
    UpdateButtons();
  });
  // The flag these signals carry is ignored, because UpdateButtons asks the browser for both
  // directions.
  connect(browser_, &QTextBrowser::backwardAvailable, this, [this] { UpdateButtons(); });
  connect(browser_, &QTextBrowser::forwardAvailable, this, [this] { UpdateButtons(); });

  resize(660, 600);
  UpdateButtons();
}

HelpWindow::~HelpWindow() = default;

void HelpWindow::ShowTopic(int topic) {
  const QUrl url = TopicUrl(topic);
  // A page already on show is not loaded again, but the view still returns to its top, since the
  // reader may have scrolled down.
  if (browser_->source() != url) browser_->setSource(url);
  browser_->verticalScrollBar()->setValue(0);
  // show() alone would leave a minimized window minimized.
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

// Read from the browser's source and not from the last ShowTopic call, so it stays right after the
// user follows a link.
int HelpWindow::currentTopic() const { return TopicOfUrl(browser_->source()); }

void HelpWindow::UpdateButtons() {
  backButton_->setEnabled(browser_->isBackwardAvailable());
  forwardButton_->setEnabled(browser_->isForwardAvailable());
}

bool HelpWindow::HasTopic(int topic) {
  // This is static and can run before any HelpWindow exists, so it cannot count on the constructor
  // having registered the pages.
  InitHelpResources();
  if (topic == window::kHelpContentsTopic) return true;
  return topic > 0 && QFile::exists(TopicPath(topic));
}

QUrl HelpWindow::TopicUrl(int topic) {
  // The contents topic needs its own test: HasTopic accepts it without looking for a file, and it
  // would otherwise get a topic page's path. A topic without a page also leads to the contents.
  if (topic == window::kHelpContentsTopic || !HasTopic(topic)) {
    return ResourceUrl(QString::fromLatin1(kContentsPath));
  }
  return ResourceUrl(TopicPath(topic));
}

// The reverse of TopicUrl: the path "/help/topic-148.html" gives 148. Only the path is matched, so
// an anchor after it makes no difference; any other page counts as the contents.
int HelpWindow::TopicOfUrl(const QUrl& url) {
  static const QRegularExpression kTopicPage(QStringLiteral("^/help/topic-(\\d+)\\.html$"));
  const QRegularExpressionMatch match = kTopicPage.match(url.path());
  return match.hasMatch() ? match.captured(1).toInt() : window::kHelpContentsTopic;
}

HelpWindow* HelpWindow::Show(QWidget* owner, int topic) {
  // The help window becomes a child of the owner's top-level window. Help opened from a modal
  // dialog therefore stays usable, as a modal dialog does not block its own children.
  QWidget* top = owner ? owner->window() : nullptr;
  HelpWindow* help = nullptr;
  if (top) {
    // Direct children only, so the help window of a dialog nested further down is not taken for
    // this window's own.
    help = top->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
    // When help is asked for from inside the help window, that window is reused instead of getting
    // a help window of its own.
    if (!help && qobject_cast<HelpWindow*>(top)) help = static_cast<HelpWindow*>(top);
  } else {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* candidate = qobject_cast<HelpWindow*>(widget);
      // Without an owner, only a help window that has no parent either will do; one with a parent
      // belongs to another window.
      if (candidate && !candidate->parentWidget()) help = candidate;
    }
  }
  if (!help) {
    help = new HelpWindow(top);
    // With no parent to delete it, the window has to delete itself on closing. One with a parent
    // is only hidden, keeps its history and is found again by the next call.
    if (!top) help->setAttribute(Qt::WA_DeleteOnClose);
  }
  help->ShowTopic(topic);
  return help;
}

}  // namespace vor
