/*
 * Rebuilds the drawing library and imports an older main database. ImportOldDatabase first calls
 * readOldDatabase, which copies the import tables' rows through a temporary connection. It then
 * calls replaceFromOldDatabase, which replaces those tables and calls ResetDrawingTables, all
 * under one outer transaction guard. ResetDrawingTables numbers every type's drawing from 1 and
 * fills it from the file that resolveDrawingFile finds, noting files that are missing or
 * unreadable. Failures come back as text through the optional error pointer.
 */
#include "import.h"

#include "cpictire.h"
#include "store.h"

#include "app/maindb.h"
#include "app/sourcedatabase.h"
#include "platform/database.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace drawing {

namespace {
// Connection name for the older database. Every path that opens it closes it again before
// readOldDatabase returns.
const QString kOldConn = u"DrawingImportOld"_s;

// Returns false so that callers can write return fail(...). A null error pointer is allowed.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}
} // namespace

const QStringList &importTables()
{
    static const QStringList t = {u"标注"_s,   u"窗板材"_s,   u"窗配件"_s,   u"窗型钢"_s, u"窗型材"_s, u"工程"_s,
                                  u"工程门窗"_s, u"玻璃"_s,     u"材料厂家"_s, u"门窗"_s,   u"门窗厂家"_s, u"门窗系列"_s,
                                  u"配件"_s,   u"型钢"_s,     u"型材"_s,     u"型材系列"_s};
    return t;
}

QString pictureFolder()
{
    // The settings group and key are read, with the user's documents folder as the default.
    return platform::SettingsStore::get(u"TANDRIKE"_s, u"PICTUREPATH"_s,
                                        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString resolveDrawingFile(const QString &stored, const QStringList &searchFolders)
{
    if (stored.trimmed().isEmpty())
        return {};
    // A stored path that still names a file is used exactly as written.
    if (QFileInfo(stored).isFile())
        return stored;
    // Paths written on another system: look for the bare name, in any case.
    QString name = stored.trimmed();
    // Keeps the part after the last backslash or slash. Example: "C:\pics\W1.MC" gives "W1.MC".
    // With neither separator, both searches return -1 and the whole name is kept.
    name = name.mid(std::max(name.lastIndexOf(u'\\'), name.lastIndexOf(u'/')) + 1);
    // A stored value that ends in a separator leaves no name to look for.
    if (name.isEmpty())
        return {};
    // The caller's folders come first and the picture folder last, so an import's own folder is
    // searched before it.
    QStringList folders = searchFolders;
    folders << pictureFolder();
    for (const QString &folder : std::as_const(folders)) {
        if (folder.isEmpty())
            continue;
        const QDir dir(folder);
        // Only a plain file: a pipe of that name would block the import until someone writes to it.
        if (QFileInfo(dir.filePath(name)).isFile())
            return dir.filePath(name);
        // When the exact name is absent, the first file in the listing that differs only in case
        // is taken.
        const QStringList files = dir.entryList(QDir::Files);
        for (const QString &f : files)
            if (f.compare(name, Qt::CaseInsensitive) == 0)
                return dir.filePath(f);
    }
    return {};
}

bool ResetDrawingTables(QString *error, const QStringList &searchFolders, DrawingFileGaps *gaps)
{
    // Gaps are gathered here and copied out only after the commit succeeds.
    DrawingFileGaps found;
    DrawingStore store;
    // An early return below skips the commit.
    platform::TransactionGuard guard(store.db());
    if (!guard.isActive())
        return fail(error, guard.errorText());
    QList<TypeDrawingRow> types;
    if (!store.emptyLibrary() || !store.typeRows(&types))
        return fail(error, store.lastError());
    // Numbers run from 1 with no gaps, in the order typeRows gives.
    qint64 n = 1;
    for (const TypeDrawingRow &type : std::as_const(types)) {
        if (!store.setTypeDrawingNumber(type.rowid, n) || !store.insertIndex(n, type.name))
            return fail(error, store.lastError());
        CPictire engine;
        const QString file = resolveDrawingFile(type.file, searchFolders);
        const QString named = type.file.trimmed();
        // An unreadable file leaves the drawing empty, and is told.
        if (file.isEmpty() && !named.isEmpty() && !found.missing.contains(named))
            found.missing << named;
        else if (!file.isEmpty() && !engine.Open_File(file) && !found.unreadable.contains(named))
            found.unreadable << named;
        if (!store.save(n, engine.lists()))
            return fail(error, store.lastError());
        ++n;
    }
    if (!guard.commit())
        return fail(error, guard.errorText());
    if (gaps)
        *gaps = found;
    return true;
}

ImportStatus readOldDatabase(const QString &path, OldDatabase *old, QString *error)
{
    const app::SourceDatabase source(path);
    if (source.isOwnDatabase()) {
        fail(error, u"不能导入程序自己的数据库"_s);
        return ImportStatus::OwnDatabase;
    }
    if (!source.problem().isEmpty()) {
        fail(error, source.problem());
        return ImportStatus::CannotOpen;
    }
    QList<TableCopy> copies;
    {
        QString err;
        // The connection opens source.copyPath(), not `path` itself.
        if (!platform::openSqlite(kOldConn, source.copyPath(), &err)) {
            fail(error, u"此文件不是数据库，或已损坏。"_s);
            return ImportStatus::CannotOpen;
        }
        bool read = false;
        { // the store lets go of the connection before it is closed
            const DrawingStore older(QSqlDatabase::database(kOldConn, false));
            read = older.readTables(importTables(), &copies);
        }
        platform::closeConnection(kOldConn);
        if (!read) {
            fail(error, u"无法读取文件中的数据表，文件可能已损坏。"_s);
            return ImportStatus::CannotOpen;
        }
    }
    // If none of the import tables is present in the older file, nothing is replaced.
    if (std::none_of(copies.cbegin(), copies.cend(), [](const TableCopy &c) { return c.present; })) {
        fail(error, u"文件中没有可导入的数据表"_s);
        return ImportStatus::CannotOpen;
    }
    old->copies = std::move(copies);
    // This folder is later passed to ResetDrawingTables as the first place to search for drawing
    // files.
    old->folder = QFileInfo(path).absolutePath();
    return ImportStatus::Done;
}

ImportStatus replaceFromOldDatabase(const OldDatabase &old, QString *error, DrawingFileGaps *gaps)
{
    DrawingStore store;
    platform::TransactionGuard guard(store.db());
    if (!guard.isActive()) {
        fail(error, guard.errorText());
        return ImportStatus::Failed;
    }
    if (!store.replaceTables(old.copies)) {
        fail(error, store.lastError());
        return ImportStatus::Failed;
    }
    // ResetDrawingTables fills *error itself on failure.
    if (!ResetDrawingTables(error, {old.folder}, gaps))
        return ImportStatus::Failed;
    if (!guard.commit()) {
        fail(error, guard.errorText());
        return ImportStatus::Failed;
    }
    return ImportStatus::Done;
}

ImportStatus ImportOldDatabase(const QString &path, QString *error, DrawingFileGaps *gaps)
{
    OldDatabase old;
    // Any status other than Done stops here, before the main database is touched.
    if (const ImportStatus read = readOldDatabase(path, &old, error); read != ImportStatus::Done)
        return read;
    return replaceFromOldDatabase(old, error, gaps);
}

} // namespace drawing
