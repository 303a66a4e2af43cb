/*
 * Qt Test suite for the catalogue's input dialogs: the maker form FrmInputCJ, the single-name box
 * FrmInputXL, the two-way choice FrmXLOption, the per-kind item forms from makeItemDialog, and the
 * price box FrmPrice. Each test gets a new testfixture::DataFolder from init, which cleanup
 * destroys. Tests either put text straight into the boxes and press OK through the shared helpers,
 * or show the dialog active with showActive and send real key events. A refused OK is checked in
 * one place, expectRefused, which expects exactly one information message, focus on the offending
 * control, no entered value and a Rejected result. Accepted cases compare the dialog's entered()
 * value with what was typed.
 */
#include "helpers.h"

#include "catalogue/ui/dialogs.h"

#include <QComboBox>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QRadioButton>

using namespace Qt::StringLiterals;
using namespace catalogue;
using namespace cattest;

// Registers ItemKind with the meta-type system, so it can serve as a QTest data column through
// addColumn and QFETCH.
Q_DECLARE_METATYPE(catalogue::ItemKind)

namespace {
// Returns the focus child's object name, or an empty string when there is none. This works on a
// dialog that was never shown, because focusWidget records the last child given focus.
QString focusName(QDialog *dialog) { return dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString(); }

// Shows a dialog modelessly so that keys reach it as they do when it runs.
bool showActive(QDialog *dialog)
{
    // Keys sent to QApplication::focusWidget only arrive once the window is active. This returns
    // false if activation does not happen before qWaitForWindowActive times out.
    dialog->show();
    dialog->activateWindow();
    return QTest::qWaitForWindowActive(dialog);
}
} // namespace

class TstCatalogueDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_fx.reset(); }

    void makerDialogForm();
    void makerDialogValidatesInOrder_data();
    void makerDialogValidatesInOrder();
    void makerDialogEnterChainAndNoEscape();

    void nameDialog();
    void nameDialogAsk();

    void optionDialogChoice_data();
    void optionDialogChoice();

    void itemDialogForm_data();
    void itemDialogForm();
    void itemDialogKeys_data();
    void itemDialogKeys();
    void itemDialogValidatesInOrder_data();
    void itemDialogValidatesInOrder();

    void priceDialog_data();
    void priceDialog();
    void priceDialogKeys();

private:
    // Shared check for a refused OK. The title defaults to the one most dialogs use, and FrmPrice
    // passes its own.
    template<typename Dialog>
    void expectRefused(Dialog *dialog, const QString &focus, const QString &text, const QString &title = u"提示"_s);
    // Owned by the test object. It is non-null only between init and cleanup.
    std::unique_ptr<testfixture::DataFolder> m_fx;
};

void TstCatalogueDialogs::init()
{
    m_fx = std::make_unique<testfixture::DataFolder>();
    QVERIFY(m_fx->setUp(false));
}

// Messages accumulate in the fixture, so a test that expects a second refusal must clear msgs
// first. Otherwise the count of one fails.
template<typename Dialog>
void TstCatalogueDialogs::expectRefused(Dialog *dialog, const QString &focus, const QString &text,
                                        const QString &title)
{
    // Exactly one message must appear, so a dialog that reports several problems at once fails
    // here.
    QCOMPARE(m_fx->msgs->shown.size(), 1);
    QCOMPARE(m_fx->msgs->shown.first().text, text);
    QCOMPARE(m_fx->msgs->shown.first().title, title);
    QCOMPARE(m_fx->msgs->shown.first().icon, platform::MsgIcon::Information);
    // Focus must land on the first control that fails, which is what makes the order of validation
    // visible to these tests.
    QCOMPARE(focusName(dialog), focus);
    // A refused OK must leave nothing entered and the dialog not accepted.
    QVERIFY(!dialog->entered());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
}

