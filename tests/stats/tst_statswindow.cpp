/*
 * Exercises the statistics window FrmTJJS and its price dialogs against a fresh data folder that
 * each test fills through fillJob, with message boxes, dialogs, file choices and desktop openings
 * scripted and recorded by ScriptedMessages. A test typically hands the window its job lines,
 * moves windows from LvwR to LvwD, gathers with CmdTJ or settles with CmdJS, and then checks
 * stored table rows, button states, the text of the last report, or an exported file. Reports need
 * a gathering or settlement first, and the settlement exports also need the stored settlement to
 * match the chosen windows in order. The expected figures are worked from the catalogue prices and
 * sizes that fillJob writes.
 */
#include "statsdata.h"
#include "../app/pdftext.h"

#include "app/generalsettings.h"
#include "platform/ansicodes.h"
#include "platform/chinese.h"
#include "platform/workbook.h"
#include "project/projectstate.h"
#include "stats/numbers.h"
#include "stats/pricing.h"
#include "stats/ui/frmtjjs.h"
#include "stats/ui/pricedialogs.h"
#include "stats/ui/showstatistics.h"

#include "platform/printing.h"
#include "platform/surface_recording.h"
#include "sheets/ui/sheetwindows.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace stats;
using namespace statsdata;
using stats::ui::FrmTJJS;

namespace {
// Joins the texts of every page with spaces, so a contains check can match a phrase on any page.
QString pageText(const platform::Report &report)
{
    QStringList all;
    for (const QStringList &p : platform::reportPageTexts(report))
        all << p;
    return all.join(u' ');
}

// Reads column 0 of each top-level row, in display order, which is also the order windows were
// moved in.
QStringList listNames(const QTreeWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        names << list->topLevelItem(i)->text(0);
    return names;
}

// Answers a price dialog: fills its boxes and presses OK, or presses Cancel when texts is empty.
std::function<int(QDialog *)> answerPrices(const QString &dialogName, const QStringList &texts)
{
    // Dialogs with any other object name are rejected untouched; texts fill Text1 by index, so
    // there must be no more texts than boxes.
    return [dialogName, texts](QDialog *d) {
        if (d->objectName() != dialogName)
            return int(QDialog::Rejected);
        auto *dialog = static_cast<stats::ui::PriceDialog *>(d);
        if (texts.isEmpty()) {
            dialog->CancelButton->click();
            return dialog->result();
        }
        for (int i = 0; i < texts.size(); ++i)
            dialog->Text1.at(i)->setText(texts.at(i));
        dialog->OKButton->click();
        return dialog->result();
    };
}
} // namespace

class TestStatsWindow : public QObject
{
    Q_OBJECT

private:
    // Created in init and deleted in cleanup, so every test starts from an empty data folder and
    // an empty message record.
    testfixture::DataFolder *m_fx = nullptr;

    platform::ScriptedMessages *msgs() { return m_fx->msgs; }

    // The job as its job window hands it on.
    const project::JobRef job{u"1"_s, u"工程甲"_s};

    // Job 1 "工程甲" for client "甲方单位A": window C1 (type 1, 2 units) and door M1 (type 2, 1 unit).
    QList<project::JobLine> fillJob()
    {
        // Each write runs only if the one before succeeded, so one warning covers the whole chain.
        bool ok = run(u"INSERT INTO 工程 VALUES (1, 'HT1', '工程甲', '某地', '甲方单位A')"_s);
        // Worked values: C1 has B=1500 through label 7, so profile K60 is 1500-50=1450 long, and
        // the panel is 1500/2=750 by 800. Each of these comes twice per unit.
        ok = ok && addProfile(1, u"框"_s, u"K60"_s, u"2.7"_s, u"B-50"_s) && addLabel(7, u"B"_s, u"1500"_s)
            && addPanel(1, u"5白玻"_s, 2, u"B/2"_s, u"800"_s) && addFitting(2, u"锁"_s, u"S"_s, 1, u"把"_s)
            && addCatalogueProfile(u"框料"_s, u"K60"_s, 1.2, 9000) && addCatalogueGlass(u"5白玻"_s, 60)
            && addCatalogueFitting(u"门锁"_s, u"S"_s, u"把"_s, 35);
        if (!ok)
            qWarning("job data not written");
        // The order here, C1 then M1门, is the order LvwR shows and chooseAll keeps.
        return {line(u"C1"_s, 1, 7, u"2"_s, u"1500"_s, u"1200"_s), line(u"M1门"_s, 2, 8, u"1"_s, u"900"_s, u"2100"_s)};
    }

