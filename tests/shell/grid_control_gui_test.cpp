// The grid of the list windows: columns, rows that keep their positions, red cells, the selected
// row and the detail signal.
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "modal_helper.h"
#include "shell/grid_control.h"

namespace {

// The columns of a bill list: a date, an amount, a type.
std::vector<GridControl::Column> BillColumns() {
  // Each entry is a heading, a width in characters and an alignment. The three widths and the
  // three alignments all differ, so a test notices when columns are mixed up.
  return {{QStringLiteral("Date Due"), 10, Qt::AlignLeft},
          {QStringLiteral("Amount Due"), 14, Qt::AlignRight},
          {QStringLiteral("Type"), 5, Qt::AlignHCenter}};
}

// The first column of every row, top to bottom, joined with '|': enough to see positions.
QString FirstColumn(const GridControl& grid) {
  // The grid's own methods count rows from 1, so the loop runs up to and including RowCount().
  // Rows A, X and B give "A|X|B", and an empty grid gives an empty string.
  QStringList texts;
  for (int row = 1; row <= grid.RowCount(); ++row) texts.append(grid.CellText(row, 1));
  return texts.join(u'|');
}

// A grid with the bill columns and rows A, B and C, shown so that it can be clicked.
std::unique_ptr<GridControl> ShownGridWithRows() {
  // The columns are set up before the rows are added, because AppendRow() adds nothing to a grid
  // without columns. The size leaves free space under the three rows, which the double-click test
  // needs. show() merely starts the display, so callers wait for the window to be exposed before
  // they click.
  auto grid = std::make_unique<GridControl>(1404, QStringLiteral("Bills"));
  grid->SetUpColumns(BillColumns());
  grid->AppendRow(QStringLiteral("A\t1.00\tReg"));
  grid->AppendRow(QStringLiteral("B\t2.00\tMan"));
  grid->AppendRow(QStringLiteral("C\t3.00\tDep"));
  grid->resize(400, 300);
  grid->show();
  return grid;
}

// Converts from the grid's numbering to the model's: row 2, column 2 is index (1, 1). visualRect()
// answers in viewport coordinates, so the point has to be used with grid.viewport() and not with
// the grid itself.
QPoint CellCentre(const GridControl& grid, int row, int column) {
  return grid.visualRect(grid.model()->index(row - 1, column - 1)).center();
}

// What a mouse sends for a double-click: press, release, double-click, release. (QTest's own
// mouseDClick sends the double-click event alone.)
void DoubleClick(QWidget* widget, QPoint at) {
  QTest::mouseClick(widget, Qt::LeftButton, {}, at);
  QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
  QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

// An alignment may also carry a vertical part. Masking it off lets AlignLeft combined with
// AlignVCenter compare equal to plain AlignLeft.
Qt::Alignment Horizontal(const QVariant& alignment) {
  return Qt::Alignment(alignment.toInt()) & Qt::AlignHorizontal_Mask;
}

}  // namespace

// Two numberings meet in these tests. The grid's own methods, such as CellText(), SetCellRed() and
// ActiveRow(), count from 1 and use 0 for no row, while the inherited table methods, such as
// item() and columnWidth(), count from 0. Cell (2, 3) is therefore item(1, 2). Tests without mouse
// or keyboard use a grid that is not shown.
class GridControlTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs after the test function has returned, when its local grid is already destroyed, so a
  // window found here was left behind by something else.
  void cleanup() {
    const QStringList open = vortest::VisibleTopLevelWindows();
    QVERIFY2(open.isEmpty(), qPrintable(open.join(QStringLiteral(", "))));
  }

