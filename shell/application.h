// VorApplication: the program's start-up, from the settings to the first window, and what the
// program keeps for its whole run (the document, the main frame, the texts every window shares).
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "shell/document.h"
#include "shell/first_start.h"
#include "shell/main_frame.h"
#include "shell/sign_on.h"

class QWidget;

// The texts loaded once at start-up, each cut to the length its fields allow.
struct ApplicationTexts {
  QString yes;         // 9100 "Yes", at most 4 characters
  QString no;          // 9101 "No", at most 4
  QString bank;        // 9102 "Bank", at most 9: "Bank 3" check keys
  QString cash;        // 9103 "Cash", at most 9: the check key of a cash payment
  QString noCategory;  // 9104 "No Category", at most 30: the category that posts nowhere
};

// The five texts from the string table, each falling back to its literal when missing.
ApplicationTexts LoadApplicationTexts();

// Whether the statistical totals of a new month are still to be rolled. lastRoll is the
// zero-based month of the last roll (0 = January), month today's month (1 to 12). Due in January
// unless the last roll was made in January; in any other month, when the month is later in the
// year than that of the last roll. So a roll made in December is asked for again in January but,
// when January went without one, not in February.
bool RollIsDue(int lastRoll, int month);

// The roll reminder of start-up: when RollIsDue for the setting "LastRoll" (default 0) and today's
// month, asks a user allowed to update user security whether to roll now (9468 and 9469, Yes and
// No; declining is followed by the warning 9470), and warns any other user (9468 and 9470). True
// when the totals are to be rolled now: every answer but No.
bool RunRollReminder(const CVorDoc& document, QWidget* owner);

// The template of the window a user's initialWindow opens after sign-on (0 category information,
// 1 company information, 2 bank account information, 3 check register, 4 user security, 5 enter
// a bill, 6 pay bills); 0 for any other value.
int InitialWindowTemplate(int initialWindow);

class VorApplication : public QObject {
  Q_OBJECT

 public:
  struct Options {
    // The About box at start-up (also off when the setting "ShowAbout" is 0).
    bool showAbout = true;
    // The Fusion style and its palette for the whole application.
    bool applyStyle = true;
    // The writers the first start offers when no data file is there (see OfferFirstStart).
    DataSetWriters writers;
  };

  // catalog: the windows and dialogs the frame can open. help shows a help topic (may be empty).
  explicit VorApplication(WindowCatalog catalog, Options options, HelpHandler help = {});
  explicit VorApplication(WindowCatalog catalog) : VorApplication(std::move(catalog), Options{}) {}
  ~VorApplication() override;
  VorApplication(const VorApplication&) = delete;
  VorApplication& operator=(const VorApplication&) = delete;

  // Runs the start-up, in this order: the texts and the settings path (the current directory's
  // VOR0300.INI); the store's boxes through the presenter; the style; when none of the eight data
  // files is there, the first-start dialog (a new data set or the demonstration set written by its
  // writer, or quit, which writes nothing and ends start-up with false); the store and the eight
  // files (a single missing file has the store's create question); the maximized main frame; the
  // About box; the sign-on; and, when somebody signed on, the roll reminder (and the roll dialog
  // 4200 when it is to run now) and the user's initial window. False when the files could not be
  // opened: the store has said why, nothing more is shown, no frame exists and the store is stopped
  // again. Runs once; a second call returns false.
  bool Start();

  // True when Start ended because the user chose to quit at the first start: nothing went wrong.
  bool quitAtFirstStart() const { return quitAtFirstStart_; }

  CVorDoc& document() { return document_; }
  // The main frame after a successful Start, else null. It closes the files when it closes.
  CMainFrame* mainFrame() const { return frame_.data(); }
  const ApplicationTexts& texts() const { return texts_; }

 private:
  void SignOnAgain();

  WindowCatalog catalog_;
  Options options_;
  HelpHandler help_;
  ApplicationTexts texts_;
  bool started_ = false;
  bool quitAtFirstStart_ = false;
  CVorDoc document_;
  QPointer<CMainFrame> frame_;
};
