/*
 * Drives the warehouse receipt window (FrmEnter) and issue window (FrmPost) as a user would, by
 * clicking, typing and closing them, then checks the widgets, the recorded messages and the rows
 * stored in the warehouse database. init gives each test a fresh data folder and an opened
 * warehouse connection, and cleanup drops both. A dialog that a window opens is handed to the
 * fixture's onDialog hook, and the lambda a test puts there fills the dialog, presses its buttons
 * and returns its result. Tests set CurInBillNo or CurOutBillNo before building a window, because
 * the number the window shows and prints follows that value.
 */
#include "../app/fixture.h"
#include "windowhelpers.h"
#include "platform/lists.h"

#include "warehouse/billstore.h"
#include "warehouse/ui/billwidgets.h"
#include "warehouse/ui/frmenter.h"
#include "warehouse/ui/frmpost.h"
#include "warehouse/ui/warehousewindows.h"
#include "warehouse/warehousestore.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTreeWidget>

#include <functional>

using namespace Qt::StringLiterals;
using namespace warehouse;
using namespace warehouse::ui;
using testfixture::rowCount;

namespace {
// The text the windows and line dialogs show whenever a required field is left empty. Several
// tests compare against it exactly.
const QString kIncomplete = u"数据不完整!请重新输入。"_s;

using namespace windowhelpers;
// Finds the bill's date box by its object name. Tests empty it by setting its minimum date, and
// read it back through date() and hasDate().
BillDateEdit *dateBox(QWidget *w) { return child<BillDateEdit>(w, u"TxtRQ"_s); }

// Runs one query on the warehouse connection and turns each result row into its cells joined with
// '|'. This lets a test compare whole rows as plain strings, such as "3|型材厂|40|…".
QStringList rows(const QString &sql)
{
    QSqlQuery q(ckDb());
    // The exec result is not checked. A failed query has no rows, so the list comes back empty and
    // the comparison that follows fails.
    q.exec(sql);
    QStringList out;
    while (q.next()) {
        QStringList cells;
        // The record is read again for every row, so the column count always matches the query's
        // own columns, whatever the SELECT names.
        for (int i = 0; i < q.record().count(); ++i)
            cells << fieldText(q.value(i));
        out << cells.join(u'|');
    }
    return out;
}

// Stock rows in insertion order, reduced to name, spec, received quantity and stock on hand.
// Receipts and issues are meant to change exactly these columns.
QStringList stockRows() { return rows(u"SELECT 名称, 规格, 入库量, 库存量 FROM 库存表 ORDER BY rowid"_s); }

bool addStock(const QString &name, const QString &spec, const QString &kind, const QVariant &stock)
{
    // Every stock row gets the same maker and unit and a received quantity of 20, so a test only
    // chooses the name, spec, kind and stock. Passing an invalid QVariant as stock stores NULL,
    // which pickerRefusals uses for its "stock empty" row.
    return testfixture::exec(ckDb(),
                             u"INSERT INTO 库存表 (名称, 规格, 厂家, 单位, 种类, 入库量, 库存量) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                             {name, spec, u"厂"_s, u"支"_s, kind, 20, stock});
}

// Two profiles (12 and 5 in stock) and one steel (3), for the picker.
bool addPickerStock()
{
    // The && chain stops at the first failed insert, and callers treat false as "no picker stock".
    return addStock(u"框料"_s, u"A60"_s, u"型材"_s, 12) && addStock(u"扇料"_s, u"B70"_s, u"型材"_s, 5)
           && addStock(u"钢"_s, u"G1"_s, u"型钢"_s, 3);
}

// Fills the line dialog and presses OK; returns the dialog's result.
int fillLine(QDialog *d, const QStringList &values)
{
    // The first five values go to the five line edits in this order, and the sixth goes to the
    // kind box.
    const QStringList boxes = {u"TxtMC"_s, u"TxtGG"_s, u"TxtDW"_s, u"TxtDJ"_s, u"TxtSL"_s};
    for (int i = 0; i < boxes.size(); ++i)
        edit(d, boxes[i])->setText(values.value(i));
    // setEditText is used because the kind box is editable and accepts a kind that is not in its
    // list.
    child<QComboBox>(d, u"CmbZL"_s)->setEditText(values.value(5));
    button(d, u"OKButton"_s)->click();
    // The result is Rejected whenever the dialog's own checks refuse OK, so callers learn from the
    // return value whether the line was taken.
    return d->result();
}

// Fills all four required receipt header boxes and sets a fixed date, 2002-03-04. The stored row
// can then be compared as literal text.
void fillReceiptHeader(QWidget *w)
{
    edit(w, u"TxtLLLY"_s)->setText(u"型材厂"_s);
    edit(w, u"TxtYT"_s)->setText(u"二号楼"_s);
    edit(w, u"TxtSM"_s)->setText(u"A-7"_s);
    edit(w, u"TxtCGY"_s)->setText(u"李工"_s);
    dateBox(w)->setBillDate(QDate(2002, 3, 4));
}

// The issue header has no source box, so three text boxes are filled, and the fixed date
// 2002-03-05 keeps it apart from the receipt's date.
void fillIssueHeader(QWidget *w)
{
    edit(w, u"TxtYT"_s)->setText(u"二号楼"_s);
    edit(w, u"TxtSM"_s)->setText(u"王五"_s);
    edit(w, u"TxtCGY"_s)->setText(u"赵六"_s);
    dateBox(w)->setBillDate(QDate(2002, 3, 5));
}

// The ways a bill window is closed, as closeBy takes them.
const QStringList kCloseWays = {u"title bar"_s, u"cancel button"_s, u"Ctrl+F4"_s};

// Closes the window one of those ways: its title bar's × (as Alt+F4 too), its 取消, or Ctrl+F4.
void closeBy(QWidget *w, const QString &way)
{
    // "title bar" is simulated with close(), which sends the same close event that the title bar's
    // × and Alt+F4 send.
    if (way == u"title bar"_s)
        w->close();
    else if (way == u"cancel button"_s)
        button(w, u"CancelButton"_s)->click();
    else
        QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_F4, Qt::ControlModifier);
}

// A new issue on the picker stock: `body` runs in the stock picker that its 添加 opens, shown, and
// 返回 closes it after. The lines the issue then holds; nullopt when there was no picker.
std::optional<QList<IssueLine>> linesPicked(platform::ScriptedMessages *msgs, const std::function<void(QDialog *)> &body)
{
    // Without the three stock rows the picker would have nothing to offer, so the helper gives up
    // with nullopt before opening anything.
    if (!addPickerStock())
        return std::nullopt;
    CurOutBillNo = u"1"_s;
    FrmPost issue;
    issue.show();
    bool opened = false;
    // The hook is cleared right after the click, so this lambda and the opened flag it captures
    // never outlive this call. The dialog is shown first because some bodies wait for it to become
    // active or send it real key events.
    msgs->onDialog = [&](QDialog *d) {
        opened = true;
        d->show();
        body(d);
        // 返回 is pressed after body in every case. The dialog therefore closes, and the issue keeps
        // whatever lines body added.
        button(d, u"CancelButton"_s)->click();
        return d->result();
    };
    button(&issue, u"CmdAdd"_s)->click();
    msgs->onDialog = nullptr;
    if (!opened)
        return std::nullopt;
    // The issue's lines are read after the picker has closed, so they are exactly what the
    // picker's 添加 presses produced.
    return issue.bill().lines;
}

} // namespace

// Each slot is one QtTest case. A slot ending in _data supplies rows for the slot of the same
// name, which then runs once for each row. init and cleanup run around every case, so no case
// shares database rows or hooks with another.
class TstBillWindows : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // receipt
    void openReceiptTakesNextNumber();
    void openFailsWithoutWarehouse();
    void receiptLineDialog();
    void receiptEditAndDeleteLines();
    void receiptLineRefusesMalformedNumbers_data();
    void receiptLineRefusesMalformedNumbers();
    void receiptBillCheck_data();
    void receiptBillCheck();
    void receiptSaveBooksStockAndShowsAmount();
    void receiptSaveFailureKeepsWindow();
    void receiptSaveOnFullDiskSaysSo();
    void receiptKeysAndEnter();
    void dateBoxShowsTodayWhenTheBillOpens_data();
    void dateBoxShowsTodayWhenTheBillOpens();
    void closeAsksAboutTypedWork_data();
    void closeAsksAboutTypedWork();
    void untouchedBillClosesSilently_data();
    void untouchedBillClosesSilently();
    void amountFollowsLines();
    void printStoredBills();

    // issue
    void openIssueTakesNextNumber();
    void pickerPicksWithinFreeStock();
    void pickerRefusals_data();
    void pickerRefusals();
    void issueBillCheckAndSave();
    void issueSaveRefusedWhenStockIsGone();
    void issueEnterKeys();
    void issueFilledByKeys();
    void pickerTakesTheChosenRowAndKeepsTheQuantity();

private:
    // A new bill, shown and active, with its header typed (the date left as it opened) and one
    // line (a receipt's through the line dialog; an issue's 5 of A60).
    std::unique_ptr<BillWindow> openTypedBill(bool receipt);

    // Owns the per-test data folder and its scripted message recorder, msgs. It is created in init
    // and destroyed in cleanup.
    std::unique_ptr<testfixture::DataFolder> m_fx;
};