  // Alignment is given once per column and has to reach both the heading and the cells of rows
  // added later.
  void SetUpColumnsGivesHeadingsAndAlignment() {
    GridControl grid;
    grid.SetUpColumns(BillColumns());
    QCOMPARE(grid.ColumnCount(), 3);
    const Qt::Alignment expected[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    for (int c = 0; c < 3; ++c) {
      const QTableWidgetItem* heading = grid.horizontalHeaderItem(c);
      // Checked before use, because horizontalHeaderItem() returns null for a column without a
      // heading item.
      QVERIFY(heading);
      QCOMPARE(heading->text(), BillColumns()[c].heading);
      QCOMPARE(Horizontal(heading->data(Qt::TextAlignmentRole)), expected[c]);
    }
    grid.AppendRow(QStringLiteral("07/04/1993\t1,234.56\tReg"));
    for (int c = 0; c < 3; ++c) {
      QCOMPARE(Horizontal(grid.item(0, c)->data(Qt::TextAlignmentRole)), expected[c]);
    }
  }

  // Exact widths depend on the font of the machine, so the test checks lower bounds and the order
  // instead: 14 characters are wider than 10, and 10 wider than 5.
  void ColumnWidthsFollowTheirCharacterCounts() {
    GridControl grid;
    grid.SetUpColumns(BillColumns());
    const int character = grid.fontMetrics().averageCharWidth();
    QVERIFY(grid.columnWidth(0) >= 10 * character);
    QVERIFY(grid.columnWidth(1) >= 14 * character);
    QVERIFY(grid.columnWidth(1) > grid.columnWidth(0));
    QVERIFY(grid.columnWidth(0) > grid.columnWidth(2));
    // A bigger font widens the columns with it.
    const int before = grid.columnWidth(1);
    QFont larger = grid.font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    grid.setFont(larger);
    QVERIFY(grid.columnWidth(1) > before);
  }

  // The second call replaces the first completely: three columns and one row become one column and
  // no rows.
  void SetUpColumnsAgainDropsTheRows() {
    GridControl grid;
    grid.SetUpColumns(BillColumns());
    grid.AppendRow(QStringLiteral("A"));
    grid.SetUpColumns({{QStringLiteral("Name"), 30, Qt::AlignLeft}});
    QCOMPARE(grid.RowCount(), 0);
    QCOMPARE(grid.ColumnCount(), 1);
    QCOMPARE(grid.horizontalHeaderItem(0)->text(), QStringLiteral("Name"));
  }

  // A row has as many cells as the grid has columns, whatever the text holds. "a\tb\tc\td" has
  // four parts for three columns and loses the "d", while a text with one part leaves the other
  // two cells empty.
  void AppendRowSplitsItsTextAtTabs_data() {
    QTest::addColumn<QString>("texts");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("one text per column")
        << "07/04/1993\t1,234.56\tReg" << QStringList{"07/04/1993", "1,234.56", "Reg"};
    QTest::newRow("missing texts leave cells empty")
        << "07/04/1993" << QStringList{"07/04/1993", "", ""};
    QTest::newRow("texts beyond the last column are dropped")
        << "a\tb\tc\td" << QStringList{"a", "b", "c"};
    QTest::newRow("empty texts in between") << "\t\tDep" << QStringList{"", "", "Dep"};
    QTest::newRow("empty row") << "" << QStringList{"", "", ""};
  }
  void AppendRowSplitsItsTextAtTabs() {
    QFETCH(QString, texts);
    QFETCH(QStringList, cells);
    GridControl grid;
    grid.SetUpColumns(BillColumns());
    // AppendRow() returns the number of the row it added. This first row also serves as a
    // neighbour that must be unchanged at the end.
    QCOMPARE(grid.AppendRow(QStringLiteral("first")), 1);
    QCOMPARE(grid.AppendRow(texts), 2);
    QCOMPARE(grid.RowCount(), 2);
    // Column c counts from 1 and the expected list from 0, hence c - 1.
    for (int c = 1; c <= 3; ++c) QCOMPARE(grid.CellText(2, c), cells[c - 1]);
    QCOMPARE(grid.CellText(1, 1), QStringLiteral("first"));
  }

  // Since rows are numbered from 1, the returned 0 cannot be confused with a real row.
  void AppendRowWithoutColumnsAddsNothing() {
    GridControl grid;
    QCOMPARE(grid.AppendRow(QStringLiteral("a\tb")), 0);
    QCOMPARE(grid.RowCount(), 0);
  }

  // With three rows, positions 1 to 4 are valid, and 4, one past the last, works like appending. 0
  // and 5 leave the rows as they were.
  void InsertRowMovesTheLaterRowsDown_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("rows");
    QTest::newRow("at the top") << 1 << "X|A|B|C";
    QTest::newRow("in the middle") << 2 << "A|X|B|C";
    QTest::newRow("before the last") << 3 << "A|B|X|C";
    QTest::newRow("after the last") << 4 << "A|B|C|X";
    QTest::newRow("row 0 is no row") << 0 << "A|B|C";
    QTest::newRow("beyond the end") << 5 << "A|B|C";
  }
  void InsertRowMovesTheLaterRowsDown() {
    QFETCH(int, row);
    QFETCH(QString, rows);
    GridControl grid;
    grid.SetUpColumns(BillColumns());
    for (const char* text : {"A", "B", "C"}) grid.AppendRow(QString::fromLatin1(text));
    grid.InsertRow(row, QStringLiteral("X\t9.99\tXfer"));
    QCOMPARE(FirstColumn(grid), rows);
    // For the two invalid positions the count stays at 3 and there is no new row to look at.
    // Otherwise the new row must stand at the requested position with its third text in the third
    // column.
    const bool inserted = grid.RowCount() == 4;
    if (inserted) QCOMPARE(grid.CellText(row, 3), QStringLiteral("Xfer"));
  }

