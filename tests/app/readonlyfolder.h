#pragma once
// A folder that this process cannot write, as on a read-only mount: for a user by the modes of the
// folder and its files, for root (whom modes do not stop) by a read-only bind mount over it.
// Undone when it goes out of scope.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <sys/stat.h>
#include <unistd.h>

namespace testfixture {

class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &path) : m_path(path)
    {
        if (::geteuid() != 0) {
            for (const QString &name : QDir(path).entryList(QDir::Files | QDir::Hidden))
                ::chmod(QFile::encodeName(QDir(path).filePath(name)).constData(), 0400);
            m_ok = ::chmod(QFile::encodeName(path).constData(), 0500) == 0;
            return;
        }
        m_mounted = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("--bind"), path, path}) == 0;
        m_ok = m_mounted
            && QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro,bind"), path})
                == 0;
    }
    ~ReadOnlyFolder()
    {
        if (m_mounted) {
            QProcess::execute(QStringLiteral("umount"), {m_path});
            return;
        }
        ::chmod(QFile::encodeName(m_path).constData(), 0700);
        for (const QString &name : QDir(m_path).entryList(QDir::Files | QDir::Hidden))
            ::chmod(QFile::encodeName(QDir(m_path).filePath(name)).constData(), 0600);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    // False where it could not be made read-only (root without the right to mount).
    bool ok() const { return m_ok; }

private:
    QString m_path;
    bool m_mounted = false;
    bool m_ok = false;
};

} // namespace testfixture
