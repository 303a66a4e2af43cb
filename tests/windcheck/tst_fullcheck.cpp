// The two-step check: the basic load step (lines 1-24) and the glass, fixing and member checks
// (lines 25-217), their refusals and the pass limits.
#include "windcheck/coefficients.h"
#include "windcheck/fullcheck.h"
#include "windcheck/fullreport.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace windcheck;

namespace {

// Builds the default basic-step input for the city 北京 and names the project C1, which later
// appears as the project entry of the report (index 3) and at the start of the joined report text.
BasicLoadInput basicDefaults()
{
    BasicLoadInput in = defaultBasicLoadInput(u"北京"_s);
    in.project = u"C1"_s;
    return in;
}

// A state as the basic step leaves it with the default inputs.
FYState basicState()
{
    // Q_ASSERT is compiled out when QT_NO_DEBUG is defined, so the tests built on this state rely
    // on the defaults staying acceptable to RunBasicLoadStep.
    FYState s;
    const auto problem = RunBasicLoadStep(basicDefaults(), s);
    Q_ASSERT(!problem);
    return s;
}

// A state whose loads are set directly: Wk = wk, design factor 1, no temperature difference.
FYState loadState(float wk, qint16 minTemp = 20, qint16 maxTemp = 20)
{
    // Skips the basic step so a test can pick Wk freely; glassCheckRefusals still overwrites FYWk
    // afterwards, so that the value it checks is not the wk it passes in.
    FYState s;
    s.FYWk = wk;
    s.FYDesignRate = 1.0f;
    s.FYMinTemp = minTemp;
    s.FYMaxTemp = maxTemp;
    return s;
}

// One input of the glass step by its symbol in the formulas.
void setGlassField(GlassCheckInput &in, const QString &key, const QString &value)
{
    // Each symbol has its own if, so an unknown or empty key leaves the input as constructed. The
    // ratio goes through QString::toInt, which gives 0 for text that is no integer.
    if (key == u"t"_s) in.glassThickness = value;
    if (key == u"w"_s) in.glassWidth = value;
    if (key == u"l"_s) in.glassLength = value;
    if (key == u"c"_s) in.edgeDistance = value;
    if (key == u"b"_s) in.openingWidth = value;
    if (key == u"h"_s) in.openingHeight = value;
    if (key == u"ts"_s) in.steelThickness = value;
    if (key == u"d"_s) in.screwDiameter = value;
    if (key == u"ratio"_s) in.bendingRatio = value.toInt();
}

} // namespace

// Each private slot is one test; a slot ending in _data fills rows with QTest::addColumn and
// newRow, and QTest runs the slot of the same name once per row.
class TstFullCheck : public QObject
{
    Q_OBJECT
private slots:
    void basicStepDefaults();
    void basicStepHeightCoefficient();
    void basicStepRefusesLoadsItCannotReport_data();
    void basicStepRefusesLoadsItCannotReport();
    void basicStepRefusals_data();
    void basicStepRefusals();
    void basicStepRunsAgain();
    void glassCheckDefaults();
    void glassCheckRepeats();
    void glassCheckLimits_data();
    void glassCheckLimits();
    void temperedGlass_data();
    void temperedGlass();
    void equalSides();
    void typedVariety();
    void glassCheckRefusals_data();
    void glassCheckRefusals();
    void edgeDistanceOfZeroIsChecked();
    void sideRatio_data();
    void sideRatio();
    void reportText();
};

