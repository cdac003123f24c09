// The help window: the help pages compiled into the program, shown by topic number.
#ifndef ORVANA_SHELL_HELP_WINDOW_H
#define ORVANA_SHELL_HELP_WINDOW_H

#include <QDialog>
#include <QUrl>

class QPushButton;
class QTextBrowser;

namespace vor {

// A non-modal window (object name "helpWindow") with a browser over the pages of resources/help.
// Topics are numbered as the windows number them: 100 plus a window's template number / 100
// (vor::window::HelpTopic); vor::window::kHelpContentsTopic is the contents page.
class HelpWindow : public QDialog {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent = nullptr);
  ~HelpWindow() override;

  // Shows the page of the topic, or the contents when the topic has no page, and brings the window
  // to the front.
  void ShowTopic(int topic);

  // The topic of the page shown now (after link clicks too); kHelpContentsTopic for the contents.
  int currentTopic() const;
  QTextBrowser* browser() const { return browser_; }

  // Whether a page exists for the topic (the contents always exists).
  static bool HasTopic(int topic);
  // The page of a topic; the contents' page when the topic has none.
  static QUrl TopicUrl(int topic);
  // The topic of a help page's address; kHelpContentsTopic for the contents and for any address
  // that is not a topic page.
  static int TopicOfUrl(const QUrl& url);

  // Shows the topic in the help window of owner's window, making that window on first use. A
  // modal dialog gets a help window of its own, since the one of the main window is blocked while
  // the dialog runs. With a null owner the one help window without owner is used, made on first
  // use to delete itself when closed. Returns the help window shown.
  static HelpWindow* Show(QWidget* owner, int topic);

 private:
  void UpdateButtons();

  QTextBrowser* browser_ = nullptr;
  QPushButton* backButton_ = nullptr;
  QPushButton* forwardButton_ = nullptr;
};

}  // namespace vor

#endif  // ORVANA_SHELL_HELP_WINDOW_H
