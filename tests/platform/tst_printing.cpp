// The one print path against print queues that refuse: the refusal is told with the printer's name
// and its cause, nothing is printed and the print counts as not done; every job carries its title;
// pages are laid out on the paper of the queue they go to.
// The queue's answers come from the probe seam, so no print system is needed.
#include "platform/printing.h"
#include "platform/printqueue.h"
#include "platform/reportview.h"
#include "platform/scriptedmessages.h"
#include "platform/surface_printer.h"

#include <QDialog>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace platform;

Q_DECLARE_METATYPE(platform::PrintQueueState)

namespace {

PrintQueueState queue(bool exists, bool accepting, bool stopped, const QString &message = {},
                      const QString &reasons = {})
{
    PrintQueueState s;
    s.name = u"PDF"_s;
    s.exists = exists;
    s.accepting = accepting;
    s.stopped = stopped;
    s.message = message;
    s.reasons = reasons;
    return s;
}

Report sample()
{
    Report r;
    r.title = u"入库单"_s;
    r.blocks << ReportBlock::line(u"单据编号: 7"_s);
    return r;
}

} // namespace

class TstPrinting : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void refusalNamesPrinterAndCause_data();
    void refusalNamesPrinterAndCause();
    void refusedQueuePrintsNothing_data();
    void refusedQueuePrintsNothing();
    void previewStaysOpenWhenThePrintIsRefused();
    void jobCarriesItsTitle();
    void pagesFollowTheQueuesPaper_data();
    void pagesFollowTheQueuesPaper();

private:
    ScriptedMessages *m_msgs = nullptr;
    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_askedTitles; // the title of every job the probe was asked about
};

void TstPrinting::init()
{
    m_msgs = installScriptedMessages();
    m_dir = std::make_unique<QTemporaryDir>();
    m_askedTitles.clear();
}

void TstPrinting::cleanup()
{
    setPrintQueueProbe({});
    m_dir.reset();
}

void TstPrinting::refusalNamesPrinterAndCause_data()
{
    QTest::addColumn<PrintQueueState>("state");
    QTest::addColumn<QString>("said"); // empty: the queue takes the job

    QTest::newRow("idle") << queue(true, true, false) << QString();
    QTest::newRow("rejecting") << queue(true, false, false)
                               << u"打印机“PDF”不接受打印任务，没有打印。"_s;
    // The reason the queue's keeper gave is passed on as the print system says it.
    QTest::newRow("rejecting with a reason") << queue(true, false, false, u"维修中"_s)
                                             << u"打印机“PDF”不接受打印任务，没有打印。\n打印系统：维修中"_s;
    QTest::newRow("paused") << queue(true, true, true, u"换纸"_s, u"paused"_s)
                            << u"打印机“PDF”已暂停，没有打印。\n打印系统：换纸；paused"_s;
    QTest::newRow("removed") << queue(false, true, false) << u"打印机“PDF”已不存在（可能已被删除），没有打印。"_s;
    PrintQueueState silent = queue(true, true, false);
    silent.answered = false;
    silent.error = u"Bad file descriptor"_s;
    QTest::newRow("no scheduler") << silent << u"打印系统没有回答，打印机“PDF”没有打印。\n打印系统：Bad file descriptor"_s;
}

void TstPrinting::refusalNamesPrinterAndCause()
{
    QFETCH(PrintQueueState, state);
    QFETCH(QString, said);
    QCOMPARE(queueRefusal(state), said);
}

void TstPrinting::refusedQueuePrintsNothing_data()
{
    QTest::addColumn<bool>("fromDefault");  // the default printer's queue refuses, else the one chosen
    QTest::addColumn<bool>("chooseAnother"); // in the print dialog, a printer whose queue takes jobs
    QTest::newRow("default printer, dialog cancelled") << true << false;
    QTest::newRow("default printer, another chosen") << true << true;
    QTest::newRow("chosen in the dialog") << false << false;
}

// The refusing queue gets no job: nothing painted, no file, and not done; the default printer's
// refusal offers the dialog, where another printer may still print it.
void TstPrinting::refusedQueuePrintsNothing()
{
    QFETCH(bool, fromDefault);
    QFETCH(bool, chooseAnother);
    const QString refusing = m_dir->filePath(u"refusing.pdf"_s);
    const QString other = m_dir->filePath(u"other.pdf"_s);
    setPrintQueueProbe([refusing](const QPrinter &printer) {
        return printer.outputFileName() == refusing ? queue(true, false, false) : queue(true, true, false);
    });
    if (fromDefault)
        m_msgs->onDefaultPrinter = [refusing](QPrinter *p) { return printToPdf(p, refusing); };
    m_msgs->onDialog = [=](QDialog *d) {
        if (fromDefault && !chooseAnother)
            return int(QDialog::Rejected);
        return answerPrintDialog(d, fromDefault ? other : refusing);
    };
    int painted = 0;
    const bool printed = printDocument(nullptr, fromDefault ? PrintRoute::DefaultPrinter : PrintRoute::Dialog,
                                       QPageLayout::Portrait, u"入库单 - 7"_s, [&painted](QPrinter &p) {
                                           ++painted;
                                           PrinterSurface surface(&p);
                                           surface.line({1000, 1000}, {2000, 2000});
                                           surface.endDocument();
                                           return PaintOutcome::Done;
                                       });
    QCOMPARE(printed, chooseAnother);
    QCOMPARE(painted, chooseAnother ? 1 : 0);
    QVERIFY(!QFile::exists(refusing));
    QCOMPARE(QFile::exists(other), chooseAnother);
    // Said once, naming the printer and the cause; a cancelled dialog adds no second message.
    QCOMPARE(m_msgs->texts(), QStringList{u"打印机“PDF”不接受打印任务，没有打印。"_s});
    QCOMPARE(m_msgs->dialogNames, QStringList{u"printDialog"_s});
}

