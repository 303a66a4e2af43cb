/*
 * Turns the values typed for a window's dimensions into the text that formulas receive, and keeps
 * MacroTable's per-entry preparation in step with edits. Every mutator calls invalidate, which
 * clears the ready flag. prepare then rebuilds the upper-cased names, the value texts, their
 * replacement modes and the fast-case flag only once after any number of edits.
 */
#include "design/macrotable.h"

#include "design/formulatext.h"
#include "platform/numtext.h"

#include <charconv>
#include <cmath>

namespace design {

QString formulaValueText(const QString &value)
{
    bool digitsAndPoints = true;
    for (const QChar c : value)
        digitsAndPoints = digitsAndPoints && ((c >= u'0' && c <= u'9') || c == u'.');
    // Worked example: "-5" has a sign, so it goes on; if platform::val reads it as -5, to_chars
    // writes "5" and the result is "(0-5)".
    if (digitsAndPoints || !platform::isNumeric(value))
        return value;
    // The fewest digits that read back as the number (all of them for a whole number), never an
    // exponent: at most 309 before the point, 326 after it.
    const double v = platform::val(value);
    // The shortest fixed form needs at most 309 characters for the largest double, or "0." plus
    // 326 digits for the smallest, so 400 fits. A conversion error still falls back to the typed
    // value.
    char digits[400];
    const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, std::fabs(v), std::chars_format::fixed);
    if (r.ec != std::errc())
        return value;
    const QString text = QString::fromLatin1(digits, r.ptr - digits);
    return v < 0 ? QStringLiteral("(0-") + text + QLatin1Char(')') : text;
}

void MacroTable::append(const QString &name, const QString &value, float x, float y)
{
    m_entries.append(Entry{name, value, x, y});
    invalidate();
}

void MacroTable::clear()
{
    m_entries.clear();
    invalidate();
}

void MacroTable::setName(qsizetype i, const QString &name)
{
    m_entries[i].name = name;
    invalidate();
}

void MacroTable::setValue(qsizetype i, const QString &value)
{
    m_entries[i].value = value;
    invalidate();
}

void MacroTable::prepare()
{
    if (m_ready)
        return;
    m_prepared.resize(m_entries.size());
    m_fastCase = true;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        Entry &e = m_entries[i];
        // The upper-cased name is written back into m_entries, so at() shows upper-case names
        // after the first prepare.
        e.name = e.name.toUpper();
        QString put = formulaValueText(e.value);
        const text::ReplaceMode mode = text::replaceMode(e.name, put);
        // A value that toUpper leaves as it is, such as "(0-5)" or "1200", is marked so that it is
        // not upper-cased again.
        const bool upper = put == put.toUpper();
        m_fastCase = m_fastCase && text::isFastCase(e.name) && text::isFastCase(put);
        m_prepared[i] = Prepared{std::move(put), mode, upper};
    }
    m_ready = true;
}

} // namespace design
