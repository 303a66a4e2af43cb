/*
 * A modal dialog takes a folder and a file name, then writes a database backup to the path built
 * from the two. Clicking OK checks that both fields are non-empty after trimming, then runs
 * BackupStore::backupTo. On Done the dialog accepts and tells the parent window. On any other
 * result the error is shown and the dialog stays open. The folder box starts at the process's
 * current directory and can be replaced through a folder chooser.
 */
#include "frmsavefile.h"

#include "app/backupstore.h"
#include "platform/keys.h"
#include "platform/messages.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace shell {

// The shell is the application frame's top: its shared state and stores are used unqualified.
using namespace app;

FrmSaveFile::FrmSaveFile(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"frmSaveFile"_s);
    setWindowTitle(u"备份文件"_s);
    setModal(true);

    // A folder path with a chooser stands in for the drive and folder lists.
    m_dir = new QLineEdit(QDir::currentPath(), this);
    m_dir->setObjectName(u"Dir1"_s);
    auto *browse = new QPushButton(u"浏览..."_s, this);
    browse->setObjectName(u"CmdBrowse"_s);
    auto *label = new QLabel(u"备份文件名："_s, this);
    label->setObjectName(u"Label1"_s);
    m_fileName = new QLineEdit(this);
    m_fileName->setObjectName(u"TxtFileName"_s);
    label->setBuddy(m_fileName);
    auto *ok = new QPushButton(u"&Y 确定"_s, this);
    ok->setObjectName(u"OKButton"_s);
    auto *cancel = new QPushButton(u"&E 退出"_s, this);
    cancel->setObjectName(u"CancelButton"_s);

    auto *dirRow = new QHBoxLayout;
    dirRow->addWidget(m_dir, 1);
    dirRow->addWidget(browse);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(dirRow);
    layout->addWidget(label);
    layout->addWidget(m_fileName);
    layout->addLayout(buttons);
    resize(420, sizeHint().height());

    new platform::EnterChain(this, {m_dir, m_fileName, ok});
    connect(browse, &QPushButton::clicked, this, &FrmSaveFile::onBrowse);
    connect(ok, &QPushButton::clicked, this, &FrmSaveFile::onOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    platform::cancelOnEscape(this);
    m_fileName->setFocus();
}

void FrmSaveFile::onBrowse()
{
    const QString dir = platform::messages().existingDirectory(this, windowTitle(), m_dir->text());
    // An empty result means the chooser was cancelled, so the folder shown stays unchanged.
    if (!dir.isEmpty())
        m_dir->setText(QDir::fromNativeSeparators(dir));
}

void FrmSaveFile::onOk()
{
    // Trimmed, so a name of only spaces counts as empty.
    const QString name = m_fileName->text().trimmed();
    if (name.isEmpty()) {
        platform::inform(this, u"文件名不能为空！"_s);
        m_fileName->setFocus();
        return;
    }
    const QString folder = m_dir->text().trimmed();
    if (folder.isEmpty()) {
        platform::inform(this, u"路径不能为空！"_s);
        m_dir->setFocus();
        return;
    }

    BackupStore store;
    switch (store.backupTo(backupTargetPath(folder, name))) {
    case StoreResult::Done:
        // The dialog is closed first and the message is parented to the parent widget, since this
        // dialog is hidden by then.
        accept();
        platform::inform(parentWidget(), u"已备份完毕！"_s);
        return;
    case StoreResult::CopyFailed:
        // As the restore does: the cause on the next line.
        platform::inform(this, store.lastError().isEmpty() ? u"复制出错!"_s : u"复制出错!\n"_s + store.lastError(),
                         u"提示"_s, platform::MsgIcon::None);
        return;
    case StoreResult::TemplateMissing:
    case StoreResult::CannotWrite:
    case StoreResult::CannotOpen:
        // The dialog stays open, so another folder or name can be tried.
        platform::showError(this, store.lastError());
        return;
    }
}

} // namespace shell
