/*
 * Implements the process translator: a Translator holds one pack and an index of form keys and
 * answers lookups for messages, errors, dictionary words, form captions, statement texts and
 * pictures, returning the caller's text whenever it is inactive or finds nothing. An installed
 * translator is published through an atomic pointer that readers load without a lock. Every
 * installed translator is also kept in g_installed and never removed, so a reference taken from
 * current() stays valid for the rest of the process.
 */
#include "i18n/Translation.h"

#include <QStringList>
#include <QStringView>
#include <atomic>
#include <exception>
#include <mutex>
#include <vector>

#include "i18n/TransConst.h"

namespace pravex::i18n {

namespace {

// Statement words and the dictionary text whose translation replaces them,
// in the order they are applied (longer phrases before their parts).
struct BillTerm {
    // replaced is searched for in the statement text; source is the dictionary key whose
    // translation takes its place.
    const char16_t* replaced;
    const char16_t* source;
};
// Each term is replaced in the output of the terms before it, so a later, shorter term only
// matches what earlier ones left.
constexpr BillTerm kBillTerms[] = {
    {u"上海交易", u"上海"},   {u"大连交易", u"大连"},     {u"郑州交易", u"郑州"},   {u"金融交易", u"中金"},
    {u"投机", u"投机"},       {u"套保", u"套保"},         {u"套利", u"套利"},       {u"合计", u"合计"},
    {u"开仓", u"开仓"},       {u"平仓", u"平仓"},         {u"买入", u"买入"},       {u"卖出", u"卖出"},
    {u"买", u"买入"},         {u"卖", u"卖出"},           {u"中金交易所", u"中金"}, {u"中金", u"中金"},
    {u"金融", u"中金"},       {u"上海", u"上海"},         {u"平今仓", u"平今仓"},   {u"银行转存  ", u"银行转存"},
    {u"银行转取  ", u"银行转取"}, {u"银行转账", u"银行转账"}, {u"转账账号", u"转账账号"}, {u"能源交易", u"能源"},
    {u"人民币", u"人民币"},   {u"美元", u"美元"},         {u"现金存", u"现金存"},   {u"现金取", u"现金取"},
    {u"货币质押", u"货币质押"}, {u"货币解质", u"货币解质"}, {u"美  元", u"美  元"},
};

// Contents of the first three bracketed parts: "[" becomes "]", the text is
// split at "]" and fields 2, 4 and 6 (counted from 1) are taken, trimmed.
void bracketParts(const QString& message, QString (&parts)[3]) {
    // Example: "x[a] y[b]" becomes "x]a] y]b]", splits into "x", "a", " y", "b", "" and yields the
    // parts "a", "b" and "".
    QString m = message;
    m.replace(u'[', u']');
    const QStringList fields = m.split(u']');
    for (int k = 0; k < 3; ++k) parts[k] = fields.value(1 + 2 * k).trimmed();
}

const Translator& chineseTranslator() {
    // Default-constructed, hence inactive; it answers while nothing is installed.
    static const Translator inactive;
    return inactive;
}

std::atomic<const Translator*> g_current{nullptr};
std::mutex g_installMutex;
std::vector<std::shared_ptr<const Translator>> g_installed;  // kept alive for readers

}  // namespace

Translator::Translator() = default;

Translator::Translator(int language, std::shared_ptr<const LanguagePack> pack, int limitShow)
    : language_(language), limitShow_(limitShow), pack_(std::move(pack)) {
    // A pack alone is not enough: Chinese with a pack stays inactive, and the form-key index is
    // then left empty.
    active_ = pack_ != nullptr && language_ != kChinese;
    if (!active_) return;
    for (const FormKeyRow& row : formKeyTable())
        insertFirst(formKeys_, QString::fromUtf8(row.key).trimmed().toUpper(), row.id);
}

const QString* Translator::find(QStringView text, char kind) const {
    if (!active_) return nullptr;
    switch (kind) {
    case kTransMsg: return pack_->message(text);
    case kTransDict: return pack_->dictionary(text);
    // Every kind other than messages and dictionary goes to the error table.
    default: return pack_->error(text);
    }
}

QString Translator::messageOrSelf(const QString& text) const {
    const QString* t = pack_->message(text);
    return t ? *t : text;
}

QString Translator::errorNumber(const QString& number, const QString& fallback, const QString& message) const {
    const QString* errorText = pack_->errorOnly(number.trimmed());
    if (!errorText) return fallback;  // unknown number: the counter's own text says more than "[no][]"
    QString parts[3];
    bracketParts(message, parts);
    // Example: number "12" with error text E and message "x[abc]" gives "[12][E][<translated
    // 相关参数>][<translated abc, or abc>]".
    QString r = u'[' + number + QStringLiteral("][") + *errorText + u']';
    if (message.contains(u"相关参数") || !parts[0].isEmpty()) r += u'[' + messageOrSelf(QStringLiteral("相关参数")) + u']';
    for (const QString& part : parts)
        if (!part.isEmpty()) r += u'[' + messageOrSelf(part) + u']';
    return r;
}

QString Translator::GetTransInfo(const QString& text, char kind, const QString& preferred) const {
    // preferred is what is shown when nothing is found; for error numbers it is also the message
    // whose bracketed parts are appended.
    const QString& fallback = preferred.isEmpty() ? text : preferred;
    if (!active_) return fallback;
    try {
        if (kind == kTransErrNo) return errorNumber(text, fallback, preferred);
        const QString* t = find(text, kind);
        return t ? *t : fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

QString Translator::GetTransErrDetail(const QString& errorText, char kind, const QString& detail) const {
    const QString& fallback = detail.isEmpty() ? errorText : detail;
    if (!active_ || kind != kTransErrNo) return fallback;
    try {
        QString parts[3];
        bracketParts(detail, parts);
        // Only the first bracketed part of the detail is looked up, as an error text.
        if (parts[0].isEmpty()) return fallback;
        const QString* t = pack_->error(parts[0]);
        if (!t) return fallback;
        return u'[' + parts[0] + QStringLiteral("][") + *t + u']';
    } catch (const std::exception&) {
        return fallback;
    }
}

QString Translator::GetTransByKey(const QString& key, const QString& def) const {
    if (!active_) return def;
    const int* id = findText(formKeys_, key.trimmed().toUpper());
    if (!id) return def;
    const QString* t = pack_->string(*id);
    // An empty string-table text counts as missing, so the caller's default is kept.
    return t && !t->isEmpty() ? *t : def;
}

QString Translator::translateControl(const QString& key, const QString& current) const {
    if (!active_) return current;
    // A form-key translation wins; only without one is the control's current text looked up as a
    // message.
    if (const int* id = findText(formKeys_, key.trimmed().toUpper()))
        if (const QString* t = pack_->string(*id); t && !t->isEmpty()) return *t;
    if (current.isEmpty()) return current;
    const QString* t = pack_->message(current);
    return t ? *t : current;
}

QString Translator::TranslateBillText(const QString& text) const {
    if (!active_) return text;
    QString out = text;
    try {
        for (const BillTerm& term : kBillTerms) {
            const QStringView source(term.source);
            const QString* t = pack_->dictionary(source);
            // Terms without a translation, or whose translation equals the source, are skipped.
            if (!t || *t == source) continue;  // no translation: leave the statement as it is
            // Replaces every occurrence, ignoring case.
            out.replace(QString::fromUtf16(term.replaced), *t, Qt::CaseInsensitive);
        }
    } catch (const std::exception&) {
    }
    return out;
}

QString Translator::LoadTransImagePath(const QString& resourceName) const {
    if (!active_) return {};
    return pack_->picturePath(resourceName);
}

const Translator& Translator::current() {
    // The acquire load pairs with the release store in install, so a reader sees a fully built
    // Translator.
    const Translator* t = g_current.load(std::memory_order_acquire);
    return t ? *t : chineseTranslator();
}

void Translator::install(std::shared_ptr<const Translator> translator) {
    // A null translator is ignored and leaves the current one in place.
    if (!translator) return;
    std::lock_guard lock(g_installMutex);
    g_installed.push_back(translator);
    g_current.store(translator.get(), std::memory_order_release);
}

QString SelectCaptionByLanguage(const QString& text, int language) {
    const qsizetype hash = text.indexOf(u'#');
    if (hash < 0) return text;
    const QStringView first = QStringView(text).left(hash);
    // Other languages get the text before the first '#'; English gets the part between the first
    // and second '#', or the first part when that is empty: "确定#OK#x" gives "OK", and "确定#" gives
    // "确定".
    if (language != kEnglish) return first.toString();
    QStringView second = QStringView(text).mid(hash + 1);
    if (const qsizetype next = second.indexOf(u'#'); next >= 0) second = second.left(next);
    return (second.isEmpty() ? first : second).toString();
}

}  // namespace pravex::i18n
