// Start-up before the login: one instance at a time, and the data folder made or repaired only
// by the instance that holds the lock.
#include "app/maindb.h"
#include "../app/readonlyfolder.h"
#include "app/schema.h"
#include "platform/database.h"
#include "platform/datafolder.h"
#include "platform/filewrite.h"
#include "platform/scriptedmessages.h"
#include "platform/settings.h"
#include "platform/workbook.h"
#include "shell/startup.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlQuery>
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
    void unusableDatabaseIsSaidBeforeTheLogin_data();
    void unusableDatabaseIsSaidBeforeTheLogin();
    void readOnlyDataIsSaidBeforeTheLogin_data();
    void readOnlyDataIsSaidBeforeTheLogin();
    void dataFolderOnAMissingDiskIsNotMade();
    void startsThroughALinkAndThePathShareOneLock_data();
    void startsThroughALinkAndThePathShareOneLock();
    void oversizedSettingsAreNotRead_data();
    void oversizedSettingsAreNotRead();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    platform::ScriptedMessages *m_msgs = nullptr;
};

void TstStartup::init()
{
    // Each test's folder under the system's, not under the last test's: nested, the paths grow
    // past what the engine opens.
    static const QByteArray systemTemp = qgetenv("TMPDIR");
    if (systemTemp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", systemTemp);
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
    QTest::addColumn<int>("folderBefore"); // 0: the first start
    QTest::addColumn<int>("fileBefore");
    QTest::addColumn<int>("folderAfter");
    QTest::addColumn<int>("fileAfter");
    QTest::newRow("first start") << 0 << 0 << 0700 << 0600;
    QTest::newRow("folder and files of an earlier version, open to all") << 0755 << 0644 << 0700 << 0600;
    // Others lose their rights; the user's own read-only choice stays.
    QTest::newRow("folder and files the user made read-only, open to all") << 0555 << 0444 << 0500 << 0400;
}

// The databases hold clients, prices and the accounts: no other local user may read them.
void TstStartup::dataFolderIsTheUsersOwn()
{
    QFETCH(int, folderBefore);
    QFETCH(int, fileBefore);
    QFETCH(int, folderAfter);
    QFETCH(int, fileAfter);
    const QStringList files = {app::kMainFile, app::kWarehouseFile, app::kUserFile, app::kTemplateFile};
    const auto setModes = [&](int folderMode, int fileMode) {
        for (const QString &f : files)
            QCOMPARE(::chmod(QFile::encodeName(platform::dataFile(f)).constData(), mode_t(fileMode)), 0);
        QCOMPARE(::chmod(QFile::encodeName(platform::dataFolder()).constData(), mode_t(folderMode)), 0);
    };
    if (folderBefore != 0) {
        {
            std::unique_ptr<QLockFile> lock;
            QCOMPARE(prepareStart(&lock), StartCheck::Ready);
        }
        setModes(folderBefore, fileBefore);
    }
    std::unique_ptr<QLockFile> lock;
    QCOMPARE(prepareStart(&lock), StartCheck::Ready);
    QCOMPARE(modeOf(platform::dataFolder()) & 07777, mode_t(folderAfter));
    for (const QString &f : files)
        QCOMPARE(modeOf(platform::dataFile(f)) & 07777, mode_t(fileAfter));
    setModes(0700, 0600); // for the temporary folder's removal
}

namespace {
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

void TstStartup::unusableDatabaseIsSaidBeforeTheLogin_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("said");
    QTest::newRow("cl.mdb with page 1 damaged") << app::kMainFile << u"page 1"_s << u"已损坏"_s;
    QTest::newRow("CangKu.mdb of a newer version") << app::kWarehouseFile << u"newer"_s << u"较新版本"_s;
    // The wait of 5 s for the lock is part of what is tried.
    QTest::newRow("user.mdb held by another program") << app::kUserFile << u"locked"_s << u"正被另一个程序使用"_s;
}

// The start ends with one message that names the file and the cause, before the login and the
// main window, and the file keeps every byte.
void TstStartup::unusableDatabaseIsSaidBeforeTheLogin()
{
    QFETCH(QString, file);
    QFETCH(QString, fault);
    QFETCH(QString, said);
    {
        std::unique_ptr<QLockFile> lock;
        QCOMPARE(prepareStart(&lock), StartCheck::Ready);
    }
    const QString path = platform::dataFile(file);
    QSqlDatabase other = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"other"_s);
    other.setDatabaseName(path);
    QVERIFY(other.open());
    if (fault == u"newer"_s) {
        QVERIFY(QSqlQuery(other).exec(u"PRAGMA user_version = %1"_s.arg(app::kSchemaVersion + 1)));
    } else if (fault == u"locked"_s) {
        QVERIFY(QSqlQuery(other).exec(u"BEGIN IMMEDIATE"_s));
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite) && f.seek(100));
        QCOMPARE(f.write(QByteArray(1024, '\x5a')), 1024);
    }
    const QByteArray before = bytesOf(path);
    std::unique_ptr<QLockFile> lock;
    QCOMPARE(prepareStart(&lock), StartCheck::Failed);
    QCOMPARE(m_msgs->shown.size(), 1);
    const QString text = m_msgs->lastText();
    QVERIFY2(text.contains(QDir::toNativeSeparators(path)) && text.contains(said), qPrintable(text));
    QCOMPARE(bytesOf(path), before);
    QSqlQuery(other).exec(u"ROLLBACK"_s);
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"other"_s);
}

