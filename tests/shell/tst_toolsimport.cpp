/*
 * Tests the tools window's import command. Each test starts from a fresh data folder whose main
 * database holds one maker row, 'current'. makeOlderDatabase builds a separate main-format file
 * holding one row, 'older'. Each test queues scripted answers and file names in m_fx->msgs, then
 * clicks CmdImport. It then checks which messages were shown and what the main database now holds.
 */
#include "../app/fixture.h"

#include "shell/frmtools.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

// The tools window offers the import of an older main database: the chosen file is read first, and
// only one that can be imported leads to the question.
class TstToolsImport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_fx.reset(); }
    void declinedQuestionChangesNothing_data();
    void declinedQuestionChangesNothing();
    void importReplacesTheCatalogue();
    void liveDatabaseIsRefused();

private:
    QString makeOlderDatabase();
    std::unique_ptr<testfixture::DataFolder> m_fx;
};

void TstToolsImport::init()
{
    m_fx = std::make_unique<testfixture::DataFolder>();
    QVERIFY(m_fx->setUp());
    // This single row is what the later row counts of 1 rely on: it stays only if nothing was
    // imported.
    QVERIFY(testfixture::exec(app::mainDb(), u"INSERT INTO 材料厂家 (编号, 厂家名称) VALUES (1, 'current')"_s));
}

QString TstToolsImport::makeOlderDatabase()
{
    // The file sits under old/, away from the live data file, which the import refuses.
    const QString path = m_fx->dir->filePath(u"old/CL.MDB"_s);
    QDir().mkpath(QFileInfo(path).path());
    QString err;
    // Returns an empty path if the file cannot be created.
    if (!app::createDatabaseFile(path, app::kMainFile, &err))
        return {};
    // A separate connection name keeps this insert off app::mainDb(). Closing it before returning
    // leaves the file free for the import to open.
    platform::openSqlite(u"older"_s, path, &err);
    testfixture::exec(QSqlDatabase::database(u"older"_s), u"INSERT INTO 材料厂家 (编号, 厂家名称) VALUES (7, 'older')"_s);
    platform::closeConnection(u"older"_s);
    return path;
}

void TstToolsImport::declinedQuestionChangesNothing_data()
{
    QTest::addColumn<QList<platform::MsgAnswer>>("answers");
    QTest::newRow("no") << QList<platform::MsgAnswer>{platform::MsgAnswer::No};
    QTest::newRow("enter takes the default") << QList<platform::MsgAnswer>{};
}

void TstToolsImport::declinedQuestionChangesNothing()
{
    QFETCH(QList<platform::MsgAnswer>, answers);
    const QString older = makeOlderDatabase();
    shell::FrmTools tools;
    m_fx->msgs->answers = answers;
    m_fx->msgs->fileNames = {older};
    tools.findChild<QPushButton *>(u"CmdImport"_s)->click();
    QCOMPARE(m_fx->msgs->shown.size(), 1); // only the question, after the file was chosen
    QCOMPARE(m_fx->msgs->shown.first().text, u"导入旧数据库将替换当前的材料、门窗、工程数据和图库，确认要导入吗？"_s);
    QCOMPARE(m_fx->msgs->shown.first().defaultButton, platform::MsgDefault::No);
    // The queued file name was consumed, so the file dialog ran before the question.
    QVERIFY(m_fx->msgs->fileNames.isEmpty());
    QCOMPARE(testfixture::rowCount(app::mainDb(), u"材料厂家"_s), 1);
}

void TstToolsImport::importReplacesTheCatalogue()
{
    const QString older = makeOlderDatabase();
    shell::FrmTools tools;
    m_fx->msgs->answers = {platform::MsgAnswer::Yes};
    m_fx->msgs->fileNames = {older};
    tools.findChild<QPushButton *>(u"CmdImport"_s)->click();
    QCOMPARE(m_fx->msgs->lastText(), u"数据库已导入完毕。"_s);
    QSqlQuery q(app::mainDb());
    QVERIFY(q.exec(u"SELECT 编号, 厂家名称 FROM 材料厂家"_s));
    QVERIFY(q.next());
    QCOMPARE(q.value(1).toString(), u"older"_s);
    // Exactly one row, 'older': the import replaced the current rows rather than merging them.
    QVERIFY(!q.next());
}

// The file dialog opens in the data folder, where the live cl.mdb is the first file offered. It is
// refused before anything is asked.
void TstToolsImport::liveDatabaseIsRefused()
{
    // Rows in 图 and Line make any wiping of the live database show up in the counts below.
    QVERIFY(testfixture::exec(app::mainDb(), u"INSERT INTO 图 (编号, 图名) VALUES (1, '图一')"_s));
    QVERIFY(testfixture::exec(app::mainDb(), u"INSERT INTO Line VALUES (1, 1, 2, 2, 1)"_s));
    shell::FrmTools tools;
    m_fx->msgs->answers = {platform::MsgAnswer::Yes};
    m_fx->msgs->fileNames = {platform::dataFile(app::kMainFile)};
    tools.findChild<QPushButton *>(u"CmdImport"_s)->click();
    QCOMPARE(m_fx->msgs->texts(), QStringList{u"不能导入当前正在使用的数据库，请选择旧版的数据库文件。"_s});
    QCOMPARE(testfixture::rowCount(app::mainDb(), u"图"_s), 1);
    QCOMPARE(testfixture::rowCount(app::mainDb(), u"Line"_s), 1);
    QCOMPARE(testfixture::rowCount(app::mainDb(), u"材料厂家"_s), 1);
}

QTEST_MAIN(TstToolsImport)
#include "tst_toolsimport.moc"
