// Check Form Setup (2500) and Check Form Fields (2600) on a real store: every validation with its
// message, focus and the file left as it was; forms saved in inches and in centimetres and read
// back; the live preview following the numbers; a form that does not fit the page; a form
// changed meanwhile elsewhere.
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstring>

#include "../masters/masters_test_support.h"
#include "paying/check_form_fields.h"
#include "paying/check_form_ids.h"
#include "paying/check_form_setup.h"
#include "printutil/check_drawing.h"
#include "resources/strings.h"
#include "shell/record_text.h"

using masterstest::Control;

namespace {

const QString kAlpha = QStringLiteral("Alpha Stock");
const QString kBeta = QStringLiteral("Beta Stock");

// A form of 3.50 by 8.50 inches, one per page, with the seven fields on their own lines: field
// slot at left 1.00 + slot / 2 and top 0.30 + 0.40 * slot inches.
CheckFormRecord Form(const QString& name, const QString& font) {
  CheckFormRecord form{};
  ToRecordText(name, form.formName);
  ToRecordText(font, form.fontName);
  // Option 1 is the one behind radio button 2502, one check per page; the dialog test that opens a
  // stored form relies on this pairing.
  form.printOption = 1;
  form.metricUnits = 0;
  form.formLength = 350;
  form.formWidth = 850;
  for (int slot = 0; slot < 7; ++slot) {
    // Measurements are whole hundredths. Slot 2 lands at left 200 and top 110, that is 2.00 and
    // 1.10 inches; slot 6, the furthest, at left 400 and top 270. Refusal rows depend on these
    // limits: a length of 2.00 or a width of 3.00 no longer holds every field.
    form.fieldPlacements[slot] = FieldPlacement{100 + 50 * slot, 30 + 40 * slot, 10};
  }
  form.printDescription = 1;
  form.changeCount = 1;
  return form;
}

// The name alone is the key. A nonzero status gives nullopt, which is how a deleted form is
// recognised.
std::optional<CheckFormRecord> Stored(const QString& name) {
  CheckFormRecord form{};
  ToRecordText(name, form.formName);
  if (READFRM(&form, 0) != 0) return std::nullopt;
  return form;
}

// The bytes of every check form, in name order.
QList<QByteArray> FormBytes() {
  // Taken before and after a refused action, the two lists are equal only if no form was added,
  // removed or changed. The walk starts from a zeroed record and ends at the first nonzero status.
  QList<QByteArray> forms;
  CheckFormRecord form{};
  for (int16_t status = STARTFRM(&form, 0, 0); status == 0; status = NEXTFRM(&form, 0, 0)) {
    forms << masterstest::Bytes(form);
  }
  return forms;
}

// The left-most column with ink (a dark pixel) between rows top and bottom; -1 when none.
int LeftmostInk(const QImage& image, int top, int bottom) {
  // Columns are the outer loop, so the first hit is the left-most one whatever its row. The band
  // is cut to the image, and a band outside it simply gives -1. Pixels of grey 100 and above do
  // not count, which leaves out faint smoothing at the edges of letters.
  for (int x = 0; x < image.width(); ++x) {
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y) {
      if (qGray(image.pixel(x, y)) < 100) return x;
    }
  }
  return -1;
}

}  // namespace

class CheckFormSetupTest : public QObject, public masterstest::StoreTest {
  Q_OBJECT

 private:
  QString font_;
  // Works on the store's document, so it must be gone before the store stops; cleanup sees to
  // that.
  std::unique_ptr<CVor25Dialog> dialog_;

