/*
 * Implements the receipt bill window and the dialog that edits one receipt line. FrmEnterData
 * takes six texts (name, spec, unit, price, quantity, kind), checks them with receiptLineProblem,
 * and sets the values it hands back only after that check passes. FrmEnter keeps its lines as rows
 * of its list; any change to the list's model recomputes the shown amount from bill(). OK checks
 * the header and then saves the whole bill through BillStore in one call. setPreview shows a
 * stored bill read-only, and printing builds the report for the number in the number box.
 */
#include "frmenter.h"

#include "billwidgets.h"
#include "warehouse/billstore.h"

#include "platform/lists.h"
#include "platform/messages.h"
#include "platform/reportview.h"
#include "warehouse/warehousereports.h"
#include "warehouse/warehousestore.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace warehouse::ui {

// --- line dialog

FrmEnterData::FrmEnterData(const QStringList &values, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"frmEnterData"_s);
    setWindowTitle(u"录入数据"_s);
    setModal(true);
    TxtMC = makeBox(this, u"TxtMC"_s);
    TxtGG = makeBox(this, u"TxtGG"_s);
    TxtDW = makeBox(this, u"TxtDW"_s);
    TxtDJ = makeBox(this, u"TxtDJ"_s);
    TxtSL = makeBox(this, u"TxtSL"_s);
    // Unit price: digits and one point; quantity: digits only.
    TxtDJ->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*\\.?[0-9]*"_s), TxtDJ));
    // Because the quantity box accepts digits only, an empty box still passes the validator; the
    // line check at OK is what catches it being empty.
    TxtSL->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), TxtSL));
    CmbZL = new QComboBox(this);
    CmbZL->setObjectName(u"CmbZL"_s);
    CmbZL->setEditable(true);
    // NoInsert keeps typed kinds out of the drop-down list, but the typed text is still read
    // through currentText, so a kind outside the four can be stored.
    CmbZL->setInsertPolicy(QComboBox::NoInsert);
    CmbZL->addItems({u"型材"_s, u"型钢"_s, u"板材"_s, u"五金件"_s});
    OKButton = makeButton(this, u"OKButton"_s, u"确定"_s);
    CancelButton = makeButton(this, u"CancelButton"_s, u"取消"_s);

    auto *grid = new QGridLayout;
    addField(grid, 0, 0, u"名称:"_s, TxtMC);
    addField(grid, 1, 0, u"规格:"_s, TxtGG);
    addField(grid, 2, 0, u"单位:"_s, TxtDW);
    addField(grid, 3, 0, u"单价:"_s, TxtDJ);
    addField(grid, 4, 0, u"数量:"_s, TxtSL);
    addField(grid, 5, 0, u"种类:"_s, CmbZL);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Enter moves through the boxes in the same order as LineProblem's field numbers and ends on
    // OK.
    new EnterChain(this, {TxtMC, TxtGG, TxtDW, TxtDJ, TxtSL, CmbZL, OKButton});
    connect(OKButton, &QPushButton::clicked, this, [this] {
        if (CheckReceiptLine()) {
            // m_values is set only here, after the check passes, so a cancelled dialog hands back
            // nothing new.
            m_values = {TxtMC->text(), TxtGG->text(), TxtDW->text(), TxtDJ->text(), TxtSL->text(), CmbZL->currentText()};
            accept();
        }
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    platform::cancelOnEscape(this);
    ShowReceiptLine(values);
}

void FrmEnterData::ShowReceiptLine(const QStringList &values)
{
    const QList<QLineEdit *> boxes = {TxtMC, TxtGG, TxtDW, TxtDJ, TxtSL};
    for (int i = 0; i < boxes.size(); ++i)
        boxes[i]->setText(i < values.size() ? values.at(i) : QString());
    // Index -1 drops any list selection before the edit text is set; with fewer than six values
    // the kind is left empty.
    CmbZL->setCurrentIndex(-1);
    CmbZL->setEditText(values.size() > 5 ? values.at(5) : QString());
}

bool FrmEnterData::CheckReceiptLine()
{
    // This order must match LineProblem::field (0 名称 to 5 种类), because that index picks the box
    // that takes the focus.
    const QList<QWidget *> fields = {TxtMC, TxtGG, TxtDW, TxtDJ, TxtSL, CmbZL};
    const ReceiptLine line = ReceiptLine::fromTexts(
        {TxtMC->text(), TxtGG->text(), TxtDW->text(), TxtDJ->text(), TxtSL->text(), CmbZL->currentText()});
    const std::optional<LineProblem> problem = receiptLineProblem(line);
    if (!problem)
        return true;
    platform::inform(this, problem->message);
    fields.at(problem->field)->setFocus();
    return false;
}

void FrmEnterData::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The focus is set after the base show, so the name box has it each time the dialog opens.
    TxtMC->setFocus();
}

