// Tests of the help window: pages by topic, the contents, links, one window per owner.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextBrowser>
#include <memory>

#include "resources/command_ids.h"
#include "shell/help_window.h"

namespace {

using vor::HelpWindow;

// The topics that have pages of their own, with their titles.
struct Topic {
  // The number also appears in the page's file name: topic 142 is topic-142.html.
  int number;
  // Has to match the page exactly: the tests compare it with the document title, with the
  // beginning of the page's text and with the end of the window title.
  const char* title;
};
// Kept in step with the pages by hand. A new page needs an entry here and a link on the contents
// page, since the link test compares the two as sets. The numbers have gaps, for instance 127 to
// 129, and the fallback test uses 129 as a number without a page.
constexpr Topic kTopics[] = {
    {100, "The Main Window"},
    {101, "Category Information"},
    {102, "Category Statistics"},
    {103, "Company Information"},
    {104, "Company Special Options"},
    {105, "Company Statistics"},
    {106, "Bank Account Information"},
    {107, "Bank Account Statistics"},
    {108, "Reconcile Bank Account"},
    {109, "Reconcile Uncleared Items"},
    {110, "Enter a Bill"},
    {111, "Enter a Bill - Split Categories"},
    {112, "Enter a Bill - Already Paid"},
    {113, "Enter a Bill - Dispute Bill"},
    {114, "Display Bills by Company"},
    {115, "Display Bills - Show Detail"},
    {116, "Display Bills - Show Categories"},
    {117, "Display Payments by Company"},
    {118, "Display Payments - Show Detail"},
    {119, "Display Payments - Show Categories"},
    {120, "Pay Bills"},
    {121, "Select Bills To Pay"},
    {122, "Select Bills To Pay - Show Details"},
    {123, "Select Bills To Pay - Show Categories"},
    {124, "Print Checks"},
    {125, "Check Form Setup"},
    {126, "Check Form Fields"},
    {130, "Display Check Register"},
    {131, "Display Check Register - Show Detail"},
    {132, "Display Check Register - Show Categories"},
    {133, "Enter a Check"},
    {134, "Enter a Withdrawal"},
    {135, "Enter a Deposit"},
    {136, "Enter Split Categories"},
    {137, "Check Register - Correct Detail"},
    {140, "User Security Information"},
    {141, "Run Reports"},
    {142, "Roll Statistical Totals"},
    {143, "Clear History File"},
    {144, "Report Definition"},
    {145, "Summarize Categories"},
    {146, "Signing On"},
    {147, "Report Layouts"},
    {148, "Starting Without Data"},
};

// Reads a page straight from the program's resources: a path such as "/x/y.html" is opened as
// ":/x/y.html". A fragment after '#' is not part of path(), so a link into a page still finds it.
// A page that cannot be opened gives an empty string, which the link test takes as a broken link.
QString PageText(const QUrl& url) {
  QFile page(QLatin1Char(':') + url.path());
  if (!page.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(page.readAll());
}

// Returns the targets as they are written in the page, in order and with duplicates. They are
// relative, so callers resolve them against the URL of the page they came from. Only href values
// in double quotes are found.
QStringList Links(const QString& html) {
  static const QRegularExpression kHref(QStringLiteral("href=\"([^\"]+)\""));
  QStringList links;
  for (const QRegularExpressionMatch& match : kHref.globalMatch(html)) links << match.captured(1);
  return links;
}

}  // namespace

// Most tests use a HelpWindow of their own on the stack and drive it through ShowTopic() or its
// browser. The owner test goes through the static Show(), which finds or creates the right window,
// and the link test needs no window at all, as it reads the pages from the resources.
class HelpWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup();
  void everyWrittenTopicShowsItsOwnPage_data();
  void everyWrittenTopicShowsItsOwnPage();
  void topicsWithoutAPageShowTheContents_data();
  void topicsWithoutAPageShowTheContents();
  void contentsLinksEveryPageAndNoLinkIsBroken();
  void followingALinkChangesTheTopicAndBackReturns();
  void eachOwningWindowHasOneHelpWindow();
  void controlsHaveAccessibleNames();
};

