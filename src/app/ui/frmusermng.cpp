/*
 * Account-management dialog over an AccountStore: a list of user names, an edit frame with name,
 * password and one checkbox per right, and the buttons 添加, 修改, 删除, 保存 and 取消. It switches between
 * browsing (first three buttons on, frame off) and editing (保存 and 取消 on, frame on) by flipping
 * every button at once, so the two groups must stay in opposite states. m_editing tells save
 * whether the frame holds a new account or a rights change to an existing one.
 */
#include "frmusermng.h"

#include "app/accountstore.h"

#include "platform/keys.h"
#include "platform/lists.h"
#include "platform/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace app {

namespace {
const QString kTitle = u"提示！"_s;
const QString kSaveErrorTitle = u"出错了"_s;
// Indexes into cmdOpr and its captions, in that order; Save is also the first index whose button
// starts disabled.
enum { Add, Edit, Delete, Save, Cancel };
} // namespace

// Captions of the rights checkboxes, one per rights position, in the order the boxes are created
// and laid out.
const std::array<QString, kRightsCount> &FrmUserMng::authCaptions()
{
    static const std::array<QString, kRightsCount> captions = {
        u"材料库"_s,    u"绘制图"_s, u"窗型设计"_s, u"工程管理"_s, u"材料优化"_s, u"风压校核"_s,
        u"备份/恢复"_s, u"设置"_s,   u"更改背景"_s, u"用户管理"_s, u"更改密码"_s, u"仓库管理"_s};
    return captions;
}

FrmUserMng::FrmUserMng(QWidget *parent) : QDialog(parent), m_store(std::make_unique<AccountStore>())
{
    setObjectName(u"frmUserMng"_s);
    setWindowTitle(u"用户管理"_s);
    setModal(true);

    auto *listFrame = new QGroupBox(u"表视图："_s, this);
    lvw = new QTreeWidget(listFrame);
    lvw->setObjectName(u"lvw"_s);
    lvw->setColumnCount(1);
    lvw->setHeaderLabels({u"用户名"_s});
    lvw->setRootIsDecorated(false);
    lvw->setSelectionMode(QAbstractItemView::SingleSelection);
    platform::currentIsSelected(lvw);
    (new QVBoxLayout(listFrame))->addWidget(lvw);

    Frame2 = new QGroupBox(u"编辑视图："_s, this);
    Frame2->setObjectName(u"Frame2"_s);
    txtUsrNm = new QLineEdit(Frame2);
    txtUsrNm->setObjectName(u"txtUsrNm"_s);
    txtUsrPwd = new QLineEdit(Frame2);
    txtUsrPwd->setObjectName(u"txtUsrPwd"_s);
    txtUsrPwd->setEchoMode(QLineEdit::Password);
    auto *authFrame = new QGroupBox(u"权限："_s, Frame2);
    auto *authGrid = new QGridLayout(authFrame);
    for (int i = 0; i < kRightsCount; ++i) {
        chkAuth[size_t(i)] = new QCheckBox(authCaptions()[size_t(i)], authFrame);
        chkAuth[size_t(i)]->setObjectName(u"chkAuth%1"_s.arg(i));
        // Box i goes to row i / 3, column i % 3: box 7 (设置), for example, lands at row 2, column
        // 1.
        authGrid->addWidget(chkAuth[size_t(i)], i / 3, i % 3);
    }
    auto *editGrid = new QGridLayout(Frame2);
    editGrid->addWidget(new QLabel(u"用户名："_s, Frame2), 0, 0);
    editGrid->addWidget(txtUsrNm, 0, 1);
    editGrid->addWidget(new QLabel(u"密码："_s, Frame2), 1, 0);
    editGrid->addWidget(txtUsrPwd, 1, 1);
    editGrid->addWidget(authFrame, 2, 0, 1, 2);
    Frame2->setEnabled(false);

    const QStringList captions = {u"添加"_s, u"修改"_s, u"删除"_s, u"保存"_s, u"取消"_s};
    auto *buttons = new QHBoxLayout;
    for (int i = 0; i < int(cmdOpr.size()); ++i) {
        auto *b = new QPushButton(captions.at(i), this);
        b->setObjectName(u"cmdOpr%1"_s.arg(i));
        b->setAutoDefault(false);
        // i < Save enables 添加, 修改 and 删除 and disables 保存 and 取消, the starting state that
        // toggleEditState flips.
        b->setEnabled(i < Save);
        // Each button passes its own index, so cmdOprClick dispatches on the same enum that
        // indexes cmdOpr.
        connect(b, &QPushButton::clicked, this, [this, i] { cmdOprClick(i); });
        buttons->addWidget(b);
        cmdOpr[size_t(i)] = b;
    }
    OKButton = new QPushButton(u"关闭"_s, this);
    OKButton->setObjectName(u"OKButton"_s);
    OKButton->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(OKButton);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    platform::cancelOnEscape(this);
    new platform::EnterChain(this, {txtUsrNm, txtUsrPwd, cmdOpr[Save]});

    auto *top = new QHBoxLayout;
    top->addWidget(listFrame);
    top->addWidget(Frame2, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    // A click loads the account even when its item is already current; the arrow keys load the
    // item they move to. A click that moves the current item loads once, on release.
    connect(lvw, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (item)
            loadAccount(item->text(0));
    });
    connect(lvw, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item && QApplication::mouseButtons() == Qt::NoButton)
            loadAccount(item->text(0));
    });
    platform::deleteKeyPresses(lvw, cmdOpr[Delete]);
    // With a store that failed to open, the list is left empty.
    if (!m_store->open()) {
        platform::showError(this, m_store->lastError());
        return;
    }
    LoadUserNames();
}

