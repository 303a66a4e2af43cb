#include "datafolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <filesystem>
#include <system_error>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {

namespace {
QString &overrideFolder()
{
    static QString f;
    return f;
}
} // namespace

QString dataFolder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void setDataFolder(const QString &path) { overrideFolder() = path; }

QString dataFile(const QString &name) { return QDir(dataFolder()).filePath(name); }

namespace {
// The path with every link resolved; the part of it that does not exist yet is kept as given.
QString realPath(const QString &path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList missing;
    for (;;) {
        const QFileInfo info(existing);
        if (const QString real = info.canonicalFilePath(); !real.isEmpty()) {
            missing.prepend(real);
            return QDir::cleanPath(missing.join(u'/'));
        }
        if (info.absolutePath() == existing)
            return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        missing.prepend(info.fileName());
        existing = info.absolutePath();
    }
}
} // namespace

std::unique_ptr<QLockFile> lockDataFolder(QString *error)
{
    if (error)
        error->clear();
    // By the folder's real path: a start through a link to it and one through the path itself
    // take the same lock.
    const QString folder = realPath(dataFolder());
    const QString parent = QFileInfo(folder).absolutePath();
    QDir().mkpath(parent);
    auto lock = std::make_unique<QLockFile>(folder + QStringLiteral(".lock"));
    lock->setStaleLockTime(0); // stale only once its process is gone
    if (lock->tryLock(0)) {
        keepToOwner(lock->fileName());
        return lock;
    }
    // Another instance holds it; any other failure is no sign of one (a full disk fails the
    // lock file's write).
    if (error && lock->error() != QLockFile::LockFailedError) {
        const QString where = QDir::toNativeSeparators(parent);
        if (diskIsFull(parent))
            *error = QStringLiteral("磁盘已满，无法在 %1 中创建锁文件，Velmorra 没有启动。").arg(where);
        else if (!canWrite(parent))
            *error = QStringLiteral("文件夹 %1 是只读的，无法在其中创建锁文件，Velmorra 没有启动。").arg(where);
        else
            *error = QStringLiteral("无法在 %1 中创建锁文件，Velmorra 没有启动。").arg(where);
    }
    return nullptr;
}

bool diskIsFull(const QString &path)
{
    // The nearest folder that exists: the one a new entry would take room from.
    QString existing = QFileInfo(path).absoluteFilePath();
    while (!QFileInfo::exists(existing) && existing != QFileInfo(existing).absolutePath())
        existing = QFileInfo(existing).absolutePath();
    struct statvfs fs;
    return ::statvfs(QFile::encodeName(existing).constData(), &fs) == 0 && (fs.f_bavail == 0 || fs.f_favail == 0);
}

bool canWrite(const QString &path) { return ::access(QFile::encodeName(path).constData(), W_OK) == 0; }

bool keepToOwner(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::stat(name.constData(), &st) != 0 || st.st_uid != ::geteuid())
        return false;
    // Never a right added: a folder or file the user made read-only stays so.
    const mode_t mode = st.st_mode & 0700;
    return (st.st_mode & 07777) == mode || ::chmod(name.constData(), mode) == 0;
}

bool replaceFile(const QString &from, const QString &to, QString *error)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                            ec);
    if (ec && error)
        *error = QString::fromLocal8Bit(ec.message());
    return !ec;
}

bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists()) {
        // By device and inode: a hard link has a path of its own.
        std::error_code ec;
        const bool same = std::filesystem::equivalent(std::filesystem::path(a.toStdU16String()),
                                                      std::filesystem::path(b.toStdU16String()), ec);
        return ec ? fa.canonicalFilePath() == fb.canonicalFilePath() : same;
    }
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

} // namespace platform
