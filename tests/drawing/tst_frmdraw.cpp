// The drawing editor driven through its widgets: tool buttons, clicks and moves in the drawing
// box, the command line, the file and library buttons with their dialogs, printing and closing.
#include "../app/fixture.h"
#include "drawingtest.h"
#include "../platform/filelimit.h"
#include "../app/pdftext.h"

#include "drawing/editor.h"
#include "drawing/store.h"
#include "drawing/ui/frmdraw.h"
#include "drawing/ui/frmopenpicture.h"
#include "drawing/ui/frmsavepicex.h"
#include "drawing/ui/showpicture.h"
#include "platform/surface_widget.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>

using namespace Qt::StringLiterals;
using namespace drawing;
using drawing::ui::FrmDraw;
using drawing::ui::frmInput;
using testfixture::rowCount;

namespace {

// Drives the drawing editor window end to end by sending it mouse events, key presses and button
// clicks, then checking its picture lists, its status-bar panels, pixels of its surface snapshot
// and the rows left in the main database. Dialogs are answered through a User object that init
// installs as the fixture's dialog handler; it fills or cancels each dialog according to fields
// the test sets beforehand. The fixture's msgs object supplies file names and message-box answers
// and records the messages shown. Each test builds its own form, or an MDI area with one editor
// window. Positions are given in pixels and converted with 15 drawing units a pixel and the grid
// step kStep, the same snapping the editor applies to clicks.
const GridStep kStep = gridStep(kAreaWidth, kAreaHeight);

// Mouse events on the drawing box, at a pixel of the box.
void mouse(FrmDraw &f, QEvent::Type type, QPoint px, Qt::MouseButton button = Qt::LeftButton)
{
    // Moves carry no buttons; presses and releases carry the one button both as the event's button
    // and in the held-buttons set.
    const Qt::MouseButtons buttons = type == QEvent::MouseMove ? Qt::NoButton : Qt::MouseButtons(button);
    // The local position is the pixel in the surface and the global one is mapped from it, so the
    // event looks as if it came from a real pointer over Pic.
    QMouseEvent ev(type, QPointF(px), f.Pic->mapToGlobal(QPointF(px)), type == QEvent::MouseMove ? Qt::NoButton : button,
                   buttons, Qt::NoModifier);
    // Sent directly and synchronously to the surface, so the editor has reacted by the time the
    // helper returns and nothing needs to be waited for.
    QApplication::sendEvent(f.Pic, &ev);
}
// A press then a release at the same pixel, which the editor takes as one point; in these tests
// the left button gives a point and the right button ends the running command.
void click(FrmDraw &f, QPoint px, Qt::MouseButton button = Qt::LeftButton)
{
    mouse(f, QEvent::MouseButtonPress, px, button);
    mouse(f, QEvent::MouseButtonRelease, px, button);
}
// A move with no button held; the editor updates the coordinate readout, cross-hair and rubber
// band from it.
void move(FrmDraw &f, QPoint px) { mouse(f, QEvent::MouseMove, px); }

// Where a click at a pixel lands: 15 units a pixel, snapped down to the grid.
DrawPoint snapped(QPoint px) { return snapToGrid({float(px.x() * 15), float(px.y() * 15)}, kStep); }

// Typed into the command line and ended with Enter.
void type(FrmDraw &f, const QString &text)
{
    // Keys reach TxtCommand one at a time, the same path as real typing, and Return submits the
    // line; the editor empties the line afterwards, as commandWordsAndEscape checks.
    QTest::keyClicks(f.TxtCommand, text);
    QTest::keyClick(f.TxtCommand, Qt::Key_Return);
}

// The first status-bar panel carries the editor's current prompt; it is empty while no command
// runs.
QString prompt(const FrmDraw &f) { return f.Panels[0]->text(); }

// Points read back from a file are compared with a tolerance rather than exactly, since the file
// keeps only seven significant digits.
bool near(DrawPoint a, DrawPoint b) { return drawingtest::near(QPointF(a.X, a.Y), QPointF(b.X, b.Y)); }

// Reads one pixel of a fresh snapshot of the surface; the pixel must lie inside the image.
bool isBlack(FrmDraw &f, QPoint px) { return QColor(f.Pic->snapshot().pixel(px)) == QColor(Qt::black); }

// The pixel at a drawing point, or one of its neighbours, is drawn.
bool drawnAt(FrmDraw &f, DrawPoint p)
{
    // One snapshot, so all nine checks below look at the same rendering.
    const QImage img = f.Pic->snapshot();
    // toPixels maps drawing units to surface pixels and toPoint rounds, so the stroke may sit one
    // pixel off the computed one; the 3×3 search absorbs that.
    const QPoint c = f.Pic->toPixels({p.X, p.Y}).toPoint();
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (QColor(img.pixel(c + QPoint(dx, dy))) == QColor(Qt::black))
                return true;
    return false;
}

// Answers the editor's dialogs as a user would.
struct User
{
    QString text;       // typed into the text dialog; empty: cancel
    QString saveName;   // typed into the library save dialog; empty: cancel
    QString saveNumber; // replaces the proposed number when set
    QString openNumber; // chosen in the library chooser; empty: cancel
    QString pdf;        // the print dialog prints here; empty: cancel
    // Object names of the dialogs in the order they appeared, including those answered with a
    // cancel.
    QStringList seen;

    // Called with each dialog the fixture hands over; the return value becomes the dialog's
    // result. Buttons are clicked rather than the dialog being closed directly, so the dialogs'
    // own handlers run and set the result passed back.
    int operator()(QDialog *d)
    {
        // Recorded before answering, so tests can assert which dialogs appeared even when the
        // answer was a cancel.
        seen << d->objectName();
        if (auto *in = qobject_cast<frmInput *>(d)) {
            if (text.isEmpty())
                in->cmdCancel->click();
            else {
                in->Text1->setText(text);
                in->OKButton->click();
            }
        } else if (auto *save = qobject_cast<drawing::ui::frmSavePicEX *>(d)) {
            if (saveName.isEmpty())
                save->CancelButton->click();
            else {
                // Only overwrites the number the dialog proposed when a test sets one.
                if (!saveNumber.isEmpty())
                    save->Text2->setText(saveNumber);
                save->Text1->setText(saveName);
                save->OKButton->click();
            }
        } else if (auto *open = qobject_cast<drawing::ui::frmOpenPicture *>(d)) {
            if (openNumber.isEmpty())
                open->CancelButton->click();
            else {
                open->txtCBN->setText(openNumber);
                open->OKButton->click();
            }
        } else if (d->objectName() == u"printDialog") {
            if (pdf.isEmpty())
                return QDialog::Rejected;
            return platform::answerPrintDialog(d, pdf);
        }
        // For the three known dialog types this is the result their clicked button set; any other
        // dialog gives whatever result it already holds.
        return d->result();
    }
};

// Stores a picture's lists in the library under a chosen number without going through the editor,
// so tests start from known library rows.
void saveToLibrary(qint64 number, const QString &name, const CPictire &pic)
{
    DrawingStore drawings;
    QVERIFY2(drawings.saveNew(number, name, pic.lists()), qPrintable(drawings.lastError()));
}

// A horizontal line from x 100 to 2000. At 15 units a pixel, y 1500 is pixel row 100 and x runs
// from about 7 to 133, which is why pixel (50, 100) is checked as black after such a line is
// drawn.
CPictire &lineAt(CPictire &pic, float y)
{
    pic.AddLine({100, y}, {2000, y});
    return pic;
}

} // namespace

