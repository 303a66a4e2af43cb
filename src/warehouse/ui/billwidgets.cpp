/*
 * Implements the pieces shared by the bill windows: a date box that starts at today and reads as
 * empty at its minimum, the close handling that asks whether to save typed work, and helpers that
 * build line lists, boxes, buttons and the bill layout. A bill window decides whether closing
 * needs a question by comparing billState against the state that markOpened recorded, and every
 * close path ends in reject. Each line row moves in and out of a list as one QStringList, and
 * rowTexts and allRows read the rows back in column order.
 */
#include "billwidgets.h"

#include "warehouse/billstore.h"

#include "platform/lists.h"
#include "platform/messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace warehouse::ui {

BillDateEdit::BillDateEdit(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(u"yyyy年M月d日"_s); // the program's one date form; stored as before
    setCalendarPopup(true);
    setMinimumDate(QDate(1900, 1, 1));
    // The special value text is shown when the date equals the minimum, so 1900-01-01 displays as
    // blank; hasDate treats that minimum as no date, so a real 1900-01-01 cannot be entered.
    setSpecialValueText(u" "_s);
    setDate(QDate::currentDate());
}

// An invalid stored date becomes the minimum, which shows blank and reads back through billDate as
// an invalid date.
void BillDateEdit::setBillDate(const QDate &d) { setDate(d.isValid() ? d : minimumDate()); }

BillWindow::BillWindow(QWidget *parent) : QDialog(parent)
{
    // The key that closes a work window in the main window closes a bill too, with its question.
    auto *closeKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);
}

QString BillWindow::unsavedWork() const
{
    // A preview, or a bill whose current state equals the one captured by markOpened, has nothing
    // to save, so the empty answer lets it close without a question.
    if (m_preview || billState() == m_opened)
        return QString();
    return billName();
}

void BillWindow::reject()
{
    if (unsavedWork().isEmpty() || m_discard) {
        QDialog::reject();
        return;
    }
    switch (platform::askToSave(this)) {
    // saveAndClose runs the window's own checks and closes only when they pass, so a refused save
    // leaves the window open with its work.
    case platform::SaveChoice::Save: saveAndClose(); break;
    case platform::SaveChoice::Discard: QDialog::reject(); break;
    // Returning without calling the base reject swallows the close.
    case platform::SaveChoice::Keep: break;
    }
}

QStringList billWorkState(const QList<const QLineEdit *> &boxes, const BillDateEdit *date, const QTreeWidget *lines)
{
    QStringList state;
    for (const QLineEdit *box : boxes)
        state << box->text();
    // An empty date box gives an invalid date, whose ISO text is empty, so clearing the date
    // counts as a change against a bill that opened with today's date.
    state << date->billDate().toString(Qt::ISODate);
    // Rows are flattened after the header texts, so adding, removing or editing a line changes the
    // state; two states match only when every text matches in order.
    for (const QStringList &row : allRows(lines))
        state << row;
    return state;
}

QTreeWidget *makeLineList(QWidget *parent, const QString &objectName, const QStringList &titles)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(objectName);
    list->setColumnCount(int(titles.size()));
    list->setHeaderLabels(titles);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    platform::currentIsSelected(list);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAllColumnsShowFocus(true);
    return list;
}

void setRow(QTreeWidgetItem *item, const QStringList &texts)
{
    // Runs to the longer of the item's columns and the texts, so old columns beyond the new texts
    // are blanked rather than left stale: an item with 6 columns given 4 texts ends with columns 4
    // and 5 empty.
    for (int c = 0; c < item->columnCount() || c < texts.size(); ++c)
        item->setText(c, c < texts.size() ? texts.at(c) : QString());
}

void appendRow(QTreeWidget *list, const QStringList &texts)
{
    // Creating the item with the list as parent appends it as the last top-level row, and the list
    // owns it.
    auto *item = new QTreeWidgetItem(list);
    setRow(item, texts);
}

QStringList rowTexts(const QTreeWidgetItem *item, int columns)
{
    QStringList t;
    // Reads exactly `columns` texts, so a column the item never had comes back as an empty string.
    for (int c = 0; c < columns; ++c)
        t << item->text(c);
    return t;
}

QList<QStringList> allRows(const QTreeWidget *list)
{
    QList<QStringList> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << rowTexts(list->topLevelItem(i), list->columnCount());
    return rows;
}

QTreeWidgetItem *selectedRow(const QTreeWidget *list)
{
    return platform::selectedItem(list);
}

QTreeWidgetItem *selectedRowOrInform(QWidget *window, const QTreeWidget *list, const QString &message, QWidget *focus)
{
    QTreeWidgetItem *item = selectedRow(list);
    if (!item) {
        platform::inform(window, message);
        if (focus)
            focus->setFocus();
    }
    return item;
}

QLineEdit *makeBox(QWidget *parent, const QString &objectName, bool readOnly)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(objectName);
    e->setReadOnly(readOnly);
    return e;
}

QPushButton *makeButton(QWidget *parent, const QString &objectName, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    return b;
}

void addField(QGridLayout *grid, int row, int col, const QString &caption, QWidget *box)
{
    // The label shares the box's parent and is its buddy, so a mnemonic in the caption moves the
    // focus to the box.
    auto *label = new QLabel(caption, box->parentWidget());
    label->setBuddy(box);
    // Field column col uses grid columns 2*col and 2*col+1; for example, col 1 puts the caption in
    // grid column 2 and the box in grid column 3.
    grid->addWidget(label, row, col * 2);
    grid->addWidget(box, row, col * 2 + 1);
}

bool refuseIncomplete(QWidget *window, QWidget *focus)
{
    platform::inform(window, kIncompleteData);
    if (focus)
        focus->setFocus();
    return false;
}

void layOutBill(QWidget *window, QGridLayout *head, QTreeWidget *list, const QList<QPushButton *> &buttons)
{
    auto *row = new QHBoxLayout;
    for (QPushButton *b : buttons)
        row->addWidget(b);
    auto *layout = new QVBoxLayout(window);
    layout->addLayout(head);
    // Stretch factor 1 gives the list all the spare height, while the head and button rows keep
    // their own height.
    layout->addWidget(list, 1);
    layout->addLayout(row);
}

void showPreviewLines(QTreeWidget *list, const QList<QStringList> &lines, const QList<QWidget *> &locked)
{
    // The list is cleared first, so its earlier rows are replaced rather than added to.
    list->clear();
    for (const QStringList &l : lines)
        appendRow(list, l);
    for (QWidget *w : locked)
        w->setEnabled(false);
}

} // namespace warehouse::ui
