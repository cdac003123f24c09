// What the window benchmarks share: a presenter and a store hook that answer every box at once and
// print the first few, counting them so a run can fail when any was shown.
#ifndef ORVANA_BENCH_WINDOW_BENCH_SUPPORT_H
#define ORVANA_BENCH_WINDOW_BENCH_SUPPORT_H

#include <cstdint>
#include <cstdio>

#include <QMessageLogContext>
#include <QString>

#include "shell/presenter.h"

namespace benchsupport {

inline constexpr int kMaxBoxesPrinted = 5;

// How many boxes the run has shown; a window benchmark fails when it is not 0 at the end.
inline int g_boxes = 0;

// A bench has no one to answer a box: each is printed and answered with its first button.
class PrintingPresenter : public vor::Presenter {
 public:
  int Show(const vor::MessageRequest& request) override {
    if (++g_boxes <= kMaxBoxesPrinted) {
      std::printf("BOX %d: %s | %s\n", request.textNumber, request.caption.toUtf8().constData(),
                  request.text.toUtf8().constData());
    }
    return vor::FirstButtonAnswer(request.buttons);
  }
};

// The store's questions (creating the files of a new data set) are answered OK; its error boxes
// are printed and counted.
inline int16_t PrintStoreBox(int16_t kind, const char* caption, const char* text) {
  if (kind == 1) return 1;
  if (++g_boxes <= kMaxBoxesPrinted) {
    std::printf("STORE BOX: %s | %s\n", caption ? caption : "", text ? text : "");
  }
  return 1;
}

// The offscreen platform warns once per window that it keeps no size hints: noise in the figures.
// Every other message is printed.
inline void QuietHandler(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
  if (message.contains(QLatin1String("propagateSizeHints"))) return;
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace benchsupport

#endif  // ORVANA_BENCH_WINDOW_BENCH_SUPPORT_H
