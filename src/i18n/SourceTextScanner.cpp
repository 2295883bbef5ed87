/*
 * Scans C++ sources for string literals holding CJK characters and compares them with a language
 * pack to list the texts it lacks. A private Lexer walks one file character by character, counting
 * lines, skipping comments, numbers and character literals, resolving escapes and joining adjacent
 * literals. scanChineseLiterals filters its output, scanSourceTree runs it over a folder tree in
 * sorted path order, and missingTexts drops the texts the pack covers or that carry their own
 * English part. packLine applies the escapes the pack reader undoes.
 */
#include "i18n/SourceTextScanner.h"

#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <algorithm>

#include "i18n/LanguagePack.h"

namespace pravex::i18n {

namespace {

bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Walks C++ source text and yields string literals; comments, character
// literals and numbers (with digit separators) are skipped.
class Lexer {
public:
    explicit Lexer(const QString& code) : s_(code) {}

    std::vector<SourceText> literals(const QString& file) {
        std::vector<SourceText> out;
        bool joinable = false;  // last token was a string literal
        while (pos_ < s_.size()) {
            const QChar c = s_[pos_];
            if (c == u'\n') { ++line_; ++pos_; continue; }
            if (c.isSpace()) { ++pos_; continue; }
            if (c == u'/' && peek(1) == u'/') { skipLineComment(); continue; }
            if (c == u'/' && peek(1) == u'*') { skipBlockComment(); continue; }
            // A '#' counts only as the first non-blank character of a line; include lines are
            // skipped whole, while for other directives only the '#' is consumed, so a literal
            // inside a #define is still found.
            if (c == u'#' && atLineStart()) {
                // Preprocessor line: an #include "file" is no text of the program.
                if (s_.mid(pos_, 40).contains(QStringLiteral("include"))) { skipLineComment(); continue; }
                ++pos_; joinable = false; continue;
            }
            // Taken before reading, so a literal spanning lines reports the line where it starts.
            const int startLine = line_;
            QString literal;
            bool isString = false;
            if (c == u'"') {
                literal = readString();
                isString = true;
            } else if (c.isDigit()) {
                skipNumber();
            } else if (isIdentStart(c)) {
                const qsizetype start = pos_;
                while (pos_ < s_.size() && isIdentChar(s_[pos_])) ++pos_;
                const QStringView ident = QStringView(s_).mid(start, pos_ - start);
                const QChar next = pos_ < s_.size() ? s_[pos_] : QChar();
                // An identifier directly followed by a quote is read as a prefix only when it is
                // one of these; any other identifier is consumed and the quote is read as a plain
                // literal on the next pass.
                const bool prefix = ident == u"u8" || ident == u"u" || ident == u"U" || ident == u"L";
                const bool rawPrefix = ident == u"R" || ident == u"u8R" || ident == u"uR" || ident == u"UR" || ident == u"LR";
                if (next == u'"' && rawPrefix) { literal = readRawString(); isString = true; }
                else if (next == u'"' && prefix) { literal = readString(); isString = true; }
                else if (next == u'\'' && prefix) skipCharLiteral();
            } else if (c == u'\'') {
                skipCharLiteral();
            } else {
                ++pos_;
            }
            if (!isString) { joinable = false; continue; }
            // Adjacent literals are one text, as the compiler joins them.
            if (joinable) out.back().text += literal;
            else out.push_back({literal, file, startLine});
            joinable = true;
        }
        return out;
    }

private:
    // Returns a null QChar past the end, so comparisons with it simply fail.
    QChar peek(qsizetype ahead) const { return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : QChar(); }

    // The start of the text counts as a line start.
    bool atLineStart() const {
        for (qsizetype i = pos_ - 1; i >= 0; --i) {
            if (s_[i] == u'\n') return true;
            if (!s_[i].isSpace()) return false;
        }
        return true;
    }

