/*
 * Turns a workbook's number formats and serial day numbers into the text a date or time cell
 * shows, and turns ISO date cell values back into serials. DateFormats::read scans the styles part
 * once, keeping each direct cellXfs xf's format id by position and each numFmt code by id; text
 * then resolves a style to a code (custom before built-in) and passes it to dateText. dateText
 * keeps the first section, checks that it shows a date or time, tokenizes it, rounds the serial to
 * the shown precision, splits it into day and time of day, maps the day through the 1900 or 1904
 * system and renders each token. Codes the tokenizer rejects fall back to ISO text.
 */
#include "xlsxdates.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

using namespace Qt::StringLiterals;

namespace platform::xlsx {

namespace {

// The long date form of a Chinese system, which the program shows for the format [$-F800].
const QString kSystemLongDate = u"yyyy\"年\"m\"月\"d\"日\""_s;

// The last day a spreadsheet date can be (9999-12-31 in the 1900 system).
constexpr double MaxSerial = 2958465.0;

// The first section of a code (positive numbers), quotes and escapes respected.
QString firstSection(const QString &code)
{
    // A quote toggles quoting, and a backslash outside quotes skips the next character, so
    // "d\;m;@" gives "d\;m".
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'"')
            quoted = !quoted;
        else if (c == u'\\' && !quoted)
            ++i;
        else if (c == u';' && !quoted)
            return code.left(i);
    }
    // With no unquoted ';' the whole code is the first section.
    return code;
}

// "h", "mm", "sss" ...: the inside of a bracket that shows elapsed time.
bool isElapsed(const QString &inside)
{
    const QString s = inside.toLower();
    // All letters must be the same one of h, m or s: "hh" and "sss" pass, while "hm", "red" and an
    // empty inside fail.
    return !s.isEmpty() && (s[0] == u'h' || s[0] == u'm' || s[0] == u's') && s.count(s[0]) == s.size();
}

// True when the code shows a date or a time: a year, month, day, hour, minute or second outside
// quotes, escapes and brackets (elapsed [h], [m], [s] count).
bool isDateCode(const QString &section)
{
    const qsizetype n = section.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = section[i].toLower();
        if (c == u'"') {
            const qsizetype end = section.indexOf(u'"', i + 1);
            // An unclosed quote ends the scan.
            i = end < 0 ? n : end;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            // These three apply to the next character, so a letter after them, as in "\d" or "_)",
            // never marks a date.
            ++i;
        } else if (c == u'[') {
            const qsizetype end = section.indexOf(u']', i);
            // A non-elapsed bracket is skipped whole, so the d in "[Red]" does not count.
            if (isElapsed(section.mid(i + 1, (end < 0 ? n : end) - i - 1)))
                return true;
            i = end < 0 ? n : end;
        } else if (c == u'y' || c == u'm' || c == u'd' || c == u'h' || c == u's') {
            return true;
        }
    }
    return false;
}

enum class T { Literal, Year, Month, MonthName, Minute, Day, Weekday, ChineseWeekday, Hour, Elapsed, Second, Fraction, AmPm };

struct Token
{
    T kind;
    int width = 0; // letters in the code (yy / yyyy, m / mm ...); for Fraction the digits
    QString text;  // Literal: the text; AmPm: the code ("AM/PM", "A/P", "上午/下午"); Elapsed: h, m or s
};

