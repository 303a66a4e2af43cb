/*
 * Builds the wind-pressure check dialog and turns what is typed and picked in it into a check
 * report. The constructor lays out two groups of named fields, sets starting values and
 * number-only key filters, and connects the window-type and steel lists and the two buttons. At
 * Check (校核), input() copies every box and list into a SimpleWindInput, and
 * windcheck::MakeWindReport validates it and computes the values. A problem is shown in a message
 * box with focus moved to its field through fieldWidget; otherwise the report text opens in
 * FrmFyResult. The transom boxes' enabled state, set by EnableTransomInputs, decides whether their
 * values are checked at all.
 */
#include "frmfy.h"

#include "fields.h"
#include "frmfyresult.h"
#include "keyfilter.h"
#include "platform/keys.h"
#include "platform/messages.h"
#include "platform/numtext.h"
#include "windcheck.h"
#include "windcheck/coefficients.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace windcheck::ui {

namespace {

// Label above its field in one cell of the grid.
void place(QGridLayout *grid, int row, int column, const QString &caption, QWidget *field, QWidget *unit = nullptr)
{
    auto *cell = new QVBoxLayout;
    cell->addWidget(new QLabel(caption));
    if (unit) {
        auto *h = new QHBoxLayout;
        h->addWidget(field);
        h->addWidget(unit);
        cell->addLayout(h);
    } else {
        cell->addWidget(field);
    }
    grid->addLayout(cell, row, column);
}

// Existing CRLF pairs are first collapsed to LF so that the second replace cannot make "\r\r\n":
// "a\r\nb\nc" becomes "a\nb\nc", then "a\r\nb\r\nc".
QString crLf(QString text) { return text.replace(u"\r\n"_s, u"\n"_s).replace(u'\n', u"\r\n"_s); }

} // namespace

