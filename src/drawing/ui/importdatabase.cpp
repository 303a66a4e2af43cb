/*
 * Imports an older main database through the drawing import layer and turns each outcome into a
 * message for the user. importChecked reads the chosen file first and lets refused() report any
 * status other than Done. It asks mayReplace only for a file that was read, then replaces the
 * current data and reports the drawing files that were missing or unreadable. ImportOldDatabase
 * runs this with no confirmation step, while chooseAndImportOldDatabase first asks the user for
 * the file.
 */
#include "importdatabase.h"

#include "showpicture.h"
#include "drawing/import.h"
#include "platform/datafolder.h"
#include "platform/messages.h"

using namespace Qt::StringLiterals;

namespace drawing::ui {

namespace {
// The first ten files, and how many more.
QString fileList(const QStringList &files)
{
    constexpr qsizetype shown = 10;
    QString out;
    // Example: thirteen files give ten indented lines, followed by a line counting the other 3.
    for (qsizetype i = 0; i < files.size() && i < shown; ++i)
        out += u"\n    "_s + files.at(i);
    if (files.size() > shown)
        out += u"\n    ……另有 %1 个"_s.arg(files.size() - shown);
    return out;
}
} // namespace

QString drawingFileGapsText(const DrawingFileGaps &gaps)
{
    QString out;
    // Each non-empty group starts after a blank line, so the text can follow the completion
    // sentence directly.
    if (!gaps.missing.isEmpty())
        out += u"\n\n以下 %1 个图形文件没有找到，用到它们的门窗图形为空："_s.arg(gaps.missing.size())
            + fileList(gaps.missing);
    if (!gaps.unreadable.isEmpty())
        out += u"\n\n以下 %1 个图形文件无法读取，用到它们的门窗图形为空："_s.arg(gaps.unreadable.size())
            + fileList(gaps.unreadable);
    return out;
}

namespace {
// Tells why the import did not go through; false when it did.
bool refused(QWidget *parent, ImportStatus status, const QString &err)
{
    switch (status) {
    case ImportStatus::CannotOpen:
        platform::inform(parent, err.isEmpty() ? u"无法打开数据库！"_s : u"无法打开数据库！\n"_s + err, u"提示"_s,
                         platform::MsgIcon::Exclamation);
        return true;
    case ImportStatus::OwnDatabase:
        platform::inform(parent, u"不能导入当前正在使用的数据库，请选择旧版的数据库文件。"_s, u"提示"_s,
                         platform::MsgIcon::Exclamation);
        return true;
    case ImportStatus::Failed:
        platform::showError(parent, u"数据库导入出错，当前数据库未作改动。\n"_s + err);
        return true;
    case ImportStatus::Done:
        break;
    }
    return false;
}

// Reads the file first: one that cannot be imported is refused before `mayReplace` asks anything.
bool importChecked(QWidget *parent, const QString &path, const std::function<bool()> &mayReplace)
{
    installNotices();
    QString err;
    OldDatabase old;
    // The same err string serves both steps; refused() shows it only for CannotOpen and Failed.
    if (refused(parent, readOldDatabase(path, &old, &err), err))
        return false;
    // An empty function counts as consent. A false answer leaves the current database untouched,
    // because nothing has been replaced yet.
    if (mayReplace && !mayReplace())
        return false;
    DrawingFileGaps gaps;
    if (refused(parent, replaceFromOldDatabase(old, &err, &gaps), err))
        return false;
    platform::inform(parent, u"数据库已导入完毕。"_s + drawingFileGapsText(gaps), u"报告"_s);
    return true;
}
} // namespace

bool ImportOldDatabase(QWidget *parent, const QString &path) { return importChecked(parent, path, {}); }

bool chooseAndImportOldDatabase(QWidget *parent, const std::function<bool()> &mayReplace)
{
    const QString path = platform::messages().openFileName(parent, u"导入旧数据库"_s, platform::dataFolder(),
                                                           u"旧版主数据库 (CL.MDB cl.mdb Cl.mdb)"_s);
    // A cancelled file dialog gives an empty path, which returns false without reading anything.
    return !path.isEmpty() && importChecked(parent, path, mayReplace);
}

} // namespace drawing::ui
