// The library chooser, the library save dialog and the drawing-file picker, driven as a user would.
#include "../app/fixture.h"
#include "platform/lists.h"
#include "drawingtest.h"

#include "drawing/store.h"
#include "drawing/ui/frmopenpicture.h"
#include "drawing/ui/frmsavepicex.h"
#include "drawing/ui/frmviewmc.h"
#include "drawing/ui/showpicture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace drawing;
using drawing::ui::frmOpenPicture;
using drawing::ui::frmSavePicEX;
using drawing::ui::frmViewMC;
using testfixture::rowCount;

namespace {
// A drawing whose diagonal crosses the middle of any preview.
void saveDiagonal(qint64 number, const QString &name)
{
    // Saved through DrawingStore::saveNew so the drawing has both its index entry and its entity
    // rows; on failure QVERIFY2 returns from this helper with the store's last error recorded.
    CPictire pic;
    pic.AddLine({0, 0}, {9495, 7935});
    pic.AddArc({1000, 0}, {0, 1000}, {-1000, 0});
    DrawingStore drawings;
    QVERIFY2(drawings.saveNew(number, name, pic.lists()), qPrintable(drawings.lastError()));
}

// Checks only the centre pixel, which the diagonal from saveDiagonal crosses.
bool middleIsDrawn(platform::WidgetSurface *box)
{
    const QImage img = box->snapshot();
    return QColor(img.pixel(img.width() / 2, img.height() / 2)) == QColor(Qt::black);
}

// Any pixel that is not white counts as drawn.
bool isBlank(platform::WidgetSurface *box)
{
    const QImage img = box->snapshot();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (QColor(img.pixel(x, y)) != QColor(Qt::white))
                return false;
    return true;
}
} // namespace

// Each test gets a fresh data folder and a pictures folder inside it for the file picker.
class TstPickers : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void openListsAndPreviews();
    void openNeedsASelection();
    void openReturnsNumberAndName();
    void openDeletesWholeDrawing();
    void openPreviewedRowIsTheChosenOne();
    void openByKeys();
    void openThroughTheSeam();

    void saveProposesNextNumber();
    void saveRefusesNumbers_data();
    void saveRefusesNumbers();
    void saveNeedsAName();
    void saveReturnsNumberAndName();

    void viewListsEveryFileAndPreviews();
    void viewChecksTheChoice_data();
    void viewChecksTheChoice();
    void viewUnreadableFile();
    void viewThroughTheSeam();

private:
    std::unique_ptr<testfixture::DataFolder> m_fx;
    QString m_pictures;
};

void TstPickers::init()
{
    m_fx = std::make_unique<testfixture::DataFolder>();
    QVERIFY(m_fx->setUp());
    m_pictures = m_fx->dir->filePath(u"pictures"_s);
    QVERIFY(QDir().mkpath(m_pictures));
    // Points the setting the file picker reads at the test's pictures folder, as
    // viewListsEveryFileAndPreviews checks through folder().
    platform::SettingsStore::set(u"TANDRIKE"_s, u"PICTUREPATH"_s, m_pictures);
}

void TstPickers::cleanup()
{
    m_fx.reset();
}

// Rows show the name in column 0 and the number in column 1, in the library's order; no preview
// until a row is current. Typing a number selects only an exact match, and making a row current
// writes its number back into the text box.
void TstPickers::openListsAndPreviews()
{
    saveDiagonal(12, u"平开窗"_s);
    saveDiagonal(3, u"推拉窗"_s);
    frmOpenPicture dlg;
    QCOMPARE(dlg.windowTitle(), u"打开门窗图"_s);
    QCOMPARE(dlg.lvw->topLevelItemCount(), 2);
    QCOMPARE(dlg.lvw->topLevelItem(0)->text(0), u"平开窗"_s);
    QCOMPARE(dlg.lvw->topLevelItem(0)->text(1), u"12"_s);
    QVERIFY(isBlank(dlg.PicMC));

    dlg.txtCBN->setText(u"1"_s); // a part of 12 selects nothing
    QVERIFY(!dlg.lvw->currentItem());
    dlg.txtCBN->setText(u"12"_s);
    QCOMPARE(dlg.lvw->currentItem(), dlg.lvw->topLevelItem(0));
    QVERIFY(middleIsDrawn(dlg.PicMC));

    // Clicking an item shows its number.
    dlg.lvw->setCurrentItem(dlg.lvw->topLevelItem(1));
    QCOMPARE(dlg.txtCBN->text(), u"3"_s);
    QVERIFY(middleIsDrawn(dlg.PicMC));
}