void TstFullCheck::basicStepDefaults()
{
    // Report entries are compared by index, starting at 1; the glass step later continues the same
    // list from index 25.
    FYState s = basicState();
    const auto &r = s.FYReport;
    QCOMPARE(r[1], u"                    =====建筑门窗框、扇及玻璃校核报告====="_s);
    QCOMPARE(r[2], QString());
    QCOMPARE(r[3], u"工程门窗：C1"_s);
    QCOMPARE(r[4], u"1 计算标准风压值："_s);
    QCOMPARE(r[5], u"   城市:北京"_s);
    // Numbers print without a leading zero, so 0.8 shows as .8 and 0.84 as .84.
    QCOMPARE(r[6], u"   基本风压(W0): .8"_s);
    QCOMPARE(r[7], u"   建筑物高度:20m"_s);
    QCOMPARE(r[8], u"   地面粗糙度:C类"_s);
    // This entry carries its own CR LF, so the joined report has one line break more than it has
    // entries; reportText counts on this.
    QCOMPARE(r[10], u"   计算公式:\r\n"_s);
    QCOMPARE(r[16], u"           W0  基本风压值  "_s);
    QCOMPARE(r[17], u"       Bgz =  1.92"_s);
    QCOMPARE(r[18], u"       Us =  1"_s);
    QCOMPARE(r[19], u"       Uz =  .84"_s);
    QCOMPARE(r[20], u"       W0 =  .8"_s);
    // Worked through: Wk = 1.92 × 1 × 0.84 × 0.8 = 1.29024, and the design load is 1.29024 × 1.05
    // = 1.354752.
    QCOMPARE(r[22], u"       风荷载标准值： 1.29024KN/m^2"_s);
    QCOMPARE(r[23], u"       风荷载设计值： 1.354752KN/m^2"_s);
    QCOMPARE(r[24], QString());
    // QCOMPARE on floats is fuzzy, so the product worked out in double from the float coefficients
    // need only agree with FYWk within that tolerance.
    QCOMPARE(s.FYWk, float(1.0 * double(1.92f) * double(0.84f) * double(0.8f)));
    // The default temperatures of -5 and 45 are stored in the state; the glass step prints them
    // and uses their difference of 50 as △t.
    QCOMPARE(s.FYMinTemp, qint16(-5));
    QCOMPARE(s.FYMaxTemp, qint16(45));
    QCOMPARE(s.FYBuildType, u"一般高层建筑物"_s);
}

void TstFullCheck::basicStepHeightCoefficient()
{
    BasicLoadInput in = basicDefaults();
    // Terrain index 0 with height index 17 gives Uz 3.12; the report prints the height text, not
    // the index, so entry 7 reads >=400m.
    in.terrain = 0;
    in.terrainText = u"A类"_s;
    in.height = 17;
    in.heightText = u">=400"_s;
    FYState s;
    QVERIFY(!RunBasicLoadStep(in, s));
    QCOMPARE(s.FYUz, 3.12f);
    QCOMPARE(s.FYReport[19], u"       Uz =  3.12"_s);
    QCOMPARE(s.FYReport[7], u"   建筑物高度:>=400m"_s);
}

void TstFullCheck::basicStepRefusesLoadsItCannotReport_data()
{
    // focus is held as an int so that the enum value can sit in a data column and be compared with
    // problem->field.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");
    const QString w0 = u"基本风压值必须大于0！"_s;
    // An empty pressure box reads as 0: no load to check against.
    QTest::newRow("empty pressure") << u"w0"_s << QString() << w0 << int(BasicPressure);
    QTest::newRow("zero pressure") << u"w0"_s << u"0"_s << w0 << int(BasicPressure);
    QTest::newRow("pasted negative pressure") << u"w0"_s << u"-0.8"_s << w0 << int(BasicPressure);
    // Text that is no number gets the same "not above 0" message as an empty box or zero.
    QTest::newRow("pressure that is no number") << u"w0"_s << u"abc"_s << w0 << int(BasicPressure);
    // Too large for the computation: said so, not "not above 0".
    QTest::newRow("pressure beyond a single") << u"w0"_s << u"1e39"_s << u"基本风压值超出允许范围！"_s
                                              << int(BasicPressure);
    QTest::newRow("pressure 1e300") << u"w0"_s << u"1e300"_s << u"基本风压值超出允许范围！"_s << int(BasicPressure);
    // 1e300 overflows a float upwards and is called out of range, but -1e300 gets the "not above
    // 0" message: for negative values the sign test decides.
    QTest::newRow("pressure -1e300") << u"w0"_s << u"-1e300"_s << w0 << int(BasicPressure);
    QTest::newRow("zero gust factor") << u"bgz"_s << u"0"_s << u"阵风系数必须大于0！"_s << int(BasicGustFactor);
    QTest::newRow("negative gust factor") << u"bgz"_s << u"-1.92"_s << u"阵风系数必须大于0！"_s << int(BasicGustFactor);
    QTest::newRow("negative shape coefficient") << u"us"_s << u"-1"_s << u"风荷载体型系数必须大于0！"_s
                                                << int(BasicShapeCoefficient);
    QTest::newRow("zero design factor") << u"rate"_s << u"0"_s << u"风荷载设计值系数必须大于0！"_s
                                        << int(BasicDesignFactor);
    QTest::newRow("empty design factor") << u"rate"_s << QString() << u"风荷载设计值系数必须大于0！"_s
                                         << int(BasicDesignFactor);
    // Each above 0, but the wind load or the design load they give is no single number.
    QTest::newRow("wind load past a single") << u"w0,bgz"_s << u"1e30"_s << u"风荷载标准值超出允许范围！"_s
                                             << int(BasicPressure);
    // With 1e20 as both pressure and design factor, Wk = 1e20 × 1.92 × 1 × 0.84 ≈ 1.6e20 still
    // fits a float, but the design load ≈ 1.6e40 is past FLT_MAX (about 3.4e38). In the row
    // before, 1e30 × 1e30 already breaks Wk.
    QTest::newRow("design load past a single") << u"w0,rate"_s << u"1e20"_s << u"风荷载设计值超出允许范围！"_s
                                               << int(BasicDesignFactor);
}

