/*
 * Builds and runs the window of one opened job: a line list filled from the project store, a
 * column of buttons wired to the click handlers, and a static registry of open windows. Each
 * window joins that registry when built and leaves it in its destructor, so linesAdded and
 * closeJobWindows can reach every window of a job by its id. Adding, editing and the hook-driven
 * sheets, statistics and optimisation first make the window's job current. Deleting removes the
 * store record before the row.
 */
#include "frmopengc.h"

#include "app/shared.h"
#include "common.h"
#include "frmaddgcmc.h"
#include "frmaddgczhmc.h"
#include "platform/faces.h"
#include "platform/lists.h"
#include "platform/messages.h"
#include "platform/settings.h"
#include "project/projectstate.h"
#include "project/projectstore.h"

#include <QFont>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace project::ui {

namespace {
// A function-local static, so the registry exists before the first window is built, whatever the
// order of static initialisation.
QList<FrmOpenGC *> &openWindows()
{
    static QList<FrmOpenGC *> windows;
    return windows;
}
} // namespace

// One hooks object for the whole program; its members start empty, and each handler tests its hook
// before calling it.
JobWindowHooks &jobWindowHooks()
{
    static JobWindowHooks hooks;
    return hooks;
}

FrmOpenGC::FrmOpenGC(const QString &jobId, const QString &jobName, QWidget *parent)
    : QWidget(parent), m_jobId(jobId), m_jobName(jobName)
{
    setObjectName(u"frmOpenGC"_s);
    setWindowTitle(u"工程名称->"_s);
    // The window is deleted when it closes, which runs the destructor and so drops it from the
    // registry.
    setAttribute(Qt::WA_DeleteOnClose);

    lvw = new QTreeWidget(this);
    lvw->setObjectName(u"lvw"_s);
    setupLineList(lvw);

    auto *panel = new QWidget(this);
    panel->setObjectName(u"Picture2"_s);
    auto *buttons = new QVBoxLayout(panel);
    const QFont font = platform::faceFont(u"宋体"_s, 10.5);
    // The lambda captures by reference and fills the member pointer it is given, so the buttons
    // stand in the column in the order of the add calls below.
    auto add = [&](QPushButton *&b, const QString &name, const QString &caption) {
        b = new QPushButton(caption, panel);
        b->setObjectName(name);
        b->setFont(font);
        b->setMinimumSize(129, 33);
        buttons->addWidget(b);
    };
    add(CmdAdd, u"CmdAdd"_s, u"添加门窗"_s);
    add(CmcZHMC, u"CmcZHMC"_s, u"添加组合门窗"_s);
    add(CmdEdit, u"CmdEdit"_s, u"编辑门窗"_s);
    add(CmdDel, u"CmdDel"_s, u"删除门窗"_s);
    buttons->addSpacing(30);
    add(CmdPrint, u"CmdPrint"_s, u"构件表 &G"_s);
    add(CmdTotal, u"CmdTotal"_s, u"统计决算"_s);
    add(cmdYH, u"cmdYH"_s, u"优化"_s);
    add(CmdAutoNum, u"CmdAutoNum"_s, u"设置构件表号"_s);
    buttons->addSpacing(50);
    add(CmdExit, u"CmdExit"_s, u"退出"_s);
    buttons->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lvw, 1);
    layout->addWidget(panel);
    resize(668, 457);

    connect(CmdAdd, &QPushButton::clicked, this, &FrmOpenGC::CmdAdd_Click);
    connect(CmcZHMC, &QPushButton::clicked, this, &FrmOpenGC::CmcZHMC_Click);
    connect(CmdEdit, &QPushButton::clicked, this, &FrmOpenGC::CmdEdit_Click);
    connect(CmdDel, &QPushButton::clicked, this, &FrmOpenGC::CmdDel_Click);
    connect(CmdPrint, &QPushButton::clicked, this, &FrmOpenGC::CmdPrint_Click);
    connect(CmdTotal, &QPushButton::clicked, this, &FrmOpenGC::CmdTotal_Click);
    connect(cmdYH, &QPushButton::clicked, this, &FrmOpenGC::cmdYH_Click);
    connect(CmdAutoNum, &QPushButton::clicked, this, &FrmOpenGC::CmdAutoNum_Click);
    // Exit goes through closeWorkWindow, the same path closeJobWindows takes, rather than a plain
    // close().
    connect(CmdExit, &QPushButton::clicked, this, [this] { closeWorkWindow(this); });
    // A row is edited by a double click or Enter, and deleted by Delete, with the buttons' checks.
    connect(lvw, &QTreeWidget::itemDoubleClicked, this, &FrmOpenGC::CmdEdit_Click);
    platform::rowKeys(lvw, [this] { CmdEdit_Click(); }, [this] { CmdDel_Click(); });
    openWindows().append(this);
}

FrmOpenGC::~FrmOpenGC()
{
    openWindows().removeAll(this);
}

void FrmOpenGC::linesAdded(const QString &jobId, const QList<JobLine> &lines)
{
    // Only windows whose job id matches take the lines, each appended as a new row in the order of
    // `lines`; with no window of that job nothing happens.
    for (FrmOpenGC *window : std::as_const(openWindows()))
        if (window->m_jobId == jobId)
            for (const JobLine &line : lines)
                window->lvw->addTopLevelItem(lineItem(line));
}

bool FrmOpenGC::closeJobWindows(const QString &jobId)
{
    // Iterates a copy, so a window leaving the registry while it closes does not change the list
    // this loop walks.
    const QList<FrmOpenGC *> windows = openWindows();
    for (FrmOpenGC *window : windows)
        if (window->m_jobId == jobId && !closeWorkWindow(window))
            return false;
    return true;
}