// Without a selection both OK and Delete show the same message; the dialog is not accepted, choice
// is empty and the drawing's index row stays.
void TstPickers::openNeedsASelection()
{
    saveDiagonal(1, u"a"_s);
    frmOpenPicture dlg;
    dlg.OKButton->click();
    QCOMPARE(m_fx->msgs->texts(), QStringList{u"无选取图形！"_s});
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(!dlg.choice());
    dlg.CmdDel->click();
    QCOMPARE(m_fx->msgs->texts().count(u"无选取图形！"_s), 2);
    QCOMPARE(rowCount(app::mainDb(), u"图"_s), 1);
}

// OK with a current row accepts and returns that row's number, as text, and its name.
void TstPickers::openReturnsNumberAndName()
{
    saveDiagonal(7, u"固定窗"_s);
    frmOpenPicture dlg;
    dlg.lvw->setCurrentItem(dlg.lvw->topLevelItem(0));
    dlg.OKButton->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    const std::optional<drawing::ui::PictureChoice> chosen = dlg.choice();
    QVERIFY(chosen);
    QCOMPARE(chosen->number, u"7"_s);
    QCOMPARE(chosen->name, u"固定窗"_s);
}

// Enter on a row chooses it, OK is the button drawn as default wherever the focus is (never 删除),
// and Esc cancels.
void TstPickers::openByKeys()
{
    saveDiagonal(5, u"拱窗"_s);
    saveDiagonal(6, u"留下"_s);
    {
        // This dialog is destroyed at the end of the block before the second one opens; with the
        // focus on the list, Down lands on the second row (6), and Return accepts it.
        frmOpenPicture dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        dlg.lvw->setFocus();
        QTest::keyClick(dlg.lvw, Qt::Key_Down);
        QTest::keyClick(dlg.lvw, Qt::Key_Return);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.choice()->number, u"6"_s);
    }
    frmOpenPicture dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    dlg.txtCBN->setFocus();
    QTest::keyClicks(dlg.txtCBN, u"5"_s);
    QVERIFY(dlg.OKButton->isDefault());
    QVERIFY(!dlg.CmdDel->isDefault());
    QTest::keyClick(dlg.txtCBN, Qt::Key_Escape);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(!dlg.choice());
    QCOMPARE(rowCount(app::mainDb(), u"图"_s), 2);
}