// The code's tokens; false when it holds a part this reader does not render (digit placeholders,
// text placeholders, exponents).
bool tokenize(const QString &code, std::vector<Token> *out, bool *showsDate)
{
    const qsizetype n = code.size();
    // Counts equal letters from i regardless of case: "Mmm" gives 3.
    const auto run = [&](qsizetype i) {
        qsizetype j = i;
        while (j < n && code[j].toLower() == code[i].toLower())
            ++j;
        return j - i;
    };
    // Adjacent literal pieces merge into one token.
    const auto literal = [&](const QString &s) {
        if (!out->empty() && out->back().kind == T::Literal)
            out->back().text += s;
        else
            out->push_back({T::Literal, 0, s});
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = code[i];
        const QChar lower = c.toLower();
        if (c == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            literal(code.mid(i + 1, (end < 0 ? n : end) - i - 1));
            // An unclosed quote takes the rest of the code as text.
            i = end < 0 ? n : end + 1;
        } else if (c == u'\\') {
            if (i + 1 < n)
                literal(code.mid(i + 1, 1));
            // A trailing backslash steps past the end, which ends the loop.
            i += 2;
        } else if (c == u'_') {
            literal(u" "_s); // padding as wide as the next character
            // The underscore's own character is consumed and replaced by one space.
            i += 2;
        } else if (c == u'*') {
            i += 2; // filling: nothing of its own
        } else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i);
            const QString inside = code.mid(i + 1, (end < 0 ? n : end) - i - 1).toLower();
            // Width is the bracket's letter count: "[hh]" gives width 2 and text "h".
            if (isElapsed(inside))
                out->push_back({T::Elapsed, int(inside.size()), inside.left(1)});
            // Anything else in brackets (a colour, a locale, a condition) shows nothing.
            i = end < 0 ? n : end + 1;
        } else if (code.mid(i, 5).compare(u"AM/PM"_s, Qt::CaseInsensitive) == 0) {
            // These tests come before the letter cases, so the A, M and P inside an AM/PM marker
            // never reach the month branch or the rejection of other ASCII letters.
            out->push_back({T::AmPm, 0, u"AM/PM"_s});
            i += 5;
        } else if (code.mid(i, 3).compare(u"A/P"_s, Qt::CaseInsensitive) == 0) {
            out->push_back({T::AmPm, 0, u"A/P"_s});
            i += 3;
        } else if (code.mid(i, 5) == u"上午/下午"_s) {
            out->push_back({T::AmPm, 0, u"上午/下午"_s});
            i += 5;
        } else if (lower == u'y') {
            const qsizetype w = run(i);
            out->push_back({T::Year, int(w), {}});
            *showsDate = true;
            i += w;
        } else if (lower == u'm') {
            const qsizetype w = run(i);
            // Three or more m's are a month name, and only plain Month tokens can become minutes
            // below, so "mmm" always stays a month.
            out->push_back({w >= 3 ? T::MonthName : T::Month, int(w), {}});
            i += w;
        } else if (lower == u'd') {
            const qsizetype w = run(i);
            // "ddd" and longer are weekday names; "d" and "dd" are the day number.
            out->push_back({w >= 3 ? T::Weekday : T::Day, int(w), {}});
            *showsDate = true;
            i += w;
        } else if (lower == u'a' && i + 2 < n && code.mid(i, 3).toLower() == u"aaa"_s) {
            const qsizetype w = run(i);
            out->push_back({T::ChineseWeekday, int(w), {}});
            *showsDate = true;
            i += w;
        } else if (lower == u'h') {
            const qsizetype w = run(i);
            out->push_back({T::Hour, int(w), {}});
            i += w;
        } else if (lower == u's') {
            const qsizetype w = run(i);
            out->push_back({T::Second, int(w), {}});
            i += w;
        } else if (c == u'.' && i + 1 < n && code[i + 1] == u'0' && !out->empty()
                   && (out->back().kind == T::Second || (out->back().kind == T::Elapsed && out->back().text == u"s"))) {
            // Only right after seconds; ".0" anywhere else becomes a literal '.' followed by a
            // rejected '0'.
            const qsizetype w = run(i + 1);
            // Widths above three are clamped, though all the zeros are consumed: ".0000" gives
            // width 3.
            out->push_back({T::Fraction, int(std::min<qsizetype>(w, 3)), {}});
            i += 1 + w;
        } else if (c == u'0' || c == u'#' || c == u'?' || c == u'@' || c == u'%' || (c.isLetter() && c.unicode() < 128)) {
            // Digit and text placeholders, percent and any other ASCII letter make the code
            // unrenderable.
            return false;
        } else {
            // Non-ASCII characters outside quotes, such as the Chinese unit characters, are kept
            // as text.
            literal(QString(c));
            ++i;
        }
    }
    // A month right after hours, or right before seconds, is minutes.
    for (size_t k = 0; k < out->size(); ++k) {
        // Neighbours are looked for past literals: "h:mm" becomes Hour, ":", Minute, and "mm:ss"
        // becomes Minute before Second, while "yyyy/m/d" keeps its month and marks a date.
        Token &t = (*out)[k];
        if (t.kind != T::Month)
            continue;
        size_t before = k;
        while (before > 0 && (*out)[before - 1].kind == T::Literal)
            --before;
        size_t after = k + 1;
        while (after < out->size() && (*out)[after].kind == T::Literal)
            ++after;
        const bool afterHour = before > 0 && ((*out)[before - 1].kind == T::Hour
                                              || ((*out)[before - 1].kind == T::Elapsed && (*out)[before - 1].text == u"h"));
        const bool beforeSecond = after < out->size() && ((*out)[after].kind == T::Second
                                                          || ((*out)[after].kind == T::Elapsed && (*out)[after].text == u"s"));
        if (afterHour || beforeSecond)
            t.kind = T::Minute;
        else
            *showsDate = true;
    }
    // A month name always shows a date, as it never turns into minutes.
    for (const Token &t : *out)
        if (t.kind == T::MonthName)
            *showsDate = true;
    return true;
}

