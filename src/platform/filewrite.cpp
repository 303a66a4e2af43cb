#include "filewrite.h"

#include "datafolder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

QString failure(const QString &path, const QString &cause)
{
    return u"无法写入文件 %1：%2"_s.arg(QDir::toNativeSeparators(path), cause);
}

bool isDiskFull(int err) { return err == ENOSPC || err == EDQUOT || err == EFBIG; }

// Writes all bytes to an open unbuffered file; false with *cause and *full on failure.
bool writeAll(QFileDevice &file, const QByteArray &bytes, QString *cause, bool *full)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        // A short write is followed by one that fails with the cause.
        errno = 0;
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            const int err = errno;
            *full = isDiskFull(err);
            *cause = *full ? diskFullCause()
                           : (file.error() == QFileDevice::NoError ? u"磁盘已满或文件无法写入"_s : file.errorString());
            return false;
        }
        done += n;
    }
    return true;
}

} // namespace

QString diskFullCause() { return u"磁盘已满"_s; }

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error, bool *diskFull)
{
    QSaveFile file(path);
    bool full = false;
    const auto fail = [&](const QString &cause) {
        if (file.isOpen())
            file.cancelWriting();
        if (error)
            *error = failure(path, cause);
        if (diskFull)
            *diskFull = full;
        return false;
    };
    // Unbuffered, so that every write reaches the file here: a buffered rest is written by
    // commit(), and some Qt versions report success when that last write fails.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    QString cause;
    if (!writeAll(file, bytes, &cause, &full))
        return fail(cause);
    if (!file.flush() || !file.commit())
        return fail(file.error() == QFileDevice::NoError ? u"磁盘已满或文件无法写入"_s : file.errorString());
    if (QFileInfo(path).size() != bytes.size())
        return fail(u"写入后的文件大小不符"_s);
    return true;
}

bool writeNewFile(const QString &path, const QByteArray &bytes, QString *error, bool *diskFull)
{
    QFile file(path);
    bool full = false;
    QString cause;
    bool written = file.open(QIODevice::NewOnly | QIODevice::Unbuffered,
                             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!written)
        cause = file.errorString();
    else
        written = writeAll(file, bytes, &cause, &full);
    if (written)
        return true;
    if (file.isOpen()) {
        file.close();
        file.remove();
    }
    if (error)
        *error = failure(path, cause);
    if (diskFull)
        *diskFull = full;
    return false;
}

namespace {

bool ownEntry(const QString &path, struct stat *st)
{
    return ::lstat(QFile::encodeName(path).constData(), st) == 0 && st->st_uid == ::geteuid();
}

// The path itself, not what a link leads to: a real folder of this user that no one else may
// enter. Workbooks kept there can be neither read nor swapped by another local user.
bool isPrivateFolder(const QString &path)
{
    struct stat st;
    return ownEntry(path, &st) && S_ISDIR(st.st_mode) && (st.st_mode & 07777) == 0700;
}

// Makes the folder (not its parents) when it is missing; true when it is then private. A name
// that another user took first, as a link, a file or a folder, is left as it is.
bool privateFolder(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) == 0)
        ::chmod(name.constData(), 0700); // whatever the umask took away
    return isPrivateFolder(path);
}

// Removes a stale entry of the private folder without following a link, and only what belongs
// to this user.
void removeOwnEntry(const QString &path)
{
    struct stat st;
    if (!ownEntry(path, &st))
        return;
    if (!S_ISDIR(st.st_mode)) {
        QFile::remove(path);
        return;
    }
    const QDir dir(path);
    for (const QString &name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        removeOwnEntry(dir.filePath(name));
    dir.rmdir(path);
}

} // namespace

QString temporaryFolder()
{
    // One folder per user under the system's temporary folder, where any local user may take the
    // name first; then the user's runtime folder; then a fresh folder of a name no one can guess.
    if (const QString name = QDir::temp().filePath(u"Velmorra-%1"_s.arg(::geteuid())); privateFolder(name))
        return name;
    if (const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation); !runtime.isEmpty())
        if (const QString name = QDir(runtime).filePath(u"Velmorra"_s); privateFolder(name))
            return name;
    static QString fresh;
    if (fresh.isEmpty() || !isPrivateFolder(fresh)) {
        QByteArray pattern = QFile::encodeName(QDir::temp().filePath(u"Velmorra-%1-XXXXXX"_s.arg(::geteuid())));
        fresh = ::mkdtemp(pattern.data()) ? QFile::decodeName(pattern) : QString();
    }
    return fresh;
}

QString noTemporaryFolder() { return u"无法创建只有本用户能访问的临时文件夹，工作簿没有写出。"_s; }

