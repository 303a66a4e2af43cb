// The one-window check: required fields, refusals, the wind load, the allowed glass area, the sash
// deflection of all six window types and the report text.
#include "windcheck/coefficients.h"
#include "windcheck/simplecheck.h"
#include "windinputs.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace windcheck;

namespace {

// Maps the short names used in the data tables to members of SimpleWindInput and returns the
// address of the named member inside the caller's `in`, so a row can clear or overwrite a box by
// naming it; the name must be one of the ten keys, and the pointer is only good while `in` lives.
QString *field(SimpleWindInput &in, const QString &name)
{
    static const QHash<QString, QString SimpleWindInput::*> fields = {
        {u"shape"_s, &SimpleWindInput::shapeCoefficient}, {u"pressure"_s, &SimpleWindInput::basicPressure},
        {u"thickness"_s, &SimpleWindInput::glassThickness}, {u"glassW"_s, &SimpleWindInput::glassWidth},
        {u"glassH"_s, &SimpleWindInput::glassHeight},      {u"sashW"_s, &SimpleWindInput::sashWidth},
        {u"sashH"_s, &SimpleWindInput::sashHeight},        {u"transomW"_s, &SimpleWindInput::transomWidth},
        {u"transomH"_s, &SimpleWindInput::transomHeight},  {u"inertia"_s, &SimpleWindInput::inertia},
    };
    return &(in.*fields.value(name));
}

// Report lines are joined by CR LF, so a text that ends in CR LF splits into a list whose last
// element is empty; reportLayout counts on that.
QStringList lines(const QString &text) { return text.split(u"\r\n"_s); }

} // namespace

// Each data slot fills the rows that the test slot of the same name fetches with QFETCH; the
// report checks all go through MakeWindReport on an input built by windtest::simpleInput.
class TstSimpleCheck : public QObject
{
    Q_OBJECT
private slots:
    void requiredFields_data();
    void requiredFields();
    void refusals_data();
    void refusals();
    void fieldsNotAboveZero_data();
    void fieldsNotAboveZero();
    void windLoad_data();
    void windLoad();
    void glassArea_data();
    void glassArea();
    void glassAreaEqualPasses();
    void deflection_data();
    void deflection();
    // Unlike the glass area, where a value equal to the limit passes, a deflection equal to its
    // limit must fail.
    void deflectionEqualToLimitFails();
    void sizesOutsideTheTypesShapeAreRefused_data();
    void sizesOutsideTheTypesShapeAreRefused();
    void basicDataNumbering();
    void reportLayout();
};

// An empty message means no problem is expected, and the focus column then holds
// SimpleField::None.
void TstSimpleCheck::requiredFields_data()
{
    QTest::addColumn<int>("windowType");
    QTest::addColumn<QStringList>("cleared");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");
    const QStringList all = {u"shape"_s, u"pressure"_s, u"thickness"_s, u"glassW"_s, u"glassH"_s, u"sashW"_s,
                             u"sashH"_s, u"transomW"_s, u"transomH"_s, u"inertia"_s};
    // Clearing all ten boxes and still getting the shape coefficient's message shows that the
    // check stops at the first empty box in a fixed order; the pressure row clears inertia too, so
    // pressure is checked before inertia.
    QTest::newRow("shape coefficient before all others") << 0 << all << u"风荷载体型系数不能为空!"_s
                                                         << int(SimpleField::ShapeCoefficient);
    QTest::newRow("pressure") << 0 << QStringList{u"pressure"_s, u"inertia"_s} << u"风压值不能为空!"_s
                              << int(SimpleField::BasicPressure);
    QTest::newRow("thickness") << 0 << QStringList{u"thickness"_s} << u"玻离厚度不能为空！"_s
                               << int(SimpleField::GlassThickness);
    QTest::newRow("glass height") << 0 << QStringList{u"glassH"_s} << u"玻璃高度不能为空！"_s
                                  << int(SimpleField::GlassHeight);
    QTest::newRow("sash width") << 0 << QStringList{u"sashW"_s} << u"扇宽度不能为空!"_s << int(SimpleField::SashWidth);
    // Window type 1 reads the transom boxes, and with both cleared the width is the one reported,
    // so width comes before height.
    QTest::newRow("transom width with transom") << 1 << QStringList{u"transomW"_s, u"transomH"_s}
                                                << u"亮子宽度不能为空!"_s << int(SimpleField::TransomWidth);
    QTest::newRow("transom height with transom") << 2 << QStringList{u"transomH"_s} << u"亮子高度不能为空!"_s
                                                 << int(SimpleField::TransomHeight);
    // Type 3 does not read the transom boxes, so leaving them empty is no problem and the report
    // is built.
    QTest::newRow("no transom: transom boxes not required") << 3 << QStringList{u"transomW"_s, u"transomH"_s}
                                                            << QString() << int(SimpleField::None);
    QTest::newRow("inertia") << 5 << QStringList{u"inertia"_s} << u"型钢惯性矩不能为空!"_s << int(SimpleField::Inertia);
}