void TstFullCheck::basicStepRefusesLoadsItCannotReport()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(int, focus);
    BasicLoadInput in = basicDefaults();
    // The key column may name several inputs separated by commas, and each gets the same value;
    // this is how the overflow rows set two factors at once.
    const QStringList keys = key.split(u',');
    if (keys.contains(u"w0"_s)) in.basicPressure = value;
    if (keys.contains(u"bgz"_s)) in.gustFactor = value;
    if (keys.contains(u"us"_s)) in.shapeCoefficient = value;
    if (keys.contains(u"rate"_s)) in.designFactor = value;
    FYState s;
    // The value 7 is planted before the call, so the later compare shows that a refusal stores no
    // wind load.
    s.FYWk = 7.0f;
    const auto problem = RunBasicLoadStep(in, s);
    QVERIFY(problem);
    QCOMPARE(problem->message, message);
    QCOMPARE(problem->field, focus);
    // These value refusals are not notices, unlike the empty-list refusals in basicStepRefusals.
    QVERIFY(!problem->notice);
    QCOMPARE(s.FYWk, 7.0f);
    QVERIFY(s.FYReport[1].isEmpty());
}

void TstFullCheck::basicStepRefusals_data()
{
    QTest::addColumn<QStringList>("cleared");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");
    QTest::addColumn<bool>("notice");
    // Rows clear several fields at once to show the order of the checks: with height, building
    // kind and terrain all empty, height is refused first; dropping it from the list moves the
    // focus to building kind, then to terrain. Gust factor is likewise refused before shape
    // coefficient.
    QTest::newRow("height list first") << QStringList{u"height"_s, u"buildingKind"_s, u"terrain"_s} << u"数据不能为空！"_s
                                       << int(BasicHeight) << true;
    QTest::newRow("building kind") << QStringList{u"buildingKind"_s, u"terrain"_s} << u"数据不能为空！"_s
                                   << int(BasicBuildingKind) << true;
    QTest::newRow("terrain") << QStringList{u"terrain"_s} << u"数据不能为空！"_s << int(BasicTerrain) << true;
    QTest::newRow("gust factor before shape") << QStringList{u"gustFactor"_s, u"shapeCoefficient"_s} << u"阵风系数不能为空!"_s
                                              << int(BasicGustFactor) << false;
    QTest::newRow("shape coefficient") << QStringList{u"shapeCoefficient"_s} << u"风荷载体型系数不能为空！"_s
                                       << int(BasicShapeCoefficient) << false;
    QTest::newRow("typed height text") << QStringList{u"typedHeight"_s} << u"数据不能为空！"_s << int(BasicHeight)
                                       << true;
    QTest::newRow("temperature beyond 16 bits") << QStringList{u"hugeTemp"_s} << u"最高温度超出允许范围！"_s
                                                << int(BasicHighestTemperature) << true;
}

