/*
 * A modal picker (FrmPostData) and the issue bill window (FrmPost) that it fills. The picker keeps
 * a pointer to the issue window that opened it. Choosing a kind loads that kind's stock rows. A
 * pick copies a row into the boxes and remembers its numeric stock. Each accepted pick goes
 * straight into the window's list through appendLine. FrmPost::bill() rebuilds the whole IssueBill
 * from the header boxes and the list each time it is called, so the picker's stock check and
 * okClicked's save both see the current rows.
 */
#include "frmpost.h"

#include "billwidgets.h"
#include "warehouse/billstore.h"

#include "platform/keys.h"
#include "platform/lists.h"
#include "platform/messages.h"
#include "platform/numtext.h"
#include "platform/reportview.h"
#include "warehouse/warehousereports.h"
#include "warehouse/warehousestore.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warehouse::ui {

// --- stock picker

FrmPostData::FrmPostData(FrmPost *issue) : QDialog(issue), m_issue(issue)
{
    setObjectName(u"FrmPostData"_s);
    setWindowTitle(u"选取出库材料"_s);
    setModal(true);
    CmbZL = new QComboBox(this);
    CmbZL->setObjectName(u"CmbZL"_s);
    auto *frame = new QGroupBox(u"库存材料"_s, this);
    // The fourth column shows the stock as text. The number itself is kept on the row's UserRole
    // data, where pick reads it back.
    LvwR = makeLineList(frame, u"LvwR"_s, {u"名称"_s, u"规格"_s, u"单位"_s, u"库存量"_s});
    (new QVBoxLayout(frame))->addWidget(LvwR);
    TxtMC = makeBox(this, u"TxtMC"_s, true);
    TxtGG = makeBox(this, u"TxtGG"_s, true);
    TxtDW = makeBox(this, u"TxtDW"_s, true);
    TxtSL = makeBox(this, u"TxtSL"_s);
    // Only digits pass, so a sign or a decimal point cannot be typed. An empty box still passes
    // the validator, and CheckIssuePick refuses it.
    TxtSL->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), TxtSL));
    TxtZL = makeBox(this, u"TxtZL"_s, true);
    OKButton = makeButton(this, u"OKButton"_s, u"&A 添加"_s);
    CancelButton = makeButton(this, u"CancelButton"_s, u"&E 返回"_s);

    auto *grid = new QGridLayout;
    addField(grid, 0, 0, u"名    称:"_s, TxtMC);
    addField(grid, 1, 0, u"规    格:"_s, TxtGG);
    addField(grid, 2, 0, u"单    位:"_s, TxtDW);
    addField(grid, 3, 0, u"数    量:"_s, TxtSL);
    addField(grid, 4, 0, u"种    类:"_s, TxtZL);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(CmbZL);
    layout->addWidget(frame, 1);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(480, 460);

    // Enter in the quantity box leads on to the add button.
    new EnterChain(this, {TxtSL, OKButton});
    // The row under the selection is the row the boxes hold, however it was chosen.
    platform::onItemChosen(LvwR, [this](QTreeWidgetItem *item) { pick(item); });
    // The filter sits on the viewport because that is where the list's mouse events arrive.
    LvwR->viewport()->installEventFilter(this);
    platform::openOnEnter(LvwR, [this] { pickSelected(); });
    connect(OKButton, &QPushButton::clicked, this, &FrmPostData::addClicked);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    platform::cancelOnEscape(this); // the lines taken so far are on the issue bill already
    // The kinds are loaded before currentTextChanged is connected. Filling the empty combo and
    // resetting it to -1 both emit that signal, and neither may start a stock load.
    LoadStockKinds();
    connect(CmbZL, &QComboBox::currentTextChanged, this, &FrmPostData::LoadStockItems);
    CmbZL->setFocus(); // a kind is chosen first, then its stock row

}

// The double-click is not swallowed: after the pick it still goes to the base handling.
bool FrmPostData::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click anywhere in the list picks the selected row (the first press selected it).
    if (watched == LvwR->viewport() && event->type() == QEvent::MouseButtonDblClick)
        pickSelected();
    return QDialog::eventFilter(watched, event);
}

// If the read fails, the combo stays empty and nothing can be picked.
void FrmPostData::LoadStockKinds()
{
    BillStore store;
    const auto kinds = store.StockKinds();
    if (!kinds) {
        platform::showError(this, u"无法读取库存材料：\n"_s + store.lastError());
        return;
    }
    CmbZL->addItems(*kinds);
    // With no kind chosen, the user's first choice is a real change, and that change loads the
    // rows.
    CmbZL->setCurrentIndex(-1);
}

void FrmPostData::LoadStockItems(const QString &kind)
{
    // The text is empty when the index is -1, and there is nothing to load then.
    if (kind.isEmpty())
        return;
    BillStore store;
    const auto items = store.StockItems(kind);
    if (!items) {
        platform::showError(this, u"无法读取库存材料：\n"_s + store.lastError());
        return;
    }
    // The list is cleared only after a successful read, so a failed read leaves the previous
    // kind's rows showing.
    LvwR->clear();
    for (const StockItem &it : *items) {
        appendRow(LvwR, {it.name, it.spec, it.unit, it.stockText});
        // The row just appended is the last top-level item.
        LvwR->topLevelItem(LvwR->topLevelItemCount() - 1)->setData(0, Qt::UserRole, it.stock);
    }
}

