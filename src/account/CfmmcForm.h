#pragma once
// The monitoring centre's statement service: the form that logs the client in
// by its one-time key, and the address it goes to. The key is a secret: it
// lives in memory only, is never logged nor written to a file.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QUrl>

namespace pravex::account {

struct CfmmcKey {
    QString companyId;  // broker number at the centre
    int keyId = 0;
    QString key;
    // An answer is used only with both the company and the key.
    bool Usable() const { return !companyId.isEmpty() && !key.isEmpty(); }
    void Clear();       // overwrites the key
};

inline constexpr const char* kCfmmcProduct = "PX";
inline constexpr const char* kCfmmcVersion = "V5.0.0";

// "companyID=…&userid=…&keyid=…&passwd=…&pcompinfo=PX&productinfo=PX&productversion=V5.0.0",
// every value form-encoded ("&", "=", "+", "%" and spaces cannot break it).
QByteArray CfmmcFormData(const CfmmcKey& key, const QString& account);
// https://<host>/loginByKey.do carrying the form as its query (the system
// browser is opened with a plain address).
QUrl CfmmcLoginUrl(const QString& host, const QByteArray& form);

// The once-a-day automatic opening: due unless the marker file (the account's
// "ShowCfmmcBill.ini") was last written on `today`. Marking empties or
// creates the file; false when it cannot be written.
bool CfmmcAutoOpenDue(const QString& markerPath, const QDate& today);
bool MarkCfmmcOpened(const QString& markerPath);

}  // namespace pravex::account