// Checks that CheckWindInput and MakeWindReport agree: a problem from the first means the report
// is not ok and has no text, and no problem means an ok report with text.
void TstSimpleCheck::requiredFields()
{
    QFETCH(int, windowType);
    QFETCH(QStringList, cleared);
    QFETCH(QString, message);
    QFETCH(int, focus);
    SimpleWindInput in = windtest::simpleInput(windowType);
    for (const QString &name : cleared)
        field(in, name)->clear();
    const std::optional<InputProblem> problem = CheckWindInput(in);
    QCOMPARE(problem.has_value(), !message.isEmpty());
    if (problem) {
        QCOMPARE(problem->message, message);
        QCOMPARE(int(problem->field), focus);
    }
    const SimpleWindReport report = MakeWindReport(in);
    QCOMPARE(report.ok, message.isEmpty());
    QCOMPARE(report.text.isEmpty(), !message.isEmpty());
}

// Each row puts one bad text into a box of the default input; the expected messages are the
// invalid-number and out-of-range ones, not the empty-box ones.
void TstSimpleCheck::refusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");
    QTest::newRow("lone point in glass width") << u"glassW"_s << u"."_s << u"玻璃宽度不是有效的数字！"_s
                                               << int(SimpleField::GlassWidth);
    QTest::newRow("blank shape coefficient") << u"shape"_s << u"  "_s << u"风荷载体型系数不是有效的数字！"_s
                                             << int(SimpleField::ShapeCoefficient);
    QTest::newRow("two points in pressure") << u"pressure"_s << u"0.8.1"_s << u"基本风压值不是有效的数字！"_s
                                            << int(SimpleField::BasicPressure);
    QTest::newRow("sash beyond 16 bits") << u"sashH"_s << u"40000"_s << u"扇高度超出允许范围！"_s
                                         << int(SimpleField::SashHeight);
    // 32767.5 is refused even though its whole part, 32767, fits in 16 signed bits.
    QTest::newRow("glass beyond 16 bits") << u"glassH"_s << u"32767.5"_s << u"玻璃高度超出允许范围！"_s
                                          << int(SimpleField::GlassHeight);
}

// Only MakeWindReport is called here, so the refusal must be carried in report.problem, with an
// empty text.
void TstSimpleCheck::refusals()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(int, focus);
    SimpleWindInput in = windtest::simpleInput();
    *field(in, name) = value;
    const SimpleWindReport report = MakeWindReport(in);
    QVERIFY(!report.ok);
    QVERIFY(report.text.isEmpty());
    QCOMPARE(report.problem.message, message);
    QCOMPARE(int(report.problem.field), focus);
}

