// The one-window check window: defaults, enabling of the transom boxes, steel inertia picking,
// key filters, refusals with focus, the result window with its fonts and printing, and the entry
// choosing the check by setting.
#include "app/shared.h"
#include "../app/pdftext.h"
#include "../platform/pagecheck.h"
#include "platform/faces.h"
#include "platform/scriptedmessages.h"
#include "windcheck/coefficients.h"
#include "windcheck/simplecheck.h"
#include "windcheck/simpleprint.h"
#include "windcheck/ui/frmfy.h"
#include "windcheck/ui/frmfyresult.h"
#include "windcheck/ui/windcheck.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

using namespace Qt::StringLiterals;
using namespace windcheck;
using windcheck::ui::FrmFY;
using windcheck::ui::FrmFyResult;

namespace {

// Looks up a named descendant of type T and stops the whole run with qFatal when none matches, so
// no later line dereferences a null widget; a renamed or retyped box shows up as a fatal message
// naming it.
template<typename T>
T *child(QWidget *w, const QString &name)
{
    T *c = w->findChild<T *>(name);
    if (!c)
        qFatal("no child %s", qPrintable(name));
    return c;
}

// Both shorthands share child's fatal stop, so a wrong name or a wrong widget type ends the run at
// once.
QLineEdit *edit(QWidget *w, const QString &name) { return child<QLineEdit>(w, name); }
QComboBox *combo(QWidget *w, const QString &name) { return child<QComboBox>(w, name); }

// Fills the four size boxes so a run gets past their empty checks; the refusal tests rely on this
// so that only their own row's box is at fault.
void fillSizes(FrmFY &form)
{
    edit(&form, u"txtBLCD"_s)->setText(u"771"_s);
    edit(&form, u"txtBLGD"_s)->setText(u"888"_s);
    edit(&form, u"txtSKD"_s)->setText(u"600"_s);
    edit(&form, u"txtSGD"_s)->setText(u"1400"_s);
}

} // namespace

// QtTest runs each private slot as a test, and each slot ending in _data supplies the rows for the
// slot of the same base name, which then runs once per row.
class TstFrmFY : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void defaults();
    void transomBoxes_data();
    void transomBoxes();
    void steelPicking();
    void keyFilters_data();
    void keyFilters();
    void shapeCoefficientFirst();
    void refusedRunShowsNoReport_data();
    void refusedRunShowsNoReport();
    void reportWindow();
    void printing();
    void printoutOnPaper();
    void entryChoosesCheck_data();
    void entryChoosesCheck();

private:
    // Set again by init before every test function and data row; assertions such as the single
    // entry in shown depend on it starting without earlier messages.
    platform::ScriptedMessages *m_msgs = nullptr;
};

// QtTest calls init before each test function and before each data row, so callbacks like onDialog
// set in one row are installed afresh for the next.
void TstFrmFY::init() { m_msgs = platform::installScriptedMessages(); }