void HelpWindowTest::cleanup() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    // Hidden windows are accepted here; one that is still visible fails the test and is named by
    // its object name.
    QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName() + " is still open"));
  }
}

void HelpWindowTest::everyWrittenTopicShowsItsOwnPage_data() {
  QTest::addColumn<int>("topic");
  QTest::addColumn<QString>("title");
  // The title doubles as the name of the data row, so a failure names the page concerned.
  for (const Topic& topic : kTopics) {
    QTest::newRow(topic.title) << topic.number << QString::fromLatin1(topic.title);
  }
  // The windows' own numbering leads to the same pages.
  QTest::newRow("category information window")
      << vor::window::HelpTopic(vor::window::kCategoryInformation)
      << QStringLiteral("Category Information");
  // These rows go from a window's number through HelpTopic() to the page, so a shift in that
  // mapping fails here even when all pages are right.
  QTest::newRow("sign-on dialog") << vor::window::HelpTopic(vor::window::kSignOn)
                                  << QStringLiteral("Signing On");
}

void HelpWindowTest::everyWrittenTopicShowsItsOwnPage() {
  QFETCH(int, topic);
  QFETCH(QString, title);
  HelpWindow help;
  QVERIFY(HelpWindow::HasTopic(topic));
  help.ShowTopic(topic);
  QVERIFY(help.isVisible());
  QCOMPARE(help.currentTopic(), topic);
  QCOMPARE(help.browser()->documentTitle(), title);
  // Title and text are checked separately, because the document title comes from the page's head
  // and the heading from its body.
  QVERIFY(help.browser()->toPlainText().startsWith(title));
  QCOMPARE(help.windowTitle(), QStringLiteral("The Orvana Help - ") + title);
  help.close();
}

// Covers the contents topic itself and numbers that have no page: in a gap, far above the range
// and below zero.
void HelpWindowTest::topicsWithoutAPageShowTheContents_data() {
  QTest::addColumn<int>("topic");
  QTest::newRow("contents") << vor::window::kHelpContentsTopic;
  QTest::newRow("a number between the pages") << 129;
  QTest::newRow("unknown number") << 999;
  QTest::newRow("negative number") << -5;
}

void HelpWindowTest::topicsWithoutAPageShowTheContents() {
  QFETCH(int, topic);
  HelpWindow help;
  help.ShowTopic(topic);
  // The window reports the contents topic and not the number it was asked for, so currentTopic()
  // names the page that is really shown.
  QCOMPARE(help.currentTopic(), vor::window::kHelpContentsTopic);
  QCOMPARE(help.browser()->documentTitle(), QStringLiteral("Contents"));
  // The fallback is already made in TopicUrl(), so code that uses the URL without a window gets
  // the contents page too.
  QCOMPARE(HelpWindow::TopicUrl(topic), HelpWindow::TopicUrl(vor::window::kHelpContentsTopic));
  help.close();
}

void HelpWindowTest::contentsLinksEveryPageAndNoLinkIsBroken() {
  const QUrl contents = HelpWindow::TopicUrl(vor::window::kHelpContentsTopic);
  QSet<int> linked;
  for (const QString& link : Links(PageText(contents))) {
    // The link is resolved against the contents page first, because TopicOfUrl() is given a
    // complete URL.
    linked.insert(HelpWindow::TopicOfUrl(contents.resolved(QUrl(link))));
  }
  QSet<int> written;
  for (const Topic& topic : kTopics) written.insert(topic.number);
  // Comparing the sets catches both mistakes: a listed page without a link, and a link to a page
  // that is not listed.
  QCOMPARE(linked, written);

  for (const Topic& topic : kTopics) {
    const QUrl page = HelpWindow::TopicUrl(topic.number);
    const QStringList links = Links(PageText(page));
    // From each topic page there must be a way back to the contents.
    QVERIFY2(links.contains(QStringLiteral("contents.html")), topic.title);
    for (const QString& link : links) {
      const QUrl target = page.resolved(QUrl(link));
      // An empty text stands for a page that could not be read. The message gives the page's title
      // and the link, for example "Pay Bills -> " and the target.
      QVERIFY2(!PageText(target).isEmpty(),
               qPrintable(QString::fromLatin1(topic.title) + QStringLiteral(" -> ") + link));
    }
  }
}

