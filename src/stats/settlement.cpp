/*
 * Turns job lines into priced settlement rows, stores or clears them, checks whether the stored
 * settlement matches a given choice of windows, and works out the cost report's area and fees.
 * settlementRows is the shared row builder: WriteSettlement stores its rows, and settlementIsOf
 * rebuilds them to compare against what OutJS holds. Store failures come back as false or nullopt,
 * with the store's lastError in *error.
 */
#include "settlement.h"

#include "numbers.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace stats {

QList<SettlementRow> settlementRows(const QList<project::JobLine> &lines, double doorPrice, double windowPrice)
{
    QList<SettlementRow> rows;
    int bn = 0;
    for (const project::JobLine &line : lines) {
        SettlementRow r;
        r.bn = ++bn;
        r.name = line.fields.name;
        r.kind = line.fields.position;
        r.width = num(line.fields.width);
        r.height = num(line.fields.height);
        r.count = num(line.fields.count);
        // Sizes are divided by 1000 to get metres: width 1500, height 2000 and count 2 give 1.5 ×
        // 2 × 2 = 6 m², and at a price of 300 the amount is 1800.
        r.area = clean(r.width / 1000 * (r.height / 1000) * r.count);
        r.price = clean(line.fields.name.contains(u'门') ? doorPrice : windowPrice);
        r.amount = clean(r.price * r.area);
        rows.append(r);
    }
    return rows;
}

bool WriteSettlement(StatsStore &store, const QList<SettlementRow> &rows, QString *error)
{
    for (const SettlementRow &r : rows) {
        // Every number of every row is checked before the store is touched, so a single non-finite
        // value writes nothing and leaves OutJS as it was.
        for (double v : {r.width, r.height, r.count, r.area, r.price, r.amount}) {
            if (!std::isfinite(v)) {
                *error = u"数值超出范围："_s + r.name;
                return false;
            }
        }
    }
    if (!store.replaceSettlement(rows)) {
        *error = store.lastError();
        return false;
    }
    return true;
}

bool ClearJSTable(StatsStore &store, QString *error)
{
    if (!store.clearSettlement()) {
        *error = store.lastError();
        return false;
    }
    return true;
}

std::optional<bool> settlementIsOf(StatsStore &store, const QList<project::JobLine> &lines, QString *error)
{
    const std::optional<QList<SettlementRow>> stored = store.settledWindows();
    if (!stored) {
        *error = store.lastError();
        return std::nullopt;
    }
    // The prices are zero because the comparison below ignores price, area and amount. With four
    // iterators, std::equal gives false when the row counts differ.
    const QList<SettlementRow> chosen = settlementRows(lines, 0, 0);
    return std::equal(stored->cbegin(), stored->cend(), chosen.cbegin(), chosen.cend(),
                      [](const SettlementRow &a, const SettlementRow &b) {
                          return a.name == b.name && a.kind == b.kind && a.width == b.width && a.height == b.height
                              && a.count == b.count && a.bn == b.bn;
                      });
}

double GetTJTotalArea(const QList<project::JobLine> &lines)
{
    double total = 0;
    for (const project::JobLine &line : lines) {
        // Unlike settlementRows, each size is rounded first, and rounding follows the current
        // mode, which is nearest-even by default: 1200.5 becomes 1200 and 1201.5 becomes 1202.
        const double w = std::nearbyint(num(line.fields.width));
        const double h = std::nearbyint(num(line.fields.height));
        const double n = std::nearbyint(num(line.fields.count));
        total += w / 1000 * (h / 1000) * n;
    }
    return clean(total);
}

std::optional<double> GetTJTotalAmount(StatsStore &store, QString *error)
{
    const auto amount = store.pricedAmount();
    if (!amount) {
        *error = store.lastError();
        return std::nullopt;
    }
    return clean(*amount);
}

CostFigures costFigures(double area, const std::array<QString, 4> &rates, double materialAmount)
{
    CostFigures out;
    double total = materialAmount;
    for (size_t i = 0; i < rates.size(); ++i) {
        // Each rate is read as text per m². With an area of 6 and a rate of "50", the fee is 300,
        // and it is added to the material amount for the total.
        const double fee = clean(area * num(rates[i]));
        out.fees[i] = generalText(fee);
        total += fee;
    }
    out.total = generalText(total);
    return out;
}

} // namespace stats