void TstFrmFY::defaults()
{
    FrmFY form;
    QCOMPARE(form.windowTitle(), u"风压校核"_s);
    QCOMPARE(combo(&form, u"cmbMCLX"_s)->currentText(), u"二扇推拉窗"_s);
    QCOMPARE(edit(&form, u"txtFYZ"_s)->text(), u"0.8"_s);
    QCOMPARE(combo(&form, u"cmbFHZTXXS"_s)->currentText(), u"1.3"_s);
    // The shape coefficient list holds exactly two items; the key filter and refusal rows below
    // type or paste other values into its edit text.
    QCOMPARE(combo(&form, u"cmbFHZTXXS"_s)->count(), 2);
    QCOMPARE(combo(&form, u"cmbDMCCD"_s)->currentText(), u"A类"_s);
    QCOMPARE(combo(&form, u"cmbJZWLX"_s)->currentText(), u"一般建筑"_s);
    QCOMPARE(combo(&form, u"cmbJZGD"_s)->currentText(), u"5米"_s);
    QCOMPARE(combo(&form, u"cmbBLZL"_s)->currentText(), u"浮法玻璃"_s);
    QCOMPARE(edit(&form, u"txtBLHD"_s)->text(), u"5"_s);
    QCOMPARE(combo(&form, u"cmbXGLX"_s)->currentText(), u"槽钢 ㄩ"_s);
    QCOMPARE(combo(&form, u"cmbXGBH"_s)->currentText(), u"1.2mm"_s);
    QCOMPARE(edit(&form, u"txtXGGXG"_s)->text(), u"1.045"_s);
    // The transom boxes start disabled because the default type 二扇推拉窗 is not one that transomBoxes
    // shows enabling them.
    QVERIFY(!edit(&form, u"txtLZKD"_s)->isEnabled());
    QVERIFY(!edit(&form, u"txtLZGD"_s)->isEnabled());
    // Only non-empty text is required of txtCS, since its default content is not fixed here.
    QVERIFY(!edit(&form, u"txtCS"_s)->text().isEmpty());
    QCOMPARE(form.input().basisText, standardsText());
    // Command1 being the default button is what lets Enter in any box run the check, as
    // shapeCoefficientFirst relies on.
    QVERIFY(child<QPushButton>(&form, u"Command1"_s)->isDefault());

    // 基本参数 in its five rows: city, pressure, shape coefficient; then terrain, building kind, height.
    form.show();
    // Positions are read only after show(), when the layout has placed the children; at maps a
    // child's top-left corner into form coordinates.
    const auto at = [&form](const QString &name) {
        return form.findChild<QWidget *>(name)->mapTo(&form, QPoint(0, 0));
    };
    // Two widgets count as one row when their tops differ by less than 8 pixels, which allows
    // small style offsets between line edits and combo boxes.
    const auto sameRow = [&at](const QString &a, const QString &b) { return qAbs(at(a).y() - at(b).y()) < 8; };
    QVERIFY(sameRow(u"txtFYZ"_s, u"txtCS"_s));
    QVERIFY(sameRow(u"cmbFHZTXXS"_s, u"txtCS"_s));
    // The terrain combo must sit more than 8 pixels lower than txtCS yet start at the same x, so
    // the second row lines up under the first.
    QVERIFY(at(u"cmbDMCCD"_s).y() > at(u"txtCS"_s).y() + 8);
    QCOMPARE(at(u"cmbDMCCD"_s).x(), at(u"txtCS"_s).x());
    QVERIFY(sameRow(u"cmbJZWLX"_s, u"cmbDMCCD"_s));
    QVERIFY(sameRow(u"cmbJZGD"_s, u"cmbDMCCD"_s));
    QVERIFY(at(u"cmbBLZL"_s).y() > at(u"cmbDMCCD"_s).y());
}

void TstFrmFY::transomBoxes_data()
{
    // Each row gives a window type text to select and whether the two transom boxes must then be
    // enabled.
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("三扇推拉窗") << u"三扇推拉窗"_s << false;
    QTest::newRow("二扇带亮推拉窗") << u"二扇带亮推拉窗"_s << true;
    QTest::newRow("三扇带亮含中梃推拉窗") << u"三扇带亮含中梃推拉窗"_s << true;
}

void TstFrmFY::transomBoxes()
{
    QFETCH(QString, type);
    QFETCH(bool, enabled);
    FrmFY form;
    fillSizes(form);
    // Text goes in before the type is switched, so the test can show that disabling leaves it in
    // place.
    edit(&form, u"txtLZKD"_s)->setText(u"kept"_s);
    // findText returns -1 for a text not in the list, which would clear the selection, so the rows
    // use only listed types.
    combo(&form, u"cmbMCLX"_s)->setCurrentIndex(combo(&form, u"cmbMCLX"_s)->findText(type));
    QCOMPARE(edit(&form, u"txtLZKD"_s)->isEnabled(), enabled);
    QCOMPARE(edit(&form, u"txtLZGD"_s)->isEnabled(), enabled);
    QCOMPARE(edit(&form, u"txtLZKD"_s)->text(), u"kept"_s); // disabling keeps the text
    // With txtLZKD emptied, the run is refused only while the box is enabled; for types without
    // transom the empty box is ignored, which is why ran must equal !enabled.
    edit(&form, u"txtLZKD"_s)->clear();
    // Accepting any dialog at once lets MakeWindReport return without waiting on the result
    // window.
    m_msgs->onDialog = [](QDialog *) { return int(QDialog::Accepted); };
    const bool ran = form.MakeWindReport();
    QCOMPARE(ran, !enabled);
    if (enabled) {
        QCOMPARE(m_msgs->lastText(), u"亮子宽度不能为空!"_s);
        QCOMPARE(form.focusWidget(), edit(&form, u"txtLZKD"_s));
    }
}

