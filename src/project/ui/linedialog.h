#pragma once
// What the plain and the combined window dialog share: the type tree, which follows the keyboard
// as it follows clicks; the drawing box with its label list and value editor, where Enter walks
// through the labels; the six fields of the line with their Enter chain; the add and exit
// buttons; taking a line of the job's list for adding or editing; and the save question when the
// dialog closes with typed work.
#include "project/jobtypes.h"
#include "unsavedworkdialog.h"

#include <QString>
#include <array>
#include <optional>

class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {
class WidgetSurface;
}

namespace project::ui {

class LineDialog : public UnsavedWorkDialog
{
    Q_OBJECT
public:
    QString Tag; // "1" add, "2" edit
    QTreeWidget *Tvw = nullptr;
    platform::WidgetSurface *PicMC = nullptr;
    QTreeWidget *LvwBZ = nullptr;
    QLabel *LblBZ = nullptr;
    QLineEdit *TxtBZ = nullptr;
    QPushButton *CmdChange = nullptr;
    std::array<QLineEdit *, 6> Text1{};
    QPushButton *CmdAdd = nullptr;
    QPushButton *Command2 = nullptr;

    virtual void Tvw_NodeClick(QTreeWidgetItem *node) = 0;
    void LvwBZ_DblClick();
    // The edited value into the current label row, then on to the next row; after the last one
    // the focus goes to 门窗部位.
    void CmdChange_Click();

protected:
    explicit LineDialog(const QString &objectName, QWidget *parent);

    // The fields grid (rows 0 to 5 are taken) and the layout of the whole dialog: `top` above the
    // drawing box, `labelButtons` between the value editor and the label list.
    QGridLayout *fieldGrid() const { return m_fields; }
    void layOut(QLayout *top, QLayout *labelButtons);
    // Enter in the six fields moves on, and from the last one to `last`.
    void chainFields(QWidget *last);
    // Tab in the order the dialog shows its controls: `top` (above the drawing), the value editor
    // with `labelButtons`, the label list, the six fields with `moreFields`, add and exit.
    void orderTabs(const QList<QWidget *> &top, const QList<QWidget *> &labelButtons,
                   const QList<QWidget *> &moreFields);

    // Shows library drawing `number` ("" for none) in the drawing box, where it stays stretched over
    // the whole box, with the label values once they were shown, whatever size the box takes.
    // Returns the drawing's labels, or nullopt when there is none or it could not be read.
    std::optional<QList<NamedDimension>> showDrawing(const QString &number);

    // Add mode: new lines go to job `jobId` and are appended to `list`.
    void beginAdd(const QString &jobId, QTreeWidget *list);
    // Edit mode of the list's row: its job, its number and its six fields; returns the line.
    JobLine beginEdit(QTreeWidget *list, QTreeWidgetItem *row, const QString &title);
    LineFields typedFields() const;

    // No label to act on: the label list, the value editor and 更改标注 are emptied.
    void clearLabels();

    // Whether a value typed for a B or H label also fills the making width or height.
    virtual bool labelsSetSize() const { return true; }
    // After the value of the last label was taken.
    virtual void labelsDone() {}

    QString m_jobId;
    QString m_lineId;
    QTreeWidget *m_list = nullptr;
    QTreeWidgetItem *m_row = nullptr;

private:
    void redrawPicture();

    QGridLayout *m_fields = nullptr;
    QString m_drawingNo;
    bool m_valuesShown = false;
};

// Checks the six fields in order (empty, then sizes and count as numbers above 0): a message and
// the focus on the first bad one.
bool checkLineFields(QWidget *dialog, const std::array<QLineEdit *, 6> &fields);

} // namespace project::ui
