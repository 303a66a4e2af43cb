/*
 * Keeps the entity lists of the drawing engine and parses library numbers. Each Add* goes through
 * append, which sends its Kind to one generic appendTo and shows the capacity notice only when
 * that fails; readers call append directly through CountedAppend, so overflow is counted and told
 * once. Removal moves the last entry into the gap, so any index held into a list is stale after a
 * remove or a window delete. The window deletes go through PointInWindow, which normalises the
 * caller's corner variables in place.
 */
#include "cpictire.h"

#include "notice.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace drawing {

namespace {

// last grows before the store, so with kCapacity 361 the highest accepted index is 360; when last
// is already 360 the test 360 >= 360 refuses without touching the array.
template<typename Arr>
bool appendTo(Arr &arr, qint16 &last, const typename Arr::value_type &entry)
{
    if (last >= kCapacity - 1)
        return false;
    ++last;
    arr[size_t(last)] = entry;
    return true;
}

// An index out of range is ignored, and that includes every index while the list is empty (last
// -1). Order is not kept: removing index 1 from entries 0..4 moves entry 4 into slot 1, and last
// becomes 3.
template<typename Arr>
void removeFrom(Arr &arr, qint16 &last, int i)
{
    if (i < 0 || i > last)
        return;
    if (i < last)
        arr[size_t(i)] = std::move(arr[size_t(last)]);
    --last;
}

// i advances only when the entry stays, because a removal puts an untested entry at i; when i
// equals last, the removal drops last below i and the loop ends.
template<typename Arr, typename Test>
void deleteIn(Arr &arr, qint16 &last, DrawPoint &C1, DrawPoint &C2, Test hit)
{
    int i = 0;
    while (i <= last) {
        if (hit(arr[size_t(i)], C1, C2))
            removeFrom(arr, last, i); // the moved-in entry is tested next
        else
            ++i;
    }
}

// An entity is deleted when either of its points lies in the window, not only when the whole
// entity does.
bool twoIn(const TwoPoints &e, DrawPoint &C1, DrawPoint &C2)
{
    return CPictire::PointInWindow(e.P1, C1, C2) || CPictire::PointInWindow(e.P2, C1, C2);
}

bool threeIn(const ThreePoints &e, DrawPoint &C1, DrawPoint &C2)
{
    return CPictire::PointInWindow(e.P1, C1, C2) || CPictire::PointInWindow(e.P2, C1, C2)
        || CPictire::PointInWindow(e.P3, C1, C2);
}

// It returns false so that `append(...) || refused()` shows the notice and still gives the Add*
// call its false result.
bool refused()
{
    notice(kCapacityText, kCapacityTitle, NoticeIcon::None);
    return false;
}

} // namespace

// The two-point kinds drop P3, and a String keeps only P1 and the text; the final false is reached
// only by a value outside the six enumerators.
bool CPictire::append(Kind kind, const ThreePoints &p, const QString &text)
{
    DrawingLists &l = m_lists;
    switch (kind) {
    case Kind::Line: return appendTo(l.LineArr, l.LineLast, {p.P1, p.P2});
    case Kind::Rec: return appendTo(l.RecArr, l.RecLast, {p.P1, p.P2});
    case Kind::Dir: return appendTo(l.DirArr, l.DirLast, {p.P1, p.P2});
    case Kind::Dim: return appendTo(l.DimArr, l.DimLast, p);
    case Kind::String: return appendTo(l.StringArr, l.StringLast, {p.P1, text});
    case Kind::Arc: return appendTo(l.ArcArr, l.ArcLast, p);
    }
    return false;
}

// The notice appears only when the text built from the per-kind counts is non-empty, which means
// something was left out.
void CountedAppend::tellUnread() const
{
    if (const QString told = overCapacityText(m_full, u"未读入"_s); !told.isEmpty())
        notice(told, kFileOverCapacityTitle, NoticeIcon::Information);
}

bool CPictire::AddLine(DrawPoint P1, DrawPoint P2) { return append(Kind::Line, {P1, P2, {}}) || refused(); }
bool CPictire::AddRec(DrawPoint P1, DrawPoint P2) { return append(Kind::Rec, {P1, P2, {}}) || refused(); }
bool CPictire::AddDir(DrawPoint P1, DrawPoint P2) { return append(Kind::Dir, {P1, P2, {}}) || refused(); }
bool CPictire::AddDim(DrawPoint P1, DrawPoint P2, DrawPoint P3) { return append(Kind::Dim, {P1, P2, P3}) || refused(); }
bool CPictire::AddArc(DrawPoint P1, DrawPoint P2, DrawPoint P3) { return append(Kind::Arc, {P1, P2, P3}) || refused(); }
bool CPictire::AddString(DrawPoint P1, const QString &text)
{
    return append(Kind::String, {P1, {}, {}}, text) || refused();
}

void CPictire::RemoveLine(int i) { removeFrom(m_lists.LineArr, m_lists.LineLast, i); }
void CPictire::RemoveRec(int i) { removeFrom(m_lists.RecArr, m_lists.RecLast, i); }
void CPictire::RemoveDir(int i) { removeFrom(m_lists.DirArr, m_lists.DirLast, i); }
void CPictire::RemoveDim(int i) { removeFrom(m_lists.DimArr, m_lists.DimLast, i); }
void CPictire::RemoveString(int i) { removeFrom(m_lists.StringArr, m_lists.StringLast, i); }
void CPictire::RemoveArc(int i) { removeFrom(m_lists.ArcArr, m_lists.ArcLast, i); }