void TstSimpleCheck::fieldsNotAboveZero_data()
{
    QTest::addColumn<int>("windowType");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");
    // name is the key passed to field(), caption is the start of the expected message, and field
    // is the expected focus.
    struct Field
    {
        const char *name;
        const char16_t *caption;
        SimpleField field;
    };
    const Field fields[] = {
        {"shape", u"风荷载体型系数", SimpleField::ShapeCoefficient}, {"pressure", u"基本风压值", SimpleField::BasicPressure},
        {"thickness", u"玻璃厚度", SimpleField::GlassThickness},      {"glassW", u"玻璃宽度", SimpleField::GlassWidth},
        {"glassH", u"玻璃高度", SimpleField::GlassHeight},            {"sashW", u"扇宽度", SimpleField::SashWidth},
        {"sashH", u"扇高度", SimpleField::SashHeight},                {"transomW", u"亮子宽度", SimpleField::TransomWidth},
        {"transomH", u"亮子高度", SimpleField::TransomHeight},        {"inertia", u"型钢惯性矩", SimpleField::Inertia},
    };
    // Pasted past the key filters: a minus sign, a zero. Type 1 has the transom boxes.
    for (const Field &f : fields) {
        // Every one of the ten boxes gets the same message pattern, its caption followed by the
        // must-be-greater-than-zero text, and three bad values each, for thirty rows such as
        // "glassW -0.1".
        const QString message = QString::fromUtf16(f.caption) + u"必须大于0！"_s;
        for (const QString &value : {u"-5"_s, u"0"_s, u"-0.1"_s})
            QTest::addRow("%s %s", f.name, qPrintable(value))
                << 1 << QString::fromLatin1(f.name) << value << message << int(f.field);
    }
    // The glass sizes are read as whole millimetres: 0.4 is a glass of no width.
    QTest::newRow("glass width rounding to 0") << 1 << u"glassW"_s << u"0.4"_s << u"玻璃宽度必须大于0！"_s
                                               << int(SimpleField::GlassWidth);
    // So are the sash sizes and the transom height where the window type rounds them; a type that
    // takes them as typed takes 0.4.
    QTest::newRow("sash width rounding to 0, two-sash") << 0 << u"sashW"_s << u"0.4"_s << u"扇宽度必须大于0！"_s
                                                        << int(SimpleField::SashWidth);
    QTest::newRow("sash height rounding to 0, two-sash") << 0 << u"sashH"_s << u"0.4"_s << u"扇高度必须大于0！"_s
                                                         << int(SimpleField::SashHeight);
    QTest::newRow("sash width rounding to 0, transom and mullion")
        << 2 << u"sashW"_s << u"0.4"_s << u"扇宽度必须大于0！"_s << int(SimpleField::SashWidth);
    QTest::newRow("transom height rounding to 0, two-sash with transom")
        << 1 << u"transomH"_s << u"0.4"_s << u"亮子高度必须大于0！"_s << int(SimpleField::TransomHeight);
    // Type 3 takes the sash width as typed, so 0.4 is above zero and the report is built.
    QTest::newRow("sash width below 1, three-sash") << 3 << u"sashW"_s << u"0.4"_s << QString() << int(SimpleField::None);
    QTest::newRow("transom height below 1, three-sash with transom")
        << 4 << u"transomH"_s << u"0.4"_s << QString() << int(SimpleField::None);
    // Boxes the window type disables are not read.
    QTest::newRow("negative transom of a type without one") << 0 << u"transomH"_s << u"-500"_s << QString()
                                                            << int(SimpleField::None);
}

// report.problem is compared even on success, so an ok report must carry an empty message and
// SimpleField::None as its focus.
void TstSimpleCheck::fieldsNotAboveZero()
{
    QFETCH(int, windowType);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(int, focus);
    SimpleWindInput in = windtest::simpleInput(windowType);
    *field(in, name) = value;
    const SimpleWindReport report = MakeWindReport(in);
    QCOMPARE(report.ok, message.isEmpty());
    QCOMPARE(report.problem.message, message);
    QCOMPARE(int(report.problem.field), focus);
    // Only a refusal is checked for empty text; a passing row's text is not looked at here.
    if (!report.ok)
        QVERIFY(report.text.isEmpty());
}

// Worked through with the default input: 1.69 * 1.3 * 1.17 * 0.8 = 2.056392 for an ordinary
// building, and the high-rise kind multiplies by 110% to 2.2620312, printed as 2.262031.
void TstSimpleCheck::windLoad_data()
{
    QTest::addColumn<int>("building");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("result");
    QTest::newRow("ordinary") << 0 << u"\t\t计算公式：Wk = Bgz * us * uz * Wo"_s << u"\t\t计算结果：Wk = 2.056392千牛/平方米"_s;
    QTest::newRow("high-rise") << 1 << u"\t\t计算公式：Wk = Bgz * us * uz * Wo * 110%"_s
                               << u"\t\t计算结果：Wk = 2.262031千牛/平方米"_s;
}