// One test slot per behaviour of the editor window, with each _data slot feeding table rows to the
// test of the same name; every slot runs between init and cleanup with a fresh fixture and a fresh
// User.
class TstFrmDraw : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void textDialog();
    void aUserDrawsSavesAndReopens();
    void typedPointsGoExactlyWhereSaid();
    void commandWordsAndEscape();
    void typingAnywhereGoesToTheCommandLine();
    void pointerReadoutCrossHairAndRubberBand();
    void toolButtonEndsTheRunningCommand_data();
    void toolButtonEndsTheRunningCommand();
    void rightClickEndsTheTextCommand();
    void failedFileOpenLeavesTheDrawing();
    void failedLibraryOpenLeavesDrawingAndNumber();
    void libraryOpenThatWouldOverflowIsRefused();
    void libraryOpenMergesAndSaveReplaces();
    void fileOpenKeepsTheLibraryNumber();
    void openFileImportsDxf_data();
    void openFileImportsDxf();
    void deletedLibraryDrawingIsSavedAsNew();
    void saveFileAsksBeforeOverwriting();
    void saveOnFullDiskKeepsFileAndChanges();
    void closeAsksWhenUnsaved_data();
    void closeAsksWhenUnsaved();
    void replacingAsksWhenUnsaved_data();
    void replacingAsksWhenUnsaved();
    void oneWindowInTheMdiArea();
    void printsToDefaultPrinterOrThroughTheDialog_data();
    void printsToDefaultPrinterOrThroughTheDialog();
    void emptyDrawingIsNotPrinted();

private:
    // Recreated in init for every test, so each test has its own data folder, database and message
    // recorder.
    std::unique_ptr<testfixture::DataFolder> m_fx;
    // Answers the dialogs; tests fill its fields before the action that opens the dialog.
    User m_user;
};

void TstFrmDraw::init()
{
    // A new fixture for each test; setUp must succeed before anything touches the database.
    m_fx = std::make_unique<testfixture::DataFolder>();
    QVERIFY(m_fx->setUp());
    // Drops the answers and the seen list left over from the previous test.
    m_user = User();
    // The lambda captures this rather than a copy, so later changes to m_user's fields take effect
    // without registering again.
    m_fx->msgs->onDialog = [this](QDialog *d) { return m_user(d); };
}

// Runs after each slot, including failed ones, and destroys that test's fixture.
void TstFrmDraw::cleanup() { m_fx.reset(); }

void TstFrmDraw::controls_data()
{
    // Each row names a tool button by its object name and gives the caption it must show,
    // including the command word in brackets.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    const char16_t *rows[][2] = {
        {u"Cmdline", u"直线(命令L)"},        {u"CmdRec", u"矩形(命令R)"},
        {u"CmdDir", u"箭头(命令A)"},         {u"CmdDim", u"标注(命令D)"},
        {u"CmdString", u"单行文字(命令T)"},  {u"CmdArc", u"画弧(命令-)"},
        {u"CmdDel", u"删除(命令E)"},         {u"CmdRefresh", u"刷新(命令C)"},
        {u"CmdRdraw", u"重生成(命令Redraw)"}, {u"CmdOpen", u"打开文件"},
        {u"CmdSave", u"保存文件"},           {u"CmdOpenEx", u"打开图库(命令Open)"},
        {u"CmdSaveEx", u"保存图库(命令Save)"}, {u"CmdPrint", u"打印(命令Print)"},
        {u"CmdExit", u"退出(命令Q)"},
    };
    // The row tag is the object name, so a failing row names its button.
    for (const auto &r : rows)
        QTest::addRow("%s", qPrintable(QString::fromUtf16(r[0]))) << QString::fromUtf16(r[0])
                                                                  << QString::fromUtf16(r[1]);
}

void TstFrmDraw::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    // Built without being shown; these checks only need its child widgets.
    FrmDraw f;
    QCOMPARE(f.windowTitle(), u"绘图"_s);
    auto *b = f.findChild<QPushButton *>(name);
    QVERIFY(b);
    QCOMPARE(b->text(), caption);
    QVERIFY(f.findChild<QLineEdit *>(u"TxtCommand"_s));
    QVERIFY(f.findChild<platform::WidgetSurface *>(u"Pic"_s));
    QCOMPARE(f.Pic->width(), 9495.0);
    QCOMPARE(f.Pic->height(), 7935.0);
    for (int i = 1; i <= 3; ++i)
        QVERIFY(f.SBAR->findChild<QLabel *>(u"Panel%1"_s.arg(i)));
}

void TstFrmDraw::textDialog()
{
    // The text dialog on its own, outside the editor.
    frmInput d;
    QCOMPARE(d.windowTitle(), u"输入文字"_s);
    QCOMPARE(d.Frame1->title(), u"输入："_s);
    QCOMPARE(d.Label1->text(), u"输入文字："_s);
    QCOMPARE(d.OKButton->text(), u"确定"_s);
    QCOMPARE(d.cmdCancel->text(), u"取消"_s);

    // Each showing starts empty; OK returns the text as typed, cancel returns nothing.
    m_user.text = u" KH1 "_s;
    // Stale text from before. The User answer overwrites it, and the blanks around KH1 must come
    // back untrimmed.
    d.Text1->setText(u"old"_s);
    QCOMPARE(d.ask(), u" KH1 "_s);
    // This handler types into the box and then cancels, so the empty result below requires ask to
    // drop what was typed; a box that arrives with leftover text gets -1 and no button press.
    m_fx->msgs->onDialog = [](QDialog *dlg) {
        auto *in = qobject_cast<frmInput *>(dlg);
        if (!in->Text1->text().isEmpty())
            return -1;
        in->Text1->setText(u"typed, then cancelled"_s);
        in->cmdCancel->click();
        return in->result();
    };
    QVERIFY(d.ask().isEmpty());
}

