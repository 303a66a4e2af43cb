#pragma once
// Writing a whole file so that a failure never costs the file it replaces.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace platform {

// Replaces the file at path with bytes. The bytes go to a temporary file in the same folder, which
// takes the file's place only when every byte has reached it; on any failure (a full disk, no
// permission, a missing folder) the old file stays as it was and *error names the file and the
// cause.
// *diskFull (when given) tells whether it failed because the disk or the quota is full.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr, bool *diskFull = nullptr);

// Writes a new file that is itself a temporary (the caller moves it into place): straight to
// path, which must not exist yet, readable and writable by its owner only (what it becomes may
// hold clients and prices); on failure it is removed, and *error and *diskFull as above.
bool writeNewFile(const QString &path, const QByteArray &bytes, QString *error = nullptr, bool *diskFull = nullptr);

// The cause that a failed write names when the disk is full.
QString diskFullCause();

// The program's own folder for workbooks shown on the desktop and files being written: a real
// folder (not a link) of this user, mode 0700, checked before every use. Velmorra-<uid> under the
// system's temporary location when that is such a folder or can be made one, else a folder in the
// user's runtime location, else a fresh one of a unique name. Empty when none can be made.
QString temporaryFolder();
// What a write says when temporaryFolder() is empty.
QString noTemporaryFolder();

// Removes what runs that were killed left in temporaryFolder(): the program's own files of this
// user (workbooks, copies being read, files being written) last changed before `before`, the start
// of this run, following no link. A workbook changed after it was written (see
// noteWrittenWorkbook) stays, and so does every file of another name: the user saved it there from
// the spreadsheet program. Only one instance runs at a time.
void removeStaleTemporaries(const QDateTime &before);

// Notes the size and modification time of a workbook just written into temporaryFolder(), in a
// hidden file beside it, so that this run and the next can tell whether the user saved into it.
bool noteWrittenWorkbook(const QString &path);
// Whether a workbook noted by noteWrittenWorkbook has another size or modification time now.
bool changedSinceWritten(const QString &path);
// The workbooks of temporaryFolder() that were changed after they were written.
QStringList changedWorkbooks();

// A copy of a file, made in temporaryFolder() to be read there: the file itself is only read, and
// nothing that lies beside it (a journal another account put there) comes along. Owner-only;
// removed with the object.
class PrivateCopy
{
public:
    explicit PrivateCopy(const QString &source);
    ~PrivateCopy();
    PrivateCopy(const PrivateCopy &) = delete;
    PrivateCopy &operator=(const PrivateCopy &) = delete;

    // Empty when no copy was made; then error() says why, in the user's words.
    QString path() const { return m_path; }
    QString error() const { return m_error; }

private:
    QString m_path;
    QString m_error;
};

} // namespace platform
