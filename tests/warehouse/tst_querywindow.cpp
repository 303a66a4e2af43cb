/*
 * Drives the warehouse query window FrmQuery through its three tabs (receipts, issues, stock)
 * against a database that init opens and fills before every test and cleanup closes after it. Each
 * test builds the window, picks a tab, picks a field in the CmbZD box and a value in TxtZDZ, and
 * presses CmdQuery or CmdAll. It then checks the tree list and the messages recorded in
 * m_fx->msgs. Dialogs the window opens are handed to m_fx->msgs->onDialog, which a test sets to
 * inspect the dialog and close it with a result. Each data-driven test pairs a _data function that
 * adds rows with a test that fetches them.
 */
#include "../app/fixture.h"
#include "windowhelpers.h"

#include "warehouse/billstore.h"
#include "warehouse/ui/billwidgets.h"
#include "warehouse/ui/frmquery.h"
#include "warehouse/ui/warehousewindows.h"
#include "warehouse/warehousestore.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace warehouse;
using namespace warehouse::ui;

namespace {
using namespace windowhelpers;
// Widgets are found by object name, so a renamed control in the form makes these lookups fail.
QComboBox *fieldBox(QWidget *w) { return child<QComboBox>(w, u"CmbZD"_s); }
QTabBar *tabs(QWidget *w) { return child<QTabBar>(w, u"TabStrip1"_s); }

// Reads the header text of every column, which gives an empty list when the tree has no columns,
// as after a tab change.
QStringList headers(QTreeWidget *l)
{
    QStringList h;
    for (int c = 0; c < l->columnCount(); ++c)
        h << l->headerItem()->text(c);
    return h;
}

// Collects the first column of each top-level row in display order, so results can be compared
// with bill numbers or stock names.
QStringList column0(QTreeWidget *l)
{
    QStringList t;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        t << l->topLevelItem(i)->text(0);
    return t;
}

// QComboBox::setCurrentIndex does not emit activated, which is sent only for user picks, so the
// signal is emitted by hand to trigger the window's reaction to a chosen field. A name missing
// from the box fails the check and returns from this helper only, and the calling test goes on.
void chooseField(QWidget *w, const QString &name)
{
    QComboBox *c = fieldBox(w);
    const int i = c->findText(name);
    QVERIFY2(i >= 0, qPrintable(name));
    c->setCurrentIndex(i);
    emit c->activated(i);
}


// Three receipts (the third with three lines), two issues, stock from the receipts.
bool fillWarehouse()
{
    // Fills the fields every receipt shares and builds the remark from the bill number, so receipt
    // 3 gets A-3, as the preview test expects. In each line the fourth and fifth values multiply
    // to the bill amount: receipt 2 gives 3 × 10 = 30, and receipt 3 gives 2.5×4 + 10×3 + 1.5×8 =
    // 52.
    const auto rb = [](const QString &no, const QDate &d, const QList<ReceiptLine> &lines) {
        return ReceiptBill{no, u"O'Brien厂"_s, u"二号楼"_s, u"A-"_s + no, u"李工"_s, d, lines};
    };
    // The saves are chained with && so the first failure skips the rest, and its error is logged
    // before init's QVERIFY fails.
    BillStore store;
    const bool ok =
        store.SaveReceiptBill(rb(u"1"_s, QDate(2002, 3, 4), {{u"框料"_s, u"A60"_s, u"支"_s, u"2.5"_s, u"20"_s, u"型材"_s}}),
                        nullptr)
        && store.SaveReceiptBill(rb(u"2"_s, QDate(2002, 3, 5), {{u"钢"_s, u"G'1"_s, u"支"_s, u"3"_s, u"10"_s, u"型钢"_s}}),
                           nullptr)
        && store.SaveReceiptBill(rb(u"3"_s, QDate(2002, 3, 4),
                              {{u"框料"_s, u"A60"_s, u"支"_s, u"2.5"_s, u"4"_s, u"型材"_s},
                               {u"玻璃"_s, u"5mm"_s, u"片"_s, u"10"_s, u"3"_s, u"板材"_s},
                               {u"合页"_s, u"H1"_s, u"副"_s, u"1.5"_s, u"8"_s, u"五金件"_s}}),
                           nullptr)
        && store.SaveIssueBill({u"12"_s, u"三号楼"_s, u"王五"_s, u"赵六"_s, QDate(2002, 4, 1),
                          {{u"框料"_s, u"A60"_s, u"支"_s, u"5"_s, u"型材"_s}, {u"钢"_s, u"G'1"_s, u"支"_s, u"2"_s, u"型钢"_s}}})
        && store.SaveIssueBill({u"13"_s, u"四号楼"_s, u"孙七"_s, u"赵六"_s, QDate(2002, 4, 2), {}});
    if (!ok)
        qWarning("%s", qPrintable(store.lastError()));
    return ok;
}
} // namespace

