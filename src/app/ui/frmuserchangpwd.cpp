/*
 * Dialog that changes the logged-in user's password through an AccountStore opened on
 * construction. onOK checks, in this order, that no box is empty, that the old password enciphers
 * to CurUserPwd, that the new and confirmation boxes agree, and that passwordRefusal accepts the
 * new one. Only then does it write the new password through the store and update CurUserPwd, so
 * later checks in this session compare against the new password.
 */
#include "frmuserchangpwd.h"

#include "app/accountstore.h"

#include "app/shared.h"

#include "platform/keys.h"
#include "platform/messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace app {

namespace {
const QString kTitle = u"提示！"_s;
}

FrmUserChangPwd::FrmUserChangPwd(QWidget *parent)
    : QDialog(parent), m_store(std::make_unique<AccountStore>())
{
    setObjectName(u"frmUserChangPwd"_s);
    setWindowTitle(u"修改密码"_s);
    setModal(true);

    const QStringList captions = {u"原 密 码："_s, u"新 密 码："_s, u"确认密码："_s};
    auto *grid = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        lblPwd[size_t(i)] = new QLabel(captions.at(i), this);
        lblPwd[size_t(i)]->setObjectName(u"lblPwd%1"_s.arg(i));
        txtPwd[size_t(i)] = new QLineEdit(this);
        txtPwd[size_t(i)]->setObjectName(u"txtPwd%1"_s.arg(i));
        txtPwd[size_t(i)]->setEchoMode(QLineEdit::Password);
        grid->addWidget(lblPwd[size_t(i)], i, 0);
        grid->addWidget(txtPwd[size_t(i)], i, 1);
        // Enter in any of the three boxes runs the full check, the same as clicking 确定.
        connect(txtPwd[size_t(i)], &QLineEdit::returnPressed, this, &FrmUserChangPwd::onOK);
    }

    OKButton = new QPushButton(u"确定"_s, this);
    OKButton->setObjectName(u"OKButton"_s);
    CancelButton = new QPushButton(u"取消"_s, this);
    CancelButton->setObjectName(u"CancelButton"_s);
    // Enter acts through the boxes only, so it never confirms twice.
    OKButton->setAutoDefault(false);
    CancelButton->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    connect(OKButton, &QPushButton::clicked, this, &FrmUserChangPwd::onOK);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    platform::cancelOnEscape(this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // A store that fails to open is only reported; the dialog is still built and shown.
    if (!m_store->open())
        platform::showError(this, m_store->lastError());
}

FrmUserChangPwd::~FrmUserChangPwd() = default;

void FrmUserChangPwd::onOK()
{
    // Boxes are checked top to bottom, so the first empty one gets the focus and its own caption
    // names it in the message.
    for (size_t i = 0; i < txtPwd.size(); ++i) {
        if (txtPwd[i]->text().isEmpty()) {
            platform::inform(this, lblPwd[i]->text() + u"不能为空！"_s, kTitle);
            txtPwd[i]->setFocus();
            return;
        }
    }
    if (encipherPassword(txtPwd[0]->text()) != CurUserPwd) {
        platform::inform(this, u"原密码输入不正确！"_s, kTitle);
        txtPwd[0]->selectAll();
        txtPwd[0]->setFocus();
        return;
    }
    // A mismatch keeps all three texts and leaves the focus where it was.
    if (txtPwd[1]->text() != txtPwd[2]->text()) {
        platform::inform(this, u"新密码与确认密码不相同！"_s, kTitle);
        return;
    }
    if (const QString refusal = passwordRefusal(txtPwd[1]->text()); !refusal.isEmpty()) {
        platform::inform(this, refusal, kTitle);
        txtPwd[1]->selectAll();
        txtPwd[1]->setFocus();
        return;
    }
    if (!m_store->changePassword(CurUserName, txtPwd[1]->text())) {
        platform::inform(this, u"密码没有修改：\n"_s + m_store->lastError(), kTitle);
        return;
    }
    // CurUserPwd holds the enciphered form, so it is recomputed from the new text only after the
    // store accepted the change; a failed write leaves it as it was.
    CurUserPwd = encipherPassword(txtPwd[1]->text());
    platform::inform(this, u"密码修改成功！"_s, kTitle);
    accept();
}

} // namespace app
