// Start-up before the login: one instance at a time, and the data folder made or repaired only
// by the instance that holds the lock.
#include "app/schema.h"
#include "platform/datafolder.h"
#include "platform/filewrite.h"
#include "platform/scriptedmessages.h"
#include "platform/settings.h"
#include "platform/workbook.h"
#include "shell/startup.h"

#include <QDateTime>
#include <QDirIterator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace Qt::StringLiterals;
using namespace shell;

class TstStartup : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void firstStartTakesTheLockThenMakesTheFolder();
    void secondStartIsToldAndTouchesNothing_data();
    void secondStartIsToldAndTouchesNothing();
    void lockIsFreeOnceTheFirstEnds();
    void startRemovesWhatKilledRunsLeft();
    void temporaryNameTakenFirstIsLeftAlone_data();
    void temporaryNameTakenFirstIsLeftAlone();
    void dataFolderIsTheUsersOwn_data();
    void dataFolderIsTheUsersOwn();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    platform::ScriptedMessages *m_msgs = nullptr;
};

void TstStartup::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    platform::setDataFolder(m_dir->filePath(u"data"_s));
    platform::SettingsStore::useFile(m_dir->filePath(u"settings.ini"_s));
    // The temporary files of this test only: other tests run beside it.
    QVERIFY(QDir().mkpath(m_dir->filePath(u"tmp"_s)));
    qputenv("TMPDIR", QFile::encodeName(m_dir->filePath(u"tmp"_s)));
    QVERIFY(QDir().mkpath(m_dir->filePath(u"run"_s)));
    QVERIFY(QFile::setPermissions(m_dir->filePath(u"run"_s), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                 | QFileDevice::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir->filePath(u"run"_s)));
    m_msgs = platform::installScriptedMessages();
}

void TstStartup::firstStartTakesTheLockThenMakesTheFolder()
{
    std::unique_ptr<QLockFile> lock;
    QCOMPARE(prepareStart(&lock), StartCheck::Ready);
    QVERIFY(lock && lock->isLocked());
    QVERIFY(m_msgs->shown.isEmpty());
    for (const QString &f : {app::kMainFile, app::kWarehouseFile, app::kUserFile, app::kTemplateFile})
        QVERIFY2(QFileInfo(platform::dataFile(f)).size() > 0, qPrintable(f));
    QVERIFY(!platform::lockDataFolder()); // held for the life of the program
}

void TstStartup::secondStartIsToldAndTouchesNothing_data()
{
    QTest::addColumn<bool>("folderExists");
    QTest::newRow("the first is still making the folder") << false;
    QTest::newRow("the first is still building user.mdb") << true;
}

// Another instance holds the lock: it may be in the middle of making the files, so this start
// neither makes nor repairs any, and ends with a word to the user.
void TstStartup::secondStartIsToldAndTouchesNothing()
{
    QFETCH(bool, folderExists);
    const std::unique_ptr<QLockFile> first = platform::lockDataFolder();
    QVERIFY(first);
    if (folderExists) {
        QVERIFY(QDir().mkpath(platform::dataFolder()));
        QFile f(platform::dataFile(app::kUserFile));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    std::unique_ptr<QLockFile> lock;
    QCOMPARE(prepareStart(&lock), StartCheck::AlreadyRunning);
    QVERIFY(!lock);
    QCOMPARE(m_msgs->texts(), QStringList{u"Velmorra 已在运行。"_s});
    QCOMPARE(QFileInfo::exists(platform::dataFolder()), folderExists);
    if (folderExists) {
        QCOMPARE(QDir(platform::dataFolder()).entryList(QDir::Files), QStringList{app::kUserFile});
        QCOMPARE(QFileInfo(platform::dataFile(app::kUserFile)).size(), 0);
    }
}

void TstStartup::lockIsFreeOnceTheFirstEnds()
{
    std::unique_ptr<QLockFile> first = platform::lockDataFolder();
    QVERIFY(first);
    QVERIFY(!platform::lockDataFolder());
    first.reset();
    std::unique_ptr<QLockFile> lock;
    QCOMPARE(prepareStart(&lock), StartCheck::Ready);
    QVERIFY(m_msgs->shown.isEmpty());
}

namespace {
bool makeFile(const QString &path, const QDateTime &changed)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("x") == 1 && f.flush()
        && f.setFileTime(changed, QFileDevice::FileModificationTime);
}
} // namespace

