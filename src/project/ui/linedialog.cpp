/*
 * Builds the controls and layout shared by the plain and combined line dialogs and handles the
 * label editing they have in common. The constructor creates the type tree, the drawing box, the
 * label list with its value editor and the six line fields, and wires their signals. A derived
 * dialog then calls layOut, chainFields and orderTabs with its own widgets, and beginAdd or
 * beginEdit to bind itself to a job's list. The drawing number and whether values were shown are
 * kept, so each resize of the drawing box redraws both.
 */
#include "linedialog.h"

#include "common.h"
#include "platform/keys.h"
#include "platform/lists.h"
#include "platform/messages.h"
#include "platform/numtext.h"
#include "platform/surface_widget.h"
#include "project/dimensions.h"
#include "project/projectstate.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace project::ui {

namespace {
// The caption the label editor returns to when the labels are cleared.
const QString kLabelCaption = u"标注："_s;
const QStringList kFieldLabels = {u"门窗名称："_s, u"门窗部位："_s, u"制作尺寸宽："_s,
                                  u"制作尺寸高："_s, u"樘    数："_s, u"说    明："_s};
} // namespace

// Stops at the first failing box, and checks every box for emptiness before any for number or
// size; an empty remark is reported even when the width is not numeric.
bool checkLineFields(QWidget *dialog, const std::array<QLineEdit *, 6> &fields)
{
    for (QLineEdit *box : fields)
        if (box->text().isEmpty()) {
            platform::inform(dialog, u"数据不能为空！"_s, u"提示"_s, platform::MsgIcon::None);
            box->setFocus();
            return false;
        }
    // A B or H label value reaches the size boxes past their key filter.
    for (int i = 2; i <= 4; ++i)
        if (!platform::isNumeric(fields[size_t(i)]->text())) {
            platform::inform(dialog, u"制作尺寸和樘数必须是数字！"_s);
            fields[size_t(i)]->setFocus();
            fields[size_t(i)]->selectAll();
            return false;
        }
    // A line of no size or no units is a window that does not exist, yet its sheets and
    // statistics would carry it.
    static const QStringList names = {u"制作尺寸宽"_s, u"制作尺寸高"_s, u"樘数"_s};
    // Indices 2 to 4 map to names 0 to 2 through i - 2; the negated test refuses 0, negatives such
    // as a count of -1, and any value that is not a number.
    for (int i = 2; i <= 4; ++i)
        if (!(platform::val(fields[size_t(i)]->text()) > 0)) {
            platform::inform(dialog, names.at(i - 2) + u"必须大于0！"_s);
            fields[size_t(i)]->setFocus();
            fields[size_t(i)]->selectAll();
            return false;
        }
    return true;
}

LineDialog::LineDialog(const QString &objectName, QWidget *parent) : UnsavedWorkDialog(parent)
{
    setObjectName(objectName);

    Tvw = new QTreeWidget(this);
    Tvw->setObjectName(u"Tvw"_s);
    Tvw->setHeaderHidden(true);
    platform::currentIsSelected(Tvw);
    PicMC = new platform::WidgetSurface(this);
    PicMC->setObjectName(u"PicMC"_s);
    PicMC->setMinimumSize(280, 230);
    LvwBZ = new QTreeWidget(this);
    LvwBZ->setObjectName(u"LvwBZ"_s);
    setupLabelList(LvwBZ);
    LblBZ = new QLabel(kLabelCaption, this);
    LblBZ->setObjectName(u"LblBZ"_s);
    TxtBZ = new QLineEdit(this);
    TxtBZ->setObjectName(u"TxtBZ"_s);
    CmdChange = makeButton(this, u"CmdChange"_s, u"更改标注 &B"_s);
    // Starts disabled; the Enter handler of the value box below acts only while it is enabled.
    CmdChange->setEnabled(false);

    m_fields = new QGridLayout;
    // Rows 0 to 5 of the grid hold the fields in Text1 order; a derived dialog can reach the grid
    // through fieldGrid() for rows below them.
    for (int i = 0; i < 6; ++i) {
        Text1[size_t(i)] = new QLineEdit(this);
        Text1[size_t(i)]->setObjectName(u"Text1%1"_s.arg(i));
        m_fields->addWidget(new QLabel(kFieldLabels.at(i), this), i, 0);
        m_fields->addWidget(Text1[size_t(i)], i, 1);
    }
    // Only width, height and count get the digit filter; name, position and remark take any text.
    for (int i = 2; i <= 4; ++i)
        digitsOnly(Text1[size_t(i)]);
    CmdAdd = makeButton(this, u"CmdAdd"_s, u"添    加 [&A]"_s);
    Command2 = makeButton(this, u"Command2"_s, u"退    出 [&E]"_s);

    platform::onItemChosen(Tvw, [this](QTreeWidgetItem *node) { Tvw_NodeClick(node); });
    connect(LvwBZ, &QTreeWidget::itemDoubleClicked, this, &LineDialog::LvwBZ_DblClick);
    platform::openOnEnter(LvwBZ, [this] { LvwBZ_DblClick(); });
    // Enter in the value box stores the value only when a label is open for editing.
    connect(TxtBZ, &QLineEdit::returnPressed, this, [this] {
        if (CmdChange->isEnabled())
            CmdChange_Click();
    });
    connect(CmdChange, &QPushButton::clicked, this, &LineDialog::CmdChange_Click);
    // Exit calls reject, so it asks about unsaved work like every other way of closing.
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    // The box takes its final size only once the dialog is laid out and shown, and again on every
    // resize: the drawing and its values are drawn anew onto the same box each time.
    connect(PicMC, &platform::WidgetSurface::resized, this, &LineDialog::redrawPicture);
}