// Qt Test runs init before and cleanup after each private slot, so every test starts from the same
// freshly filled warehouse.
class TstQueryWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensOnReceiptsWithTheirFields();
    void conditionQueries_data();
    void conditionQueries();
    void valueChecks_data();
    void valueChecks();
    void tabChangeReloadsFieldsAndClearsList();
    void allRowsAndEmptyResult();
    void previewReceiptBill();
    void previewIssueBillAndPrintIt();
    void previewWithoutSelection();
    void previewByKeys();
    void printStockList();
    void findsBillsAsTheyAreShown_data();
    void findsBillsAsTheyAreShown();
    void failingQueryKeepsWindowUsable();
    void noQueryWithoutWarehouse();

private:
    // Holds the data folder for one test; it is created in init and released in cleanup after the
    // connection is closed.
    std::unique_ptr<testfixture::DataFolder> m_fx;
};

void TstQueryWindow::init()
{
    m_fx = std::make_unique<testfixture::DataFolder>();
    QVERIFY(m_fx->setUp(false));
    // The warehouse database must be open before fillWarehouse can save bills into it.
    QCOMPARE(int(OpenCKDatabase().status), int(app::OpenStatus::Opened));
    QVERIFY(fillWarehouse());
}

void TstQueryWindow::cleanup()
{
    // Handler lambdas capture locals of the finished test by reference, so the handler is dropped
    // before anything else could call it.
    m_fx->msgs->onDialog = nullptr;
    platform::closeConnection(kCKConn);
    m_fx.reset();
}

void TstQueryWindow::opensOnReceiptsWithTheirFields()
{
    bool seen = false;
    // The checks sit in an inner lambda because QCOMPARE returns from its enclosing function on
    // failure. Wrapped this way, a failed check still reaches the Exit click, so the dialog is
    // closed and its result returned.
    m_fx->msgs->onDialog = [&](QDialog *d) {
        seen = true;
        [&] {
            QCOMPARE(d->objectName(), u"FrmQuery"_s);
            QCOMPARE(d->windowTitle(), u"查寻"_s);
            QCOMPARE(tabs(d)->count(), 3);
            QCOMPARE(tabs(d)->tabText(0), u"&R 入库单查寻"_s);
            QCOMPARE(tabs(d)->tabText(2), u"&C 库存查寻"_s);
            QCOMPARE(tabs(d)->currentIndex(), 0);
            QCOMPARE(child<QLabel>(d, u"Label1"_s)->text(), u"查寻字段:"_s);
            QCOMPARE(child<QLabel>(d, u"Label2"_s)->text(), u"值等于:"_s);
            QStringList names;
            for (int i = 0; i < fieldBox(d)->count(); ++i)
                names << fieldBox(d)->itemText(i);
            QCOMPARE(names, (QStringList{u"单据编号"_s, u"来料来源"_s, u"采购金额"_s, u"用途"_s, u"说明"_s, u"采购员"_s,
                                         u"采购日期"_s}));
            // No field is chosen when the window opens, which is why an immediate query reports an
            // empty field name.
            QCOMPARE(fieldBox(d)->currentText(), QString());
            QCOMPARE(list(d)->topLevelItemCount(), 0);
        }();
        button(d, u"CmdExit"_s)->click();
        return d->result();
    };
    // The handler runs while openQuery is active, as seen is checked right after; dialogNames
    // shows that FrmQuery was the only dialog.
    openQuery(nullptr);
    QVERIFY(seen);
    QCOMPARE(m_fx->msgs->dialogNames, QStringList{u"FrmQuery"_s});
}

