// GridControl: the read-only list of rows that the list windows show their records in.
#pragma once

#include <QString>
#include <QTableWidget>
#include <vector>

class QEvent;
class QKeyEvent;

// A display list: the user selects one whole row at a time and can neither edit a cell nor sort.
// Rows and columns are numbered from 1 as the windows count them. The grid holds display text
// only; a window keeps its own table of row keys in row order and keeps it in step with
// AppendRow, InsertRow, RemoveRow and Clear. Operations with a row or column out of range do
// nothing (reads give 0 or the empty text).
//
// Every change suspends painting while it runs; a window that makes many changes in a row wraps
// them in a Batch so the grid is painted once at the end.
class GridControl : public QTableWidget {
  Q_OBJECT

 public:
  struct Column {
    QString heading;
    double widthInCharacters = 10;            // in average character widths of the grid's font
    Qt::Alignment alignment = Qt::AlignLeft;  // horizontal: left, right or centred
  };

  // Suspends painting for its lifetime; batches nest.
  class Batch {
   public:
    explicit Batch(GridControl& grid);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    GridControl& grid_;
  };

  explicit GridControl(QWidget* parent = nullptr);
  // controlId gives the object name ("c1404"); accessibleName is what a screen reader announces,
  // normally the title of the grid's group (a window may change it with setAccessibleName).
  GridControl(int controlId, const QString& accessibleName, QWidget* parent = nullptr);

  // Replaces the columns (and drops every row): one per entry, with its heading, width and
  // alignment of both heading and cells.
  void SetUpColumns(const std::vector<Column>& columns);

  // Drops every row; the columns stay.
  void Clear();

  // Adds a row at the end from texts separated by tab characters, one per column: missing texts
  // leave their cells empty, texts beyond the last column are dropped. Returns the new row's
  // number (1-based), or 0 when no columns are set up.
  int AppendRow(const QString& tabSeparatedTexts);

  // Inserts a row so that it becomes row `row` (1 to RowCount() + 1); the rows from there on move
  // down by one. The texts are as for AppendRow.
  void InsertRow(int row, const QString& tabSeparatedTexts);

  // Removes row `row`; the rows after it move up by one.
  void RemoveRow(int row);

  // Shows the text of one cell in red, or in the default colour again.
  void SetCellRed(int row, int column, bool red);
  bool CellIsRed(int row, int column) const;

  // The selected row (1-based), or 0 when no row is selected.
  int ActiveRow() const;
  // Selects row `row` and scrolls to it; 0 clears the selection.
  void SetActiveRow(int row);

  int RowCount() const { return rowCount(); }
  // Wide enough for every column and the scroll bar, high enough for ten rows: a window laid out
  // around the grid shows whole rows without scrolling sideways.
  QSize sizeHint() const override;
  int ColumnCount() const { return columnCount(); }

  // The text of a cell. The windows never read their rows back; this is for tests and for
  // accessibility clients.
  QString CellText(int row, int column) const;

 signals:
  // The user double-clicked a row or pressed Enter on the selected row: the window shows the
  // record's detail.
  void RowDoubleClicked(int row);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BeginBatch();
  void EndBatch();
  // Row height and column widths follow the font.
  void ApplyFontMetrics();
  void FillRow(int tableRow, const QString& tabSeparatedTexts);
  bool ValidCell(int row, int column) const;

  std::vector<Column> columns_;
  int batchDepth_ = 0;
};
