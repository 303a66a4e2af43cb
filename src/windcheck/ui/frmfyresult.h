#pragma once
// Result window of the one-window check: the report in a read-only text box, printed on request.
#include <QDialog>

class QTextEdit;

namespace windcheck::ui {

class FrmFyResult : public QDialog
{
    Q_OBJECT
public:
    // `report`: CR LF line ends, title in its first characters.
    // `projectName` names the job the report is printed under.
    explicit FrmFyResult(const QString &report, const QString &projectName = QString(), QWidget *parent = nullptr);

    QString reportText() const { return m_report; }
    bool printReport();

private:
    QString m_report;
    QString m_projectName;
    QTextEdit *m_result;
};

} // namespace windcheck::ui