void TstQueryWindow::conditionQueries_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("firstColumn");
    // Receipts 1 and 3 both carry 2002-03-04, so the date query returns both in bill number order,
    // and only receipt 2 has the amount 3 × 10 = 30.
    QTest::newRow("receipt date") << 0 << u"采购日期"_s << u"2002-03-04"_s << QStringList{u"1"_s, u"3"_s};
    QTest::newRow("receipt amount") << 0 << u"采购金额"_s << u"30"_s << QStringList{u"2"_s};
    QTest::newRow("issue number") << 1 << u"单据编号"_s << u"12"_s << QStringList{u"12"_s};
    // The date is typed without leading zeros and still matches bill 13 of 2002-04-02.
    QTest::newRow("issue date") << 1 << u"出库日期"_s << u"2002-4-2"_s << QStringList{u"13"_s};
    QTest::newRow("stock spec") << 2 << u"规格"_s << u"A60"_s << QStringList{u"框料"_s};
    // Values with quotes are matched as plain text: G'1 finds its steel row, and the last row's
    // value finds no row at all.
    QTest::newRow("stock spec with quote") << 2 << u"规格"_s << u"G'1"_s << QStringList{u"钢"_s};
    QTest::newRow("stock kind") << 2 << u"种类"_s << u"板材"_s << QStringList{u"玻璃"_s};
    QTest::newRow("nothing found") << 2 << u"规格"_s << u"' or '1'='1"_s << QStringList{};
}

void TstQueryWindow::conditionQueries()
{
    QFETCH(int, tab);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QStringList, firstColumn);
    FrmQuery w;
    w.show();
    // The tab is set before the field because a tab change reloads the field box and clears the
    // list.
    tabs(&w)->setCurrentIndex(tab);
    chooseField(&w, field);
    // Choosing a field moves the focus to the value box.
    QCOMPARE(focusName(&w), u"TxtZDZ"_s);
    edit(&w, u"TxtZDZ"_s)->setText(value);
    button(&w, u"CmdQuery"_s)->click();
    QVERIFY2(m_fx->msgs->shown.isEmpty(), qPrintable(m_fx->msgs->lastText()));
    QCOMPARE(column0(list(&w)), firstColumn);
    // Each tab has its own column set: seven for receipts, five for issues and seven for stock.
    const QStringList expectedHeaders = tab == 0 ? QStringList{u"单据编号"_s, u"来料来源"_s, u"采购金额"_s, u"用途"_s,
                                                               u"说明"_s, u"采购员"_s, u"采购日期"_s}
                                        : tab == 1 ? QStringList{u"单据编号"_s, u"用途"_s, u"说明"_s, u"仓管员"_s, u"出库日期"_s}
                                                   : QStringList{u"名称"_s, u"规格"_s, u"厂家"_s, u"单位"_s, u"种类"_s,
                                                                 u"入库量"_s, u"库存量"_s};
    QCOMPARE(headers(list(&w)), expectedHeaders);
}

void TstQueryWindow::valueChecks_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("selected");
    // An empty field or value is reported without selecting anything. A malformed number or date
    // also selects the typed text and returns the focus to the box, which the selected column
    // checks.
    QTest::newRow("no field") << 0 << QString() << u"3"_s << u"字段名不能为空!"_s << false;
    QTest::newRow("no value") << 0 << u"用途"_s << QString() << u"字段值不能为空!"_s << false;
    // 2,5 is rejected for the numeric stock field, so a comma is not accepted as a decimal
    // separator.
    QTest::newRow("number with letter") << 1 << u"单据编号"_s << u"1a"_s << u"数据是数值类型,请正确输入!"_s << true;
    QTest::newRow("decimal with letter") << 2 << u"库存量"_s << u"2,5"_s << u"数据是数值类型,请正确输入!"_s << true;
    QTest::newRow("impossible date") << 0 << u"采购日期"_s << u"2002-13-45"_s
                                     << u"数据是日期类型(2002-03-04),请正确输入!"_s << true;
}