// Two lines and a text with the mouse and the command line, into the library and back, into a
// file and back.
void TstFrmDraw::aUserDrawsSavesAndReopens()
{
    FrmDraw f;
    f.show();
    // Snapping is on from the start, so both clicks land on grid points that snapped predicts.
    QVERIFY(f.SnapOn());

    // The line command: the first click starts a chain, each further point adds a segment from the
    // previous one, and the right click ends the chain.
    f.Cmdline->click();
    QCOMPARE(prompt(f), u"请输入第一点"_s);
    const QPoint a(40, 60), b(400, 60);
    click(f, a);
    QCOMPARE(prompt(f), u"请输入下一点"_s);
    click(f, b);
    type(f, u"@0,20"_s); // 20 rows down from b
    // The right click ends the chain without adding a point and clears both the command and the
    // prompt.
    click(f, b, Qt::RightButton);
    QCOMPARE(f.picture().GetCurDraw(), QString());
    QCOMPARE(prompt(f), QString());

    const DrawPoint pa = snapped(a), pb = snapped(b);
    // The typed relative point is added, unsnapped, to b's snapped position: 20 grid rows below
    // it.
    const DrawPoint pc{pb.X, pb.Y + 20 * kStep.sy};
    // l is a reference into the picture, so every later check through l sees what the picture
    // holds at that moment, including what is reopened.
    const DrawingLists &l = f.picture().lists();
    // LineLast is the index of the last line, so 1 means two segments.
    QCOMPARE(l.LineLast, qint16(1));
    QCOMPARE(l.LineArr[0], (TwoPoints{pa, pb}));
    QCOMPARE(l.LineArr[1], (TwoPoints{pb, pc}));
    const DrawPoint mid{(pa.X + pb.X) / 2, pa.Y};
    // Midway along the first segment, checked on the surface to prove the line was rendered and
    // not only stored.
    QVERIFY(drawnAt(f, mid)); // the first line on screen

    // Set before the text command so the dialog that the next click opens is answered with KH1.
    m_user.text = u"KH1"_s;
    type(f, u"t"_s);
    QCOMPARE(prompt(f), u"输入文字中心坐标"_s);
    click(f, QPoint(200, 200));
    // The click opened the text dialog exactly once and nothing else.
    QCOMPARE(m_user.seen, QStringList{u"frmInput"_s});
    QCOMPARE(l.StringLast, qint16(0));
    QCOMPARE(l.StringArr[0], (TextEntity{snapped(QPoint(200, 200)), u"KH1"_s}));
    QVERIFY(f.hasUnsavedChanges());

    // Into the library as a new drawing.
    m_user.saveName = u"平开窗"_s;
    // There is no library number yet, so the save goes through the save dialog with the name set
    // above; the tables then hold one drawing row, two line rows and one text row.
    f.CmdSaveEx->click();
    QCOMPARE(m_user.seen.constLast(), u"frmSavePicEX"_s);
    QCOMPARE(rowCount(app::mainDb(), u"图"_s), 1);
    QCOMPARE(rowCount(app::mainDb(), u"Line"_s), 2);
    QCOMPARE(rowCount(app::mainDb(), u"Strings"_s), 1);
    // Saving binds the form to the new entry: number 1, its name, a title built from the name, and
    // the change flag cleared.
    QVERIFY(f.FromLibrary());
    QCOMPARE(f.LibNumber(), u"1"_s);
    QCOMPARE(f.LibName(), u"平开窗"_s);
    QCOMPARE(f.windowTitle(), u"文件->平开窗"_s);
    QVERIFY(!f.hasUnsavedChanges());
    // A copy, not a reference, taken while the lists still hold the saved drawing.
    const DrawingLists drawn = l;

    // A new drawing, then the library drawing again.
    f.CmdRefresh->click();
    // Refresh on an unchanged drawing starts a new one without asking: empty lists, no library
    // binding, the new-drawing title and a blank surface.
    QVERIFY(f.picture().isEmpty());
    QVERIFY(!f.FromLibrary());
    QCOMPARE(f.windowTitle(), u"文件->新建"_s);
    QVERIFY(!drawnAt(f, mid));
    // The typed word open drives the same library chooser as the button; the chooser answers with
    // number 1.
    m_user.openNumber = u"1"_s;
    type(f, u"open"_s);
    // The reopened lists equal those saved, read through the reference l.
    QVERIFY(sameDrawing(l, drawn));
    QVERIFY(f.FromLibrary());
    QCOMPARE(f.windowTitle(), u"文件->平开窗"_s);
    QVERIFY(drawnAt(f, mid));
    QVERIFY(!f.hasUnsavedChanges());

    // Into a file and back.
    const QString path = m_fx->dir->filePath(u"door.MC"_s);
    // The fixture hands this path to the file chooser of the next file command, for saving and for
    // opening alike.
    m_fx->msgs->fileNames = {path};
    f.CmdSave->click();
    QVERIFY(QFile::exists(path));
    f.CmdRefresh->click();
    m_fx->msgs->fileNames = {path};
    f.CmdOpen->click();
    // Files keep seven significant digits.
    QCOMPARE(l.LineLast, qint16(1));
    QCOMPARE(l.StringLast, qint16(0));
    // Both end points of both segments, and the text's position, are compared with near because of
    // the file's rounding.
    for (int i = 0; i < 2; ++i) {
        QVERIFY(near(l.LineArr[size_t(i)].P1, drawn.LineArr[size_t(i)].P1));
        QVERIFY(near(l.LineArr[size_t(i)].P2, drawn.LineArr[size_t(i)].P2));
    }
    QVERIFY(near(l.StringArr[0].P1, drawn.StringArr[0].P1));
    QCOMPARE(l.StringArr[0].text, u"KH1"_s);
    QVERIFY(drawnAt(f, mid));
    QVERIFY(!f.hasUnsavedChanges());
    // No message box was shown at any point in the whole sequence.
    QVERIFY(m_fx->msgs->shown.isEmpty());
}

void TstFrmDraw::typedPointsGoExactlyWhereSaid()
{
    FrmDraw f;
    f.show();
    // L starts the line command. The first typed point is absolute and in grid units, so 10,20
    // lands 10 columns and 20 rows of kStep from the origin.
    type(f, u"L"_s);
    type(f, u"10,20"_s);
    QCOMPARE(f.LastPoint(), (DrawPoint{10 * kStep.sx, 20 * kStep.sy}));
    // @dx,dy is relative to the last point and @length<angle is polar: 90 degrees goes up the
    // screen, lowering Y, and 0 goes right.
    type(f, u"@5,-2"_s);
    type(f, u"@4<90"_s);
    type(f, u"@3<0"_s);
    QVERIFY(f.SnapOn()); // only typed points go unsnapped
    const DrawPoint p0{10 * kStep.sx, 20 * kStep.sy};
    const DrawPoint p1{p0.X + 5 * kStep.sx, p0.Y - 2 * kStep.sy};
    const DrawPoint p2{p1.X, p1.Y - 4 * kStep.sy}; // straight up: no drift to the right
    const DrawPoint p3{p2.X + 3 * kStep.sx, p2.Y};
    const DrawingLists &l = f.picture().lists();
    // Four typed points give three segments, indices 0 to 2, each starting where the previous one
    // ended.
    QCOMPARE(l.LineLast, qint16(2));
    QCOMPARE(l.LineArr[0], (TwoPoints{p0, p1}));
    QCOMPARE(l.LineArr[1], (TwoPoints{p1, p2}));
    QCOMPARE(l.LineArr[2], (TwoPoints{p2, p3}));

    // A point off the grid is taken as typed; a click after it snaps again.
    type(f, u"2.5,3.5"_s);
    // LineArr[3] runs from p3 to the typed point, which keeps its fractions of a grid step.
    QCOMPARE(l.LineArr[3].P2, (DrawPoint{2.5f * kStep.sx, 3.5f * kStep.sy}));
    // One pixel past a round position: snapped pulls it back down, and both the new segment's end
    // and LastPoint take the snapped value.
    click(f, QPoint(301, 301));
    QCOMPARE(l.LineArr[4].P2, snapped(QPoint(301, 301)));
    QCOMPARE(f.LastPoint(), snapped(QPoint(301, 301)));
}

void TstFrmDraw::commandWordsAndEscape()
{
    FrmDraw f;
    f.show();
    // Command words are trimmed and matched without regard to case, so '  r ' starts the
    // rectangle.
    type(f, u"  r "_s);
    QCOMPARE(f.picture().GetCurDraw(), u"Rec"_s);
    type(f, u"1,1"_s);
    // An unknown word neither advances nor aborts the command; StepNo stays at 2, the step after
    // the first corner.
    type(f, u"nonsense"_s); // ignored: the rectangle still waits for its corner
    QCOMPARE(f.picture().StepNo, qint16(2));
    QCOMPARE(f.TxtCommand->text(), QString()); // the line is emptied after each command
    // A half-typed point is thrown away by Escape: the line is cleared, the command ends and
    // LastPoint returns to the origin.
    QTest::keyClicks(f.TxtCommand, u"4,"_s);
    QTest::keyClick(f.TxtCommand, Qt::Key_Escape);
    QCOMPARE(f.TxtCommand->text(), QString());
    QCOMPARE(f.picture().GetCurDraw(), QString());
    QCOMPARE(f.LastPoint(), (DrawPoint{0, 0}));
    QVERIFY(f.picture().isEmpty());

    // Space ends a command like Enter.
    QTest::keyClicks(f.TxtCommand, u"D"_s);
    // Space submits the word like Enter, here starting the dimension command.
    QTest::keyClick(f.TxtCommand, Qt::Key_Space);
    QCOMPARE(f.picture().GetCurDraw(), u"Dim"_s);
    // Each word switches straight from the command before it and starts again at step 1, with no
    // Escape in between.
    const std::pair<QString, QString> words[] = {
        {u"l"_s, u"Line"_s}, {u"A"_s, u"Dir"_s}, {u"e"_s, u"Del"_s}, {u"T"_s, u"String"_s}};
    for (const auto &[word, command] : words) {
        type(f, word);
        QCOMPARE(f.picture().GetCurDraw(), command);
        QCOMPARE(f.picture().StepNo, qint16(1));
    }
    // The typed word esc ends the command, as the Escape key does.
    type(f, u"esc"_s);
    QCOMPARE(f.picture().GetCurDraw(), QString());

    // "C" is a new drawing, "REDRAW" draws it again.
    f.picture().AddLine({0, 1500}, {9000, 1500});
    type(f, u"Redraw"_s);
    QVERIFY(isBlack(f, QPoint(300, 100)));
    // The added line counts as an unsaved change, so c asks first; answering No discards it and
    // clears the surface.
    m_fx->msgs->answers = {platform::MsgAnswer::No}; // the line is not kept
    type(f, u"c"_s);
    QVERIFY(f.picture().isEmpty());
    QCOMPARE(f.windowTitle(), u"文件->新建"_s);
    QVERIFY(!isBlack(f, QPoint(300, 100)));
}

