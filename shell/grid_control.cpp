// GridControl: a QTableWidget set up as a read-only, whole-row list.
#include "shell/grid_control.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStringList>
#include <QTableWidgetItem>
#include <algorithm>
#include <cmath>

namespace {

// Turns a QTableWidget into a display list and translates between the callers' row and column
// numbers, which start at 1, and the table's own, which start at 0. Rows arrive as tab-separated
// text that FillRow splits into one item per column, so SetUpColumns has to run before a row can
// be added. The stored columns also supply the alignment of new cells and the widths, which are
// worked out again when the font changes. Changes to the rows or columns run inside a Batch, and a
// shared depth counter turns painting back on when the outermost one ends.
constexpr QChar kColumnSeparator(u'\t');
// Room around a cell's text, so that a column of n characters shows n characters.
constexpr int kCellPadding = 4;
// Room above and below a row's text.
constexpr int kRowPadding = 6;

constexpr Qt::Alignment kHorizontalMask = Qt::AlignHorizontal_Mask;

// Keeps only the horizontal part of a column's alignment, so a vertical flag in it cannot clash
// with the centring added here.
Qt::Alignment CellAlignment(Qt::Alignment alignment) {
  return (alignment & kHorizontalMask) | Qt::AlignVCenter;
}

}  // namespace

// Holds just a reference, so the grid must outlive the batch. Ending in the destructor restores
// painting on early returns too.
GridControl::Batch::Batch(GridControl& grid) : grid_(grid) { grid_.BeginBatch(); }

GridControl::Batch::~Batch() { grid_.EndBatch(); }

GridControl::GridControl(QWidget* parent) : QTableWidget(parent) {
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setAlternatingRowColors(true);
  // Sorting would move rows without the window knowing, and its table of row keys, matched by row
  // number, would then point at other records.
  setSortingEnabled(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  // Tab leaves the grid for the window's buttons instead of walking its cells.
  setTabKeyNavigation(false);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // A heading is a label, not a button that selects or sorts a column.
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(false);
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) emit RowDoubleClicked(index.row() + 1);
  });
  // No columns exist yet, so this sets the row height alone; SetUpColumns calls it again for the
  // widths.
  ApplyFontMetrics();
}

GridControl::GridControl(int controlId, const QString& accessibleName, QWidget* parent)
    : GridControl(parent) {
  setObjectName(QStringLiteral("c%1").arg(controlId));
  setAccessibleName(accessibleName);
}

void GridControl::SetUpColumns(const std::vector<Column>& columns) {
  Batch batch(*this);
  columns_ = columns;
  // The old rows go first, so none survives with cells made for the former columns.
  setRowCount(0);
  setColumnCount(static_cast<int>(columns_.size()));
  for (int c = 0; c < columnCount(); ++c) {
    auto* heading = new QTableWidgetItem(columns_[c].heading);
    heading->setTextAlignment(CellAlignment(columns_[c].alignment));
    setHorizontalHeaderItem(c, heading);
  }
  ApplyFontMetrics();
}

void GridControl::Clear() {
  Batch batch(*this);
  clearSelection();
  setRowCount(0);
}

int GridControl::AppendRow(const QString& tabSeparatedTexts) {
  if (columnCount() == 0) return 0;
  Batch batch(*this);
  const int tableRow = rowCount();
  insertRow(tableRow);
  FillRow(tableRow, tabSeparatedTexts);
  // The old row count is the new row's index from 0: with 3 rows the new one has index 3 and is
  // reported as 4.
  return tableRow + 1;
}

void GridControl::InsertRow(int row, const QString& tabSeparatedTexts) {
  // One past the last row is allowed and appends: with 3 rows, row 4 becomes index 3.
  if (columnCount() == 0 || row < 1 || row > rowCount() + 1) return;
  Batch batch(*this);
  insertRow(row - 1);
  FillRow(row - 1, tabSeparatedTexts);
}

void GridControl::RemoveRow(int row) {
  if (row < 1 || row > rowCount()) return;
  Batch batch(*this);
  removeRow(row - 1);
}