void TstQueryWindow::valueChecks()
{
    QFETCH(int, tab);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(bool, selected);
    FrmQuery w;
    w.show();
    tabs(&w)->setCurrentIndex(tab);
    // CmdAll fills the list first, so the unchanged row count later shows that a rejected value
    // ran no query.
    button(&w, u"CmdAll"_s)->click();
    const int before = list(&w)->topLevelItemCount();
    QVERIFY(before > 0);
    if (!field.isEmpty())
        chooseField(&w, field);
    QLineEdit *v = edit(&w, u"TxtZDZ"_s);
    v->setText(value);
    // Focus is moved away so that the later focus check proves the window put it back in the value
    // box.
    button(&w, u"CmdAll"_s)->setFocus();
    button(&w, u"CmdQuery"_s)->click();
    QCOMPARE(m_fx->msgs->texts(), QStringList{message});
    QCOMPARE(m_fx->msgs->shown[0].title, u"提示"_s);
    QCOMPARE(m_fx->msgs->shown[0].icon, platform::MsgIcon::Information);
    // Nothing was queried: the list keeps its rows.
    QCOMPARE(list(&w)->topLevelItemCount(), before);
    if (selected) {
        QCOMPARE(v->selectedText(), value);
        QCOMPARE(focusName(&w), u"TxtZDZ"_s);
    }
}

void TstQueryWindow::findsBillsAsTheyAreShown_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::newRow("date as the bill window shows it") << u"采购日期"_s << u"2026年12月12日"_s;
    QTest::newRow("amount as the list shows it") << u"采购金额"_s << u"36.9"_s;
}

// A receipt of 3 at 12.3, saved now, and one stored with the binary noise of 3 × 12.3 by an earlier
// version: the user types what the windows show and finds both.
void TstQueryWindow::findsBillsAsTheyAreShown()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    BillStore store;
    QVERIFY(store.SaveReceiptBill({u"4"_s, u"厂"_s, u"用"_s, u"说"_s, u"员"_s, QDate(2026, 12, 12),
                                   {{u"框料"_s, u"A60"_s, u"支"_s, u"12.3"_s, u"3"_s, u"型材"_s}}}));
    // Bill 5 is written straight into the table with the double product 3 × 12.3, which is not
    // exactly 36.9 in binary, while bill 4 goes through the store.
    QVERIFY(testfixture::exec(ckDb(), u"INSERT INTO 入库单 (单据编号, 采购金额, 采购日期) VALUES (5, ?, '2026-12-12')"_s,
                              {3 * 12.3}));
    FrmQuery w;
    w.show();
    button(&w, u"CmdAll"_s)->click();
    QTreeWidget *l = list(&w);
    // Rows 3 and 4 are the two new bills after the three from fillWarehouse, and both amounts
    // display as 36.9 despite the different stored values.
    QCOMPARE(l->topLevelItem(3)->text(2), u"36.9"_s);
    QCOMPARE(l->topLevelItem(4)->text(2), u"36.9"_s);
    chooseField(&w, field);
    edit(&w, u"TxtZDZ"_s)->setText(value);
    button(&w, u"CmdQuery"_s)->click();
    QVERIFY2(m_fx->msgs->shown.isEmpty(), qPrintable(m_fx->msgs->lastText()));
    // Typing the value as the windows display it finds both new bills, whether it is the long date
    // form or the rounded amount.
    QCOMPARE(column0(l), (QStringList{u"4"_s, u"5"_s}));
}

void TstQueryWindow::tabChangeReloadsFieldsAndClearsList()
{
    FrmQuery w;
    w.show();
    // All three receipts use 二号楼, so the query returns three rows.
    chooseField(&w, u"用途"_s);
    edit(&w, u"TxtZDZ"_s)->setText(u"二号楼"_s);
    button(&w, u"CmdQuery"_s)->click();
    QCOMPARE(list(&w)->topLevelItemCount(), 3);

    // Switching to the issue tab loads its five fields and leaves the list with no rows and no
    // columns.
    tabs(&w)->setCurrentIndex(1);
    QCOMPARE(fieldBox(&w)->count(), 5);
    QCOMPARE(fieldBox(&w)->itemText(3), u"仓管员"_s);
    QCOMPARE(list(&w)->topLevelItemCount(), 0);
    QCOMPARE(list(&w)->columnCount(), 0);
    // The value stays, but no field is chosen any more.
    QCOMPARE(edit(&w, u"TxtZDZ"_s)->text(), u"二号楼"_s);
    button(&w, u"CmdQuery"_s)->click();
    QCOMPARE(m_fx->msgs->lastText(), u"字段名不能为空!"_s);

    // Enter in the value box moves to the query button and queries nothing by itself.
    chooseField(&w, u"仓管员"_s);
    // Choosing a field clears the value box.
    QCOMPARE(edit(&w, u"TxtZDZ"_s)->text(), QString());
    edit(&w, u"TxtZDZ"_s)->setText(u"赵六"_s);
    QTest::keyClick(edit(&w, u"TxtZDZ"_s), Qt::Key_Return);
    QCOMPARE(focusName(&w), u"CmdQuery"_s);
    QCOMPARE(list(&w)->topLevelItemCount(), 0);
    button(&w, u"CmdQuery"_s)->click();
    QCOMPARE(column0(list(&w)), (QStringList{u"12"_s, u"13"_s}));
}

