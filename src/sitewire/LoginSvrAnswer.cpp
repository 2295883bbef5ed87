/*
 * Turns the descrambled '#'-separated answer text into a LoginSvrAnswer and builds the same text
 * back. parseLoginSvrAnswer uses field 0 to choose the refusal, layout 2 or layout 1 reader. Each
 * layout reader checks its minimum field count, splits the front fields into ';' items for
 * readFront, and passes the remaining fields to readOptions with a shift of 0 or 2. The format
 * functions mirror this through writeFront and writeOptions.
 */
#include "sitewire/LoginSvrAnswer.h"

#include <QStringList>

#include "base/Gbk.h"
#include "base/TextScrambler.h"
#include "sitewire/LoginSvrWire.h"

namespace pravex::sites {

namespace {

// Fields are separated by '#' and the items within a field by ';'. 0x01 separates the two halves
// of layout 1's field 28.
const QChar kField = QLatin1Char('#');
const QChar kItem = QLatin1Char(';');
const QChar kKindSeparator = QChar(0x01);

// An index out of range gives an empty string, so a missing trailing item reads as empty instead
// of failing.
QString item(const QStringList& items, int i) { return i >= 0 && i < items.size() ? items[i] : QString(); }

// Accepts only a whole number from 1 to 65535; "0", "70000" and non-numeric text give nothing.
std::optional<int> portOf(const QString& text) {
    bool ok = false;
    const int p = text.trimmed().toInt(&ok);
    if (!ok || p < 1 || p > 65535) return std::nullopt;
    return p;
}

// Reads display address, host, port and the four security strings starting
// at `base` (0 for the trading part, 10 for the market-data part).
bool readFront(const QStringList& items, int base, SiteFront& front, QString& problem, const char* what) {
    // Eight items are needed from base on, so a market-data front at base 10 needs 18 items in
    // all. Item base+3 is never read.
    if (items.size() < base + 8) {
        problem = QStringLiteral("%1 front has %2 items, needs %3").arg(QLatin1String(what)).arg(items.size() - base).arg(8);
        return false;
    }
    const std::optional<int> port = portOf(items[base + 2]);
    if (!port || items[base + 1].trimmed().isEmpty()) {
        problem = QStringLiteral("%1 front has no usable host and port").arg(QLatin1String(what));
        return false;
    }
    front.DisplayAddress = items[base + 0].trimmed();
    front.Host = items[base + 1].trimmed();
    front.Port = *port;
    front.SafeMode = items[base + 4].trimmed();
    // The three later security strings are stored untrimmed, exactly as sent.
    front.SafeString2 = items[base + 5];
    front.SafeString3 = items[base + 6];
    front.SafeString4 = items[base + 7];
    return true;
}

// Pads the list with empty items before writing, so the market-data front at base 10 can be added
// to a list that holds only the trading front. Items base+3, 8 and 9 stay empty.
void writeFront(QStringList& items, int base, const SiteFront& f) {
    while (items.size() < base + 8) items.append(QString());
    items[base + 0] = f.DisplayAddress;
    items[base + 1] = f.Host;
    items[base + 2] = QString::number(f.Port);
    items[base + 4] = f.SafeMode;
    items[base + 5] = f.SafeString2;
    items[base + 6] = f.SafeString3;
    items[base + 7] = f.SafeString4;
}

bool isOne(const QString& s) { return s.trimmed() == QLatin1String("1"); }

// Reads the option fields shared by both layouts; `shift` is 0 for layout 1
// and 2 for layout 2.
void readOptions(const QStringList& f, int shift, LoginSvrSiteInfo& s) {
    // Indexes are given as in layout 1. Layout 2 has two more fields before the options, so option
    // 4 is its field 6 and option 27 is its field 29.
    auto at = [&](int layout1Index) { return item(f, layout1Index + shift); };
    auto has = [&](int layout1Index) { return layout1Index + shift < f.size(); };
    s.AutoLogin = isOne(at(4));
    s.QueryType = at(5).trimmed();
    s.CommFiled = at(6);
    s.MoveHint = at(7);
    s.DownloadType = at(8).trimmed();
    s.DownloadAddress = at(9).trimmed();
    s.UseConfirmCode = isOne(at(10));
    s.VersionInfo = at(11).trimmed();
    s.ConfirmCodeType = at(12).trimmed();
    s.SiteOption14 = isOne(at(14));
    // A flag past the end of a short answer takes a default: true for ReverseAllowed, false for
    // the others.
    s.ReverseAllowed = has(16) ? isOne(at(16)) : true;
    s.UnifiedAuth = has(17) && isOne(at(17));
    s.RiskRatio = has(19) && isOne(at(19));
    s.RequiredFiles = has(20) ? at(20).trimmed() : QString();
    // Both dormant texts need field 22 to exist, which means 23 fields in layout 1 and 25 in
    // layout 2. When only field 21 exists, neither text is read.
    if (22 + shift < f.size()) {
        s.HasDormantTexts = true;
        s.DormantText1 = at(21);
        s.DormantText2 = at(22);
    }
    // Stays unset when the field is absent, so a caller can tell a missing field from "0".
    if (has(23)) s.ProxyClientAllowed = isOne(at(23));
    s.SiteOption24 = has(24) && isOne(at(24));
    if (has(25)) s.Option25 = at(25);
    if (has(26)) s.Option26 = at(26);
    if (has(27)) s.Option27 = at(27).trimmed();
}

void writeOptions(QStringList& f, int shift, const LoginSvrSiteInfo& s) {
    // Assumes f already has the layout's full length; formatLoginSvrAnswer sizes it before the
    // call.
    auto set = [&](int layout1Index, const QString& v) { f[layout1Index + shift] = v; };
    auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    set(4, flag(s.AutoLogin));
    set(5, s.QueryType);
    set(6, s.CommFiled);
    set(7, s.MoveHint);
    set(8, s.DownloadType);
    set(9, s.DownloadAddress);
    set(10, flag(s.UseConfirmCode));
    set(11, s.VersionInfo);
    set(12, s.ConfirmCodeType);
    set(14, flag(s.SiteOption14));
    set(16, flag(s.ReverseAllowed));
    set(17, flag(s.UnifiedAuth));
    set(19, flag(s.RiskRatio));
    set(20, s.RequiredFiles);
    set(21, s.DormantText1);
    set(22, s.DormantText2);
    set(23, flag(s.ProxyClientAllowed.value_or(false)));
    set(24, flag(s.SiteOption24));
    set(25, s.Option25);
    set(26, s.Option26);
    set(27, s.Option27);
}

// Keeps whatever the caller has already filled in, such as fieldCount, and only marks the answer
// Invalid with a reason.
LoginSvrAnswer invalid(LoginSvrAnswer a, QString problem) {
    a.kind = LoginSvrAnswer::Invalid;
    a.problem = std::move(problem);
    return a;
}

LoginSvrAnswer parseRefusal(const QStringList& f, LoginSvrAnswer a) {
    if (f.size() < 3) return invalid(std::move(a), QStringLiteral("refusal with %1 fields").arg(f.size()));
    a.kind = LoginSvrAnswer::Refusal;
    a.refusal.Message = f[1];
    // Only an exact "1" offers an upgrade. The download type and address fields are then required.
    if (f[2].trimmed() == QLatin1String("1")) {
        if (f.size() < 5)
            return invalid(std::move(a), QStringLiteral("upgrade offer with %1 fields").arg(f.size()));
        a.refusal.UpgradeOffered = true;
        a.refusal.DownloadType = f[3].trimmed();
        a.refusal.DownloadAddress = f[4].trimmed();
    }
    // "0" and any other value: the client may not log in.
    return a;
}

LoginSvrAnswer parseLayout1(const QStringList& f, LoginSvrAnswer a) {
    if (f.size() < kLayout1MinFields)
        return invalid(std::move(a), QStringLiteral("layout 1 with %1 fields, needs %2").arg(f.size()).arg(kLayout1MinFields));
    LoginSvrSiteInfo& s = a.site;
    s.Layout = 1;
    // Layout 1 keeps both fronts in field 0: the trading front in items 0 to 7 and the market-data
    // front in items 10 to 17.
    const QStringList fronts = f[0].split(kItem);
    QString problem;
    if (!readFront(fronts, 0, s.Trade, problem, "trading") || !readFront(fronts, 10, s.Md, problem, "market-data"))
        return invalid(std::move(a), problem);
    readOptions(f, 0, s);
    // Field 28 exists only in a full 29-field answer. Each of its two 0x01-separated halves
    // carries one front's cipher kind at item 9, and a missing half leaves that kind empty.
    if (f.size() > 28) {
        const QStringList parts = f[28].split(kKindSeparator);
        s.Trade.GmKind = item(item(parts, 0).split(kItem), 9).trimmed();
        s.Md.GmKind = item(item(parts, 1).split(kItem), 9).trimmed();
    }
    a.kind = LoginSvrAnswer::Site;
    return a;
}

LoginSvrAnswer parseLayout2(const QStringList& f, LoginSvrAnswer a) {
    if (f.size() < kLayout2MinFields)
        return invalid(std::move(a), QStringLiteral("layout 2 with %1 fields, needs %2").arg(f.size()).arg(kLayout2MinFields));
    LoginSvrSiteInfo& s = a.site;
    s.Layout = 2;
    // Layout 2 gives each front its own field after the "2" marker. The cipher kind is at item 9
    // and the certificate store at item 11.
    const QStringList trade = f[1].split(kItem);
    const QStringList md = f[2].split(kItem);
    QString problem;
    if (!readFront(trade, 0, s.Trade, problem, "trading") || !readFront(md, 0, s.Md, problem, "market-data"))
        return invalid(std::move(a), problem);
    s.Trade.GmKind = item(trade, 9).trimmed();
    s.Trade.CertStore = item(trade, 11).trimmed();
    s.Md.GmKind = item(md, 9).trimmed();
    s.Md.CertStore = item(md, 11).trimmed();
    readOptions(f, 2, s);
    a.kind = LoginSvrAnswer::Site;
    return a;
}

}  // namespace

LoginSvrAnswer parseLoginSvrAnswer(const QString& text) {
    LoginSvrAnswer a;
    const QStringList f = text.split(kField);
    a.fieldCount = int(f.size());
    // Splitting an empty text still yields one empty field, so fieldCount is 1 here.
    if (text.isEmpty()) return invalid(std::move(a), QStringLiteral("empty answer"));
    // The refusal marker is checked first. Any first field other than "FALSE" or "2" is tried as
    // layout 1.
    if (f[0].trimmed() == QLatin1String("FALSE")) return parseRefusal(f, std::move(a));
    if (f[0].trimmed() == QLatin1String("2")) return parseLayout2(f, std::move(a));
    return parseLayout1(f, std::move(a));
}

int fullFieldCount(int layout) { return layout == 2 ? 30 : 29; }

QString formatLoginSvrAnswer(const LoginSvrSiteInfo& s, int fieldCount) {
    const int full = fullFieldCount(s.Layout);
    const int minimum = s.Layout == 2 ? kLayout2MinFields : kLayout1MinFields;
    // A negative count means full length. Otherwise the count is clamped to the layout's range:
    // layout 1 with 5 gives 16 fields, and with 40 gives 29.
    const int count = fieldCount < 0 ? full : std::clamp(fieldCount, minimum, full);
    QStringList f;
    for (int i = 0; i < full; ++i) f.append(QString());
    if (s.Layout == 2) {
        f[0] = QStringLiteral("2");
        QStringList trade, md;
        writeFront(trade, 0, s.Trade);
        writeFront(md, 0, s.Md);
        for (QStringList* l : {&trade, &md})
            while (l->size() < 12) l->append(QString());
        trade[9] = s.Trade.GmKind;
        trade[11] = s.Trade.CertStore;
        md[9] = s.Md.GmKind;
        md[11] = s.Md.CertStore;
        f[1] = trade.join(kItem);
        f[2] = md.join(kItem);
        writeOptions(f, 2, s);
    } else {
        QStringList fronts;
        writeFront(fronts, 0, s.Trade);
        writeFront(fronts, 10, s.Md);
        f[0] = fronts.join(kItem);
        writeOptions(f, 0, s);
        QStringList tradeKinds, mdKinds;
        // Ten empty items per half put each cipher kind at item 9, where parseLayout1 reads it.
        for (int i = 0; i < 10; ++i) {
            tradeKinds.append(QString());
            mdKinds.append(QString());
        }
        tradeKinds[9] = s.Trade.GmKind;
        mdKinds[9] = s.Md.GmKind;
        f[28] = tradeKinds.join(kItem) + kKindSeparator + mdKinds.join(kItem);
    }
    // Fields past the count are dropped only after everything is built, so a shorter answer is a
    // prefix of the full one.
    return f.mid(0, count).join(kField);
}

QString formatLoginSvrRefusal(const LoginSvrRefusal& r) {
    // The download fields are added only when an upgrade is offered, which gives the five fields
    // parseRefusal then requires.
    QStringList f{QStringLiteral("FALSE"), r.Message, r.UpgradeOffered ? QStringLiteral("1") : QStringLiteral("0")};
    if (r.UpgradeOffered) f << r.DownloadType << r.DownloadAddress;
    return f.join(kField);
}

QByteArray encodeAnswerPayload(const QString& text, const TextScrambler& scrambler) {
    return compressAnswer(scrambler.encodeBytes(toGbk(text)));
}

std::optional<QString> decodeAnswerPayload(QByteArrayView payload, const TextScrambler& scrambler) {
    const std::optional<QByteArray> letters = inflateAnswer(payload);
    // Gives nothing when inflating fails or the text exceeds the text area. Otherwise the
    // descrambled bytes are read as GBK.
    if (!letters) return std::nullopt;
    return fromGbk(scrambler.decodeBytes(*letters));
}

}  // namespace pravex::sites