namespace {

// The names the program gives its files in temporaryFolder(), and a spreadsheet program's lock
// beside a workbook it has open.
struct OwnNames
{
    // Shown workbooks and the writer's own ("统计报表-Ab12Cd.xlsx", "workbook-Ab12Cd.xlsx").
    QRegularExpression workbook{uR"(^.+-[A-Za-z0-9]{6}\.xlsx$)"_s};
    // The note of what a workbook was written with; the workbook's name captured.
    QRegularExpression note{uR"(^\.(.+-[A-Za-z0-9]{6}\.xlsx)\.written$)"_s};
    // Copies of files being read, and the engine's files beside them.
    QRegularExpression copy{uR"(^source-[A-Za-z0-9]{6}\.db(-journal|-wal|-shm)?$)"_s};
    // A workbook's bytes on their way to its name (see writeWholeFile).
    QRegularExpression part{uR"(^.+\.xlsx\.[A-Za-z0-9]{6}$)"_s};
    QRegularExpression lock{uR"(^\.~lock\.(.+)#$)"_s};
};

const OwnNames &own()
{
    static const OwnNames names;
    return names;
}

QString notePath(const QString &workbook)
{
    const QFileInfo info(workbook);
    return info.dir().filePath(u"."_s + info.fileName() + u".written"_s);
}

// Size and modification time as the note keeps them; empty when the entry is missing.
QByteArray stampOf(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return QByteArray::number(qint64(st.st_size)) + ' ' + QByteArray::number(qint64(st.st_mtim.tv_sec)) + ' '
        + QByteArray::number(qint64(st.st_mtim.tv_nsec)) + '\n';
}

} // namespace

bool noteWrittenWorkbook(const QString &path)
{
    const QByteArray stamp = stampOf(path);
    const QString note = notePath(path);
    QFile::remove(note);
    return !stamp.isEmpty() && writeNewFile(note, stamp);
}

bool changedSinceWritten(const QString &path)
{
    QFile note(notePath(path));
    if (!note.open(QIODevice::ReadOnly))
        return false; // never handed to the user: written by a run killed before it could be
    const QByteArray noted = note.read(128);
    const QByteArray now = stampOf(path);
    return !now.isEmpty() && noted.endsWith('\n') && now != noted;
}

QStringList changedWorkbooks()
{
    QStringList out;
    const QString folder = temporaryFolder();
    if (folder.isEmpty())
        return out;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (const auto m = own().note.match(name); m.hasMatch() && changedSinceWritten(dir.filePath(m.captured(1))))
            out << dir.filePath(m.captured(1));
    return out;
}

void removeStaleTemporaries(const QDateTime &before)
{
    const QString folder = temporaryFolder();
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    const auto stale = [&](const QString &path) {
        struct stat st;
        // The entry's own time, a link's included, not that of what it leads to.
        return ownEntry(path, &st)
            && qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000 < before.toMSecsSinceEpoch();
    };
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        if (own().workbook.match(name).hasMatch()) {
            // What the user saved into stays, with its note, so that it is still known as theirs.
            if (stale(path) && !changedSinceWritten(path)) {
                removeOwnEntry(path);
                QFile::remove(notePath(path));
            }
        } else if ((own().copy.match(name).hasMatch() || own().part.match(name).hasMatch()) && stale(path)) {
            removeOwnEntry(path);
        }
    }
    // Notes and locks of workbooks that are gone.
    for (const QString &name : names) {
        const auto note = own().note.match(name);
        const auto lock = own().lock.match(name);
        const QString of = note.hasMatch() ? note.captured(1) : lock.hasMatch() ? lock.captured(1) : QString();
        const QString path = dir.filePath(name);
        if (!of.isEmpty() && !QFileInfo::exists(dir.filePath(of)) && stale(path))
            removeOwnEntry(path);
    }
}

PrivateCopy::PrivateCopy(const QString &source)
{
    const QFileInfo info(source);
    if (!info.exists()) {
        m_error = u"文件不存在。"_s;
        return;
    }
    // A pipe or a device would block or never end.
    if (!info.isFile()) {
        m_error = u"这不是一个普通文件。"_s;
        return;
    }
    QFile in(source);
    if (!info.isReadable() || !in.open(QIODevice::ReadOnly)) {
        m_error = u"没有读取此文件的权限。"_s;
        return;
    }
    const QString folder = temporaryFolder();
    if (folder.isEmpty()) {
        m_error = u"无法创建只有本用户能访问的临时文件夹。"_s;
        return;
    }
    QTemporaryFile out(QDir(folder).filePath(u"source-XXXXXX.db"_s)); // owner-only
    out.setAutoRemove(false);
    if (!out.open()) {
        m_error = u"无法在临时文件夹 %1 中复制此文件。"_s.arg(QDir::toNativeSeparators(folder));
        return;
    }
    const QString copy = out.fileName();
    qint64 copied = 0;
    bool full = false;
    QString cause;
    bool ok = true;
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            m_error = u"读取此文件时出错。"_s;
            ok = false;
            break;
        }
        ok = writeAll(out, chunk, &cause, &full);
        copied += chunk.size();
    }
    if (ok && (!out.flush() || out.size() != copied || copied != info.size())) {
        full = full || diskIsFull(folder);
        ok = false;
    }
    out.close();
    if (!ok) {
        QFile::remove(copy);
        if (m_error.isEmpty())
            m_error = full ? u"磁盘已满，无法在临时文件夹中复制此文件。"_s : u"无法在临时文件夹中复制此文件。"_s;
        return;
    }
    m_path = copy;
}

PrivateCopy::~PrivateCopy()
{
    if (m_path.isEmpty())
        return;
    for (const QString &suffix : {QString(), u"-journal"_s, u"-wal"_s, u"-shm"_s})
        QFile::remove(m_path + suffix);
}

} // namespace platform