// The swaps write into the caller's variables, so the calls that follow skip them; for example
// C1(100,50), C2(20,80) become C1(20,50), C2(100,80).
bool CPictire::PointInWindow(DrawPoint P, DrawPoint &C1, DrawPoint &C2)
{
    if (C1.X > C2.X)
        std::swap(C1.X, C2.X);
    if (C1.Y > C2.Y)
        std::swap(C1.Y, C2.Y);
    return C1.X <= P.X && P.X <= C2.X && C1.Y <= P.Y && P.Y <= C2.Y;
}

void CPictire::DeleteLinesInWindow(DrawPoint &C1, DrawPoint &C2)
{
    deleteIn(m_lists.LineArr, m_lists.LineLast, C1, C2, twoIn);
}

void CPictire::DeleteRecsInWindow(DrawPoint &C1, DrawPoint &C2)
{
    deleteIn(m_lists.RecArr, m_lists.RecLast, C1, C2, twoIn);
}

void CPictire::DeleteDirsInWindow(DrawPoint &C1, DrawPoint &C2)
{
    deleteIn(m_lists.DirArr, m_lists.DirLast, C1, C2, twoIn);
}

void CPictire::DeleteDimsInWindow(DrawPoint &C1, DrawPoint &C2)
{
    deleteIn(m_lists.DimArr, m_lists.DimLast, C1, C2, threeIn);
}

void CPictire::DeleteArcsInWindow(DrawPoint &C1, DrawPoint &C2)
{
    deleteIn(m_lists.ArcArr, m_lists.ArcLast, C1, C2, threeIn);
}

void CPictire::DeleteStringsInWindow(DrawPoint &C1, DrawPoint &C2)
{
    deleteIn(m_lists.StringArr, m_lists.StringLast, C1, C2,
             [](const TextEntity &e, DrawPoint &a, DrawPoint &b) { return PointInWindow(e.P1, a, b); });
}

void CPictire::DeleteInWindow(DrawPoint &C1, DrawPoint &C2)
{
    DeleteLinesInWindow(C1, C2);
    DeleteRecsInWindow(C1, C2);
    DeleteDimsInWindow(C1, C2);
    DeleteDirsInWindow(C1, C2);
    DeleteStringsInWindow(C1, C2);
    DeleteArcsInWindow(C1, C2);
}

qint16 CPictire::last(Kind kind) const
{
    switch (kind) {
    case Kind::Line: return m_lists.LineLast;
    case Kind::Rec: return m_lists.RecLast;
    case Kind::Dir: return m_lists.DirLast;
    case Kind::Dim: return m_lists.DimLast;
    case Kind::String: return m_lists.StringLast;
    case Kind::Arc: return m_lists.ArcLast;
    }
    return -1;
}

bool CPictire::isEmpty() const
{
    const DrawingLists &l = m_lists;
    return l.LineLast < 0 && l.RecLast < 0 && l.DirLast < 0 && l.DimLast < 0 && l.StringLast < 0 && l.ArcLast < 0;
}

// Only the last markers are reset; the old entries stay in the arrays but now lie outside 0..last,
// so they count as unused.
void CPictire::ClearData()
{
    m_lists.LineLast = m_lists.RecLast = m_lists.DimLast = -1;
    m_lists.DirLast = m_lists.StringLast = m_lists.ArcLast = -1;
}

// Draw_Gird is called even when Pic is null; the grid goes on before the lists are emptied.
void CPictire::PicClear()
{
    if (Pic)
        Pic->clear();
    Draw_Gird(80, 64);
    ClearData();
}

// With no texts StringLast is -1, so n is 0 and all three output lists are emptied.
void CPictire::GetStrings(QList<float> &X, QList<float> &Y, QStringList &S) const
{
    const int n = m_lists.StringLast + 1;
    X.resize(n);
    Y.resize(n);
    S.resize(n);
    for (int i = 0; i < n; ++i) {
        const TextEntity &e = m_lists.StringArr[size_t(i)];
        X[i] = e.P1.X;
        Y[i] = e.P1.Y;
        S[i] = e.text;
    }
}

// The sign is removed first, and at most ten digits are allowed, so toLongLong cannot overflow.
// For example, " -2147483648 " passes, while "2147483648" fails the range test and a lone "+" is
// refused as empty.
std::optional<qint64> wholeNumber(const QString &text)
{
    QString t = text.trimmed();
    const bool negative = t.startsWith(u'-');
    if (negative || t.startsWith(u'+'))
        t.remove(0, 1);
    if (t.isEmpty() || t.size() > 10)
        return std::nullopt;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const qint64 n = negative ? -t.toLongLong() : t.toLongLong();
    if (n < -2147483647 - 1LL || n > 2147483647)
        return std::nullopt;
    return n;
}

// A sign is refused here even though wholeNumber would accept it, so "+5" fails; "0" fails the < 1
// test.
std::optional<qint64> drawingNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.startsWith(u'+') || t.startsWith(u'-'))
        return std::nullopt;
    const std::optional<qint64> n = wholeNumber(t);
    if (!n || *n < 1)
        return std::nullopt;
    return n;
}

} // namespace drawing