QString padded(qint64 v, int width)
{
    // Longer numbers are never cut: padded(125, 2) gives "125".
    return QString::number(v).rightJustified(width, u'0');
}

// Days since the start of the date system, and milliseconds into the day.
struct Moment
{
    qint64 days = 0;
    qint64 ms = 0;
};

Moment momentOf(double serial, int fractionDigits)
{
    // Rounded to what the format shows: seconds, or the fraction's digits.
    const double unit = fractionDigits > 0 ? std::pow(10.0, 3 - fractionDigits) : 1000.0;
    // Rounding happens before the split so a value just under a day boundary rolls over: serial
    // 0.9999999 gives 86399.99 seconds, rounded to 86400, so days 1 and ms 0 instead of 24:00:00.
    const double totalMs = std::round(serial * 86400000.0 / unit) * unit;
    Moment m;
    // floor keeps ms within [0, 86400000).
    m.days = qint64(std::floor(totalMs / 86400000.0));
    m.ms = qint64(totalMs - double(m.days) * 86400000.0);
    return m;
}

// A day as the spreadsheet program names it. The 1900 system counts a 0 January (serial 0) and a
// 29 February 1900 (serial 60) that no calendar has; they are shown all the same, as the program
// shows them, with the weekdays it gives them.
struct Day
{
    int year = 0;
    int month = 0;
    int day = 0;
    int weekday = 1; // 1 Monday .. 7 Sunday
};

std::optional<Day> dateOf(qint64 days, bool date1904)
{
    const auto fromDate = [](const QDate &date) -> std::optional<Day> {
        // Dates outside QDate's range give nullopt.
        if (!date.isValid())
            return std::nullopt;
        return Day{date.year(), date.month(), date.day(), date.dayOfWeek()};
    };
    // The 1904 system counts straight from 1 January 1904 with real weekdays.
    if (date1904)
        return fromDate(QDate(1904, 1, 1).addDays(days));
    // From 61 on, counting from 30 December 1899 matches the calendar, because the serial 60 day
    // used up one number: 61 gives 1900-03-01.
    if (days >= 61)
        return fromDate(QDate(1899, 12, 30).addDays(days));
    if (days < 0)
        return std::nullopt;
    // Serial 1 is a Sunday to the program; every day up to 60 counts on from it.
    const int weekday = int((days + 5) % 7) + 1;
    if (days == 0)
        return Day{1900, 1, 0, weekday};
    if (days == 60)
        return Day{1900, 2, 29, weekday};
    // Serials 1 to 59 are real January and February 1900 days, counted from 31 December 1899: 1
    // gives 1900-01-01.
    const QDate date = QDate(1899, 12, 31).addDays(days);
    return Day{date.year(), date.month(), date.day(), weekday};
}

QString isoText(const Day &date, const Moment &m)
{
    QString s = u"%1-%2-%3"_s.arg(date.year, 4, 10, QChar(u'0')).arg(date.month, 2, 10, QChar(u'0')).arg(date.day, 2, 10, QChar(u'0'));
    // The time is added only when there is one, and it is shown to the whole second.
    if (m.ms != 0)
        s += u' ' + QTime::fromMSecsSinceStartOfDay(int(m.ms)).toString(u"HH:mm:ss"_s);
    return s;
}

// Indexed by month - 1 and weekday - 1.
const char *const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char *const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
const char16_t *const kChineseDays[] = {u"一", u"二", u"三", u"四", u"五", u"六", u"日"};

} // namespace

QString builtInDateFormat(int id)
{
    // Several ids share one code; an id not listed gives an empty code, which DateFormats::text
    // takes as no date format.
    switch (id) {
    case 14: return u"yyyy/m/d"_s;
    case 15: return u"d-mmm-yy"_s;
    case 16: return u"d-mmm"_s;
    case 17: return u"mmm-yy"_s;
    case 18: return u"h:mm AM/PM"_s;
    case 19: return u"h:mm:ss AM/PM"_s;
    case 20: return u"h:mm"_s;
    case 21: return u"h:mm:ss"_s;
    case 22: return u"yyyy/m/d h:mm"_s;
    case 27: case 36: case 50: case 52: case 57: return u"yyyy\"年\"m\"月\""_s;
    case 28: case 29: case 51: case 53: case 54: case 58: return u"m\"月\"d\"日\""_s;
    case 30: return u"m-d-yy"_s;
    case 31: return u"yyyy\"年\"m\"月\"d\"日\""_s;
    case 32: return u"h\"时\"mm\"分\""_s;
    case 33: return u"h\"时\"mm\"分\"ss\"秒\""_s;
    case 34: case 55: return u"上午/下午h\"时\"mm\"分\""_s;
    case 35: case 56: return u"上午/下午h\"时\"mm\"分\"ss\"秒\""_s;
    case 45: return u"mm:ss"_s;
    case 46: return u"[h]:mm:ss"_s;
    case 47: return u"mm:ss.0"_s;
    default: return {};
    }
}