// --- receipt window

FrmEnter::FrmEnter(QWidget *parent) : BillWindow(parent)
{
    setObjectName(u"FrmEnter"_s);
    setWindowTitle(u"入库单填写"_s);
    setModal(true);
    TxtDJBH = makeBox(this, u"TxtDJBH"_s, true);
    TxtLLLY = makeBox(this, u"TxtLLLY"_s);
    TxtCGJE = makeBox(this, u"TxtCGJE"_s, true);
    TxtYT = makeBox(this, u"TxtYT"_s);
    TxtSM = makeBox(this, u"TxtSM"_s);
    TxtCGY = makeBox(this, u"TxtCGY"_s);
    TxtRQ = new BillDateEdit(this);
    TxtRQ->setObjectName(u"TxtRQ"_s);
    lvw = makeLineList(this, u"lvw"_s, {u"名称"_s, u"规格"_s, u"单位"_s, u"单价"_s, u"数量"_s, u"种类"_s});
    CmdAdd = makeButton(this, u"CmdAdd"_s, u"&A 添加"_s);
    CmdEdit = makeButton(this, u"CmdEdit"_s, u"&E 编辑"_s);
    CmdDel = makeButton(this, u"CmdDel"_s, u"&D 删除"_s);
    CmdPrint = makeButton(this, u"CmdPrint"_s, u"&P 打印"_s);
    OKButton = makeButton(this, u"OKButton"_s, u"&Y 确定"_s);
    CancelButton = makeButton(this, u"CancelButton"_s, u"&C 取消"_s);

    auto *grid = new QGridLayout;
    addField(grid, 0, 0, u"自动编号:"_s, TxtDJBH);
    addField(grid, 0, 1, u"来料来源:"_s, TxtLLLY);
    // The amount row is built by hand so that "元" follows the box, while still taking grid columns
    // 0 and 1 of row 1 as addField with col 0 would.
    auto *amount = new QHBoxLayout;
    amount->addWidget(TxtCGJE);
    amount->addWidget(new QLabel(u"元"_s, this));
    grid->addWidget(new QLabel(u"采购金额:"_s, this), 1, 0);
    grid->addLayout(amount, 1, 1);
    addField(grid, 1, 1, u"用    途:"_s, TxtYT);
    addField(grid, 2, 0, u"单据编号:"_s, TxtSM);
    addField(grid, 2, 1, u"采购员:"_s, TxtCGY);
    addField(grid, 3, 0, u"采购日期:"_s, TxtRQ);
    layOutBill(this, grid, lvw, {CmdAdd, CmdEdit, CmdDel, CmdPrint, OKButton, CancelButton});
    resize(640, 420);

    // The number and amount boxes are read-only and so are left out of the chain.
    new EnterChain(this, {TxtLLLY, TxtYT, TxtSM, TxtCGY, TxtRQ, OKButton});
    connect(CmdAdd, &QPushButton::clicked, this, &FrmEnter::addLine);
    connect(CmdEdit, &QPushButton::clicked, this, &FrmEnter::editLine);
    connect(CmdDel, &QPushButton::clicked, this, &FrmEnter::deleteLine);
    platform::deleteKeyPresses(lvw, CmdDel);
    connect(CmdPrint, &QPushButton::clicked, this, &FrmEnter::printClicked);
    connect(OKButton, &QPushButton::clicked, this, &FrmEnter::okClicked);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Watching the model rather than the buttons means every way a line changes, including the
    // delete key, updates the amount.
    QAbstractItemModel *lines = lvw->model();
    connect(lines, &QAbstractItemModel::rowsInserted, this, &FrmEnter::showAmount);
    connect(lines, &QAbstractItemModel::rowsRemoved, this, &FrmEnter::showAmount);
    connect(lines, &QAbstractItemModel::dataChanged, this, &FrmEnter::showAmount);

    TxtDJBH->setText(CurInBillNo);
    // Runs last, after today's date and the number are set, so a fresh window nobody typed in
    // compares equal to this state and closes without a question.
    markOpened();
}

QStringList FrmEnter::billState() const { return billWorkState({TxtLLLY, TxtYT, TxtSM, TxtCGY}, TxtRQ, lvw); }

QString FrmEnter::billName() const { return platform::deletedName(u"入库单"_s, TxtDJBH->text()); }

void FrmEnter::showAmount()
{
    if (isPreview())
        return; // a stored bill shows its stored amount
    const double amount = SumReceiptAmount(bill().lines);
    // An empty list, or a sum that is not finite, clears the box rather than showing a number; for
    // example, one line at price "20" with quantity "2" shows "40".
    TxtCGJE->setText(lvw->topLevelItemCount() == 0 || !std::isfinite(amount) ? QString() : amountText(amount));
}