void TstBillWindows::init()
{
    // A new folder for each test means stock, bill numbers and tables always start empty.
    m_fx = std::make_unique<testfixture::DataFolder>();
    QVERIFY(m_fx->setUp(false));
    // Compared as ints so that a failure prints readable numbers. Every test below relies on the
    // warehouse connection being open.
    QCOMPARE(int(OpenCKDatabase().status), int(app::OpenStatus::Opened));
}

void TstBillWindows::cleanup()
{
    // The hook is cleared before anything else is torn down. Many hooks capture a test's locals by
    // reference, and those locals no longer exist once the test has returned.
    m_fx->msgs->onDialog = nullptr;
    // The connection is closed before the folder goes away, so the database file is no longer in
    // use when the fixture removes it.
    platform::closeConnection(kCKConn);
    m_fx.reset();
}

void TstBillWindows::openReceiptTakesNextNumber()
{
    // With bill 41 already stored, opening a new receipt must show 42, one more than the highest
    // stored number.
    QVERIFY(testfixture::exec(ckDb(), u"INSERT INTO 入库单 (单据编号) VALUES (41)"_s));
    bool seen = false;
    m_fx->msgs->onDialog = [&](QDialog *d) {
        seen = true;
        // QCOMPARE and QVERIFY return from the function they are in when they fail. Wrapping them
        // in a void lambda makes a failure leave only that lambda, so the hook still closes the
        // dialog and returns its result.
        [&] {
            QCOMPARE(d->objectName(), u"FrmEnter"_s);
            QCOMPARE(d->windowTitle(), u"入库单填写"_s);
            QCOMPARE(edit(d, u"TxtDJBH"_s)->text(), u"42"_s);
            QVERIFY(edit(d, u"TxtDJBH"_s)->isReadOnly());
            QVERIFY(edit(d, u"TxtCGJE"_s)->isReadOnly());
            QVERIFY(!button(d, u"CmdPrint"_s)->isEnabled());
            QVERIFY(button(d, u"OKButton"_s)->isEnabled());
            QCOMPARE(button(d, u"CmdAdd"_s)->text(), u"&A 添加"_s);
            QCOMPARE(button(d, u"CancelButton"_s)->text(), u"&C 取消"_s);
            QCOMPARE(list(d)->headerItem()->text(3), u"单价"_s);
            // A new bill opens with today's date already set, so the user does not have to pick
            // one.
            QCOMPARE(dateBox(d)->date(), QDate::currentDate());
        }();
        button(d, u"CancelButton"_s)->click();
        return d->result();
    };
    // A null parent is enough here, because the hook receives the dialog instead of it being
    // shown.
    openReceiptBill(nullptr);
    QVERIFY(seen);
    QCOMPARE(CurInBillNo, u"42"_s);
    // A cancelled bill uses no number.
    BillStore store;
    // The next number is still 42, and 入库单 still holds only the seeded row, because cancelling
    // stored nothing.
    QCOMPARE(store.GetNextInBillNo().value_or(QString()), u"42"_s);
    QCOMPARE(rowCount(ckDb(), u"入库单"_s), 1);
}

void TstBillWindows::openFailsWithoutWarehouse()
{
    // With the warehouse connection closed, neither window can look up its next number.
    platform::closeConnection(kCKConn);
    openReceiptBill(nullptr);
    openIssueBill(nullptr);
    // No dialog opens at all. Instead, each open call shows one error naming the number it could
    // not get.
    QVERIFY(m_fx->msgs->dialogNames.isEmpty());
    QCOMPARE(m_fx->msgs->shown.size(), 2);
    QCOMPARE(m_fx->msgs->shown[0].title, u"出错"_s);
    QVERIFY(m_fx->msgs->shown[0].text.contains(u"入库单编号"_s));
    QVERIFY(m_fx->msgs->shown[1].text.contains(u"出库单编号"_s));
}

void TstBillWindows::receiptLineDialog()
{
    // Bill number 1 is set by hand because this test builds FrmEnter directly, without the open
    // function that would look up the next number.
    CurInBillNo = u"1"_s;
    FrmEnter w;
    w.show();
    QStringList seenNames;
    // The hook records each dialog's name, so the test can check that 添加 opened exactly one line
    // dialog.
    m_fx->msgs->onDialog = [&](QDialog *d) {
        seenNames << d->objectName();
        [&] {
            QCOMPARE(d->windowTitle(), u"录入数据"_s);
            auto *kinds = child<QComboBox>(d, u"CmbZL"_s);
            // The kind box lists four kinds, from 型材 first to 五金件 last, and starts empty.
            QCOMPARE(kinds->count(), 4);
            QCOMPARE(kinds->itemText(0), u"型材"_s);
            QCOMPARE(kinds->itemText(3), u"五金件"_s);
            QVERIFY(kinds->isEditable());
            QCOMPARE(kinds->currentText(), QString());
            // Each empty field in turn is refused with the focus on it.
            const QStringList full = {u"框料"_s, u"A60"_s, u"支"_s, u"2.5"_s, u"4"_s, u"铝材"_s};
            const QStringList names = {u"TxtMC"_s, u"TxtGG"_s, u"TxtDW"_s, u"TxtDJ"_s, u"TxtSL"_s, u"CmbZL"_s};
            // Six passes, one per field: each empties just one field from a complete line. Every
            // pass must be refused with the incomplete message and with the focus on the emptied
            // field. For example, gap 3 empties the unit price TxtDJ, and the focus must land
            // there.
            for (int gap = 0; gap < 6; ++gap) {
                QStringList values = full;
                values[gap].clear();
                // The message record is cleared on each pass, so lastText always belongs to the
                // current attempt.
                m_fx->msgs->shown.clear();
                QCOMPARE(fillLine(d, values), int(QDialog::Rejected));
                QCOMPARE(m_fx->msgs->lastText(), kIncomplete);
                QCOMPARE(focusName(d), names[gap]);
            }
        }();
        // A typed kind that is not in the list is taken as typed.
        return fillLine(d, {u"框料"_s, u"A60"_s, u"支"_s, u"2.5"_s, u"4"_s, u"铝材"_s});
    };
    button(&w, u"CmdAdd"_s)->click();
    QCOMPARE(seenNames, QStringList{u"frmEnterData"_s});
    QCOMPARE(w.bill().lines.size(), 1);
    // texts() gives a line's fields in dialog order, including the typed kind 铝材 that is not among
    // the four listed.
    QCOMPARE(w.bill().lines[0].texts(), (QStringList{u"框料"_s, u"A60"_s, u"支"_s, u"2.5"_s, u"4"_s, u"铝材"_s}));

    // Cancel adds nothing.
    m_fx->msgs->onDialog = [](QDialog *d) {
        edit(d, u"TxtMC"_s)->setText(u"不要"_s);
        button(d, u"CancelButton"_s)->click();
        return d->result();
    };
    // A cancelled dialog changes nothing, even though a name was typed in it. The list keeps its
    // one row.
    button(&w, u"CmdAdd"_s)->click();
    QCOMPARE(list(&w)->topLevelItemCount(), 1);
}

void TstBillWindows::receiptEditAndDeleteLines()
{
    CurInBillNo = u"1"_s;
    FrmEnter w;
    w.show();
    // Two lines, 甲 and 乙, with different values, so the edit can be seen replacing only the first.
    m_fx->msgs->onDialog = [](QDialog *d) { return fillLine(d, {u"甲"_s, u"A"_s, u"支"_s, u"1"_s, u"1"_s, u"型材"_s}); };
    button(&w, u"CmdAdd"_s)->click();
    m_fx->msgs->onDialog = [](QDialog *d) { return fillLine(d, {u"乙"_s, u"B"_s, u"根"_s, u"2"_s, u"2"_s, u"型钢"_s}); };
    button(&w, u"CmdAdd"_s)->click();
    QTreeWidget *l = list(&w);
    QCOMPARE(l->topLevelItemCount(), 2);

    // Without a selection: a message each, the focus on 添加.
    l->clearSelection();
    m_fx->msgs->shown.clear();
    button(&w, u"CmdEdit"_s)->click();
    button(&w, u"CmdDel"_s)->click();
    QCOMPARE(m_fx->msgs->texts(), (QStringList{u"无选取所需编辑数据!"_s, u"无选取您要删除的记录!"_s}));
    QCOMPARE(focusName(&w), u"CmdAdd"_s);
    // Only the two earlier 添加 dialogs were recorded, which shows that 编辑 and 删除 opened nothing
    // without a selection.
    QVERIFY(m_fx->msgs->dialogNames.size() == 2);

    // Edit hands the row in; cancel leaves it, OK replaces it.
    l->setCurrentItem(l->topLevelItem(0));
    QStringList handedIn;
    // The edit dialog is checked to open holding the selected row's six values. It is then
    // cancelled after a change, and the row must keep 甲.
    m_fx->msgs->onDialog = [&](QDialog *d) {
        for (const QString &n : {u"TxtMC"_s, u"TxtGG"_s, u"TxtDW"_s, u"TxtDJ"_s, u"TxtSL"_s})
            handedIn << edit(d, n)->text();
        handedIn << child<QComboBox>(d, u"CmbZL"_s)->currentText();
        edit(d, u"TxtMC"_s)->setText(u"改"_s);
        button(d, u"CancelButton"_s)->click();
        return d->result();
    };
    button(&w, u"CmdEdit"_s)->click();
    QCOMPARE(handedIn, (QStringList{u"甲"_s, u"A"_s, u"支"_s, u"1"_s, u"1"_s, u"型材"_s}));
    QCOMPARE(l->topLevelItem(0)->text(0), u"甲"_s);
    m_fx->msgs->onDialog = [](QDialog *d) { return fillLine(d, {u"丙"_s, u"C"_s, u"片"_s, u"3"_s, u"3"_s, u"板材"_s}); };
    button(&w, u"CmdEdit"_s)->click();
    // OK replaces row 0 in place with 丙's values, and row 1 (乙) is untouched, so the order is
    // kept.
    QCOMPARE(w.bill().lines[0].texts(), (QStringList{u"丙"_s, u"C"_s, u"片"_s, u"3"_s, u"3"_s, u"板材"_s}));
    QCOMPARE(w.bill().lines[1].name, u"乙"_s);

    // Delete takes the selected row at once.
    m_fx->msgs->shown.clear();
    l->setCurrentItem(l->topLevelItem(1));
    // Unlike the missing-selection case, a delete with a row selected asks nothing: no message is
    // shown.
    button(&w, u"CmdDel"_s)->click();
    QVERIFY(m_fx->msgs->shown.isEmpty());
    QCOMPARE(l->topLevelItemCount(), 1);
    QCOMPARE(l->topLevelItem(0)->text(0), u"丙"_s);
}