void TstFullCheck::basicStepRefusals()
{
    QFETCH(QStringList, cleared);
    QFETCH(QString, message);
    QFETCH(int, focus);
    QFETCH(bool, notice);
    BasicLoadInput in = basicDefaults();
    for (const QString &c : cleared) {
        if (c == u"buildingKind"_s) in.buildingKindText.clear();
        if (c == u"terrain"_s) in.terrainText.clear();
        if (c == u"height"_s) in.heightText.clear();
        if (c == u"gustFactor"_s) in.gustFactor.clear();
        if (c == u"shapeCoefficient"_s) in.shapeCoefficient.clear();
        // A height with text but index -1, as when typed into the box rather than chosen, gets the
        // same empty-data notice as an empty height.
        if (c == u"typedHeight"_s) {
            in.heightText = u"25"_s;
            in.height = -1;
        }
        // 40000 is above 32767, the largest qint16, which is the type of FYMaxTemp.
        if (c == u"hugeTemp"_s) in.highestTemperature = u"40000"_s;
    }
    FYState s;
    s.FYWk = 7.0f;
    const auto problem = RunBasicLoadStep(in, s);
    QVERIFY(problem);
    QCOMPARE(problem->message, message);
    QCOMPARE(problem->field, focus);
    QCOMPARE(problem->notice, notice);
    // Nothing is stored and no line written.
    QCOMPARE(s.FYWk, 7.0f);
    QVERIFY(s.FYReport[1].isEmpty());
    QVERIFY(s.FYGCMC.isEmpty());
}

void TstFullCheck::basicStepRunsAgain()
{
    FYState s = basicState();
    BasicLoadInput in = basicDefaults();
    in.basicPressure = u"0.5"_s;
    in.project = u"C2"_s;
    // The step runs over a state already filled by the C1 run and overwrites the project entry,
    // the pressure entry and FYW0 in place.
    QVERIFY(!RunBasicLoadStep(in, s));
    QCOMPARE(s.FYReport[3], u"工程门窗：C2"_s);
    QCOMPARE(s.FYReport[6], u"   基本风压(W0): .5"_s);
    QCOMPARE(s.FYW0, 0.5f);
}

