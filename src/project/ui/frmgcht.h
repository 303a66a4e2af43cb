#pragma once
// The contract and order sheet "工程合同" of one job: thirteen texts filled by hand or, for the
// supplier, from the general settings; saved as the job's one row of 工程合同 and printed from
// what is stored. Closed with texts not yet stored, it asks whether to save them first.
#include "project/jobtypes.h"
#include "unsavedworkdialog.h"

#include <array>

class QPushButton;

namespace project::ui {

class FrmGCHT : public UnsavedWorkDialog
{
    Q_OBJECT
public:
    // Loads the job's stored sheet; a job without one starts empty.
    // `jobName` names the job in the print job's title.
    FrmGCHT(qint64 jobId, const QString &jobName = QString(), QWidget *parent = nullptr);

    // Boxes 0 to 5 are single-line, 6 to 12 the clauses.
    std::array<QWidget *, 13> Text1{};
    QString text(int i) const;
    void setText(int i, const QString &text);

    QPushButton *cmdFill = nullptr;
    QPushButton *CmdSave = nullptr;
    QPushButton *CmdPrint = nullptr;
    QPushButton *CmdExit = nullptr;

    void cmdFill_Click();
    void CmdSave_Click();
    void CmdPrint_Click();

    // The sheet of the job when a text differs from what is stored; empty otherwise.
    QString unsavedWork() const override;

protected:
    bool saveBeforeClose() override { return save(); }

private:
    // Checks and stores the sheet; false (the window open) when a box is empty or storing failed.
    bool save();
    ContractTexts texts() const;

    qint64 m_jobId = 0;
    QString m_jobName;
    ContractTexts m_stored;
};

} // namespace project::ui
