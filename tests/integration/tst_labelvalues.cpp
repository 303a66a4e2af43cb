// A label's value reaches the bill formulas the same way through the component sheets, the
// statistics and the piece gathering of the optimisation: a number in any form the label box takes
// as the number it is, anything else as its text.
#include "../stats/statsdata.h"

#include "optimise/yhgather.h"
#include "sheets/componentsheet.h"
#include "stats/expansion.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace statsdata;

class TstLabelValues : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void valueReachesEveryPath_data();
    void valueReachesEveryPath();

private:
    testfixture::DataFolder *m_fx = nullptr;
};

void TstLabelValues::init()
{
    m_fx = new testfixture::DataFolder;
    QVERIFY(m_fx->setUp());
}

void TstLabelValues::cleanup()
{
    delete m_fx;
    m_fx = nullptr;
}

void TstLabelValues::valueReachesEveryPath_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<double>("length");  // of B*2+H with H = 1200
    QTest::newRow("plain") << u"1500"_s << 4200.0;
    QTest::newRow("exponent") << u"1.5e3"_s << 4200.0;
    QTest::newRow("exponent, upper case, blanks") << u" 1.5E3 "_s << 4200.0;
    QTest::newRow("negative exponent") << u"15000e-1"_s << 4200.0;
    QTest::newRow("plus sign") << u"+1500"_s << 4200.0;
    QTest::newRow("negative") << u"-1.5e3"_s << -1800.0;
    // Not a number: the evaluator reads the text, 1 and then 500*2+1200, which is left last.
    QTest::newRow("not a number") << u"1,500"_s << 2200.0;
}

void TstLabelValues::valueReachesEveryPath()
{
    QFETCH(QString, width);
    QFETCH(double, length);

    // Type 1, a plain line (7) of it and a combined line (20) with one component of it.
    QVERIFY(addProfile(1, u"框"_s, u"K60"_s, u"1"_s, u"B*2+H"_s));
    QVERIFY(addLabel(7, u"B"_s, width));
    QVERIFY(addLabel(7, u"H"_s, u"1200"_s));
    QVERIFY(addComponentLabel(20, 1, u"左"_s, u"B"_s, width, 1));
    QVERIFY(addComponentLabel(20, 1, u"左"_s, u"H"_s, u"1200"_s, 1));
    const QList<project::JobLine> lines{line(u"C1"_s, 1, 7, u"1"_s), line(u"组合"_s, -900, 20, u"1"_s)};
    QString error;

    stats::StatsStore statsStore;
    const std::optional<stats::WorkRows> work = stats::expandWindows(statsStore, lines, &error);
    QVERIFY2(work, qPrintable(error));
    QCOMPARE(work->profiles.size(), 2);
    for (const stats::PieceRow &p : work->profiles)
        QCOMPARE(p.length, length);

    optimise::YHStore yh;
    const auto pieces = optimise::gatherPieces(yh, {{u"7"_s, u"1"_s, u"1"_s, u"7"_s}, {u"20"_s, u"1"_s, u"-900"_s, u"20"_s}},
                                               &error);
    QVERIFY2(pieces, qPrintable(error));
    QCOMPARE(pieces->size(), 2);
    for (const optimise::PieceRow &p : *pieces)
        QCOMPARE(p.length, length);

    const auto sheets = sheets::buildComponentSheets(lines, 1, 2, u"1"_s, QDate(2026, 12, 11), &error);
    QVERIFY2(sheets, qPrintable(error));
    QCOMPARE(sheets->size(), 2);
    for (const sheets::ComponentSheet &sheet : *sheets) {
        // The title row of the profiles, then the row of 框: number, name, code, length, count.
        QCOMPARE(sheet.rows.size(), 2);
        QCOMPARE(sheet.rows[1].value(1), u"框"_s);
        QCOMPARE(sheet.rows[1].value(3), sheets::lengthText(float(length)));
    }
}

QTEST_MAIN(TstLabelValues)
#include "tst_labelvalues.moc"
