/*
 * Shows the outcome of an optimisation run as a cutting table and a material summary, both filled
 * from YHStore when the window is built. Printing runs the report commands CmdYH and CmdYHT afresh
 * and previews their rows, so printed figures come from those queries rather than from the lists.
 * Output instead takes the lists' shown texts and, depending on app::OutPutFileTypeFlag, either
 * shows them as a workbook or writes a text file. The last text file name is remembered for the
 * next output from the same window.
 */
#include "frmresult.h"

#include "app/reportcommands.h"
#include "app/shared.h"
#include "optimise/yhexport.h"
#include "optimise/yhoption.h"
#include "optimise/yhstore.h"
#include "platform/keys.h"
#include "platform/messages.h"
#include "platform/reportview.h"
#include "platform/showworkbook.h"
#include "yhlists.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace optimise::ui {

namespace {
QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}
} // namespace

FrmResult::FrmResult(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"frmResult"_s);
    setWindowTitle(u"优化结果"_s);
    resize(760, 560);

    auto *frame1 = new QGroupBox(u"材料切割表"_s, this);
    frame1->setObjectName(u"Frame1"_s);
    m_plan = makeList(u"Lvw1"_s, frame1);
    (new QVBoxLayout(frame1))->addWidget(m_plan);
    auto *frame2 = new QGroupBox(u"材料统计表"_s, this);
    frame2->setObjectName(u"Frame2"_s);
    m_summary = makeList(u"Lvw2"_s, frame2);
    (new QVBoxLayout(frame2))->addWidget(m_summary);

    auto *print = button(u"CmdPrint"_s, u"&P 打印切割"_s, this);
    auto *print1 = button(u"cmdPrint1"_s, u"&T 打印统计"_s, this); // &P is 打印切割's
    auto *save = button(u"CmdSave"_s, u"&S 输出"_s, this);
    auto *exit = button(u"CmdExit"_s, u"&E 返回"_s, this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {print, print1, save, exit})
        buttons->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame1, 3);
    layout->addWidget(frame2, 2);
    layout->addLayout(buttons);

    connect(print, &QPushButton::clicked, this, &FrmResult::printPlan);
    connect(print1, &QPushButton::clicked, this, &FrmResult::printSummary);
    connect(save, &QPushButton::clicked, this, &FrmResult::exportResult);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    platform::cancelOnEscape(this);

    // load() needs both lists built above, so it runs last.
    load();
}

void FrmResult::load()
{
    // Headers are set before anything is read, so an empty or failed run still shows its columns.
    setHeaders(m_plan, {u"材料名称"_s, u"切割规格"_s, u"数量"_s, u"优化比率"_s, u"剩余料长"_s});
    setHeaders(m_summary, {u"材料名称"_s, u"数量"_s, u"优化比率"_s});
    YHStore store;
    // A failing query leaves the lists empty, as an empty plan does.
    const auto groups = store.planGroups();
    // The summary is read only when the plan has groups; otherwise both lists stay empty.
    if (!groups || groups->isEmpty())
        return;
    for (const QStringList &row : planListRows(*groups))
        addItem(m_plan, row);
    if (const auto summary = store.planSummary())
        for (const QStringList &row : summaryListRows(*summary))
            addItem(m_summary, row);
    // Every figure shown whole: a ratio of fifteen digits must not end in "…".
    for (QTreeWidget *list : {m_plan, m_summary})
        for (int c = 0; c < list->columnCount(); ++c)
            list->resizeColumnToContents(c);
}

QList<QStringList> FrmResult::listRows(QTreeWidget *list) const
{
    QList<QStringList> rows;
    // Each row takes every column's shown text, so the output matches what the user sees.
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList row;
        for (int c = 0; c < list->columnCount(); ++c)
            row << list->topLevelItem(i)->text(c);
        rows << row;
    }
    return rows;
}

void FrmResult::printPlan()
{
    QString err;
    // A missing result means the command failed, and err then holds its reason.
    const auto rows = app::runReportCommand(u"CmdYH"_s, {}, &err);
    if (!rows) {
        platform::showError(this, err);
        return;
    }
    // The job name held in YHGCName titles both the report and the print job.
    platform::previewReport(this, yhPlanReport(*rows, YHGCName, QDateTime::currentDateTime()), u"材料优化表"_s,
                            platform::printJobName(u"材料优化表"_s, YHGCName));
}

void FrmResult::printSummary()
{
    QString err;
    const auto rows = app::runReportCommand(u"CmdYHT"_s, {}, &err);
    if (!rows) {
        platform::showError(this, err);
        return;
    }
    platform::previewReport(this, yhSummaryReport(*rows, YHGCName, QDateTime::currentDateTime()),
                            u"材料优化统计表"_s, platform::printJobName(u"材料优化统计表"_s, YHGCName));
}

void FrmResult::exportResult()
{
    const QList<QStringList> plan = listRows(m_plan);
    const QList<QStringList> summary = listRows(m_summary);
    const QDate today = QDate::currentDate();
    // A flag of 0 shows a workbook dated today; any other value writes a text file instead.
    if (app::OutPutFileTypeFlag == 0) {
        platform::showWorkbook(this, yhResultWorkbook(plan, summary, YHGCName, today), u"材料优化"_s);
        return;
    }
    QString name = platform::messages().saveFileName(this, QString(), m_lastTextFile, u"*.txt (*.txt)"_s);
    if (name.isEmpty())
        return;
    // Example: "result" becomes "result.txt", while "result.csv" keeps its own suffix.
    if (QFileInfo(name).suffix().isEmpty())
        name += u".txt"_s;
    // The name is kept before writing, so the next save dialog in this window starts from it even
    // when writing fails.
    m_lastTextFile = name;
    // The text file gets today's date in short text form, whereas the workbook above receives the
    // QDate itself.
    if (QString error; !ExportYHText(name, plan, summary, YHGCName, shortDateText(today), &error))
        platform::messages().message(this, u"输出出错！\n"_s + error, QCoreApplication::applicationName(),
                                     platform::MsgIcon::None, platform::MsgButtons::Ok);
}

} // namespace optimise::ui