    void chooseAll(FrmTJJS &w)
    {
        // Moves every remaining window at once, keeping LvwR's order, so the chosen order becomes
        // C1 then M1门.
        w.CmdSelectAll->click();
    }

private slots:
    void init()
    {
        // A failed setUp ends the test here; cleanup still deletes the fixture.
        m_fx = new testfixture::DataFolder;
        QVERIFY(m_fx->setUp());
        // The gathered totals are shared across windows, so they are reset to keep one test's
        // gathering out of the next.
        TJTotals = {};
        // With 0, exports here are workbooks opened through the desktop; exportsToTextFile sets 1
        // for text files.
        app::OutPutFileTypeFlag = 0;
    }
    void cleanup()
    {
        delete m_fx;
        m_fx = nullptr;
    }

    void opensOverTheJobsWindows()
    {
        const QList<project::JobLine> lines = fillJob();
        QStringList seen;
        // Records the window's state while it is shown modally, since it is gone once
        // showStatistics returns.
        msgs()->onDialog = [&seen](QDialog *d) {
            auto *w = qobject_cast<FrmTJJS *>(d);
            if (w) {
                seen = listNames(w->LvwR);
                seen << QString::number(w->LvwD->topLevelItemCount()) << w->windowTitle();
                for (QPushButton *b : {w->CmdTJ01, w->CmdTJ02, w->CmdTJ03, w->CmdJS01, w->CmdJS02})
                    seen << (b->isEnabled() ? u"on"_s : u"off"_s);
                for (QCheckBox *c : {w->chkXC, w->chkXG, w->chkPC, w->chkPJ})
                    seen << (c->isChecked() ? u"ticked"_s : u"clear"_s);
            }
            return 0;
        };
        stats::ui::showStatistics(nullptr, job, lines);
        QCOMPARE(msgs()->dialogNames, QStringList{u"frmTJJS"_s});
        // Both windows wait in LvwR and none is chosen. All five report buttons are off until
        // something is gathered or settled, and the four kind boxes start ticked.
        QCOMPARE(seen, QStringList({u"C1"_s, u"M1门"_s, u"0"_s, u"统计决算"_s, u"off"_s, u"off"_s, u"off"_s, u"off"_s,
                                    u"off"_s, u"ticked"_s, u"ticked"_s, u"ticked"_s, u"ticked"_s}));

        msgs()->dialogNames.clear();
        // No job lines means only the message, and the window is never opened.
        stats::ui::showStatistics(nullptr, job, {});
        QCOMPARE(msgs()->texts(), QStringList{u"当前工程中无门窗！"_s});
        QVERIFY(msgs()->dialogNames.isEmpty());
    }

    void moversKeepItemsAndSayWhenThereIsNothing()
    {
        FrmTJJS w(job);
        w.setWindows(fillJob());
        // Nothing is current in LvwR and LvwD is empty, so each mover only reports.
        w.CmdSelect->click();
        w.CmdRemove->click();
        QCOMPARE(msgs()->texts(), QStringList({u"无可选入对象！"_s, u"无可移除对象！"_s}));

        w.LvwR->setCurrentItem(w.LvwR->topLevelItem(1));
        w.CmdSelect->click();
        QCOMPARE(listNames(w.LvwD), QStringList{u"M1门"_s});
        // chosenLines hands back the full job line of the chosen window, not just its name.
        QCOMPARE(w.chosenLines().first(), line(u"M1门"_s, 2, 8, u"1"_s, u"900"_s, u"2100"_s));
        w.CmdSelectAll->click();
        // Select-all appends what is left after what was already chosen, so M1门 stays first.
        QCOMPARE(listNames(w.LvwD), QStringList({u"M1门"_s, u"C1"_s}));
        QCOMPARE(w.LvwR->topLevelItemCount(), 0);

        msgs()->clear();
        w.CmdSelectAll->click();
        QCOMPARE(msgs()->texts(), QStringList{u"无可选入对象！"_s});
        w.CmdRemoveAll->click();
        // Removing puts windows back in chosen order, so LvwR now lists M1门 before C1.
        QCOMPARE(listNames(w.LvwR), QStringList({u"M1门"_s, u"C1"_s}));
        msgs()->clear();
        // The empty chosen list answers as the select buttons do.
        w.CmdRemoveAll->click();
        QCOMPARE(msgs()->texts(), QStringList{u"无可选入对象！"_s});
    }