void TstSimpleCheck::windLoad()
{
    QFETCH(int, building);
    QFETCH(QString, formula);
    QFETCH(QString, result);
    SimpleWindInput in = windtest::simpleInput();
    in.buildingKind = building;
    // Kind and its text are set together from buildingKindItems() at the same index, so the
    // report's label and the factor it applies match.
    in.buildingKindText = buildingKindItems().at(building);
    const SimpleWindReport report = MakeWindReport(in);
    QVERIFY(report.ok);
    const QStringList l = lines(report.text);
    QVERIFY(l.contains(formula));
    QVERIFY(l.contains(result));
    // The four factor lines are the same for both kinds; only the formula and the result change.
    QVERIFY(l.contains(u"\t\t阵风系数：        Bgz = 1.69"_s));
    QVERIFY(l.contains(u"\t\t风压高度变化系数：Uz = 1.17"_s));
    QVERIFY(l.contains(u"\t\t风荷载体型系数：  Us = 1.3"_s));
    QVERIFY(l.contains(u"\t\t基本风压值：      Wo = 0.8千牛/平方米"_s));
}

// Thicknesses up to 6 mm use the t^1.8 formula and 7 mm switches to t^1.6. With a = 1 and Wk
// 2.056392, 5 mm gives 0.2 * 5^1.8 / 2.056392, about 1.7623 square metres.
void TstSimpleCheck::glassArea_data()
{
    QTest::addColumn<QString>("thickness");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("amax");
    QTest::newRow("5 mm") << u"5"_s << u"计算公式：Amax = (0.2 * at^1.8) / Wk"_s << u"1.76226050223342"_s;
    QTest::newRow("6 mm still t^1.8") << u"6"_s << u"计算公式：Amax = (0.2 * at^1.8) / Wk"_s << u"2.44678804754885"_s;
    QTest::newRow("7 mm t^1.6") << u"7"_s << u"计算公式：Amax = (a * (0.2 * t^1.6 + 0.8)) / Wk"_s
                                << u"2.5772004107515"_s;
    // 5.5 is computed as 6 mm, so Amax matches the 6 mm row, while the thickness line still shows
    // the 5.5 as typed.
    QTest::newRow("5.5 rounds to even 6") << u"5.5"_s << u"计算公式：Amax = (0.2 * at^1.8) / Wk"_s
                                          << u"2.44678804754885"_s;
}

void TstSimpleCheck::glassArea()
{
    QFETCH(QString, thickness);
    QFETCH(QString, formula);
    QFETCH(QString, amax);
    SimpleWindInput in = windtest::simpleInput();
    in.glassThickness = thickness;
    const SimpleWindReport report = MakeWindReport(in);
    QVERIFY(report.ok);
    const QStringList l = lines(report.text);
    QVERIFY(l.contains(u"\t\t"_s + formula));
    QVERIFY(l.contains(u"\t\t计算结果：Amax = "_s + amax + u"平方米"_s));
    // The glass area and the pass line do not depend on thickness, since every row leaves the
    // glass size at the default.
    QVERIFY(l.contains(u"\t\t玻璃面积：0.684648平方米"_s));
    QVERIFY(l.contains(u"\t\t校核结论：合格"_s));
    QVERIFY(l.contains(u"\t\tt : 玻璃厚度，t = "_s + thickness + u"mm"_s));
}

void TstSimpleCheck::glassAreaEqualPasses()
{
    SimpleWindInput in = windtest::simpleInput();
    in.terrain = 1; // B at 5 m: Uz 1
    in.terrainText = u"B类"_s;
    in.shapeCoefficient = u"1"_s;
    in.basicPressure = u"0.265957445"_s; // with Bgz 1.88 Wk is exactly 0.5
    in.glassThickness = u"1"_s;
    in.glassWidth = u"400"_s;
    in.glassHeight = u"1000"_s;
    // With t = 1 and a = 1, Amax = 0.2 / 0.5 = 0.4 square metres, the same as the 400 by 1000 mm
    // glass, so the limit is met exactly and must still pass.
    const SimpleWindReport report = MakeWindReport(in);
    QVERIFY(report.ok);
    // QCOMPARE on floats is a fuzzy compare, so "exactly" here means equal within float precision.
    QCOMPARE(report.values.wk, 0.5f);
    QCOMPARE(report.values.amax, report.values.glassArea);
    QVERIFY(report.values.glassOk);
    QVERIFY(lines(report.text).contains(u"\t\t校核结论：合格"_s));

    // One more millimetre of width makes the glass 0.401 square metres, above Amax, and the same
    // input must now fail.
    in.glassWidth = u"401"_s;
    const SimpleWindReport larger = MakeWindReport(in);
    QVERIFY(lines(larger.text).contains(u"\t\t校核结论：不合格"_s));
}