void TstBillWindows::receiptLineRefusesMalformedNumbers_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    // typed=true sends real key clicks through the box's input filter. typed=false sets the text
    // directly, which bypasses any filtering.
    QTest::addColumn<bool>("typed"); // through the keys; otherwise set as a paste or a handed-in row would
    QTest::addColumn<QString>("message");
    const QString price = u"单价不是有效的数字!请重新输入。"_s;
    QTest::newRow("price typed as a lone point") << u"TxtDJ"_s << u"."_s << true << price;
    // The box drops the second point: what stays is "." again.
    QTest::newRow("price typed as two points") << u"TxtDJ"_s << u".."_s << true << price;
    // "1.2.3" can only be set directly, since typing would drop the second and third points. It
    // shows that the dialog checks the number itself as well as filtering keys.
    QTest::newRow("price of two numbers") << u"TxtDJ"_s << u"1.2.3"_s << false << price;
    QTest::newRow("quantity a lone point") << u"TxtSL"_s << u"."_s << false << u"数量不是有效的数字!请重新输入。"_s;
}

void TstBillWindows::receiptLineRefusesMalformedNumbers()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(bool, typed);
    QFETCH(QString, message);
    CurInBillNo = u"1"_s;
    FrmEnter w;
    w.show();
    int okResult = -1;
    QString focus;
    m_fx->msgs->onDialog = [&](QDialog *d) {
        const QStringList names = {u"TxtMC"_s, u"TxtGG"_s, u"TxtDW"_s, u"TxtDJ"_s, u"TxtSL"_s};
        const QStringList values = {u"框料"_s, u"A60"_s, u"支"_s, u"2.5"_s, u"4"_s};
        for (int i = 0; i < names.size(); ++i)
            edit(d, names[i])->setText(values[i]);
        child<QComboBox>(d, u"CmbZL"_s)->setEditText(u"型材"_s);
        // Every other field stays valid, so the only possible refusal comes from the box under
        // test.
        QLineEdit *target = edit(d, box);
        target->clear();
        if (typed)
            QTest::keyClicks(target, text);
        else
            target->setText(text);
        m_fx->msgs->shown.clear();
        button(d, u"OKButton"_s)->click();
        okResult = d->result();
        focus = focusName(d);
        // The dialog is cancelled after the refused OK, so the hook still returns Rejected and no
        // line is added.
        button(d, u"CancelButton"_s)->click();
        return d->result();
    };
    button(&w, u"CmdAdd"_s)->click();
    QCOMPARE(okResult, int(QDialog::Rejected));
    QCOMPARE(m_fx->msgs->texts(), QStringList{message});
    QCOMPARE(m_fx->msgs->shown[0].title, u"提示"_s);
    QCOMPARE(focus, box);
    QCOMPARE(list(&w)->topLevelItemCount(), 0);

    // Nor does such a line reach the database any other way: the store refuses the whole bill.
    ReceiptBill bill{u"1"_s, u"型材厂"_s, u"二号楼"_s, u"A-7"_s, u"李工"_s, QDate(2002, 3, 4), {}};
    ReceiptLine good{u"甲"_s, u"A"_s, u"支"_s, u"2"_s, u"1"_s, u"型材"_s};
    ReceiptLine bad = good;
    (box == u"TxtDJ"_s ? bad.price : bad.quantity) = typed ? u"."_s : text;
    // The good line comes first, so the store must refuse the whole bill, not stop after saving
    // part of it.
    bill.lines = {good, bad};
    BillStore store;
    QVERIFY(!store.SaveReceiptBill(bill));
    // Only the first two characters of the dialog's message (单价 or 数量) are required in the store's
    // error, and the error is printed when the check fails.
    QVERIFY2(store.lastError().contains(message.left(2)), qPrintable(store.lastError()));
    QCOMPARE(rowCount(ckDb(), u"入库单"_s), 0);
    QCOMPARE(rowCount(ckDb(), u"入库单子表"_s), 0);
    // All three tables stay empty: no header, no lines and no stock change.
    QCOMPARE(rowCount(ckDb(), u"库存表"_s), 0);
}

void TstBillWindows::receiptBillCheck_data()
{
    QTest::addColumn<QString>("emptied");
    QTest::addColumn<QString>("focus");
    QTest::newRow("source") << u"TxtLLLY"_s << u"TxtLLLY"_s;
    QTest::newRow("purpose") << u"TxtYT"_s << u"TxtYT"_s;
    QTest::newRow("document number") << u"TxtSM"_s << u"TxtSM"_s;
    QTest::newRow("buyer") << u"TxtCGY"_s << u"TxtCGY"_s;
    QTest::newRow("date") << u"TxtRQ"_s << u"TxtRQ"_s;
    // For "lvw" the header is complete but no line is added. The refusal then puts the focus on
    // 添加, not on a box.
    QTest::newRow("no lines") << u"lvw"_s << u"CmdAdd"_s;
}

void TstBillWindows::receiptBillCheck()
{
    QFETCH(QString, emptied);
    QFETCH(QString, focus);
    CurInBillNo = u"1"_s;
    FrmEnter w;
    w.show();
    fillReceiptHeader(&w);
    if (emptied == u"TxtRQ"_s) {
        // The minimum date stands for an empty date. The date row empties the box this way, since
        // it has no text to clear.
        dateBox(&w)->setDate(dateBox(&w)->minimumDate());
    } else if (emptied != u"lvw"_s) {
        edit(&w, emptied)->clear();
    }
    // Every row except "no lines" gets one valid line, so only the emptied header field can cause
    // the refusal.
    if (emptied != u"lvw"_s) {
        m_fx->msgs->onDialog = [](QDialog *d) { return fillLine(d, {u"甲"_s, u"A"_s, u"支"_s, u"1"_s, u"1"_s, u"型材"_s}); };
        button(&w, u"CmdAdd"_s)->click();
    }
    m_fx->msgs->shown.clear();
    button(&w, u"OKButton"_s)->click();
    QCOMPARE(m_fx->msgs->texts(), QStringList{kIncomplete});
    QCOMPARE(m_fx->msgs->shown[0].title, u"提示"_s);
    QCOMPARE(focusName(&w), focus);
    // The refused OK leaves the window's result Rejected, and nothing reaches the bill or stock
    // tables.
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QCOMPARE(rowCount(ckDb(), u"入库单"_s), 0);
    QCOMPARE(rowCount(ckDb(), u"库存表"_s), 0);
}