    void gatheringEnablesTheReports()
    {
        FrmTJJS w(job);
        w.setWindows(fillJob());
        w.CmdTJ->click();
        // Gathering with nothing chosen reports it and leaves the report buttons off.
        QCOMPARE(msgs()->texts(), QStringList{u"统计门窗为空！"_s});
        QVERIFY(!w.CmdTJ01->isEnabled());

        chooseAll(w);
        msgs()->clear();
        w.CmdTJ->click();
        QVERIFY(msgs()->shown.isEmpty());
        // One row per profile: 1450 mm long, 2 per unit times 2 units gives 4.
        QCOMPARE(rows(u"OutXC"_s), QStringList({u"框|K60|1450|4"_s}));
        QCOMPARE(rows(u"OutPJ"_s), QStringList({u"锁|S|1|把"_s}));
        for (QPushButton *b : {w.CmdTJ01, w.CmdTJ02, w.CmdTJ03})
            QVERIFY(b->isEnabled());
        w.CmdRemoveAll->click();
        // The reports read the stored gathering, so emptying the choice does not turn them off
        // again.
        QVERIFY(w.CmdTJ01->isEnabled());
    }

    void failedGatheringSaysSoAndKeepsReportsOff()
    {
        FrmTJJS w(job);
        w.setWindows(fillJob());
        chooseAll(w);
        // Making inserts into OutPJ fail lets the gathering fail after OutXC has been written.
        QVERIFY(breakTable(u"OutPJ"_s, u"INSERT"_s));
        w.CmdTJ->click();
        QCOMPARE(msgs()->shown.size(), 1);
        QCOMPARE(msgs()->shown.first().title, u"出错"_s);
        QVERIFY(!w.CmdTJ01->isEnabled());
        // OutXC holds nothing afterwards, so the failed gathering leaves no partial rows behind.
        QVERIFY(rows(u"OutXC"_s).isEmpty());
    }

    void materialListShowsTotalsOfChosenKinds()
    {
        // The company setting is put in front of the material-list title.
        platform::SettingsStore::set(app::kSettingsGeneral, app::kKeyCompany, u"甲公司"_s);
        FrmTJJS w(job);
        w.setWindows(fillJob());
        chooseAll(w);
        w.CmdTJ->click();
        w.CmdTJ01->click();
        QCOMPARE(msgs()->dialogNames, QStringList{u"reportPreview"_s});
        QString text = pageText(w.lastReport());
        QCOMPARE(w.lastReport().title, u"甲公司材料统计表"_s);
        // Profile tons: 4 x 1.45 m = 5.8 m at 1.2 kg/m = 6.96 kg = .00696 t. Panel area: 0.75 x
        // 0.8 x 4 = 2.4 m2.
        for (const QString &t : {u"工程名称：工程甲"_s, u"型材总吨数：.00696"_s, u"型钢总吨数：0"_s,
                                 u"板材总平方数：2.4"_s, u"门锁"_s, u"框料"_s})
            QVERIFY2(text.contains(t), qPrintable(t));

        // Only the panel kind stays ticked, so the next report lists panel totals alone.
        w.chkXC->setChecked(false);
        w.chkXG->setChecked(false);
        w.chkPJ->setChecked(false);
        w.CmdTJ01->click();
        text = pageText(w.lastReport());
        QVERIFY(text.contains(u"板材总平方数：2.4"_s));
        QVERIFY(!text.contains(u"型材总吨数"_s));
        QVERIFY(!text.contains(u"型钢总吨数"_s));
        QVERIFY(!text.contains(u"框料"_s));
    }