// Types 0 and 3 share the first area formula, 1 and 4 the second, and 2 and 5 the third. The
// allowed deflection is L / 180, with L 1400 for the types without a transom and 1200 for the
// others.
void TstSimpleCheck::deflection_data()
{
    QTest::addColumn<int>("windowType");
    QTest::addColumn<QString>("sashWidth");
    QTest::addColumn<QString>("fmax");
    QTest::addColumn<QString>("allowed");
    QTest::addColumn<QString>("areaLine");
    const QString a0 = u"A  : 构件受荷面积 = ((h - b + h) * b / 2) / 2"_s;
    const QString a14 = u"A1 : 构件受荷面积1 = ((4 * b - Lh) * Lh / 2) / 2"_s;
    const QString a25 = u"A1 : 构件受荷面积1 = (2 * b - Lh) * Lh / 2"_s;
    // Loads in kN/m^2 x mm^2 with I in cm^4: the quotient over 10^7 is the deflection in mm.
    QTest::newRow("two-sash") << 0 << u"600"_s << u"13.25832"_s << u"7.77777777777778"_s << a0;
    // 600.5 is rounded half to even to 600, so the result matches the 600 row.
    QTest::newRow("two-sash rounds b to even") << 0 << u"600.5"_s << u"13.25832"_s << u"7.77777777777778"_s << a0;
    QTest::newRow("three-sash") << 3 << u"600"_s << u"13.25832"_s << u"7.77777777777778"_s << a0;
    QTest::newRow("two-sash with transom") << 1 << u"600"_s << u"10.86669"_s << u"6.66666666666667"_s << a14;
    QTest::newRow("three-sash with transom") << 4 << u"600"_s << u"10.86669"_s << u"6.66666666666667"_s << a14;
    QTest::newRow("two-sash transom mullion") << 2 << u"600"_s << u"9.28539"_s << u"6.66666666666667"_s << a25;
    QTest::newRow("three-sash transom mullion") << 5 << u"600"_s << u"9.28539"_s << u"6.66666666666667"_s << a25;
}

// Only the sash width is changed; every row's deflection is above its limit, so each expects the
// failing verdict, and the inertia line must show the default 1.045.
void TstSimpleCheck::deflection()
{
    QFETCH(int, windowType);
    QFETCH(QString, sashWidth);
    QFETCH(QString, fmax);
    QFETCH(QString, allowed);
    QFETCH(QString, areaLine);
    SimpleWindInput in = windtest::simpleInput(windowType);
    in.sashWidth = sashWidth;
    const SimpleWindReport report = MakeWindReport(in);
    // On failure the refusal message is printed, which tells which box the window type objected
    // to.
    QVERIFY2(report.ok, qPrintable(report.problem.message));
    const QStringList l = lines(report.text);
    QVERIFY(l.contains(u"\t\tFmax = "_s + fmax + u"mm"_s));
    QVERIFY(l.contains(u"\t\t受荷构件允许挠度：(L / 180) = "_s + allowed + u"mm"_s));
    QVERIFY(l.contains(u"\t\t"_s + areaLine));
    QVERIFY(l.contains(u"\t\t校核结果：不合格"_s));
    QVERIFY(l.contains(u"\t\tI  : 型钢惯性矩1.045厘米4次方"_s));
}