void TstFrmFY::steelPicking()
{
    FrmFY form;
    QComboBox *section = combo(&form, u"cmbXGLX"_s);
    QComboBox *thickness = combo(&form, u"cmbXGBH"_s);
    // Each change of either combo rewrites txtXGGXG: section 1 with thickness 2 gives 1.0602,
    // thickness 3 gives 1.711, and section 0 with thickness 3 still selected gives 1.9751.
    section->setCurrentIndex(1);
    thickness->setCurrentIndex(2);
    QCOMPARE(edit(&form, u"txtXGGXG"_s)->text(), u"1.0602"_s);
    thickness->setCurrentIndex(3);
    QCOMPARE(edit(&form, u"txtXGGXG"_s)->text(), u"1.711"_s);
    section->setCurrentIndex(0);
    QCOMPARE(edit(&form, u"txtXGGXG"_s)->text(), u"1.9751"_s);
    // The user may overwrite the value; the check uses what the box holds.
    edit(&form, u"txtXGGXG"_s)->setText(u"3.5"_s);
    // input() carries the box text as a string, so an overwritten value reaches the check
    // unchanged.
    QCOMPARE(form.input().inertia, u"3.5"_s);
}

void TstFrmFY::keyFilters_data()
{
    // Each row names a box, the keys typed one by one, and the text left in the box afterwards.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // Traced rows: txtBLHD drops the point, so 5.5 becomes 55; txtFYZ drops '-', 'a' and 'x',
    // leaving 0.9; the shape coefficient list drops the comma, giving 14; txtSKD takes a second
    // point because only single keys are checked; txtGCMC has no filter.
    QTest::newRow("point refused in thickness") << u"txtBLHD"_s << u"5.5"_s << u"55"_s;
    QTest::newRow("point kept in glass width") << u"txtBLCD"_s << u"7.1"_s << u"7.1"_s;
    QTest::newRow("two points pass the key test") << u"txtSKD"_s << u"1.2.3"_s << u"1.2.3"_s;
    QTest::newRow("letters and minus refused") << u"txtFYZ"_s << u"-a0.9x"_s << u"0.9"_s;
    QTest::newRow("shape coefficient list") << u"cmbFHZTXXS"_s << u"1,4"_s << u"14"_s;
    QTest::newRow("project name unfiltered") << u"txtGCMC"_s << u"A-1.x"_s << u"A-1.x"_s;
}

void TstFrmFY::keyFilters()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    FrmFY form;
    QWidget *w = form.findChild<QWidget *>(box);
    // For an editable combo the keys go to its inner line edit, which is where the filtering
    // happens.
    QLineEdit *target = qobject_cast<QLineEdit *>(w);
    if (auto *c = qobject_cast<QComboBox *>(w))
        target = c->lineEdit();
    // Clearing first keeps default texts such as 0.8 in txtFYZ from mixing with the typed keys.
    target->clear();
    QTest::keyClicks(target, typed);
    QCOMPARE(target->text(), kept);
}