FrmFY::FrmFY(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"frmFY"_s);
    setWindowTitle(u"风压校核"_s);

    auto *basic = new QGroupBox(u"基础信息："_s, this);
    m_gcmc = namedBox(basic, u"txtGCMC"_s);
    m_mclx = typedList(basic, u"cmbMCLX"_s, windowTypeItems());
    m_mcbh = namedBox(basic, u"txtMCBH"_s);
    m_mccc = namedBox(basic, u"txtMCCC"_s);
    m_jhyj = new QTextEdit(basic);
    m_jhyj->setObjectName(u"rtxJHYJ"_s);
    m_jhyj->setAcceptRichText(false);
    // The standards text is shown with plain LF line ends; input() turns them back into CRLF
    // through crLf before the text reaches the report.
    m_jhyj->setPlainText(QString(standardsText()).replace(u"\r\n"_s, u"\n"_s));
    m_jhyj->setFixedHeight(90);
    auto *basicGrid = new QGridLayout(basic);
    place(basicGrid, 0, 0, u"工程名称："_s, m_gcmc);
    place(basicGrid, 0, 1, u"选用门窗："_s, m_mclx);
    place(basicGrid, 0, 2, u"门窗编号："_s, m_mcbh);
    place(basicGrid, 0, 3, u"门窗尺寸："_s, m_mccc);
    basicGrid->addWidget(new QLabel(u"校核依据："_s, basic), 1, 0);
    basicGrid->addWidget(m_jhyj, 2, 0, 1, 4);

    auto *params = new QGroupBox(u"基本参数："_s, this);
    m_cs = namedBox(params, u"txtCS"_s, u"北京"_s);
    m_fyz = namedBox(params, u"txtFYZ"_s, u"0.8"_s);
    m_fhztxxs = typedList(params, u"cmbFHZTXXS"_s, shapeCoefficientItems());
    m_dmccd = typedList(params, u"cmbDMCCD"_s, terrainItems());
    m_jzwlx = typedList(params, u"cmbJZWLX"_s, buildingKindItems());
    m_jzgd = typedList(params, u"cmbJZGD"_s, heightItems());
    m_blzl = typedList(params, u"cmbBLZL"_s, glassTypeItems());
    m_blhd = namedBox(params, u"txtBLHD"_s, u"5"_s);
    m_blcd = namedBox(params, u"txtBLCD"_s);
    m_blgd = namedBox(params, u"txtBLGD"_s);
    m_skd = namedBox(params, u"txtSKD"_s);
    m_sgd = namedBox(params, u"txtSGD"_s);
    m_lzkd = namedBox(params, u"txtLZKD"_s);
    m_lzgd = namedBox(params, u"txtLZGD"_s);
    m_xglx = typedList(params, u"cmbXGLX"_s, steelSectionItems());
    m_xgbh = typedList(params, u"cmbXGBH"_s, wallThicknessItems());
    m_xggxg = namedBox(params, u"txtXGGXG"_s);
    // The shape coefficient starts as text with no item picked.
    m_fhztxxs->setCurrentIndex(-1);
    // Setting index -1 on an editable combo box clears its edit text, so the starting "1.3" has to
    // be written after it.
    m_fhztxxs->setEditText(u"1.3"_s);

    auto *grid = new QGridLayout(params);
    place(grid, 0, 0, u"城市："_s, m_cs);
    place(grid, 0, 1, u"基本风压值KN/平方米："_s, m_fyz);
    place(grid, 0, 2, u"风荷载体型系数："_s, m_fhztxxs);
    place(grid, 1, 0, u"地面粗糙度："_s, m_dmccd);
    place(grid, 1, 1, u"建筑物类型："_s, m_jzwlx);
    place(grid, 1, 2, u"建筑高度："_s, m_jzgd);
    place(grid, 2, 0, u"玻璃类型："_s, m_blzl);
    place(grid, 2, 1, u"玻璃厚度："_s, m_blhd, new QLabel(u"mm"_s, params));
    place(grid, 2, 2, u"玻璃宽度："_s, m_blcd);
    place(grid, 2, 3, u"玻璃高度："_s, m_blgd);
    place(grid, 3, 0, u"扇宽度："_s, m_skd);
    place(grid, 3, 1, u"扇高度："_s, m_sgd);
    place(grid, 3, 2, u"亮子宽度："_s, m_lzkd);
    place(grid, 3, 3, u"亮子高度："_s, m_lzgd);
    place(grid, 4, 0, u"型钢类型："_s, m_xglx);
    place(grid, 4, 1, u"型钢壁厚："_s, m_xgbh);
    place(grid, 4, 2, u"型钢惯性矩："_s, m_xggxg);

    for (QWidget *w : {static_cast<QWidget *>(m_fhztxxs), static_cast<QWidget *>(m_fyz),
                       static_cast<QWidget *>(m_blcd), static_cast<QWidget *>(m_blgd), static_cast<QWidget *>(m_skd),
                       static_cast<QWidget *>(m_sgd), static_cast<QWidget *>(m_lzkd), static_cast<QWidget *>(m_lzgd),
                       static_cast<QWidget *>(m_xggxg)})
        NumericKeyFilter::install(w, true);
    // Glass thickness is the one box installed with false; compute reads it through wholeText as a
    // whole number.
    NumericKeyFilter::install(m_blhd, false);

    auto *check = new QPushButton(u"校核"_s, this);
    check->setObjectName(u"Command1"_s);
    platform::pressOnEnter(this, check); // Enter in any box checks
    auto *quit = new QPushButton(u"退出"_s, this);
    quit->setObjectName(u"OKButton"_s);
    // Without this, the Quit button would become the default button whenever it held focus, and
    // Enter would close the dialog instead of running the check.
    quit->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(check);
    buttons->addWidget(quit);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(basic);
    layout->addWidget(params);
    layout->addLayout(buttons);

    // The starting state is set for window type 0, where transomEnabledFor gives false and both
    // transom boxes are disabled. This runs before the signals are connected, so no change signal
    // is needed to set it.
    EnableTransomInputs(0);
    // Fills the inertia box once for the section and wall thickness picked at start; after that
    // each change of either list refills it and overwrites any typed value.
    steelPicked();
    connect(m_mclx, &QComboBox::currentIndexChanged, this, [this](int i) { EnableTransomInputs(i); });
    connect(m_xglx, &QComboBox::currentIndexChanged, this, &FrmFY::steelPicked);
    connect(m_xgbh, &QComboBox::currentIndexChanged, this, &FrmFY::steelPicked);
    connect(check, &QPushButton::clicked, this, &FrmFY::MakeWindReport);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmFY::EnableTransomInputs(int windowType)
{
    // An index outside 0..5, such as the -1 of a list with nothing picked, leaves the transom
    // boxes as they were.
    if (windowType < 0 || windowType > 5)
        return;
    const bool on = transomEnabledFor(windowType);
    m_lzkd->setEnabled(on);
    m_lzgd->setEnabled(on);
}