// Two types use drawing 5 and one uses 6 through 图号. Delete on the list asks a Yes/No question
// naming the drawing and, joined with 、, every type using it, with No as the default; answering No
// deletes nothing and keeps the number. Answering Yes removes the index entry and every entity row
// of 5, leaving one row per table for 6.
void TstPickers::openDeletesWholeDrawing()
{
    saveDiagonal(5, u"拱窗"_s);
    saveDiagonal(6, u"留下"_s);
    // Two types show the drawing: the question names them, since their sheets would lose it.
    QSqlQuery q(app::mainDb());
    QVERIFY(q.exec(u"INSERT INTO 门窗 (系列编号, 编号, 名称, 图号) VALUES (1, 1, '拱形门', 5), (1, 2, '旁门', 6), "
                   "(1, 3, '拱形窗', 5)"_s));
    frmOpenPicture dlg;
    dlg.txtCBN->setText(u"5"_s);
    // The scripted answer for the next message box.
    m_fx->msgs->answers = {platform::MsgAnswer::No};
    // Delete on the row asks the delete command's question, with 否 as the default.
    QTest::keyClick(dlg.lvw, Qt::Key_Delete);
    QCOMPARE(m_fx->msgs->lastText(), u"确定要删除吗？(拱窗（编号 5）)\n\n以下门窗使用此图，删除后其构件表和预览中的门窗图将为空：\n"
                                      "拱形门、拱形窗"_s);
    QCOMPARE(m_fx->msgs->shown.constLast().buttons, platform::MsgButtons::YesNo);
    QCOMPARE(m_fx->msgs->shown.constLast().defaultButton, platform::MsgDefault::No);
    QCOMPARE(rowCount(app::mainDb(), u"图"_s), 2);
    QCOMPARE(dlg.txtCBN->text(), u"5"_s);

    m_fx->msgs->answers = {platform::MsgAnswer::Yes};
    dlg.CmdDel->click();
    QCOMPARE(dlg.lvw->topLevelItemCount(), 1);
    QCOMPARE(dlg.lvw->topLevelItem(0)->text(0), u"留下"_s);
    QCOMPARE(rowCount(app::mainDb(), u"图"_s), 1);
    QCOMPARE(rowCount(app::mainDb(), u"Arc"_s), 1);
    QCOMPARE(rowCount(app::mainDb(), u"Line"_s), 1);
    // Nothing is selected now, so nothing looks chosen.
    QVERIFY(!platform::selectedItem(dlg.lvw));
    QVERIFY(isBlank(dlg.PicMC));
    QCOMPARE(dlg.txtCBN->text(), QString());
    // Another drawing names only the types that use it.
    dlg.lvw->setCurrentItem(dlg.lvw->topLevelItem(0));
    m_fx->msgs->answers = {platform::MsgAnswer::No};
    dlg.CmdDel->click();
    QCOMPARE(m_fx->msgs->lastText(), u"确定要删除吗？(留下（编号 6）)\n\n以下门窗使用此图，删除后其构件表和预览中的门窗图将为空：\n旁门"_s);
}

// The list taking the focus makes its first row current: that row is previewed and selected, so
// OK opens it; a row deselected with Ctrl+click is no longer previewed, and OK asks for one.
void TstPickers::openPreviewedRowIsTheChosenOne()
{
    saveDiagonal(12, u"平开窗"_s);
    saveDiagonal(3, u"推拉窗"_s);
    frmOpenPicture dlg;
    dlg.show();
    dlg.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    dlg.lvw->setFocus(Qt::TabFocusReason);
    QCOMPARE(dlg.lvw->currentItem(), dlg.lvw->topLevelItem(0));
    QCOMPARE(platform::selectedItem(dlg.lvw), dlg.lvw->topLevelItem(0));
    QVERIFY(middleIsDrawn(dlg.PicMC));
    QCOMPARE(dlg.txtCBN->text(), u"12"_s);

    // A Ctrl+click at the centre of the current row deselects it.
    const QRect row = dlg.lvw->visualItemRect(dlg.lvw->topLevelItem(0));
    QTest::mouseClick(dlg.lvw->viewport(), Qt::LeftButton, Qt::ControlModifier, row.center());
    QVERIFY(!platform::selectedItem(dlg.lvw));
    QVERIFY(isBlank(dlg.PicMC));
    dlg.OKButton->click();
    QCOMPARE(m_fx->msgs->texts(), QStringList{u"无选取图形！"_s});

    QTest::keyClick(dlg.lvw, Qt::Key_Down);
    QVERIFY(platform::selectedItem(dlg.lvw));
    // Whichever row Down makes current, OK must return the number then shown in the text box.
    const QString shown = dlg.txtCBN->text();
    dlg.OKButton->click();
    QVERIFY(dlg.choice());
    QCOMPARE(dlg.choice()->number, shown);
}