void FrmEnter::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A preview disables this box, so it takes the focus only while a bill is being filled in.
    if (TxtLLLY->isEnabled())
        TxtLLLY->setFocus();
}

void FrmEnter::setPrintEnabled(bool enabled) { CmdPrint->setEnabled(enabled); }

void FrmEnter::setPreview(const QStringList &head, const QList<QStringList> &lines)
{
    // This must come first: filling the list below fires the model signals, and showAmount skips
    // its work only once the window is marked as a preview, so the stored amount set below is
    // kept.
    markPreview();
    // A missing head field reads as empty; head index 0 is not used, and the number box is not set
    // here.
    const auto at = [&](int i) { return i < head.size() ? head.at(i) : QString(); };
    TxtLLLY->setText(at(1));
    TxtCGJE->setText(at(2));
    TxtYT->setText(at(3));
    TxtSM->setText(at(4));
    TxtCGY->setText(at(5));
    // A date that does not parse leaves the box empty rather than showing today.
    TxtRQ->setBillDate(parseDateValue(at(6)).value_or(QDate()));
    showPreviewLines(lvw, lines, {CmdAdd, CmdEdit, CmdDel, OKButton, TxtCGJE, TxtCGY, TxtLLLY, TxtRQ, TxtSM, TxtYT});
    setWindowTitle(u"入库单预览"_s);
}

ReceiptBill FrmEnter::bill() const
{
    ReceiptBill b{TxtDJBH->text(), TxtLLLY->text(), TxtYT->text(), TxtSM->text(), TxtCGY->text(),
                  TxtRQ->billDate(), {}};
    // The lines are rebuilt from the list texts on every call, so the amount and the saved bill
    // always follow the rows as shown.
    for (const QStringList &row : allRows(lvw))
        b.lines << ReceiptLine::fromTexts(row);
    return b;
}

void FrmEnter::PutLineIntoList(const QStringList &values, bool newRow)
{
    if (newRow) {
        appendRow(lvw, values);
    } else if (QTreeWidgetItem *item = selectedRow(lvw)) {
        setRow(item, values);
    }
}

void FrmEnter::addLine()
{
    // Six empty texts open the dialog blank.
    FrmEnterData dlg(QStringList(6, QString()), this);
    if (platform::execDialog(&dlg) == QDialog::Accepted)
        PutLineIntoList(dlg.values(), true);
}

void FrmEnter::editLine()
{
    QTreeWidgetItem *item = selectedRowOrInform(this, lvw, u"无选取所需编辑数据!"_s, CmdAdd);
    if (!item)
        return;
    FrmEnterData dlg(rowTexts(item, lvw->columnCount()), this);
    if (platform::execDialog(&dlg) == QDialog::Accepted)
        PutLineIntoList(dlg.values(), false);
}

void FrmEnter::deleteLine()
{
    // Deleting the item takes it out of the list, which fires rowsRemoved and so updates the
    // amount.
    if (QTreeWidgetItem *item = selectedRowOrInform(this, lvw, u"无选取您要删除的记录!"_s, CmdAdd))
        delete item;
}

bool FrmEnter::CheckReceiptBill()
{
    const QList<QLineEdit *> required = {TxtLLLY, TxtYT, TxtSM, TxtCGY};
    // The header boxes are checked in order, refusing at the first empty one and giving it the
    // focus; the date is checked after them, and then that at least one line exists.
    for (QLineEdit *e : required) {
        if (e->text().isEmpty())
            return refuseIncomplete(this, e);
    }
    if (!TxtRQ->hasDate())
        return refuseIncomplete(this, TxtRQ);
    if (lvw->topLevelItemCount() == 0)
        return refuseIncomplete(this, CmdAdd);
    return true;
}

void FrmEnter::okClicked()
{
    if (!CheckReceiptBill())
        return;
    double amount = 0;
    BillStore store;
    // The save is all or nothing, so on failure the window stays open with its work, and the
    // message says that nothing was saved.
    if (!store.SaveReceiptBill(bill(), &amount)) {
        platform::showError(this, u"入库单保存出错，没有保存任何数据：\n"_s + store.lastError());
        return;
    }
    // The amount BillStore stored is shown before the window closes.
    TxtCGJE->setText(amountText(amount));
    accept();
}

void FrmEnter::printClicked()
{
    QString err;
    // The report is looked up by the number in the number box, and err receives the reason when no
    // report comes back.
    const auto report = ReceiptBillReport(TxtDJBH->text(), &err);
    if (!report) {
        platform::showError(this, u"无法打印入库单：\n"_s + err);
        return;
    }
    platform::previewReport(this, *report, u"入库单报表"_s, platform::printJobName(u"入库单"_s, TxtDJBH->text()));
}

} // namespace warehouse::ui