std::optional<QString> dateText(const QString &code, double serial, bool date1904)
{
    QString section = firstSection(code);
    // The system's long date: the program shows its own long form, whatever pattern follows.
    if (section.contains(u"[$-F800]"_s, Qt::CaseInsensitive))
        section = kSystemLongDate;
    // A code such as "0.00" returns here before any tokenizing.
    if (!isDateCode(section))
        return std::nullopt;
    std::vector<Token> tokens;
    bool showsDate = false;
    // A rejected code is not dropped: it falls back to ISO text below.
    const bool rendered = tokenize(section, &tokens, &showsDate);
    // Serials up to one above MaxSerial pass here; a shown date must still pass the year check
    // below.
    if (!std::isfinite(serial) || serial < 0 || serial > MaxSerial + 1)
        return std::nullopt;

    // The last Fraction token decides the rounding.
    int fraction = 0;
    for (const Token &t : tokens)
        if (t.kind == T::Fraction)
            fraction = t.width;
    // Unrenderable codes round to whole seconds, which is all isoText shows.
    const Moment m = momentOf(serial, rendered ? fraction : 0);
    const std::optional<Day> date = dateOf(m.days, date1904);
    if (!rendered) {
        if (!date)
            return std::nullopt;
        return isoText(*date, m);
    }
    // Every token that reads `date` sets showsDate, so time-only and elapsed codes still render
    // when the day has no date.
    if (showsDate && (!date || date->year > 9999))
        return std::nullopt;

    // One AM/PM marker anywhere makes every hour token twelve-hour.
    bool twelveHour = false;
    for (const Token &t : tokens)
        twelveHour = twelveHour || t.kind == T::AmPm;
    // Example: ms 49530000 gives second 49530, so hour 13, minute 45, second 30.
    const qint64 secondOfDay = m.ms / 1000;
    const int hour = int(secondOfDay / 3600);
    const int minute = int(secondOfDay / 60 % 60);
    const int second = int(secondOfDay % 60);
    // Elapsed time counts from the start, days included; the largest unit shown takes the rest.
    const qint64 elapsedMs = m.days * 86400000 + m.ms;

    QString out;
    for (const Token &t : tokens) {
        switch (t.kind) {
        case T::Literal: out += t.text; break;
        // Up to two y's give the last two digits, so 2005 shows "05".
        case T::Year: out += t.width <= 2 ? padded(date->year % 100, 2) : QString::number(date->year); break;
        case T::Month: out += padded(date->month, t.width); break;
        case T::MonthName: {
            const QString name = QString::fromLatin1(kMonths[date->month - 1]);
            // "mmm" gives "Jan", "mmmmm" gives "J", and four or six and more give the full name.
            out += t.width == 3 ? name.left(3) : t.width == 5 ? name.left(1) : name;
            break;
        }
        case T::Day: out += padded(date->day, t.width); break;
        case T::Weekday: {
            const QString name = QString::fromLatin1(kDays[date->weekday - 1]);
            out += t.width == 3 ? name.left(3) : name;
            break;
        }
        case T::ChineseWeekday:
            // Four or more a's put the weekday prefix before the day character.
            out += (t.width >= 4 ? u"星期"_s : QString()) + QString::fromUtf16(kChineseDays[date->weekday - 1]);
            break;
        case T::Hour: {
            int h = hour;
            // 0 and 12 show 12, and 13 shows 1.
            if (twelveHour)
                h = h % 12 == 0 ? 12 : h % 12;
            out += padded(h, t.width);
            break;
        }
        case T::Minute: out += padded(minute, t.width); break;
        case T::Second: out += padded(second, t.width); break;
        case T::Elapsed:
            if (t.text == u"h")
                out += padded(elapsedMs / 3600000, t.width);
            else if (t.text == u"m")
                out += padded(elapsedMs / 60000, t.width);
            else
                out += padded(elapsedMs / 1000, t.width);
            break;
        case T::Fraction:
            // The milliseconds are padded to three digits and cut to the width: ms 500 at width 1
            // shows ".5".
            out += u'.' + padded(m.ms % 1000, 3).left(t.width);
            break;
        case T::AmPm: {
            // Decided on the 24-hour hour, before any twelve-hour conversion.
            const bool pm = hour >= 12;
            if (t.text == u"AM/PM")
                out += pm ? u"PM"_s : u"AM"_s;
            else if (t.text == u"A/P")
                out += pm ? u"P"_s : u"A"_s;
            else
                out += pm ? u"下午"_s : u"上午"_s;
            break;
        }
        }
    }
    return out;
}

