// The report preview window: pages, zoom, print, save as PDF or CSV.
#include "preview_window.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

namespace vor::rpe {
namespace {

// Shows a report table page by page in its own window and sends the same table to a printer, a PDF
// file or a CSV file. The constructor plans the pages once and builds the controls; the page and
// zoom controls then go through showPage and setZoom, which bring the request into range, store it
// and call refresh to redraw. Printing and saving work from the table alone, so the page and zoom
// on screen do not affect them.
constexpr double kZooms[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0};
constexpr QSize kDefaultSize(900, 1000);
// Both start zooms have to be entries of kZooms: the constructor looks zoom_ up in the zoom box,
// and a value missing there would leave the box with nothing selected.
constexpr double kPortraitZoom = 1.25;
constexpr double kLandscapeZoom = 1.0;

}  // namespace

// Members are initialised in the order the class declares them, so table_ has to stay declared
// before plan_ and zoom_, which read it after the parameter has been moved from.
PreviewWindow::PreviewWindow(ReportTable table, const QString& title, const QRect& placement)
    : QWidget(nullptr, Qt::Window),
      table_(std::move(table)),
      plan_(PlanPages(table_)),
      // The whole width of the page in the default window, portrait or landscape.
      zoom_(table_.landscape ? kLandscapeZoom : kPortraitZoom) {
  // Closing deletes the object, so it has to be created with new, and a plain pointer to it must
  // not be used after the close.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(title);
  setAccessibleName(title);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QToolBar(this);
  const auto action = [&](const char* name, const QString& text, const char* icon,
                          const QKeySequence& key) {
    QAction* made = bar->addAction(QIcon::fromTheme(QString::fromLatin1(icon)), text);
    made->setObjectName(QString::fromLatin1(name));
    made->setShortcut(key);
    return made;
  };
  first_ =
      action(kPreviewFirst, tr("First Page"), "go-first", QKeySequence(Qt::CTRL | Qt::Key_Home));
  previous_ =
      action(kPreviewPrevious, tr("Previous Page"), "go-previous", QKeySequence(Qt::Key_PageUp));
  next_ = action(kPreviewNext, tr("Next Page"), "go-next", QKeySequence(Qt::Key_PageDown));
  last_ = action(kPreviewLast, tr("Last Page"), "go-last", QKeySequence(Qt::CTRL | Qt::Key_End));
  pageText_ = new QLabel(bar);
  pageText_->setObjectName(QString::fromLatin1(kPreviewPageText));
  pageText_->setContentsMargins(8, 0, 8, 0);
  bar->addWidget(pageText_);
  bar->addSeparator();
  zoomBox_ = new QComboBox(bar);
  zoomBox_->setObjectName(QString::fromLatin1(kPreviewZoom));
  zoomBox_->setAccessibleName(tr("Zoom"));
  // The factor itself is the item data, so lookups work with 1.25 while the user reads 125%.
  for (const double zoom : kZooms)
    zoomBox_->addItem(QStringLiteral("%1%").arg(qRound(zoom * 100)), zoom);
  // Set before the signal is connected below; otherwise this would run setZoom and refresh while
  // pageImage_ is still null.
  zoomBox_->setCurrentIndex(zoomBox_->findData(zoom_));
  bar->addWidget(zoomBox_);
  bar->addSeparator();
  QAction* print = action(kPreviewPrint, tr("Print..."), "document-print", QKeySequence::Print);
  QAction* pdf =
      action(kPreviewSavePdf, tr("Save as PDF..."), "document-save-as", QKeySequence::Save);
  QAction* csv = action(kPreviewSaveCsv, tr("Save as CSV..."), "text-csv", QKeySequence());
  QAction* close = action(kPreviewClose, tr("Close"), "window-close", QKeySequence::Close);
  layout->addWidget(bar);
  scroll_ = new QScrollArea(this);
  scroll_->setAlignment(Qt::AlignHCenter);
  scroll_->setBackgroundRole(QPalette::Dark);
  pageImage_ = new QLabel(scroll_);
  pageImage_->setAccessibleName(tr("Report page"));
  scroll_->setWidget(pageImage_);
  layout->addWidget(scroll_);

  connect(first_, &QAction::triggered, this, [this] { showPage(0); });
  connect(previous_, &QAction::triggered, this, [this] { showPage(page_ - 1); });
  connect(next_, &QAction::triggered, this, [this] { showPage(page_ + 1); });
  connect(last_, &QAction::triggered, this, [this] { showPage(pageCount() - 1); });
  connect(zoomBox_, &QComboBox::currentIndexChanged, this,
          [this](int index) { setZoom(zoomBox_->itemData(index).toDouble()); });
  connect(print, &QAction::triggered, this, [this] { printWithDialog(); });
  connect(pdf, &QAction::triggered, this, [this] { saveWithDialog(true); });
  connect(csv, &QAction::triggered, this, [this] { saveWithDialog(false); });
  connect(close, &QAction::triggered, this, &QWidget::close);

  if (placement.isNull()) {
    resize(kDefaultSize);
  } else {
    setGeometry(placement);
  }
  // Has to come last, as refresh writes to the labels and actions made above.
  refresh();
}

int PreviewWindow::pageCount() const { return static_cast<int>(plan_.pages.size()); }

void PreviewWindow::showPage(int page) {
  // The previous and next actions pass page_ - 1 and page_ + 1 unchecked and rely on this limit.
  // It needs a plan of at least one page, as std::clamp wants an upper bound not below the lower.
  page_ = std::clamp(page, 0, pageCount() - 1);
  refresh();
}

void PreviewWindow::setZoom(double zoom) {
  // The limits are the first and last entries of kZooms, so the list has to stay ascending: 5.0
  // becomes 3.0.
  zoom_ = std::clamp(zoom, kZooms[0], kZooms[std::size(kZooms) - 1]);
  const int index = zoomBox_->findData(zoom_);
  // Changing the index calls setZoom again through the signal; that inner call finds the index
  // already equal, which ends the recursion. A zoom not in the list leaves the box as it is.
  if (index >= 0 && index != zoomBox_->currentIndex()) zoomBox_->setCurrentIndex(index);
  refresh();
}

QString PreviewWindow::savePdf(const QString& path) const { return WritePdf(table_, path); }

QString PreviewWindow::saveCsv(const QString& path) const { return WriteCsv(table_, path); }

void PreviewWindow::printWithDialog() {
  QPrinter printer(QPrinter::HighResolution);
  // The dialog stores the user's choices in this printer object, which PrintReport then prints
  // with.
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(tr("Print %1").arg(windowTitle()));
  if (dialog.exec() != QDialog::Accepted) return;
  const QString error = PrintReport(table_, &printer);
  if (!error.isEmpty()) QMessageBox::warning(this, windowTitle(), error);
}

void PreviewWindow::saveWithDialog(bool pdf) {
  const QString path = QFileDialog::getSaveFileName(
      this, pdf ? tr("Save Report as PDF") : tr("Save Report as CSV"), QString(),
      pdf ? tr("PDF files (*.pdf)") : tr("CSV files (*.csv)"));
  // The path is empty when the user cancels, which is no error and gets no message.
  if (path.isEmpty()) return;
  const QString error = pdf ? savePdf(path) : saveCsv(path);
  if (!error.isEmpty()) QMessageBox::warning(this, windowTitle(), error);
}

void PreviewWindow::refresh() {
  pageImage_->setPixmap(QPixmap::fromImage(PageImage(table_, plan_, page_, zoom_)));
  // The scroll area leaves its widget's size alone by default, so the label has to take on the new
  // pixmap's size or a zoomed page would be cut off.
  pageImage_->adjustSize();
  pageText_->setText(tr("Page %1 of %2").arg(page_ + 1).arg(pageCount()));
  first_->setEnabled(page_ > 0);
  previous_->setEnabled(page_ > 0);
  // page_ counts from 0: on the last of 3 pages it is 2, and 2 + 1 < 3 fails, so next and last are
  // disabled.
  next_->setEnabled(page_ + 1 < pageCount());
  last_->setEnabled(page_ + 1 < pageCount());
}

}  // namespace vor::rpe
