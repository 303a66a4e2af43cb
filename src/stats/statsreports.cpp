/*
 * Builds the printable statistics reports as platform::Report values made of header lines, tables,
 * spacers and signature blocks. Each report function first calls head for the title, job-name line
 * and date line. It then maps the caller's row columns into its own column order for one table and
 * appends totals lines or the signature table. Cells are fetched by index through field, so short
 * rows print blank cells instead of failing. The area and settlement reports append a total row
 * built from columnSum and pass it through settlementTable, which adds the shared size caption and
 * makes the total's caption span the leading columns.
 */
#include "statsreports.h"

#include "numbers.h"
#include "platform/chinese.h"

using namespace Qt::StringLiterals;

namespace stats {

namespace {
using platform::ReportBlock;
using platform::ReportColumn;

QString field(const QStringList &row, int i)
{
    // QStringList::value returns an empty QString for an index past the row's end, so a row with
    // fewer columns than a report reads gives blank cells.
    return row.value(i);
}

void head(platform::Report &r, const QString &title, const QString &jobName, const QDate &date, const QString &dateCaption)
{
    r.title = title;
    // The job line and the date line come first, then a spacer of 2, before the table that every
    // report function appends next.
    r.blocks << ReportBlock::line(u"工程名称："_s + jobName) << ReportBlock::line(dateCaption + platform::dateText(date))
             << ReportBlock::spacer(2);
}

double columnSum(const app::ReportRows &rows, int column)
{
    // The sum parses column's cell in every row with num; for example, cells 2 and 3 give
    // clean(5).
    double sum = 0;
    for (const QStringList &row : rows)
        sum += num(row.value(column));
    return clean(sum);
}

// Two columns, the client's and the maker's, each a caption and its value or a blank to sign in.
void signatures(platform::Report &r, const QString &client, const QString &company)
{
    // Four columns with widths 1, 3, 1 and 3 keep the captions narrow and leave the value or the
    // blank signing space wide, the client's pair on the left and the maker's on the right.
    r.blocks << ReportBlock::spacer(4)
             << ReportBlock::table({{QString(), 1}, {QString(), 3}, {QString(), 1}, {QString(), 3}},
                                   {{u"发包单位："_s, client, u"制作单位："_s, company},
                                    {u"代表签字："_s, QString(), u"代表签字："_s, QString()},
                                    {u"盖章："_s, QString(), u"盖章："_s, QString()}},
                                   false);
    // The table just appended is the last block; its captions are all empty, so it is marked
    // headless.
    r.blocks.last().headless = true;
}

// The settlement tables: 宽mm and 高mm under one caption, and the total's caption across the
// columns before the first sum.
ReportBlock settlementTable(const QList<ReportColumn> &columns, const QList<QStringList> &rows)
{
    ReportBlock table = ReportBlock::table(columns, rows);
    // The group starts at column 3 and covers 2 columns, which are 宽mm and 高mm in both settlement
    // tables, because 编号, 门窗类型 and 门窗部位 come first.
    table.groups << platform::ReportColumnGroup{3, 2, u"门窗尺寸"_s};
    // Callers always append the total row last, so rows.size() - 1 is its index: three window rows
    // plus the total give index 3, and its caption spans columns 0 to 4, up to 樘 数.
    table.firstCellSpans.insert(int(rows.size()) - 1, 5);
    return table;
}
} // namespace

platform::Report materialListReport(const QString &title, const QString &jobName, const QDate &date,
                                    const app::ReportRows &rows, const QStringList &totals)
{
    platform::Report r;
    head(r, title, jobName, date, u"日  期："_s);
    // "实际需求数量" heads an empty column for handwriting, so it repeats with the captions on
    // every page.
    QList<QStringList> table;
    for (const QStringList &row : rows)
        table << QStringList{field(row, 0), field(row, 1), field(row, 2), field(row, 6), field(row, 4), QString()};
    r.blocks << ReportBlock::table({{u"编号"_s, 0.6, Qt::AlignCenter},
                                    {u"名    称"_s, 2.2},
                                    {u"规    格"_s, 1.6},
                                    {u"数  量"_s, 1, Qt::AlignRight},
                                    {u" 单位"_s, 0.7, Qt::AlignCenter},
                                    {u"实际需求数量"_s, 1.2}},
                                   table);
    // The spacer is added only when there are totals lines, so a report without totals ends right
    // at its table.
    if (!totals.isEmpty())
        r.blocks << ReportBlock::spacer(3);
    for (const QString &t : totals)
        r.blocks << ReportBlock::line(t);
    return r;
}

double reportAmount(const app::ReportRows &rows)
{
    // The amount is column 5 of the rows, the same source column that costReport prints as 金
    // 额.
    return columnSum(rows, 5);
}

platform::Report costReport(const QString &title, const QString &jobName, const QDate &date,
                            const app::ReportRows &rows, const CostFigures &figures)
{
    platform::Report r;
    head(r, title, jobName, date, u"日  期："_s);
    QList<QStringList> table;
    for (const QStringList &row : rows)
        table << QStringList{field(row, 0), field(row, 1), field(row, 2), field(row, 6),
                             field(row, 3), field(row, 4), field(row, 5)};
    r.blocks << ReportBlock::table({{u"编号"_s, 0.6, Qt::AlignCenter},
                                    {u"名    称"_s, 2},
                                    {u"规    格"_s, 1.4},
                                    {u"数  量"_s, 1, Qt::AlignRight},
                                    {u"单  价"_s, 1, Qt::AlignRight},
                                    {u" 单位"_s, 0.7, Qt::AlignCenter},
                                    {u"金     额"_s, 1.2, Qt::AlignRight}},
                                   table);
    // The material cost is recomputed from the rows, while the four fees and the total come
    // ready-made as texts, so figures.fees must hold at least four entries.
    r.blocks << ReportBlock::spacer(3) << ReportBlock::line(u"材料造价（元）："_s + generalText(reportAmount(rows)))
             << ReportBlock::line(u"人工费用（元）："_s + figures.fees[0])
             << ReportBlock::line(u"税 费（元）："_s + figures.fees[1])
             << ReportBlock::line(u"运输费用（元）："_s + figures.fees[2])
             << ReportBlock::line(u"其它费用（元）："_s + figures.fees[3])
             << ReportBlock::line(u"门窗共计造价（元）："_s + figures.total, Qt::AlignLeft, 0, true);
    return r;
}

platform::Report areaReport(const QString &jobName, const QDate &date, const app::ReportRows &rows,
                            const QString &client, const QString &company)
{
    platform::Report r;
    head(r, u"门 窗 面 积 统 计 表"_s, jobName, date, u"日期："_s);
    QList<QStringList> table;
    for (const QStringList &row : rows)
        table << QStringList{field(row, 8), field(row, 0), field(row, 1), field(row, 2),
                             field(row, 3), field(row, 4), field(row, 5), QString()};
    // Source columns 4 and 5 land under 樘 数 and 面积M² in the table, so their sums go in the total
    // row's cells 5 and 6.
    table << QStringList{u"合       计："_s, QString(), QString(), QString(), QString(),
                         generalText(columnSum(rows, 4)), generalText(columnSum(rows, 5)), QString()};
    r.blocks << settlementTable({{u"编号"_s, 0.6, Qt::AlignCenter},
                                    {u"门窗类型"_s, 1.6},
                                    {u"门窗部位"_s, 1.2},
                                    {u"宽mm"_s, 0.8, Qt::AlignRight},
                                    {u"高mm"_s, 0.8, Qt::AlignRight},
                                    {u"樘 数"_s, 0.7, Qt::AlignRight},
                                    {u"面积M²"_s, 1, Qt::AlignRight},
                                    {u"备 注"_s, 1}},
                                   table);
    signatures(r, client, company);
    return r;
}

platform::Report settlementReport(const QString &jobName, const QDate &date, const app::ReportRows &rows,
                                  const QString &client, const QString &company)
{
    platform::Report r;
    head(r, u"门 窗 决 算 表"_s, jobName, date, u"日期："_s);
    QList<QStringList> table;
    for (const QStringList &row : rows)
        table << QStringList{field(row, 8), field(row, 0), field(row, 1), field(row, 2), field(row, 3),
                             field(row, 4), field(row, 5), field(row, 6), field(row, 7)};
    // Here the sum of source column 7 also fills the 金额(元) cell, while the 单价 cell under column 6
    // stays blank because unit prices are not summed.
    table << QStringList{u"合       计："_s, QString(), QString(), QString(), QString(),
                         generalText(columnSum(rows, 4)), generalText(columnSum(rows, 5)), QString(),
                         generalText(columnSum(rows, 7))};
    r.blocks << settlementTable({{u"编号"_s, 0.6, Qt::AlignCenter},
                                    {u"门窗类型"_s, 1.5},
                                    {u"门窗部位"_s, 1.1},
                                    {u"宽mm"_s, 0.8, Qt::AlignRight},
                                    {u"高mm"_s, 0.8, Qt::AlignRight},
                                    {u"樘 数"_s, 0.6, Qt::AlignRight},
                                    {u"面积M²"_s, 0.9, Qt::AlignRight},
                                    {u"单价(元/M²)"_s, 1, Qt::AlignRight},
                                    {u"金额(元)"_s, 1.1, Qt::AlignRight}},
                                   table);
    signatures(r, client, company);
    return r;
}

// Weights are divided by 1000 for the ton lines, so 2500 prints as numberText(2.5); the panel area
// is printed unscaled. Lines come in the fixed order profiles, steel, panels, each only when its
// flag is set.
QStringList materialTotals(bool profiles, bool steel, bool panels, double profileWeight, double steelWeight,
                           double panelArea)
{
    QStringList lines;
    if (profiles)
        lines << u"型材总吨数："_s + numberText(profileWeight / 1000);
    if (steel)
        lines << u"型钢总吨数："_s + numberText(steelWeight / 1000);
    if (panels)
        lines << u"板材总平方数："_s + numberText(panelArea);
    return lines;
}

} // namespace stats