QList<JobLine> FrmOpenGC::lines() const
{
    return listLines(lvw);
}

bool FrmOpenGC::LoadGCMCList(QString *error)
{
    ProjectStore store;
    // The job id text becomes the store key through toLongLong, which gives 0 for text that is no
    // number.
    const std::optional<QList<JobLine>> lines = store.loadLines(m_jobId.toLongLong());
    // On failure the list is left as it was, since no row is added before the read succeeds.
    if (!lines) {
        if (error)
            *error = store.lastError();
        return false;
    }
    QList<QTreeWidgetItem *> items;
    for (const JobLine &line : *lines)
        items << lineItem(line);
    // Rows are appended, not replaced, so a second call lists every line twice.
    lvw->addTopLevelItems(items);
    return true;
}

void FrmOpenGC::makeCurrent()
{
    // Sets the program-wide current job to this window's id and name, so whatever is started next
    // finds this window's job current even if another job window was current before.
    setCurrentJob(m_jobId, m_jobName);
}

void FrmOpenGC::CmdAdd_Click()
{
    makeCurrent();
    FrmAddGCMC dialog(this);
    QString error;
    // prepareAdd reads what the dialog needs; on failure the dialog is never shown and the read
    // error goes into the message.
    if (!dialog.prepareAdd(m_jobId, lvw, &error)) {
        reportFailure(this, u"读取门窗数据出错！"_s, error);
        return;
    }
    platform::execDialog(&dialog);
}

void FrmOpenGC::CmcZHMC_Click()
{
    makeCurrent();
    FrmAddGCZHMC dialog(this);
    QString error;
    if (!dialog.prepareAdd(m_jobId, lvw, &error)) {
        reportFailure(this, u"读取门窗数据出错！"_s, error);
        return;
    }
    platform::execDialog(&dialog);
}

void FrmOpenGC::CmdEdit_Click()
{
    QTreeWidgetItem *row = platform::selectedItem(lvw);
    if (!row) {
        platform::inform(this, u"无选取所要编辑的门窗！"_s);
        return;
    }
    makeCurrent();
    // Column 8 holds the line's record number, the same column CmdDel uses as the store key; it
    // becomes the shared current line number before the dialog opens.
    CurMCNum = row->text(8);
    QString error;
    // A combined line opens in the combined dialog, any other line in the plain one.
    if (!itemLine(row).isCombined()) {
        FrmAddGCMC dialog(this);
        if (!dialog.prepareEdit(lvw, row, &error)) {
            reportFailure(this, u"读取门窗数据出错！"_s, error);
            return;
        }
        platform::execDialog(&dialog);
        return;
    }
    FrmAddGCZHMC dialog(this);
    if (!dialog.prepareEdit(lvw, row, &error)) {
        reportFailure(this, u"读取门窗数据出错！"_s, error);
        return;
    }
    platform::execDialog(&dialog);
}

void FrmOpenGC::CmdDel_Click()
{
    QTreeWidgetItem *row = platform::selectedItem(lvw);
    if (!row) {
        platform::inform(this, u"在当前工程中无删除的门窗！"_s);
        return;
    }
    // The name asked about is built from column 0 and the record number in column 8.
    if (!platform::confirmDelete(this, u"确认要删除门窗："_s + platform::deletedName(row->text(0), row->text(8)) + u"吗？"_s))
        return;
    ProjectStore store;
    // The store record goes first; the row is removed only when that succeeded, so a failed delete
    // leaves list and store matching.
    if (!store.deleteLine(row->text(8).toLongLong())) {
        reportFailure(this, u"删除门窗出错！"_s, store.lastError());
        return;
    }
    delete row;
}

void FrmOpenGC::CmdAutoNum_Click()
{
    // The stored start number, or "1" when none is stored, is offered as the default.
    const QString stored = platform::SettingsStore::get(app::kSettingsGeneral, u"AUTONUM"_s, u"1"_s);
    // A cancel keeps the stored number.
    const std::optional<QString> typed = platform::askText(this, u"输入"_s, u"输入构件表的起始号码："_s, stored);
    if (!typed)
        return;
    QString error;
    if (!platform::SettingsStore::set(app::kSettingsGeneral, u"AUTONUM"_s, *typed, &error))
        platform::showError(this, error);
}

void FrmOpenGC::CmdPrint_Click()
{
    QTreeWidgetItem *row = platform::selectedItem(lvw);
    if (!row) {
        platform::inform(this, u"当前工程中没有可打印的门窗！"_s);
        return;
    }
    makeCurrent();
    if (jobWindowHooks().openSheets)
        jobWindowHooks().openSheets(this, {m_jobId, m_jobName}, lines(), lvw->indexOfTopLevelItem(row));
}

void FrmOpenGC::CmdTotal_Click()
{
    // An empty list stops here, so the statistics hook never gets a job without lines.
    if (lvw->topLevelItemCount() == 0) {
        platform::inform(this, u"当前工程中无门窗！"_s);
        return;
    }
    makeCurrent();
    if (jobWindowHooks().openStatistics)
        jobWindowHooks().openStatistics(this, {m_jobId, m_jobName}, lines());
}

void FrmOpenGC::cmdYH_Click()
{
    makeCurrent();
    if (jobWindowHooks().openOptimisation)
        jobWindowHooks().openOptimisation(this, m_jobId, m_jobName);
}

} // namespace project::ui