void TstFullCheck::glassCheckDefaults()
{
    FYState s = basicState();
    const float wk = s.FYWk;
    // A default-constructed GlassCheckInput carries the window defaults the report shows: 5 mm
    // glass of 771 by 888 mm, a 7 mm edge distance and an 855 mm opening width.
    const GlassCheckOutcome out = RunGlassCheck(GlassCheckInput(), wk, s);
    QVERIFY(!out.problem);
    const auto &r = s.FYReport;
    QCOMPARE(r[25], u"2 校核玻璃强度："_s);
    QCOMPARE(r[26], u"   最低温度：-5摄氏度"_s);
    QCOMPARE(r[27], u"   最高温度： 45摄氏度"_s);
    QCOMPARE(r[28], u"   玻璃品种：普通退火玻璃"_s);
    QCOMPARE(r[33], u"   玻璃连缘到边框间的距离：7mm"_s);
    QCOMPARE(r[38], u"   抗风压调整系数： 1"_s);
    QCOMPARE(r[39], QString());
    QCOMPARE(r[41], u"   大面上的强度：28 N/mm^2"_s);
    QCOMPARE(r[47], u"       Amax = (0.2*a*t^1.8)/Wk"_s);
    QCOMPARE(r[53], u"                2.808701"_s);
    QCOMPARE(r[54], QString());
    QCOMPARE(r[55], u"       玻璃面积为: .684648"_s);
    // The same defaults pass the area check but fail the bending stress, since 23.77 is above the
    // 19.5 design strength.
    QCOMPARE(r[56], u"       计算结果:合格"_s);
    QCOMPARE(r[66], u"       W =  1.354752KN/m^2"_s);
    QCOMPARE(r[67], u"       a =  771mm"_s);
    QCOMPARE(r[68], u"       t = 5"_s);
    QCOMPARE(r[69], u"       Q1 =  .123"_s);
    // Design load over 1000 is N/mm^2: the stress of 5 mm glass at 771 mm is about 23.8 N/mm^2.
    QCOMPARE(r[71], u"       最大弯曲应力： 23.7730472797716"_s);
    QCOMPARE(r[72], u"       弯曲强度设计值:19.5 N/mm^2"_s);
    // The verdict lines differ in their colon: full-width after 校核结果 in most checks, but ASCII
    // here and in 计算结果.
    QCOMPARE(r[73], u"       校核结果:不合格"_s);
    QCOMPARE(r[86], u"       △t =  50"_s);
    QCOMPARE(r[87], u"       c =  7"_s);
    QCOMPARE(r[88], u"       d =  3"_s);
    QCOMPARE(r[89], u"       b =  888"_s);
    // A negative temperature stress of about -856 N/mm^2 is reported as passing.
    QCOMPARE(r[91], u"       年温度应力值：-855.891891891892N/mm^2"_s);
    QCOMPARE(r[93], u"       校核结果：合格"_s);
    QCOMPARE(r[107], u"       a =  771"_s);
    QCOMPARE(r[108], u"       D =  781250"_s);
    QCOMPARE(r[110], u"       t =  5mm"_s);
    QCOMPARE(r[113], u"       跨中最大挠度： 2.3899219362578mm"_s);
    QCOMPARE(r[114], u"       校核结果：合格"_s);
    QCOMPARE(r[116], u"   洞口宽度855"_s);
    QCOMPARE(r[134], u"       洞口风荷载：  1100.39717012644"_s);
    // The screw count uses 3.1415926, the value line 125 prints.
    QCOMPARE(r[125], u"       N = wh / (3.1415926 * d^2 / 4 * S)"_s);
    // The total is twice the sum of the width and height counts: 2 × (.1595347 + .1772608) =
    // .6735910.
    QCOMPARE(r[135], u"       总共所需螺钉数: .6735909691439"_s);
    QCOMPARE(r[136], u"       宽度方向所需螺钉数:2 * .159534703218292"_s);
    QCOMPARE(r[137], u"       高度方向所需螺钉数:2 * .177260781353658"_s);
    QCOMPARE(r[156], u"    增强型钢立框截面惯性矩(IZ):1.47653e+07 mm^4"_s);
    QCOMPARE(r[159], u"   洞口宽度：855mm,"_s);
    QCOMPARE(r[167], u"       wd =  1.354752"_s);
    QCOMPARE(r[168], u"       qb =  1.28701423406601N/mm"_s);
    QCOMPARE(r[173], u"       qh =  1.158313N/mm"_s);
    QCOMPARE(r[176], u"       Mzb =  117604.947557263N*mm"_s);
    QCOMPARE(r[180], u"       Mzh =  130672.162473202N*mm"_s);
    QCOMPARE(r[187], u"       Qb =  550.198585063219N"_s);
    // Qb and Qh differ only after the eighth significant digit.
    QCOMPARE(r[188], u"       Qh =  550.198578834534N"_s);
    QCOMPARE(r[196], u"       横框正应力: 5.09112327087719 N/mm^2"_s);
    QCOMPARE(r[198], u"       校核结果：合格"_s);
    QCOMPARE(r[200], u"       立框正应力： .851287219002028 N/mm^2"_s);
    QCOMPARE(r[211], u"       横框剪应力： .898283404184847N/mm^2"_s);
    QCOMPARE(r[215], u"       立框剪应力： .245301974525931N/mm^2"_s);
    QCOMPARE(r[217], u"       校核结果：合格"_s);
    // Entry 218 stays empty, so the report ends at entry 217, as reportText expects.
    QVERIFY(r[218].isEmpty());
    // After a check FYWk holds the design load.
    QCOMPARE(s.FYWk, out.values.w);
    // The factor 1.05 is the default design factor: 1.29024 × 1.05 = 1.354752, the W printed at
    // entry 66.
    QCOMPARE(out.values.w, float(double(1.05f) * double(wk)));
}