void TstCatalogueDialogs::makerDialogForm()
{
    FrmInputCJ dialog;
    // Nothing counts as entered before OK has been pressed.
    QVERIFY(!dialog.entered());
    QCOMPARE(dialog.objectName(), u"frmInputCJ"_s);
    QCOMPARE(dialog.findChild<QGroupBox *>(u"Frame1"_s)->title(), u"输入内容："_s);
    QCOMPARE(dialog.findChild<QPushButton *>(u"OKButton"_s)->text(), u"确定 &Y"_s);
    QCOMPARE(dialog.findChild<QPushButton *>(u"CancelButton"_s)->text(), u"取消 &C"_s);
    auto *combo = dialog.findChild<QComboBox *>(u"Combo1"_s);
    QVERIFY(!combo->isEditable());
    // The four kinds are fixed and the box is not editable, so only these four can be chosen.
    QCOMPARE(combo->count(), 4);
    const QStringList kinds = {u"型材厂家"_s, u"型钢厂家"_s, u"板材厂家"_s, u"配件厂家"_s};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(combo->itemText(i), kinds[i]);
    // No kind is chosen at first. The validation rows rely on index -1 to mean "no kind".
    QCOMPARE(combo->currentIndex(), -1);
    // Five captions for four text boxes: the fifth goes to Label5, which belongs to the combo box.
    dialog.setLabelCaptions({u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s});
    for (int i = 0; i < 4; ++i)
        QVERIFY(box(&dialog, i));
    QCOMPARE(dialog.findChild<QLabel *>(u"Label5"_s)->text(), u"e"_s);
    // Focus starts on the first box even though the dialog is not shown.
    QCOMPARE(focusName(&dialog), u"Text10"_s);
}

void TstCatalogueDialogs::makerDialogValidatesInOrder_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("kindIndex");
    // Names the control that should take focus on refusal. The boxes are Text10 to Text13 in
    // order, then Combo1.
    QTest::addColumn<QString>("refusedAt"); // empty: accepted
    QTest::newRow("all empty") << QStringList{QString(), QString(), QString(), QString()} << 0 << u"Text10"_s;
    // A name of only blanks counts as empty. A "-" in the other boxes is enough to fill them.
    QTest::newRow("name of blanks only") << QStringList{u"   "_s, u"-"_s, u"-"_s, u"-"_s} << 0 << u"Text10"_s;
    // Both the telephone and the kind are missing, but the refusal lands on Text11. The boxes are
    // checked before the combo box.
    QTest::newRow("telephone empty") << QStringList{u"厂"_s, QString(), u"-"_s, u"-"_s} << -1 << u"Text11"_s;
    // The empty fax is the only gap here, so Text13 takes focus.
    QTest::newRow("fax empty") << QStringList{u"厂"_s, u"-"_s, u"-"_s, QString()} << 2 << u"Text13"_s;
    // With every box filled, a missing kind is refused at Combo1.
    QTest::newRow("no kind") << QStringList{u"厂"_s, u"-"_s, u"-"_s, u"-"_s} << -1 << u"Combo1"_s;
    // The blanks around the telephone and the apostrophe in the name must be kept as typed.
    QTest::newRow("accepted") << QStringList{u"O'Neil 厂"_s, u" 0571 "_s, u"杭州"_s, u"-"_s} << 2 << QString();
    QTest::newRow("name's blanks dropped") << QStringList{u"  空格厂  "_s, u"-"_s, u"-"_s, u"-"_s} << 0 << QString();
}

void TstCatalogueDialogs::makerDialogValidatesInOrder()
{
    QFETCH(QStringList, texts);
    QFETCH(int, kindIndex);
    QFETCH(QString, refusedAt);
    FrmInputCJ dialog;
    // Fills the boxes directly, with no key events.
    dialog.setTexts(texts);
    dialog.setKindIndex(kindIndex);
    clickOk(&dialog);
    if (!refusedAt.isEmpty())
        return expectRefused(&dialog, refusedAt, u"数据不能为空！"_s);
    QVERIFY(m_fx->msgs->shown.isEmpty());
    const std::optional<Maker> maker = dialog.entered();
    QVERIFY(maker);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QStringList typed = {maker->name, maker->phone, maker->address, maker->fax};
    QCOMPARE(typed[0], texts[0].trimmed()); // a name is kept without blanks around it
    for (int i = 1; i < 4; ++i)
        QCOMPARE(typed[i], texts[i]); // as typed, blanks and quotes kept
    // The kind stored is the combo index plus one. For example, index 2 gives kind 3, and index 0
    // gives kind 1.
    QCOMPARE(maker->kind, kindIndex + 1);
    // The form leaves the id at 0.
    QCOMPARE(maker->id, 0); // the 编号 is the caller's
}