void TstStartup::readOnlyDataIsSaidBeforeTheLogin_data()
{
    QTest::addColumn<bool>("folderAround");
    QTest::newRow("the data folder read-only") << false;
    QTest::newRow("the folder that holds it read-only too") << true;
}

// Data on a read-only mount can be looked at: the start says before the login that nothing can be
// saved, and a save says why it failed. Where the lock beside the folder cannot be made either,
// the start ends saying why.
void TstStartup::readOnlyDataIsSaidBeforeTheLogin()
{
    QFETCH(bool, folderAround);
    platform::setDataFolder(m_dir->filePath(u"home/data"_s));
    {
        std::unique_ptr<QLockFile> lock;
        QCOMPARE(prepareStart(&lock), StartCheck::Ready);
    }
    testfixture::ReadOnlyFolder readOnly(folderAround ? m_dir->filePath(u"home"_s) : platform::dataFolder());
    if (!readOnly.ok())
        QSKIP("the folder cannot be made read-only here");
    std::unique_ptr<QLockFile> lock;
    QCOMPARE(prepareStart(&lock), folderAround ? StartCheck::Failed : StartCheck::Ready);
    QCOMPARE(m_msgs->shown.size(), 1);
    const QString text = m_msgs->lastText();
    if (folderAround) {
        QCOMPARE(text, u"文件夹 %1 是只读的，无法在其中创建锁文件，Velmorra 没有启动。"_s.arg(
                           QDir::toNativeSeparators(m_dir->filePath(u"home"_s))));
        return;
    }
    QVERIFY2(text.contains(u"无法写入（只读）"_s) && text.contains(QDir::toNativeSeparators(platform::dataFolder())),
             qPrintable(text));
    QString err;
    QCOMPARE(app::OpenMainDatabase(nullptr, &err), app::OpenStatus::Opened);
    QVERIFY(!platform::execBound(app::mainDb(), u"INSERT INTO \"工程\" (\"编号\") VALUES (?)"_s, {1}, &err));
    QCOMPARE(err, platform::readOnlyText());
    platform::closeConnection(app::kMainConn);
}

