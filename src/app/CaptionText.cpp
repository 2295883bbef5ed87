/*
 * Builds the caption and task-bar title from the account, the name and a NameMode; masking is left
 * to the caller's NameMasker.
 */
#include "app/CaptionText.h"

namespace pravex::app {
namespace {

// Without a masker each part becomes a single "*", so the raw text is not shown.
QString masked(const NameMasker& mask, const QString& text) { return mask ? mask(text) : QStringLiteral("*"); }

}  // namespace

// Only 1 and 2 map to other modes; 0, negative and larger values all give Show.
NameMode NameModeFromInt(int value) {
    switch (value) {
        case 1: return NameMode::Hide;
        case 2: return NameMode::Masked;
        default: return NameMode::Show;
    }
}

QString BuildTaskTitle(NameMode mode, const QString& account, const QString& name, const NameMasker& mask) {
    switch (mode) {
        case NameMode::Show: return account + QLatin1Char('-') + name;
        case NameMode::Hide: return QString();
        // With no masker, account "A1" and name "Li" give "*-*".
        case NameMode::Masked: return masked(mask, account) + QLatin1Char('-') + masked(mask, name);
    }
    // Reached only for a value outside the three enumerators.
    return QString();
}

QString BuildCaption(const QString& configuredCaption, const QString& version, NameMode mode,
                     const QString& account, const QString& name, const NameMasker& mask) {
    // E.g. "Cap", version "1.0", Show, "A1", "Li" gives "Cap-- V1.0--『A1-Li』"; Hide gives "Cap--
    // V1.0".
    QString caption = configuredCaption + QStringLiteral("-- V") + version;
    if (mode != NameMode::Hide)
        caption += QStringLiteral("--『") + BuildTaskTitle(mode, account, name, mask) + QStringLiteral("』");
    return caption;
}

QString CaptionAccountFor(const QString& loginKind, const QString& loginAccount, const QString& fundAccount) {
    return loginKind == QLatin1String("1") ? fundAccount : loginAccount;
}

}  // namespace pravex::app