void TstCatalogueDialogs::makerDialogEnterChainAndNoEscape()
{
    FrmInputCJ dialog;
    QVERIFY(showActive(&dialog));
    QCOMPARE(QApplication::focusWidget(), box(&dialog, 0));
    // Each Return moves focus one step along Text10, Text11, Text12, Text13, Combo1 and then
    // OKButton, without accepting the form.
    const QStringList chain = {u"Text11"_s, u"Text12"_s, u"Text13"_s, u"Combo1"_s, u"OKButton"_s};
    for (const QString &next : chain) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), next);
    }
    // Enter on the focused OK presses it: the empty name is refused.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(m_fx->msgs->lastText(), u"数据不能为空！"_s);
    QCOMPARE(QApplication::focusWidget(), box(&dialog, 0));
    // No cancel button: Esc leaves the dialog open.
    QTest::keyClick(box(&dialog, 0), Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    // Letters are welcome in the maker's boxes.
    QTest::keyClicks(box(&dialog, 1), u"ab-1"_s);
    QCOMPARE(box(&dialog, 1)->text(), u"ab-1"_s);
}

void TstCatalogueDialogs::nameDialog()
{
    FrmInputXL dialog;
    QVERIFY(!dialog.entered());
    QCOMPARE(dialog.objectName(), u"frmInputXL"_s);
    // The caption passed in labels the one box.
    dialog.setLabelCaption(u"系列名称"_s);
    QCOMPARE(dialog.findChild<QLabel *>(u"Label1"_s)->text(), u"系列名称"_s);
    clickOk(&dialog);
    expectRefused(&dialog, u"Text10"_s, u"数据不能为空！"_s);
    // A name of blanks would be an invisible node.
    m_fx->msgs->clear();
    box(&dialog, 0)->setText(u"   "_s);
    clickOk(&dialog);
    expectRefused(&dialog, u"Text10"_s, u"数据不能为空！"_s);
    // The blanks around the name are dropped from the value returned by entered().
    box(&dialog, 0)->setText(u"  空格系列  "_s);
    clickOk(&dialog);
    QCOMPARE(dialog.entered(), std::optional<QString>(u"空格系列"_s));
    // The box is emptied so the typed text does not add to the earlier name.
    box(&dialog, 0)->clear();

    QVERIFY(showActive(&dialog));
    QTest::keyClicks(box(&dialog, 0), u"60'XL"_s);
    QTest::keyClick(box(&dialog, 0), Qt::Key_Return);
    // Return in the box moves focus to OK instead of accepting, and a second Return presses OK.
    QCOMPARE(QApplication::focusWidget()->objectName(), u"OKButton"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(dialog.entered(), std::optional<QString>(u"60'XL"_s));
}

void TstCatalogueDialogs::nameDialogAsk()
{
    QString caption, label, shown;
    // The two handlers answer the two ask calls in order. The first records what the dialog shows,
    // then fills in a new name and presses OK. The second cancels.
    answerDialogs(m_fx->msgs, {[&](QDialog *d) {
                                   caption = d->windowTitle();
                                   label = d->findChild<QLabel *>(u"Label1"_s)->text();
                                   shown = box(d, 0)->text();
                                   return fillAndOk({u"新名"_s})(d);
                               },
                               cancel()});
    // The arguments are the caption, the label and the starting text shown in the box.
    QCOMPARE(FrmInputXL::ask(nullptr, u"编辑->门窗系列"_s, u"系列名称"_s, u"旧名"_s), std::optional<QString>(u"新名"_s));
    QCOMPARE(caption, u"编辑->门窗系列"_s);
    QCOMPARE(label, u"系列名称"_s);
    QCOMPARE(shown, u"旧名"_s);
    // Without a starting text, a cancelled box returns no value.
    QCOMPARE(FrmInputXL::ask(nullptr, u"添加->门窗厂家"_s, u"厂家名称"_s), std::nullopt);
    // Both calls opened the same kind of dialog, recorded under its object name.
    QCOMPARE(m_fx->msgs->dialogNames, (QStringList{u"frmInputXL"_s, u"frmInputXL"_s}));
}

void TstCatalogueDialogs::optionDialogChoice_data()
{
    QTest::addColumn<bool>("chooseSeries");
    QTest::addColumn<bool>("viaOk");
    QTest::addColumn<int>("choice");
    QTest::newRow("maker left selected") << false << true << 0;
    QTest::newRow("series chosen") << true << true << 1;
    // Closing the window instead of pressing OK still reports whichever option is checked.
    QTest::newRow("series chosen, window closed") << true << false << 1;
    QTest::newRow("maker, window closed") << false << false << 0;
}

void TstCatalogueDialogs::optionDialogChoice()
{
    QFETCH(bool, chooseSeries);
    QFETCH(bool, viaOk);
    QFETCH(int, choice);
    FrmXLOption dialog;
    QCOMPARE(dialog.windowTitle(), u"选项"_s);
    QCOMPARE(dialog.findChild<QGroupBox *>(u"Frame1"_s)->title(), u"选择要添加的结点选项"_s);
    QCOMPARE(dialog.findChild<QPushButton *>(u"OKButton"_s)->text(), u"&Y 确定"_s);
    // The dialog has no cancel button, so every way of leaving it yields a choice.
    QVERIFY(!dialog.findChild<QPushButton *>(u"CancelButton"_s));
    auto *maker = dialog.findChild<QRadioButton *>(u"Option1"_s);
    auto *series = dialog.findChild<QRadioButton *>(u"Option2"_s);
    QCOMPARE(maker->text(), u"添加厂家"_s);
    QCOMPARE(series->text(), u"添加系列"_s);
    QVERIFY(maker->isChecked());
    QVERIFY(showActive(&dialog));
    // Showing the dialog keeps the maker option checked, so leaving it untouched yields choice 0.
    QVERIFY(maker->isChecked());
    if (chooseSeries)
        series->setChecked(true);
    if (viaOk)
        clickOk(&dialog);
    else
        dialog.close();
    QCOMPARE(int(dialog.choice()), choice);
}

void TstCatalogueDialogs::itemDialogForm_data()
{
    QTest::addColumn<ItemKind>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("boxes");
    // Profile and steel share one form of seven boxes. Panel has six and fitting four.
    QTest::newRow("profile") << ItemKind::Profile << u"frmInputXCXG"_s << 7;
    QTest::newRow("steel") << ItemKind::Steel << u"frmInputXCXG"_s << 7;
    QTest::newRow("panel") << ItemKind::Panel << u"frmInputPC"_s << 6;
    QTest::newRow("fitting") << ItemKind::Fitting << u"frmInputPJ"_s << 4;
}

void TstCatalogueDialogs::itemDialogForm()
{
    QFETCH(ItemKind, kind);
    QFETCH(QString, name);
    QFETCH(int, boxes);
    const auto dialog = makeItemDialog(kind, nullptr);
    QVERIFY(!dialog->entered());
    QCOMPARE(dialog->objectName(), name);
    QCOMPARE(dialog->kind(), kind);
    QCOMPARE(dialog->boxCount(), boxes);
    // The last box exists and the one past it does not, which pins the count at exactly boxes.
    QVERIFY(box(dialog.get(), boxes - 1));
    QVERIFY(!box(dialog.get(), boxes));
    QCOMPARE(dialog->findChild<QGroupBox *>(u"Frame1"_s)->title(), u"输入内容："_s);
    const ItemDialogTexts &texts = itemDialogTexts(kind);
    // Each kind has one label and one default per box.
    QCOMPARE(texts.labels.size(), boxes);
    QCOMPARE(texts.defaults.size(), boxes);
    dialog->setLabelCaptions(texts.labels);
    // Labels are numbered from 1. For example, a panel's sixth box has Label6, which takes the
    // last caption.
    QCOMPARE(dialog->findChild<QLabel *>(u"Label%1"_s.arg(boxes))->text(), texts.labels.last());
    QCOMPARE(focusName(dialog.get()), u"Text10"_s);
}

void TstCatalogueDialogs::itemDialogKeys_data()
{
    QTest::addColumn<ItemKind>("kind");
    // One character per box, in order. "1" marks a box that keeps only digits and the point.
    QTest::addColumn<QString>("numericBoxes");
    // For a profile, boxes 2, 3, 5 and 6, counting from 0, are numeric.
    QTest::newRow("profile") << ItemKind::Profile << u"0011011"_s;
    QTest::newRow("steel") << ItemKind::Steel << u"0011011"_s;
    QTest::newRow("panel") << ItemKind::Panel << u"011101"_s;
    QTest::newRow("fitting") << ItemKind::Fitting << u"0001"_s;
}

void TstCatalogueDialogs::itemDialogKeys()
{
    QFETCH(ItemKind, kind);
    QFETCH(QString, numericBoxes);
    const auto dialog = makeItemDialog(kind, nullptr);
    QVERIFY(showActive(dialog.get()));
    QCOMPARE(QApplication::focusWidget(), box(dialog.get(), 0));
    for (int i = 0; i < numericBoxes.size(); ++i) {
        QLineEdit *b = box(dialog.get(), i);
        b->setFocus();
        // A numeric box keeps only "1.2" from this input. Other boxes keep all seven characters.
        QTest::keyClicks(b, u"a1 b.2-"_s);
        QCOMPARE(b->text(), numericBoxes[i] == u'1' ? u"1.2"_s : u"a1 b.2-"_s);
        QTest::keyClick(b, Qt::Key_Backspace);
        // Backspace removes one character, leaving 2 in a numeric box and 6 in the others.
        QCOMPARE(b->text().size(), numericBoxes[i] == u'1' ? 2 : 6);
        // Enter moves on, to OK after the last box.
        QTest::keyClick(b, Qt::Key_Return);
        // The next box's name is Text1 followed by the next index. For example, box 0's Return
        // lands on Text11.
        QCOMPARE(QApplication::focusWidget()->objectName(),
                 i + 1 < numericBoxes.size() ? u"Text1%1"_s.arg(i + 1) : u"OKButton"_s);
    }
    // Esc does not close the dialog.
    QTest::keyClick(box(dialog.get(), 0), Qt::Key_Escape);
    QVERIFY(dialog->isVisible());
}

void TstCatalogueDialogs::itemDialogValidatesInOrder_data()
{
    QTest::addColumn<ItemKind>("kind");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("refusedAt"); // empty: accepted
    QTest::addColumn<QString>("message");
    // The two messages tell a missing value apart from one that is not a valid number.
    const QString empty = u"数据不能为空！"_s;
    const QString notANumber = u"请输入正确的数字！"_s;
    // The name is empty and a later box holds a bad number. The name is refused first, so the
    // boxes are checked from the top.
    QTest::newRow("profile: name first") << ItemKind::Profile
                                         << QStringList{QString(), u"X"_s, u"1.2.3"_s, u"2"_s, u"-"_s, u"1"_s, u"1"_s}
                                         << u"Text10"_s << empty;
    // Box 2 holds two points, and box 3 is empty. The refusal at Text12 shows that each box is
    // fully checked before the next one.
    QTest::newRow("profile: two points in the length")
        << ItemKind::Profile << QStringList{u"框"_s, u"X"_s, u"1.2.3"_s, QString(), u"-"_s, u"1"_s, u"1"_s}
        << u"Text12"_s << notANumber;
    // A point with no digits is not a number.
    QTest::newRow("profile: lone point in the density")
        << ItemKind::Profile << QStringList{u"框"_s, u"X"_s, u"6000"_s, u"2"_s, u"-"_s, u"."_s, u"1"_s} << u"Text15"_s
        << notANumber;
    QTest::newRow("steel: price empty")
        << ItemKind::Steel << QStringList{u"钢"_s, u"G"_s, u"6000"_s, u"2"_s, u"-"_s, u"1"_s, QString()} << u"Text16"_s
        << empty;
    // Pasted Chinese numerals fail the number check, because a paste skips the key filter.
    QTest::newRow("panel: pasted words in the width")
        << ItemKind::Panel << QStringList{u"玻"_s, u"2000"_s, u"两千"_s, u"5"_s, u"白"_s, u"40"_s} << u"Text12"_s
        << notANumber;
    QTest::newRow("panel: colour empty")
        << ItemKind::Panel << QStringList{u"玻"_s, u"2000"_s, u"2000"_s, u"5"_s, QString(), u"40"_s} << u"Text14"_s
        << empty;
    // A unit pasted after the digits makes the price invalid.
    QTest::newRow("fitting: price pasted with its unit")
        << ItemKind::Fitting << QStringList{u"铰链"_s, u"P"_s, u"只"_s, u"3.5元"_s} << u"Text13"_s << notANumber;
    QTest::newRow("fitting: name of blanks only")
        << ItemKind::Fitting << QStringList{u"  "_s, u"P"_s, u"只"_s, u"3"_s} << u"Text10"_s << empty;
    QTest::newRow("panel accepted, name's blanks dropped")
        << ItemKind::Panel << QStringList{u" 中空玻璃 "_s, u"2000"_s, u"2000"_s, u"5"_s, u"白"_s, u"40"_s} << QString()
        << QString();
    // The length "6000.0", the leading-point ".5" and "1.25" are all valid numbers. The quotes and
    // apostrophes in the text boxes are kept.
    QTest::newRow("profile accepted") << ItemKind::Profile
                                      << QStringList{u"框 '料'"_s, u"X'60"_s, u"6000.0"_s, u".5"_s, u"-"_s, u"1.25"_s,
                                                     u"9000"_s}
                                      << QString() << QString();
    // The fitting's second box is not numeric, so "1.2.3" passes there. A trailing point, as in
    // "3.", is a valid price.
    QTest::newRow("fitting accepted") << ItemKind::Fitting << QStringList{u"铰链"_s, u"1.2.3"_s, u"只"_s, u"3."_s}
                                      << QString() << QString();
}

void TstCatalogueDialogs::itemDialogValidatesInOrder()
{
    QFETCH(ItemKind, kind);
    QFETCH(QStringList, texts);
    QFETCH(QString, refusedAt);
    QFETCH(QString, message);
    const auto dialog = makeItemDialog(kind, nullptr);
    dialog->setTexts(texts); // as a paste would put them, past the key filter
    clickOk(dialog.get());
    if (!refusedAt.isEmpty()) {
        expectRefused(dialog.get(), refusedAt, message);
        return;
    }
    QVERIFY(m_fx->msgs->shown.isEmpty());
    const std::optional<QStringList> entered = dialog->entered();
    QVERIFY(entered);
    // Only the name is trimmed. Every other box is returned exactly as set.
    QCOMPARE(entered->at(0), texts[0].trimmed());
    for (int i = 1; i < texts.size(); ++i)
        QCOMPARE(entered->at(i), texts[i]);
    // One entry per box and no more.
    QCOMPARE(entered->size(), texts.size()); // the boxes only: owner and 编号 are the caller's
}

void TstCatalogueDialogs::priceDialog_data()
{
    // A null string means "keep the default". The empty u""_s is not null, so it is written to the
    // box as an empty price.
    QTest::addColumn<QString>("text"); // null: leave the default
    QTest::addColumn<QString>("message");
    QTest::newRow("default") << QString() << QString();
    QTest::newRow("typed") << u"8500.5"_s << QString();
    QTest::newRow("empty") << u""_s << u"数据不能为空！"_s;
    QTest::newRow("two points") << u"1.2.3"_s << u"请输入正确的数字！"_s;
    QTest::newRow("lone point") << u"."_s << u"请输入正确的数字！"_s;
    QTest::newRow("pasted words") << u"一万"_s << u"请输入正确的数字！"_s;
}

void TstCatalogueDialogs::priceDialog()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    FrmPrice dialog;
    QVERIFY(!dialog.entered());
    QCOMPARE(dialog.findChild<QGroupBox *>(u"Frame1"_s)->title(), u"价格输入："_s);
    QCOMPARE(dialog.box()->objectName(), u"Text1"_s);
    // The box opens holding 10000, which the "default" row expects back unchanged.
    QCOMPARE(dialog.box()->text(), u"10000"_s);
    // Being the default button lets Return in the box accept the dialog, as priceDialogKeys shows.
    QVERIFY(dialog.findChild<QPushButton *>(u"OKButton"_s)->isDefault());
    if (!text.isNull())
        dialog.box()->setText(text);
    clickOk(&dialog);
    if (!message.isEmpty()) {
        // The price box uses its own message title, so the default title is overridden.
        expectRefused(&dialog, u"Text1"_s, message, u"提示！"_s);
        return;
    }
    QCOMPARE(dialog.entered(), std::optional<QString>(text.isNull() ? u"10000"_s : text));
}