void TstBillWindows::receiptSaveBooksStockAndShowsAmount()
{
    // Stock already holds an A60 row with 12.5 on hand, which the A60 line must add to.
    QVERIFY(addStock(u"旧"_s, u"A60"_s, u"型材"_s, 12.5));
    CurInBillNo = u"3"_s;
    FrmEnter w;
    w.show();
    fillReceiptHeader(&w);
    // A quote inside the name must not break the save. The bill is checked below to be stored with
    // no message shown.
    m_fx->msgs->onDialog = [](QDialog *d) { return fillLine(d, {u"框'料"_s, u"A60"_s, u"支"_s, u"2.5"_s, u"4"_s, u"型材"_s}); };
    button(&w, u"CmdAdd"_s)->click();
    m_fx->msgs->onDialog = [](QDialog *d) { return fillLine(d, {u"钢"_s, u"G1"_s, u"支"_s, u"10"_s, u"3"_s, u"型钢"_s}); };
    button(&w, u"CmdAdd"_s)->click();
    // Overwriting the amount box shows that the stored amount is computed from the lines and does
    // not come from the box.
    edit(&w, u"TxtCGJE"_s)->setText(u"999"_s); // whatever it showed, the amount is computed
    m_fx->msgs->shown.clear();
    button(&w, u"OKButton"_s)->click();
    QVERIFY2(m_fx->msgs->shown.isEmpty(), qPrintable(m_fx->msgs->lastText()));
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // 2.5 × 4 + 10 × 3 = 10 + 30 = 40, which is both shown and stored.
    QCOMPARE(edit(&w, u"TxtCGJE"_s)->text(), u"40"_s);
    QCOMPARE(rows(u"SELECT * FROM 入库单"_s), QStringList{u"3|型材厂|40|二号楼|A-7|李工|2002-03-04"_s});
    QCOMPARE(rowCount(ckDb(), u"入库单子表"_s), 2);
    // The A60 line is added to the existing A60 row even though its name differs: received 20 + 4
    // = 24, on hand 12.5 + 4 = 16.5. The G1 line creates a new 钢 row with 3 received and 3 on
    // hand.
    QCOMPARE(stockRows(), (QStringList{u"旧|A60|24|16.5"_s, u"钢|G1|3|3"_s}));
}

void TstBillWindows::receiptSaveFailureKeepsWindow()
{
    // The trigger makes every insert into 库存表 fail with the text 'full'. The new G1-less line "甲
    // A" has no matching stock row, so saving it must insert one and fail.
    QVERIFY(testfixture::exec(ckDb(), u"CREATE TRIGGER t BEFORE INSERT ON 库存表 BEGIN SELECT RAISE(ABORT, 'full'); END"_s));
    CurInBillNo = u"1"_s;
    FrmEnter w;
    w.show();
    fillReceiptHeader(&w);
    m_fx->msgs->onDialog = [](QDialog *d) { return fillLine(d, {u"甲"_s, u"A"_s, u"支"_s, u"1"_s, u"1"_s, u"型材"_s}); };
    button(&w, u"CmdAdd"_s)->click();
    m_fx->msgs->shown.clear();
    button(&w, u"OKButton"_s)->click();
    // Exactly one error, titled 出错, carries the engine's text, and the window stays open with its
    // typed work.
    QCOMPARE(m_fx->msgs->shown.size(), 1);
    QCOMPARE(m_fx->msgs->shown[0].title, u"出错"_s);
    QVERIFY(m_fx->msgs->shown[0].text.contains(u"full"_s));
    QVERIFY(w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Rejected));
    // The amount box keeps the sum of the kept line, 1 × 1 = 1.
    QCOMPARE(edit(&w, u"TxtCGJE"_s)->text(), u"1"_s); // still the sum of the lines kept
    QCOMPARE(list(&w)->topLevelItemCount(), 1);
    QCOMPARE(rowCount(ckDb(), u"入库单"_s), 0);
    // Neither header nor lines remain, so the bill was saved all or nothing.
    QCOMPARE(rowCount(ckDb(), u"入库单子表"_s), 0);
}

// The warehouse file may not grow: the engine answers as on a full disk.
void TstBillWindows::receiptSaveOnFullDiskSaysSo()
{
    QSqlQuery pages(ckDb());
    // The database file may not grow past its current page count, so any write that needs a new
    // page fails as on a full disk.
    QVERIFY(pages.exec(u"PRAGMA page_count"_s) && pages.next());
    QVERIFY(pages.exec(u"PRAGMA max_page_count = %1"_s.arg(pages.value(0).toInt())));
    CurInBillNo = u"1"_s;
    FrmEnter w;
    w.show();
    fillReceiptHeader(&w);
    m_fx->msgs->onDialog = [](QDialog *d) {
        // A 3000-character name is meant to need more space than the file's free pages can hold.
        return fillLine(d, {QString(3000, u'料'), u"A"_s, u"支"_s, u"1"_s, u"1"_s, u"型材"_s});
    };
    button(&w, u"CmdAdd"_s)->click();
    m_fx->msgs->shown.clear();
    button(&w, u"OKButton"_s)->click();
    // The window turns the engine's full-disk error into this exact two-line message.
    QCOMPARE(m_fx->msgs->texts(),
             QStringList{u"入库单保存出错，没有保存任何数据：\n磁盘已满，数据没有写入，原有数据未作改动。"_s});
    QVERIFY(w.isVisible());
    QCOMPARE(rowCount(ckDb(), u"入库单"_s), 0);
    // The cap is lifted again on this connection before cleanup closes it.
    QVERIFY(pages.exec(u"PRAGMA max_page_count = 1073741823"_s));
}

void TstBillWindows::receiptKeysAndEnter()
{
    CurInBillNo = u"1"_s;
    FrmEnter w;
    w.show();
    // Key clicks only move the focus as they would for a user while the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Enter walks the header to the date box and on to 确定, without saving.
    const QStringList chain = {u"TxtLLLY"_s, u"TxtYT"_s, u"TxtSM"_s, u"TxtCGY"_s, u"TxtRQ"_s, u"OKButton"_s};
    edit(&w, u"TxtLLLY"_s)->setFocus();
    // Return is pressed on each box except the last in the chain. Each press must move the focus
    // one step, ending on 确定 without saving or showing anything.
    for (int i = 0; i + 1 < chain.size(); ++i) {
        QCOMPARE(focusName(&w), chain[i]);
        QTest::keyClick(w.focusWidget(), Qt::Key_Return);
    }
    QCOMPARE(focusName(&w), u"OKButton"_s);
    QVERIFY(m_fx->msgs->shown.isEmpty());
    // Passing through the date box with Return keeps its date set.
    QVERIFY(dateBox(&w)->hasDate());

    bool checked = false;
    m_fx->msgs->onDialog = [&](QDialog *d) {
        d->show();
        [&] {
            QVERIFY(QTest::qWaitForWindowActive(d));
            // The line dialog opens with the focus on the name box, and Return walks name, spec,
            // unit, price and quantity before reaching the kind box.
            QCOMPARE(focusName(d), u"TxtMC"_s);
            const QStringList order = {u"TxtMC"_s, u"TxtGG"_s, u"TxtDW"_s, u"TxtDJ"_s, u"TxtSL"_s, u"CmbZL"_s};
            for (int i = 0; i + 1 < order.size(); ++i) {
                QCOMPARE(focusName(d), order[i]);
                QTest::keyClick(d->focusWidget(), Qt::Key_Return);
            }
            QCOMPARE(focusName(d), u"CmbZL"_s);
            // Return on the kind box moves the focus to OK instead of accepting the dialog, so no
            // message appears.
            QTest::keyClick(d->focusWidget(), Qt::Key_Return);
            QCOMPARE(focusName(d), u"OKButton"_s);
            QVERIFY(m_fx->msgs->shown.isEmpty());
            // Unit price: digits and one point; quantity: digits only.
            QLineEdit *price = edit(d, u"TxtDJ"_s);
            price->clear();
            QTest::keyClicks(price, u"1a2.5.x3"_s);
            // Letters are dropped, and only the first point is kept, so "1a2.5.x3" becomes
            // "12.53".
            QCOMPARE(price->text(), u"12.53"_s);
            QLineEdit *qty = edit(d, u"TxtSL"_s);
            qty->clear();
            QTest::keyClicks(qty, u"4.5-x6"_s);
            // Quantity keeps digits only, so "4.5-x6" becomes "456". Backspace then still edits
            // normally, giving "45".
            QCOMPARE(qty->text(), u"456"_s);
            QTest::keyClick(qty, Qt::Key_Backspace);
            QCOMPARE(qty->text(), u"45"_s);
            checked = true;
        }();
        // The line dialog is rejected without a line; only the focus order and filtering were
        // under test.
        d->reject();
        return d->result();
    };
    button(&w, u"CmdAdd"_s)->click();
    QVERIFY(checked);
}

void TstBillWindows::dateBoxShowsTodayWhenTheBillOpens_data()
{
    QTest::addColumn<bool>("receipt");
    QTest::newRow("receipt") << true;
    QTest::newRow("issue") << false;
}