void TstFrmDraw::typingAnywhereGoesToTheCommandLine()
{
    FrmDraw f;
    f.show();
    // With focus away from the command line, a letter pressed on the form still lands in
    // TxtCommand in lower case, and Escape on the form still ends the command.
    f.TxtCommand->clearFocus();
    QTest::keyClick(&f, Qt::Key_L);
    QCOMPARE(f.TxtCommand->text(), u"l"_s);
    QTest::keyClick(f.TxtCommand, Qt::Key_Return);
    QCOMPARE(f.picture().GetCurDraw(), u"Line"_s);
    QTest::keyClick(&f, Qt::Key_Escape);
    QCOMPARE(f.picture().GetCurDraw(), QString());
}

void TstFrmDraw::pointerReadoutCrossHairAndRubberBand()
{
    FrmDraw f;
    f.show();
    // With no command running the surface shows grid dots; this one is 8 steps along each axis.
    QVERIFY(drawnAt(f, {8 * kStep.sx, 8 * kStep.sy})); // a dot of the grid
    move(f, QPoint(80, 64)); // 1200, 960 before snapping
    // The second panel shows the snapped position as coordinateText formats it, and the literal
    // pins the exact digits.
    QCOMPARE(f.Panels[1]->text(), coordinateText(snapped(QPoint(80, 64))));
    QCOMPARE(f.Panels[1]->text(), u" 1186.875, 867.8906"_s);
    // The cross-hair: 300 units (20 pixels) either side of the snapped point.
    const QPointF cross = f.Pic->toPixels({1186.875, 867.8906});
    QVERIFY(isBlack(f, QPoint(int(cross.x()) - 15, int(cross.y()))));
    QVERIFY(isBlack(f, QPoint(int(cross.x()), int(cross.y()) + 15)));
    QVERIFY(f.picture().isEmpty());

    // A line is started at (100, 300) and the pointer moved to (500, 300): the rubber band is
    // drawn along the snapped row, so the pixel at x 300, halfway along, turns black though
    // nothing is stored yet.
    f.Cmdline->click();
    click(f, QPoint(100, 300));
    move(f, QPoint(500, 300));
    // The snapped Y in drawing units divided by 15 gives the pixel row of the band.
    QVERIFY(isBlack(f, QPoint(300, snapped(QPoint(100, 300)).Y / 15)));
    QVERIFY(f.picture().isEmpty());
    click(f, QPoint(0, 0), Qt::RightButton); // the band goes with the command
    QVERIFY(!isBlack(f, QPoint(300, snapped(QPoint(100, 300)).Y / 15)));
    QVERIFY(f.picture().isEmpty());
}

void TstFrmDraw::toolButtonEndsTheRunningCommand_data()
{
    QTest::addColumn<QString>("running"); // the button that started the running command
    QTest::addColumn<int>("points");      // clicks before the next button
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("started");
    QTest::addColumn<int>("lines"); // lines the running command had committed
    // In these rows only a line chain stores segments as it goes, so two clicks store one line
    // that survives the switch; every other half-finished shape is dropped.
    QTest::newRow("line awaiting its second point, rectangle") << u"Cmdline"_s << 1 << u"CmdRec"_s << u"Rec"_s << 0;
    QTest::newRow("line chain, dimension") << u"Cmdline"_s << 2 << u"CmdDim"_s << u"Dim"_s << 1;
    QTest::newRow("rectangle, line") << u"CmdRec"_s << 1 << u"Cmdline"_s << u"Line"_s << 0;
    QTest::newRow("arrow, arc") << u"CmdDir"_s << 1 << u"CmdArc"_s << u"Arc"_s << 0;
    QTest::newRow("dimension awaiting its offset, arrow") << u"CmdDim"_s << 2 << u"CmdDir"_s << u"Dir"_s << 0;
    QTest::newRow("arc awaiting its direction, text") << u"CmdArc"_s << 2 << u"CmdString"_s << u"String"_s << 0;
    QTest::newRow("text awaiting its point, arc") << u"CmdString"_s << 0 << u"CmdArc"_s << u"Arc"_s << 0;
    QTest::newRow("window delete, rectangle") << u"CmdDel"_s << 1 << u"CmdRec"_s << u"Rec"_s << 0;
    // Pressing the running command's own button restarts it at step 1 instead of keeping the
    // half-drawn rectangle.
    QTest::newRow("same button again") << u"CmdRec"_s << 1 << u"CmdRec"_s << u"Rec"_s << 0;
}

void TstFrmDraw::toolButtonEndsTheRunningCommand()
{
    QFETCH(QString, running);
    QFETCH(int, points);
    QFETCH(QString, button);
    QFETCH(QString, started);
    QFETCH(int, lines);
    FrmDraw f;
    f.show();
    f.findChild<QPushButton *>(running)->click();
    // Distinct clicks, each giving a new point: (100, 150), (200, 200) and so on.
    for (int i = 0; i < points; ++i)
        click(f, QPoint(100 + 100 * i, 150 + 50 * i));
    f.findChild<QPushButton *>(button)->click();
    QCOMPARE(f.picture().GetCurDraw(), started);
    // Whatever step the old command had reached, the new one starts at step 1 and the surface is
    // back to solid lines.
    QCOMPARE(f.picture().StepNo, qint16(1));
    QCOMPARE(f.Pic->lineStyle(), platform::LineStyle::Solid);
    // last gives the index of the last entity of a kind and -1 when there is none, so lines - 1
    // checks the committed count.
    QCOMPARE(f.picture().last(Kind::Line), qint16(lines - 1));
    for (Kind k : {Kind::Rec, Kind::Dir, Kind::Dim, Kind::String, Kind::Arc})
        QCOMPARE(f.picture().last(k), qint16(-1));
    // No dialog opened, not even for the interrupted text or delete commands.
    QVERIFY(m_user.seen.isEmpty());
}

void TstFrmDraw::rightClickEndsTheTextCommand()
{
    FrmDraw f;
    f.show();
    f.CmdString->click();
    // A right click at the text command's first step ends it without opening the text dialog.
    click(f, QPoint(50, 50), Qt::RightButton);
    QCOMPARE(f.picture().GetCurDraw(), QString());
    QVERIFY(m_user.seen.isEmpty());
    // A cancelled text dialog adds nothing and ends the command too.
    f.CmdString->click();
    // m_user.text is empty, so the dialog this left click opens is cancelled.
    click(f, QPoint(50, 50));
    QCOMPARE(m_user.seen, QStringList{u"frmInput"_s});
    QCOMPARE(f.picture().GetCurDraw(), QString());
    QVERIFY(f.picture().isEmpty());
}