    void costReportAddsFeesByOpeningArea_data()
    {
        QTest::addColumn<QStringList>("fees");
        QTest::addColumn<QStringList>("expected");
        // Material: profiles 5.8 m x 10.8 = 62.64, glass 2.4 m2 x 60 = 144, lock 35: 241.64.
        // Opening area: 1.5 x 1.2 x 2 + 0.9 x 2.1 = 5.49 m2.
        QTest::newRow("fees") << QStringList{u"10"_s, u"2"_s, u"1.5"_s, u"0"_s}
                              << QStringList{u"人工费用（元）：54.9"_s, u"税 费（元）：10.98"_s,
                                             u"运输费用（元）：8.235"_s, u"其它费用（元）：0"_s,
                                             u"门窗共计造价（元）：315.755"_s, u"材料造价（元）：241.64"_s};
        // No texts makes answerPrices press Cancel, which counts as zero fees, so the total equals
        // the material cost.
        QTest::newRow("cancelled") << QStringList{}
                                   << QStringList{u"人工费用（元）：0"_s, u"门窗共计造价（元）：241.64"_s};
    }
    void costReportAddsFeesByOpeningArea()
    {
        QFETCH(QStringList, fees);
        QFETCH(QStringList, expected);
        FrmTJJS w(job);
        w.setWindows(fillJob());
        chooseAll(w);
        w.CmdTJ->click();
        msgs()->onDialog = answerPrices(u"frmSZZJ"_s, fees);
        w.CmdTJ02->click();
        // The fee dialog comes before the preview whether it was answered or cancelled.
        QCOMPARE(msgs()->dialogNames, QStringList({u"frmSZZJ"_s, u"reportPreview"_s}));
        const QString text = pageText(w.lastReport());
        QCOMPARE(w.lastReport().title, u"门窗造价表"_s);
        for (const QString &t : expected)
            QVERIFY2(text.contains(t), qPrintable(t));
    }

    void listByLengthKeepsLayoutTitle()
    {
        FrmTJJS w(job);
        w.setWindows(fillJob());
        chooseAll(w);
        w.CmdTJ->click();
        w.CmdTJ03->click();
        QCOMPARE(w.lastReport().title, u"门 窗 材 料 统 计 表"_s);
        const QString text = pageText(w.lastReport());
        QVERIFY(text.contains(u"框料K60"_s));
        QVERIFY(text.contains(u"1450"_s));
        // The panel appears as width*height*count: 1500/2=750 by 800, 2 per unit times 2 units.
        QVERIFY(text.contains(u"750*800*4"_s));
        // The by-length list carries no tonnage line, unlike the CmdTJ01 material list.
        QVERIFY(!text.contains(u"总吨数"_s));
    }

    void settlementWritesOneRowPerWindow()
    {
        FrmTJJS w(job);
        w.setWindows(fillJob());
        w.CmdJS->click();
        // Settling with nothing chosen only reports it.
        QCOMPARE(msgs()->texts(), QStringList{u"决算门窗为空！"_s});

        chooseAll(w);
        msgs()->clear();
        // The first box is the door price and the second the window price, as FrmJSJE's entered()
        // shows below.
        msgs()->onDialog = answerPrices(u"frmJSJE"_s, {u"300"_s, u"180"_s});
        w.CmdJS->click();
        QVERIFY(msgs()->shown.isEmpty());
        // Each row has area and amount: C1 is 1.5 x 1.2 x 2 = 3.6 m2 x 180 = 648, and M1门 is 0.9 x
        // 2.1 = 1.89 m2 x 300 = 567.
        QCOMPARE(rows(u"OutJS"_s), QStringList({u"C1|一层|1500|1200|2|3.6|180|648|1"_s,
                                                u"M1门|一层|900|2100|1|1.89|300|567|2"_s}));
        QVERIFY(w.CmdJS01->isEnabled());
        QVERIFY(w.CmdJS02->isEnabled());

        w.CmdJS02->click();
        QString text = pageText(w.lastReport());
        // 1215 is 648 + 567 and 5.49 is 3.6 + 1.89. The client comes from the job row fillJob
        // wrote.
        for (const QString &t : {u"门 窗 决 算 表"_s, u"发包单位： 甲方单位A"_s, u"制作单位： 塑钢公司"_s, u"1215"_s, u"5.49"_s})
            QVERIFY2(text.contains(t), qPrintable(t));
        w.CmdJS01->click();
        QCOMPARE(w.lastReport().title, u"门 窗 面 积 统 计 表"_s);

        // Printed from the preview with no default printer: the print dialog, answered with a PDF.
        const QString pdf = m_fx->dir->filePath(u"settlement.pdf"_s);
        testfixture::printDialogsTo(msgs(), pdf);
        msgs()->dialogNames.clear();
        w.CmdJS02->click();
        // The preview's print goes through the print dialog, which printDialogsTo answers with the
        // PDF path.
        QCOMPARE(msgs()->dialogNames, (QStringList{u"reportPreview"_s, u"printDialog"_s}));
        QVERIFY(msgs()->shown.isEmpty());
        // The printed text is checked only when pdfText can extract it.
        if (const auto printed = testfixture::pdfText(pdf)) {
            // pdftotext closes up the narrow blanks of a spaced-out title.
            for (const QString &t : {u"门窗决算表"_s, u"门窗尺寸"_s, u"宽mm"_s, u"甲方单位A"_s, u"648"_s, u"1215"_s})
                QVERIFY2(printed->contains(t), qPrintable(t + u"\n"_s + *printed));
            QVERIFY(printed->contains(u"日期："_s + platform::dateText(QDate::currentDate())));
        }
        msgs()->onDialog = answerPrices(u"frmJSJE"_s, {u"300"_s, u"180"_s});

        // A cancelled settlement leaves the table empty and the buttons as they were.
        msgs()->onDialog = answerPrices(u"frmJSJE"_s, {});
        w.CmdJS->click();
        QVERIFY(rows(u"OutJS"_s).isEmpty());
        QVERIFY(w.CmdJS01->isEnabled());
    }