// The date is in the box before it ever has the focus, and the first 确定 saves it.
void TstBillWindows::dateBoxShowsTodayWhenTheBillOpens()
{
    QFETCH(bool, receipt);
    // A stock row is needed because the issue's line (5 of A60) must be covered by stock when it
    // is saved.
    QVERIFY(addStock(u"框料"_s, u"A60"_s, u"型材"_s, 12));
    const std::unique_ptr<BillWindow> w = openTypedBill(receipt);
    BillDateEdit *d = dateBox(w.get());
    // The focus is elsewhere (on TxtYT), so the date cannot have come from the box gaining focus.
    QVERIFY(w->focusWidget() != d);
    QCOMPARE(d->date(), QDate::currentDate());
    // The box shows the date as year, month and day with Chinese suffixes, while the database
    // stores it as yyyy-MM-dd.
    QCOMPARE(d->text(), QDate::currentDate().toString(u"yyyy年M月d日"_s));
    button(w.get(), u"OKButton"_s)->click();
    QVERIFY2(m_fx->msgs->shown.isEmpty(), qPrintable(m_fx->msgs->lastText()));
    QCOMPARE(w->result(), int(QDialog::Accepted));
    const QString table = receipt ? u"入库单"_s : u"出库单"_s;
    const QString column = receipt ? u"采购日期"_s : u"出库日期"_s;
    // The first 确定 stores today's date in the receipt or issue date column.
    QCOMPARE(rows(u"SELECT %1 FROM %2"_s.arg(column, table)), QStringList{QDate::currentDate().toString(u"yyyy-MM-dd"_s)});

    // Later focus changes keep what the user set.
    CurInBillNo = u"2"_s;
    FrmEnter other;
    other.show();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    BillDateEdit *od = dateBox(&other);
    od->setFocus();
    // A date the user sets is kept. Moving the focus away and back must not reset it to today, in
    // the box or in the window's bill.
    od->setDate(QDate(2001, 2, 3));
    edit(&other, u"TxtYT"_s)->setFocus();
    od->setFocus();
    QCOMPARE(od->date(), QDate(2001, 2, 3));
    QCOMPARE(other.bill().date, QDate(2001, 2, 3));
}

void TstBillWindows::closeAsksAboutTypedWork_data()
{
    QTest::addColumn<bool>("receipt");
    QTest::addColumn<QString>("way");
    QTest::addColumn<platform::MsgAnswer>("answer");
    QTest::addColumn<bool>("complete"); // the window's own checks pass
    // Two windows × three close ways × four answer cases give 24 rows.
    for (const bool receipt : {true, false}) {
        for (const QString &way : kCloseWays) {
            const QString name = (receipt ? u"receipt, "_s : u"issue, "_s) + way;
            QTest::addRow("%s, cancel", qPrintable(name)) << receipt << way << platform::MsgAnswer::Cancel << true;
            QTest::addRow("%s, no", qPrintable(name)) << receipt << way << platform::MsgAnswer::No << true;
            QTest::addRow("%s, yes", qPrintable(name)) << receipt << way << platform::MsgAnswer::Yes << true;
            // "yes refused" answers Yes but empties a required box first, so the save the answer
            // asks for is refused.
            QTest::addRow("%s, yes refused", qPrintable(name)) << receipt << way << platform::MsgAnswer::Yes << false;
        }
    }
}

void TstBillWindows::closeAsksAboutTypedWork()
{
    QFETCH(bool, receipt);
    QFETCH(QString, way);
    QFETCH(platform::MsgAnswer, answer);
    QFETCH(bool, complete);
    QVERIFY(addStock(u"框料"_s, u"A60"_s, u"型材"_s, 12));
    const std::unique_ptr<BillWindow> w = openTypedBill(receipt);
    // Emptying TxtCGY makes the window's own check fail when Yes tries to save.
    if (!complete)
        edit(w.get(), u"TxtCGY"_s)->clear();
    // A window with typed work names itself and its number in unsavedWork. An untouched one
    // returns an empty string.
    QCOMPARE(w->unsavedWork(), (receipt ? u"入库单"_s : u"出库单"_s) + u"（编号 1）"_s);
    const QString table = receipt ? u"入库单"_s : u"出库单"_s;

    // Esc does not close a bill: nothing is asked and nothing is lost.
    QTest::keyClick(w->focusWidget(), Qt::Key_Escape);
    QVERIFY(w->isVisible());
    QVERIFY(m_fx->msgs->shown.isEmpty());

    // The recorder answers the next question with the row's answer.
    m_fx->msgs->answers = {answer};
    closeBy(w.get(), way);

    QVERIFY(!m_fx->msgs->shown.isEmpty());
    const platform::ShownMessage question = m_fx->msgs->shown.first();
    QCOMPARE(question.text, u"是否要保存？"_s);
    QCOMPARE(question.buttons, platform::MsgButtons::YesNoCancel);
    // Only Yes with a complete bill saves. Cancel keeps the window open, and so does Yes with a
    // refused check, because the failed save shows kIncomplete after the question. No closes
    // without saving.
    const bool saved = answer == platform::MsgAnswer::Yes && complete;
    const bool open = answer == platform::MsgAnswer::Cancel || (answer == platform::MsgAnswer::Yes && !complete);
    const QStringList expected = answer == platform::MsgAnswer::Yes && !complete
                                     ? QStringList{u"是否要保存？"_s, kIncomplete}
                                     : QStringList{u"是否要保存？"_s};
    QCOMPARE(m_fx->msgs->texts(), expected);
    QCOMPARE(w->isVisible(), open);
    // The result is Accepted only when a bill was stored, and the table then holds exactly one
    // row.
    QCOMPARE(w->result(), int(saved ? QDialog::Accepted : QDialog::Rejected));
    QCOMPARE(rowCount(ckDb(), table), saved ? 1 : 0);
    if (open) {
        // What was typed is all still there.
        QCOMPARE(edit(w.get(), u"TxtYT"_s)->text(), u"二号楼"_s);
        QCOMPARE(list(w.get())->topLevelItemCount(), 1);
        QVERIFY(!w->unsavedWork().isEmpty());
        // Told that the work goes anyway (a restore replaces it), the window closes without asking.
        m_fx->msgs->shown.clear();
        // After discardUnsavedWork, close() asks nothing and stores nothing, although the typed
        // lines are still there.
        w->discardUnsavedWork();
        w->close();
        QVERIFY(m_fx->msgs->shown.isEmpty());
        QVERIFY(!w->isVisible());
        QCOMPARE(rowCount(ckDb(), table), 0);
    }
}

void TstBillWindows::untouchedBillClosesSilently_data()
{
    QTest::addColumn<bool>("receipt");
    QTest::addColumn<QString>("way");
    for (const bool receipt : {true, false})
        for (const QString &way : kCloseWays)
            QTest::addRow("%s, %s", receipt ? "receipt" : "issue", qPrintable(way)) << receipt << way;
}

void TstBillWindows::untouchedBillClosesSilently()
{
    QFETCH(bool, receipt);
    QFETCH(QString, way);
    // Both numbers are set, because either window may be built from this row.
    CurInBillNo = CurOutBillNo = u"1"_s;
    std::unique_ptr<BillWindow> w;
    if (receipt)
        w = std::make_unique<FrmEnter>();
    else
        w = std::make_unique<FrmPost>();
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    // A window that has only been opened counts as untouched, so each close way closes it without
    // a question.
    QCOMPARE(w->unsavedWork(), QString());
    closeBy(w.get(), way);
    QVERIFY(!w->isVisible());
    QVERIFY(m_fx->msgs->shown.isEmpty());
}

// 采购金额 shows what the lines come to while they are added, changed and deleted, as the list and
// the stored bill show amounts.
void TstBillWindows::amountFollowsLines()
{
    CurInBillNo = u"1"_s;
    FrmEnter w;
    w.show();
    QLineEdit *amount = edit(&w, u"TxtCGJE"_s);
    // With no lines the box is empty, not "0".
    QCOMPARE(amount->text(), QString());
    const auto addLine = [&](const QString &price, const QString &quantity) {
        m_fx->msgs->onDialog = [=](QDialog *d) {
            return fillLine(d, {u"框料"_s, u"A60"_s, u"支"_s, price, quantity, u"型材"_s});
        };
        button(&w, u"CmdAdd"_s)->click();
    };
    addLine(u"150"_s, u"20"_s);
    // 150 × 20 = 3000, and adding 12.3 × 3 = 36.9 gives 3036.9.
    QCOMPARE(amount->text(), u"3000"_s);
    addLine(u"12.3"_s, u"3"_s);
    QCOMPARE(amount->text(), u"3036.9"_s);
    QTreeWidget *l = list(&w);
    l->setCurrentItem(l->topLevelItem(0));
    m_fx->msgs->onDialog = [](QDialog *d) { return fillLine(d, {u"框料"_s, u"A60"_s, u"支"_s, u"150"_s, u"2"_s, u"型材"_s}); };
    button(&w, u"CmdEdit"_s)->click();
    // Editing row 0 to 150 × 2 = 300 gives 300 + 36.9 = 336.9.
    QCOMPARE(amount->text(), u"336.9"_s);
    button(&w, u"CmdDel"_s)->click();
    // Deleting the still selected row 0 leaves 36.9. Deleting the last line empties the box again.
    QCOMPARE(amount->text(), u"36.9"_s);
    l->setCurrentItem(l->topLevelItem(0));
    button(&w, u"CmdDel"_s)->click();
    QCOMPARE(amount->text(), QString());

    // What the box showed is what is stored, digit for digit.
    addLine(u"12.3"_s, u"3"_s);
    fillReceiptHeader(&w);
    button(&w, u"OKButton"_s)->click();
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(amount->text(), u"36.9"_s);
    QSqlQuery q(ckDb());
    QVERIFY(q.exec(u"SELECT 采购金额 FROM 入库单"_s) && q.next());
    // The stored amount equals the shown 36.9 as a double, so no extra digits from floating-point
    // sums were written.
    QCOMPARE(q.value(0).toDouble(), 36.9);
}

