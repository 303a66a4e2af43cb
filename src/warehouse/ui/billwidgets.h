#pragma once
// Pieces shared by the bill windows: the bill date box, Enter moving through a chain of controls,
// the line lists, the boxes, buttons and layout of a bill window, and the refusals they share.
#include "platform/keys.h"
#include "platform/unsavedwork.h"

#include <QDateEdit>
#include <QDialog>
#include <QList>
#include <QObject>
#include <QStringList>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace warehouse::ui {

// A bill's date box: today's date from the start, so what it shows is what is saved. Stepped down
// to its minimum it is empty, and a bill refuses it.
class BillDateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit BillDateEdit(QWidget *parent = nullptr);
    bool hasDate() const { return date() != minimumDate(); }
    // The date set, or an invalid date while the box is empty.
    QDate billDate() const { return hasDate() ? date() : QDate(); }
    // A stored date; an invalid one leaves the box empty.
    void setBillDate(const QDate &d);
};

// A receipt or issue bill window. A new bill holding typed work asks "是否要保存？" before it closes,
// whichever way it is closed (its cancel button, the title bar's ×, Alt+F4, Ctrl+F4): 是 saves with
// the window's own checks and closes only when they pass, 否 closes, 取消 keeps the window and its
// work. A bill as it opened, or a preview, closes without a question.
class BillWindow : public QDialog, public platform::UnsavedWork
{
    Q_OBJECT
public:
    explicit BillWindow(QWidget *parent = nullptr);

    // "入库单（编号 n）" while the bill holds typed work, else "".
    QString unsavedWork() const override;
    void discardUnsavedWork() override { m_discard = true; }
    // Every close comes here: the cancel button, Esc where a dialog has it, and the close event.
    void reject() override;

protected:
    // The bill as it stands now: its header texts, date and line texts. Work is typed when it
    // differs from what it was when the window was opened.
    virtual QStringList billState() const = 0;
    // "入库单" or "出库单", with the number box.
    virtual QString billName() const = 0;
    // The window's OK: checks, saves and closes, or says why not and stays open.
    virtual void saveAndClose() = 0;
    // Call at the end of the constructor: the state the bill opened with.
    void markOpened() { m_opened = billState(); }
    // A stored bill shown read-only: nothing to save.
    void markPreview() { m_preview = true; }
    bool isPreview() const { return m_preview; }

private:
    QStringList m_opened;
    bool m_preview = false;
    bool m_discard = false;
};

// What a bill holds as its user typed it: the header boxes, the date and the line texts.
QStringList billWorkState(const QList<const QLineEdit *> &boxes, const BillDateEdit *date, const QTreeWidget *lines);

// Enter moving through a chain of controls: the shared one.
using platform::EnterChain;

// A report-view list with the given column titles; items cannot be edited in place.
QTreeWidget *makeLineList(QWidget *parent, const QString &objectName, const QStringList &titles);
void appendRow(QTreeWidget *list, const QStringList &texts);
void setRow(QTreeWidgetItem *item, const QStringList &texts);
QStringList rowTexts(const QTreeWidgetItem *item, int columns);
QList<QStringList> allRows(const QTreeWidget *list);
// The selected row, or nullptr.
QTreeWidgetItem *selectedRow(const QTreeWidget *list);
// The selected row; with none selected, `message` is shown, `focus` (when given) takes the focus,
// and the answer is nullptr.
QTreeWidgetItem *selectedRowOrInform(QWidget *window, const QTreeWidget *list, const QString &message,
                                     QWidget *focus = nullptr);

QLineEdit *makeBox(QWidget *parent, const QString &objectName, bool readOnly = false);
// A button that does not become the default when it takes the focus.
QPushButton *makeButton(QWidget *parent, const QString &objectName, const QString &caption);
// The caption and its box side by side in field column `col` (two grid columns) of `row`.
void addField(QGridLayout *grid, int row, int col, const QString &caption, QWidget *box);
// Refuses an incomplete bill or line: "数据不完整!请重新输入。", then the focus to `focus` when given.
// Always false, for the checks to return.
bool refuseIncomplete(QWidget *window, QWidget *focus = nullptr);
// A bill window: the head fields above the line list, which takes the spare height, and the
// buttons in one row below.
void layOutBill(QWidget *window, QGridLayout *head, QTreeWidget *list, const QList<QPushButton *> &buttons);
// A stored bill shown read-only: its lines replace the list's rows and `locked` are disabled.
void showPreviewLines(QTreeWidget *list, const QList<QStringList> &lines, const QList<QWidget *> &locked);

} // namespace warehouse::ui