FrmUserMng::~FrmUserMng() = default;

// Esc while editing is 取消 (nothing was written yet); while browsing it closes the window.
void FrmUserMng::keyPressEvent(QKeyEvent *event)
{
    // cmdOpr[Cancel] is enabled only in the editing state, so while browsing Esc falls through to
    // the dialog.
    if (event->matches(QKeySequence::Cancel) && cmdOpr[Cancel]->isEnabled()) {
        cmdOprClick(Cancel);
        lvw->setFocus();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FrmUserMng::LoadUserNames()
{
    // A failed query returns no list; the failure is reported and the list stays empty.
    const auto names = m_store->userNames();
    if (!names) {
        platform::showError(this, m_store->lastError());
        return;
    }
    // The first account starts selected, without loading it into the fields.
    const QSignalBlocker block(lvw);
    for (const QString &n : *names)
        lvw->addTopLevelItem(new QTreeWidgetItem(QStringList{n}));
    if (lvw->topLevelItemCount() > 0)
        lvw->setCurrentItem(lvw->topLevelItem(0));
}

// Fills the fields from the stored account and returns the lookup result. A failed lookup is
// reported here, while a name that is not found returns quietly and leaves the fields as they
// were.
Lookup FrmUserMng::loadAccount(const QString &name)
{
    Account a;
    const Lookup found = m_store->loadAccount(name, &a);
    if (found == Lookup::Failed)
        platform::showError(this, m_store->lastError());
    if (found != Lookup::Found)
        return found;
    txtUsrNm->setText(a.name);
    txtUsrPwd->setText(a.password);
    // rightsToBoxes works on a copy of the current boxes, which setBoxes then writes back.
    RightsBoxes b = boxes();
    rightsToBoxes(a.rights, b);
    setBoxes(b);
    return found;
}

QTreeWidgetItem *FrmUserMng::selectedItem() const
{
    return platform::selectedItem(lvw);
}

RightsBoxes FrmUserMng::boxes() const
{
    RightsBoxes b{};
    for (int i = 0; i < kRightsCount; ++i)
        b[size_t(i)] = chkAuth[size_t(i)]->isChecked();
    return b;
}

void FrmUserMng::setBoxes(const RightsBoxes &b)
{
    for (int i = 0; i < kRightsCount; ++i)
        chkAuth[size_t(i)]->setChecked(b[size_t(i)]);
}

// This flips every button and the frame rather than setting them, so calls must alternate: Add or
// Edit enter editing, and a successful Save or a Cancel leave it.
void FrmUserMng::toggleEditState()
{
    for (QPushButton *b : cmdOpr)
        b->setEnabled(!b->isEnabled());
    Frame2->setEnabled(!Frame2->isEnabled());
}

void FrmUserMng::cmdOprClick(int index)
{
    switch (index) {
    case Add:
        m_editing = false;
        txtUsrNm->clear();
        txtUsrPwd->clear();
        setBoxes(RightsBoxes{});
        toggleEditState();
        txtUsrNm->setFocus();
        break;
    case Edit:
        if (lvw->topLevelItemCount() == 0) {
            platform::inform(this, u"没有可编辑的用户！"_s, kTitle);
            return;
        }
        // With the name box empty, for example after a delete cleared it, the selected item is
        // loaded first; otherwise the account already shown is the one edited.
        if (txtUsrNm->text().isEmpty()) {
            QTreeWidgetItem *item = selectedItem();
            if (!item) {
                platform::inform(this, u"请选择要修改的用户！"_s, kTitle);
                return;
            }
            // Only a failed lookup stops here; any other result goes on to the editing state.
            if (loadAccount(item->text(0)) == Lookup::Failed)
                return;
        }
        m_editing = true;
        // An edit changes only the rights.
        txtUsrNm->setEnabled(false);
        txtUsrPwd->setEnabled(false);
        toggleEditState();
        break;
    case Delete:
        deleteSelected();
        break;
    case Save:
        if (!m_editing) // an edit names a stored account as it is stored
            txtUsrNm->setText(txtUsrNm->text().trimmed());
        if (txtUsrNm->text().isEmpty()) {
            platform::inform(this, u"用户名不能为空！"_s, kTitle);
            txtUsrNm->setFocus();
            return;
        }
        // The password box is disabled during an edit but still holds the loaded password, so this
        // check passes for a stored account.
        if (txtUsrPwd->text().isEmpty()) {
            platform::inform(this, u"用户名密码不能为空！"_s, kTitle);
            txtUsrPwd->setFocus();
            return;
        }
        // Only a new account's password is tested against passwordRefusal; an edit keeps the
        // stored password.
        if (const QString refusal = m_editing ? QString() : passwordRefusal(txtUsrPwd->text()); !refusal.isEmpty()) {
            platform::inform(this, refusal, kTitle);
            txtUsrPwd->setFocus();
            return;
        }
        // On failure the dialog stays in the editing state, so the user can correct the fields and
        // save again.
        if (save()) {
            txtUsrNm->setEnabled(true);
            txtUsrPwd->setEnabled(true);
            toggleEditState();
        }
        break;
    case Cancel:
        // Nothing has been written to the store before 保存, so leaving the editing state discards
        // nothing stored; the fields keep what was typed.
        txtUsrNm->setEnabled(true);
        txtUsrPwd->setEnabled(true);
        toggleEditState();
        break;
    default:
        break;
    }
}

// Writes either the rights of an existing account (edit) or a new account with password and
// rights. Only a successful add puts the name into the list, with the list's signals blocked
// during the insert.
bool FrmUserMng::save()
{
    const QString rights = boxesToRights(boxes());
    const QString name = txtUsrNm->text();
    if (m_editing) {
        if (!m_store->updateRights(name, rights)) {
            platform::showError(this, u"用户没有保存：\n"_s + m_store->lastError(), kSaveErrorTitle);
            return false;
        }
        return true;
    }
    // Exists is an expected outcome and is told as information, while Failed is a store error
    // shown as such.
    switch (m_store->add(name, txtUsrPwd->text(), rights)) {
    case AddResult::Exists:
        platform::inform(this, u"用户名已存在，不能添加重复的项！"_s, kTitle);
        return false;
    case AddResult::Failed:
        platform::showError(this, u"用户没有保存：\n"_s + m_store->lastError(), kSaveErrorTitle);
        return false;
    case AddResult::Added:
        break;
    }
    const QSignalBlocker block(lvw);
    lvw->addTopLevelItem(new QTreeWidgetItem(QStringList{name}));
    return true;
}

void FrmUserMng::deleteSelected()
{
    if (lvw->topLevelItemCount() == 0) {
        platform::inform(this, u"没有可删除的用户！"_s, kTitle);
        return;
    }
    QTreeWidgetItem *item = selectedItem();
    if (!item) {
        platform::inform(this, u"请选择要删除的用户！"_s, kTitle);
        return;
    }
    const QString name = item->text(0);
    // The account named Admin is never removed through this dialog.
    if (name == u"Admin"_s) {
        platform::inform(this, u"系统管理员不能删除！"_s, kTitle);
        return;
    }
    if (platform::messages().message(this, u"确认要删除该用户吗？"_s + name, kTitle, platform::MsgIcon::Question,
                                     platform::MsgButtons::OkCancel)
        != platform::MsgAnswer::Ok)
        return;
    if (!m_store->remove(name)) {
        platform::showError(this, u"用户没有删除：\n"_s + m_store->lastError());
        return;
    }
    {
        // The next item must not be loaded over the fields while the list shrinks.
        const QSignalBlocker block(lvw);
        delete item;
    }
    // Fields still showing the deleted account would let 修改 edit an account that is gone.
    if (txtUsrNm->text() == name) {
        txtUsrNm->clear();
        txtUsrPwd->clear();
        setBoxes(RightsBoxes{});
    }
}

} // namespace app