void TstQueryWindow::allRowsAndEmptyResult()
{
    FrmQuery w;
    w.show();
    tabs(&w)->setCurrentIndex(2);
    button(&w, u"CmdAll"_s)->click();
    QTreeWidget *l = list(&w);
    QCOMPARE(column0(l), (QStringList{u"框料"_s, u"钢"_s, u"玻璃"_s, u"合页"_s}));
    QStringList first;
    for (int c = 0; c < l->columnCount(); ++c)
        first << l->topLevelItem(0)->text(c);
    // Stock for A60 adds both receipts, 20 + 4 = 24, and subtracts the 5 issued on bill 12,
    // leaving 19. The maker shown comes from the receipts.
    QCOMPARE(first, (QStringList{u"框料"_s, u"A60"_s, u"O'Brien厂"_s, u"支"_s, u"型材"_s, u"24"_s, u"19"_s}));

    chooseField(&w, u"规格"_s);
    edit(&w, u"TxtZDZ"_s)->setText(u"没有"_s);
    button(&w, u"CmdQuery"_s)->click();
    QCOMPARE(l->topLevelItemCount(), 0);
    // An empty result keeps the seven stock headers, unlike a tab change, which removes all
    // columns.
    QCOMPARE(l->columnCount(), 7);
}

void TstQueryWindow::previewReceiptBill()
{
    FrmQuery w;
    w.show();
    button(&w, u"CmdAll"_s)->click();
    // This is set to a number no bill has, so the check after the preview proves that opening bill
    // 3 wrote its number here.
    CurInBillNo = u"99"_s;
    bool seen = false;
    m_fx->msgs->onDialog = [&](QDialog *d) {
        seen = true;
        [&] {
            QCOMPARE(d->objectName(), u"FrmEnter"_s);
            QCOMPARE(d->windowTitle(), u"入库单预览"_s);
            QCOMPARE(edit(d, u"TxtDJBH"_s)->text(), u"3"_s);
            QCOMPARE(edit(d, u"TxtLLLY"_s)->text(), u"O'Brien厂"_s);
            QCOMPARE(edit(d, u"TxtCGJE"_s)->text(), u"52"_s);
            QCOMPARE(edit(d, u"TxtYT"_s)->text(), u"二号楼"_s);
            QCOMPARE(edit(d, u"TxtSM"_s)->text(), u"A-3"_s);
            QCOMPARE(edit(d, u"TxtCGY"_s)->text(), u"李工"_s);
            QCOMPARE(child<BillDateEdit>(d, u"TxtRQ"_s)->date(), QDate(2002, 3, 4));
            QTreeWidget *lines = list(d);
            QCOMPARE(lines->topLevelItemCount(), 3);
            QStringList second;
            for (int c = 0; c < lines->columnCount(); ++c)
                second << lines->topLevelItem(1)->text(c);
            QCOMPARE(second, (QStringList{u"玻璃"_s, u"5mm"_s, u"片"_s, u"10"_s, u"3"_s, u"板材"_s}));
            // The preview disables every editing control and leaves only printing and cancelling.
            for (const QString &n : {u"CmdAdd"_s, u"CmdEdit"_s, u"CmdDel"_s, u"OKButton"_s})
                QVERIFY2(!button(d, n)->isEnabled(), qPrintable(n));
            for (const QString &n : {u"TxtCGJE"_s, u"TxtCGY"_s, u"TxtLLLY"_s, u"TxtSM"_s, u"TxtYT"_s})
                QVERIFY2(!edit(d, n)->isEnabled(), qPrintable(n));
            QVERIFY(!child<BillDateEdit>(d, u"TxtRQ"_s)->isEnabled());
            QVERIFY(button(d, u"CmdPrint"_s)->isEnabled());
            QVERIFY(button(d, u"CancelButton"_s)->isEnabled());
        }();
        d->reject();
        return d->result();
    };
    // Row 2 of the receipt list is bill 3, the one with three lines.
    doubleClick(list(&w), 2);
    QVERIFY(seen);
    QCOMPARE(CurInBillNo, u"3"_s);
    QVERIFY(m_fx->msgs->shown.isEmpty());
    // Nothing was written by looking.
    QCOMPARE(testfixture::rowCount(ckDb(), u"入库单"_s), 3);
    // The five lines are 1 + 1 + 3 from the three receipts.
    QCOMPARE(testfixture::rowCount(ckDb(), u"入库单子表"_s), 5);
}