    void priceDialogChecksAndFiltersInput()
    {
        // Only the first and third boxes are filled, so OK must refuse.
        stats::ui::FrmSZZJ d;
        d.Text1.at(0)->setText(u"1"_s);
        d.Text1.at(2)->setText(u"1"_s);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.OKButton->click();
        QCOMPARE(msgs()->texts(), QStringList{u"数据不能为空！"_s});
        QCOMPARE(d.result(), int(QDialog::Rejected));
        // A refused OK leaves the dialog open and its result at Rejected.
        QVERIFY(d.isVisible());

        d.Text1.at(3)->setFocus();
        // Letters and the second separator are dropped as typed, so "1a2.,5" becomes "12.5".
        QTest::keyClicks(d.Text1.at(3), u"1a2.,5"_s);
        QCOMPARE(d.Text1.at(3)->text(), u"12.5"_s);
        QTest::keyClick(d.Text1.at(3), Qt::Key_Return);
        // Return in the last box moves focus to OK instead of accepting.
        QCOMPARE(QApplication::focusWidget(), d.OKButton);
        // Enter on the focused OK button presses it.
        d.Text1.at(1)->setText(u"2"_s);
        QTest::keyClick(d.OKButton, Qt::Key_Return);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.entered()[1], u"2"_s);
        QCOMPARE(d.entered()[3], u"12.5"_s);

