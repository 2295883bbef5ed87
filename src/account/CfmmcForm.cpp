/*
 * Builds the key-login request for the statement service and keeps a once-a-day marker file.
 * CfmmcFormData percent-encodes each field and joins them into a form body, which CfmmcLoginUrl
 * sets as the query of an https address on /loginByKey.do. CfmmcAutoOpenDue compares the marker's
 * last-modified date with the given day, and MarkCfmmcOpened rewrites the marker so that date
 * becomes today.
 */
#include "account/CfmmcForm.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUrlQuery>

namespace pravex::account {

void CfmmcKey::Clear() {
    // The characters are overwritten in the buffer before clear() lets it go.
    key.fill(QLatin1Char('\0'));
    key.clear();
    companyId.clear();
    keyId = 0;
}

QByteArray CfmmcFormData(const CfmmcKey& key, const QString& account) {
    // QUrlQuery leaves "+" as it is, which a form reader takes for a space:
    // each value is percent-encoded first and added as encoded text.
    auto encoded = [](const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("companyID"), encoded(key.companyId));
    q.addQueryItem(QStringLiteral("userid"), encoded(account.trimmed()));
    q.addQueryItem(QStringLiteral("keyid"), QString::number(key.keyId));
    q.addQueryItem(QStringLiteral("passwd"), encoded(key.key));
    q.addQueryItem(QStringLiteral("pcompinfo"), QString::fromLatin1(kCfmmcProduct));
    q.addQueryItem(QStringLiteral("productinfo"), QString::fromLatin1(kCfmmcProduct));
    q.addQueryItem(QStringLiteral("productversion"), QString::fromLatin1(kCfmmcVersion));
    // The values are already percent-encoded, so the fully encoded query is plain ASCII and
    // toLatin1 loses nothing.
    return q.toString(QUrl::FullyEncoded).toLatin1();
}

QUrl CfmmcLoginUrl(const QString& host, const QByteArray& form) {
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host);
    url.setPath(QStringLiteral("/loginByKey.do"));
    // StrictMode treats the form as already encoded and rejects bad escapes instead of repairing
    // them.
    url.setQuery(QString::fromLatin1(form), QUrl::StrictMode);
    return url;
}

bool CfmmcAutoOpenDue(const QString& markerPath, const QDate& today) {
    const QFileInfo marker(markerPath);
    // A missing marker counts as due. One last written late yesterday has a different local date,
    // so it is due again today.
    return !marker.exists() || marker.lastModified().date() != today;
}

bool MarkCfmmcOpened(const QString& markerPath) {
    QFile f(markerPath);
    // Opening with Truncate empties or creates the file, which moves its modification time to now.
    // The file closes when f leaves scope, and the result reports only whether it opened.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

}  // namespace pravex::account