void TstFrmDraw::failedFileOpenLeavesTheDrawing()
{
    FrmDraw f;
    f.show();
    // One rendered line, so the pixel check below can tell whether the screen changed.
    lineAt(f.picture(), 1500);
    f.Redraw();
    const QString bad = m_fx->dir->filePath(u"bad.MC"_s);
    {
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Begins like a drawing file with a complete Line record, then a Rec record holding a
        // non-numeric value, so reading fails partway through.
        file.write("Line\r\n 1 \r\n 2 \r\n 3 \r\n 4 \r\nRec\r\n 5 \r\nsix\r\n");
    }
    const QString missing = m_fx->dir->filePath(u"missing.MC"_s);
    // A half-readable file and a missing one must fail in the same way.
    for (const QString &path : {bad, missing}) {
        // Cleared for each path so every round counts only its own message.
        m_fx->msgs->clear();
        m_fx->msgs->fileNames = {path};
        QVERIFY(!f.OpenDrawingFile());
        QCOMPARE(m_fx->msgs->shown.size(), 1);
        // Compared by prefix with the failure text for this path with an empty detail, trimmed;
        // the real message may carry more after it.
        QVERIFY2(m_fx->msgs->lastText().startsWith(drawing::ui::fileReadFailure(path, QString()).trimmed()),
                 qPrintable(m_fx->msgs->lastText()));
        // The drawing is untouched: its single line, nothing from the Line record read before the
        // failure, no rectangle, and still on screen.
        QCOMPARE(f.picture().last(Kind::Line), qint16(0));
        QCOMPARE(f.picture().lists().LineArr[0], (TwoPoints{{100, 1500}, {2000, 1500}}));
        QCOMPARE(f.picture().last(Kind::Rec), qint16(-1));
        QVERIFY(isBlack(f, QPoint(50, 100)));
    }
    // A failed open sets no file title.
    QCOMPARE(f.windowTitle(), u"绘图"_s);
}

void TstFrmDraw::failedLibraryOpenLeavesDrawingAndNumber()
{
    CPictire one;
    saveToLibrary(1, u"一"_s, lineAt(one, 1500));
    CPictire two;
    two.AddRec({0, 0}, {100, 100});
    saveToLibrary(2, u"二"_s, lineAt(two, 3000));
    // Drawing 2 cannot be read whole: one of its rows has no coordinate.
    QVERIFY(testfixture::exec(app::mainDb(), u"UPDATE \"Line\" SET y2 = NULL WHERE Bn = 2"_s));

    FrmDraw f;
    f.show();
    m_user.openNumber = u"1"_s;
    // The first open succeeds and binds the form to drawing 1.
    QVERIFY(f.OpenLibraryDrawing());
    m_user.openNumber = u"2"_s;
    // The second fails as a whole: one message, the binding to 1 kept, and neither drawing 2's
    // line nor its rectangle merged in.
    QVERIFY(!f.OpenLibraryDrawing());
    QCOMPARE(m_fx->msgs->shown.size(), 1);
    QVERIFY(m_fx->msgs->lastText().startsWith(u"图库读取出错！"_s));
    QCOMPARE(f.LibNumber(), u"1"_s);
    QCOMPARE(f.windowTitle(), u"文件->一"_s);
    QCOMPARE(f.picture().last(Kind::Line), qint16(0));
    QCOMPARE(f.picture().last(Kind::Rec), qint16(-1));
    // The failed open leaves the change flag as the successful one left it.
    QVERIFY(!f.hasUnsavedChanges());

    // The next library save goes to drawing 1 with what is on screen; drawing 2 is untouched.
    f.picture().AddLine({0, 0}, {500, 500});
    // Succeeds although m_user.saveName is empty, which would cancel a save dialog: with number 1
    // bound, the save writes straight to that entry.
    QVERIFY(f.SaveLibraryDrawing());
    LibraryRows rows;
    QVERIFY(DrawingStore().load(1, &rows));
    // Drawing 1 now holds its own line and the added one, the only Rectangle row is still drawing
    // 2's, and there are still two 图 rows.
    QCOMPARE(rows.lines.size(), 2);
    QCOMPARE(rowCount(app::mainDb(), u"Rectangle"_s), 1);
    QCOMPARE(rowCount(app::mainDb(), u"图"_s), 2);
}

void TstFrmDraw::libraryOpenThatWouldOverflowIsRefused()
{
    CPictire lib;
    // 100 lines in the library and 300 on screen make 400 together, more than a drawing holds.
    for (int i = 0; i < 100; ++i)
        lib.AddLine({float(i), 0}, {float(i), 100});
    saveToLibrary(5, u"百线"_s, lib);
    FrmDraw f;
    f.show();
    for (int i = 0; i < 300; ++i)
        f.picture().AddLine({0, float(i)}, {100, float(i)});
    m_user.openNumber = u"5"_s;
    // Refused before any line is added: the 300 lines remain at indices 0 to 299 and the form is
    // not bound to drawing 5.
    QVERIFY(!f.OpenLibraryDrawing());
    QCOMPARE(m_fx->msgs->shown.size(), 1); // one message, not one per line that does not fit
    QVERIFY(m_fx->msgs->lastText().startsWith(u"图形未能打开：百线"_s));
    QCOMPARE(f.picture().last(Kind::Line), qint16(299));
    QVERIFY(!f.FromLibrary());
    QCOMPARE(f.LibNumber(), QString());
}

void TstFrmDraw::libraryOpenMergesAndSaveReplaces()
{
    CPictire one, two;
    saveToLibrary(1, u"一"_s, lineAt(one, 1500));
    saveToLibrary(2, u"二"_s, lineAt(two, 3000));
    FrmDraw f;
    f.show();
    m_user.openNumber = u"1"_s;
    // Library opens add to what is on screen instead of replacing it, and the form is bound to the
    // last one opened.
    f.CmdOpenEx->click();
    m_user.openNumber = u"2"_s;
    f.CmdOpenEx->click();
    QCOMPARE(f.picture().last(Kind::Line), qint16(1)); // both on screen
    // Row 100 is drawing 1's line at y 1500 and row 200 is drawing 2's at y 3000.
    QVERIFY(isBlack(f, QPoint(50, 100)));
    QVERIFY(isBlack(f, QPoint(50, 200)));
    QCOMPARE(f.LibNumber(), u"2"_s);
    QVERIFY(f.hasUnsavedChanges()); // the two together are stored nowhere

    // Saving again replaces drawing 2's rows and adds no 图 row.
    f.CmdSaveEx->click();
    // With a number bound the save goes straight to drawing 2 without the save dialog, replacing
    // its rows with both lines on screen.
    QVERIFY(m_user.seen.count(u"frmSavePicEX"_s) == 0);
    QCOMPARE(rowCount(app::mainDb(), u"图"_s), 2);
    LibraryRows rows;
    QVERIFY(DrawingStore().load(2, &rows));
    QCOMPARE(rows.lines.size(), 2);
    QVERIFY(!f.hasUnsavedChanges());

    // After a new drawing, only the next one opened.
    f.CmdRefresh->click();
    // After Refresh the surface is clear, so only the drawing opened next is shown.
    m_user.openNumber = u"1"_s;
    f.CmdOpenEx->click();
    QCOMPARE(f.picture().last(Kind::Line), qint16(0));
    QVERIFY(!isBlack(f, QPoint(50, 200)));

    // A cancelled chooser opens nothing.
    m_user.openNumber.clear();
    // A cancelled chooser returns false and keeps both the binding and the drawing.
    QVERIFY(!f.OpenLibraryDrawing());
    QCOMPARE(f.LibNumber(), u"1"_s);
    QCOMPARE(f.picture().last(Kind::Line), qint16(0));
}