void TstFullCheck::glassCheckRepeats()
{
    FYState s = basicState();
    const float wk = s.FYWk;
    // Both runs pass the original wk, not the design load the first run left in FYWk, so they see
    // the same load and must write identical reports.
    QVERIFY(!RunGlassCheck(GlassCheckInput(), wk, s).problem);
    const auto first = s.FYReport;
    QVERIFY(!RunGlassCheck(GlassCheckInput(), wk, s).problem);
    QCOMPARE(s.FYReport, first);
}

void TstFullCheck::glassCheckLimits_data()
{
    QTest::addColumn<float>("wk");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("verdict");
    // Each row makes one checked value land exactly on its limit.
    QTest::newRow("area equal to Amax fails") << 0.8f << QStringList{u"t=1"_s, u"w=500"_s, u"l=500"_s} << 56
                                              << u"       计算结果:不合格"_s;
    QTest::newRow("bending stress equal to 19.5 passes")
        << 26000.0f << QStringList{u"t=1"_s, u"w=1"_s, u"l=1"_s, u"ratio=0"_s} << 73 << u"       校核结果:合格"_s;
    QTest::newRow("temperature stress equal to 19.5 passes")
        << 1.0f << QStringList{u"c=0.6875"_s, u"w=1"_s, u"l=6000"_s} << 93 << u"       校核结果：合格"_s;
    // Unlike the glass limits, which pass on equality, the transom limits of 215 for bending and
    // 125 for shear fail on equality.
    QTest::newRow("transom bending equal to 215 fails")
        << 39732000.0f << QStringList{u"b=1"_s, u"h=1000"_s} << 198 << u"       校核结果：不合格"_s;
    QTest::newRow("transom shear equal to 125 fails")
        << 245000.0f << QStringList{u"b=1"_s, u"h=1000"_s, u"ts=24"_s} << 213 << u"       校核结果：不合格"_s;
}

void TstFullCheck::glassCheckLimits()
{
    QFETCH(float, wk);
    QFETCH(QStringList, fields);
    QFETCH(int, line);
    QFETCH(QString, verdict);
    GlassCheckInput in;
    for (const QString &f : fields) {
        // section(u'=', 1) keeps everything after the first '=', so only the key is cut at the
        // first one.
        const QString key = f.section(u'=', 0, 0), value = f.section(u'=', 1);
        setGlassField(in, key, value);
    }
    // loadState rather than basicState, so that only wk and the listed fields move the checked
    // value onto its limit.
    FYState s = loadState(wk);
    const GlassCheckOutcome out = RunGlassCheck(in, wk, s);
    QVERIFY(!out.problem);
    QCOMPARE(s.FYReport[line], verdict);
}

void TstFullCheck::temperedGlass_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("strength");
    QTest::addColumn<double>("fb");
    QTest::newRow("tempered") << 2 << u"   大面上的强度：84 N/mm^2"_s << 84.0;
    // Half-tempered glass is given the same 28 strength and 19.5 bending design value as annealed
    // glass; only the tempered position gets 84 for both.
    QTest::newRow("half-tempered") << 1 << u"   大面上的强度：28 N/mm^2"_s << 19.5;
}

void TstFullCheck::temperedGlass()
{
    QFETCH(int, position);
    QFETCH(QString, strength);
    QFETCH(double, fb);
    GlassCheckInput in;
    in.variety = position;
    // The text is taken from glassVarietyItems at the same position, so the index and the text
    // agree.
    in.varietyText = glassVarietyItems().at(position);
    FYState s = basicState();
    const GlassCheckOutcome out = RunGlassCheck(in, s.FYWk, s);
    QCOMPARE(s.FYReport[41], strength);
    QCOMPARE(out.values.fb, fb);
    // The factor a is looked up with GetGlassFactor01 at the same position as the variety.
    QCOMPARE(out.values.a, GetGlassFactor01(position));
}