void FrmPostData::pick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    TxtMC->setText(item->text(0));
    TxtGG->setText(item->text(1));
    TxtDW->setText(item->text(2));
    // An empty quantity becomes "0", which CheckIssuePick refuses until a real amount is typed.
    if (TxtSL->text().isEmpty())
        TxtSL->setText(u"0"_s);
    // The kind is taken from the combo, because the stock rows carry no kind column.
    TxtZL->setText(CmbZL->currentText());
    // A row without UserRole data gives 0, so any quantity would then exceed the free stock.
    m_pickedStock = item->data(0, Qt::UserRole).toDouble();
}

void FrmPostData::pickSelected()
{
    QTreeWidgetItem *item = selectedRowOrInform(this, LvwR, u"无选中记录!"_s);
    if (!item)
        return;
    pick(item);
    platform::focusAndSelect(TxtSL); // typing replaces what it holds
}

bool FrmPostData::CheckIssuePick()
{
    // These boxes are filled only by a pick. If any of them is empty, no row has been picked since
    // the last add.
    if (TxtMC->text().isEmpty() || TxtGG->text().isEmpty() || TxtDW->text().isEmpty())
        return refuseIncomplete(this);
    if (const QString problem = numberBoxProblem(u"数量"_s, TxtSL->text()); !problem.isEmpty()) {
        platform::inform(this, problem);
        TxtSL->setFocus();
        return false;
    }
    // Leading zeros make no difference: "00" and "0" both read as 0 here.
    const double quantity = platform::val(TxtSL->text());
    // "00" is as much nothing as "0".
    if (TxtSL->text().isEmpty() || quantity == 0) {
        platform::inform(this, u"数据不能为0!请重新输入。"_s);
        TxtSL->setFocus();
        return false;
    }
    if (TxtZL->text().isEmpty())
        return refuseIncomplete(this);
    // Lines of the same 规格 already on the issue take their share of the stock.
    const double free = RemainingStock(m_pickedStock, TxtGG->text(), m_issue->bill().lines);
    if (free < quantity) {
        platform::inform(this, u"数据不能大于"_s + platform::generalDouble(free) + u",请重新输入!"_s);
        TxtSL->setFocus();
        return false;
    }
    return true;
}

void FrmPostData::addClicked()
{
    if (!CheckIssuePick())
        return;
    // The five texts are in the issue list's column order: 名称, 规格, 单位, 数量, 种类.
    m_issue->appendLine({TxtMC->text(), TxtGG->text(), TxtDW->text(), TxtSL->text(), TxtZL->text()});
    // TxtMC keeps its name. The next add is still refused because 规格 and 单位 are empty, until
    // another row is picked.
    for (QLineEdit *e : {TxtGG, TxtDW, TxtSL, TxtZL})
        e->clear();
    // The boxes no longer hold a row: none looks chosen until the next pick.
    LvwR->clearSelection();
}

// --- issue window

FrmPost::FrmPost(QWidget *parent) : BillWindow(parent)
{
    setObjectName(u"FrmPost"_s);
    setWindowTitle(u"出库单填写"_s);
    setModal(true);
    TxtDJBH = makeBox(this, u"TxtDJBH"_s, true);
    TxtYT = makeBox(this, u"TxtYT"_s);
    TxtSM = makeBox(this, u"TxtSM"_s);
    TxtCGY = makeBox(this, u"TxtCGY"_s);
    TxtRQ = new BillDateEdit(this);
    TxtRQ->setObjectName(u"TxtRQ"_s);
    // The column order must match IssueLine's texts, because bill() turns each row back into a
    // line through fromTexts.
    lvw = makeLineList(this, u"lvw"_s, {u"名称"_s, u"规格"_s, u"单位"_s, u"数量"_s, u"种类"_s});
    CmdAdd = makeButton(this, u"CmdAdd"_s, u"&A 添加"_s);
    CmdDel = makeButton(this, u"CmdDel"_s, u"&D 删除"_s);
    CmdPrint = makeButton(this, u"CmdPrint"_s, u"&P 打印"_s);
    OKButton = makeButton(this, u"OKButton"_s, u"&Y 确定"_s);
    CancelButton = makeButton(this, u"CancelButton"_s, u"&C 取消"_s);

    auto *grid = new QGridLayout;
    addField(grid, 0, 0, u"单据编号:"_s, TxtDJBH);
    addField(grid, 0, 1, u"用    途:"_s, TxtYT);
    addField(grid, 1, 0, u"领 料 人:"_s, TxtSM);
    addField(grid, 1, 1, u"仓管员:"_s, TxtCGY);
    addField(grid, 2, 0, u"出库日期:"_s, TxtRQ);
    layOutBill(this, grid, lvw, {CmdAdd, CmdDel, CmdPrint, OKButton, CancelButton});
    resize(600, 400);

    new EnterChain(this, {TxtYT, TxtSM, TxtCGY, TxtRQ, OKButton});
    connect(CmdAdd, &QPushButton::clicked, this, &FrmPost::addLines);
    connect(CmdDel, &QPushButton::clicked, this, &FrmPost::deleteLine);
    // The Delete key in the list acts as the delete button.
    platform::deleteKeyPresses(lvw, CmdDel);
    connect(CmdPrint, &QPushButton::clicked, this, &FrmPost::printClicked);
    connect(OKButton, &QPushButton::clicked, this, &FrmPost::okClicked);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // The number comes from the shared CurOutBillNo, which must be set before construction.
    // FrmQuery sets it before it opens a preview.
    TxtDJBH->setText(CurOutBillNo);
    markOpened();
}

