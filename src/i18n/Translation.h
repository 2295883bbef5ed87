#pragma once
// The translation lookup. The program is written in Chinese; every message,
// error and dictionary text passes through GetTransInfo, which returns the
// text of the current language, or the Chinese text when no translation is
// active (language 2052, or no pack for the chosen language).
//
// A Translator is immutable once built; the process-wide one is installed at
// start-up and read without a lock from any thread.
#include <QString>
#include <QStringView>
#include <memory>

#include "i18n/LanguagePack.h"
#include "i18n/TextMap.h"

namespace pravex::i18n {

inline constexpr int kChinese = 2052;
inline constexpr int kEnglish = 1033;

// Lookup kinds as the callers pass them.
inline constexpr char kTransMsg = '0';    // message or caption text
inline constexpr char kTransErrNo = '1';  // counter error: number + bracketed detail
inline constexpr char kTransDict = '2';   // dictionary text (codes shown as text)
inline constexpr char kTransErr = '3';    // error text (any other kind too)

class Translator {
public:
    Translator();  // Chinese, inactive
    Translator(int language, std::shared_ptr<const LanguagePack> pack, int limitShow = 0);

    // Translation is active when a pack is loaded and the language is not Chinese.
    bool active() const { return active_; }
    int language() const { return language_; }
    bool english() const { return language_ == kEnglish; }
    int limitShow() const { return limitShow_; }
    const LanguagePack* pack() const { return pack_.get(); }

    // The translation of `text` for `kind`; the fallback (the preferred text
    // when not empty, else the text) when inactive or when the pack lacks it.
    // Kind '1': `text` is the error number, `preferred` the counter's message;
    // the result is "[no][error text]" followed by the translated bracketed
    // parts of the message. An error number the pack does not know keeps the
    // counter's own message.
    QString GetTransInfo(const QString& text, char kind = kTransMsg, const QString& preferred = QString()) const;

    // Allocation-free form for hot paths (grid cells): the translation of
    // kinds '0', '2', '3', or nullptr when there is none (or inactive).
    const QString* find(QStringView text, char kind) const;

    // Kind '1' only: "[part][error text of part]" for the first bracketed part
    // of `detail`; otherwise (and when the pack lacks it) the fallback.
    QString GetTransErrDetail(const QString& errorText, char kind, const QString& detail) const;

    // Form-key lookup: the string-table text of the first table row whose key
    // equals `key` (trimmed, without regard to case); `def` when there is none.
    QString GetTransByKey(const QString& key, const QString& def) const;
    // What a form control shows: the string of its form-key row when there is
    // one, otherwise the message translation of its current text, otherwise
    // the current text.
    QString translateControl(const QString& key, const QString& current) const;

    // Fixed statement words replaced by their dictionary translations.
    QString TranslateBillText(const QString& text) const;

    // File of a translated picture ("JPEG" resource of the pack), or empty.
    QString LoadTransImagePath(const QString& resourceName) const;

    // The process-wide translator. install() keeps every installed translator
    // alive, so references handed out earlier stay valid.
    static const Translator& current();
    static void install(std::shared_ptr<const Translator> translator);

private:
    QString errorNumber(const QString& number, const QString& fallback, const QString& message) const;
    QString messageOrSelf(const QString& text) const;

    int language_ = kChinese;
    int limitShow_ = 0;
    bool active_ = false;
    std::shared_ptr<const LanguagePack> pack_;
    TextHashMap<int> formKeys_;  // upper-cased trimmed key -> string id
};

// Picks one language from "Chinese#English": the second part for English
// (1033), the first otherwise; the first part when the chosen one is empty.
QString SelectCaptionByLanguage(const QString& text, int language);

}  // namespace pravex::i18n

namespace pravex {

// Process-wide lookups (see i18n::Translator).
inline QString GetTransInfo(const QString& text, char kind = i18n::kTransMsg, const QString& preferred = QString()) {
    return i18n::Translator::current().GetTransInfo(text, kind, preferred);
}
inline QString GetTransErrDetail(const QString& errorText, char kind, const QString& detail) {
    return i18n::Translator::current().GetTransErrDetail(errorText, kind, detail);
}
inline QString GetTransByKey(const QString& key, const QString& def) {
    return i18n::Translator::current().GetTransByKey(key, def);
}
inline QString TranslateBillText(const QString& text) { return i18n::Translator::current().TranslateBillText(text); }
inline QString SelectCaptionByLanguage(const QString& text) {
    return i18n::SelectCaptionByLanguage(text, i18n::Translator::current().language());
}
using i18n::SelectCaptionByLanguage;

}  // namespace pravex