void TstPickers::openThroughTheSeam()
{
    saveDiagonal(9, u"九"_s);
    // The fixture calls this hook with the dialog in place of running it and uses its return value
    // as the dialog's result; dialogNames records which dialog was shown.
    m_fx->msgs->onDialog = [](QDialog *d) {
        auto *dlg = qobject_cast<frmOpenPicture *>(d);
        dlg->txtCBN->setText(u"9"_s);
        dlg->OKButton->click();
        return dlg->result();
    };
    const std::optional<drawing::ui::PictureChoice> chosen = frmOpenPicture::choose();
    QVERIFY(chosen);
    QCOMPARE(m_fx->msgs->dialogNames, QStringList{u"frmOpenPicture"_s});
    QCOMPARE(chosen->number, u"9"_s);

    m_fx->msgs->onDialog = nullptr; // cancelled
    QVERIFY(!frmOpenPicture::choose());
}

// The proposed number is 1 for an empty library and, after 41 and 4, 42: one above the greatest
// number.
void TstPickers::saveProposesNextNumber()
{
    {
        frmSavePicEX dlg;
        QCOMPARE(dlg.Text2->text(), u"1"_s);
        QCOMPARE(dlg.windowTitle(), u"保存"_s);
        QCOMPARE(dlg.Label2->text(), u"图形编号："_s);
        QCOMPARE(dlg.Label1->text(), u"图形名称："_s);
    }
    saveDiagonal(41, u"a"_s);
    saveDiagonal(4, u"b"_s);
    frmSavePicEX dlg;
    QCOMPARE(dlg.Text2->text(), u"42"_s);
}

// A taken number is refused even with blanks around it; fractions, negatives, zero, text, empty
// input and an 11-digit number all get the positive-integer message.
void TstPickers::saveRefusesNumbers_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("message");
    QTest::newRow("taken") << u"4"_s << u"该编号已存在，请重新输入新的编号。"_s;
    QTest::newRow("taken with blanks") << u" 4 "_s << u"该编号已存在，请重新输入新的编号。"_s;
    QTest::newRow("fraction") << u"4.5"_s << u"图形编号必须是正整数！"_s;
    QTest::newRow("negative") << u"-4"_s << u"图形编号必须是正整数！"_s;
    QTest::newRow("zero") << u"0"_s << u"图形编号必须是正整数！"_s;
    QTest::newRow("text") << u"四"_s << u"图形编号必须是正整数！"_s;
    QTest::newRow("empty") << QString() << u"图形编号必须是正整数！"_s;
    QTest::newRow("too large") << u"99999999999"_s << u"图形编号必须是正整数！"_s;
}

void TstPickers::saveRefusesNumbers()
{
    QFETCH(QString, number);
    QFETCH(QString, message);
    saveDiagonal(4, u"b"_s);
    frmSavePicEX dlg;
    dlg.Text2->setText(number);
    dlg.Text1->setText(u"新窗"_s);
    dlg.OKButton->click();
    QCOMPARE(m_fx->msgs->texts(), QStringList{message});
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(!dlg.entered());
    // After a refusal the number is selected for retyping; the expected selection is the first 10
    // characters, so the field keeps at most 10 and the 11-digit row is cut.
    QCOMPARE(dlg.Text2->selectedText(), number.left(10));
}

// A name of only blanks is refused even with the proposed number in place.
void TstPickers::saveNeedsAName()
{
    frmSavePicEX dlg;
    dlg.Text1->setText(u"   "_s);
    dlg.OKButton->click();
    QCOMPARE(m_fx->msgs->texts(), QStringList{u"图形名称不能为空！"_s});
    QVERIFY(!dlg.entered());
}

void TstPickers::saveReturnsNumberAndName()
{
    // ask must open the dialog with its file-name title and label and an empty name; otherwise the
    // hook rejects it and the test fails. Blanks around both number and name are dropped, the
    // apostrophe is kept, and no message is shown.
    m_fx->msgs->onDialog = [](QDialog *d) {
        auto *dlg = qobject_cast<frmSavePicEX *>(d);
        if (dlg->windowTitle() != u"保存文件名" || dlg->Label1->text() != u"文件名：" || !dlg->Text1->text().isEmpty())
            return int(QDialog::Rejected);
        dlg->Text2->setText(u" 15 "_s);
        dlg->Text1->setText(u" 上悬窗 O'Neil"_s);
        dlg->OKButton->click();
        return dlg->result();
    };
    const std::optional<drawing::ui::NewLibraryPicture> picked = frmSavePicEX::ask();
    QVERIFY(picked);
    QCOMPARE(m_fx->msgs->dialogNames, QStringList{u"frmSavePicEX"_s});
    QCOMPARE(picked->number, 15);
    QCOMPARE(picked->name, u"上悬窗 O'Neil"_s); // a name is kept without blanks around it
    QVERIFY(m_fx->msgs->shown.isEmpty());
}

