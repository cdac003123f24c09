// preview_window.h: the report preview, a top-level window that pages through a built report,
// zooms, prints it and saves it as PDF or CSV.
#ifndef ORVANA_REPORTENGINE_PREVIEW_WINDOW_H
#define ORVANA_REPORTENGINE_PREVIEW_WINDOW_H

#include <QWidget>

#include "report_builder.h"
#include "report_render.h"

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;

namespace vor::rpe {

// Object names of the controls, for tests and accessibility clients.
inline constexpr char kPreviewFirst[] = "previewFirst";
inline constexpr char kPreviewPrevious[] = "previewPrevious";
inline constexpr char kPreviewNext[] = "previewNext";
inline constexpr char kPreviewLast[] = "previewLast";
inline constexpr char kPreviewZoom[] = "previewZoom";
inline constexpr char kPreviewPageText[] = "previewPage";
inline constexpr char kPreviewPrint[] = "previewPrint";
inline constexpr char kPreviewSavePdf[] = "previewSavePdf";
inline constexpr char kPreviewSaveCsv[] = "previewSaveCsv";
inline constexpr char kPreviewClose[] = "previewClose";

class PreviewWindow : public QWidget {
  Q_OBJECT

 public:
  // A window without parent titled title, deleted when closed. placement null: the default size
  // and place.
  PreviewWindow(ReportTable table, const QString& title, const QRect& placement);

  int pageCount() const;
  int currentPage() const { return page_; }  // from 0
  double zoom() const { return zoom_; }
  const ReportTable& table() const { return table_; }

  void showPage(int page);  // kept within the pages
  void setZoom(double zoom);

  // Save without a dialog; empty on success, else why not.
  QString savePdf(const QString& path) const;
  QString saveCsv(const QString& path) const;

 private:
  void printWithDialog();
  void saveWithDialog(bool pdf);
  void refresh();

  ReportTable table_;
  PagePlan plan_;
  int page_ = 0;
  double zoom_;
  QLabel* pageImage_ = nullptr;
  QLabel* pageText_ = nullptr;
  QComboBox* zoomBox_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QAction* first_ = nullptr;
  QAction* previous_ = nullptr;
  QAction* next_ = nullptr;
  QAction* last_ = nullptr;
};

}  // namespace vor::rpe

#endif  // ORVANA_REPORTENGINE_PREVIEW_WINDOW_H