std::optional<IsoDate> isoDate(const QString &value, bool date1904)
{
    const QString v = value.trimmed();
    // Tries date and time together first, then a date alone, then a time alone, which may start
    // with 'T'.
    QDateTime at = QDateTime::fromString(v, Qt::ISODateWithMs);
    QDate day = at.isValid() ? at.date() : QDate::fromString(v, Qt::ISODate);
    QTime time = at.isValid() ? at.time() : QTime::fromString(v.startsWith(u'T') ? v.mid(1) : v, Qt::ISODateWithMs);
    if (!day.isValid() && !time.isValid())
        return std::nullopt;
    IsoDate out;
    // The time as a fraction of a day: 12:00 gives 0.5.
    const double fraction = time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0;
    if (!day.isValid()) {
        // A time alone gives a serial below 1 with no date part.
        out.serial = fraction;
        out.text = time.toString(u"HH:mm:ss"_s);
        return out;
    }
    const QDate start = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    // In the 1900 system 1900-01-01 is 2 days after 1899-12-30, and the correction below makes it
    // serial 1; from 1900-03-01 (61) no correction applies.
    qint64 days = start.daysTo(day);
    // Before March 1900 the 1900 system runs one day behind, past the day that never was.
    if (!date1904 && day < QDate(1900, 3, 1))
        --days;
    // Dates before the system's start give a negative count and are refused.
    if (days < 0 || double(days) > MaxSerial)
        return std::nullopt;
    out.serial = double(days) + fraction;
    out.text = day.toString(u"yyyy-MM-dd"_s);
    // Midnight shows the date alone.
    if (time.isValid() && time.msecsSinceStartOfDay() != 0)
        out.text += u' ' + time.toString(u"HH:mm:ss"_s);
    return out;
}

DateFormats DateFormats::read(Package &package, const QString &stylesPart)
{
    DateFormats out;
    // A missing part gives an empty table, so every style lookup in text returns nullopt.
    if (stylesPart.isEmpty() || !package.has(stylesPart))
        return out;
    PartReader r(package, stylesPart);
    // Holds the depth of the open cellXfs element, and 0 outside it; its matching end element
    // resets it.
    int cellXfs = 0;
    while (r.next() != QXmlStreamReader::EndDocument) {
        const QXmlStreamReader &x = r.xml();
        if (x.tokenType() == QXmlStreamReader::EndElement && r.depth() == cellXfs) {
            cellXfs = 0;
            continue;
        }
        if (x.tokenType() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = x.attributes();
        // numFmt elements count wherever they appear in the part.
        if (x.name() == u"numFmt") {
            bool ok = false;
            const int id = a.value(u"numFmtId"_s).toInt(&ok);
            const QString code = a.value(u"formatCode"_s).toString();
            // Ids that do not parse are skipped; a repeated id keeps its last code, as
            // QHash::insert replaces.
            if (ok) {
                package.budget.charge(64 + Budget::textCost(code));
                out.m_custom.insert(id, code);
            }
        } else if (x.name() == u"cellXfs") {
            cellXfs = r.depth();
        } else if (cellXfs && x.name() == u"xf" && r.depth() == cellXfs + 1) {
            package.budget.charge(sizeof(int));
            // Only direct xf children of cellXfs count, so each entry's position is its style
            // index; a missing numFmtId reads as 0.
            out.m_styleFormat.push_back(a.value(u"numFmtId"_s).toInt());
        }
    }
    return out;
}

std::optional<QString> DateFormats::text(quint32 style, double serial, bool date1904) const
{
    // A style index past the table shows no date.
    if (style >= m_styleFormat.size())
        return std::nullopt;
    const int id = m_styleFormat[style];
    const auto custom = m_custom.constFind(id);
    // A code the file defines for an id takes precedence over the built-in one.
    const QString code = custom != m_custom.cend() ? *custom : builtInDateFormat(id);
    if (code.isEmpty())
        return std::nullopt;
    return dateText(code, serial, date1904);
}

} // namespace platform::xlsx