void TstFrmFY::shapeCoefficientFirst()
{
    FrmFY form;
    form.show();
    // All four required boxes are emptied, yet only the shape coefficient message is expected, so
    // the check stops at the first refusal and tests that box first.
    for (const QString &name : {u"txtFYZ"_s, u"txtBLHD"_s, u"txtXGGXG"_s})
        edit(&form, name)->clear();
    // An empty edit text blanks the editable combo without changing its item list.
    combo(&form, u"cmbFHZTXXS"_s)->setEditText(QString());
    // Enter in a box presses the default button "校核".
    QTest::keyClick(combo(&form, u"cmbFHZTXXS"_s)->lineEdit(), Qt::Key_Return);
    // One message and no dialog: a refused check never opens the result window, and its message
    // carries no icon and the application name as title.
    QCOMPARE(m_msgs->shown.size(), 1);
    QCOMPARE(m_msgs->shown[0].text, u"风荷载体型系数不能为空!"_s);
    QCOMPARE(m_msgs->shown[0].icon, platform::MsgIcon::None);
    QCOMPARE(m_msgs->shown[0].title, QCoreApplication::applicationName());
    QCOMPARE(form.focusWidget(), combo(&form, u"cmbFHZTXXS"_s));
    QVERIFY(m_msgs->dialogNames.isEmpty());
    // Enter in a text box does the same.
    QTest::keyClick(edit(&form, u"txtGCMC"_s), Qt::Key_Return);
    // A second message shows that Enter in a plain text box also presses the default button, and
    // that the refusal repeats on each press.
    QCOMPARE(m_msgs->shown.size(), 2);
}

void TstFrmFY::refusedRunShowsNoReport_data()
{
    // Texts are set directly rather than typed, so values the key filters would block, such as a
    // minus sign, still reach the check.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // The combo rows set edit text that is not an item (E类, 四扇推拉窗), and the lone point row is text
    // that cannot be read as a number; each is refused with its own message.
    QTest::newRow("zero basic pressure") << u"txtFYZ"_s << u"0"_s << u"基本风压值必须大于0！"_s;
    QTest::newRow("pasted negative shape coefficient") << u"cmbFHZTXXS"_s << u"-1.3"_s << u"风荷载体型系数必须大于0！"_s;
    QTest::newRow("pasted negative sash width") << u"txtSKD"_s << u"-600"_s << u"扇宽度必须大于0！"_s;
    QTest::newRow("zero glass width") << u"txtBLCD"_s << u"0"_s << u"玻璃宽度必须大于0！"_s;
    QTest::newRow("lone point") << u"txtSGD"_s << u"."_s << u"扇高度不是有效的数字！"_s;
    QTest::newRow("typed terrain") << u"cmbDMCCD"_s << u"E类"_s << u"请从列表中选择地面粗糙度！"_s;
    QTest::newRow("typed window type") << u"cmbMCLX"_s << u"四扇推拉窗"_s << u"请从列表中选择门窗类型！"_s;
    QTest::newRow("zero inertia") << u"txtXGGXG"_s << u"0"_s << u"型钢惯性矩必须大于0！"_s;
}

void TstFrmFY::refusedRunShowsNoReport()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    FrmFY form;
    fillSizes(form);
    QWidget *w = form.findChild<QWidget *>(box);
    // Combos get edit text rather than an index, so a value outside their list can reach the
    // check.
    if (auto *c = qobject_cast<QComboBox *>(w))
        c->setEditText(text);
    else
        qobject_cast<QLineEdit *>(w)->setText(text);
    QVERIFY(!form.MakeWindReport());
    QCOMPARE(m_msgs->texts(), QStringList{message});
    QVERIFY(m_msgs->dialogNames.isEmpty());
    // The focus goes to the box refused, or into the list whose text it is.
    QWidget *focus = form.focusWidget();
    // For a combo the focus may land on its inner line edit, whose parent is the combo itself.
    QVERIFY(focus == w || (focus && focus->parentWidget() == w));
    // txtSKD serves as a witness: it still holds 600 from fillSizes unless the row changed it,
    // showing that a refusal resets no field.
    QCOMPARE(edit(&form, u"txtSKD"_s)->text(), box == u"txtSKD"_s ? text : u"600"_s); // the form keeps its contents
}