std::optional<QList<NamedDimension>> LineDialog::showDrawing(const QString &number)
{
    // The number is kept for redraws on resize, and the value overlay is turned off because the
    // new drawing has had no values drawn yet.
    m_drawingNo = number;
    m_valuesShown = false;
    // An empty number clears the box and returns nullopt, the same as a drawing that cannot be
    // read.
    if (number.isEmpty()) {
        PicMC->clear();
        return std::nullopt;
    }
    return showDrawingNoText(PicMC, number);
}

void LineDialog::redrawPicture()
{
    // The drawing is drawn anew from its number each time; the labels it returns are not used
    // here.
    if (m_drawingNo.isEmpty())
        PicMC->clear();
    else
        showDrawingNoText(PicMC, m_drawingNo);
    // Values are drawn over the drawing only once a label was opened or changed, with the selected
    // label's index, which is -1 when none is selected.
    if (m_valuesShown)
        DrawBZValues(PicMC, LvwBZ, LvwBZ->indexOfTopLevelItem(platform::selectedItem(LvwBZ)));
}

void LineDialog::clearLabels()
{
    LvwBZ->clear();
    LblBZ->setText(kLabelCaption);
    TxtBZ->clear();
    CmdChange->setEnabled(false);
}

void LineDialog::layOut(QLayout *top, QLayout *labelButtons)
{
    auto *editor = new QHBoxLayout;
    editor->addWidget(LblBZ);
    editor->addWidget(TxtBZ, 1);
    auto *labelPanel = new QVBoxLayout;
    labelPanel->addLayout(editor);
    labelPanel->addLayout(labelButtons);
    labelPanel->addWidget(LvwBZ, 1);
    auto *lower = new QHBoxLayout;
    lower->addWidget(PicMC, 3);
    lower->addLayout(labelPanel, 2);
    auto *left = new QVBoxLayout;
    // The top part takes one share of the height against two for the drawing and labels; the left
    // side takes three shares of the width against one for the fields.
    left->addLayout(top, 1);
    left->addLayout(lower, 2);
    auto *right = new QVBoxLayout;
    right->addLayout(m_fields);
    right->addWidget(CmdAdd);
    right->addWidget(Command2);
    right->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 3);
    layout->addLayout(right, 1);
}

void LineDialog::chainFields(QWidget *last)
{
    new platform::EnterChain(this, {Text1[0], Text1[1], Text1[2], Text1[3], Text1[4], Text1[5], last});
}

void LineDialog::orderTabs(const QList<QWidget *> &top, const QList<QWidget *> &labelButtons,
                           const QList<QWidget *> &moreFields)
{
    QList<QWidget *> order = top;
    order << TxtBZ << labelButtons << LvwBZ;
    for (QLineEdit *box : Text1)
        order << box;
    order << moreFields << CmdAdd << Command2;
    // Each widget is linked to the next, so a list of n widgets makes n - 1 links, and the
    // dialog's tab order follows the list.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

void LineDialog::beginAdd(const QString &jobId, QTreeWidget *list)
{
    Tag = u"1"_s;
    setWindowTitle(u"添加门窗"_s);
    m_jobId = jobId;
    m_list = list;
}

JobLine LineDialog::beginEdit(QTreeWidget *list, QTreeWidgetItem *row, const QString &title)
{
    // The row's stored line gives the job, the record number and the six field texts.
    const JobLine line = itemLine(row);
    Tag = u"2"_s;
    setWindowTitle(title);
    m_list = list;
    m_row = row;
    m_jobId = line.jobId;
    m_lineId = line.id;
    // The record number also becomes the shared current line number.
    CurMCNum = line.id;
    const LineFields &f = line.fields;
    const QStringList texts = {f.name, f.position, f.width, f.height, f.count, f.remark};
    // The texts follow the order of Text1 and the field captions: name, position, width, height,
    // count, remark.
    for (int i = 0; i < 6; ++i)
        Text1[size_t(i)]->setText(texts.at(i));
    return line;
}

LineFields LineDialog::typedFields() const
{
    return {Text1[0]->text(), Text1[1]->text(), Text1[2]->text(),
            Text1[3]->text(), Text1[4]->text(), Text1[5]->text()};
}

void LineDialog::LvwBZ_DblClick()
{
    // Nothing happens while no label is selected.
    if (!platform::selectedItem(LvwBZ))
        return;
    editSelectedLabel(PicMC, LvwBZ, LblBZ, TxtBZ, CmdChange);
    // From here on every redraw also draws the label values.
    m_valuesShown = true;
}

void LineDialog::CmdChange_Click()
{
    QTreeWidgetItem *row = platform::selectedItem(LvwBZ);
    if (!row)
        return;
    // A B or H label also writes its value into the width or height field when the dialog allows
    // it; any other label changes only the drawing.
    if (labelsSetSize()) {
        if (isWidthLabel(row->text(0)))
            Text1[2]->setText(TxtBZ->text());
        else if (isHeightLabel(row->text(0)))
            Text1[3]->setText(TxtBZ->text());
    }
    // storeLabelValue returns the row's index, which decides whether a next label follows.
    const int index = storeLabelValue(PicMC, LvwBZ, row, TxtBZ->text(), CmdChange);
    m_valuesShown = true;
    // After the last label, such as index 4 of 5 rows, the derived dialog's labelsDone runs and
    // the focus moves to the position field.
    if (index == LvwBZ->topLevelItemCount() - 1) {
        labelsDone();
        platform::focusAndSelect(Text1[1]);
        return;
    }
    // Otherwise the next row is selected and opened, so repeated Enter in the value box walks
    // through every label.
    LvwBZ->setCurrentItem(LvwBZ->topLevelItem(index + 1));
    LvwBZ_DblClick();
}
} // namespace project::ui
