#pragma once
// The combined window dialog: a main drawing of the library made up of components (door/window
// types), each with its own named-dimension values and count. While it is open its work lives in
// 标注2 under MCBN -1; saving turns the work into the line's rows, and closing removes what is left.
// Closing with work not saved asks first.
#include "linedialog.h"

#include <optional>

namespace project::ui {

class FrmAddGCZHMC : public LineDialog
{
    Q_OBJECT
public:
    explicit FrmAddGCZHMC(QWidget *parent = nullptr);
    ~FrmAddGCZHMC() override;

    // Add mode ("1") for job `jobId`, appending to `list`: the type tree is filled and no work row
    // is left from before. False with *error on a failure.
    bool prepareAdd(const QString &jobId, QTreeWidget *list, QString *error = nullptr);
    // Edit mode ("2") of the list's combined row: its fields, its main drawing, and work rows and
    // nodes made from its stored rows. False with *error on a failure.
    bool prepareEdit(QTreeWidget *list, QTreeWidgetItem *row, QString *error = nullptr);

    QLineEdit *TxtTH = nullptr;
    QPushButton *CmdOpenPic = nullptr;
    QTreeWidget *Tvw1 = nullptr;
    QPushButton *CmdSelect = nullptr;
    QPushButton *CmdRemove = nullptr;
    QPushButton *CmdSaveBZ = nullptr;

    // A node of Tvw1 and the work rows it stands for.
    static ComponentKey nodeKey(const QTreeWidgetItem *node);

    void CmdOpenPic_Click();
    void CmdSelect_Click();
    void CmdRemove_Click();
    void Tvw_NodeClick(QTreeWidgetItem *node) override;
    void Tvw1_NodeClick(QTreeWidgetItem *node);
    void CmdSaveBZ_Click();
    bool CheckInput();
    void CmdAdd_Click();
    // Saves the window with the checks of 添加/确定; false, with its message shown, when refused.
    bool save();

    // Fields, nodes or label values changed since the dialog was prepared or last saved.
    bool hasUnsavedChanges() const;
    QString unsavedWork() const override;

    // Every close removes the work rows.
    void done(int result) override;

protected:
    // Only the main drawing's B and H are the window's making size.
    bool labelsSetSize() const override { return m_current && m_current->isMain(); }
    void labelsDone() override { CmdSaveBZ_Click(); }
    bool saveBeforeClose() override { return save(); }

private:
    QTreeWidgetItem *addNode(const ComponentKey &key);
    QStringList nodeTexts() const;
    // Sets the main drawing: its work rows, node and number.
    bool setMainDrawing(const QString &number, const QString &name);
    // No node is current: its labels, value editor and drawing are emptied.
    void forgetCurrentNode();
    // The values in the label list of the node shown when they differ from its work rows.
    std::optional<QList<NamedDimension>> typedLabels() const;
    // The values typed into the label list of the node shown go to its work rows, before anything
    // else is shown there. False, with its message shown, when they could not be stored.
    bool keepShownLabels();
    // The work as it is now counts as saved.
    void markSaved();

    // The node whose labels the list shows, and those labels as read or last stored.
    std::optional<ComponentKey> m_current;
    QList<NamedDimension> m_shownDims;
    LineFields m_savedFields;
    bool m_workChanged = false;
};

} // namespace project::ui