void TstQueryWindow::previewIssueBillAndPrintIt()
{
    FrmQuery w;
    w.show();
    tabs(&w)->setCurrentIndex(1);
    button(&w, u"CmdAll"_s)->click();
    QStringList shownDialogs;
    QStringList printedTitles;
    m_fx->msgs->onDialog = [&](QDialog *d) {
        shownDialogs << d->objectName();
        // Printing from the preview opens a report dialog through the same handler, so that dialog
        // is recognised by name and closed before the bill checks run.
        if (d->objectName() == u"reportPreview"_s) {
            printedTitles << d->windowTitle();
            d->reject();
            return d->result();
        }
        [&] {
            QCOMPARE(d->windowTitle(), u"出库单预览"_s);
            QCOMPARE(edit(d, u"TxtDJBH"_s)->text(), u"12"_s);
            QCOMPARE(edit(d, u"TxtYT"_s)->text(), u"三号楼"_s);
            QCOMPARE(edit(d, u"TxtSM"_s)->text(), u"王五"_s);
            QCOMPARE(edit(d, u"TxtCGY"_s)->text(), u"赵六"_s);
            QCOMPARE(child<BillDateEdit>(d, u"TxtRQ"_s)->date(), QDate(2002, 4, 1));
            QCOMPARE(list(d)->topLevelItemCount(), 2);
            QCOMPARE(list(d)->topLevelItem(1)->text(1), u"G'1"_s);
            QCOMPARE(list(d)->topLevelItem(1)->text(3), u"2"_s);
            for (const QString &n : {u"CmdAdd"_s, u"CmdDel"_s, u"OKButton"_s})
                QVERIFY2(!button(d, n)->isEnabled(), qPrintable(n));
            for (const QString &n : {u"TxtCGY"_s, u"TxtSM"_s, u"TxtYT"_s})
                QVERIFY2(!edit(d, n)->isEnabled(), qPrintable(n));
            QVERIFY(button(d, u"CmdPrint"_s)->isEnabled());
            button(d, u"CmdPrint"_s)->click();
        }();
        d->reject();
        return d->result();
    };
    // Row 0 is issue 12; its preview opens first, and the report follows from the print click
    // inside it.
    doubleClick(list(&w), 0);
    QCOMPARE(shownDialogs, (QStringList{u"FrmPost"_s, u"reportPreview"_s}));
    QCOMPARE(printedTitles, QStringList{u"出库单报表"_s});
    QVERIFY2(m_fx->msgs->shown.isEmpty(), qPrintable(m_fx->msgs->lastText()));
    QCOMPARE(CurOutBillNo, u"12"_s);
}

void TstQueryWindow::previewWithoutSelection()
{
    FrmQuery w;
    w.show();
    button(&w, u"CmdAll"_s)->click();
    // Passing -1 double-clicks with no row chosen, which yields the message below and opens no
    // dialog.
    doubleClick(list(&w), -1);
    QCOMPARE(m_fx->msgs->texts(), QStringList{u"无选取对象,不能预览更多的信息!"_s});
    QVERIFY(m_fx->msgs->dialogNames.isEmpty());
    // Stock rows are no bills: nothing happens.
    m_fx->msgs->shown.clear();
    // On the stock tab, a double click on a row or on no row shows nothing.
    tabs(&w)->setCurrentIndex(2);
    button(&w, u"CmdAll"_s)->click();
    doubleClick(list(&w), 0);
    doubleClick(list(&w), -1);
    QVERIFY(m_fx->msgs->shown.isEmpty());
    QVERIFY(m_fx->msgs->dialogNames.isEmpty());
}