void TstFrmDraw::fileOpenKeepsTheLibraryNumber()
{
    CPictire lib;
    saveToLibrary(7, u"七"_s, lineAt(lib, 1500));
    CPictire file;
    file.AddRec({100, 100}, {900, 900});
    const QString path = m_fx->dir->filePath(u"rec.MC"_s);
    QVERIFY(file.SavePicture(path));

    FrmDraw f;
    f.show();
    m_user.openNumber = u"7"_s;
    // Opening the file replaces the library drawing's contents but keeps its number, name and
    // title.
    f.CmdOpenEx->click();
    m_fx->msgs->fileNames = {path};
    f.CmdOpen->click();
    QVERIFY(f.FromLibrary());
    QCOMPARE(f.LibNumber(), u"7"_s);
    QCOMPARE(f.windowTitle(), u"文件->七"_s);
    QCOMPARE(f.picture().last(Kind::Line), qint16(-1)); // a file replaces the drawing
    // The typed SAVE writes the file's contents into entry 7 without adding a 图 row: no lines
    // left, one rectangle.
    type(f, u"SAVE"_s);
    LibraryRows rows;
    QVERIFY(DrawingStore().load(7, &rows));
    QCOMPARE(rows.lines.size(), 0);
    QCOMPARE(rows.recs.size(), 1);
    QCOMPARE(rowCount(app::mainDb(), u"图"_s), 1);
}

namespace {
// A DXF file: group code and value lines, the codes padded with blanks as CAD programs write them.
void writeDxf(const QString &path, const QStringList &entities)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A minimal DXF holding only the ENTITIES section: each group code on its own line followed by
    // its value, CRLF line ends, and the end-of-section and end-of-file markers after the
    // entities.
    file.write("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n");
    for (const QString &e : entities)
        file.write(e.toUtf8());
    file.write("  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
}
QString dxfLine(int x1, int y1, int x2, int y2)
{
    // Codes 10, 20 and 30 give the start point's x, y and z; codes 11 and 21 give the end point's
    // x and y.
    return u"  0\r\nLINE\r\n 10\r\n%1\r\n 20\r\n%2\r\n 30\r\n0\r\n 11\r\n%3\r\n 21\r\n%4\r\n"_s.arg(x1).arg(y1).arg(x2).arg(y2);
}
} // namespace

void TstFrmDraw::openFileImportsDxf_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("others"); // entities the import leaves out
    // Both extensions are accepted, whatever their case.
    QTest::newRow("upper-case extension") << u"plan.DXF"_s << 2 << QStringList() << QString();
    QTest::newRow("lower-case extension") << u"plan.dxf"_s << 2 << QStringList() << QString();
    // One line more than a drawing holds: the capacity message, and what did not fit.
    QTest::newRow("too many lines") << u"big.dxf"_s << 362
                                    << QStringList{kCapacityText, u"一张图每种图形最多 361 个，超出的未导入：直线 1"_s}
                                    << QString();
    // Entities other than lines are skipped and counted by type in one notice; the raw text holds
    // two ARC entities and one TEXT.
    QTest::newRow("arcs and texts left out")
        << u"arcs.dxf"_s << 2 << QStringList{u"未导入：ARC 2，TEXT 1"_s}
        << u"  0\r\nARC\r\n 10\r\n5\r\n  0\r\nTEXT\r\n  1\r\n90\xB0\r\n  0\r\nARC\r\n"_s;
}

void TstFrmDraw::openFileImportsDxf()
{
    QFETCH(QString, fileName);
    QFETCH(int, lines);
    QFETCH(QStringList, messages);
    QFETCH(QString, others);
    QStringList entities;
    // Lines stacked one unit apart from y 1500, each spanning x 100 to 3000.
    for (int i = 0; i < lines; ++i)
        entities << dxfLine(100, 1500 + i, 3000, 1500 + i);
    entities << others;
    const QString path = m_fx->dir->filePath(fileName);
    writeDxf(path, entities);

    QMdiArea area;
    area.show();
    QPointer<FrmDraw> f = drawing::ui::showDrawWindow(&area);
    lineAt(f->picture(), 4500); // what was there is replaced, once the user lets it go
    f->Redraw();
    m_fx->msgs->fileNames = {path};
    // No to the question about the unsaved line, so the file replaces it without saving.
    m_fx->msgs->answers = {platform::MsgAnswer::No};
    // Each notice is told over the drawing it speaks of, not over the one it replaces.
    QStringList toldOver;
    // The previous handler is kept so each notice still reaches the recorder through it, and it is
    // restored after the open.
    const drawing::NoticeHandler shown = drawing::setNoticeHandler(
        [&](const QString &text, const QString &title, drawing::NoticeIcon icon) {
            // At the moment each notice is shown, checks the surface: the imported lines at y 1500
            // must be drawn and the replaced one at y 4500 gone.
            toldOver << (drawnAt(*f, {1500, 1500}) && !drawnAt(*f, {1500, 4500}) ? u"new"_s : u"old"_s);
            shown(text, title, icon);
        });
    f->CmdOpen->click();
    drawing::setNoticeHandler(shown);
    // The save question comes first, then the import's notices in order.
    QCOMPARE(m_fx->msgs->texts(), QStringList{u"图形已修改，是否保存到图库？"_s} + messages);
    QCOMPARE(toldOver, QStringList(messages.size(), u"new"_s));
    // At most 361 lines are imported, so the 362nd line of the too-many row is left out.
    QCOMPARE(f->picture().last(Kind::Line), qint16(std::min(lines, 361) - 1));
    QCOMPARE(f->picture().lists().LineArr[0], (TwoPoints{{100, 1500}, {3000, 1500}}));
    QVERIFY(drawnAt(*f, {1500, 1500}));
    QVERIFY(!drawnAt(*f, {1500, 4500}));
    // A DXF import keeps the plain title and binds the form to no file or library entry.
    QCOMPARE(f->windowTitle(), u"绘图"_s);

    // Not saved anywhere yet: closing asks.
    QVERIFY(f->hasUnsavedChanges());
    m_fx->msgs->clear();
    // Cancel to the close question keeps the window, so the guarded pointer is still set.
    m_fx->msgs->answers = {platform::MsgAnswer::Cancel};
    f->CmdExit->click();
    QCOMPARE(m_fx->msgs->texts(), QStringList{u"图形已修改，是否保存到图库？"_s});
    QVERIFY(f);
}

void TstFrmDraw::deletedLibraryDrawingIsSavedAsNew()
{
    CPictire lib;
    saveToLibrary(3, u"三"_s, lineAt(lib, 1500));
    FrmDraw f;
    f.show();
    m_user.openNumber = u"3"_s;
    f.CmdOpenEx->click();
    // The entry is removed after opening, so the bound number no longer exists in the store.
    QVERIFY(DrawingStore().remove(3));
    m_user.saveName = u"新三"_s;
    // The save then shows one message and falls back to the save dialog, storing the drawing as a
    // new entry under the name given there and binding the form to it.
    QVERIFY(f.SaveLibraryDrawing());
    QCOMPARE(m_fx->msgs->shown.size(), 1);
    QCOMPARE(m_user.seen.constLast(), u"frmSavePicEX"_s);
    QCOMPARE(f.LibName(), u"新三"_s);
    QList<LibraryEntry> entries;
    QVERIFY(DrawingStore().list(&entries));
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].name, u"新三"_s);
    // The store's only entry is the new one, and the form's number matches it.
    QCOMPARE(QString::number(entries[0].number), f.LibNumber());
    QCOMPARE(rowCount(app::mainDb(), u"Line"_s), 1);
}