void TstPrinting::previewStaysOpenWhenThePrintIsRefused()
{
    const QString pdf = m_dir->filePath(u"bill.pdf"_s);
    setPrintQueueProbe([](const QPrinter &) { return queue(true, true, true); });
    int previewResult = -1;
    m_msgs->onDialog = [&](QDialog *d) {
        if (d->objectName() == u"reportPreview"_s) {
            d->findChild<QPushButton *>(u"cmdPrint"_s)->click();
            previewResult = d->result();
            return int(QDialog::Rejected);
        }
        return answerPrintDialog(d, pdf);
    };
    previewReport(nullptr, sample(), u"入库单报表"_s, u"入库单 - 7"_s);
    QCOMPARE(m_msgs->dialogNames, (QStringList{u"reportPreview"_s, u"printDialog"_s}));
    QVERIFY(previewResult != QDialog::Accepted); // not closed as if printed
    QCOMPARE(m_msgs->texts(), QStringList{u"打印机“PDF”已暂停，没有打印。"_s});
    QVERIFY(!QFile::exists(pdf));
}

// The queue sees the job's title (CUPS lists the job under it); a PDF keeps it as its title.
void TstPrinting::jobCarriesItsTitle()
{
    QCOMPARE(printJobName(u"构件表"_s, u" 滨江花园 "_s), u"构件表 - 滨江花园"_s);
    QCOMPARE(printJobName(u"库存表"_s), u"库存表"_s);

    const QString pdf = m_dir->filePath(u"sheets.pdf"_s);
    setPrintQueueProbe([this](const QPrinter &printer) {
        m_askedTitles << printer.docName();
        return queue(true, true, false);
    });
    m_msgs->onDefaultPrinter = [pdf](QPrinter *p) { return printToPdf(p, pdf); };
    QVERIFY(printReport(nullptr, sample(), u"构件表 - 滨江花园"_s, PrintRoute::DefaultPrinter));
    QCOMPARE(m_askedTitles, QStringList{u"构件表 - 滨江花园"_s});
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The PDF's document information holds the title in UTF-16.
    const QString title = u"构件表 - 滨江花园"_s;
    QByteArray utf16("\xFE\xFF");
    for (QChar c : title)
        utf16 += char(c.unicode() >> 8), utf16 += char(c.unicode() & 0xFF);
    QVERIFY(file.readAll().contains(utf16));
}

void TstPrinting::pagesFollowTheQueuesPaper_data()
{
    QTest::addColumn<QPageSize>("paper");    // as the queue is set up
    QTest::addColumn<QPageSize>("laidOnto"); // what the pages are laid out on
    QTest::newRow("A4 queue") << QPageSize(QPageSize::A4) << QPageSize(QPageSize::A4);
    QTest::newRow("Letter queue") << QPageSize(QPageSize::Letter) << QPageSize(QPageSize::Letter);
    QTest::newRow("queue without a paper") << QPageSize() << QPageSize(QPageSize::A4);
}

// Straight to the default printer, with no dialog to choose a paper in: the layout surface and the
// printed job both take the paper of the printer's queue, not Qt's A4.
void TstPrinting::pagesFollowTheQueuesPaper()
{
    QFETCH(QPageSize, paper);
    QFETCH(QPageSize, laidOnto);
    const QString pdf = m_dir->filePath(u"bill.pdf"_s);
    setPrintQueueProbe([paper](const QPrinter &) {
        PrintQueueState s = queue(true, true, false);
        s.paper = paper;
        return s;
    });
    m_msgs->onDefaultPrinter = [pdf](QPrinter *p) { return printToPdf(p, pdf); };
    // The printer measures its paper in whole points.
    const QSize points = laidOnto.sizePoints();
    const auto sameSize = [points](QSizeF twips) {
        return std::abs(twips.width() - points.width() * 20) < 20 && std::abs(twips.height() - points.height() * 20) < 20;
    };

    const std::unique_ptr<Surface> layout = printPageSurface();
    QVERIFY(sameSize(QSizeF(layout->width(), layout->height())));

    QSizeF printedOn;
    QVERIFY(printDocument(nullptr, PrintRoute::DefaultPrinter, QPageLayout::Portrait, u"入库单 - 7"_s,
                          [&printedOn](QPrinter &p) {
                              PrinterSurface surface(&p);
                              printedOn = QSizeF(surface.width(), surface.height());
                              surface.line({1000, 1000}, {2000, 2000});
                              surface.endDocument();
                              return PaintOutcome::Done;
                          }));
    QVERIFY(sameSize(printedOn));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch box =
        QRegularExpression(u"/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"_s).match(QString::fromLatin1(file.readAll()));
    QVERIFY(box.hasMatch());
    QVERIFY2(sameSize(QSizeF(box.captured(1).toDouble(), box.captured(2).toDouble()) * 20), qPrintable(box.captured()));
}

QTEST_MAIN(TstPrinting)
#include "tst_printing.moc"
