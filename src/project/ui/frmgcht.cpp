/*
 * Lays out a job's contract sheet from thirteen boxes in Text1. Six single-line boxes hold both
 * parties' names, addresses and phones, and multi-line boxes sit under the clause captions; text
 * and setText read and write any box without the caller knowing its widget type. On opening, the
 * stored texts are loaded. m_stored keeps the texts as they stood then and after each successful
 * save, and unsavedWork compares the boxes with it. Printing uses the rows returned by the report
 * command, not the boxes, so edits that are not saved are not printed.
 */
#include "frmgcht.h"

#include "app/reportcommands.h"
#include "app/shared.h"
#include "common.h"
#include "platform/messages.h"
#include "platform/reportview.h"
#include "platform/settings.h"
#include "project/contractreport.h"
#include "project/projectstore.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace project::ui {

namespace {
// The labels are white so they read on the teal background set in the constructor.
QLabel *whiteLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(u"color: white;"_s);
    return label;
}
} // namespace

FrmGCHT::FrmGCHT(qint64 jobId, const QString &jobName, QWidget *parent)
    : UnsavedWorkDialog(parent), m_jobId(jobId), m_jobName(jobName)
{
    setObjectName(u"frmGCHT"_s);
    setWindowTitle(u"工程合同"_s);
    setAutoFillBackground(true);
    QPalette pal = palette();
    // Because autoFillBackground is set, the palette's window colour is painted behind the whole
    // dialog.
    pal.setColor(QPalette::Window, QColor(0, 128, 128));
    setPalette(pal);

    // Boxes 0–5 are line edits; from 6 on they are plain-text edits in which Tab moves focus
    // instead of typing a tab. The first clause box is 37 px high and the rest 41. Names join
    // "Text1" and the index, so box 12 is "Text112".
    for (int i = 0; i < 13; ++i) {
        QWidget *box = nullptr;
        if (i < 6)
            box = new QLineEdit(this);
        else {
            auto *edit = new QPlainTextEdit(this);
            edit->setTabChangesFocus(true);
            edit->setFixedHeight(i == 6 ? 37 : 41);
            box = edit;
        }
        box->setObjectName(u"Text1%1"_s.arg(i));
        box->setAutoFillBackground(true);
        Text1[size_t(i)] = box;
    }
    auto button = [this](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    cmdFill = button(u"cmdFill"_s, u"填入信息 &F"_s);
    CmdSave = button(u"CmdSave"_s, u"保存退出 &S"_s);
    CmdPrint = button(u"CmdPrint"_s, u"打    印 &P"_s);
    CmdExit = button(u"CmdExit"_s, u"取消退出 &E"_s);

    auto *parties = new QGridLayout;
    parties->addWidget(whiteLabel(u"供方："_s, this), 0, 0);
    parties->addWidget(Text1[0], 0, 1);
    parties->addWidget(whiteLabel(u"需方："_s, this), 0, 3);
    parties->addWidget(Text1[1], 0, 4);
    parties->addWidget(whiteLabel(u"地址："_s, this), 1, 0);
    parties->addWidget(Text1[2], 1, 1);
    parties->addWidget(whiteLabel(u"地址："_s, this), 1, 3);
    parties->addWidget(Text1[3], 1, 4);
    parties->addWidget(whiteLabel(u"电话："_s, this), 2, 0);
    parties->addWidget(Text1[4], 2, 1);
    parties->addWidget(cmdFill, 2, 2);
    parties->addWidget(whiteLabel(u"电话："_s, this), 2, 3);
    parties->addWidget(Text1[5], 2, 4);
    auto *form = new QVBoxLayout;
    form->addLayout(parties);
    const QStringList &clauses = contractClauses();
    // Caption i goes above box 6 + i.
    for (int i = 0; i < clauses.size(); ++i) {
        form->addWidget(whiteLabel(clauses.at(i), this));
        form->addWidget(Text1[size_t(6 + i)]);
    }
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(CmdSave);
    buttons->addWidget(CmdPrint);
    buttons->addWidget(CmdExit);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addWidget(line);
    layout->addLayout(buttons);
    resize(789, 540);

    // Tab runs through the boxes in order, then Save, Exit, Print, and Fill last.
    QWidget *previous = Text1[0];
    for (QWidget *w : {Text1[1], Text1[2], Text1[3], Text1[4], Text1[5], Text1[6], Text1[7], Text1[8], Text1[9],
                       Text1[10], Text1[11], Text1[12], static_cast<QWidget *>(CmdSave),
                       static_cast<QWidget *>(CmdExit), static_cast<QWidget *>(CmdPrint),
                       static_cast<QWidget *>(cmdFill)}) {
        setTabOrder(previous, w);
        previous = w;
    }

    connect(cmdFill, &QPushButton::clicked, this, &FrmGCHT::cmdFill_Click);
    connect(CmdSave, &QPushButton::clicked, this, &FrmGCHT::CmdSave_Click);
    connect(CmdPrint, &QPushButton::clicked, this, &FrmGCHT::CmdPrint_Click);
    connect(CmdExit, &QPushButton::clicked, this, &QDialog::reject);

    ProjectStore store;
    // An empty outer optional means the read failed; an empty inner one means the job has no sheet
    // yet, so the boxes stay empty.
    const std::optional<std::optional<ContractTexts>> stored = store.loadContract(jobId);
    if (!stored)
        reportFailure(this, u"读取工程合同出错！"_s, store.lastError());
    else if (*stored)
        for (int i = 0; i < 13; ++i)
            setText(i, (**stored)[size_t(i)]);
    // Taken after loading, so a sheet the user leaves untouched closes without asking, even after
    // a failed read.
    m_stored = texts();
}

ContractTexts FrmGCHT::texts() const
{
    ContractTexts all;
    for (int i = 0; i < 13; ++i)
        all[size_t(i)] = text(i);
    return all;
}

QString FrmGCHT::unsavedWork() const
{
    if (texts() == m_stored)
        return QString();
    // Names the unsaved work by the window title and the job as deletedName words it.
    return windowTitle() + u"："_s + platform::deletedName(m_jobName, QString::number(m_jobId));
}


QString FrmGCHT::text(int i) const
{
    QWidget *box = Text1[size_t(i)];
    // The widget type picks the accessor: line edits for 0–5, plain-text edits for the clauses.
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        return edit->text();
    return static_cast<QPlainTextEdit *>(box)->toPlainText();
}

void FrmGCHT::setText(int i, const QString &text)
{
    QWidget *box = Text1[size_t(i)];
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        edit->setText(text);
    else
        static_cast<QPlainTextEdit *>(box)->setPlainText(text);
}

void FrmGCHT::cmdFill_Click()
{
    // Fills only the supplier side (boxes 0, 2, 4) from the general settings; a missing key gives
    // an empty box.
    setText(0, platform::SettingsStore::get(app::kSettingsGeneral, u"DW"_s, QString()));
    setText(2, platform::SettingsStore::get(app::kSettingsGeneral, u"ADDRESS"_s, QString()));
    setText(4, platform::SettingsStore::get(app::kSettingsGeneral, u"TEL"_s, QString()));
}

void FrmGCHT::CmdSave_Click()
{
    // Closes only when save stored the sheet; on refusal the window stays open with the message
    // shown.
    if (save())
        accept();
}

bool FrmGCHT::save()
{
    // Only boxes 0–11 must be filled, so the last clause box may stay empty; focus goes to the
    // first empty box.
    for (int i = 0; i < 12; ++i)
        if (text(i).isEmpty()) {
            platform::inform(this, u"数据不能为空！"_s);
            Text1[size_t(i)]->setFocus();
            return false;
        }
    const ContractTexts typed = texts();
    // The title is the company name setting DW, or 塑钢公司 when unset, followed by 订货单, and it is
    // stored with the sheet.
    const QString title = platform::SettingsStore::get(app::kSettingsGeneral, u"DW"_s, u"塑钢公司"_s) + u"订货单"_s;
    ProjectStore store;
    if (!store.saveContract(m_jobId, typed, title)) {
        reportFailure(this, u"保存工程合同出错！"_s, store.lastError());
        return false;
    }
    // Updated only after the store succeeds, so a failed save still counts as unsaved work.
    m_stored = typed;
    return true;
}

void FrmGCHT::CmdPrint_Click()
{
    QString error;
    // Runs the CmdGCHT report for this job; no value means the query failed, and error tells why.
    const std::optional<app::ReportRows> rows = app::runReportCommand(u"CmdGCHT"_s, m_jobId, &error);
    if (!rows) {
        reportFailure(this, u"读取工程合同出错！"_s, error);
        return;
    }
    // No rows means the job has no stored sheet.
    if (rows->isEmpty()) {
        platform::inform(this, u"工程合同尚未保存，无法打印！"_s);
        return;
    }
    // The preview is captioned with the sheet's title, BT.
    const QString title = rows->constFirst().value(13);
    // Only the first row is printed; when its title is empty, the print job is named after the
    // window title.
    platform::previewReport(this, contractReport(rows->constFirst()), title,
                            platform::printJobName(title.isEmpty() ? windowTitle() : title, m_jobName));
}

} // namespace project::ui