  // Writes two forms that differ only in name, so the name list, the start form and the refusal of
  // a name already in use can be tested.
  void WriteForms() {
    CheckFormRecord alpha = Form(kAlpha, font_);
    CheckFormRecord beta = Form(kBeta, font_);
    QCOMPARE(WRITEFRM(&alpha), int16_t(0));
    QCOMPARE(WRITEFRM(&beta), int16_t(0));
  }
  void Open(const QString& start = kAlpha) {
    dialog_ = std::make_unique<CVor25Dialog>(store_->document(), start);
    dialog_->show();
    // The focus checks need an active window, so the helper waits for activation before a test
    // goes on.
    QVERIFY(QTest::qWaitForWindowActive(dialog_.get()));
  }
  template <typename T>
  T* Get(int id, QWidget* window = nullptr) {
    // Looks in the setup dialog unless another window is given, as the tests of the fields dialog
    // do. A missing control ends the run, so the result is never null.
    T* control = Control<T>(window ? window : dialog_.get(), id);
    if (!control) qFatal("no control %d", id);
    return control;
  }
  void Retype(int id, const QString& text) { masterstest::Retype(Get<QLineEdit>(id), text); }
  void TypeName(const QString& name) {
    // The form name is typed into the edit line of the combo box, since a new form has a name that
    // is not in its list.
    masterstest::Retype(Get<QComboBox>(vor::check_form_setup::kFormName)->lineEdit(), name);
  }
  void Ok() { QTest::mouseClick(Get<QPushButton>(1), Qt::LeftButton); }

 private slots:
  void init() {
    QVERIFY(StartStore({.today = QDate(1995, 3, 15)}));
    // The first font the print utility lists: the one a new form takes.
    CVor25Dialog probe(store_->document(), QString());
    const auto* fonts = Control<QComboBox>(&probe, vor::check_form_setup::kFont);
    QVERIFY2(fonts->count() > 0, "the system lists no fonts");
    font_ = fonts->itemText(0);
  }
  void cleanup() {
    // The dialog goes first because it still holds the document of the store that StopStore
    // closes.
    dialog_.reset();
    QCOMPARE(StopStore(), QStringList());
  }