void TstCatalogueDialogs::priceDialogKeys()
{
    {
        // The inner scope destroys the first dialog before the second is built for the Esc check.
        FrmPrice dialog;
        QVERIFY(showActive(&dialog));
        QCOMPARE(QApplication::focusWidget(), dialog.box());
        dialog.box()->clear();
        // From "9x.5y", only "9.5" is kept.
        QTest::keyClicks(dialog.box(), u"9x.5y"_s);
        // Text from an input method is filtered as well.
        QInputMethodEvent im;
        im.setCommitString(u"元"_s);
        QCoreApplication::sendEvent(dialog.box(), &im);
        QCOMPARE(dialog.box()->text(), u"9.5"_s);
        // The dialog is accepted straight from the box, with no move to OK first.
        QTest::keyClick(dialog.box(), Qt::Key_Return); // the default button
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.entered(), std::optional<QString>(u"9.5"_s));
    }
    FrmPrice dialog;
    QVERIFY(showActive(&dialog));
    // Unlike the maker and item forms, this dialog closes on Esc.
    QTest::keyClick(dialog.box(), Qt::Key_Escape); // the cancel button
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // A rejected price leaves nothing entered.
    QVERIFY(!dialog.entered());
}

QTEST_MAIN(TstCatalogueDialogs)
#include "tst_catalogue_dialogs.moc"
