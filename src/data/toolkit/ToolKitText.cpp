// Field splitting, padding and the small text checks of TToolKit.
#include <QStringList>
#include <cstring>

#include "data/toolkit/ToolKit.h"

namespace pravex {

// The n-th field (0-based) is found by skipping n separators, and the result is a view into text.
// For example, with "a|b|c", sep "|" and n 1, the first "|" is at 1 so start becomes 2, the next
// "|" is at 3, and the result is "b". Asking past the last separator gives an empty view.
QStringView TToolKit::GetFieldView(QStringView text, int n, QStringView sep) {
    // A negative index is treated as the first field.
    if (n < 0) n = 0;
    // Without a separator the whole text is field 0, and every other field is empty.
    if (sep.isEmpty()) return n == 0 ? text : QStringView();
    qsizetype start = 0;
    for (int i = 0; i < n; ++i) {
        const qsizetype at = text.indexOf(sep, start);
        if (at < 0) return QStringView();
        start = at + sep.size();
    }
    const qsizetype end = text.indexOf(sep, start);
    return end < 0 ? text.mid(start) : text.mid(start, end - start);
}

QString TToolKit::GetField(const QString& text, int n, QStringView sep) {
    return GetFieldView(text, n, sep).toString();
}

QString TToolKit::PopField(QString& text, QStringView sep) {
    // When the separator is empty or absent, the whole text is popped and text is left empty.
    // Otherwise the first field is returned, and it is removed together with its separator:
    // "a,b,c" returns "a" and leaves "b,c".
    const qsizetype at = sep.isEmpty() ? -1 : text.indexOf(sep);
    if (at < 0) {
        QString all = text;
        text.clear();
        return all;
    }
    QString first = text.left(at);
    text.remove(0, at + sep.size());
    return first;
}

int TToolKit::CountOf(QStringView sub, QStringView text) {
    if (sub.isEmpty()) return 0;
    int count = 0;
    // Each search restarts one character after the last hit, so hits may overlap: "aa" in "aaaa"
    // counts 3.
    for (qsizetype at = text.indexOf(sub); at >= 0; at = text.indexOf(sub, at + 1)) ++count;
    return count;
}

QString TToolKit::ReplaceAll(const QString& text, QStringView oldText, QStringView newText) {
    // An empty oldText would match at every position, so the text is returned unchanged.
    if (oldText.isEmpty()) return text;
    QString out;
    out.reserve(text.size());
    qsizetype start = 0;
    // Each search resumes after the replaced match. Matches never overlap, and inserted text is
    // never searched again.
    for (qsizetype at = text.indexOf(oldText); at >= 0; at = text.indexOf(oldText, start)) {
        out.append(QStringView(text).mid(start, at - start));
        out.append(newText);
        start = at + oldText.size();
    }
    out.append(QStringView(text).mid(start));
    return out;
}

// The text is first cut to width, then whole copies of pad are prepended while it is shorter than
// width. For example, "7" with pad "ab" and width 4 becomes "ab7" and then "abab7". An empty pad
// uses a space.
QString TToolKit::PadLeft(const QString& text, const QString& pad, int width) {
    if (width < 0) width = 0;
    QString out = text.left(width);
    const QString fill = pad.isEmpty() ? QStringLiteral(" ") : pad;
    while (out.size() < width) out.prepend(fill);
    return out;
}

namespace {

// Character codes 1 through space count as blanks. Code 0 is excluded because a null character
// stops the list parse.
bool isBlank(QChar c) { return c.unicode() >= 1 && c.unicode() <= u' '; }

// List splitting with blanks as extra separators and double quotes grouping
// (a doubled quote inside quotes stands for one quote).
QStringList splitDelimited(QStringView text, QChar delimiter) {
    QStringList items;
    qsizetype p = 0;
    const qsizetype end = text.size();
    // Past the end, at() returns a null QChar, so looking ahead at p + 1 never reads outside the
    // view.
    auto at = [&](qsizetype i) { return i < end ? text[i] : QChar(); };
    while (p < end && isBlank(at(p))) ++p;
    while (p < end) {
        QString item;
        // A quoted item runs to its closing quote and keeps delimiters and blanks inside it. An
        // unclosed quote takes the rest of the text.
        if (at(p) == u'"') {
            ++p;
            while (p < end) {
                if (at(p) == u'"') {
                    if (at(p + 1) == u'"') {
                        item.append(u'"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item.append(at(p++));
            }
        } else {
            // An unquoted item stops at a blank, the delimiter or a null character.
            const qsizetype from = p;
            while (p < end && !isBlank(at(p)) && at(p) != delimiter && !at(p).isNull()) ++p;
            item = text.mid(from, p - from).toString();
        }
        items.append(item);
        while (p < end && isBlank(at(p))) ++p;
        // A delimiter and the blanks after it are consumed. When the delimiter is the very last
        // character, an empty item is added, so "a," gives "a" and "" while "a, " gives only "a".
        if (p < end && at(p) == delimiter) {
            if (p + 1 == end) items.append(QString());
            do {
                ++p;
            } while (p < end && isBlank(at(p)));
        } else if (p < end && at(p).isNull()) {
            break;
        }
    }
    return items;
}

bool isDottedIPv4(QStringView part) {
    const QStringView t = part.trimmed();
    if (t.size() <= 6 || t.count(u'.') != 3) return false;
    int numbers = 0;
    for (QStringView piece : t.split(u'.')) {
        if (piece.isEmpty() || piece.size() > 3) return false;
        int value = 0;
        for (QChar c : piece) {
            if (c < u'0' || c > u'9') return false;
            value = value * 10 + (c.unicode() - u'0');
        }
        if (value > 255) return false;
        ++numbers;
    }
    return numbers == 4;
}

// Up to four hex digits of either case are accepted. An empty group also passes, which lets the
// empty parts of "::" through.
bool isHexGroup(QStringView part) {
    if (part.size() > 4) return false;
    for (QChar c : part) {
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (!hex) return false;
    }
    return true;
}

}  // namespace

// With which 0 the last list item is returned. With which 1 all items but the last are rejoined
// with sep and trimmed, so "a, b, c" with ',' gives "a,b". Any other value gives an empty string.
QString TToolKit::SplitLast(const QString& text, QChar sep, int which) {
    const QStringList items = splitDelimited(text, sep);
    if (which == 0) return items.isEmpty() ? QString() : items.last();
    if (which == 1) {
        if (items.size() < 2) return QString();
        return items.mid(0, items.size() - 1).join(sep).trimmed();
    }
    return QString();
}

// A password of five or fewer characters scores 1. A longer one scores by how many of four classes
// it uses (digits, upper case, lower case, other): one class scores 1, two score 2, and three or
// four score 3. For example, "abc123" scores 2.
int TToolKit::GetPassWordLevel(QStringView password) {
    if (password.size() <= 5) return 1;
    bool digit = false, upper = false, lower = false, other = false;
    for (QChar c : password) {
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (c >= u'A' && c <= u'Z')
            upper = true;
        else if (c >= u'a' && c <= u'z')
            lower = true;
        else
            other = true;
    }
    const int classes = int(digit) + int(upper) + int(lower) + int(other);
    if (classes < 2) return 1;
    return classes == 2 ? 2 : 3;
}

bool TToolKit::IsIPv6Address(QStringView text) {
    if (!text.contains(u':') && !text.contains(u'.')) return false;
    if (text.endsWith(u':') || text.endsWith(u'.')) return false;
    QList<QStringView> parts = text.split(u':');
    if (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();
    if (parts.isEmpty() || parts.size() > 8) return false;
    if (parts.last().contains(u'.')) {
        if (parts.size() > 7 || !isDottedIPv4(parts.last())) return false;
        parts.removeLast();
    }
    for (QStringView part : parts)
        if (!isHexGroup(part)) return false;
    return true;
}

// A five-character code keeps one leading character when IsDigitChar accepts its second character,
// otherwise two. Any other length drops its last four characters. A one-character result gains a
// leading "0", so "a2105" gives "0a" and "ab2105" gives "ab". Codes of four or fewer characters
// give an empty string.
QString TToolKit::GetProductCode(const QString& code) {
    const qsizetype len = code.size();
    qsizetype take;
    if (len == 5)
        take = IsDigitChar(code[1]) ? 1 : 2;
    else
        take = len - 4;
    QString product = take > 0 ? code.left(take) : QString();
    if (product.size() == 1) product.prepend(u'0');
    return product;
}

// Direction 0 maps the two currency names to "0" and "1", and direction 1 maps those codes back.
// Any other value or direction returns unchanged.
QString TToolKit::CurrencyCode(const QString& value, int direction, const QString& unchanged) {
    if (direction == 0) {
        if (value == u"人民币") return QStringLiteral("0");
        if (value == u"美元") return QStringLiteral("1");
    } else if (direction == 1) {
        if (value == u"0") return QStringLiteral("人民币");
        if (value == u"1") return QStringLiteral("美元");
    }
    return unchanged;
}

bool TToolKit::SameAsEither(QStringView value, QStringView a, QStringView b) {
    const QStringView v = value.trimmed();
    return v == a.trimmed() || v == b.trimmed();
}

// With a scrollbar, the list widens to widestText + 28 once it is at most 25 wider than the text.
// Without one, it widens to widestText + 17 once it is within 5. The result is never narrower than
// the box. For example, widest 100, list 110, scrolling: 110 <= 125 gives 128.
int TToolKit::FitDropDownWidth(int widestText, int listWidth, int boxWidth, bool scrolls) {
    int width = listWidth;
    if (scrolls) {
        if (width <= widestText + 25) width = widestText + 28;
    } else if (width <= widestText + 5) {
        width = widestText + 17;
    }
    return width < boxWidth ? boxWidth : width;
}

bool TToolKit::SaveMenuHotKeys(const QList<MenuHotKeyItem>& items, const QString& path) {
    return menuhotkeys::save(items, path);
}

// When the file cannot be loaded, false is returned and both lists stay untouched.
bool TToolKit::LoadMenuHotKeys(QList<MenuHotKeyItem>& items, QList<MenuHotKeyItem>& actions, const QString& path) {
    const auto table = menuhotkeys::load(path);
    if (!table) return false;
    menuhotkeys::apply(*table, items, actions);
    return true;
}

void TToolKit::ClearShortCuts(QList<MenuHotKeyItem>& items, QList<MenuHotKeyItem>& actions) {
    menuhotkeys::clear(items, actions);
}

// A null pointer or a zero size does nothing.
void TToolKit::ZeroFill(void* memory, std::size_t size) {
    if (memory && size) std::memset(memory, 0, size);
}

}  // namespace pravex
