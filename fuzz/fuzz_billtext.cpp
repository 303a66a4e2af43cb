// The bill editor's find/replace and macro replace. Line 1 is the text to find, line 2 its
// replacement, line 3 the chosen columns ("1" at position c chooses column c), line 4 the twelve
// macro boxes separated by tabs; every further line is a bill row: its kind (0 profiles, 1 steel,
// 2 panels, 3 fittings) and its four columns, separated by tabs. Each processed cell is the upper-case
// cell with every occurrence of the upper-case name replaced in one pass, inserted text never
// searched again; nothing else changes. A macro value goes into a formula as a number the evaluator
// reads whole, or as it stands.
#include "fuzzsupport.h"

#include "design/billtools.h"
#include "design/macrotable.h"
#include "platform/numtext.h"

#include <cmath>

using namespace design;
using namespace Qt::StringLiterals;

namespace {

// What one pass of the replacement gives, by Qt's own upper-casing and replacement.
QString onePass(const QString &cell, const QString &name, const QString &value)
{
    return cell.toUpper().replace(name.toUpper(), value, Qt::CaseSensitive);
}

bool digitsAndPoints(QStringView s, bool needDigit)
{
    bool digit = false;
    for (const QChar c : s) {
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (c != u'.')
            return false;
    }
    return digit || !needDigit;
}

void requireFormulaValue(const QString &value)
{
    const QString put = formulaValueText(value);
    if (digitsAndPoints(value, false) || !platform::isNumeric(value)) {
        fuzz::require(put == value, "a value that is no number, or digits and points, goes in as it stands");
        return;
    }
    const bool negative = put.startsWith(u"(0-"_s);
    const QStringView digits = negative ? QStringView(put).mid(3, put.size() - 4) : QStringView(put);
    fuzz::require(!negative || put.endsWith(u')'), "a negative value goes in as (0-digits)");
    fuzz::require(digitsAndPoints(digits, true), "a number goes in as digits and a point");
    const double v = platform::val(value);
    fuzz::require(platform::val(digits) == std::fabs(v) && negative == (v < 0),
                  "a number goes in as the number the program reads from it");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::application();
    const QStringList lines = fuzz::lines(data, size);
    const QString find = lines.first();
    const QString replacement = lines.value(1);
    std::array<bool, 4> columns{};
    for (int c = 0; c < 4; ++c)
        columns[size_t(c)] = lines.value(2).mid(c, 1) == u"1"_s;
    const QStringList boxes = lines.value(3).split(u'\t');
    std::array<QString, kMacroCount> macros;
    for (int j = 0; j < kMacroCount; ++j)
        macros[size_t(j)] = boxes.value(j);

    Bill bill;
    for (qsizetype n = 4; n < lines.size(); ++n) {
        const QStringList cells = lines[n].split(u'\t');
        BillRow row;
        for (int c = 0; c < 4; ++c)
            row[size_t(c)] = cells.value(c + 1);
        bill.rows[size_t(cells.first().toInt() & 3)] << row;
    }

    const Bill before = bill;
    findReplace(bill, find, replacement, columns);
    for (size_t k = 0; k < bill.rows.size(); ++k) {
        fuzz::require(bill.rows[k].size() == before.rows[k].size(), "find and replace keeps every row");
        for (qsizetype i = 0; i < bill.rows[k].size(); ++i)
            for (size_t c = 0; c < 4; ++c)
                fuzz::require(bill.rows[k][i][c]
                                  == (columns[c] && !find.isEmpty() ? onePass(before.rows[k][i][c], find, replacement)
                                                                    : before.rows[k][i][c]),
                              "find and replace changes the chosen columns by one pass each, nothing else");
    }

    const Bill found = bill;
    macroReplace(bill, macros);
    for (size_t k = 0; k < bill.rows.size(); ++k)
        for (qsizetype i = 0; i < bill.rows[k].size(); ++i)
            for (size_t c = 0; c < 4; ++c) {
                QString expected = found.rows[k][i][c];
                if (c >= 2 && BillKind(k) != BillKind::Fitting)
                    for (int j = 0; j < kMacroCount; ++j)
                        if (!macros[size_t(j)].isEmpty())
                            expected = onePass(expected, MacroNames()[size_t(j)], macros[size_t(j)]);
                fuzz::require(bill.rows[k][i][c] == expected,
                              "macro replace changes the formulas of profiles, steel and panels, nothing else");
            }
    (void)checkBill(bill);

    for (const QString &value : macros)
        requireFormulaValue(value);
    requireFormulaValue(replacement);
    return 0;
}
