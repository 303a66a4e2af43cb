// How the frame places and dresses its windows: work windows inside the main window's work area
// (maximised over a maximised one, cascaded, clamped, restored inside), list columns as wide as their
// headers, the main window's remembered placement fitted into a screen of 1280 x 720 (CTest sets the
// screen up), Qt's own texts in Chinese and Velmorra's icon.
#include "../app/fixture.h"
#include "../app/readonlyfolder.h"

#include "app/icons.h"
#include "project/projectstore.h"
#include "project/ui/frmmcgcgl.h"
#include "shell/mdimain.h"
#include "shell/startup.h"
#include "platform/settings.h"

#include <QAction>
#include <QApplication>
#include <QDataStream>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace shell;

namespace {

const QSize kScreen(1366, 768);

// Opens a work window as the user would: a menu item, or the job list's 打开工程 on its first job.
void open(MDIMain &w, const QString &how)
{
    if (how == u"job") {
        auto *list = w.findChild<project::ui::FrmMCGCGL *>();
        QVERIFY(list);
        list->lvw->setCurrentItem(list->lvw->topLevelItem(0));
        list->CmdOpen->click();
        return;
    }
    auto *item = w.findChild<QAction *>(how);
    QVERIFY2(item, qPrintable(how));
    item->trigger();
}

// Every column of the window's lists shows its whole header text.
void verifyColumnsFitHeaders(QWidget *window)
{
    for (QTreeView *tree : window->findChildren<QTreeView *>()) {
        if (tree->isHeaderHidden())
            continue;
        QHeaderView *h = tree->header();
        for (int i = 0; i < h->count(); ++i)
            QVERIFY2(h->sectionSize(i) >= h->sectionSizeHint(i),
                     qPrintable(u"%1 column %2"_s.arg(tree->objectName()).arg(i)));
    }
}

void verifyInside(QMdiArea *area, QMdiSubWindow *sub)
{
    QVERIFY2(area->viewport()->rect().contains(sub->geometry()),
             qPrintable(u"%1: %2,%3 %4x%5 in %6x%7"_s.arg(sub->widget()->objectName())
                            .arg(sub->x()).arg(sub->y()).arg(sub->width()).arg(sub->height())
                            .arg(area->viewport()->width()).arg(area->viewport()->height())));
}

// The main window's placement as Qt saves it (QWidget::saveGeometry, version 3), saved on a screen
// `screenWidth` wide with the window at `normal`.
QByteArray savedPlacement(int screenWidth, const QRect &normal, bool maximised)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_0);
    const QRect frame = normal.adjusted(-1, -20, 1, 1);
    out << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << frame << normal << qint32(0) << quint8(maximised)
        << quint8(0) << qint32(screenWidth) << normal;
    return data;
}

} // namespace

class TstWindowPlacement : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_fx.reset(); }
    void newWindowOverMaximisedOneFillsTheArea_data();
    void newWindowOverMaximisedOneFillsTheArea();
    void workWindowsOpenAndRestoreInsideTheArea();
    void mainWindowRemembersItsPlacement_data();
    void mainWindowRemembersItsPlacement();
    void placementThatCannotBeSavedIsSaid();
    void mainWindowLiesInsideTheScreen_data();
    void mainWindowLiesInsideTheScreen();
    void startupMakesQtTextsChineseAndSetsTheIcon();

private:
    void showMain(MDIMain &w);
    std::unique_ptr<testfixture::DataFolder> m_fx;
};

void TstWindowPlacement::init()
{
    m_fx = std::make_unique<testfixture::DataFolder>();
    QVERIFY(m_fx->setUp(false));
    app::CurUserAuth = u"111111111111"_s;
}

