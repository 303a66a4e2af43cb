/*
 * Reads and writes piece-list files. formatDDD writes each row as a length line and a quantity
 * line, both CR LF ended, encoded with platform::toGb18030. parseDDD decodes the bytes, refusing
 * UTF-16 text, and splits them into fields that carry their starting line numbers. It then takes
 * the fields in pairs of length and quantity, recording skipped values, a stop point or a lone
 * trailing length in a DDDRead. dddReadNotice turns that DDDRead into the user's message.
 * LoadDDDFile refuses non-files and oversized files before parsing.
 */
#include "yhfiles.h"

#include "platform/ansicodes.h"
#include "platform/numtext.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include "platform/filewrite.h"

using namespace Qt::StringLiterals;

namespace optimise {

QByteArray formatDDD(const QList<PieceListRow> &rows)
{
    QString text;
    for (const PieceListRow &r : rows)
        text += r.length + u"\r\n"_s + r.quantity + u"\r\n"_s;
    return platform::toGb18030(text);
}

namespace {
// The file's text: UTF-8 when it starts with a byte-order mark (as editors save it) or is valid
// UTF-8, the Chinese code page otherwise.
QString dddText(const QByteArray &bytes)
{
    // A UTF-8 byte-order mark is dropped before decoding.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // A stateless decoder reports any invalid UTF-8 sequence through hasError after one decode
    // call, so the whole file is tried as UTF-8 first.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // When the GB18030 decode gives no result, Latin-1 is used because it maps every byte to a
    // character.
    return platform::decodeLeniently(bytes, "GB18030").value_or(QString::fromLatin1(bytes));
}


// Text saved as UTF-16 (as Notepad's "Unicode"): a byte-order mark, or a zero byte in every other
// place where ASCII text stands.
bool isUtf16(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return true;
    // Zero bytes are counted separately at even and odd offsets, because ASCII text saved as
    // UTF-16 has a zero in every high byte.
    qsizetype zeros[2] = {0, 0};
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\0')
            ++zeros[i % 2];
    const qsizetype half = bytes.size() / 2;
    // For example, 100 bytes give half = 50, so one parity needs at least 38 zeros (38·4 = 152 ≥
    // 150). Input of 0 or 1 byte never counts as UTF-16.
    return half > 0 && std::max(zeros[0], zeros[1]) * 4 >= half * 3;
}

struct Field
{
    QString text;
    int line = 0;
};

// Splits into fields: a comma or a line end ends a field; a line end right after another line end
// (a blank line) gives no field. CR LF, LF and CR each end one line.
QList<Field> fieldsOf(const QString &text)
{
    QList<Field> fields;
    qsizetype i = 0;
    const qsizetype n = text.size();
    int line = 1;
    // This is true right after a comma, so a line end there still yields an empty field. For
    // example, "1200,\r\n5" gives "1200", "" and "5", which lets parseDDD see the missing value.
    bool afterComma = false;
    const auto endLine = [&] {
        // A CR LF pair is consumed as one line end, so it counts one line, not two.
        if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        ++i;
        ++line;
    };
    while (i < n) {
        while (i < n && (text[i] == u' ' || text[i] == u'\t'))
            ++i;
        if (i >= n)
            break;
        if ((text[i] == u'\r' || text[i] == u'\n') && !afterComma) {
            endLine();
            continue;
        }
        // A field's line is the line where it starts, even when a quoted value spans line ends.
        Field field{QString(), line};
        if (text[i] == u'"') {
            ++i;
            // Inside quotes, commas and line ends are kept as text. An unclosed quote runs to the
            // end of the text.
            while (i < n && text[i] != u'"') {
                // Each LF is counted, and a CR only when no LF follows it, so CR LF inside quotes
                // also counts once.
                if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 >= n || text[i + 1] != u'\n')))
                    ++line;
                field.text += text[i++];
            }
            if (i < n)
                ++i;
            // Characters between a closing quote and the next separator are dropped.
            while (i < n && text[i] != u',' && text[i] != u'\r' && text[i] != u'\n')
                ++i;
        } else {
            while (i < n && text[i] != u',' && text[i] != u'\r' && text[i] != u'\n')
                field.text += text[i++];
            field.text = field.text.trimmed();
        }
        fields << field;
        afterComma = i < n && text[i] == u',';
        if (i < n && text[i] == u',')
            ++i;
        else if (i < n)
            endLine();
    }
    return fields;
}

// A heading or a word: no digit of any kind in it.
bool isWord(const QString &s)
{
    // The empty string counts as a word here.
    return std::none_of(s.cbegin(), s.cend(), [](QChar c) { return c.isDigit(); });
}

QString lineList(const QList<int> &lines)
{
    QStringList parts;
    for (int l : lines)
        parts << QString::number(l);
    return parts.join(u'、');
}
} // namespace

