/*
 * Runs the cutting schemes and stores their plans through YHStore. RunYH clears the plan inside
 * one transaction, then for each code loads its rows, cuts them with OptimiseYH1 or OptimiseYH2
 * and appends the result. It returns at the first failure without committing. runPieceList checks
 * typed rows for numbers and size, cuts the grouped list and hands both pieces and plan to
 * replacePiecesAndPlan. groupPieceList sums quantities per numeric length.
 */
#include "yhrun.h"

#include "platform/database.h"
#include "platform/numtext.h"
#include "yhfiles.h"

#include <QMap>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace optimise {

RunOutcome RunYH(YHStore &store, const QStringList &codes, const CutSettings &settings,
                 const std::function<void(int)> &progress)
{
    const qint16 scheme = settings.scheme;
    RunOutcome out;
    // Without a bar nothing fits: the old plan stays and no piece is reported too long.
    if (const QString notice = barLengthNotice(settings); !notice.isEmpty()) {
        out.ok = false;
        out.error = notice;
        return out;
    }
    // The reads and the write of the plan are one transaction.
    platform::TransactionGuard tx(store.db());
    if (!tx.isActive()) {
        out.ok = false;
        out.error = tx.errorText();
        return out;
    }
    if (!store.clearPlan()) {
        out.ok = false;
        out.error = store.lastError();
        return out;
    }
    for (int i = 0; i < codes.size(); ++i) {
        if (progress)
            progress(i);
        const QString &code = codes.at(i);
        // Scheme 0 takes the store's grouped lengths, and any other scheme takes its piece rows,
        // matching what each optimiser is given.
        const auto rows = scheme == 0 ? store.groupedLengthsDesc(code) : store.pieceRows(code);
        if (!rows) {
            out.ok = false;
            out.error = store.lastError();
            return out;
        }
        // The two schemes take the code at opposite ends of their argument lists.
        const CutResult r = scheme == 0 ? OptimiseYH1(code, *rows, settings) : OptimiseYH2(*rows, settings, code);
        // Notices accumulate across codes in code order, and they are kept even if a later step
        // fails.
        out.notices += r.notices;
        if (!store.appendPlan(r.rows)) {
            out.ok = false;
            out.error = store.lastError();
            return out;
        }
    }
    // A failed commit still returns the notices gathered so far, with ok false.
    if (!tx.commit()) {
        out.ok = false;
        out.error = tx.errorText();
    }
    return out;
}

QList<LengthQty> groupPieceList(const QList<PieceListRow> &rows, bool ascending)
{
    // QMap keys stay in ascending order. Texts with equal values merge, so (1200,2), (800,1),
    // (1200.0,3) become {800:1, 1200:5}, and the descending order is {1200:5, 800:1}.
    QMap<double, double> byLength;
    for (const PieceListRow &r : rows)
        byLength[platform::val(r.length)] += platform::val(r.quantity);
    QList<LengthQty> out;
    for (auto it = byLength.cbegin(); it != byLength.cend(); ++it)
        out.append({it.key(), it.value()});
    if (!ascending)
        std::reverse(out.begin(), out.end());
    return out;
}

QString pieceListTooLarge(const QList<PieceListRow> &rows, const CutSettings &settings)
{
    const QString nothingCut = u"没有进行优化。"_s;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const double length = platform::val(rows.at(i).length);
        const double quantity = platform::val(rows.at(i).quantity);
        // Rows are checked one by one first, so the message can name the offending text and its
        // 1-based row.
        if (int cut = 0; !cutLength(length, settings, &cut))
            return u"长度“%1”过大（列表第 %2 行）：长度加上料头和两个切口不能超过 %3 毫米，"_s.arg(rows.at(i).length)
                       .arg(i + 1)
                       .arg(kMaxPieceValue)
                + nothingCut;
        if (!platform::roundHalfEven(quantity, -kMaxPieceCount - 1, kMaxPieceCount))
            return u"数量“%1”过大（列表第 %2 行，长度 %3）：一种材料一次最多切 %4 根，"_s.arg(rows.at(i).quantity)
                       .arg(i + 1)
                       .arg(rows.at(i).length)
                       .arg(kMaxPieceCount)
                + nothingCut;
    }
    double total = 0;
    // Sums are checked after grouping, because two rows of one length can each fit yet exceed the
    // limit together.
    for (const LengthQty &g : groupPieceList(rows, true)) {
        if (!platform::roundHalfEven(g.quantity, -kMaxPieceCount - 1, kMaxPieceCount))
            return u"长度 %1 的数量合计 %2 过大：一种材料一次最多切 %3 根，"_s.arg(platform::generalDouble(g.length),
                                                                                 platform::generalDouble(g.quantity))
                       .arg(kMaxPieceCount)
                + nothingCut;
        // Negative sums add nothing to the total.
        total += std::max(g.quantity, 0.0);
    }
    // Scheme two keeps every piece apart.
    if (settings.scheme != 0 && total > kMaxPieceCount)
        return u"数量合计 %1 过大：一种材料一次最多切 %2 根，"_s.arg(platform::generalDouble(total)).arg(kMaxPieceCount)
            + nothingCut;
    return {};
}

RunOutcome runPieceList(YHStore &store, const QString &name, const QList<PieceListRow> &rows,
                        const CutSettings &settings)
{
    const qint16 scheme = settings.scheme;
    RunOutcome out;
    // Without a bar nothing fits: the old plan stays and no piece is reported too long.
    if (const QString notice = barLengthNotice(settings); !notice.isEmpty()) {
        out.ok = false;
        out.error = notice;
        return out;
    }
    QList<PieceRow> pieces;
    // The first row with a non-numeric length or quantity ends the run, and the length is checked
    // before the quantity.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const PieceListRow &r = rows.at(i);
        if (!platform::isNumeric(r.length) || !platform::isNumeric(r.quantity)) {
            out.ok = false;
            out.error = u"数据不合法：列表第 %1 行"_s.arg(i + 1)
                + (platform::isNumeric(r.length) ? u"数量"_s : u"长度"_s)
                + notANumberText(platform::isNumeric(r.length) ? r.quantity : r.length);
            return out;
        }
        // Only length and quantity are filled; the other piece fields stay empty.
        pieces.append({QVariant(), QString(), QString(), platform::val(r.length), platform::val(r.quantity)});
    }
    // The schemes would only say "内存溢出！" and cut nothing.
    if (const QString tooLarge = pieceListTooLarge(rows, settings); !tooLarge.isEmpty()) {
        out.ok = false;
        out.error = tooLarge;
        return out;
    }
    // Scheme 0 gets groups longest first and scheme two gets them shortest first.
    const CutResult cut = scheme == 0 ? OptimiseYH1(name, groupPieceList(rows, false), settings)
                                      : OptimiseYH2(groupPieceList(rows, true), settings, name);
    out.notices = cut.notices;
    // Pieces and plan are replaced in one store call, and a failure there yields only the store's
    // error.
    if (!store.replacePiecesAndPlan(pieces, cut.rows)) {
        out.ok = false;
        out.error = store.lastError();
    }
    return out;
}

} // namespace optimise