        stats::ui::FrmJSJE j;
        // entered() is empty until OK is accepted.
        QVERIFY(!j.entered());
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        j.Text1.at(0)->setFocus();
        QTest::keyClick(j.Text1.at(0), Qt::Key_Return);
        // In this dialog Return moves on to the next box.
        QCOMPARE(QApplication::focusWidget(), j.Text1.at(1));
        j.Text1.at(0)->setText(u"3"_s);
        j.Text1.at(1)->setText(u"4"_s);
        j.OKButton->click();
        QVERIFY(j.entered());
        QCOMPARE(j.entered()->door, u"3"_s);
        QCOMPARE(j.entered()->window, u"4"_s);
    }

    void closingTheFeeDialogMeansNoFees()
    {
        stats::ui::FrmSZZJ d;
        d.Text1.at(0)->setText(u"7"_s);
        d.Text1.at(3)->setText(u"7"_s);
        d.show();
        // Closing without OK reports every fee as "0", whatever was typed.
        d.close();
        QCOMPARE(d.entered()[0], u"0"_s);
        QCOMPARE(d.entered()[3], u"0"_s);
    }

    void exportsToTextFile()
    {
        app::OutPutFileTypeFlag = 1;
        QTemporaryDir dir;
        FrmTJJS w(job);
        w.setWindows(fillJob());
        chooseAll(w);
        // Nothing settled yet: no file dialog, only the request to settle first.
        msgs()->fileNames << dir.filePath(u"a"_s);
        w.cmdOutZJB->click();
        QCOMPARE(msgs()->fileNames.size(), 1);
        QCOMPARE(msgs()->texts(), QStringList{u"请先归总"_s});
        msgs()->shown.clear();

        w.CmdTJ->click();
        w.CmdOut1->click();
        QVERIFY(msgs()->fileNames.isEmpty());
        QFile f(dir.filePath(u"a.txt"_s));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The text file is GB18030 with CRLF line ends, and its first line is the title.
        QVERIFY(bytes.startsWith(platform::toGb18030(u"材料统计表（工程甲）\r\n"_s)));
        QVERIFY(bytes.contains("\t5.8\t"));
        QVERIFY(bytes.endsWith("\r\n4\t\t\t\t\t\r\n"));

        // Cancelling the file dialog writes nothing.
        w.cmdOut2->click();
        QVERIFY(msgs()->shown.isEmpty());

        // An unwritable file is reported.
        msgs()->fileNames << dir.filePath(u"no/such/folder/b.txt"_s);
        w.cmdOut3->click();
        QCOMPARE(msgs()->shown.size(), 1);
        QCOMPARE(msgs()->shown.first().title, u"出错"_s);
    }

    void simpleCutListOfChosenWindows()
    {
        FrmTJJS w(job);
        w.setWindows(fillJob());
        w.CmdGJB->click();
        QCOMPARE(msgs()->texts(), QStringList{u"构件门窗为空！"_s});
        // Type rows for series 1 let the simple cut list look up the windows.
        QVERIFY(run(u"INSERT INTO 门窗 (系列编号, 编号, 名称, 图号) VALUES (1, 1, 'T1', NULL), (1, 2, 'T2', NULL)"_s));
        // A recording surface keeps the report from reaching a real printer. It is cleared at the
        // end.
        platform::setPrintSurfaceFactory(
            []() -> std::unique_ptr<platform::Surface> { return std::make_unique<platform::RecordingSurface>(); });
        // The door's type has no profile rows: no row for the list.
        w.LvwR->setCurrentItem(w.LvwR->topLevelItem(1));
        w.CmdSelect->click();
        msgs()->clear();
        w.CmdGJB->click();
        QCOMPARE(msgs()->texts(), QStringList{u"无可购件数据！"_s});
        QVERIFY(msgs()->dialogNames.isEmpty());

        w.CmdSelectAll->click();
        msgs()->clear();
        w.CmdGJB->click();
        QVERIFY(msgs()->shown.isEmpty());
        // With C1 also chosen there are rows, and the report dialog opens.
        QCOMPARE(msgs()->dialogNames, QStringList{u"FrmEasyGJBReport"_s});
        platform::setPrintSurfaceFactory({});
    }

    void exportsToWorkbook()
    {
        FrmTJJS w(job);
        w.setWindows(fillJob());
        chooseAll(w);
        msgs()->onDialog = answerPrices(u"frmJSJE"_s, {u"300"_s, u"180"_s});
        w.CmdJS->click();
        w.cmdOutTJB->click();
        QCOMPARE(msgs()->openedWithDesktop.size(), 1);
        QString error;
        const auto grid = platform::readFirstSheet(msgs()->openedWithDesktop.first(), &error);
        QVERIFY2(grid, qPrintable(error));
        QCOMPARE(grid->text(0, 0), u"工程面积统计表（工程甲）"_s);
        // Four rows: title, header, then C1 and M1门. Column 5 holds each window's area.
        QCOMPARE(grid->columnCount(), 6);
        QCOMPARE(grid->rowCount(), 4);
        QCOMPARE(grid->text(2, 0), u"C1"_s);
        QCOMPARE(generalText(grid->text(3, 5).toDouble()), u"1.89"_s);
    }

    // A workbook written in a window whose chosen windows were never summed there holds their
    // figures, not what an earlier 归总 (of another job, or of an earlier day) left stored; its title
    // names its job.
    void materialExportsHoldTheChosenWindows_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::newRow("material list") << u"CmdOut1"_s << u"材料统计表（工程乙）"_s;
        QTest::newRow("material cost") << u"cmdOut2"_s << u"材料造价表（工程乙）"_s;
        QTest::newRow("list by length") << u"cmdOut3"_s << u"材料统计表（工程乙）"_s;
    }
    void materialExportsHoldTheChosenWindows()
    {
        QFETCH(QString, button);
        QFETCH(QString, title);
        // This window stores a gathering of job 1 that the export in the other window must not
        // reuse.
        FrmTJJS first(job);
        first.setWindows(fillJob());
        chooseAll(first);
        first.CmdTJ->click();
        // The door alone, in a window of another job: a lock and no profile.
        QVERIFY(run(u"INSERT INTO 工程 VALUES (2, 'HT2', '工程乙', '某地', '甲方单位B')"_s));
        FrmTJJS w({u"2"_s, u"工程乙"_s});
        w.setWindows({line(u"M1门"_s, 2, 8, u"1"_s, u"900"_s, u"2100"_s)});
        chooseAll(w);
        w.findChild<QPushButton *>(button)->click();
        QCOMPARE(msgs()->openedWithDesktop.size(), 1);
        QString error;
        const auto grid = platform::readFirstSheet(msgs()->openedWithDesktop.first(), &error);
        QVERIFY2(grid, qPrintable(error));
        QCOMPARE(grid->text(0, 0), title);
        QStringList names;
        for (int r = 2; r < grid->rowCount(); ++r)
            names << grid->text(r, 1);
        // The door has only the lock, listed by its catalogue name. The row after it has an empty
        // name.
        QCOMPARE(names, (QStringList{u"门锁"_s, QString()}));
        // The written file is named after the sheet title.
        QVERIFY(QFileInfo(msgs()->openedWithDesktop.first()).fileName().startsWith(title));

        // Nothing chosen: nothing to sum, and nothing written.
        w.CmdRemoveAll->click();
        msgs()->shown.clear();
        w.findChild<QPushButton *>(button)->click();
        QCOMPARE(msgs()->texts(), QStringList{u"统计门窗为空！"_s});
        // No second file is opened after the refusal.
        QCOMPARE(msgs()->openedWithDesktop.size(), 1);
    }

    // The settlement carries prices the user types, so its exports are not made again: they are
    // refused with "请先归总" until the stored settlement is that of the chosen windows, in their
    // order; a settlement stored earlier for the same choice (the day before) is exported as it is.
    void settlementExportsNeedTheChosenWindowsSettled()
    {
        FrmTJJS first(job);
        const QList<project::JobLine> lines = fillJob();
        first.setWindows(lines);
        chooseAll(first);
        msgs()->onDialog = answerPrices(u"frmJSJE"_s, {u"300"_s, u"180"_s});
        // Stores the settlement of C1 then M1门 for job 1.
        first.CmdJS->click();

        FrmTJJS w(job);
        w.setWindows(lines);
        w.LvwR->setCurrentItem(w.LvwR->topLevelItem(1));
        // Only M1门 is chosen, which is not the stored choice.
        w.CmdSelect->click();
        w.cmdOutZJB->click();
        w.cmdOutTJB->click();
        QCOMPARE(msgs()->texts(), (QStringList{u"请先归总"_s, u"请先归总"_s}));
        QVERIFY(msgs()->openedWithDesktop.isEmpty());
        // The same windows in another order are another settlement.
        w.CmdSelectAll->click();
        // Now M1门 then C1 is chosen, the reverse of the stored order.
        w.cmdOutZJB->click();
        QCOMPARE(msgs()->lastText(), u"请先归总"_s);
        QVERIFY(msgs()->openedWithDesktop.isEmpty());

        // The next day: a new window with the settled choice exports the stored settlement.
        FrmTJJS next(job);
        next.setWindows(lines);
        chooseAll(next);
        // This window's choice is C1 then M1门, matching the stored settlement, so it exports
        // without settling again.
        next.cmdOutZJB->click();
        QCOMPARE(msgs()->openedWithDesktop.size(), 1);
        QString error;
        auto grid = platform::readFirstSheet(msgs()->openedWithDesktop.last(), &error);
        QVERIFY2(grid, qPrintable(error));
        QCOMPARE(grid->text(0, 0), u"工程决算表（工程甲）"_s);
        // Title, header and the two settled windows.
        QCOMPARE(grid->rowCount(), 4);

        // Settled in the window, its own choice is exported.
        w.CmdRemoveAll->click();
        // Found by name because LvwR's order changed when windows were removed.
        w.LvwR->setCurrentItem(w.LvwR->findItems(u"M1门"_s, Qt::MatchExactly).value(0));
        w.CmdSelect->click();
        // The scripted answer from above still prices this settlement.
        w.CmdJS->click();
        w.cmdOutTJB->click();
        QCOMPARE(msgs()->openedWithDesktop.size(), 2);
        grid = platform::readFirstSheet(msgs()->openedWithDesktop.last(), &error);
        QVERIFY2(grid, qPrintable(error));
        // Only M1门 was settled here, giving title, header and one row.
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->text(2, 0), u"M1门"_s);
    }
};

QTEST_MAIN(TestStatsWindow)
#include "tst_statswindow.moc"
