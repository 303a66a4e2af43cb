/*
 * Builds the statistics and settlement dialog: two lists of job windows, buttons that move rows
 * between them, and two frames whose buttons gather the chosen windows into the work tables, price
 * them, settle them, and preview or export the results. Each window row is nine text columns, and
 * itemLine reads them back in the order lineTexts writes them, so the chosen list alone carries
 * the lines every command sends on. The report buttons start disabled and are switched on only by
 * CmdTJ and CmdJS after a successful run. The export buttons gather again, or check the stored
 * settlement, themselves. All commands share one StatsStore, which is made anew when the main
 * connection's driver changes.
 */
#include "frmtjjs.h"

#include "pricedialogs.h"

#include "app/generalsettings.h"
#include "app/maindb.h"
#include "app/reportcommands.h"
#include "app/shared.h"
#include "platform/database.h"
#include "platform/lists.h"
#include "platform/messages.h"
#include "platform/reportview.h"
#include "platform/settings.h"
#include "platform/showworkbook.h"
#include "stats/expansion.h"
#include "stats/numbers.h"
#include "stats/settlement.h"
#include "stats/statsreports.h"
#include "stats/statsstore.h"

#include "sheets/ui/sheetwindows.h"

#include <QCheckBox>
#include <QDate>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace stats::ui {

namespace {
// Both lists are built alike so moveItem can copy a row column by column. The nine header labels
// fix the column order that lineTexts and itemLine rely on.
QTreeWidget *makeList(QWidget *parent, const QString &name)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    // Every row has one line of text; thousands of rows are laid out without measuring each.
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    platform::currentIsSelected(list);
    list->setHeaderLabels({u"门窗名称"_s, u"门窗类型"_s, u"洞口宽"_s, u"洞口高"_s, u"樘数"_s, u"说明"_s,
                           u"工程编号"_s, u"门窗编号"_s, u"编号"_s});
    list->header()->setDefaultSectionSize(72);
    return list;
}

// Columns 0 to 5 are the window's own fields (name, position, width, height, count, remark), then
// the job id, the type number and the line's id in columns 6 to 8.
QStringList lineTexts(const project::JobLine &l)
{
    return {l.fields.name, l.fields.position, l.fields.width, l.fields.height, l.fields.count,
            l.fields.remark, l.jobId, l.typeNo, l.id};
}

// The reverse of lineTexts. Every value comes back as the text shown, so a line read from the
// chosen list carries only what its nine columns hold.
project::JobLine itemLine(const QTreeWidgetItem *item)
{
    project::JobLine l;
    l.fields = {item->text(0), item->text(1), item->text(2), item->text(3), item->text(4), item->text(5)};
    l.jobId = item->text(6);
    l.typeNo = item->text(7);
    l.id = item->text(8);
    return l;
}

// Auto-default is off so that pressing Enter in the dialog does not press whichever button last
// had focus.
QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// Every kind starts ticked, so the first pricing covers profiles, steel, panels and fittings
// unless the user clears one.
QCheckBox *makeCheck(QWidget *parent, const QString &name, const QString &caption)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    c->setChecked(true);
    return c;
}

// The stored company name, or `fallback` when none is stored. The statistics reports pass an empty
// fallback and the settlement reports a fixed name.
QString company(const QString &fallback)
{
    return platform::SettingsStore::get(app::kSettingsGeneral, app::kKeyCompany, fallback);
}
} // namespace