// Killed settings saves and workbook exports left their files behind; the next start removes
// those older than itself and keeps what this run has made.
void TstStartup::startRemovesWhatKilledRunsLeft()
{
    const QDateTime old = QDateTime::currentDateTime().addDays(-2);
    const QDir temp(platform::temporaryFolder());
    QVERIFY(temp.absolutePath().startsWith(m_dir->filePath(u"tmp"_s)));
    QVERIFY(makeFile(temp.filePath(u"workbook-Ab12Cd.xlsx"_s), old));
    QVERIFY(makeFile(temp.filePath(u"统计-Xy34Zw.xlsx"_s), old));
    QVERIFY(makeFile(temp.filePath(u"shown now.xlsx"_s), QDateTime::currentDateTime()));
    QVERIFY(QDir().mkpath(m_dir->filePath(u".settings.ini-Qw12Er"_s)));
    QVERIFY(makeFile(m_dir->filePath(u".settings.ini-Qw12Er/new.ini"_s), old));
    const utimbuf times{old.toSecsSinceEpoch(), old.toSecsSinceEpoch()};
    QCOMPARE(::utime(QFile::encodeName(m_dir->filePath(u".settings.ini-Qw12Er"_s)).constData(), &times), 0);
    // The store really saves beside them; a save of this run still being written stays.
    QVERIFY(platform::SettingsStore::set(u"TANDRIKE"_s, u"DW"_s, u"厂"_s));
    QVERIFY(QFileInfo::exists(m_dir->filePath(u"settings.ini"_s)));
    QVERIFY(QDir().mkpath(m_dir->filePath(u".settings.ini-Ty56Ui"_s)));
    QVERIFY(makeFile(m_dir->filePath(u".settings.ini-Ty56Ui/new.ini"_s), QDateTime::currentDateTime()));

    std::unique_ptr<QLockFile> lock;
    QCOMPARE(prepareStart(&lock), StartCheck::Ready);
    QCOMPARE(temp.entryList(QDir::Files), QStringList{u"shown now.xlsx"_s});
    QVERIFY(!QFileInfo::exists(m_dir->filePath(u".settings.ini-Qw12Er"_s)));
    QVERIFY(QFileInfo::exists(m_dir->filePath(u".settings.ini-Ty56Ui/new.ini"_s)));
}

namespace {
// Every entry under path, links not followed, with its size and content: what a test compares
// before and after to see that nothing was written or removed.
QStringList tree(const QString &path)
{
    QStringList out;
    const QFileInfo top(path);
    if (top.isSymLink())
        out << u"link -> "_s + top.symLinkTarget();
    else if (top.isFile())
        out << u"file %1"_s.arg(top.size());
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo e = it.nextFileInfo();
        QFile f(e.filePath());
        const QByteArray content = e.isFile() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        out << QDir(path).relativeFilePath(e.filePath()) + u" "_s + QString::fromUtf8(content);
    }
    out.sort();
    return out;
}

mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}
} // namespace

void TstStartup::temporaryNameTakenFirstIsLeftAlone_data()
{
    QTest::addColumn<QString>("taken");
    QTest::newRow("a link to a folder of the user's files") << u"link"_s;
    QTest::newRow("a folder others may enter (0755)") << u"open folder"_s;
    QTest::newRow("a folder others may write to (0777)") << u"shared folder"_s;
    QTest::newRow("a file") << u"file"_s;
    // Only root can give a folder to another user.
    if (::geteuid() == 0)
        QTest::newRow("a private folder of another user") << u"other owner"_s;
}

