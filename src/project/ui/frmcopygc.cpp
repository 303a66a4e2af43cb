/*
 * Builds the copy dialog from three framed lists: Lvw1 holds the jobs, Lvw2 the lines of the job
 * made current in Lvw1, and Lvw3 the lines chosen so far, which stay there when another job is
 * picked. Choosing a line puts a new row built from its values into Lvw3, so the same line can be
 * chosen more than once. Saving hands all of Lvw3 to the store in one call. It then pairs each
 * chosen line with the id at the same position in the result, sets the target job on it, and
 * passes these copies to FrmOpenGC.
 */
#include "frmcopygc.h"

#include "common.h"
#include "frmopengc.h"
#include "platform/keys.h"
#include "platform/lists.h"
#include "platform/messages.h"
#include "project/projectstore.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace project::ui {

namespace {
// Makes a group box captioned `caption` with one list named `name` laid out inside it, and returns
// the list; the box comes back through `frame` so the caller can place it in its own layout.
QTreeWidget *framedList(QWidget *parent, const QString &name, const QString &caption, QGroupBox **frame)
{
    *frame = new QGroupBox(caption, parent);
    auto *list = new QTreeWidget(*frame);
    list->setObjectName(name);
    platform::currentIsSelected(list);
    auto *layout = new QVBoxLayout(*frame);
    layout->addWidget(list);
    return list;
}
} // namespace

FrmCopyGC::FrmCopyGC(const QString &targetJobId, QWidget *parent) : QDialog(parent), m_target(targetJobId)
{
    setObjectName(u"frmCopyGC"_s);
    setWindowTitle(u"复制工程门窗"_s);

    QGroupBox *jobsFrame = nullptr;
    QGroupBox *linesFrame = nullptr;
    QGroupBox *chosenFrame = nullptr;
    // Lvw2 and Lvw3 get the same line-list setup, so a row read from Lvw2 with itemLine can be
    // rebuilt in Lvw3 with lineItem.
    Lvw1 = framedList(this, u"Lvw1"_s, u"可选工程"_s, &jobsFrame);
    Lvw2 = framedList(this, u"Lvw2"_s, u"可选工程->门窗"_s, &linesFrame);
    Lvw3 = framedList(this, u"Lvw3"_s, u"已选入门窗"_s, &chosenFrame);
    Lvw1->setHeaderLabels(jobHeaders());
    Lvw1->setRootIsDecorated(false);
    Lvw1->setAllColumnsShowFocus(true);
    setupLineList(Lvw2);
    setupLineList(Lvw3);

    auto *buttons = new QVBoxLayout;
    // No button is auto-default, so Enter in a list does not press one; each is stacked between
    // the two stretches, which centre the column vertically.
    auto add = [&](QPushButton *&b, const QString &name, const QString &caption) {
        b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    buttons->addStretch();
    add(CmdSelect, u"CmdSelect"_s, u"选入->"_s);
    add(CmdRemove, u"CmdRemove"_s, u"移除<-"_s);
    add(CmdSelectAll, u"CmdSelectAll"_s, u"全选入>>"_s);
    add(CmdRemoveAll, u"CmdRemoveAll"_s, u"全删除<<"_s);
    add(CmdSave, u"CmdSave"_s, u"保存返回"_s);
    add(CmdExit, u"CmdExit"_s, u"返回"_s);
    buttons->addStretch();

    auto *left = new QVBoxLayout;
    // The jobs take two fifths of the left column's height and their lines three fifths; the left
    // side and the chosen list share the width equally, and the buttons get only what they need.
    left->addWidget(jobsFrame, 2);
    left->addWidget(linesFrame, 3);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 5);
    layout->addLayout(buttons);
    layout->addWidget(chosenFrame, 5);
    resize(788, 531);

    // The job's lines follow the current job row, chosen by a click or by the keyboard.
    platform::onItemChosen(Lvw1, [this](QTreeWidgetItem *job) { showJobLines(job); });
    // Lvw3 gets no open action, only the row-removal action, which runs the same removal as the
    // button.
    platform::rowKeys(Lvw3, {}, [this] { CmdRemove_Click(); });
    platform::cancelOnEscape(this);
    // Tab goes as the window reads: the jobs, their lines, the buttons, the chosen lines.
    const QList<QWidget *> order = {Lvw1, Lvw2, CmdSelect, CmdRemove, CmdSelectAll, CmdRemoveAll, CmdSave, CmdExit, Lvw3};
    // Chains each widget to the next one, starting from the pair Lvw1 → Lvw2.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    Lvw1->setFocus(Qt::OtherFocusReason);
    connect(CmdSelect, &QPushButton::clicked, this, &FrmCopyGC::CmdSelect_Click);
    connect(CmdRemove, &QPushButton::clicked, this, &FrmCopyGC::CmdRemove_Click);
    connect(CmdSelectAll, &QPushButton::clicked, this, &FrmCopyGC::CmdSelectAll_Click);
    connect(CmdRemoveAll, &QPushButton::clicked, this, &FrmCopyGC::CmdRemoveAll_Click);
    connect(CmdSave, &QPushButton::clicked, this, &FrmCopyGC::CmdSave_Click);
    connect(CmdExit, &QPushButton::clicked, this, &QDialog::reject);

    QString error;
    // A failed job load is reported, but the dialog still opens.
    if (!fillJobList(Lvw1, &error))
        reportFailure(this, u"读取工程数据出错！"_s, error);
}