void TstFrmDraw::saveFileAsksBeforeOverwriting()
{
    FrmDraw f;
    f.show();
    lineAt(f.picture(), 1500);
    const QString path = m_fx->dir->filePath(u"door.MC"_s);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    m_fx->msgs->fileNames = {path};
    m_fx->msgs->answers = {platform::MsgAnswer::Cancel};
    // Cancel to the overwrite question gives false, leaves the file's bytes unchanged and keeps
    // the changes pending.
    QVERIFY(!f.SaveDrawingFile());
    QCOMPARE(m_fx->msgs->lastText(), u"文件已存在是否覆盖？"_s);
    QCOMPARE(m_fx->msgs->shown.constLast().title, u"保存文件"_s);
    QCOMPARE(m_fx->msgs->shown.constLast().buttons, platform::MsgButtons::OkCancel);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("old"));
    }
    QVERIFY(f.hasUnsavedChanges());

    m_fx->msgs->fileNames = {path};
    m_fx->msgs->answers = {platform::MsgAnswer::Ok};
    // Ok overwrites, and reading the file back gives the one line.
    QVERIFY(f.SaveDrawingFile());
    CPictire back;
    QVERIFY(back.Open_File(path));
    QCOMPARE(back.last(Kind::Line), qint16(0));
    QVERIFY(!f.hasUnsavedChanges());

    // A name without an extension gets the drawing files' one; a cancelled choice saves nothing.
    m_fx->msgs->clear();
    // Without an extension the file is written as window.MC, a new name, so no overwrite question
    // comes.
    m_fx->msgs->fileNames = {m_fx->dir->filePath(u"window"_s)};
    QVERIFY(f.SaveDrawingFile());
    QVERIFY(QFile::exists(m_fx->dir->filePath(u"window.MC"_s)));
    QVERIFY(m_fx->msgs->shown.isEmpty());
    // No name is queued for this call, which counts as a cancelled choice: false and nothing
    // written.
    QVERIFY(!f.SaveDrawingFile());
}

void TstFrmDraw::saveOnFullDiskKeepsFileAndChanges()
{
    FrmDraw f;
    f.show();
    // Fifty lines, so the new contents exceed the limit set below while the old file stays within
    // it.
    for (int i = 0; i < 50; ++i)
        lineAt(f.picture(), 1000 + i);
    const QString path = m_fx->dir->filePath(u"door.MC"_s);
    const QByteArray old = "Line\r\n1\r\n2\r\n3\r\n4\r\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    m_fx->msgs->fileNames = {path};
    m_fx->msgs->answers = {platform::MsgAnswer::Ok};
    bool saved = true;
    {
        // The limit applies only inside this block, to the save call.
        testfixture::FileSizeLimit full(200);
        saved = f.SaveDrawingFile();
    }
    // The failed save must report the error text with the path, keep the changes pending and leave
    // the old file byte for byte: the existing file may not be lost when the new contents cannot
    // be written.
    QVERIFY(!saved);
    QVERIFY2(m_fx->msgs->lastText().startsWith(u"图形文件保存出错！"_s) && m_fx->msgs->lastText().contains(path),
             qPrintable(m_fx->msgs->lastText()));
    QVERIFY(f.hasUnsavedChanges());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
}

void TstFrmDraw::closeAsksWhenUnsaved_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer"); // -1: no question expected
    QTest::addColumn<QString>("saveName");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("saved"); // 图 rows afterwards
    // Yes goes through the save dialog: a name stores one 图 row, while cancelling that dialog also
    // cancels the close.
    QTest::newRow("nothing changed") << false << -1 << QString() << true << 0;
    QTest::newRow("changed, no") << true << int(platform::MsgAnswer::No) << QString() << true << 0;
    QTest::newRow("changed, cancel") << true << int(platform::MsgAnswer::Cancel) << QString() << false << 0;
    QTest::newRow("changed, yes") << true << int(platform::MsgAnswer::Yes) << u"门"_s << true << 1;
    QTest::newRow("changed, yes, save cancelled") << true << int(platform::MsgAnswer::Yes) << QString() << false << 0;
}

void TstFrmDraw::closeAsksWhenUnsaved()
{
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(QString, saveName);
    QFETCH(bool, closed);
    QFETCH(int, saved);
    QMdiArea area;
    area.show();
    // showDrawWindow opens the editor inside the MDI area; the QPointer turns null once the form
    // is destroyed.
    QPointer<FrmDraw> f = drawing::ui::showDrawWindow(&area);
    QVERIFY(f);
    if (changed) {
        // A typed line followed by esc leaves the drawing with an unsaved change.
        type(*f, u"L"_s);
        type(*f, u"1,1"_s);
        type(*f, u"9,9"_s);
        type(*f, u"esc"_s);
    }
    if (answer >= 0)
        m_fx->msgs->answers = {platform::MsgAnswer(answer)};
    m_user.saveName = saveName;
    f->CmdExit->click();
    // Closing deletes the window later; running the posted deferred deletes here makes the pointer
    // and the sub-window list show the close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // No question when nothing changed; otherwise exactly one, offering Yes, No and Cancel.
    QCOMPARE(m_fx->msgs->shown.size(), answer >= 0 ? 1 : 0);
    if (answer >= 0) {
        QCOMPARE(m_fx->msgs->lastText(), u"图形已修改，是否保存到图库？"_s);
        QCOMPARE(m_fx->msgs->shown.constLast().buttons, platform::MsgButtons::YesNoCancel);
    }
    QCOMPARE(f.isNull(), closed);
    QCOMPARE(area.subWindowList().size(), closed ? 0 : 1);
    QCOMPARE(rowCount(app::mainDb(), u"图"_s), saved);
    if (f) {
        // Typed "q" closes too; answered No this time.
        m_fx->msgs->answers = {platform::MsgAnswer::No};
        // The typed q takes the same path as the exit button.
        type(*f, u"q"_s);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.isNull());
    }
}

// 刷新, the typed "c" and 打开文件 put another drawing in place of the one on screen: an unsaved one
// only after the question that closing asks.
void TstFrmDraw::replacingAsksWhenUnsaved_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer"); // -1: no question expected
    QTest::addColumn<QString>("saveName");
    QTest::addColumn<bool>("replaced");
    // Each way is tried in five situations: unchanged, and changed answered with Cancel, No, Yes
    // with a name, and Yes with the save dialog cancelled.
    const QStringList ways = {u"刷新"_s, u"c"_s, u"打开文件"_s};
    for (const QString &way : ways) {
        const QByteArray w = way.toUtf8();
        QTest::addRow("%s, nothing changed", w.constData()) << way << false << -1 << QString() << true;
        QTest::addRow("%s, cancel", w.constData()) << way << true << int(platform::MsgAnswer::Cancel) << QString() << false;
        QTest::addRow("%s, no", w.constData()) << way << true << int(platform::MsgAnswer::No) << QString() << true;
        QTest::addRow("%s, yes", w.constData()) << way << true << int(platform::MsgAnswer::Yes) << u"门"_s << true;
        QTest::addRow("%s, yes, save cancelled", w.constData())
            << way << true << int(platform::MsgAnswer::Yes) << QString() << false;
    }
}

