/*
 * A dialog that lists the library's drawings by name and number, previews the current one, and
 * hands the chosen number and name back through choose. Selecting a row fills the number box and
 * draws a preview; typing a number selects the row with exactly that number. Delete first names
 * the types that use the drawing, then removes it from the store, and only then from the list. OK,
 * a double click or the row keys store a choice only when a row is selected.
 */
#include "frmopenpicture.h"

#include "showpicture.h"
#include "drawing/store.h"
#include "platform/lists.h"
#include "platform/keys.h"
#include "platform/messages.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace drawing::ui {

frmOpenPicture::frmOpenPicture(QWidget *parent) : QDialog(parent)
{
    installNotices();
    setObjectName(u"frmOpenPicture"_s);
    setWindowTitle(u"打开门窗图"_s);

    lvw = new QTreeWidget(this);
    lvw->setObjectName(u"lvw"_s);
    lvw->setColumnCount(2);
    lvw->setHeaderLabels({u"图名"_s, u"编号"_s});
    lvw->setRootIsDecorated(false);
    lvw->setSelectionMode(QAbstractItemView::SingleSelection);
    platform::currentIsSelected(lvw);
    lvw->header()->setSectionResizeMode(0, QHeaderView::Stretch);

    auto *numberBox = new QGroupBox(u"窗编号"_s, this);
    txtCBN = new QLineEdit(numberBox);
    txtCBN->setObjectName(u"txtCBN"_s);
    auto *numberLayout = new QHBoxLayout(numberBox);
    numberLayout->addWidget(txtCBN);

    PicMC = new platform::WidgetSurface(this);
    PicMC->setObjectName(u"PicMC"_s);
    PicMC->setFixedSize(320, 267);

    CmdDel = new QPushButton(u"删除"_s, this);
    CmdDel->setObjectName(u"CmdDel"_s);
    OKButton = new QPushButton(u"确定"_s, this);
    OKButton->setObjectName(u"OKButton"_s);
    CancelButton = new QPushButton(u"取消"_s, this);
    CancelButton->setObjectName(u"CancelButton"_s);
    // The button drawn as default is the one Enter presses: OK, wherever the focus is but on
    // another button.
    CmdDel->setAutoDefault(false);
    CancelButton->setAutoDefault(false);
    platform::pressOnEnter(this, OKButton);
    platform::cancelOnEscape(this);

    auto *left = new QVBoxLayout;
    left->addWidget(lvw);
    left->addWidget(numberBox);
    auto *right = new QVBoxLayout;
    right->addWidget(PicMC);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CmdDel);
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    right->addStretch();
    right->addLayout(buttons);
    auto *main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addLayout(right);

    new platform::EnterChain(this, {txtCBN, OKButton});
    // The previous item the signal also carries is not used.
    connect(lvw, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { itemSelected(item); });
    connect(lvw, &QTreeWidget::itemDoubleClicked, this, &frmOpenPicture::accepted);
    platform::rowKeys(lvw, [this] { accepted(); });
    platform::deleteKeyPresses(lvw, CmdDel);
    connect(txtCBN, &QLineEdit::textChanged, this, &frmOpenPicture::numberTyped);
    connect(CmdDel, &QPushButton::clicked, this, &frmOpenPicture::deleteSelected);
    connect(OKButton, &QPushButton::clicked, this, &frmOpenPicture::accepted);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    LoadPictureList();
}

void frmOpenPicture::LoadPictureList()
{
    QList<LibraryEntry> entries;
    DrawingStore store;
    // On a read error the list stays empty and the dialog still opens.
    if (!store.list(&entries)) {
        platform::showError(this, u"图库读取出错！\n"_s + store.lastError());
        return;
    }
    for (const LibraryEntry &e : std::as_const(entries))
        new QTreeWidgetItem(lvw, {e.name, QString::number(e.number)});
}

void frmOpenPicture::itemSelected(QTreeWidgetItem *item)
{
    // With nothing selected (after a delete) no drawing may look chosen.
    PicMC->clear();
    if (!item)
        return;
    {
        // The blocker keeps numberTyped from searching again for the row just selected.
        const QSignalBlocker block(txtCBN);
        txtCBN->setText(item->text(1));
    }
    QString err;
    // The preview is read into m_preview and drawn scaled from the full drawing area onto the
    // box's pixel size. Its data is then cleared whether the read succeeded or not, so no drawing
    // carries into the next preview.
    if (m_preview.OpenFileEX(item->text(1), &err))
        m_preview.PrintPic(*PicMC, 0, 0, kAreaWidth, kAreaHeight, 0, 0, float(PicMC->width()),
                           float(PicMC->height()));
    m_preview.ClearData();
}

void frmOpenPicture::numberTyped(const QString &text)
{
    for (int i = 0; i < lvw->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvw->topLevelItem(i);
        // The number column must match exactly; the first match wins, and no match leaves the
        // selection as it is.
        if (item->text(1) == text) {
            lvw->setCurrentItem(item);
            return;
        }
    }
}

void frmOpenPicture::deleteSelected()
{
    QTreeWidgetItem *item = platform::selectedItem(lvw);
    if (!item) {
        platform::inform(this, u"无选取图形！"_s);
        return;
    }
    // toLongLong gives 0 for text that is not a number.
    const qint64 number = item->text(1).toLongLong();
    DrawingStore store;
    QString question = u"确定要删除吗？("_s + platform::deletedName(item->text(0), item->text(1)) + u")"_s;
    // Types keep their drawing number: their sheets and previews would show an empty drawing.
    const std::optional<QStringList> users = store.typesUsing(number);
    // nullopt means the store could not be read; nothing is asked and nothing is deleted.
    if (!users) {
        platform::showError(this, u"图库读取出错！\n"_s + store.lastError());
        return;
    }
    if (!users->isEmpty())
        question += u"\n\n以下门窗使用此图，删除后其构件表和预览中的门窗图将为空：\n"_s + users->join(u"、"_s);
    if (!platform::confirmDelete(this, question))
        return;
    if (!store.remove(number)) {
        platform::showError(this, u"删除图形出错！\n"_s + store.lastError());
        return;
    }
    // The row goes only after the store delete succeeds. Clearing the current item then runs
    // itemSelected with null, which empties the preview.
    delete item;
    lvw->setCurrentItem(nullptr);
    // The number of a drawing that is gone must not stay in the box.
    const QSignalBlocker block(txtCBN);
    txtCBN->clear();
}

void frmOpenPicture::accepted()
{
    QTreeWidgetItem *item = platform::selectedItem(lvw);
    if (!item) {
        platform::inform(this, u"无选取图形！"_s);
        return;
    }
    // The number comes from column 1 and the name from column 0.
    m_choice = PictureChoice{item->text(1), item->text(0)};
    accept();
}

std::optional<PictureChoice> frmOpenPicture::choose(QWidget *parent, bool canDelete)
{
    frmOpenPicture dialog(parent);
    // Without deletion the button is hidden, so neither it nor the delete key can remove a
    // drawing.
    if (!canDelete)
        dialog.CmdDel->hide();
    platform::execDialog(&dialog);
    // Read after the dialog closes; it holds what accepted stored.
    return dialog.choice();
}

} // namespace drawing::ui