// Takes the same path as the item-chosen hook; a missing selection is ignored in showJobLines.
void FrmCopyGC::Lvw1_ItemClick() { showJobLines(platform::selectedItem(Lvw1)); }

void FrmCopyGC::showJobLines(const QTreeWidgetItem *job)
{
    if (!job)
        return;
    ProjectStore store;
    // Column 4 of a job row holds the job number, read as the id; text that is not a number gives
    // 0.
    const std::optional<QList<JobLine>> lines = store.loadLines(job->text(4).toLongLong());
    // On failure Lvw2 keeps the previous job's lines, because it is cleared only after a load
    // succeeds.
    if (!lines) {
        reportFailure(this, u"读取工程门窗出错！"_s, store.lastError());
        return;
    }
    Lvw2->clear();
    QList<QTreeWidgetItem *> items;
    for (const JobLine &line : *lines)
        items << lineItem(line);
    Lvw2->addTopLevelItems(items);
}

void FrmCopyGC::CmdSelect_Click()
{
    QTreeWidgetItem *item = platform::selectedItem(Lvw2);
    if (!item) {
        platform::inform(this, u"无可选入对象！"_s);
        return;
    }
    // The row stays in Lvw2, so pressing again adds a duplicate to Lvw3.
    Lvw3->addTopLevelItem(lineItem(itemLine(item)));
}

void FrmCopyGC::CmdSelectAll_Click()
{
    if (Lvw2->topLevelItemCount() == 0) {
        platform::inform(this, u"无可选入对象！"_s);
        return;
    }
    QList<QTreeWidgetItem *> items;
    // Every row of Lvw2 is added again on each press, next to any copies already chosen.
    for (const JobLine &line : listLines(Lvw2))
        items << lineItem(line);
    Lvw3->addTopLevelItems(items);
}

void FrmCopyGC::CmdRemove_Click()
{
    QTreeWidgetItem *item = platform::selectedItem(Lvw3);
    if (!item) {
        platform::inform(this, u"无可移除对象！"_s);
        return;
    }
    delete item;
}

void FrmCopyGC::CmdRemoveAll_Click()
{
    if (Lvw3->topLevelItemCount() == 0) {
        platform::inform(this, u"无可选入对象！"_s);
        return;
    }
    Lvw3->clear();
}

void FrmCopyGC::CmdSave_Click()
{
    if (Lvw3->topLevelItemCount() == 0) {
        // Saving with nothing chosen is refused with a critical-icon message, and the dialog stays
        // open.
        platform::inform(this, u"无当前工程的门窗！"_s, u"提示"_s, platform::MsgIcon::Critical);
        return;
    }
    ProjectStore store;
    const QList<JobLine> chosen = listLines(Lvw3);
    // m_target is the job number as text; the store returns one new id per chosen line, or nothing
    // when the copy failed.
    const std::optional<QList<qint64>> ids = store.copyLines(m_target.toLongLong(), chosen);
    if (!ids) {
        // Nothing was copied; the chosen list stays for another try.
        reportFailure(this, u"复制工程门窗出错！"_s, store.lastError());
        return;
    }
    // Open windows of the target job show the copies too.
    QList<JobLine> copies;
    for (int i = 0; i < chosen.size(); ++i) {
        JobLine copy = chosen.at(i);
        copy.jobId = m_target;
        copy.id = QString::number(ids->at(i));
        copies << copy;
    }
    FrmOpenGC::linesAdded(m_target, copies);
    // The dialog closes only after the copy has been stored and announced.
    accept();
}

} // namespace project::ui