DDDRead parseDDD(const QByteArray &bytes)
{
    DDDRead out;
    if (isUtf16(bytes)) {
        out.utf16 = true;
        return out;
    }
    const QList<Field> fields = fieldsOf(dddText(bytes));
    bool begun = false; // a number has been read
    // A point is a mistyped number ("."), not a word.
    const auto stopsReading = [&](const Field &f) {
        // A field stops reading only when it is not numeric, has no digit and has no point. For
        // example, "备注" stops reading, while "12OO" and "." go on to be skipped.
        if (platform::isNumeric(f.text) || !isWord(f.text) || f.text.contains(u'.'))
            return false;
        out.stopLine = f.line;
        out.stopValue = f.text;
        return true;
    };
    for (qsizetype i = 0; i < fields.size();) {
        const Field &length = fields.at(i);
        // Before the first number, each non-empty word is passed over alone. An empty field is not
        // passed over here and goes on to the stop test.
        if (!begun && !length.text.isEmpty() && isWord(length.text)) {
            out.skipped.append({length.line, length.text, {length.line}});
            ++i;
            continue;
        }
        begun = true;
        if (stopsReading(length))
            break;
        // The last field has no partner. A number there marks the read incomplete, and anything
        // else is skipped.
        if (i + 1 >= fields.size()) {
            if (platform::isNumeric(length.text)) {
                out.complete = false;
                out.trailingLine = length.line;
                out.trailingValue = length.text;
            } else {
                out.skipped.append({length.line, length.text, {length.line}});
            }
            break;
        }
        const Field &quantity = fields.at(i + 1);
        if (stopsReading(quantity))
            break;
        i += 2;
        QList<int> lines{length.line};
        // A pair on two lines lists both lines. A comma-separated pair on one line lists one.
        if (quantity.line != length.line)
            lines << quantity.line;
        // The skip reports the first non-number of the pair, length before quantity, and drops the
        // whole pair.
        if (!platform::isNumeric(length.text))
            out.skipped.append({length.line, length.text, lines});
        else if (!platform::isNumeric(quantity.text))
            out.skipped.append({quantity.line, quantity.text, lines});
        else
            out.rows.append({length.text, quantity.text});
    }
    return out;
}

QString notANumberText(const QString &value)
{
    const bool fullWidth = std::any_of(value.cbegin(), value.cend(), [](QChar c) {
        // U+FF10 to U+FF19 are the full-width digits and U+FF0E is the full-width full stop.
        return (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19) || c.unicode() == 0xFF0E;
    });
    return u"“%1”不是数字"_s.arg(value) + (fullWidth ? u"（是全角字符，请改用半角数字和小数点）"_s : QString());
}

QString dddReadNotice(const DDDRead &read)
{
    if (!read.refusal.isEmpty())
        return read.refusal;
    if (read.utf16)
        return u"数据不合法：此文件是 UTF-16（Unicode）编码的文本，不能读取。\n"
               "请用文本编辑器将它另存为 GBK（ANSI）或 UTF-8 编码的文本后再打开。"_s;
    if (read.skipped.isEmpty() && read.complete && read.stopLine == 0)
        return {};
    QStringList lines;
    if (!read.skipped.isEmpty()) {
        lines << u"数据不合法："_s;
        constexpr qsizetype shown = 10;
        // At most 10 skips are listed. With 13 skips, 10 lines are followed by "另有 3 处".
        for (qsizetype k = 0; k < read.skipped.size() && k < shown; ++k) {
            const DDDSkip &s = read.skipped.at(k);
            lines << u"第 %1 行%2，跳过了第 %3 行。"_s.arg(s.line).arg(notANumberText(s.value), lineList(s.lines));
        }
        if (read.skipped.size() > shown)
            lines << u"……另有 %1 处不是数字，也已跳过。"_s.arg(read.skipped.size() - shown);
    }
    if (read.stopLine > 0) {
        // An empty stop value means a field had nothing in it, for example between two commas.
        const QString what = read.stopValue.isEmpty() ? u"少了一个数（逗号前后是空的）"_s
                                                      : notANumberText(read.stopValue);
        lines << u"第 %1 行%2，从这里起的数据没有读入：请改正文件后再打开。"_s.arg(read.stopLine).arg(what);
    }
    if (!read.complete)
        lines << u"第 %1 行的长度“%2”是文件的最后一个数，后面没有数量，这个长度没有读入。"_s.arg(read.trailingLine)
                     .arg(read.trailingValue);
    lines << u"已读入 %1 行数据。"_s.arg(read.rows.size());
    return lines.join(u'\n');
}

bool LoadDDDFile(const QString &fileName, QList<PieceListRow> *rows, DDDRead *read)
{
    // A pipe or a device typed into the dialog would hold the window or never end.
    if (const QFileInfo info(fileName); info.exists() && !info.isFile()) {
        if (read)
            read->refusal = u"“%1”不是文件，没有读入。"_s.arg(info.fileName());
        // This returns true with a refusal and leaves rows untouched, so the caller shows why
        // nothing was read rather than a read error.
        return true;
    }
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Reading one byte past the limit tells an oversized file apart from one exactly at the limit,
    // without reading a device that never ends.
    const QByteArray bytes = f.read(kMaxDDDFileBytes + 1);
    if (bytes.size() > kMaxDDDFileBytes) {
        if (read)
            read->refusal = u"文件“%1”大于 %2 MB，不是零件清单，没有读入。"_s.arg(QFileInfo(fileName).fileName())
                                .arg(kMaxDDDFileBytes >> 20);
        return true;
    }
    const DDDRead r = parseDDD(bytes);
    *rows += r.rows;
    if (read)
        *read = r;
    return true;
}

bool SaveDDDFile(const QString &fileName, const QList<PieceListRow> &rows, QString *error)
{
    return platform::writeWholeFile(fileName, formatDDD(rows), error);
}

} // namespace optimise