void TstFrmFY::reportWindow()
{
    FrmFY form;
    fillSizes(form);
    edit(&form, u"txtGCMC"_s)->setText(u"阳光小区"_s);
    QString shown;
    // These are filled inside the dialog callback, since the result window exists only while the
    // scripted dialog runs.
    double titleSize = 0, bodySize = 0;
    int caret = -1;
    bool selection = true;
    QString caption;
    m_msgs->onDialog = [&](QDialog *d) {
        caption = d->windowTitle();
        auto *rt = d->findChild<QTextEdit *>(u"rtResult"_s);
        shown = rt->toPlainText();
        QTextCursor c(rt->document());
        // Position 5 lies in the title line and 40 in the body, so the two sizes read are those of
        // the title and of the body text.
        c.setPosition(5);
        titleSize = c.charFormat().fontPointSize();
        c.setPosition(40);
        bodySize = c.charFormat().fontPointSize();
        caret = rt->textCursor().position();
        selection = rt->textCursor().hasSelection();
        return int(QDialog::Accepted);
    };
    QVERIFY(form.MakeWindReport());
    QCOMPARE(m_msgs->dialogNames, QStringList{u"frmFyResult"_s});
    QCOMPARE(caption, u"风压校核结果"_s);
    // The expected text comes from calling the check directly on the same input; QTextEdit turns
    // each CR LF into one line break, hence the replace.
    const SimpleWindReport expected = windcheck::MakeWindReport(form.input());
    QCOMPARE(shown, QString(expected.text).replace(u"\r\n"_s, u"\n"_s));
    QVERIFY(shown.contains(u"一、工程名称：阳光小区"_s));
    QCOMPARE(titleSize, 24.0);
    QCOMPARE(bodySize, 14.0);
    // The caret sits at the end of the title; kTitleLength counts CR LF as two characters, but the
    // document holds one break, so one is subtracted.
    QCOMPARE(caret, kTitleLength - 1); // CR LF shows as one line break
    QVERIFY(!selection);

    // Each press builds a new report from the fields as they stand.
    edit(&form, u"txtGCMC"_s)->setText(u"第二期"_s);
    // The callback overwrites shown on this second run, so finding the new name proves that the
    // report was rebuilt.
    QVERIFY(form.MakeWindReport());
    QVERIFY(shown.contains(u"一、工程名称：第二期"_s));
}

void TstFrmFY::printing()
{
    // The form lives only inside the lambda; r keeps the report after the form is destroyed.
    const SimpleWindReport r = windcheck::MakeWindReport([] {
        FrmFY form;
        fillSizes(form);
        return form.input();
    }());
    QVERIFY(r.ok);
    // The result window is built straight from the report text, with no form behind it.
    FrmFyResult result(r.text);
    // No default printer: the print dialog; cancelled there, nothing is printed and nothing said.
    m_msgs->onDialog = [](QDialog *) { return int(QDialog::Rejected); };
    QVERIFY(!result.printReport());
    QCOMPARE(m_msgs->dialogNames, QStringList{u"printDialog"_s});
    QVERIFY(m_msgs->shown.isEmpty());

    // A printer that cannot be opened is reported, never counted as printed.
    QTemporaryDir dir;
    // The missing subfolder of the temporary directory makes the PDF write fail, both for the
    // default printer and for the path the scripted print dialog gets.
    const QString bad = dir.filePath(u"missing/report.pdf"_s);
    m_msgs->onDefaultPrinter = [bad](QPrinter *p) { return platform::printToPdf(p, bad); };
    testfixture::printDialogsTo(m_msgs, bad);
    QVERIFY(!result.printReport());
    // Exactly one error message, and printReport returns false.
    QCOMPARE(m_msgs->texts(), QStringList{u"打印出错！请检查打印机是否可用。"_s});

    // A default printer that works takes the report without any dialog.
    m_msgs->clear();
    // clear() dropped the recorded dialogs and messages of the failed attempt, so the emptiness
    // checks below concern only this print.
    const QString pdf = dir.filePath(u"report.pdf"_s);
    m_msgs->onDefaultPrinter = [pdf](QPrinter *p) { return platform::printToPdf(p, pdf); };
    QVERIFY(result.printReport());
    QVERIFY(m_msgs->dialogNames.isEmpty());
    QVERIFY(m_msgs->shown.isEmpty());
    // When pdfText yields no text, the content checks are skipped and only the print result above
    // is asserted.
    if (const auto text = testfixture::pdfText(pdf)) {
        QVERIFY2(text->contains(u"塑钢门窗抗风压校核报告"_s), qPrintable(*text));
        QVERIFY(text->contains(u"校核结果：不合格"_s));
    }

    // The printout: the title at 24 point, every body line at 14, tabs as blanks, nothing lost.
    const platform::Report out = simpleReportPrintout(r.text);
    QCOMPARE(out.fontFamily, u"隶书"_s);
    // One block per report line; block 0 precedes the title, and the title at index 1 keeps its
    // leading blanks.
    QCOMPARE(out.blocks.size(), 57); // as many lines as on screen
    QCOMPARE(out.blocks[1].text, u"            塑钢门窗抗风压校核报告"_s);
    QCOMPARE(out.blocks[1].pointSize, 24.0);
    QCOMPARE(out.blocks[2].text, QString());
    QCOMPARE(out.blocks[3].text, u"一、工程名称："_s);
    // A block size of 0 means the block uses bodyPointSize.
    QCOMPARE(out.blocks[3].pointSize, 0.0); // the body size
    QCOMPARE(out.bodyPointSize, 14.0);
    QCOMPARE(out.blocks.constLast().text, u"        校核结果：不合格"_s);
    QStringList printed;
    // reportPageTexts splits the blocks into pages; joining every page shows the result lines
    // survive the page breaks.
    for (const QStringList &page : platform::reportPageTexts(out))
        printed += page;
    QVERIFY(printed.contains(u"        计算结果：Wk = 2.056392千牛/平方米"_s));
    QVERIFY(printed.contains(u"        校核结果：不合格"_s));
}