std::unique_ptr<BillWindow> TstBillWindows::openTypedBill(bool receipt)
{
    std::unique_ptr<BillWindow> w;
    if (receipt) {
        // Both helper paths use bill number 1, which closeAsksAboutTypedWork checks in
        // unsavedWork.
        CurInBillNo = u"1"_s;
        w = std::make_unique<FrmEnter>();
    } else {
        CurOutBillNo = u"1"_s;
        w = std::make_unique<FrmPost>();
    }
    w->show();
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("the bill window is not active");
    const QStringList boxes = receipt ? QStringList{u"TxtLLLY"_s, u"TxtYT"_s, u"TxtSM"_s, u"TxtCGY"_s}
                                      : QStringList{u"TxtYT"_s, u"TxtSM"_s, u"TxtCGY"_s};
    const QStringList texts = receipt ? QStringList{u"型材厂"_s, u"二号楼"_s, u"A-7"_s, u"李工"_s}
                                      : QStringList{u"二号楼"_s, u"王五"_s, u"赵六"_s};
    for (int i = 0; i < boxes.size(); ++i)
        edit(w.get(), boxes[i])->setText(texts[i]);
    // The receipt gets its line through the line dialog (2.5 × 4 of A60). The issue takes 5 of A60
    // straight through appendLine, because its line dialog is the stock picker.
    if (auto *enter = qobject_cast<FrmEnter *>(w.get())) {
        m_fx->msgs->onDialog = [](QDialog *d) { return fillLine(d, {u"框料"_s, u"A60"_s, u"支"_s, u"2.5"_s, u"4"_s, u"型材"_s}); };
        button(enter, u"CmdAdd"_s)->click();
        // The hook is cleared so a later dialog in the calling test is not filled with this line.
        m_fx->msgs->onDialog = nullptr;
    } else {
        static_cast<FrmPost *>(w.get())->appendLine({u"框料"_s, u"A60"_s, u"支"_s, u"5"_s, u"型材"_s});
    }
    // The focus is placed on TxtYT, so key-driven close ways have a focused child, and
    // dateBoxShowsTodayWhenTheBillOpens can check that the date box never had the focus.
    edit(w.get(), u"TxtYT"_s)->setFocus();
    // The record is cleared so the caller sees only messages its own steps cause.
    m_fx->msgs->clear();
    return w;
}

void TstBillWindows::openIssueTakesNextNumber()
{
    // With issue 7 stored, the next issue number must be 8.
    QVERIFY(testfixture::exec(ckDb(), u"INSERT INTO 出库单 (单据编号) VALUES (7)"_s));
    bool seen = false;
    m_fx->msgs->onDialog = [&](QDialog *d) {
        seen = true;
        [&] {
            QCOMPARE(d->objectName(), u"FrmPost"_s);
            QCOMPARE(d->windowTitle(), u"出库单填写"_s);
            QCOMPARE(edit(d, u"TxtDJBH"_s)->text(), u"8"_s);
            QVERIFY(!button(d, u"CmdPrint"_s)->isEnabled());
            // The issue window has no 编辑 button and its list has five columns, one fewer than the
            // receipt's because it has no unit price.
            QVERIFY(!d->findChild<QPushButton *>(u"CmdEdit"_s));
            QCOMPARE(list(d)->columnCount(), 5);
        }();
        d->reject();
        return d->result();
    };
    openIssueBill(nullptr);
    QVERIFY(seen);
    QCOMPARE(CurOutBillNo, u"8"_s);
}

void TstBillWindows::pickerPicksWithinFreeStock()
{
    bool done = false;
    // The picker stock has two kinds, so the kind box offers exactly 型材 and 型钢, starts with none
    // chosen and shows no rows until a kind is picked.
    const auto lines = linesPicked(m_fx->msgs, [&](QDialog *d) {
        QCOMPARE(d->objectName(), u"FrmPostData"_s);
        QCOMPARE(d->windowTitle(), u"选取出库材料"_s);
        auto *kinds = child<QComboBox>(d, u"CmbZL"_s);
        QTreeWidget *stock = list(d, u"LvwR"_s);
        QCOMPARE(kinds->count(), 2);
        QCOMPARE(kinds->currentIndex(), -1);
        QCOMPARE(stock->topLevelItemCount(), 0);
        for (const QString &n : {u"TxtMC"_s, u"TxtGG"_s, u"TxtDW"_s, u"TxtZL"_s})
            QVERIFY(edit(d, n)->isReadOnly());

        kinds->setCurrentIndex(kinds->findText(u"型材"_s));
        QCOMPARE(stock->topLevelItemCount(), 2);
        // Column 3 of a stock row holds the quantity on hand, 12 for 框料.
        QCOMPARE(stock->topLevelItem(0)->text(3), u"12"_s);

        // A double-click with nothing selected.
        doubleClick(stock, -1);
        QCOMPARE(m_fx->msgs->lastText(), u"无选中记录!"_s);
        m_fx->msgs->shown.clear();

        doubleClick(stock, 0);
        QCOMPARE(edit(d, u"TxtMC"_s)->text(), u"框料"_s);
        QCOMPARE(edit(d, u"TxtGG"_s)->text(), u"A60"_s);
        QCOMPARE(edit(d, u"TxtDW"_s)->text(), u"支"_s);
        // Taking a row fills the read-only boxes from it, sets the quantity to "0" and puts the
        // focus on the quantity.
        QCOMPARE(edit(d, u"TxtSL"_s)->text(), u"0"_s);
        QCOMPARE(edit(d, u"TxtZL"_s)->text(), u"型材"_s);
        QCOMPARE(focusName(d), u"TxtSL"_s);

        QLineEdit *qty = edit(d, u"TxtSL"_s);
        // The "0" is selected: typing replaces it.
        QTest::keyClicks(qty, u"30"_s);
        QCOMPARE(qty->text(), u"30"_s);
        qty->setText(u"13"_s);
        button(d, u"OKButton"_s)->click();
        // 13 exceeds the 12 on hand, so it is refused with the limit in the message and the focus
        // back on the quantity.
        QCOMPARE(m_fx->msgs->lastText(), u"数据不能大于12,请重新输入!"_s);
        QCOMPARE(focusName(d), u"TxtSL"_s);
        qty->setText(u"7"_s);
        m_fx->msgs->shown.clear();
        button(d, u"OKButton"_s)->click();
        QVERIFY(m_fx->msgs->shown.isEmpty());
        // The name stays, the rest is emptied; adding again without a pick is refused.
        QCOMPARE(edit(d, u"TxtMC"_s)->text(), u"框料"_s);
        for (const QString &n : {u"TxtGG"_s, u"TxtDW"_s, u"TxtSL"_s, u"TxtZL"_s})
            QCOMPARE(edit(d, n)->text(), QString());
        // After an accepted line the spec, unit, quantity and kind are empty, so a second OK
        // without a new pick fails the completeness check.
        button(d, u"OKButton"_s)->click();
        QCOMPARE(m_fx->msgs->lastText(), kIncomplete);

        // The same row again: only what the issue leaves of its stock may still go.
        doubleClick(stock, 0);
        qty->setText(u"6"_s);
        button(d, u"OKButton"_s)->click();
        // The issue already holds 7 of this row, so only 12 − 7 = 5 may still go: 6 is refused and
        // 5 is accepted.
        QCOMPARE(m_fx->msgs->lastText(), u"数据不能大于5,请重新输入!"_s);
        qty->setText(u"5"_s);
        m_fx->msgs->shown.clear();
        button(d, u"OKButton"_s)->click();
        QVERIFY(m_fx->msgs->shown.isEmpty());

        // Another kind refills the list; the boxes keep the last pick.
        doubleClick(stock, 1);
        // Choosing 型钢 reloads the list with its one row, while the boxes keep B70 from the
        // double-clicked 扇料 row.
        kinds->setCurrentIndex(kinds->findText(u"型钢"_s));
        QCOMPARE(stock->topLevelItemCount(), 1);
        QCOMPARE(stock->topLevelItem(0)->text(0), u"钢"_s);
        QCOMPARE(edit(d, u"TxtGG"_s)->text(), u"B70"_s);
        done = true;
    });
    QVERIFY(done);
    QVERIFY(lines);
    QCOMPARE(lines->size(), 2);
    QCOMPARE((*lines)[0].texts(), (QStringList{u"框料"_s, u"A60"_s, u"支"_s, u"7"_s, u"型材"_s}));
    // The two picks became two separate lines, 7 and then 5. Together they take all 12 of 框料's
    // stock.
    QCOMPARE((*lines)[1].quantity, u"5"_s);
}

void TstBillWindows::pickerRefusals_data()
{
    QTest::addColumn<QVariant>("stock");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("message");
    // Zero, empty and "00" all count as zero and are refused the same way.
    QTest::newRow("zero") << QVariant(12) << u"0"_s << u"数据不能为0!请重新输入。"_s;
    QTest::newRow("empty") << QVariant(12) << u""_s << u"数据不能为0!请重新输入。"_s;
    QTest::newRow("zeros") << QVariant(12) << u"00"_s << u"数据不能为0!请重新输入。"_s;
    // An empty message means no refusal expected: taking all 12 on hand is allowed, and one line
    // is added.
    QTest::newRow("all of it") << QVariant(12) << u"12"_s << QString();
    // A NULL stock counts as 0 on hand, so even 1 is too many.
    QTest::newRow("stock empty") << QVariant() << u"1"_s << u"数据不能大于0,请重新输入!"_s;
    // The limit keeps its fraction, so 3 is refused against 2.5 and the message shows "2.5".
    QTest::newRow("fractional stock") << QVariant(2.5) << u"3"_s << u"数据不能大于2.5,请重新输入!"_s;
}