void GridControl::SetCellRed(int row, int column, bool red) {
  if (!ValidCell(row, column)) return;
  QTableWidgetItem* cell = item(row - 1, column - 1);
  if (red) {
    cell->setForeground(QColor(Qt::red));
  } else {
    // An empty value, unlike an explicit black, lets the cell follow the palette again and makes
    // CellIsRed answer false.
    cell->setData(Qt::ForegroundRole, QVariant());
  }
}

bool GridControl::CellIsRed(int row, int column) const {
  if (!ValidCell(row, column)) return false;
  const QVariant colour = item(row - 1, column - 1)->data(Qt::ForegroundRole);
  // setForeground stores a brush, so the colour has to be read back through one.
  return colour.isValid() && colour.value<QBrush>().color() == QColor(Qt::red);
}

// Goes by the selection, not the table's current cell, which can remain after the selection has
// been cleared.
int GridControl::ActiveRow() const {
  if (selectionModel() == nullptr) return 0;
  const QModelIndexList rows = selectionModel()->selectedRows();
  return rows.isEmpty() ? 0 : rows.first().row() + 1;
}

void GridControl::SetActiveRow(int row) {
  if (row < 1 || row > rowCount()) {
    clearSelection();
    return;
  }
  selectRow(row - 1);
  scrollToItem(item(row - 1, 0));
}

QString GridControl::CellText(int row, int column) const {
  return ValidCell(row, column) ? item(row - 1, column - 1)->text() : QString();
}

void GridControl::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Enter on the numeric keypad carries the keypad modifier, so that one is ignored; combinations
  // such as Ctrl+Enter go to the base class.
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    if (const int row = ActiveRow(); row > 0) {
      emit RowDoubleClicked(row);
      event->accept();
      return;
    }
  }
  QTableWidget::keyPressEvent(event);
}

void GridControl::changeEvent(QEvent* event) {
  QTableWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) ApplyFontMetrics();
}

QSize GridControl::sizeHint() const {
  constexpr int kRowsShown = 10;
  int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < columnCount(); ++c) width += columnWidth(c);
  const int height = 2 * frameWidth() + horizontalHeader()->sizeHint().height() +
                     kRowsShown * verticalHeader()->defaultSectionSize();
  return QSize(width, height);
}

// Batches nest by counting: AppendRow inside a window's own batch takes the depth from 1 to 2 and
// back to 1, so painting stays off until the outer batch ends.
void GridControl::BeginBatch() {
  if (batchDepth_++ == 0) setUpdatesEnabled(false);
}

void GridControl::EndBatch() {
  if (--batchDepth_ == 0) setUpdatesEnabled(true);
}

void GridControl::ApplyFontMetrics() {
  const int rowHeight = fontMetrics().height() + kRowPadding;
  verticalHeader()->setMinimumSectionSize(rowHeight);
  verticalHeader()->setDefaultSectionSize(rowHeight);
  const int characterWidth = fontMetrics().averageCharWidth();
  for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
    // A negative width counts as 0. With an average character width of 7 pixels, 10 characters
    // give 70, plus 4 of padding on each side, so 78.
    const double width = std::max(0.0, columns_[c].widthInCharacters) * characterWidth;
    setColumnWidth(c, static_cast<int>(std::lround(width)) + 2 * kCellPadding);
  }
}

void GridControl::FillRow(int tableRow, const QString& tabSeparatedTexts) {
  const QStringList texts = tabSeparatedTexts.split(kColumnSeparator);
  for (int c = 0; c < columnCount(); ++c) {
    // Every column gets an item, even when its text is missing: "a", tab, "b" in three columns
    // gives "a", "b" and an empty cell. SetCellRed and CellText need the item to exist.
    auto* cell = new QTableWidgetItem(c < texts.size() ? texts[c] : QString());
    cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    cell->setTextAlignment(CellAlignment(columns_[c].alignment));
    setItem(tableRow, c, cell);
  }
}

// The range is tested before the item is looked up. The null test covers a cell without an item,
// as in a row that has been inserted but not yet filled.
bool GridControl::ValidCell(int row, int column) const {
  return row >= 1 && row <= rowCount() && column >= 1 && column <= columnCount() &&
         item(row - 1, column - 1) != nullptr;
}