// Another local user took the temporary folder's name first. The start's cleaning removes nothing
// there nor behind it, and the workbooks go to a folder of the user's own.
void TstStartup::temporaryNameTakenFirstIsLeftAlone()
{
    QFETCH(QString, taken);
    const QDateTime old = QDateTime::currentDateTime().addDays(-2);
    const QString name = m_dir->filePath(u"tmp/Velmorra-%1"_s.arg(::geteuid()));
    const QString documents = m_dir->filePath(u"documents"_s);
    QVERIFY(QDir().mkpath(documents + u"/sub"_s));
    QVERIFY(makeFile(documents + u"/报价.xlsx"_s, old));
    QVERIFY(makeFile(documents + u"/sub/合同.txt"_s, old));
    if (taken == u"link"_s) {
        QVERIFY(QFile::link(documents, name));
    } else if (taken == u"file"_s) {
        QVERIFY(makeFile(name, old));
    } else {
        QVERIFY(QDir().mkpath(name + u"/theirs"_s));
        QVERIFY(makeFile(name + u"/theirs.xlsx"_s, old));
        QVERIFY(makeFile(name + u"/theirs/old.xlsx"_s, old));
        const mode_t mode = taken == u"open folder"_s ? 0755 : taken == u"shared folder"_s ? 0777 : 0700;
        QCOMPARE(::chmod(QFile::encodeName(name).constData(), mode), 0);
        if (taken == u"other owner"_s) {
            for (const QString &p : {name, name + u"/theirs"_s, name + u"/theirs.xlsx"_s, name + u"/theirs/old.xlsx"_s})
                QCOMPARE(::lchown(QFile::encodeName(p).constData(), 65534, 65534), 0);
        }
    }
    const QStringList documentsBefore = tree(documents);
    const QStringList takenBefore = tree(name);

    std::unique_ptr<QLockFile> lock;
    QCOMPARE(prepareStart(&lock), StartCheck::Ready);
    const QString folder = platform::temporaryFolder();
    QVERIFY(!folder.isEmpty());
    QVERIFY(QFileInfo(folder).absoluteFilePath() != QFileInfo(name).absoluteFilePath());
    QVERIFY2(folder.startsWith(m_dir->path()), qPrintable(folder));
    const mode_t mode = modeOf(folder);
    QVERIFY(S_ISDIR(mode));
    QCOMPARE(mode & 07777, mode_t(0700));

    // A workbook written now passes through the user's own folder only.
    platform::Workbook book;
    book.addSheet(u"统计"_s).setText(0, 0, u"型材"_s);
    QString err;
    QVERIFY2(platform::writeXlsx(book, m_dir->filePath(u"out.xlsx"_s), &err), qPrintable(err));
    QCOMPARE(tree(documents), documentsBefore);
    QCOMPARE(tree(name), takenBefore);
}

void TstStartup::dataFolderIsTheUsersOwn_data()
{
    QTest::addColumn<bool>("earlierVersion");
    QTest::newRow("first start") << false;
    QTest::newRow("folder and files of an earlier version, open to all") << true;
}

// The databases hold clients, prices and the accounts: no other local user may read them.
void TstStartup::dataFolderIsTheUsersOwn()
{
    QFETCH(bool, earlierVersion);
    const QStringList files = {app::kMainFile, app::kWarehouseFile, app::kUserFile, app::kTemplateFile};
    if (earlierVersion) {
        {
            std::unique_ptr<QLockFile> lock;
            QCOMPARE(prepareStart(&lock), StartCheck::Ready);
        }
        QCOMPARE(::chmod(QFile::encodeName(platform::dataFolder()).constData(), 0755), 0);
        for (const QString &f : files)
            QCOMPARE(::chmod(QFile::encodeName(platform::dataFile(f)).constData(), 0644), 0);
    }
    std::unique_ptr<QLockFile> lock;
    QCOMPARE(prepareStart(&lock), StartCheck::Ready);
    QCOMPARE(modeOf(platform::dataFolder()) & 07777, mode_t(0700));
    for (const QString &f : files)
        QCOMPARE(modeOf(platform::dataFile(f)) & 07777, mode_t(0600));
}

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