void TstBillWindows::pickerRefusals()
{
    QFETCH(QVariant, stock);
    QFETCH(QString, quantity);
    QFETCH(QString, message);
    QVERIFY(addStock(u"框料"_s, u"A60"_s, u"型材"_s, stock));
    CurOutBillNo = u"1"_s;
    FrmPost w;
    w.show();
    m_fx->msgs->onDialog = [&](QDialog *d) {
        d->show();
        // Index 0 picks the only kind present, and the list's first row is the stock under test.
        child<QComboBox>(d, u"CmbZL"_s)->setCurrentIndex(0);
        doubleClick(list(d, u"LvwR"_s), 0);
        edit(d, u"TxtSL"_s)->setText(quantity);
        m_fx->msgs->shown.clear();
        button(d, u"OKButton"_s)->click();
        // Cancel follows OK in every row, so the hook returns however the OK went.
        button(d, u"CancelButton"_s)->click();
        return d->result();
    };
    button(&w, u"CmdAdd"_s)->click();
    QCOMPARE(m_fx->msgs->lastText(), message);
    // A refused quantity adds no line to the issue, and an accepted one adds exactly one.
    QCOMPARE(w.bill().lines.size(), message.isEmpty() ? 1 : 0);
}

void TstBillWindows::issueBillCheckAndSave()
{
    QVERIFY(addStock(u"框料"_s, u"A60"_s, u"型材"_s, 12));
    CurOutBillNo = u"4"_s;
    FrmPost w;
    w.show();
    QPushButton *ok = button(&w, u"OKButton"_s);
    // Required boxes in order; an empty date is refused without a message.
    const QStringList boxes = {u"TxtYT"_s, u"TxtSM"_s, u"TxtCGY"_s};
    // Each pass refills the header and empties one box, so the refusal and focus always come from
    // that box alone.
    for (const QString &b : boxes) {
        fillIssueHeader(&w);
        edit(&w, b)->clear();
        m_fx->msgs->shown.clear();
        ok->click();
        QCOMPARE(m_fx->msgs->texts(), QStringList{kIncomplete});
        QCOMPARE(focusName(&w), b);
    }
    fillIssueHeader(&w);
    dateBox(&w)->setDate(dateBox(&w)->minimumDate());
    m_fx->msgs->shown.clear();
    ok->click();
    // An empty date is refused without any message. Only the focus moves to the date box.
    QVERIFY(m_fx->msgs->shown.isEmpty());
    QCOMPARE(focusName(&w), u"TxtRQ"_s);
    fillIssueHeader(&w);
    ok->click();
    QCOMPARE(m_fx->msgs->texts(), QStringList{kIncomplete});
    // A full header without lines is refused, with the focus on 添加.
    QCOMPARE(focusName(&w), u"CmdAdd"_s);

    // Delete without a selection keeps the focus where it was.
    edit(&w, u"TxtYT"_s)->setFocus();
    m_fx->msgs->shown.clear();
    button(&w, u"CmdDel"_s)->click();
    // The issue window's no-selection text differs from the receipt's, and it leaves the focus
    // where it was, not on 添加.
    QCOMPARE(m_fx->msgs->texts(), QStringList{u"无选取所要删除的记录!"_s});
    QCOMPARE(focusName(&w), u"TxtYT"_s);

    w.appendLine({u"框料"_s, u"A60"_s, u"支"_s, u"5"_s, u"型材"_s});
    w.appendLine({u"框料"_s, u"A60"_s, u"支"_s, u"1"_s, u"型材"_s});
    list(&w)->setCurrentItem(list(&w)->topLevelItem(1));
    // Row 1, the line of 1, is deleted, so the bill holds 5 and 7.
    button(&w, u"CmdDel"_s)->click();
    w.appendLine({u"框料"_s, u"A60"_s, u"支"_s, u"7"_s, u"型材"_s});
    QCOMPARE(rowCount(ckDb(), u"出库单"_s), 0);
    m_fx->msgs->shown.clear();
    ok->click();
    QVERIFY2(m_fx->msgs->shown.isEmpty(), qPrintable(m_fx->msgs->lastText()));
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(rows(u"SELECT * FROM 出库单"_s), QStringList{u"4|二号楼|王五|赵六|2002-03-05"_s});
    QCOMPARE(rows(u"SELECT 数量 FROM 出库单子表 ORDER BY rowid"_s), (QStringList{u"5"_s, u"7"_s}));
    // 5 + 7 = 12 leaves 0 on hand, while the received quantity stays 20.
    QCOMPARE(stockRows(), QStringList{u"框料|A60|20|0"_s});
}

void TstBillWindows::issueSaveRefusedWhenStockIsGone()
{
    QVERIFY(addStock(u"框料"_s, u"A60"_s, u"型材"_s, 12));
    CurOutBillNo = u"1"_s;
    FrmPost w;
    w.show();
    fillIssueHeader(&w);
    w.appendLine({u"框料"_s, u"A60"_s, u"支"_s, u"5"_s, u"型材"_s});
    BillStore store;
    // Stock is cleared after the line was appended, so the save must check stock again and refuse.
    QVERIFY(store.ClearWarehouse()); // emptied since the pick
    button(&w, u"OKButton"_s)->click();
    QCOMPARE(m_fx->msgs->shown.size(), 1);
    QCOMPARE(m_fx->msgs->shown[0].title, u"出错"_s);
    // The single error names the spec A60 whose stock is missing, and nothing of the bill is
    // stored.
    QVERIFY(m_fx->msgs->lastText().contains(u"A60"_s));
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QCOMPARE(rowCount(ckDb(), u"出库单"_s), 0);
    QCOMPARE(rowCount(ckDb(), u"出库单子表"_s), 0);
}

void TstBillWindows::printStoredBills()
{
    BillStore store;
    // Bills 5 and 6 are stored through the store directly, so printing works on saved bills only
    // and needs no typing.
    QVERIFY(store.SaveReceiptBill({u"5"_s, u"厂"_s, u"用"_s, u"说"_s, u"员"_s, QDate(2002, 3, 4),
                             {{u"甲"_s, u"A"_s, u"支"_s, u"2"_s, u"3"_s, u"型材"_s}}},
                            nullptr));
    QVERIFY(store.SaveIssueBill({u"6"_s, u"用"_s, u"领"_s, u"管"_s, QDate(2002, 3, 5), {{u"甲"_s, u"A"_s, u"支"_s, u"1"_s, u"型材"_s}}}));
    QStringList previews;
    // Each preview dialog is recorded by name and title and rejected at once.
    m_fx->msgs->onDialog = [&](QDialog *d) {
        previews << d->objectName() + u':' + d->windowTitle();
        d->reject();
        return d->result();
    };
    CurInBillNo = u"5"_s;
    FrmEnter receiptWindow;
    // Printing needs no shown window; only the bill number matters.
    button(&receiptWindow, u"CmdPrint"_s)->click();
    CurOutBillNo = u"6"_s;
    FrmPost issueWindow;
    button(&issueWindow, u"CmdPrint"_s)->click();
    QCOMPARE(previews, (QStringList{u"reportPreview:入库单报表"_s, u"reportPreview:出库单报表"_s}));
    QVERIFY(m_fx->msgs->shown.isEmpty());

    // A number without a stored bill prints nothing and says so.
    CurInBillNo = u"77"_s;
    FrmEnter missing;
    button(&missing, u"CmdPrint"_s)->click();
    QCOMPARE(previews.size(), 2);
    // The missing bill 77 yields one error and no third preview.
    QCOMPARE(m_fx->msgs->shown.size(), 1);
    QCOMPARE(m_fx->msgs->shown[0].title, u"出错"_s);
}

void TstBillWindows::issueEnterKeys()
{
    QVERIFY(addStock(u"框料"_s, u"A60"_s, u"型材"_s, 12));
    CurOutBillNo = u"1"_s;
    FrmPost w;
    w.show();
    // The issue window opens with the focus on TxtYT, the first header box.
    QCOMPARE(focusName(&w), u"TxtYT"_s);
    const QStringList chain = {u"TxtYT"_s, u"TxtSM"_s, u"TxtCGY"_s, u"TxtRQ"_s, u"OKButton"_s};
    for (int i = 0; i + 1 < chain.size(); ++i) {
        QCOMPARE(focusName(&w), chain[i]);
        QTest::keyClick(w.focusWidget(), Qt::Key_Return);
    }
    QCOMPARE(focusName(&w), u"OKButton"_s);
    QVERIFY(m_fx->msgs->shown.isEmpty());
    // No key is filtered in the issue window.
    QTest::keyClicks(edit(&w, u"TxtYT"_s), u"-x.1"_s);
    // The header boxes accept any text, unlike the line dialog's number boxes.
    QCOMPARE(edit(&w, u"TxtYT"_s)->text(), u"-x.1"_s);

    bool checked = false;
    m_fx->msgs->onDialog = [&](QDialog *d) {
        d->show();
        [&] {
            child<QComboBox>(d, u"CmbZL"_s)->setCurrentIndex(0);
            doubleClick(list(d, u"LvwR"_s), 0);
            QLineEdit *qty = edit(d, u"TxtSL"_s);
            qty->clear();
            QTest::keyClicks(qty, u"1.5x"_s);
            // The picker's quantity keeps digits only: "1.5x" becomes "15".
            QCOMPARE(qty->text(), u"15"_s);
            // Return in the quantity moves the focus to OK without adding the line.
            QTest::keyClick(qty, Qt::Key_Return);
            QCOMPARE(focusName(d), u"OKButton"_s);
            checked = true;
        }();
        d->reject();
        return d->result();
    };
    button(&w, u"CmdAdd"_s)->click();
    QVERIFY(checked);
    // The picker was rejected without an OK, so the issue still has no lines.
    QCOMPARE(list(&w)->topLevelItemCount(), 0);
}

