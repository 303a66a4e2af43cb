#pragma once
// A project dialog that holds typed work: every way of closing it (its exit button, the title bar,
// Alt+F4, Esc) asks "是否要保存？" first while work would be lost.
#include "platform/unsavedwork.h"

#include <QDialog>

namespace project::ui {

class UnsavedWorkDialog : public QDialog, public platform::UnsavedWork
{
    Q_OBJECT
public:
    void discardUnsavedWork() override { m_discard = true; }
    // With unsaved work the question first: 是 saves with the dialog's own checks and closes it as
    // accepted, or keeps it open when the save was refused; 否 closes it without saving; 取消 (or
    // Esc) keeps it open with everything in it.
    void reject() override;

protected:
    explicit UnsavedWorkDialog(QWidget *parent) : QDialog(parent) {}
    // Stores the work as the dialog's own save button does; false, its message shown, when refused.
    virtual bool saveBeforeClose() = 0;

private:
    bool m_discard = false;
};

} // namespace project::ui