void TstFullCheck::equalSides()
{
    GlassCheckInput in;
    in.glassWidth = u"800"_s;
    in.glassLength = u"800"_s;
    FYState s = basicState();
    const GlassCheckOutcome out = RunGlassCheck(in, s.FYWk, s);
    QCOMPARE(out.values.shortSide, 800.0f);
    QCOMPARE(out.values.longSide, 800.0f);
    // The short side is printed as a (771 with the defaults) and the long side as b (888), so
    // equal sides print 800 in both places.
    QCOMPARE(s.FYReport[67], u"       a =  800mm"_s);
    QCOMPARE(s.FYReport[89], u"       b =  800"_s);
}

void TstFullCheck::typedVariety()
{
    // A variety outside the list has no factor: Amax is 0 and the area check fails.
    GlassCheckInput in;
    // Index -1 with text stands for a variety typed into the box rather than chosen from the list.
    in.variety = -1;
    in.varietyText = u"彩色玻璃"_s;
    FYState s = basicState();
    const GlassCheckOutcome out = RunGlassCheck(in, s.FYWk, s);
    QVERIFY(!out.problem);
    QCOMPARE(s.FYReport[38], u"   抗风压调整系数： 0"_s);
    QCOMPARE(s.FYReport[56], u"       计算结果:不合格"_s);
}

void TstFullCheck::glassCheckRefusals_data()
{
    QTest::addColumn<float>("wk");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("focus");
    QTest::addColumn<QString>("message");
    // No field is set (the key is empty) and wk is 0; the refusal names no field, so the focus is
    // GlassNone.
    QTest::newRow("zero wind load") << 0.0f << QString() << QString() << int(GlassNone)
                                    << u"风荷载标准值为0，无法校核！请返回上一步检查基本风压值、阵风系数和风荷载体型系数。"_s;
    QTest::newRow("empty glass thickness") << 1.0f << u"t"_s << QString() << int(GlassThickness) << u"玻璃厚度必须大于0！"_s;
    QTest::newRow("zero glass length") << 1.0f << u"l"_s << u"0"_s << int(GlassLength) << u"玻璃长度必须大于0！"_s;
    QTest::newRow("empty opening width") << 1.0f << u"b"_s << QString() << int(GlassOpeningWidth) << u"洞口宽度必须大于0！"_s;
    QTest::newRow("negative opening height") << 1.0f << u"h"_s << u"-950"_s << int(GlassOpeningHeight)
                                             << u"洞口高度必须大于0！"_s;
    QTest::newRow("zero steel thickness") << 1.0f << u"ts"_s << u"0"_s << int(GlassSteelThickness) << u"型钢厚度必须大于0！"_s;
    QTest::newRow("empty screw diameter") << 1.0f << u"d"_s << QString() << int(GlassScrewDiameter) << u"螺钉小径必须大于0！"_s;
    // Without a coefficient the bending stress would be 0 and pass.
    QTest::newRow("typed ratio") << 1.0f << u"ratio"_s << u"-1"_s << int(GlassBendingRatio) << u"请从列表中选择弯曲系数！"_s;
    // 15 is refused, while the full report test runs with ratio 14 and no refusal.
    QTest::newRow("ratio past the list") << 1.0f << u"ratio"_s << u"15"_s << int(GlassBendingRatio)
                                         << u"请从列表中选择弯曲系数！"_s;
    // 1e39 is past float range and gets an out of range message, not "must be above 0".
    QTest::newRow("glass length 1e39") << 1.0f << u"l"_s << u"1e39"_s << int(GlassLength) << u"玻璃长度超出允许范围！"_s;
    // An edge distance may be 0, not below it.
    QTest::newRow("pasted negative edge distance") << 1.0f << u"c"_s << u"-1"_s << int(GlassEdgeDistance)
                                                   << u"玻璃边缘到连框间的距离不能小于0！"_s;
    // Even -0.001 is refused; it is not rounded to 0.
    QTest::newRow("edge distance just below 0") << 1.0f << u"c"_s << u"-0.001"_s << int(GlassEdgeDistance)
                                                << u"玻璃边缘到连框间的距离不能小于0！"_s;
    // The temperature stress of an edge distance beyond any glass is no number.
    QTest::newRow("result past the range") << 1.0f << u"c"_s << u"1e308"_s << int(GlassNone)
                                           << u"计算结果超出允许范围，请检查输入数据！"_s;
}