// With a long project name the printout keeps to the sheet, in the face that stands in for 隶书.
void TstFrmFY::printoutOnPaper()
{
    FrmFY form;
    fillSizes(form);
    // A 12-character name repeated five times gives 60 characters in the project line.
    edit(&form, u"txtGCMC"_s)->setText(QString(u"阳光花园二期十八号楼东侧"_s).repeated(5));
    const SimpleWindReport r = windcheck::MakeWindReport(form.input());
    QVERIFY(r.ok);
    const platform::Report out = simpleReportPrintout(r.text);
    // onPaper draws the printout onto a recording surface; pageFaults then compares the recorded
    // operations with an A4 sheet in twips for the printout's orientation, and summary puts any
    // faults into the failure message.
    const platform::RecordingSurface s = pagecheck::onPaper(out);
    const QStringList faults = pagecheck::pageFaults(s.ops, platform::a4Twips(out.orientation));
    QVERIFY2(faults.isEmpty(), pagecheck::summary(faults));
    // The whole long name must appear in the printed text, so none of it was cut off.
    QVERIFY(pagecheck::printedText(s).contains(u"一、工程名称："_s + form.input().projectName));
    // Every text operation must use the family that installedFamily resolves for 隶书.
    for (const platform::SurfaceOp &op : s.texts())
        QCOMPARE(op.font.family(), platform::installedFamily(u"隶书"_s));
}

void TstFrmFY::entryChoosesCheck_data()
{
    // Every non-zero flag, negative ones included, opens frmFY; only 0 opens FrmMainFY01.
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("window");
    QTest::newRow("one-window") << 1 << u"frmFY"_s;
    QTest::newRow("any non-zero") << -3 << u"frmFY"_s;
    QTest::newRow("two-step") << 0 << u"FrmMainFY01"_s;
}

void TstFrmFY::entryChoosesCheck()
{
    QFETCH(int, flag);
    QFETCH(QString, window);
    // This global flag stays set after the test, so each row sets it before calling the entry.
    app::FYOptionFlag = qint16(flag);
    // Rejecting at once ends the modal display, so openWindCheck returns.
    m_msgs->onDialog = [](QDialog *) { return int(QDialog::Rejected); };
    windcheck::ui::openWindCheck(nullptr);
    QCOMPARE(m_msgs->dialogNames, QStringList{window});
    // Flushing deferred deletes frees windows released with deleteLater before the top-level
    // widgets are scanned.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Nothing is left open after the window was dismissed.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(w->objectName() != window, qPrintable(window));
}

// QTEST_MAIN creates the QApplication the widgets need and runs every slot; the moc include is
// needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TstFrmFY)
#include "tst_frmfy.moc"