// The bill number is left out of the work state because it is fixed at construction and never
// typed.
QStringList FrmPost::billState() const { return billWorkState({TxtYT, TxtSM, TxtCGY}, TxtRQ, lvw); }

QString FrmPost::billName() const { return platform::deletedName(u"出库单"_s, TxtDJBH->text()); }

// In preview TxtYT is disabled, so focus stays where the dialog put it.
void FrmPost::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (TxtYT->isEnabled())
        TxtYT->setFocus();
}

void FrmPost::setPrintEnabled(bool enabled) { CmdPrint->setEnabled(enabled); }

// Position 0 of the head, the bill number, is skipped: TxtDJBH already holds it from CurOutBillNo.
void FrmPost::setPreview(const QStringList &head, const QList<QStringList> &lines)
{
    markPreview();
    // at() returns an empty text for a position the head row does not have, so a short row never
    // reads past its end.
    const auto at = [&](int i) { return i < head.size() ? head.at(i) : QString(); };
    TxtYT->setText(at(1));
    TxtSM->setText(at(2));
    TxtCGY->setText(at(3));
    // A date text that does not parse shows as an invalid QDate instead of failing.
    TxtRQ->setBillDate(parseDateValue(at(4)).value_or(QDate()));
    // The header boxes, the date, add, delete and OK are passed to showPreviewLines, which
    // disables them. Print and cancel stay usable.
    showPreviewLines(lvw, lines, {TxtCGY, TxtSM, TxtYT, TxtRQ, CmdAdd, CmdDel, OKButton});
    setWindowTitle(u"出库单预览"_s);
}

IssueBill FrmPost::bill() const
{
    // The lines start empty and are filled from every list row, so the bill always matches what is
    // shown.
    IssueBill b{TxtDJBH->text(), TxtYT->text(), TxtSM->text(), TxtCGY->text(), TxtRQ->billDate(), {}};
    for (const QStringList &row : allRows(lvw))
        b.lines << IssueLine::fromTexts(row);
    return b;
}

void FrmPost::appendLine(const IssueLine &line) { appendRow(lvw, line.texts()); }

void FrmPost::addLines()
{
    // The picker lives on the stack for the modal run. Its lines are already appended when it
    // closes, so closing it undoes nothing.
    FrmPostData picker(this);
    platform::execDialog(&picker);
}

void FrmPost::deleteLine()
{
    // Deleting the item removes it from the tree widget.
    if (QTreeWidgetItem *item = selectedRowOrInform(this, lvw, u"无选取所要删除的记录!"_s))
        delete item;
}

// The checks run in screen order, so the first gap found gets the focus.
bool FrmPost::CheckIssueBill()
{
    if (TxtDJBH->text().isEmpty())
        return refuseIncomplete(this);
    for (QLineEdit *e : {TxtYT, TxtSM, TxtCGY}) {
        if (e->text().isEmpty())
            return refuseIncomplete(this, e);
    }
    // A missing issue date is refused without a message.
    if (!TxtRQ->hasDate()) {
        TxtRQ->setFocus();
        return false;
    }
    // An empty bill puts the focus on the add button.
    if (lvw->topLevelItemCount() == 0)
        return refuseIncomplete(this, CmdAdd);
    return true;
}

void FrmPost::okClicked()
{
    if (!CheckIssueBill())
        return;
    BillStore store;
    // The window stays open with everything entered, so the user can try saving again.
    if (!store.SaveIssueBill(bill())) {
        platform::showError(this, u"出库单保存出错，没有保存任何数据：\n"_s + store.lastError());
        return;
    }
    // The window is accepted only after the store reports success.
    accept();
}

void FrmPost::printClicked()
{
    QString err;
    // The report reads the stored bill by its number. A bill not yet saved fails with "no such
    // bill", which is why printing is gated by setPrintEnabled.
    const auto report = IssueBillReport(TxtDJBH->text(), &err);
    if (!report) {
        platform::showError(this, u"无法打印出库单：\n"_s + err);
        return;
    }
    platform::previewReport(this, *report, u"出库单报表"_s, platform::printJobName(u"出库单"_s, TxtDJBH->text()));
}

} // namespace warehouse::ui