  // Here the valid range ends at the last row: 4 was a place to insert at, but with three rows
  // there is nothing there to remove.
  void RemoveRowMovesTheLaterRowsUp_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("rows");
    QTest::newRow("first") << 1 << "B|C";
    QTest::newRow("middle") << 2 << "A|C";
    QTest::newRow("last") << 3 << "A|B";
    QTest::newRow("row 0 is no row") << 0 << "A|B|C";
    QTest::newRow("beyond the end") << 4 << "A|B|C";
  }
  void RemoveRowMovesTheLaterRowsUp() {
    QFETCH(int, row);
    QFETCH(QString, rows);
    GridControl grid;
    grid.SetUpColumns(BillColumns());
    for (const char* text : {"A", "B", "C"}) grid.AppendRow(QString::fromLatin1(text));
    grid.RemoveRow(row);
    QCOMPARE(FirstColumn(grid), rows);
  }

  void RedCellsStayWithTheirRow() {
    GridControl grid;
    grid.SetUpColumns(BillColumns());
    for (const char* text : {"A", "B", "C"}) grid.AppendRow(QString::fromLatin1(text));
    // The mark is on B's third cell. Inserting X above moves it from (2, 3) to (3, 3), and
    // removing X brings it back to (2, 3). A mark kept by position instead of with the cell would
    // fail one of these checks.
    grid.SetCellRed(2, 3, true);
    QVERIFY(grid.CellIsRed(2, 3));
    QCOMPARE(grid.item(1, 2)->foreground().color(), QColor(Qt::red));
    QVERIFY(!grid.CellIsRed(2, 2));
    QVERIFY(!grid.CellIsRed(1, 3));
    QVERIFY(!grid.CellIsRed(3, 3));

    grid.InsertRow(1, QStringLiteral("X"));
    QVERIFY(grid.CellIsRed(3, 3));
    QVERIFY(!grid.CellIsRed(2, 3));
    grid.RemoveRow(1);
    QVERIFY(grid.CellIsRed(2, 3));

    grid.SetCellRed(2, 3, false);
    QVERIFY(!grid.CellIsRed(2, 3));
    // Turning red off must remove the colour altogether. Setting black instead would leave a valid
    // value here and override the palette's text colour.
    QVERIFY(!grid.item(1, 2)->data(Qt::ForegroundRole).isValid());
    // Out of range: nothing happens.
    grid.SetCellRed(4, 1, true);
    grid.SetCellRed(1, 4, true);
    QCOMPARE(grid.RowCount(), 3);
  }

  void ActiveRowIsTheSelectedRow() {
    auto grid = ShownGridWithRows();
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    // A freshly shown grid has no selected row, which ActiveRow() reports as 0.
    QCOMPARE(grid->ActiveRow(), 0);
    // Mouse events go to the viewport, the child widget that shows the cells, whereas the keys
    // below are sent to the grid.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(*grid, 2, 2));
    QCOMPARE(grid->ActiveRow(), 2);
    QCOMPARE(grid->selectedItems().size(), 3);  // the whole row, not the cell clicked
    QTest::keyClick(grid.get(), Qt::Key_Down);
    QCOMPARE(grid->ActiveRow(), 3);
    grid->SetActiveRow(1);
    QCOMPARE(grid->ActiveRow(), 1);
    // Passing 0 removes the selection, the counterpart of ActiveRow() returning 0.
    grid->SetActiveRow(0);
    QCOMPARE(grid->ActiveRow(), 0);
    grid->SetActiveRow(2);
    // Row 2 was selected just before, so Clear() must drop the selection with the rows and not
    // leave a stale number.
    grid->Clear();
    QCOMPARE(grid->ActiveRow(), 0);
  }

  void DoubleClickAsksForTheRowsDetail() {
    auto grid = ShownGridWithRows();
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    QSignalSpy detail(grid.get(), &GridControl::RowDoubleClicked);
    DoubleClick(grid->viewport(), CellCentre(*grid, 3, 1));
    QCOMPARE(detail.count(), 1);
    // takeFirst() also empties the spy, so the count of 0 at the end shows that the second
    // double-click sent nothing new.
    QCOMPARE(detail.takeFirst().at(0).toInt(), 3);
    // Below the last row there is no row to show.
    const QPoint belowRows = CellCentre(*grid, 3, 1) + QPoint(0, 5 * grid->rowHeight(2));
    // The point lies five row heights below the last row. If it fell outside the viewport, the
    // click would prove nothing, so this is checked first.
    QVERIFY(grid->viewport()->rect().contains(belowRows));
    DoubleClick(grid->viewport(), belowRows);
    QCOMPARE(detail.count(), 0);
  }

  void EnterAsksForTheSelectedRowsDetail() {
    auto grid = ShownGridWithRows();
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    QSignalSpy detail(grid.get(), &GridControl::RowDoubleClicked);
    // Pressing Return without a selected row must not send a signal with row 0.
    QTest::keyClick(grid.get(), Qt::Key_Return);
    QCOMPARE(detail.count(), 0);  // nothing selected yet
    grid->SetActiveRow(2);
    QTest::keyClick(grid.get(), Qt::Key_Return);
    // The keypad's Enter is a key code of its own in Qt, apart from Return, so both are tried.
    // Each has to send the signal once, with row 2.
    QTest::keyClick(grid.get(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(detail.count(), 2);
    QCOMPARE(detail.at(0).at(0).toInt(), 2);
    QCOMPARE(detail.at(1).at(0).toInt(), 2);
  }

  void UserCannotEditACell() {
    auto grid = ShownGridWithRows();
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    // Tries the usual ways into a Qt cell editor in turn: double-click, F2 and plain typing. An
    // open editor would appear as a QLineEdit child of the grid.
    DoubleClick(grid->viewport(), CellCentre(*grid, 1, 1));
    QVERIFY(grid->findChild<QLineEdit*>() == nullptr);  // no cell editor opened
    QTest::keyClick(grid.get(), Qt::Key_F2);
    QTest::keyClicks(grid.get(), QStringLiteral("zz"));
    QVERIFY(grid->findChild<QLineEdit*>() == nullptr);
    QCOMPARE(grid->CellText(1, 1), QStringLiteral("A"));
    // The flag is checked as well, because it rules out editing by a way that was not tried above.
    QVERIFY(!(grid->item(0, 0)->flags() & Qt::ItemIsEditable));
  }

  void ClearDropsTheRowsAndKeepsTheColumns() {
    GridControl grid;
    grid.SetUpColumns(BillColumns());
    for (const char* text : {"A", "B", "C"}) grid.AppendRow(QString::fromLatin1(text));
    grid.Clear();
    QCOMPARE(grid.RowCount(), 0);
    QCOMPARE(grid.ColumnCount(), 3);
    QCOMPARE(grid.horizontalHeaderItem(1)->text(), QStringLiteral("Amount Due"));
    // Asking for a cell that no longer exists gives an empty string, and the next row added is
    // numbered 1 again.
    QCOMPARE(grid.CellText(1, 1), QString());
    QCOMPARE(grid.AppendRow(QStringLiteral("D")), 1);
  }

  void BatchSuspendsPaintingUntilTheOutermostEnds() {
    GridControl grid;
    grid.SetUpColumns(BillColumns());
    QVERIFY(grid.updatesEnabled());
    {
      // Batches may be nested. When the inner one ends, painting has to stay off until the outer
      // one ends as well; switching it on at each end would fail the check between them. Rows can
      // be added meanwhile.
      GridControl::Batch outer(grid);
      QVERIFY(!grid.updatesEnabled());
      {
        GridControl::Batch inner(grid);
        grid.AppendRow(QStringLiteral("A"));
      }
      QVERIFY(!grid.updatesEnabled());
    }
    QVERIFY(grid.updatesEnabled());
  }

  void ConstructorNamesTheControlForTestsAndScreenReaders() {
    GridControl grid(3007, QStringLiteral("Register Items"));
    // The object name is "c" plus the control's number, the form that tests use to look up a
    // control with findChild().
    QCOMPARE(grid.objectName(), QStringLiteral("c3007"));
    QCOMPARE(grid.accessibleName(), QStringLiteral("Register Items"));
  }
};

QTEST_MAIN(GridControlTest)
#include "grid_control_gui_test.moc"