  void Measurements_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("hundredths");  // -1: refused
    // 9999 hundredths is the largest value accepted; the next row shows that 100 is already
    // refused.
    QTest::newRow("largest") << "99.99" << 9999;
    QTest::newRow("hundred") << "100" << -1;
    QTest::newRow("too long") << "1.2345" << -1;
    // Blanks are removed before the number is read, so "1 2" is 12, or 1200 hundredths. The last
    // row shows that blanks alone leave nothing to read and are refused.
    QTest::newRow("space dropped") << "1 2" << 1200;
    // As a double, 0.29 * 100 comes out just under 29, and cutting it off would give 28. The row
    // holds the parser to 29.
    QTest::newRow("two decimals") << "0.29" << 29;
    QTest::newRow("one decimal") << "3.5" << 350;
    // Further decimals are cut, not rounded: 1.239 gives 123, not 124.
    QTest::newRow("third decimal dropped") << "1.239" << 123;
    QTest::newRow("two points") << "1.2.3" << -1;
    QTest::newRow("letter") << "3a" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("blanks") << "  " << -1;
  }
  void Measurements() {
    QFETCH(QString, text);
    QFETCH(int, hundredths);
    // A value no row expects. It must still be there after a refusal, which proves that the parser
    // writes its result only on success.
    int32_t value = -7;
    const bool parsed = vor::check_form::ParseMeasurement(text, &value);
    QCOMPARE(parsed, hundredths >= 0);
    QCOMPARE(value, parsed ? hundredths : -7);
  }

  void OpensOnTheNamedForm() {
    WriteForms();
    Open(kBeta);
    QCOMPARE(masterstest::Entries(Get<QComboBox>(2501)), (QStringList{kAlpha, kBeta}));
    QCOMPARE(Get<QComboBox>(2501)->currentText(), kBeta);
    QVERIFY(Get<QRadioButton>(2502)->isChecked());
    QVERIFY(Get<QRadioButton>(2506)->isChecked());
    QCOMPARE(Get<QLineEdit>(2508)->text(), QStringLiteral("3.50"));
    QCOMPARE(Get<QLineEdit>(2509)->text(), QStringLiteral("8.50"));
    QCOMPARE(Get<QComboBox>(2510)->currentText(), font_);
    // Open() builds the new dialog before it lets go of the old one, so the reset keeps two setup
    // dialogs from being open at once.
    dialog_.reset();
    // A name that is not stored falls back to the first form in the list.
    Open(QStringLiteral("No Such Form"));
    QCOMPARE(Get<QComboBox>(2501)->currentText(), kAlpha);
  }

  void RunnerTakesAndGivesBackTheOwnersForm() {
    WriteForms();
    QWidget owner;
    // The form name travels both ways through this property of the owner: it chooses the form
    // shown at the start, and after the dialog is left without a change it still names that form.
    owner.setProperty(vor::check_form_setup::kFormNameProperty, kBeta);
    QString opened;
    const bool ran =
        vortest::RunWithModal([&] { RunCheckFormSetup(store_->document(), &owner); },
                              [&](QDialog& dialog) {
                                opened = Control<QComboBox>(&dialog, 2501)->currentText();
                                QTest::mouseClick(Control<QPushButton>(&dialog, 2), Qt::LeftButton);
                              });
    QVERIFY(ran);
    QCOMPARE(opened, kBeta);
    QCOMPARE(owner.property(vor::check_form_setup::kFormNameProperty).toString(), kBeta);
  }

  void RefusesBadInput_data() {
    QTest::addColumn<bool>("clearFirst");  // &Clear Fields before the edits
    QTest::addColumn<QString>("name");     // null: left as it is
    QTest::addColumn<int>("option");       // radio to click, 0 none
    QTest::addColumn<int>("units");        // radio to click, 0 none
    QTest::addColumn<QString>("length");   // null: left as it is
    QTest::addColumn<QString>("width");
    QTest::addColumn<bool>("pickFont");
    QTest::addColumn<int>("message");
    QTest::addColumn<int>("focus");
    // A null string means the field is left alone, while "" is empty but not null and therefore
    // clears the field. The test tells the two apart with isNull().
    const QString keep;
    const QString gamma = QStringLiteral("Gamma Stock");
    QTest::newRow("no name") << false << "" << 0 << 0 << keep << keep << false << 9349 << 2501;
    // Alpha is the form being shown, so renaming it to Beta would collide with the other stored
    // form.
    QTest::newRow("name of another form")
        << false << kBeta << 0 << 0 << keep << keep << false << 9350 << 2501;
    // From here the rows that clear first fill in a little more each time, so that the checks
    // before the one under test pass and its own message is the one that appears.
    QTest::newRow("no option") << true << gamma << 0 << 0 << keep << keep << false << 9351 << 2502;
    QTest::newRow("no basis") << true << gamma << 2502 << 0 << keep << keep << false << 9352
                              << 2506;
    QTest::newRow("length missing") << true << gamma << 2502 << 2506 << ""
                                    << "8.50" << true << 9353 << 2508;
    QTest::newRow("length zero") << false << keep << 0 << 0 << "0" << keep << false << 9353 << 2508;
    QTest::newRow("length 100") << false << keep << 0 << 0 << "100" << keep << false << 9353
                                << 2508;
    // 2.00 is 200 hundredths, but the lowest field starts at 30 + 40 * 6 = 270.
    QTest::newRow("length under the fields")
        << false << keep << 0 << 0 << "2.00" << keep << false << 9354 << 2508;
    QTest::newRow("width not a number")
        << false << keep << 0 << 0 << keep << "8,5" << false << 9355 << 2509;
    // 3.00 is 300 hundredths, but the last field starts at 100 + 50 * 6 = 400.
    QTest::newRow("width under the fields")
        << false << keep << 0 << 0 << keep << "3.00" << false << 9356 << 2509;
    QTest::newRow("no font") << true << gamma << 2503 << 2506 << "3.00"
                             << "8.00" << false << 9357 << 2510;
    // Length and width are both empty here and raise no message, so this option skips the size
    // checks but not the font check.
    QTest::newRow("CSV still needs a font") << true << gamma << 2504 << 2506 << ""
                                            << "" << false << 9357 << 2510;
    QTest::newRow("wider than the paper") << true << gamma << 2502 << 2506 << "3.00"
                                          << "9.00" << true << 63013 << 2509;
    // The length counts once for each check on the page: 3 * 4.00 = 12.00 inches.
    QTest::newRow("three checks longer than the paper") << true << gamma << 2503 << 2506 << "4.00"
                                                        << "8.00" << true << 63014 << 2508;
    // The size is converted before it is held against the paper: 22.00 cm is about 8.66 inches and
    // too wide, while the 21.5 cm saved further down is about 8.46 inches and fits.
    QTest::newRow("centimetres wider than the paper") << true << gamma << 2502 << 2507 << "9.00"
                                                      << "22.00" << true << 63013 << 2509;
  }
  void RefusesBadInput() {
    QFETCH(bool, clearFirst);
    QFETCH(QString, name);
    QFETCH(int, option);
    QFETCH(int, units);
    QFETCH(QString, length);
    QFETCH(QString, width);
    QFETCH(bool, pickFont);
    QFETCH(int, message);
    QFETCH(int, focus);
    WriteForms();
    const QList<QByteArray> before = FormBytes();
    Open();
    // Clearing first turns the edits into a new form; without it they change Alpha, the form
    // shown.
    if (clearFirst) dialog_->ClearFields();
    if (!name.isNull()) TypeName(name);
    if (option != 0) QTest::mouseClick(Get<QRadioButton>(option), Qt::LeftButton);
    if (units != 0) QTest::mouseClick(Get<QRadioButton>(units), Qt::LeftButton);
    if (!length.isNull()) Retype(2508, length);
    if (!width.isNull()) Retype(2509, width);
    if (pickFont) masterstest::Pick(Get<QComboBox>(2510), font_);
    // Set before Save(), which shows its message and waits for the answer before it returns false.
    presenter_->Answer(vor::kAnswerOk);
    QVERIFY(!dialog_->Save());
    QCOMPARE(Messages(), std::vector<int>{message});
    QCOMPARE(masterstest::FocusedControl(dialog_.get()), masterstest::ControlName(focus));
    QCOMPARE(FormBytes(), before);
    // Cancel with the edits asks first; No keeps the dialog open.
    presenter_->Answer(vor::kAnswerNo);
    dialog_->reject();
    QVERIFY(dialog_->isVisible());
  }

  void SavesInInchesAndCentimetres_data() {
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("left");  // typed for every field
    QTest::addColumn<QString>("top");
    QTest::addColumn<int>("hundredthsLeft");
    QTest::addColumn<int>("hundredthsTop");
    QTest::newRow("inches") << 2506 << "3.5"
                            << "8.50"
                            << "1.25"
                            << "0.5" << 125 << 50;
    // Covers the parser through the dialog as well: "2 .5" loses its blank and is stored as 250,
    // and "1.239" is cut to 123. The values are stored in the unit of the form, not converted to
    // inches.
    QTest::newRow("centimetres") << 2507 << "8.89"
                                 << "21.5"
                                 << "2 .5"
                                 << "1.239" << 250 << 123;
  }
  void SavesInInchesAndCentimetres() {
    QFETCH(int, units);
    QFETCH(QString, length);
    QFETCH(QString, width);
    QFETCH(QString, left);
    QFETCH(QString, top);
    QFETCH(int, hundredthsLeft);
    QFETCH(int, hundredthsTop);
    WriteForms();
    Open();
    const QString name = QStringLiteral("New Stock");
    dialog_->ClearFields();
    TypeName(name);
    QTest::mouseClick(Get<QRadioButton>(2502), Qt::LeftButton);
    QTest::mouseClick(Get<QRadioButton>(units), Qt::LeftButton);
    Retype(2508, length);
    Retype(2509, width);
    masterstest::Pick(Get<QComboBox>(2510), font_);
    QVERIFY(dialog_->Save());
    QCOMPARE(Messages(), std::vector<int>{});
    std::optional<CheckFormRecord> saved = Stored(name);
    QVERIFY(saved);
    QCOMPARE(saved->metricUnits, int16_t(units == 2507 ? 1 : 0));
    QCOMPARE(saved->printOption, int16_t(1));
    // The expected sizes come from the same parser the Measurements rows check with fixed numbers.
    int32_t expectedLength = 0;
    int32_t expectedWidth = 0;
    QVERIFY(vor::check_form::ParseMeasurement(length, &expectedLength));
    QVERIFY(vor::check_form::ParseMeasurement(width, &expectedWidth));
    QCOMPARE(saved->formLength, expectedLength);
    QCOMPARE(saved->formWidth, expectedWidth);
    QCOMPARE(FromRecordText(saved->fontName), font_);
    QCOMPARE(saved->changeCount, int16_t(1));
    // A left of 0 marks a field that is not placed, and a new form starts with all seven that way.
    for (const FieldPlacement& placement : saved->fieldPlacements) QCOMPARE(placement.left, 0);
    QCOMPARE(masterstest::Entries(Get<QComboBox>(2501)), (QStringList{kAlpha, kBeta, name}));
    QVERIFY(store_->document().isModified());

    // Check Fields...: every field at the same place, size 12; no month name, "Dollars".
    const bool ran = vortest::RunWithModal(
        [&] { QTest::mouseClick(Get<QPushButton>(2511), Qt::LeftButton); },
        [&](QDialog& fields) {
          QVERIFY(Control<QCheckBox>(&fields, 2625)->isChecked());  // slot 0 empty
          for (int slot = 0; slot < 7; ++slot) {
            // The ids run in blocks of seven by slot: left from 2604, top from 2611 and size from
            // 2618. Slot 2 therefore has 2606, 2613 and 2620.
            masterstest::Retype(Control<QLineEdit>(&fields, 2604 + slot), left);
            masterstest::Retype(Control<QLineEdit>(&fields, 2611 + slot), top);
            masterstest::Pick(Control<QComboBox>(&fields, 2618 + slot), QStringLiteral("12"));
          }
          QTest::mouseClick(Control<QCheckBox>(&fields, 2625), Qt::LeftButton);  // print it
          // This box stays checked on purpose. The numbers typed for slot 4 must then be dropped
          // on saving, which the loop over the stored slots checks.
          QVERIFY(Control<QCheckBox>(&fields, 2627)->isChecked());               // no address: kept
          QTest::mouseClick(Control<QCheckBox>(&fields, 2626), Qt::LeftButton);  // digits
          QTest::mouseClick(Control<QCheckBox>(&fields, 2628), Qt::LeftButton);
          QTest::mouseClick(Control<QPushButton>(&fields, 1), Qt::LeftButton);
        });
    QVERIFY(ran);
    QCOMPARE(Messages(), std::vector<int>{});
    saved = Stored(name);
    QVERIFY(saved);
    for (int slot = 0; slot < 7; ++slot) {
      // Printed so that a failing comparison can be matched to its slot.
      qInfo("slot %d", slot);
      const FieldPlacement& placement = saved->fieldPlacements[slot];
      if (slot == 4) {
        QCOMPARE(placement.left, 0);
        continue;
      }
      QCOMPARE(placement.left, hundredthsLeft);
      QCOMPARE(placement.top, hundredthsTop);
      QCOMPARE(placement.fontSize, int16_t(12));
    }
    QCOMPARE(saved->numericDate, int16_t(1));
    QCOMPARE(saved->dollarsAfterAmount, int16_t(1));
    QCOMPARE(saved->printDescription, int16_t(0));
    // The setup wrote count 1 and the fields dialog 2. The setup must take over the 2, or its own
    // next save would be refused as a change made elsewhere.
    QCOMPARE(saved->changeCount, int16_t(2));
    // The setup took the new count: a second save of its own fields updates.
    Retype(2509, width);
    QVERIFY(dialog_->Save());
    QCOMPARE(Stored(name)->changeCount, int16_t(3));
    // A save from the setup must carry the placements written by the fields dialog, not put back
    // the empty ones it had before.
    QCOMPARE(Stored(name)->fieldPlacements[1].left, hundredthsLeft);

    // Switching the basis clears every placement (a size that fits in either unit).
    Retype(2508, QStringLiteral("3.50"));
    Retype(2509, QStringLiteral("8.50"));
    // Clicks the basis the form does not have, so both data rows test a real switch.
    QTest::mouseClick(Get<QRadioButton>(units == 2506 ? 2507 : 2506), Qt::LeftButton);
    QVERIFY(dialog_->Save());
    const std::optional<CheckFormRecord> switched = Stored(name);
    QVERIFY(switched);
    for (const FieldPlacement& placement : switched->fieldPlacements) QCOMPARE(placement.left, 0);
  }

  void PaperlessOptionsKeepNoSize_data() {
    QTest::addColumn<int>("option");
    QTest::newRow("ASCII CSV") << 2504;
    QTest::newRow("None") << 2505;
  }
  void PaperlessOptionsKeepNoSize() {
    QFETCH(int, option);
    WriteForms();
    Open();
    QTest::mouseClick(Get<QRadioButton>(option), Qt::LeftButton);
    QVERIFY(dialog_->Save());
    const std::optional<CheckFormRecord> saved = Stored(kAlpha);
    QVERIFY(saved);
    // Of the two options tested, radio 2504 is stored as 3 and 2505 as 0. Either one drops the
    // size and the placements of Alpha but keeps its font.
    QCOMPARE(saved->printOption, int16_t(option == 2504 ? 3 : 0));
    QCOMPARE(saved->formLength, 0);
    QCOMPARE(saved->formWidth, 0);
    for (const FieldPlacement& placement : saved->fieldPlacements) {
      QCOMPARE(placement.left, 0);
      QCOMPARE(placement.top, 0);
    }
    QCOMPARE(FromRecordText(saved->fontName), font_);
    QCOMPARE(saved->changeCount, int16_t(2));
    // The dialog shows the size as stored after the save, not the 3.50 that was there before.
    QCOMPARE(Get<QLineEdit>(2508)->text(), QStringLiteral("0.00"));
    // Test Check is refused for a form that prints nothing on paper.
    presenter_->Answer(vor::kAnswerOk);
    dialog_->TestCheck();
    QCOMPARE(Messages(), std::vector<int>{9328});
  }

  void FieldsRefuseBadPlacements_data() {
    QTest::addColumn<int>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("message");
    QTest::newRow("left missing") << 2606 << "" << 9360;
    // 8.51 is 851 hundredths, one more than the form's width of 850, so the limit itself is
    // tested. Likewise 3.60 below is 360 against a length of 350.
    QTest::newRow("left beyond the width") << 2606 << "8.51" << 9361;
    QTest::newRow("top zero") << 2613 << "0" << 9362;
    QTest::newRow("top beyond the length") << 2612 << "3.60" << 9363;
  }
  void FieldsRefuseBadPlacements() {
    QFETCH(int, control);
    QFETCH(QString, text);
    QFETCH(int, message);
    WriteForms();
    const QList<QByteArray> before = FormBytes();
    // Opened directly on the stored form, without the setup dialog, so the message and the focus
    // can come only from the fields dialog.
    CVor26Dialog fields(store_->document(), *Stored(kAlpha), 1);
    fields.show();
    QVERIFY(QTest::qWaitForWindowActive(&fields));
    masterstest::Retype(Get<QLineEdit>(control, &fields), text);
    QVERIFY(!fields.Save());
    QCOMPARE(Messages(), std::vector<int>{message});
    QCOMPARE(masterstest::FocusedControl(&fields), masterstest::ControlName(control));
    QCOMPARE(FormBytes(), before);
  }

  void PreviewFollowsTheNumbers() {
    WriteForms();
    Open();
    CheckFormPreview* preview = dialog_->preview();
    preview->resize(850, 350);
    // Field 2 (the amount) alone on its line, 1.10 inches from the top.
    const auto inkOfAmount = [&] {
      const QImage image = preview->grab().toImage();
      const double perInch = preview->PixelsPerInch();
      const int top = int(preview->Origin().y() + 1.12 * perInch);
      return (LeftmostInk(image, top, int(top + 0.12 * perInch)) - preview->Origin().x()) / perInch;
    };
    QCOMPARE(preview->form().fieldPlacements[2].left, 200);
    // The tolerance of 0.15 inch allows for the blank space before the first glyph and for
    // rounding to whole pixels.
    QVERIFY2(std::abs(inkOfAmount() - 2.00) < 0.15, qPrintable(QString::number(inkOfAmount())));

    // A placement changed in Check Fields... moves the ink.
    const bool ran = vortest::RunWithModal(
        [&] { QTest::mouseClick(Get<QPushButton>(2511), Qt::LeftButton); },
        [&](QDialog& fields) {
          masterstest::Retype(Control<QLineEdit>(&fields, 2606), QStringLiteral("5.00"));
          QTest::mouseClick(Control<QPushButton>(&fields, 1), Qt::LeftButton);
        });
    QVERIFY(ran);
    QCOMPARE(Messages(), std::vector<int>{});
    QCOMPARE(preview->form().fieldPlacements[2].left, 500);
    QVERIFY2(std::abs(inkOfAmount() - 5.00) < 0.15, qPrintable(QString::number(inkOfAmount())));

    // The ink matches DrawCheck's own drawing of the same form at the same scale.
    const QImage shown = preview->grab().toImage();
    QImage drawn(shown.size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, and without the fill stray dark ones could count as ink.
    drawn.fill(Qt::white);
    {
      // The inner block ends the painter before the image is read.
      QPainter painter(&drawn);
      vor::printutil::DrawCheck(painter, preview->Origin(), preview->PixelsPerInch(),
                                preview->form(), CheckFormPreview::SampleCheck());
    }
    const int top = int(preview->Origin().y() + 1.12 * preview->PixelsPerInch());
    const int bottom = int(top + 0.12 * preview->PixelsPerInch());
    QCOMPARE(LeftmostInk(shown, top, bottom), LeftmostInk(drawn, top, bottom));

    // Typing a smaller width rescales the check at once; a width off the paper is named below it.
    const double before = preview->PixelsPerInch();
    Retype(2509, QStringLiteral("6.00"));
    QCOMPARE(preview->form().formWidth, 600);
    Retype(2509, QStringLiteral("9.00"));
    QCOMPARE(preview->form().formWidth, 900);
    // The scale was noted at a width of 8.50. At 9.00 the same preview has to hold a wider check,
    // so there are fewer pixels to the inch.
    QVERIFY(preview->PixelsPerInch() < before);
    // The note is the same text, 63013, with which Save() refuses such a width.
    QCOMPARE(dialog_->findChild<QLabel*>(QStringLiteral("fitNote"))->text(), LoadText(63013));
    presenter_->Answer(vor::kAnswerYes);
    dialog_->reject();
  }

  void ConcurrencyWritesNothing_data() {
    QTest::addColumn<bool>("inFields");  // the save of Check Form Fields rather than the setup's
    QTest::newRow("setup") << false;
    QTest::newRow("fields") << true;
  }
  void ConcurrencyWritesNothing() {
    QFETCH(bool, inFields);
    WriteForms();
    Open();
    // Another window (or workstation) changes the form after it was shown.
    CheckFormRecord other = *Stored(kAlpha);
    // Read with a lock, then updated. The form now has count 2 while the open setup dialog still
    // holds the 1 it was shown with.
    QCOMPARE(READFRM(&other, 1), int16_t(0));
    other.formLength = 300;
    other.changeCount = 2;
    QCOMPARE(UPDATEFRM(&other, 1), int16_t(0));
    // Taken after the other change, so the comparison at the end proves that the other window's
    // version survives.
    const QList<QByteArray> before = FormBytes();
    presenter_->Answer(vor::kAnswerOk);
    if (inFields) {
      // The record read here already has count 2; only the 1 passed beside it matches the form as
      // first shown. The save must be refused all the same.
      CVor26Dialog fields(store_->document(), *Stored(kAlpha), 1);
      QVERIFY(!fields.Save());
    } else {
      Retype(2509, QStringLiteral("8.00"));
      QVERIFY(!dialog_->Save());
    }
    QCOMPARE(Messages(), std::vector<int>{9173});
    QCOMPARE(FormBytes(), before);
    // Nothing stays locked: the form can be read with a lock and released.
    CheckFormRecord again = *Stored(kAlpha);
    // Reading with a lock would fail if the refused save had kept its own lock on the form.
    QCOMPARE(READFRM(&again, 1), int16_t(0));
    QCOMPARE(UNLOCKFRM(&again), int16_t(0));
  }

  void DeleteInFieldsCleansUpTheSetup() {
    WriteForms();
    Open();
    presenter_->Answer(vor::kAnswerOk);
    const bool ran = vortest::RunWithModal(
        [&] { QTest::mouseClick(Get<QPushButton>(2511), Qt::LeftButton); },
        [&](QDialog& fields) { static_cast<CVor26Dialog&>(fields).DeleteForm(); });
    QVERIFY(ran);
    QCOMPARE(Messages(), std::vector<int>{9359});
    QVERIFY(!Stored(kAlpha));
    QCOMPARE(masterstest::Entries(Get<QComboBox>(2501)), QStringList{kBeta});
    // After the deletion the setup is left empty and does not move on to Beta, so a later save
    // cannot change that form by mistake.
    QCOMPARE(dialog_->shownName(), QString());
    QCOMPARE(Get<QLineEdit>(2508)->text(), QString());
  }
};

QTEST_MAIN(CheckFormSetupTest)
#include "check_form_setup_gui_test.moc"