void TstFrmDraw::replacingAsksWhenUnsaved()
{
    QFETCH(QString, way);
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(QString, saveName);
    QFETCH(bool, replaced);
    CPictire other;
    // The file to open holds a rectangle far below the typed line, so the two can be told apart on
    // screen.
    other.AddRec({100, 5000}, {3000, 6000});
    const QString path = m_fx->dir->filePath(u"other.MC"_s);
    QVERIFY(other.SavePicture(path));

    QMdiArea area;
    area.show();
    QPointer<FrmDraw> f = drawing::ui::showDrawWindow(&area);
    if (changed) {
        type(*f, u"L"_s);
        type(*f, u"1,15"_s); // a line at y = 15 rows, 1860
        type(*f, u"30,15"_s);
        type(*f, u"esc"_s);
        QVERIFY(f->hasUnsavedChanges());
    }
    // Taken before the action, to show afterwards that a refused replacement changed nothing.
    const DrawingLists before = f->picture().lists();
    const bool wasDrawn = drawnAt(*f, {1500, 1860});
    m_fx->msgs->clear();
    if (answer >= 0)
        m_fx->msgs->answers = {platform::MsgAnswer(answer)};
    m_user.saveName = saveName;
    // Queued for every way, though only the open-file way uses it.
    m_fx->msgs->fileNames = {path};
    // The three ways to replace the drawing all go through the same question.
    if (way == u"刷新"_s)
        f->CmdRefresh->click();
    else if (way == u"c"_s)
        type(*f, u"c"_s);
    else
        f->CmdOpen->click();

    QCOMPARE(m_fx->msgs->texts(), answer >= 0 ? QStringList{u"图形已修改，是否保存到图库？"_s} : QStringList());
    if (answer >= 0) {
        QCOMPARE(m_fx->msgs->shown.constLast().buttons, platform::MsgButtons::YesNoCancel);
        QCOMPARE(m_fx->msgs->shown.constLast().title, u"提示"_s);
    }
    QVERIFY(f);
    // 是 stores what was there before it goes.
    QCOMPARE(rowCount(app::mainDb(), u"图"_s), saveName.isEmpty() ? 0 : 1);
    QCOMPARE(rowCount(app::mainDb(), u"Line"_s), saveName.isEmpty() ? 0 : 1);
    // Refused: drawing, screen, change flag and plain title all stay as before.
    if (!replaced) {
        QVERIFY(sameDrawing(f->picture().lists(), before));
        QCOMPARE(drawnAt(*f, {1500, 1860}), wasDrawn);
        QVERIFY(f->hasUnsavedChanges());
        QCOMPARE(f->windowTitle(), u"绘图"_s);
        return;
    }
    QVERIFY(!drawnAt(*f, {1500, 1860}));
    QVERIFY(!f->hasUnsavedChanges());
    // The file's rectangle is on screen, its top edge at y 5000 passing x 1500.
    if (way == u"打开文件"_s) {
        QVERIFY(sameDrawing(f->picture().lists(), other.lists()));
        QVERIFY(drawnAt(*f, {1500, 5000}));
    } else {
        QVERIFY(f->picture().isEmpty());
        QCOMPARE(f->windowTitle(), u"文件->新建"_s);
    }
}

void TstFrmDraw::oneWindowInTheMdiArea()
{
    QMdiArea area;
    area.show();
    FrmDraw *first = drawing::ui::showDrawWindow(&area);
    QVERIFY(first);
    QCOMPARE(area.subWindowList().size(), 1);
    QCOMPARE(area.activeSubWindow()->windowTitle(), u"绘图"_s);
    lineAt(first->picture(), 1500);
    // A second request returns the window already open, with its drawing intact, instead of adding
    // another.
    QCOMPARE(drawing::ui::showDrawWindow(&area), first);
    QCOMPARE(area.subWindowList().size(), 1);
    QCOMPARE(first->picture().last(Kind::Line), qint16(0));

    m_fx->msgs->answers = {platform::MsgAnswer::No};
    area.subWindowList().constFirst()->close(); // the frame's own close button asks too
    QCOMPARE(m_fx->msgs->lastText(), u"图形已修改，是否保存到图库？"_s);
    // Runs the deferred deletion so the sub-window is gone before the next request, which must
    // build a fresh, empty editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(area.subWindowList().size(), 0);
    FrmDraw *second = drawing::ui::showDrawWindow(&area);
    QVERIFY(second);
    QVERIFY(second->picture().isEmpty());
    QCOMPARE(area.subWindowList().size(), 1);
}

// Straight to the default printer where one opens; the print dialog (with its PDF file) where
// there is none or it cannot be opened; a failure there is told.
void TstFrmDraw::printsToDefaultPrinterOrThroughTheDialog_data()
{
    QTest::addColumn<QString>("defaultPrinter"); // "", "opens" or "fails"
    QTest::addColumn<bool>("dialogAnswered");
    QTest::addColumn<QStringList>("dialogs");
    QTest::addColumn<bool>("printed");
    // The dialogs column lists what m_user must have seen; printed tells whether a PDF should
    // exist afterwards.
    QTest::newRow("default printer") << u"opens"_s << false << QStringList() << true;
    QTest::newRow("no default printer") << QString() << true << QStringList{u"printDialog"_s} << true;
    QTest::newRow("default printer fails, dialog")
        << u"fails"_s << true << QStringList{u"printDialog"_s} << true;
    QTest::newRow("no default printer, dialog cancelled")
        << QString() << false << QStringList{u"printDialog"_s} << false;
    QTest::newRow("default printer fails, dialog cancelled")
        << u"fails"_s << false << QStringList{u"printDialog"_s} << false;
}

void TstFrmDraw::printsToDefaultPrinterOrThroughTheDialog()
{
    QFETCH(QString, defaultPrinter);
    QFETCH(bool, dialogAnswered);
    QFETCH(QStringList, dialogs);
    QFETCH(bool, printed);
    const QString pdf = m_fx->dir->filePath(u"drawing.pdf"_s);
    // 'opens' prints to the test PDF and 'fails' to a path in a folder that does not exist, so
    // printing fails; leaving the handler unset stands for no default printer.
    if (defaultPrinter == u"opens")
        m_fx->msgs->onDefaultPrinter = [pdf](QPrinter *p) { return platform::printToPdf(p, pdf); };
    else if (defaultPrinter == u"fails")
        m_fx->msgs->onDefaultPrinter = [this](QPrinter *p) {
            return platform::printToPdf(p, m_fx->dir->filePath(u"missing/drawing.pdf"_s));
        };
    // An empty path makes User reject the print dialog.
    m_user.pdf = dialogAnswered ? pdf : QString();

    FrmDraw f;
    f.show();
    lineAt(f.picture(), 1500);
    // A line and a text, so the drawing is not empty and the text can be found in the PDF.
    f.picture().AddString({1000, 1000}, u"KH1"_s);
    type(f, u"print"_s);
    // The print dialog appears only when there is no working default printer.
    QCOMPARE(m_user.seen, dialogs);
    if (!printed) {
        // Giving up in the dialog is the user's choice; a printer that failed is told.
        const QStringList told = defaultPrinter == u"fails" ? QStringList{u"打印出错！请检查打印机是否可用。"_s}
                                                           : QStringList();
        QCOMPARE(m_fx->msgs->texts(), told);
        // Nothing was printed, so no PDF exists.
        QVERIFY(!QFileInfo::exists(pdf));
        return;
    }
    QVERIFY2(m_fx->msgs->shown.isEmpty(), qPrintable(m_fx->msgs->lastText()));
    // Reads the PDF's text with an external tool; the check is skipped when the tool is missing.
    const auto text = testfixture::pdfText(pdf);
    if (!text)
        QSKIP("pdftotext is not installed");
    // The drawing's text must appear in the output, showing the drawing itself was printed.
    QVERIFY2(text->contains(u"KH1"_s), qPrintable(*text));
}

void TstFrmDraw::emptyDrawingIsNotPrinted()
{
    FrmDraw f;
    f.show();
    // An empty drawing is refused with a message before any printer or dialog is tried.
    f.CmdPrint->click();
    QCOMPARE(m_fx->msgs->texts(), QStringList{u"图形为空!"_s});
    QVERIFY(m_user.seen.isEmpty());
}

// Creates the application object the widgets need and runs every slot in turn.
QTEST_MAIN(TstFrmDraw)
#include "tst_frmdraw.moc"
