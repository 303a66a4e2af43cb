/*
 * The catalogue's modal input dialogs: a maker dialog, a one-box name dialog, a choice between
 * adding a maker or a series, one item dialog per material kind, and a price dialog. They share
 * InputDialogBase, which links Enter from one widget to the next, swallows non-numeric keys in
 * boxes marked numeric, sets first focus once on the first show, and puts focus back on a refused
 * box after its message. Each static ask or choose builds its dialog, fills captions and texts,
 * runs it through platform::execDialog and returns entered() or choice(). Only onOk sets the
 * entered value, and only after every check passes.
 */
#include "dialogs.h"

#include "catalogue/numbers.h"
#include "platform/keys.h"
#include "platform/messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace catalogue {

namespace {
// True only when each character is a digit or "."; empty text passes, so callers decide about
// emptiness themselves. Blanks fail here, so a numeric box refuses a typed space even though
// catalogueNumber allows blanks around a number.
bool numericKeys(const QString &text)
{
    for (const QChar c : text)
        if ((c < u'0' || c > u'9') && c != u'.')
            return false;
    return true;
}

// A frame of labels beside boxes, named as the forms name them (Label1 beside Text1(0) ...).
QGroupBox *boxFrame(QWidget *parent, const QString &caption, int count, QList<QLabel *> *labels,
                    QList<QLineEdit *> *boxes)
{
    // Appends to the caller's lists in row order. The labels get no text until setLabelCaptions.
    auto *frame = new QGroupBox(caption, parent);
    frame->setObjectName(u"Frame1"_s);
    auto *grid = new QGridLayout(frame);
    for (int i = 0; i < count; ++i) {
        auto *label = new QLabel(frame);
        label->setObjectName(u"Label%1"_s.arg(i + 1));
        auto *box = new QLineEdit(frame);
        // The box names join "Text1" and the index from 0, so the first box is "Text10", the
        // second "Text11".
        box->setObjectName(u"Text1%1"_s.arg(i));
        box->setMinimumWidth(200);
        // The label's mnemonic then moves focus to its box.
        label->setBuddy(box);
        grid->addWidget(label, i, 0);
        grid->addWidget(box, i, 1);
        *labels << label;
        *boxes << box;
    }
    return frame;
}

// The stretch pushes the buttons to the right. With a null cancel, OK stands alone, as in
// frmXLOption.
QHBoxLayout *buttonRow(QPushButton *ok, QPushButton *cancel)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    if (cancel)
        row->addWidget(cancel);
    return row;
}
} // namespace

// --- shared key handling

InputDialogBase::InputDialogBase(QWidget *parent) : QDialog(parent)
{
    setModal(true);
}

void InputDialogBase::chainEnter(QWidget *from, QWidget *to)
{
    // Each call links one pair; the dialogs chain their widgets in order and end at OK.
    new platform::EnterChain(this, {from, to});
}

void InputDialogBase::setNumericOnly(QLineEdit *box)
{
    // eventFilter only filters boxes that are in this set.
    m_numeric.insert(box);
    box->installEventFilter(this);
}

void InputDialogBase::setFirstFocus(QWidget *widget)
{
    m_first = widget;
    // showEvent sets this focus again on the first show.
    widget->setFocus();
}

void InputDialogBase::refuse(QWidget *box, const QString &text, const QString &title)
{
    // The message comes first, then focus returns to the failing box. Because m_shown is set by
    // then, a later showEvent does not move it away.
    platform::inform(this, text, title);
    box->setFocus();
}

QPushButton *InputDialogBase::makeButton(const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    return button;
}

void InputDialogBase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown && m_first) {
        // Only the first time: the focus a refused OK gave must survive the message box.
        m_shown = true;
        m_first->setFocus();
    }
}