// A whole issue without the mouse: the picker opens on Enter, a kind is chosen with the arrow keys,
// Enter on a stock row takes it, the quantity is typed, Enter adds the line and Esc returns; the
// header follows its Enter chain to 确定.
void TstBillWindows::issueFilledByKeys()
{
    QVERIFY(addPickerStock());
    CurOutBillNo = u"4"_s;
    FrmPost w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    bool picked = false;
    m_fx->msgs->onDialog = [&](QDialog *d) {
        d->show();
        [&] {
            QVERIFY(QTest::qWaitForWindowActive(d));
            auto *kinds = child<QComboBox>(d, u"CmbZL"_s);
            // The picker opens with the focus on the kind box.
            QCOMPARE(d->focusWidget(), kinds);
            // Down is pressed at most three times, so a kind order that never reaches 型材 fails the
            // check below instead of looping.
            for (int i = 0; i < 3 && kinds->currentText() != u"型材"_s; ++i)
                QTest::keyClick(kinds, Qt::Key_Down);
            QCOMPARE(kinds->currentText(), u"型材"_s);
            QTest::keyClick(kinds, Qt::Key_Tab);
            QTreeWidget *stock = list(d, u"LvwR"_s);
            QCOMPARE(d->focusWidget(), stock);
            // Down moves through the stock rows, again bounded at three presses, until 扇料 is
            // current.
            for (int i = 0; i < 3 && !(stock->currentItem() && stock->currentItem()->text(0) == u"扇料"_s); ++i)
                QTest::keyClick(stock, Qt::Key_Down);
            QCOMPARE(platform::selectedItem(stock), stock->topLevelItem(1));
            // Return on a stock row takes it like a double-click: the spec fills in and the focus
            // moves to the quantity.
            QTest::keyClick(stock, Qt::Key_Return);
            QCOMPARE(edit(d, u"TxtGG"_s)->text(), u"B70"_s);
            QCOMPARE(focusName(d), u"TxtSL"_s);
            QTest::keyClicks(d->focusWidget(), u"4"_s);
            QTest::keyClick(d->focusWidget(), Qt::Key_Return);
            QCOMPARE(focusName(d), u"OKButton"_s);
            // Return on OK adds the line, and Escape then closes the picker as 返回 would.
            QTest::keyClick(d->focusWidget(), Qt::Key_Return);
            QVERIFY2(m_fx->msgs->shown.isEmpty(), qPrintable(m_fx->msgs->lastText()));
            QTest::keyClick(d->focusWidget(), Qt::Key_Escape);
            QVERIFY(!d->isVisible());
            picked = true;
        }();
        return d->result();
    };
    QPushButton *add = button(&w, u"CmdAdd"_s);
    add->setFocus();
    QTest::keyClick(add, Qt::Key_Return);
    QVERIFY(picked);
    QCOMPARE(w.bill().lines.size(), 1);
    QCOMPARE(w.bill().lines[0].texts(), (QStringList{u"扇料"_s, u"B70"_s, u"支"_s, u"4"_s, u"型材"_s}));

    edit(&w, u"TxtYT"_s)->setFocus();
    // Each text is typed and then Return pressed, so the Enter chain fills 用途, 说明 and 仓管员 and
    // reaches the date box.
    for (const QString &text : {u"B2"_s, u"W5"_s, u"Z6"_s}) {
        QTest::keyClicks(w.focusWidget(), text);
        QTest::keyClick(w.focusWidget(), Qt::Key_Return);
    }
    QCOMPARE(focusName(&w), u"TxtRQ"_s);
    QTest::keyClick(w.focusWidget(), Qt::Key_Return);
    QCOMPARE(focusName(&w), u"OKButton"_s);
    QTest::keyClick(w.focusWidget(), Qt::Key_Return);
    QVERIFY2(m_fx->msgs->shown.isEmpty(), qPrintable(m_fx->msgs->lastText()));
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(rows(u"SELECT 用途, 说明, 仓管员, 出库日期 FROM 出库单"_s),
             QStringList{u"B2|W5|Z6|"_s + QDate::currentDate().toString(u"yyyy-MM-dd"_s)});
    QCOMPARE(rows(u"SELECT 规格, 数量 FROM 出库单子表"_s), QStringList{u"B70|4"_s});
}

// A row chosen by a click, the keys or a double-click is the row 添加 takes, and choosing a row
// keeps the quantity typed.
void TstBillWindows::pickerTakesTheChosenRowAndKeepsTheQuantity()
{
    bool done = false;
    const auto lines = linesPicked(m_fx->msgs, [&](QDialog *d) {
        QVERIFY(QTest::qWaitForWindowActive(d));
        auto *kinds = child<QComboBox>(d, u"CmbZL"_s);
        kinds->setCurrentIndex(kinds->findText(u"型材"_s));
        QTreeWidget *stock = list(d, u"LvwR"_s);
        QLineEdit *qty = edit(d, u"TxtSL"_s);
        const auto click = [&](int row) {
            // A real mouse click at the centre of the row's rectangle, so the selection comes from
            // the view as it would for a user.
            QTest::mouseClick(stock->viewport(), Qt::LeftButton, {},
                              stock->visualItemRect(stock->topLevelItem(row)).center());
        };

        // One click on 扇料 and 添加: the line is 扇料's.
        click(1);
        QCOMPARE(edit(d, u"TxtGG"_s)->text(), u"B70"_s);
        // A single click fills the boxes like a double-click but sets the quantity only when it
        // was empty, to "0".
        QCOMPARE(qty->text(), u"0"_s);
        qty->setText(u"3"_s);
        // Another row, then back by a double-click: the 3 typed stays.
        click(0);
        QCOMPARE(edit(d, u"TxtGG"_s)->text(), u"A60"_s);
        // Choosing another row keeps the typed 3, while spec and unit follow the row.
        QCOMPARE(qty->text(), u"3"_s);
        doubleClick(stock, 1);
        QCOMPARE(edit(d, u"TxtGG"_s)->text(), u"B70"_s);
        QCOMPARE(qty->text(), u"3"_s);
        QCOMPARE(focusName(d), u"TxtSL"_s);
        button(d, u"OKButton"_s)->click();
        QVERIFY2(m_fx->msgs->shown.isEmpty(), qPrintable(m_fx->msgs->lastText()));
        // Taken: the boxes and the selection are empty, so nothing looks chosen.
        QVERIFY(stock->selectedItems().isEmpty());

        // The quantity first, then the row by the keys.
        qty->setText(u"2"_s);
        stock->setFocus();
        QTest::keyClick(stock, Qt::Key_Down);
        // Two Down presses from no selection land on row 1 (扇料). Moving by keys fills the boxes,
        // and the 2 typed first is kept.
        QTest::keyClick(stock, Qt::Key_Down);
        QCOMPARE(platform::selectedItem(stock), stock->topLevelItem(1));
        QCOMPARE(edit(d, u"TxtGG"_s)->text(), u"B70"_s);
        QCOMPARE(qty->text(), u"2"_s);
        button(d, u"OKButton"_s)->click();
        QVERIFY2(m_fx->msgs->shown.isEmpty(), qPrintable(m_fx->msgs->lastText()));
        // 添加 again without a new pick is refused.
        button(d, u"OKButton"_s)->click();
        // The second OK without a new pick is refused as incomplete.
        QCOMPARE(m_fx->msgs->texts(), QStringList{kIncomplete});
        done = true;
    });
    QVERIFY(done);
    QVERIFY(lines);
    QCOMPARE(lines->size(), 2);
    QCOMPARE((*lines)[0].texts(), (QStringList{u"扇料"_s, u"B70"_s, u"支"_s, u"3"_s, u"型材"_s}));
    // Both lines are 扇料's, with 3 from the mouse picks and 2 from the key pick.
    QCOMPARE((*lines)[1].texts(), (QStringList{u"扇料"_s, u"B70"_s, u"支"_s, u"2"_s, u"型材"_s}));
}

// QTEST_MAIN builds the QApplication that the widgets need and runs every slot, with each _data
// row.
QTEST_MAIN(TstBillWindows)
#include "tst_billwindows.moc"
