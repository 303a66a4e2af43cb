#pragma once
// The database tools window "数据库管理器": backs the main database up to a .MBK file and
// restores it from one. Shown modally: `FrmTools dlg(parent); platform::execDialog(&dlg);`
#include <QDialog>
#include <QStringList>
#include <functional>

namespace shell {

class FrmTools : public QDialog
{
    Q_OBJECT
public:
    explicit FrmTools(QWidget *parent = nullptr);

    // The unsaved work of the open work windows; the question before a restore or an import names
    // it, since the replacement would overwrite whatever was saved.
    std::function<QStringList()> unsavedWork = [] { return QStringList(); };
    // Called when a restore or an import is about to replace the main database, after its question
    // was answered 是: the work windows showing its data close without their save questions, so
    // that none keeps rows that are gone or saves them over the new data afterwards. False when one
    // stays open; then nothing is replaced.
    std::function<bool()> closeWorkWindows = [] { return true; };

private:
    void onBackup();
    void onRestore();
    void onImport();
    // `question`, followed by the list of the work that closes unsaved.
    QString withUnsavedWork(const QString &question) const;
};

} // namespace shell