void TstWindowPlacement::showMain(MDIMain &w)
{
    w.load();
    QVERIFY(project::ProjectStore().addJob({0, u"HT1"_s, u"阳光小区"_s, u"城东"_s, u"甲方"_s}));
    w.resize(kScreen);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

void TstWindowPlacement::newWindowOverMaximisedOneFillsTheArea_data()
{
    QTest::addColumn<QString>("second");
    QTest::newRow("drawing editor (F3)") << u"mnuDrawPicture"_s;
    QTest::newRow("type design (F4)") << u"mnuDesign"_s;
    QTest::newRow("a job") << u"job"_s;
}

void TstWindowPlacement::newWindowOverMaximisedOneFillsTheArea()
{
    QFETCH(QString, second);
    MDIMain w;
    showMain(w);
    QMdiArea *area = w.mdiArea();
    open(w, u"mnuProject"_s);
    QMdiSubWindow *jobs = area->activeSubWindow();
    jobs->showMaximized();
    QCOMPARE(jobs->size(), area->viewport()->size());

    open(w, second);
    QCOMPARE(area->subWindowList().size(), 2);
    QMdiSubWindow *opened = area->activeSubWindow();
    QVERIFY(opened != jobs);
    QVERIFY(opened->isMaximized());
    QCOMPARE(opened->geometry(), area->viewport()->rect()); // nothing of the window below shows
    QVERIFY(!jobs->isMaximized()); // one maximised window at a time, as the area keeps them

    // Restored, both windows lie inside the area.
    opened->showNormal();
    verifyInside(area, opened);
    verifyInside(area, jobs);
}

void TstWindowPlacement::workWindowsOpenAndRestoreInsideTheArea()
{
    MDIMain w;
    showMain(w);
    QMdiArea *area = w.mdiArea();
    const QStringList windows = {u"mnuDatabase"_s, u"mnuDrawPicture"_s, u"mnuDesign"_s, u"mnuProject"_s, u"job"_s};
    QList<QMdiSubWindow *> opened;
    for (const QString &how : windows) {
        open(w, how);
        QMdiSubWindow *sub = area->activeSubWindow();
        QVERIFY(!opened.contains(sub));
        opened << sub;
        verifyInside(area, sub);
        verifyColumnsFitHeaders(sub->widget());
        // Every control shows in full: none lies past the frame.
        for (QWidget *child : sub->widget()->findChildren<QWidget *>())
            if (child->isVisible() && child->parentWidget() == sub->widget())
                QVERIFY2(sub->widget()->rect().contains(child->geometry()), qPrintable(child->objectName()));
    }
    // Each cascades from the one before.
    for (int i = 1; i < opened.size(); ++i)
        QVERIFY(opened[i]->pos() != opened[i - 1]->pos());
    // The job list is opened at the size its form is designed for.
    auto *jobs = w.findChild<project::ui::FrmMCGCGL *>();
    QCOMPARE(jobs->size(), QSize(619, 397));

    // Maximised, then the main window made smaller: restoring brings the window back inside.
    QMdiSubWindow *last = opened.constLast();
    last->showMaximized();
    w.resize(800, 500);
    QCoreApplication::processEvents();
    last->showNormal();
    verifyInside(area, last);
}

void TstWindowPlacement::mainWindowRemembersItsPlacement_data()
{
    QTest::addColumn<bool>("maximised");
    QTest::newRow("normal") << false;
    QTest::newRow("maximised") << true;
}

void TstWindowPlacement::mainWindowRemembersItsPlacement()
{
    QFETCH(bool, maximised);
    QSize normalSize;
    {
        MDIMain first;
        first.showWithSavedPlacement();
        first.resize(900, 640);
        normalSize = first.size();
        if (maximised)
            first.showMaximized();
        QVERIFY(first.close());
    }
    MDIMain second;
    second.showWithSavedPlacement();
    QCOMPARE(second.isMaximized(), maximised);
    if (!maximised)
        QCOMPARE(second.size(), normalSize);
}

// A read-only settings file: the exit that would change the placement says that it could not be
// saved; one that changes nothing writes nothing and says nothing.
void TstWindowPlacement::placementThatCannotBeSavedIsSaid()
{
    const QString folder = m_fx->dir->filePath(u"config"_s);
    QVERIFY(QDir().mkpath(folder));
    platform::SettingsStore::useFile(folder + u"/JOP.ini"_s);
    {
        MDIMain first;
        first.showWithSavedPlacement();
        first.resize(640, 480); // inside any screen: shown again unchanged
        QVERIFY(first.close());
    }
    QVERIFY(m_fx->msgs->shown.isEmpty());
    testfixture::ReadOnlyFolder readOnly(folder);
    if (!readOnly.ok())
        QSKIP("the settings folder cannot be made read-only here");
    {
        MDIMain same;
        same.showWithSavedPlacement();
        QVERIFY(same.close());
    }
    QVERIFY2(m_fx->msgs->shown.isEmpty(), qPrintable(m_fx->msgs->lastText()));
    MDIMain moved;
    moved.showWithSavedPlacement();
    moved.resize(560, 420);
    QVERIFY(moved.close());
    QCOMPARE(m_fx->msgs->shown.size(), 1);
    QVERIFY2(m_fx->msgs->lastText().startsWith(u"设置无法保存到 "_s), qPrintable(m_fx->msgs->lastText()));
}

void TstWindowPlacement::mainWindowLiesInsideTheScreen_data()
{
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<bool>("maximised"); // as it comes back
    QTest::newRow("first start") << QByteArray() << false;
    // Qt refuses a placement saved on a screen this much wider: the first size is taken instead.
    QTest::newRow("saved on 1920 x 1080") << savedPlacement(1920, QRect(300, 200, 1400, 900), false) << false;
    QTest::newRow("saved maximised on 1920 x 1080") << savedPlacement(1920, QRect(300, 200, 1400, 900), true) << false;
    QTest::newRow("saved on 1280 x 1024") << savedPlacement(1280, QRect(40, 500, 1200, 900), false) << false;
    QTest::newRow("saved maximised on 1280 x 1024") << savedPlacement(1280, QRect(40, 500, 1200, 900), true) << true;
}

// The main window, its frame included, lies inside the screen's available area, and a maximised
// work window shows its bottom row of buttons.
void TstWindowPlacement::mainWindowLiesInsideTheScreen()
{
    QFETCH(QByteArray, saved);
    QFETCH(bool, maximised);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(available, QRect(0, 0, 1280, 720));
    if (!saved.isEmpty())
        platform::SettingsStore::set(u"MDIMAIN"_s, u"PLACEMENT"_s, QString::fromLatin1(saved.toBase64()));
    MDIMain w;
    w.load();
    QVERIFY(project::ProjectStore().addJob({0, u"HT1"_s, u"阳光小区"_s, u"城东"_s, u"甲方"_s}));
    w.showWithSavedPlacement();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
    const auto rectText = [](const QRect &r) {
        return u"%1,%2 %3x%4"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QCOMPARE(w.isMaximized(), maximised);
    QVERIFY2(available.contains(w.frameGeometry()), qPrintable(rectText(w.frameGeometry())));
    if (maximised) // restored, it comes back inside the screen too
        QVERIFY2(available.contains(w.normalGeometry()), qPrintable(rectText(w.normalGeometry())));

    open(w, u"mnuProject"_s);
    QMdiSubWindow *jobs = w.mdiArea()->activeSubWindow();
    jobs->showMaximized();
    QCoreApplication::processEvents();
    const QList<QPushButton *> buttons = jobs->widget()->findChildren<QPushButton *>();
    QVERIFY(!buttons.isEmpty());
    for (QPushButton *b : buttons) {
        const QRect onScreen(b->mapToGlobal(QPoint(0, 0)), b->size());
        QVERIFY2(available.contains(onScreen), qPrintable(b->text() + u" "_s + rectText(onScreen)));
    }
}

void TstWindowPlacement::startupMakesQtTextsChineseAndSetsTheIcon()
{
    prepareApplication();
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Open);
    QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), u"确定"_s);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), u"取消"_s);
    QCOMPARE(buttons.button(QDialogButtonBox::Open)->text(), u"打开"_s);
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    QVERIFY2(box.button(QMessageBox::Yes)->text().startsWith(u"是"_s), qPrintable(box.button(QMessageBox::Yes)->text()));
    QVERIFY2(box.button(QMessageBox::No)->text().startsWith(u"否"_s), qPrintable(box.button(QMessageBox::No)->text()));

    // The main window and its work windows carry Velmorra's icon.
    const qint64 icon = app::appIcon().cacheKey();
    QCOMPARE(QApplication::windowIcon().cacheKey(), icon);
    MDIMain w;
    showMain(w);
    QCOMPARE(w.windowIcon().cacheKey(), icon);
    open(w, u"mnuProject"_s);
    QCOMPARE(w.mdiArea()->activeSubWindow()->windowIcon().cacheKey(), icon);
}

QTEST_MAIN(TstWindowPlacement)
#include "tst_windowplacement.moc"