void TstSimpleCheck::deflectionEqualToLimitFails()
{
    SimpleWindInput in = windtest::simpleInput();
    in.inertia = u"1.78134954"_s; // Fmax of the 600 x 1400 sash lands on 1400 / 180 as a single
    const SimpleWindReport report = MakeWindReport(in);
    QVERIFY(report.ok);
    // Fmax falls as 1 / I: 13.25832 * 1.045 / 1.78134954 is about 7.7778, the 1400 / 180 limit.
    // allowedDeflection is cast to float so both sides compare at float precision.
    QCOMPARE(report.values.fmax, float(report.values.allowedDeflection));
    QVERIFY(!report.values.memberOk);
    QVERIFY(lines(report.text).contains(u"\t\t校核结果：不合格"_s));

    in.inertia = u"1.79"_s;
    // A slightly larger inertia lowers Fmax just under the limit, and the member passes.
    QVERIFY(MakeWindReport(in).values.memberOk);
}

// Each limit is where an area formula reaches zero. For type 0, 2h - b with h 600 is zero at b
// 1200. The transom-mullion formula 2b - Lh with b 750 is zero at 1500, and the transom formula 4b
// - Lh is zero at 3000.
void TstSimpleCheck::sizesOutsideTheTypesShapeAreRefused_data()
{
    QTest::addColumn<int>("windowType");
    QTest::addColumn<QString>("sashW");
    QTest::addColumn<QString>("sashH");
    QTest::addColumn<QString>("transomH");
    QTest::addColumn<QString>("message"); // empty: checked
    QTest::addColumn<int>("focus");
    const QString twiceHeight = u"扇宽度必须小于扇高度的2倍！"_s;
    const QString transom2 = u"亮子高度必须小于扇宽度的2倍！"_s;
    const QString transom4 = u"亮子高度必须小于扇宽度的4倍！"_s;
    const int sashW = int(SimpleField::SashWidth), transomH = int(SimpleField::TransomHeight);
    // The loaded area's formula goes negative past these shapes: a negative deflection "passed".
    QTest::newRow("two-sash 1300 x 600") << 0 << u"1300"_s << u"600"_s << QString() << twiceHeight << sashW;
    QTest::newRow("two-sash exactly twice: no area") << 0 << u"1200"_s << u"600"_s << QString() << twiceHeight << sashW;
    QTest::newRow("two-sash just inside") << 0 << u"1199"_s << u"600"_s << QString() << QString() << 0;
    QTest::newRow("three-sash 1300 x 600") << 3 << u"1300"_s << u"600"_s << QString() << twiceHeight << sashW;
    QTest::newRow("transom mullion Lh 3000, b 750") << 2 << u"750"_s << u"1400"_s << u"3000"_s << transom2 << transomH;
    QTest::newRow("three-sash transom mullion") << 5 << u"750"_s << u"1400"_s << u"3000"_s << transom2 << transomH;
    QTest::newRow("transom mullion just inside") << 2 << u"750"_s << u"1400"_s << u"1499"_s << QString() << 0;
    QTest::newRow("two-sash transom Lh past 4b") << 1 << u"750"_s << u"1400"_s << u"3001"_s << transom4 << transomH;
    QTest::newRow("three-sash transom Lh past 4b") << 4 << u"750"_s << u"1400"_s << u"3001"_s << transom4 << transomH;
    QTest::newRow("two-sash transom Lh inside 4b") << 1 << u"750"_s << u"1400"_s << u"2999"_s << QString() << 0;
}

// The transom height is only overwritten when the row gives one; otherwise the default input's
// value is kept.
void TstSimpleCheck::sizesOutsideTheTypesShapeAreRefused()
{
    QFETCH(int, windowType);
    QFETCH(QString, sashW);
    QFETCH(QString, sashH);
    QFETCH(QString, transomH);
    QFETCH(QString, message);
    QFETCH(int, focus);
    SimpleWindInput in = windtest::simpleInput(windowType);
    in.sashWidth = sashW;
    in.sashHeight = sashH;
    if (!transomH.isEmpty())
        in.transomHeight = transomH;
    const SimpleWindReport report = MakeWindReport(in);
    QCOMPARE(report.problem.message, message);
    QCOMPARE(report.ok, message.isEmpty());
    if (report.ok) {
        // A checked size must give a positive deflection, which shows the area formula stayed
        // above zero.
        QVERIFY(report.values.fmax > 0);
    } else {
        QCOMPARE(int(report.problem.field), focus);
        QVERIFY(report.text.isEmpty());
    }
}