bool InputDialogBase::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Paste is dropped whole, so pasted words never reach a numeric box.
        if (m_numeric.contains(watched)) {
            if (key->matches(QKeySequence::Paste))
                return true;
            const QString text = key->text();
            // Text that starts with a control character (Backspace, Enter) passes, so editing and
            // the Enter chain still work. "5" and "." pass, and "-" is dropped. A second "." still
            // gets in; isCatalogueNumber then refuses "1.2.3" at OK.
            if (!text.isEmpty() && text.at(0).category() != QChar::Other_Control && !numericKeys(text))
                return true;
        }
    } else if (event->type() == QEvent::InputMethod && m_numeric.contains(watched)) {
        auto *im = static_cast<QInputMethodEvent *>(event);
        // Returning true drops the event. Text that an input method commits must be numeric, and
        // any composition in progress is refused, so nothing can be composed into the box.
        if (!numericKeys(im->commitString()) || !im->preeditString().isEmpty())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// --- frmInputCJ

FrmInputCJ::FrmInputCJ(QWidget *parent) : InputDialogBase(parent)
{
    setObjectName(u"frmInputCJ"_s);
    // Four boxes in the order onOk reads them: name, phone, address, fax.
    auto *frame = boxFrame(this, u"输入内容："_s, 4, &m_labels, &m_boxes);
    auto *grid = static_cast<QGridLayout *>(frame->layout());
    auto *kindLabel = new QLabel(frame);
    kindLabel->setObjectName(u"Label5"_s);
    m_labels << kindLabel;
    m_kind = new QComboBox(frame);
    m_kind->setObjectName(u"Combo1"_s);
    m_kind->addItems({u"型材厂家"_s, u"型钢厂家"_s, u"板材厂家"_s, u"配件厂家"_s});
    // -1 leaves no kind chosen, and onOk refuses that.
    m_kind->setCurrentIndex(-1);
    kindLabel->setBuddy(m_kind);
    grid->addWidget(kindLabel, 4, 0);
    grid->addWidget(m_kind, 4, 1);

    auto *ok = makeButton(u"OKButton"_s, u"确定 &Y"_s);
    auto *cancel = makeButton(u"CancelButton"_s, u"取消 &C"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttonRow(ok, cancel));

    // Enter moves box 0 → 1 → 2 → 3, then the kind list, then OK.
    for (int i = 0; i < 3; ++i)
        chainEnter(m_boxes[i], m_boxes[i + 1]);
    chainEnter(m_boxes[3], m_kind);
    chainEnter(m_kind, ok);
    setFirstFocus(m_boxes[0]);

    connect(ok, &QPushButton::clicked, this, &FrmInputCJ::onOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmInputCJ::setLabelCaptions(const QStringList &captions)
{
    for (int i = 0; i < m_labels.size() && i < captions.size(); ++i)
        m_labels[i]->setText(captions[i]);
}

void FrmInputCJ::setTexts(const QStringList &texts)
{
    for (int i = 0; i < m_boxes.size() && i < texts.size(); ++i)
        m_boxes[i]->setText(texts[i]);
}

// An index out of range, such as shown.kind 0 giving -1, leaves no kind selected.
void FrmInputCJ::setKindIndex(int index) { m_kind->setCurrentIndex(index >= 0 && index < m_kind->count() ? index : -1); }

void FrmInputCJ::onOk()
{
    // A name of blanks only would be an invisible tree node.
    m_boxes[0]->setText(m_boxes[0]->text().trimmed());
    // Only the name was trimmed, so a phone made only of blanks is not empty and passes.
    for (QLineEdit *box : std::as_const(m_boxes))
        if (box->text().isEmpty())
            return refuse(box, kEmptyMessage);
    if (m_kind->currentIndex() < 0)
        return refuse(m_kind, kEmptyMessage);
    // Starting from the maker the dialog was opened with keeps any fields that have no box here.
    Maker typed = m_shown;
    typed.name = m_boxes[0]->text();
    typed.phone = m_boxes[1]->text();
    typed.address = m_boxes[2]->text();
    typed.fax = m_boxes[3]->text();
    // Combo order gives the kind: 板材厂家 at index 2 becomes kind 3.
    typed.kind = m_kind->currentIndex() + 1;
    m_entered = typed;
    accept();
}

std::optional<Maker> FrmInputCJ::ask(QWidget *parent, const QString &caption, const QStringList &labels,
                                     const Maker &shown)
{
    FrmInputCJ dialog(parent);
    dialog.setWindowTitle(caption);
    dialog.setLabelCaptions(labels);
    dialog.setTexts({shown.name, shown.phone, shown.address, shown.fax});
    dialog.setKindIndex(shown.kind - 1);
    // Must be set before execDialog, since onOk copies it.
    dialog.m_shown = shown;
    platform::execDialog(&dialog);
    return dialog.entered();
}

// --- frmInputXL

FrmInputXL::FrmInputXL(QWidget *parent) : InputDialogBase(parent)
{
    setObjectName(u"frmInputXL"_s);
    QList<QLabel *> labels;
    QList<QLineEdit *> boxes;
    auto *frame = boxFrame(this, u"输入内容："_s, 1, &labels, &boxes);
    m_label = labels.first();
    m_box = boxes.first();
    auto *ok = makeButton(u"OKButton"_s, u"确定 &Y"_s);
    auto *cancel = makeButton(u"CancelButton"_s, u"取消 &C"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttonRow(ok, cancel));

    chainEnter(m_box, ok);
    setFirstFocus(m_box);
    connect(ok, &QPushButton::clicked, this, &FrmInputXL::onOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmInputXL::setLabelCaption(const QString &caption) { m_label->setText(caption); }

void FrmInputXL::setText(const QString &text) { m_box->setText(text); }

void FrmInputXL::onOk()
{
    // Trimming first means a name of blanks only counts as empty.
    m_box->setText(m_box->text().trimmed());
    if (m_box->text().isEmpty())
        return refuse(m_box, kEmptyMessage);
    m_entered = m_box->text();
    accept();
}

std::optional<QString> FrmInputXL::ask(QWidget *parent, const QString &caption, const QString &label,
                                       const QString &text)
{
    FrmInputXL dialog(parent);
    dialog.setWindowTitle(caption);
    dialog.setLabelCaption(label);
    dialog.setText(text);
    platform::execDialog(&dialog);
    return dialog.entered();
}

// --- frmXLOption

FrmXLOption::FrmXLOption(QWidget *parent) : InputDialogBase(parent)
{
    setObjectName(u"frmXLOption"_s);
    setWindowTitle(u"选项"_s);
    auto *frame = new QGroupBox(u"选择要添加的结点选项"_s, this);
    frame->setObjectName(u"Frame1"_s);
    m_addMaker = new QRadioButton(u"添加厂家"_s, frame);
    m_addMaker->setObjectName(u"Option1"_s);
    m_addSeries = new QRadioButton(u"添加系列"_s, frame);
    m_addSeries->setObjectName(u"Option2"_s);
    auto *options = new QVBoxLayout(frame);
    options->addWidget(m_addMaker);
    options->addWidget(m_addSeries);
    // showEvent checks this again on every show, so each opening starts at "add maker".
    m_addMaker->setChecked(true);

    auto *ok = makeButton(u"OKButton"_s, u"&Y 确定"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttonRow(ok, nullptr));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void FrmXLOption::showEvent(QShowEvent *event)
{
    InputDialogBase::showEvent(event);
    m_addMaker->setChecked(true);
}

void FrmXLOption::done(int result)
{
    // However the window closes, the choice is what is selected.
    m_choice = m_addMaker->isChecked() ? AddMaker : AddSeries;
    InputDialogBase::done(result);
}

FrmXLOption::Choice FrmXLOption::choose(QWidget *parent)
{
    FrmXLOption option(parent);
    platform::execDialog(&option);
    return option.choice();
}

// --- item dialogs

const ItemDialogTexts &itemDialogTexts(ItemKind kind)
{
    // Looked up by int(kind), so the entries follow ItemKind's order. Each entry holds two
    // captions, the box labels, and one default text per box, such as length 6000.
    static const QList<ItemDialogTexts> texts = {
        {u"添加->型材"_s, u"编辑->型材"_s,
         {u"型材名称"_s, u"型材型号"_s, u"型材长度mm"_s, u"型材厚度mm"_s, u"型材颜色"_s, u"型材线密度(KG/M)"_s,
          u"型材吨价格(元)"_s},
         {QString(), QString(), u"6000"_s, u"2"_s, u"-"_s, QString(), QString()}},
        {u"添加->型钢"_s, u"编辑->型钢"_s,
         {u"型钢名称"_s, u"型钢型号"_s, u"型钢长度mm"_s, u"型钢厚度mm"_s, u"型钢颜色"_s, u"型钢线密度(KG/M)"_s,
          u"型钢吨价格(元)"_s},
         {QString(), QString(), u"6000"_s, u"2"_s, u"-"_s, QString(), QString()}},
        {u"添加->板材"_s, u"编辑->板材"_s,
         {u"板材名称"_s, u"板材长(mm)"_s, u"板材宽(mm)"_s, u"板材厚度(mm)"_s, u"板材颜色"_s, u"平方单价(元)"_s},
         {QString(), u"2000"_s, u"2000"_s, u"5"_s, u"白"_s, QString()}},
        {u"添加->配件"_s, u"编辑->配件"_s, {u"配件名称"_s, u"配件规格"_s, u"配件单位"_s, u"配件单价(元)"_s},
         {QString(), QString(), u"只"_s, QString()}},
    };
    // Throws std::out_of_range for a kind beyond the four entries.
    return texts.at(int(kind));
}

FrmInputItem::FrmInputItem(ItemKind kind, const QString &name, QWidget *parent)
    : InputDialogBase(parent), m_kind(kind)
{
    setObjectName(name);
    const QList<bool> numeric = numericFields(kind);
    // The box count comes from the kind's field list. setLabelCaptions and setTexts stop at the
    // shorter list, so extra captions or texts are ignored.
    auto *frame = boxFrame(this, u"输入内容："_s, int(numeric.size()), &m_labels, &m_boxes);
    auto *ok = makeButton(u"OKButton"_s, u"确定 &Y"_s);
    auto *cancel = makeButton(u"CancelButton"_s, u"取消 &C"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttonRow(ok, cancel));

    for (int i = 0; i < m_boxes.size(); ++i) {
        // The last box chains to OK.
        chainEnter(m_boxes[i], i + 1 < m_boxes.size() ? static_cast<QWidget *>(m_boxes[i + 1]) : ok);
        // Only fields the kind marks numeric get the key filter.
        if (numeric[i])
            setNumericOnly(m_boxes[i]);
    }
    setFirstFocus(m_boxes.first());
    connect(ok, &QPushButton::clicked, this, &FrmInputItem::onOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QStringList FrmInputItem::texts() const
{
    QStringList list;
    for (const QLineEdit *box : m_boxes)
        list << box->text();
    return list;
}

void FrmInputItem::setLabelCaptions(const QStringList &captions)
{
    for (int i = 0; i < m_labels.size() && i < captions.size(); ++i)
        m_labels[i]->setText(captions[i]);
}

void FrmInputItem::setTexts(const QStringList &texts)
{
    for (int i = 0; i < m_boxes.size() && i < texts.size(); ++i)
        m_boxes[i]->setText(texts[i]);
}

void FrmInputItem::onOk()
{
    // Only the name is trimmed. Typing cannot put blanks into numeric boxes, but setTexts can fill
    // them with any text.
    m_boxes[0]->setText(m_boxes[0]->text().trimmed()); // the name
    const QStringList typed = texts();
    // checkFields stops at the first failure. With a name and an empty length box it returns {2,
    // Empty}, so the empty-box message shows and focus goes to box 2.
    const FieldCheck check = checkFields(typed, numericFields(m_kind));
    if (!check.ok())
        return refuse(m_boxes[check.index], check.problem == FieldProblem::Empty ? kEmptyMessage : kNotANumberMessage);
    // Stores the texts as typed, not converted numbers.
    m_entered = typed;
    accept();
}

std::optional<QStringList> FrmInputItem::ask(ItemKind kind, QWidget *parent, const QString &caption,
                                             const QStringList &texts)
{
    // Gives a dialog with the object name of the kind's form.
    const auto dialog = makeItemDialog(kind, parent);
    dialog->setWindowTitle(caption);
    dialog->setLabelCaptions(itemDialogTexts(kind).labels);
    dialog->setTexts(texts);
    platform::execDialog(dialog.get());
    return dialog->entered();
}

FrmInputXCXG::FrmInputXCXG(ItemKind kind, QWidget *parent) : FrmInputItem(kind, u"frmInputXCXG"_s, parent) {}

FrmInputPC::FrmInputPC(QWidget *parent) : FrmInputItem(ItemKind::Panel, u"frmInputPC"_s, parent) {}

FrmInputPJ::FrmInputPJ(QWidget *parent) : FrmInputItem(ItemKind::Fitting, u"frmInputPJ"_s, parent) {}

std::unique_ptr<FrmInputItem> makeItemDialog(ItemKind kind, QWidget *parent)
{
    switch (kind) {
    case ItemKind::Panel: return std::make_unique<FrmInputPC>(parent);
    case ItemKind::Fitting: return std::make_unique<FrmInputPJ>(parent);
    case ItemKind::Profile:
    // Profile and Steel share the frmInputXCXG form and are told apart only by the kind they pass.
    case ItemKind::Steel: break;
    }
    return std::make_unique<FrmInputXCXG>(kind, parent);
}

// --- frmPrice

FrmPrice::FrmPrice(QWidget *parent) : InputDialogBase(parent)
{
    setObjectName(u"frmPrice"_s);
    platform::cancelOnEscape(this); // Enter confirms, Esc cancels
    auto *frame = new QGroupBox(u"价格输入："_s, this);
    frame->setObjectName(u"Frame1"_s);
    // The price box starts out filled with 10000.
    m_box = new QLineEdit(u"10000"_s, frame);
    m_box->setObjectName(u"Text1"_s);
    auto *inner = new QVBoxLayout(frame);
    inner->addWidget(m_box);
    auto *ok = makeButton(u"OKButton"_s, u"确定"_s);
    auto *cancel = makeButton(u"CancelButton"_s, u"取消"_s);
    platform::pressOnEnter(this, ok);
    // With autoDefault off, giving Cancel focus does not make it the button that Enter presses.
    cancel->setAutoDefault(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttonRow(ok, cancel));

    setNumericOnly(m_box);
    setFirstFocus(m_box);
    connect(ok, &QPushButton::clicked, this, &FrmPrice::onOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmPrice::onOk()
{
    // The text is not trimmed. isCatalogueNumber accepts blanks around a number, so " 5" passes
    // and is stored with its blanks.
    if (m_box->text().isEmpty())
        return refuse(m_box, kEmptyMessage, u"提示！"_s);
    if (!isCatalogueNumber(m_box->text()))
        return refuse(m_box, kNotANumberMessage, u"提示！"_s);
    m_entered = m_box->text();
    accept();
}

std::optional<QString> FrmPrice::ask(QWidget *parent, const QString &caption)
{
    FrmPrice dialog(parent);
    dialog.setWindowTitle(caption);
    platform::execDialog(&dialog);
    return dialog.entered();
}

} // namespace catalogue
