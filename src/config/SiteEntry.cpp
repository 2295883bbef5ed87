/*
 * Converts one site-list line to the packed TSiteEntry and back, and answers questions about an
 * entry. parseSiteEntry splits the line on ';', checks the port through parsePort and maps the
 * secure-channel field through normaliseSecureChannel. formatSiteEntry writes the same five fields
 * in the same order and leaves out the speed values.
 */
#include "config/SiteEntry.h"

#include <QStringList>
#include <cstring>

#include "base/Gbk.h"

namespace pravex {

std::optional<std::uint16_t> parsePort(QStringView text) {
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    // toLongLong rejects anything that is not a whole number, so "80a" and "" fail along with 0
    // and 70000, while " 8080 " gives 8080.
    if (!ok || v < 1 || v > 65535) return std::nullopt;
    return std::uint16_t(v);
}

QString normaliseSecureChannel(const QString& text) {
    const QString upper = text.toUpper();
    // The match ignores case, so "true" and "True" also become kSecureChannelGer; any other text,
    // such as "xasjgmssl", is kept as written.
    if (upper == QLatin1String("TRUE")) return QString::fromLatin1(kSecureChannelGer);
    if (upper == QLatin1String("FALSE")) return QString();
    return text;
}

TSiteEntry parseSiteEntry(const QString& line) {
    TSiteEntry e;
    // Zeroing first leaves every text field terminated and both speed values at 0, because no
    // field of the line sets them.
    std::memset(&e, 0, sizeof e);
    const QStringList f = line.split(QLatin1Char(';'));
    // A short line such as "A;host" leaves the later fields empty, so its port becomes 0.
    const auto field = [&f](int i) { return i < f.size() ? f[i] : QString(); };
    setField(e.Name, field(0));
    setField(e.Address, field(1));
    e.Port = parsePort(field(2)).value_or(0);
    setField(e.Kind, field(3));
    setField(e.SecureChannel, normaliseSecureChannel(field(4)));
    return e;
}

QString formatSiteEntry(const TSiteEntry& e) {
    const QChar sep = QLatin1Char(';');
    // A port of 0 is written as "0", which parsePort rejects, so it reads back as 0 again.
    return fieldText(e.Name, sizeof e.Name) + sep + fieldText(e.Address, sizeof e.Address) + sep +
           QString::number(e.Port) + sep + fieldText(e.Kind, sizeof e.Kind) + sep +
           fieldText(e.SecureChannel, sizeof e.SecureChannel);
}

QString siteKind(const TSiteEntry& e) { return getField(e.Kind); }
QString siteName(const TSiteEntry& e) { return getField(e.Name); }
QString siteAddress(const TSiteEntry& e) { return getField(e.Address); }
QString siteSecureChannel(const TSiteEntry& e) { return getField(e.SecureChannel); }

bool isEmbeddedSite(const TSiteEntry& e) {
    return siteAddress(e).compare(QLatin1String(kEmbeddedSiteAddress), Qt::CaseInsensitive) == 0;
}

bool hasUsableEndpoint(const TSiteEntry& e) { return isEmbeddedSite(e) || (e.Port != 0 && !siteAddress(e).isEmpty()); }

}  // namespace pravex