    void skipLineComment() {
        while (pos_ < s_.size() && s_[pos_] != u'\n') {
            // A backslash before the newline continues the comment onto the next line, which is
            // counted.
            if (s_[pos_] == u'\\' && peek(1) == u'\n') { ++line_; pos_ += 2; continue; }
            ++pos_;
        }
    }

    void skipBlockComment() {
        pos_ += 2;
        while (pos_ < s_.size() && !(s_[pos_] == u'*' && peek(1) == u'/')) {
            if (s_[pos_] == u'\n') ++line_;
            ++pos_;
        }
        // An unterminated comment consumes the rest of the text without running past its end.
        pos_ = std::min(pos_ + 2, s_.size());
    }

    void skipNumber() {
        while (pos_ < s_.size()) {
            const QChar c = s_[pos_];
            if (isIdentChar(c) || c == u'.') { ++pos_; continue; }
            // A quote followed by an identifier character is a digit separator, so 1'000 stays one
            // number and is not read as a character literal.
            if (c == u'\'' && pos_ + 1 < s_.size() && isIdentChar(s_[pos_ + 1])) { ++pos_; continue; }
            // A sign right after e, E, p or P is an exponent sign, as in 1e+5 or 0x1p-3.
            if ((c == u'+' || c == u'-') && pos_ > 0 && QStringLiteral("eEpP").contains(s_[pos_ - 1])) { ++pos_; continue; }
            break;
        }
    }

    void skipCharLiteral() {
        ++pos_;  // opening quote
        while (pos_ < s_.size() && s_[pos_] != u'\'' && s_[pos_] != u'\n') pos_ += (s_[pos_] == u'\\') ? 2 : 1;
        if (pos_ < s_.size() && s_[pos_] == u'\'') ++pos_;
    }

    static int hexValue(QChar c) {
        if (c >= u'0' && c <= u'9') return c.unicode() - '0';
        if (c >= u'a' && c <= u'f') return c.unicode() - 'a' + 10;
        if (c >= u'A' && c <= u'F') return c.unicode() - 'A' + 10;
        return -1;
    }

    QString readString() {
        ++pos_;  // opening quote
        QString out;
        while (pos_ < s_.size() && s_[pos_] != u'"' && s_[pos_] != u'\n') {
            const QChar c = s_[pos_++];
            // A backslash as the last character of the text is kept as it is.
            if (c != u'\\' || pos_ >= s_.size()) { out += c; continue; }
            const QChar e = s_[pos_++];
            switch (e.unicode()) {
            case 'n': out += u'\n'; break;
            case 't': out += u'\t'; break;
            case 'r': out += u'\r'; break;
            case 'a': out += QChar(7); break;
            case 'b': out += QChar(8); break;
            case 'f': out += QChar(12); break;
            case 'v': out += QChar(11); break;
            // Backslash-newline inside a literal adds nothing to the text but still advances the
            // line count.
            case '\n': ++line_; break;  // line continuation
            case 'x': {
                uint v = 0;
                while (pos_ < s_.size() && hexValue(s_[pos_]) >= 0) v = v * 16 + uint(hexValue(s_[pos_++]));
                out += QChar(char16_t(v));
                break;
            }
            case 'u':
            case 'U': {
                const int digits = e == u'u' ? 4 : 8;
                char32_t v = 0;
                for (int i = 0; i < digits && pos_ < s_.size() && hexValue(s_[pos_]) >= 0; ++i)
                    v = v * 16 + char32_t(hexValue(s_[pos_++]));
                out += QString::fromUcs4(&v, 1);
                break;
            }
            default:
                if (e >= u'0' && e <= u'7') {
                    uint v = uint(e.unicode() - '0');
                    // At most three octal digits in all: \101 gives 65.
                    for (int i = 0; i < 2 && pos_ < s_.size() && s_[pos_] >= u'0' && s_[pos_] <= u'7'; ++i)
                        v = v * 8 + uint(s_[pos_++].unicode() - '0');
                    out += QChar(char16_t(v));
                } else {
                    out += e;  // \" \' \\ \?
                }
            }
        }
        // An unterminated literal stops before the newline, which the main loop then counts.
        if (pos_ < s_.size() && s_[pos_] == u'"') ++pos_;
        return out;
    }