void HelpWindowTest::followingALinkChangesTheTopicAndBackReturns() {
  HelpWindow help;
  help.ShowTopic(vor::window::kHelpContentsTopic);
  auto* back = help.findChild<QAbstractButton*>(QStringLiteral("helpBack"));
  auto* contentsButton = help.findChild<QAbstractButton*>(QStringLiteral("helpContents"));
  QVERIFY(back != nullptr && contentsButton != nullptr);
  // Nothing has been visited before the first page, so there is nothing to go back to.
  QVERIFY(!back->isEnabled());

  // Setting the browser's source stands in for a click on a link. ShowTopic() is not involved, so
  // currentTopic() must follow the browser itself.
  help.browser()->setSource(help.browser()->source().resolved(QUrl("topic-142.html")));
  QCOMPARE(help.currentTopic(), 142);
  QVERIFY(back->isEnabled());
  back->click();
  QCOMPARE(help.currentTopic(), vor::window::kHelpContentsTopic);

  // Starts from another topic so that the contents button has something to change.
  help.ShowTopic(146);
  contentsButton->click();
  QCOMPARE(help.currentTopic(), vor::window::kHelpContentsTopic);
  help.close();
}

void HelpWindowTest::eachOwningWindowHasOneHelpWindow() {
  QWidget frame;
  auto* inner = new QWidget(&frame);
  frame.show();
  HelpWindow* first = HelpWindow::Show(&frame, 101);
  // The inner widget lies inside the frame, so asking from it must reuse the frame's help window
  // and switch that one to topic 103, not open a second.
  HelpWindow* again = HelpWindow::Show(inner, 103);
  QCOMPARE(again, first);
  QCOMPARE(first->parentWidget(), &frame);
  QCOMPARE(first->currentTopic(), 103);

  // A modal dialog's help must stay usable while the dialog blocks the rest.
  QDialog dialog(&frame);
  dialog.setModal(true);
  dialog.show();
  HelpWindow* dialogHelp = HelpWindow::Show(&dialog, 146);
  // The dialog gets a help window of its own as its child. Qt lets the children of a modal dialog
  // take input while it blocks the frame and the frame's help window.
  QVERIFY(dialogHelp != first);
  QCOMPARE(dialogHelp->parentWidget(), &dialog);
  QVERIFY(dialogHelp->isVisible());

  // Asked from the help window itself, it shows the topic there.
  QCOMPARE(HelpWindow::Show(first->browser(), 102), first);
  QCOMPARE(first->currentTopic(), 102);

  // Without an owner, one help window of its own, gone when closed.
  QPointer<HelpWindow> free = HelpWindow::Show(nullptr, 100);
  QVERIFY(free != nullptr && free->parentWidget() == nullptr);
  QCOMPARE(HelpWindow::Show(nullptr, 101), free.data());
  free->close();
  // The window may be deleted later by the event loop and not within close(), so the test waits
  // for the QPointer to become null.
  QTRY_VERIFY(free.isNull());

  // The dialog and the frame are closed so that cleanup() finds no visible window. Both are on the
  // stack, and the dialog, declared later, is destroyed before its parent.
  dialog.close();
  frame.close();
}

void HelpWindowTest::controlsHaveAccessibleNames() {
  HelpWindow help;
  help.ShowTopic(100);
  QStringList unnamed;
  for (QWidget* control : help.findChildren<QWidget*>()) {
    // Limits the check to buttons and the text browser, since findChildren() also returns inner
    // parts such as viewports and scroll bars.
    const bool isControl = qobject_cast<QAbstractButton*>(control) != nullptr ||
                           qobject_cast<QTextBrowser*>(control) != nullptr;
    if (isControl && control->accessibleName().isEmpty()) unnamed << control->objectName();
  }
  // Comparing the whole list makes a failure show the object name of a control without an
  // accessible name.
  QCOMPARE(unnamed, QStringList());
  QVERIFY(!help.accessibleName().isEmpty());
  help.close();
}

QTEST_MAIN(HelpWindowTest)
#include "help_window_gui_test.moc"