// The data folder is a link to a removable disk that is not there: the start says so and makes
// nothing, neither at the link nor where it leads.
void TstStartup::dataFolderOnAMissingDiskIsNotMade()
{
    const QString disk = m_dir->filePath(u"disk"_s);
    QVERIFY(QFile::link(disk + u"/数据"_s, platform::dataFolder()));
    std::unique_ptr<QLockFile> lock;
    QCOMPARE(prepareStart(&lock), StartCheck::Failed);
    QCOMPARE(m_msgs->shown.size(), 1);
    QVERIFY2(m_msgs->lastText().contains(QDir::toNativeSeparators(platform::dataFolder()))
                 && m_msgs->lastText().contains(u"不存在"_s),
             qPrintable(m_msgs->lastText()));
    QVERIFY(QFileInfo(platform::dataFolder()).isSymLink());
    QVERIFY(!QFileInfo::exists(disk));
}

void TstStartup::startsThroughALinkAndThePathShareOneLock_data()
{
    QTest::addColumn<bool>("firstThroughLink");
    QTest::newRow("first through the link") << true;
    QTest::newRow("first through the path") << false;
}

// The data kept elsewhere and reached through a link: a second start by the other way is told
// that one runs, and touches nothing.
void TstStartup::startsThroughALinkAndThePathShareOneLock()
{
    QFETCH(bool, firstThroughLink);
    const QString real = m_dir->filePath(u"disk/数据"_s);
    const QString link = m_dir->filePath(u"data"_s);
    QVERIFY(QDir().mkpath(real));
    QVERIFY(QFile::link(real, link));
    platform::setDataFolder(firstThroughLink ? link : real);
    std::unique_ptr<QLockFile> first;
    QCOMPARE(prepareStart(&first), StartCheck::Ready);
    const QStringList files = QDir(real).entryList(QDir::Files);
    QVERIFY(files.contains(app::kMainFile));

    platform::setDataFolder(firstThroughLink ? real : link);
    std::unique_ptr<QLockFile> second;
    QCOMPARE(prepareStart(&second), StartCheck::AlreadyRunning);
    QVERIFY(!second);
    QCOMPARE(m_msgs->texts(), QStringList{u"Velmorra 已在运行。"_s});
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QDir(real).entryList(QDir::Files), files);
    // Only the user may read the lock.
    QCOMPARE(modeOf(first->fileName()) & 07777, mode_t(0600));
}

void TstStartup::oversizedSettingsAreNotRead_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("read");
    QTest::newRow("within the bound") << qint64(1 << 20) << true;
    QTest::newRow("past the bound") << qint64(42) * (1 << 20) << false;
}

// QSettings reads a settings file whole: one past the bound is neither read nor written over,
// the start says so, and every value is its default.
void TstStartup::oversizedSettingsAreNotRead()
{
    QFETCH(qint64, size);
    QFETCH(bool, read);
    const QString path = m_dir->filePath(u"settings.ini"_s);
    QByteArray bytes = "[TANDRIKE]\nDW=东厂\n; ";
    bytes += QByteArray(size - bytes.size() - 1, 'x') + '\n';
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QLockFile> lock;
    QCOMPARE(prepareStart(&lock), StartCheck::Ready);
    QCOMPARE(platform::SettingsStore::get(u"TANDRIKE"_s, u"DW"_s, u"默认"_s), read ? u"东厂"_s : u"默认"_s);
    QVERIFY(timer.elapsed() < 10000);
    QString err;
    QCOMPARE(platform::SettingsStore::set(u"TANDRIKE"_s, u"TEL"_s, u"123"_s, &err), read);
    if (read) {
        QVERIFY(m_msgs->shown.isEmpty());
        return;
    }
    QCOMPARE(m_msgs->shown.size(), 1);
    QVERIFY2(m_msgs->lastText().contains(QDir::toNativeSeparators(path)) && m_msgs->lastText().contains(u"42.0 MB"_s)
                 && m_msgs->lastText().contains(u"默认设置"_s),
             qPrintable(m_msgs->lastText()));
    QVERIFY2(err.contains(u"超过 1 MB 的上限"_s), qPrintable(err));
    QCOMPARE(bytesOf(path), bytes);
}

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