    QString readRawString() {
        ++pos_;  // opening quote
        // The delimiter lies between the quote and '(': R"x(a)b)x" has delimiter "x", closing
        // sequence )x" and body a)b. Without any '(' the rest of the text is consumed.
        const qsizetype open = s_.indexOf(u'(', pos_);
        if (open < 0) { pos_ = s_.size(); return {}; }
        const QString close = u')' + s_.mid(pos_, open - pos_) + u'"';
        const qsizetype end = s_.indexOf(close, open + 1);
        const qsizetype stop = end < 0 ? s_.size() : end;
        const QString body = s_.mid(open + 1, stop - open - 1);
        // The body is taken verbatim, so its newlines are counted here.
        line_ += int(body.count(u'\n'));
        pos_ = end < 0 ? s_.size() : end + close.size();
        return body;
    }

    const QString& s_;
    qsizetype pos_ = 0;
    int line_ = 1;
};

}  // namespace

// Compares single UTF-16 code units against four ranges, so a character stored as a surrogate pair
// never matches.
bool hasChineseText(QStringView text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) ||
            (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

std::vector<SourceText> scanChineseLiterals(const QString& code, const QString& fileName) {
    std::vector<SourceText> all = Lexer(code).literals(fileName);
    std::vector<SourceText> out;
    for (auto& t : all)
        if (hasChineseText(t.text)) out.push_back(std::move(t));
    return out;
}

std::vector<SourceText> scanSourceTree(const QString& root) {
    QStringList files;
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    // QDirIterator yields no fixed order; sorting keeps the output the same from run to run.
    files.sort();
    std::vector<SourceText> out;
    const QDir base(root);
    for (const QString& path : files) {
        QFile f(path);
        // Unreadable files are passed over without a report.
        if (!f.open(QIODevice::ReadOnly)) continue;
        auto found = scanChineseLiterals(QString::fromUtf8(f.readAll()), base.relativeFilePath(path));
        std::move(found.begin(), found.end(), std::back_inserter(out));
    }
    return out;
}

bool carriesEnglish(QStringView text) {
    // Only the part between the first and second '#' is checked: "确定#OK" is true, while "确定#" and
    // "a#确定" are false.
    const qsizetype hash = text.indexOf(u'#');
    if (hash < 0) return false;
    QStringView english = text.mid(hash + 1);
    if (const qsizetype next = english.indexOf(u'#'); next >= 0) english = english.left(next);
    return !english.trimmed().isEmpty() && !hasChineseText(english);
}

std::vector<SourceText> missingTexts(const std::vector<SourceText>& texts, const LanguagePack& pack) {
    std::vector<SourceText> out;
    QSet<QString> reported;
    for (const SourceText& t : texts) {
        // A repeated text is listed once, at its first occurrence, whatever file it appears in.
        if (pack.covers(t.text) || carriesEnglish(t.text) || reported.contains(t.text)) continue;
        reported.insert(t.text);
        out.push_back(t);
    }
    return out;
}

QString packLine(const QString& source, const QString& translation) {
    auto escape = [](const QString& s) {
        QString e = s;
        // Backslashes are doubled first so the backslashes added by the later escapes are not
        // doubled again.
        e.replace(u'\\', QStringLiteral("\\\\")).replace(u'\t', QStringLiteral("\\t"));
        e.replace(u'\n', QStringLiteral("\\n")).replace(u'\r', QStringLiteral("\\r"));
        // Unescaped, a leading '#' would make the line a comment and a leading '[' a section line.
        if (e.startsWith(u'#') || e.startsWith(u'[')) e.prepend(u'\\');
        return e;
    };
    // With the default empty translation the line is "source" followed by a tab.
    return escape(source) + u'\t' + escape(translation);
}

}  // namespace pravex::i18n