void TstPickers::viewListsEveryFileAndPreviews()
{
    CPictire pic;
    pic.AddLine({0, 0}, {9495, 7935});
    QVERIFY(pic.SavePicture(m_pictures + u"/b.mc"_s));
    QFile other(m_pictures + u"/a.txt"_s);
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();
    frmViewMC dlg;
    QCOMPARE(dlg.windowTitle(), u"选择门窗图文件"_s);
    QCOMPARE(dlg.folder(), QDir(m_pictures).absolutePath());
    QCOMPARE(dlg.File1->count(), 2);
    QCOMPARE(dlg.File1->item(0)->text(), u"a.txt"_s);
    dlg.File1->setCurrentRow(1);
    QVERIFY(middleIsDrawn(dlg.PicMC));
    dlg.OKButton->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.fileName(), QDir(m_pictures).filePath(u"b.mc"_s));
}

// The .mc extension is matched in any case; any other extension or no choice is refused with a
// message.
void TstPickers::viewChecksTheChoice_data()
{
    QTest::addColumn<QString>("file"); // empty: none chosen
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing chosen") << QString() << u"无选取图形文件"_s;
    QTest::newRow("other extension") << u"x.mcx"_s << u"无效的图型文件"_s;
    QTest::newRow("text file") << u"x.txt"_s << u"无效的图型文件"_s;
    QTest::newRow("upper case") << u"X.MC"_s << QString();
    QTest::newRow("mixed case") << u"X.Mc"_s << QString();
}

// The chosen file is created empty, and an empty drawing file is accepted.
void TstPickers::viewChecksTheChoice()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    if (!file.isEmpty()) {
        QFile f(m_pictures + u'/' + file);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    frmViewMC dlg;
    if (!file.isEmpty())
        dlg.File1->setCurrentRow(0);
    dlg.OKButton->click();
    if (message.isEmpty()) {
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.fileName(), QDir(m_pictures).filePath(file));
        QVERIFY(m_fx->msgs->shown.isEmpty());
    } else {
        QCOMPARE(m_fx->msgs->texts(), QStringList{message});
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(dlg.fileName(), QString());
    }
}

// LINE in capitals makes the read fail; making the file current, without OK, shows exactly one
// read error and leaves the preview blank.
void TstPickers::viewUnreadableFile()
{
    QFile f(m_pictures + u"/bad.MC"_s);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("LINE\r\n1\r\n");
    f.close();
    frmViewMC dlg;
    dlg.File1->setCurrentRow(0);
    QCOMPARE(m_fx->msgs->shown.size(), 1);
    QVERIFY(m_fx->msgs->lastText().startsWith(u"图形文件读取出错！"_s));
    QVERIFY(isBlank(dlg.PicMC));
}

// choose returns the full path of the chosen file, and an empty string when the dialog is
// cancelled.
void TstPickers::viewThroughTheSeam()
{
    CPictire pic;
    QVERIFY(pic.SavePicture(m_pictures + u"/w.MC"_s));
    m_fx->msgs->onDialog = [](QDialog *d) {
        auto *dlg = qobject_cast<frmViewMC *>(d);
        dlg->File1->setCurrentRow(0);
        dlg->OKButton->click();
        return dlg->result();
    };
    QCOMPARE(frmViewMC::choose(), QDir(m_pictures).filePath(u"w.MC"_s));

    m_fx->msgs->onDialog = [](QDialog *d) {
        qobject_cast<frmViewMC *>(d)->CancelButton->click();
        return int(QDialog::Rejected);
    };
    QCOMPARE(frmViewMC::choose(), QString());
}

QTEST_MAIN(TstPickers)
#include "tst_pickers.moc"