// Types with a transom insert the transom size as item (10), so the steel type moves from (10) to
// (11) and the inertia from (12) to (13).
void TstSimpleCheck::basicDataNumbering()
{
    const QStringList plain = lines(MakeWindReport(windtest::simpleInput(0)).text);
    QVERIFY(plain.contains(u"\t\t(12) 型钢惯性矩：1.045"_s));
    QVERIFY(plain.contains(u"\t\t(10) 型钢类型：槽钢 ㄩ"_s));
    // Joining the lines lets the search cover the whole text, proving that a type without a
    // transom has no transom size line at all.
    QVERIFY(!plain.join(u'\n').contains(u"亮子尺寸"_s));

    const QStringList transom = lines(MakeWindReport(windtest::simpleInput(1)).text);
    QVERIFY(transom.contains(u"\t\t(10) 亮子尺寸：1200*500"_s));
    QVERIFY(transom.contains(u"\t\t(11) 型钢类型：槽钢 ㄩ"_s));
    QVERIFY(transom.contains(u"\t\t(12) 型钢壁厚：1.2mm"_s));
    QVERIFY(transom.contains(u"\t\t(13) 型钢惯性矩：1.045"_s));
}

// Pins the fixed line positions of the default report, so adding or removing a line anywhere
// shifts these indexes and fails the test.
void TstSimpleCheck::reportLayout()
{
    const SimpleWindReport report = MakeWindReport(windtest::simpleInput());
    QVERIFY(report.ok);
    QCOMPARE(report.text.left(kTitleLength), u"\r\n\t\t\t塑钢门窗抗风压校核报告"_s);
    const QStringList l = lines(report.text);
    QCOMPARE(l.at(0), QString());
    QCOMPARE(l.at(2), QString());
    QCOMPARE(l.at(3), u"一、工程名称：阳光小区"_s);
    QCOMPARE(l.at(4), u"二、选用门窗：二扇推拉窗 C1 (设计尺寸：1500*1500)"_s);
    QCOMPARE(l.at(5), u"三、校核依据："_s);
    QCOMPARE(l.at(6), u"\t(1) 建筑结构荷载规范(GB 50009-2001)"_s);
    QCOMPARE(l.at(9), u"\t(4) 建筑外窗抗风压性能分级及检测方法(GB/T 7106-86)"_s);
    QCOMPARE(l.at(10), QString());
    QCOMPARE(l.at(11), u"四、抗风压校核："_s);
    QCOMPARE(l.at(12), u"\t(一)基础数据："_s);
    QCOMPARE(l.at(13), u"\t\t(1)  城市：北京"_s);
    QCOMPARE(l.at(21), u"\t\t(9)  窗扇尺寸：600*1400"_s);
    QCOMPARE(l.at(25), u"\t(二) 计算标准风压值："_s);
    QCOMPARE(l.at(28), u"\t\t阵风系数：        Bgz = 1.69"_s);
    QCOMPARE(l.at(33), QString());
    QCOMPARE(l.at(34), u"\t(三) 计算单片玻璃最大许用面积："_s);
    QCOMPARE(l.at(37), u"\t\ta : 抗风压调整系数，a = 1"_s);
    QCOMPARE(l.at(43), QString());
    QCOMPARE(l.at(44), u"\t(四) 计算窗挠度："_s);
    QCOMPARE(l.at(45), u"\t\t计算公式：Fmax = (Q * L^3) / 64EI"_s);
    QCOMPARE(l.at(52), u"\t\tE  : 型钢弹性模量(2.1 * 10^5 牛/平方毫米)"_s);
    QCOMPARE(l.at(56), u"\t\t校核结果：不合格"_s);
    // 58 elements because the text ends in CR LF, which leaves an empty last element after the
    // split.
    QCOMPARE(l.size(), 58); // the last line ends in CR LF
    QCOMPARE(l.constLast(), QString());
}

// No application object is created, since the checks only build strings and values.
QTEST_APPLESS_MAIN(TstSimpleCheck)
#include "tst_simplecheck.moc"