void FrmFY::steelPicked()
{
    m_xggxg->setText(platform::generalSingle(GetSteelInertia(pickedPosition(m_xglx), pickedPosition(m_xgbh))));
}

// Each list is copied both as its shown text, used in the report, and as its picked position,
// which compute range-checks against its tables.
SimpleWindInput FrmFY::input() const
{
    SimpleWindInput in;
    in.projectName = m_gcmc->text();
    in.windowTypeText = m_mclx->currentText();
    in.windowType = pickedPosition(m_mclx);
    in.windowNumber = m_mcbh->text();
    in.windowSize = m_mccc->text();
    in.basisText = crLf(m_jhyj->toPlainText());
    in.city = m_cs->text();
    in.basicPressure = m_fyz->text();
    in.shapeCoefficient = m_fhztxxs->currentText();
    in.terrainText = m_dmccd->currentText();
    in.terrain = pickedPosition(m_dmccd);
    in.buildingKindText = m_jzwlx->currentText();
    in.buildingKind = pickedPosition(m_jzwlx);
    in.heightText = m_jzgd->currentText();
    in.height = pickedPosition(m_jzgd);
    in.glassTypeText = m_blzl->currentText();
    in.glassType = pickedPosition(m_blzl);
    in.glassThickness = m_blhd->text();
    in.glassWidth = m_blcd->text();
    in.glassHeight = m_blgd->text();
    in.sashWidth = m_skd->text();
    in.sashHeight = m_sgd->text();
    in.transomWidth = m_lzkd->text();
    in.transomHeight = m_lzgd->text();
    // The enabled state, not the window type, decides whether the required-field and above-zero
    // checks look at both transom boxes: for types 0 and 3 they are skipped even when they hold
    // text.
    in.transomEnabled = m_lzkd->isEnabled();
    in.steelSectionText = m_xglx->currentText();
    in.wallThicknessText = m_xgbh->currentText();
    in.inertia = m_xggxg->text();
    return in;
}

QWidget *FrmFY::fieldWidget(SimpleField field) const
{
    switch (field) {
    case SimpleField::WindowType: return m_mclx;
    case SimpleField::BasicPressure: return m_fyz;
    case SimpleField::ShapeCoefficient: return m_fhztxxs;
    case SimpleField::Terrain: return m_dmccd;
    case SimpleField::BuildingKind: return m_jzwlx;
    case SimpleField::Height: return m_jzgd;
    case SimpleField::GlassType: return m_blzl;
    case SimpleField::GlassThickness: return m_blhd;
    case SimpleField::GlassWidth: return m_blcd;
    case SimpleField::GlassHeight: return m_blgd;
    case SimpleField::SashWidth: return m_skd;
    case SimpleField::SashHeight: return m_sgd;
    case SimpleField::TransomWidth: return m_lzkd;
    case SimpleField::TransomHeight: return m_lzgd;
    case SimpleField::Inertia: return m_xggxg;
    // SimpleField::None is used for a result out of range, which belongs to no single box, so the
    // caller moves no focus.
    case SimpleField::None: break;
    }
    return nullptr;
}

// Returns true only when the report was built and its dialog shown; the clicked connection ignores
// the value.
bool FrmFY::MakeWindReport()
{
    const SimpleWindInput in = input();
    const SimpleWindReport report = windcheck::MakeWindReport(in);
    if (!report.ok) {
        // Only the first problem found is reported: the missing-field check runs before the
        // above-zero check and compute, in their fixed field order.
        platform::messages().message(this, report.problem.message, applicationTitle(), platform::MsgIcon::None,
                                     platform::MsgButtons::Ok);
        if (QWidget *w = fieldWidget(report.problem.field))
            w->setFocus();
        return false;
    }
    // The project name is passed along so that a printout of this report can be named by it.
    FrmFyResult result(report.text, in.projectName, this);
    platform::execDialog(&result);
    return true;
}

} // namespace windcheck::ui