// Without the mouse: Alt+B shows the issues, Alt+A lists them all, Tab reaches the list below the
// query row, and Enter on a row previews its bill as a double click does.
void TstQueryWindow::previewByKeys()
{
    FrmQuery w;
    w.show();
    // Waiting for activation lets the Alt access keys reach the window.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QStringList shown;
    m_fx->msgs->onDialog = [&](QDialog *d) {
        shown << d->windowTitle();
        d->reject();
        return d->result();
    };
    QWidget *all = button(&w, u"CmdAll"_s);
    all->setFocus();
    QTest::keyClick(all, Qt::Key_B, Qt::AltModifier);
    QCOMPARE(tabs(&w)->currentIndex(), 1);
    QTest::keyClick(w.focusWidget(), Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(list(&w)->topLevelItemCount() > 0); // an access key presses its button a moment later
    all->setFocus();
    // Tab from CmdAll moves the focus into the list.
    QTest::keyClick(all, Qt::Key_Tab);
    QCOMPARE(w.focusWidget(), list(&w));
    // Home picks the first issue row, so Return opens its preview.
    QTest::keyClick(list(&w), Qt::Key_Home);
    QTest::keyClick(list(&w), Qt::Key_Return);
    QCOMPARE(shown, QStringList{u"出库单预览"_s});
    QVERIFY2(m_fx->msgs->shown.isEmpty(), qPrintable(m_fx->msgs->lastText()));
}

void TstQueryWindow::printStockList()
{
    FrmQuery w;
    w.show();
    QStringList titles;
    m_fx->msgs->onDialog = [&](QDialog *d) {
        titles << d->objectName() + u':' + d->windowTitle();
        d->reject();
        return d->result();
    };
    // The stock report opens without any query being run first.
    button(&w, u"CmdKCPrint"_s)->click();
    QCOMPARE(titles, QStringList{u"reportPreview:库存表"_s});
    QVERIFY(m_fx->msgs->shown.isEmpty());
}

void TstQueryWindow::failingQueryKeepsWindowUsable()
{
    FrmQuery w;
    w.show();
    button(&w, u"CmdAll"_s)->click();
    QCOMPARE(list(&w)->topLevelItemCount(), 3);
    // Dropping the lines table keeps the bill list but makes reading a bill's lines fail.
    QVERIFY(testfixture::exec(ckDb(), u"DROP TABLE 入库单子表"_s));
    // A bill whose lines cannot be read opens no preview.
    doubleClick(list(&w), 0);
    QCOMPARE(m_fx->msgs->shown.size(), 1);
    QCOMPARE(m_fx->msgs->shown[0].title, u"出错"_s);
    QVERIFY(m_fx->msgs->dialogNames.isEmpty());

    // Renaming the receipts table makes the next CmdAll fail with an error message.
    QVERIFY(testfixture::exec(ckDb(), u"ALTER TABLE 入库单 RENAME TO 旧入库单"_s));
    m_fx->msgs->shown.clear();
    button(&w, u"CmdAll"_s)->click();
    QCOMPARE(m_fx->msgs->shown.size(), 1);
    QCOMPARE(m_fx->msgs->shown[0].title, u"出错"_s);
    QCOMPARE(list(&w)->topLevelItemCount(), 3); // the last result stays
    QVERIFY(w.isVisible());
    // The stock tab is still expected to list its four rows, so the window keeps working after
    // failed queries.
    tabs(&w)->setCurrentIndex(2);
    m_fx->msgs->shown.clear();
    button(&w, u"CmdAll"_s)->click();
    QVERIFY(m_fx->msgs->shown.isEmpty());
    QCOMPARE(list(&w)->topLevelItemCount(), 4);
}

void TstQueryWindow::noQueryWithoutWarehouse()
{
    // With the warehouse connection closed, opening the query window yields one error message and
    // no dialog.
    platform::closeConnection(kCKConn);
    openQuery(nullptr);
    QVERIFY(m_fx->msgs->dialogNames.isEmpty());
    QCOMPARE(m_fx->msgs->shown.size(), 1);
    QCOMPARE(m_fx->msgs->shown[0].title, u"出错"_s);
}

QTEST_MAIN(TstQueryWindow)
#include "tst_querywindow.moc"