void TstFullCheck::glassCheckRefusals()
{
    QFETCH(float, wk);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(int, focus);
    QFETCH(QString, message);
    GlassCheckInput in;
    setGlassField(in, key, value);
    FYState s = loadState(wk);
    // FYWk is set to 3 so that it differs from the wk passed in; it must still be 3 after the
    // refusal.
    s.FYWk = 3.0f;
    const GlassCheckOutcome out = RunGlassCheck(in, wk, s);
    QVERIFY(out.problem);
    QCOMPARE(out.problem->message, message);
    QCOMPARE(out.problem->field, focus);
    // Every glass refusal here is a notice, unlike the value refusals of the basic step.
    QVERIFY(out.problem->notice);
    QCOMPARE(s.FYWk, 3.0f);
    // Entry 25 opens the glass part; its staying empty shows that no glass line was written.
    QVERIFY(s.FYReport[25].isEmpty());
}

void TstFullCheck::edgeDistanceOfZeroIsChecked()
{
    GlassCheckInput in;
    in.edgeDistance = u"0"_s;
    FYState s = loadState(1.0f);
    // 0 lies on the boundary between the refused -0.001 and the accepted values; QVERIFY2 prints
    // the refusal message if one comes back.
    const GlassCheckOutcome out = RunGlassCheck(in, 1.0f, s);
    QVERIFY2(!out.problem, out.problem ? qPrintable(out.problem->message) : "");
    QCOMPARE(out.values.c, 0.0);
}

void TstFullCheck::sideRatio_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("ratio");
    // 771 / 888 = 0.8682432 to seven digits, printed with a leading space and no leading zero;
    // either order gives it, so the shorter side is divided by the longer.
    QTest::newRow("width shorter") << u"771"_s << u"888"_s << u" .8682432"_s;
    QTest::newRow("length shorter") << u"888"_s << u"771"_s << u" .8682432"_s;
    QTest::newRow("square") << u"500"_s << u"500"_s << u" 1"_s;
    QTest::newRow("one empty") << u""_s << u"888"_s << QString();
    // A side of 0 paired with "abc" gives no ratio, and neither does an empty side.
    QTest::newRow("larger zero") << u"0"_s << u"abc"_s << QString();
}

void TstFullCheck::sideRatio()
{
    QFETCH(QString, width);
    QFETCH(QString, length);
    QFETCH(QString, ratio);
    const std::optional<QString> r = sideRatioText(width, length);
    QCOMPARE(r.value_or(QString()), ratio);
    // has_value must match a non-empty expected text, so an empty expected string stands for no
    // value, not an empty one.
    QCOMPARE(r.has_value(), !ratio.isEmpty());
}

void TstFullCheck::reportText()
{
    FYState s = basicState();
    QVERIFY(!RunGlassCheck(GlassCheckInput(), s.FYWk, s).problem);
    const QString text = fullReportText(s);
    // The report joins the entries from index 1 with CR LF; entry 2 is empty, hence two line ends
    // before the project line.
    QVERIFY(text.startsWith(s.FYReport[1] + u"\r\n\r\n工程门窗：C1\r\n"_s));
    // Entry 10's own CR LF appears here as an extra line end before the formula.
    QVERIFY(text.contains(u"   计算公式:\r\n\r\n       WK = Bgz * Us * Uz * W0\r\n"_s));
    // The text ends with entry 217 and a single CR LF, so nothing after that entry is written.
    QVERIFY(text.endsWith(s.FYReport[217] + u"\r\n"_s));
    QCOMPARE(text.count(u"\r\n"_s), 218); // 217 line ends and the one inside line 10
}

// QTEST_APPLESS_MAIN generates a main that creates no application object, so the code under test
// must not need one.
QTEST_APPLESS_MAIN(TstFullCheck)
#include "tst_fullcheck.moc"
