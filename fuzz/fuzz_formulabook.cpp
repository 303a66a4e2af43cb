// The formula book of a run over many windows against plain evaluation. Lines up to the first empty
// line are formulas; every further line is a label "name=value|value|...", window k taking the
// k-th value (the last one given when it has fewer, none when it has none). All windows go through
// one book, as the windows of a sheet run do, each formula twice; then the first label's value is
// changed through the table the book is bound to. Every result must be EvalFormula's on a table
// built afresh, to the bit and with the same failure flag, and leave the same names behind.
#include "fuzzsupport.h"

#include "design/formula.h"
#include "design/formulabook.h"

#include <QStringList>

#include <algorithm>
#include <cstring>

namespace {

constexpr qsizetype kMaxFormulas = 16;
constexpr qsizetype kMaxLabels = 64;
constexpr qsizetype kMaxWindows = 8;

struct Label
{
    QString name;
    QStringList values;
    QString valueFor(qsizetype window) const
    {
        return values.isEmpty() ? QString() : values.value(window, values.last());
    }
};

design::MacroTable tableFor(const QList<Label> &labels, qsizetype window)
{
    design::MacroTable table;
    for (const Label &l : labels)
        table.append(l.name, l.valueFor(window));
    design::SortMacrosByNameLength(table);
    return table;
}

// EvalFormula on a fresh copy of the entries, so that nothing the bound table keeps is shared.
float plainEval(const QString &formula, const design::MacroTable &table, bool *failed)
{
    design::MacroTable fresh;
    for (const design::MacroTable::Entry &e : table.entries())
        fresh.append(e.name, e.value);
    return design::EvalFormula(formula, fresh, failed);
}

void check(const QString &formula, design::FormulaBook::Bound &bound, design::MacroTable &table)
{
    bool plainFailed = false;
    bool boundFailed = false;
    const float expected = plainEval(formula, table, &plainFailed);
    const float actual = bound.eval(formula, &boundFailed);
    fuzz::require(std::memcmp(&expected, &actual, sizeof actual) == 0, "the book gives EvalFormula's bits");
    fuzz::require(plainFailed == boundFailed, "the book fails where EvalFormula fails");
    design::MacroTable names = table;
    bool ignored = false;
    (void)design::EvalFormula(formula, names, &ignored);
    for (qsizetype i = 0; i < table.count(); ++i)
        fuzz::require(table.at(i).name == names.at(i).name, "the book leaves EvalFormula's names");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::application();
    const QStringList lines =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)).split(QLatin1Char('\n'));
    QStringList formulas;
    QList<Label> labels;
    qsizetype i = 0;
    for (; i < lines.size() && !lines[i].isEmpty(); ++i) {
        if (formulas.size() < kMaxFormulas)
            formulas << lines[i];
    }
    qsizetype windows = 1;
    for (++i; i < lines.size() && labels.size() < kMaxLabels; ++i) {
        const qsizetype eq = lines[i].indexOf(QLatin1Char('='));
        Label l{eq < 0 ? lines[i] : lines[i].left(eq), {}};
        if (eq >= 0)
            l.values = lines[i].mid(eq + 1).split(QLatin1Char('|')).mid(0, kMaxWindows);
        windows = std::max(windows, l.values.size());
        labels << l;
    }

    design::FormulaBook book;
    for (qsizetype w = 0; w < windows; ++w) {
        design::MacroTable table = tableFor(labels, w);
        design::FormulaBook::Bound bound = book.bind(table);
        for (int pass = 0; pass < 2; ++pass) {
            for (const QString &f : std::as_const(formulas))
                check(f, bound, table);
        }
        if (table.count() > 0) {
            table.setValue(0, labels.constFirst().valueFor(w + 1));
            for (const QString &f : std::as_const(formulas))
                check(f, bound, table);
        }
    }
    return 0;
}