FrmTJJS::FrmTJJS(const project::JobRef &job, QWidget *parent) : QDialog(parent), m_job(job)
{
    setObjectName(u"frmTJJS"_s);
    setWindowTitle(u"统计决算"_s);

    LvwR = makeList(this, u"LvwR"_s);
    LvwD = makeList(this, u"LvwD"_s);
    auto *available = new QGroupBox(u"可选用门窗"_s, this);
    (new QVBoxLayout(available))->addWidget(LvwR);
    auto *chosen = new QGroupBox(u"已选用门窗"_s, this);
    (new QVBoxLayout(chosen))->addWidget(LvwD);

    CmdSelect = makeButton(this, u"CmdSelect"_s, u"选入->"_s);
    CmdSelectAll = makeButton(this, u"CmdSelectAll"_s, u"全选>>"_s);
    CmdRemove = makeButton(this, u"CmdRemove"_s, u"<-移除"_s);
    CmdRemoveAll = makeButton(this, u"CmdRemoveAll"_s, u"<<全移除"_s);
    CmdGJB = makeButton(this, u"CmdGJB"_s, u"构件简表"_s);
    CmdExit = makeButton(this, u"CmdExit"_s, u"退出&E"_s);
    auto *movers = new QVBoxLayout;
    movers->addStretch();
    for (QPushButton *b : {CmdSelect, CmdSelectAll, CmdRemove, CmdRemoveAll})
        movers->addWidget(b);
    movers->addSpacing(20);
    movers->addWidget(CmdGJB);
    movers->addWidget(CmdExit);
    movers->addStretch();

    auto *statsFrame = new QGroupBox(u"统计"_s, this);
    chkXC = makeCheck(statsFrame, u"chkXC"_s, u" 型  材"_s);
    chkXG = makeCheck(statsFrame, u"chkXG"_s, u" 型  钢"_s);
    chkPC = makeCheck(statsFrame, u"chkPC"_s, u" 板  材"_s);
    chkPJ = makeCheck(statsFrame, u"chkPJ"_s, u" 配  件"_s);
    CmdTJ = makeButton(statsFrame, u"CmdTJ"_s, u"归总"_s);
    CmdTJ01 = makeButton(statsFrame, u"CmdTJ01"_s, u"统计表 "_s);
    CmdTJ02 = makeButton(statsFrame, u"CmdTJ02"_s, u"造价表"_s);
    CmdTJ03 = makeButton(statsFrame, u"CmdTJ03"_s, u"明细表"_s);
    CmdOut1 = makeButton(statsFrame, u"CmdOut1"_s, u"输出>"_s);
    cmdOut2 = makeButton(statsFrame, u"cmdOut2"_s, u"输出>"_s);
    cmdOut3 = makeButton(statsFrame, u"cmdOut3"_s, u"输出>"_s);
    auto *statsGrid = new QGridLayout(statsFrame);
    statsGrid->addWidget(chkXC, 0, 0);
    statsGrid->addWidget(chkXG, 1, 0);
    statsGrid->addWidget(chkPC, 2, 0);
    statsGrid->addWidget(chkPJ, 3, 0);
    statsGrid->addWidget(CmdTJ, 0, 1);
    statsGrid->addWidget(CmdTJ01, 1, 1);
    statsGrid->addWidget(CmdOut1, 1, 2);
    statsGrid->addWidget(CmdTJ02, 2, 1);
    statsGrid->addWidget(cmdOut2, 2, 2);
    statsGrid->addWidget(CmdTJ03, 3, 1);
    statsGrid->addWidget(cmdOut3, 3, 2);

    auto *settleFrame = new QGroupBox(u"决算"_s, this);
    CmdJS = makeButton(settleFrame, u"CmdJS"_s, u"归总"_s);
    CmdJS01 = makeButton(settleFrame, u"CmdJS01"_s, u"面积统计表"_s);
    CmdJS02 = makeButton(settleFrame, u"CmdJS02"_s, u"门窗决算表"_s);
    cmdOutTJB = makeButton(settleFrame, u"cmdOutTJB"_s, u"输出>"_s);
    cmdOutZJB = makeButton(settleFrame, u"cmdOutZJB"_s, u"输出>"_s);
    auto *settleGrid = new QGridLayout(settleFrame);
    settleGrid->addWidget(CmdJS, 0, 0);
    settleGrid->addWidget(CmdJS01, 1, 0);
    settleGrid->addWidget(cmdOutTJB, 1, 1);
    settleGrid->addWidget(CmdJS02, 2, 0);
    settleGrid->addWidget(cmdOutZJB, 2, 1);

    // These buttons wait for their summing step: CmdTJ enables the first three, CmdJS the last
    // two.
    for (QPushButton *b : {CmdTJ01, CmdTJ02, CmdTJ03, CmdJS01, CmdJS02})
        b->setEnabled(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(available, 0, 0);
    grid->addLayout(movers, 0, 1, 2, 1);
    grid->addWidget(chosen, 0, 2);
    grid->addWidget(statsFrame, 1, 0);
    grid->addWidget(settleFrame, 1, 2);
    grid->setRowStretch(0, 1);
    resize(900, 560);

    connect(CmdSelect, &QPushButton::clicked, this, &FrmTJJS::CmdSelect_Click);
    connect(CmdSelectAll, &QPushButton::clicked, this, &FrmTJJS::CmdSelectAll_Click);
    connect(CmdRemove, &QPushButton::clicked, this, &FrmTJJS::CmdRemove_Click);
    connect(CmdRemoveAll, &QPushButton::clicked, this, &FrmTJJS::CmdRemoveAll_Click);
    connect(CmdGJB, &QPushButton::clicked, this, &FrmTJJS::CmdGJB_Click);
    connect(CmdExit, &QPushButton::clicked, this, &QDialog::close);
    connect(CmdTJ, &QPushButton::clicked, this, &FrmTJJS::CmdTJ_Click);
    connect(CmdTJ01, &QPushButton::clicked, this, &FrmTJJS::CmdTJ01_Click);
    connect(CmdTJ02, &QPushButton::clicked, this, &FrmTJJS::CmdTJ02_Click);
    connect(CmdTJ03, &QPushButton::clicked, this, &FrmTJJS::CmdTJ03_Click);
    connect(CmdOut1, &QPushButton::clicked, this, &FrmTJJS::CmdOut1_Click);
    connect(cmdOut2, &QPushButton::clicked, this, &FrmTJJS::cmdOut2_Click);
    connect(cmdOut3, &QPushButton::clicked, this, &FrmTJJS::cmdOut3_Click);
    connect(CmdJS, &QPushButton::clicked, this, &FrmTJJS::CmdJS_Click);
    connect(CmdJS01, &QPushButton::clicked, this, &FrmTJJS::CmdJS01_Click);
    connect(CmdJS02, &QPushButton::clicked, this, &FrmTJJS::CmdJS02_Click);
    connect(cmdOutTJB, &QPushButton::clicked, this, &FrmTJJS::cmdOutTJB_Click);
    connect(cmdOutZJB, &QPushButton::clicked, this, &FrmTJJS::cmdOutZJB_Click);
}

// Appends without clearing, so calling it twice lists every window twice.
void FrmTJJS::setWindows(const QList<project::JobLine> &lines)
{
    for (const project::JobLine &l : lines)
        LvwR->addTopLevelItem(new QTreeWidgetItem(lineTexts(l)));
}

// Top to bottom in the chosen list, which is the order the rows were moved in.
QList<project::JobLine> FrmTJJS::chosenLines() const
{
    QList<project::JobLine> lines;
    for (int i = 0; i < LvwD->topLevelItemCount(); ++i)
        lines << itemLine(LvwD->topLevelItem(i));
    return lines;
}

// The item is rebuilt in `to` rather than reparented. Deleting the old item also takes it out of
// its list, and the copy goes to the end of `to`, losing its former place.
void FrmTJJS::moveItem(QTreeWidgetItem *item, QTreeWidget *to)
{
    QStringList texts;
    // Nine is the column count set by the header labels in makeList.
    for (int c = 0; c < 9; ++c)
        texts << item->text(c);
    to->addTopLevelItem(new QTreeWidgetItem(texts));
    delete item;
}

// With single selection at most one row is selected, and only the first is moved.
void FrmTJJS::moveSelected(QTreeWidget *from, QTreeWidget *to, const QString &none)
{
    const QList<QTreeWidgetItem *> selected = from->selectedItems();
    if (selected.isEmpty()) {
        platform::inform(this, none);
        return;
    }
    moveItem(selected.first(), to);
}

void FrmTJJS::moveAll(QTreeWidget *from, QTreeWidget *to, const QString &none)
{
    if (from->topLevelItemCount() == 0) {
        platform::inform(this, none);
        return;
    }
    platform::moveAllItems(from, to);
}

void FrmTJJS::CmdSelect_Click()
{
    moveSelected(LvwR, LvwD, u"无可选入对象！"_s);
}

void FrmTJJS::CmdSelectAll_Click()
{
    moveAll(LvwR, LvwD, u"无可选入对象！"_s);
}

void FrmTJJS::CmdRemove_Click()
{
    moveSelected(LvwD, LvwR, u"无可移除对象！"_s);
}

void FrmTJJS::CmdRemoveAll_Click()
{
    moveAll(LvwD, LvwR, u"无可选入对象！"_s);
}

FrmTJJS::~FrmTJJS() = default;

// The driver pointer tells a reopened connection apart: copies of one QSqlDatabase handle share
// their driver, so the store, and what it remembers of its last writes, survives until the
// connection is opened again.
StatsStore &FrmTJJS::store()
{
    const QSqlDatabase db = app::mainDb();
    if (!m_store || m_store->db().driver() != db.driver())
        m_store = std::make_unique<StatsStore>(db);
    return *m_store;
}

// The ticks in check-box order (profiles, steel, panels, fittings), read fresh each time so a
// pricing follows the current choice.
KindChoice FrmTJJS::kinds() const
{
    return {chkXC->isChecked(), chkXG->isChecked(), chkPC->isChecked(), chkPJ->isChecked()};
}

// With an empty error only the heading is shown; otherwise the error goes on the line below it.
void FrmTJJS::failed(const QString &heading, const QString &error)
{
    platform::showError(this, error.isEmpty() ? heading : heading + u"\n"_s + error);
}

// The report is kept before the preview opens, so lastReport already answers while it is showing.
void FrmTJJS::preview(const platform::Report &report, const QString &caption)
{
    m_lastReport = report;
    platform::previewReport(this, report, caption, platform::printJobName(caption, m_job.name));
}

// An empty chosen list is refused before the store is touched, so the work tables keep whatever
// they held.
bool FrmTJJS::gather()
{
    const QList<project::JobLine> lines = chosenLines();
    if (lines.isEmpty()) {
        platform::inform(this, u"统计门窗为空！"_s);
        return false;
    }
    StatsStore &store = this->store();
    QString error;
    if (!GatherTJ(store, lines, &error)) {
        failed(u"统计出错！"_s, error);
        return false;
    }
    return true;
}

void FrmTJJS::CmdTJ_Click()
{
    if (!gather())
        return;
    for (QPushButton *b : {CmdTJ01, CmdTJ02, CmdTJ03})
        b->setEnabled(true);
}

// Fills TJTotals, whose profile weight, steel weight and panel area CmdTJ01 prints under its list.
bool FrmTJJS::priceBySpec()
{
    StatsStore &store = this->store();
    QString error;
    if (!BuildTJBySpec(store, kinds(), &TJTotals, &error)) {
        failed(u"统计出错！"_s, error);
        return false;
    }
    return true;
}

bool FrmTJJS::priceBySpecLength()
{
    StatsStore &store = this->store();
    QString error;
    if (!BuildTJBySpecLength(store, kinds(), &error)) {
        failed(u"统计出错！"_s, error);
        return false;
    }
    return true;
}

std::optional<QList<QStringList>> FrmTJJS::statsRows()
{
    QString error;
    auto rows = app::runReportCommand(u"CmdTJ"_s, {}, &error);
    if (!rows)
        failed(u"统计出错！"_s, error);
    return rows;
}

// Prices again on every click, so a change to the ticked kinds since 归总 shows up, and the totals
// come from that same pricing.
void FrmTJJS::CmdTJ01_Click()
{
    if (!priceBySpec())
        return;
    const auto rows = statsRows();
    if (!rows)
        return;
    const KindChoice k = kinds();
    preview(materialListReport(company(QString()) + u"材料统计表"_s, m_job.name, QDate::currentDate(), *rows,
                               materialTotals(k.profiles, k.steel, k.panels, TJTotals.ProfileWeight,
                                              TJTotals.SteelWeight, TJTotals.PanelArea)),
            u"材料统计表"_s);
}

void FrmTJJS::CmdTJ02_Click()
{
    if (!priceBySpec())
        return;
    // The fee rates are asked for before anything is read. The area is taken from the chosen lines
    // themselves, not from the work tables.
    const FrmSZZJ::Fees rates = FrmSZZJ::ask(this);
    const double area = GetTJTotalArea(chosenLines());
    StatsStore &store = this->store();
    QString error;
    const auto rows = app::runReportCommand(u"CmdTJ"_s, {}, &error);
    // The amount is read only when the rows came, so `error` holds whichever of the two failed.
    const auto amount = rows ? GetTJTotalAmount(store, &error) : std::nullopt;
    if (!rows || !amount) {
        failed(u"统计出错！"_s, error);
        return;
    }
    preview(costReport(company(QString()) + u"门窗造价表"_s, m_job.name, QDate::currentDate(), *rows,
                       costFigures(area, rates, *amount)),
            u"门窗造价表"_s);
}

// Priced by specification and length and printed with no totals block.
void FrmTJJS::CmdTJ03_Click()
{
    if (!priceBySpecLength())
        return;
    const auto rows = statsRows();
    if (!rows)
        return;
    preview(materialListReport(u"门 窗 材 料 统 计 表"_s, m_job.name, QDate::currentDate(), *rows, {}),
            u"材料统计表"_s);
}

// An empty query result ends quietly. A nonzero OutPutFileTypeFlag writes a text file, adding
// ".txt" when the chosen name has no suffix, e.g. "list" becomes "list.txt"; otherwise the rows
// open as a workbook.
void FrmTJJS::exportTable(ExportTable table)
{
    ExportSpec spec = exportSpec(table);
    spec.job = m_job.name;
    StatsStore &store = this->store();
    const auto rows = store.exportRows(spec.query);
    if (!rows) {
        failed(u"输出出错！"_s, store.lastError());
        return;
    }
    if (rows->isEmpty())
        return;
    QString error;
    if (app::OutPutFileTypeFlag != 0) {
        QString name = platform::messages().saveFileName(this, QString(), QString(), u"文本文件 (*.txt)"_s);
        if (name.isEmpty())
            return;
        if (QFileInfo(name).suffix().isEmpty())
            name += u".txt"_s;
        if (!writeExportText(name, spec, *rows, &error))
            failed(u"输出出错！"_s, error);
        return;
    }
    platform::showWorkbook(this, exportWorkbook(spec, *rows), exportTitle(spec));
}

// The work tables may hold another choice of windows, or another job's: each export sums the
// windows chosen here first.
void FrmTJJS::CmdOut1_Click()
{
    if (gather() && priceBySpec())
        exportTable(ExportTable::MaterialList);
}

void FrmTJJS::cmdOut2_Click()
{
    if (gather() && priceBySpec())
        exportTable(ExportTable::MaterialCost);
}

void FrmTJJS::cmdOut3_Click()
{
    if (gather() && priceBySpecLength())
        exportTable(ExportTable::MaterialByLength);
}

// The cut list is built from the chosen rows only; the work tables play no part.
void FrmTJJS::CmdGJB_Click()
{
    if (LvwD->topLevelItemCount() == 0) {
        platform::inform(this, u"构件门窗为空！"_s);
        return;
    }
    sheets::ui::showSimpleCutList(this, chosenLines(), m_job.name);
}

void FrmTJJS::CmdJS_Click()
{
    const QList<project::JobLine> lines = chosenLines();
    if (lines.isEmpty()) {
        platform::inform(this, u"决算门窗为空！"_s);
        return;
    }
    StatsStore &store = this->store();
    QString error;
    // Emptied first: a cancelled settlement must not leave an earlier job's rows to print.
    if (!ClearJSTable(store, &error)) {
        failed(u"决算出错！"_s, error);
        return;
    }
    // Cancelling here leaves the settlement table empty and the report buttons as they were.
    const std::optional<SettlementPrices> prices = FrmJSJE::ask(this);
    if (!prices)
        return;
    // Door and window unit prices are taken as numbers from the dialog's texts and applied per row
    // by settlementRows.
    const QList<SettlementRow> rows = settlementRows(lines, num(prices->door), num(prices->window));
    if (!WriteSettlement(store, rows, &error)) {
        failed(u"决算出错！"_s, error);
        return;
    }
    CmdJS01->setEnabled(true);
    CmdJS02->setEnabled(true);
}

void FrmTJJS::showSettlementReport(bool withPrices)
{
    QString error;
    const auto rows = app::runReportCommand(u"CmdJS"_s, {}, &error);
    StatsStore &store = this->store();
    // The client is read only when the rows came, so the error shown is the command's when the
    // rows failed and the store's otherwise.
    const auto client = rows ? store.jobClient(platform::numberParam(m_job.id)) : std::nullopt;
    if (!rows || !client) {
        failed(u"决算出错！"_s, rows ? store.lastError() : error);
        return;
    }
    // Settlement reports fall back to a fixed company name when none is stored.
    const QString dw = company(u"塑钢公司"_s);
    const QDate today = QDate::currentDate();
    if (withPrices)
        preview(settlementReport(m_job.name, today, *rows, *client, dw), u"门窗决算表"_s);
    else
        preview(areaReport(m_job.name, today, *rows, *client, dw), u"面积统计表"_s);
}

void FrmTJJS::CmdJS01_Click()
{
    showSettlementReport(false);
}

void FrmTJJS::CmdJS02_Click()
{
    showSettlementReport(true);
}

// The settlement takes its prices from the user, so it is not made again here: an export of a
// settlement that is not the chosen windows' (another choice, another job, an earlier day's) is
// refused.
bool FrmTJJS::settlementOfChoice()
{
    const QList<project::JobLine> lines = chosenLines();
    if (lines.isEmpty()) {
        platform::inform(this, u"决算门窗为空！"_s);
        return false;
    }
    QString error;
    // nullopt means the check itself failed; false means the stored rows belong to another choice
    // of windows.
    const std::optional<bool> same = settlementIsOf(store(), lines, &error);
    if (!same) {
        failed(u"输出出错！"_s, error);
        return false;
    }
    if (!*same)
        platform::inform(this, u"请先归总"_s);
    return *same;
}

void FrmTJJS::cmdOutTJB_Click()
{
    if (settlementOfChoice())
        exportTable(ExportTable::AreaList);
}

void FrmTJJS::cmdOutZJB_Click()
{
    if (settlementOfChoice())
        exportTable(ExportTable::Settlement);
}

} // namespace stats::ui
