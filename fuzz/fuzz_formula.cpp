// Formula text: the first line is the formula, every further line a label "name=value", as they
// come from drawings, older databases and formula sheets. Evaluation must end within its bound, and
// the check of bill formulas must end too. A formula of numbers, operators and brackets alone that
// the check passes must evaluate to its plain arithmetic value: no formula gives a wrong length
// without a word.
#include "fuzzsupport.h"

#include "design/calculator.h"
#include "design/formula.h"
#include "design/formulacheck.h"
#include "design/formulatext.h"

#include <cmath>

namespace {

// Plain arithmetic by recursive descent over a formula of digits, points, + - * / and brackets
// (blanks left out): a sign may stand before any value. NaN when the text is not such a formula or
// a step is not finite.
class Arithmetic
{
public:
    explicit Arithmetic(const QString &s) : m_s(s) {}
    double value()
    {
        const double v = sum(0);
        return m_at == m_s.size() ? v : NAN;
    }

private:
    QChar peek() const { return m_at < m_s.size() ? m_s[m_at] : QChar(); }
    double sum(int depth)
    {
        double v = product(depth);
        while (peek() == u'+' || peek() == u'-') {
            const bool plus = m_s[m_at++] == u'+';
            const double r = product(depth);
            v = plus ? v + r : v - r;
        }
        return v;
    }
    double product(int depth)
    {
        double v = factor(depth);
        while (peek() == u'*' || peek() == u'/') {
            const bool times = m_s[m_at++] == u'*';
            const double r = factor(depth);
            v = times ? v * r : (r == 0 ? NAN : v / r);
        }
        return v;
    }
    double factor(int depth)
    {
        if (depth > 200)
            return NAN;
        if (peek() == u'-' || peek() == u'+') {
            const bool minus = m_s[m_at++] == u'-';
            const double v = factor(depth + 1);
            return minus ? -v : v;
        }
        if (peek() == u'(') {
            ++m_at;
            const double v = sum(depth + 1);
            if (peek() != u')')
                return NAN;
            ++m_at;
            return v;
        }
        const qsizetype from = m_at;
        while (peek().isDigit() || peek() == u'.')
            ++m_at;
        bool ok = false;
        const double v = m_s.mid(from, m_at - from).toDouble(&ok);
        return ok ? v : NAN;
    }

    QString m_s;
    qsizetype m_at = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::application();
    const QStringList lines =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)).split(QLatin1Char('\n'));
    design::MacroTable table;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype eq = lines[i].indexOf(QLatin1Char('='));
        table.append(eq < 0 ? lines[i] : lines[i].left(eq), eq < 0 ? QString() : lines[i].mid(eq + 1));
    }
    design::SortMacrosByNameLength(table);
    bool failed = false;
    const float v = design::EvalFormula(lines.first(), table, &failed);
    fuzz::require(failed || !std::isnan(v), "a formula without a value says so");

    // The check of the same formula as a count and as a length, against the labels.
    design::DrawingLabelSet labels;
    labels.table = table;
    design::Bill bill;
    bill.of(design::BillKind::Profile) << design::BillRow{QString(), QString(), lines.first(), lines.first()};
    const QList<design::FormulaWarning> warnings = design::checkBillFormulas(bill, labels);
    QString plain;
    bool arithmetic = true;
    for (const QChar c : lines.first()) {
        const QChar a(design::text::formulaAscii(c.unicode()));
        arithmetic = arithmetic && ((a.isDigit() && a.unicode() < 128) || QStringView(u" .+-*/()").contains(a));
        if (a != u' ')
            plain += a;
    }
    if (arithmetic && warnings.isEmpty() && !plain.isEmpty()) {
        const double expected = Arithmetic(plain).value();
        design::MacroTable none;
        bool noValue = false;
        const float v = design::EvalFormula(lines.first(), none, &noValue);
        if (std::isfinite(expected) && std::abs(expected) < 1e30)
            fuzz::require(std::abs(double(v) - expected) <= 1e-4 * std::max(1.0, std::abs(expected)),
                          "a formula the check passes evaluates as written");
    }
    design::Cal cal;
    (void)cal.CalExpress(lines.first());
    if (lines.size() > 1 && !lines[1].isEmpty())
        (void)cal.Replace1(lines.first(), lines[1], lines.value(2));
    return 0;
}
