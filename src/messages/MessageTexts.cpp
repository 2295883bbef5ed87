/*
 * Turns the counter's message records and login values into display texts, filters and
 * comparisons, reading fixed-size fields through getField.
 */
#include "messages/MessageTexts.h"

#include <QDate>
#include <QTime>
#include <cstring>

#include "base/Gbk.h"

namespace pravex::messages {

QString LastLoginText(int date, int time) {
    const QString unknown = QStringLiteral("未知");
    if (date <= 0 || time < 0) return unknown;
    const QDate d(date / 10000, date / 100 % 100, date % 100);
    // Example: 93000 pads to "093000", 09:30:00. 93000123 pads to "093000123", whose first six
    // digits give the same time. Ten or more digits give "未知".
    QString digits = QString::number(time);
    // Six digits of hhmmss; a longer time carries milliseconds after them.
    if (digits.size() > 9) return unknown;
    digits = digits.size() <= 6 ? digits.rightJustified(6, u'0') : digits.rightJustified(9, u'0').left(6);
    const QTime t(digits.left(2).toInt(), digits.mid(2, 2).toInt(), digits.mid(4, 2).toInt());
    // A time of 0 is treated as missing although 00:00:00 is valid.
    if (!d.isValid() || !t.isValid() || time == 0) return unknown;
    return d.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + t.toString(QStringLiteral("HH:mm:ss"));
}

char CategoryOf(const CMessageNotificationField& m) {
    const QString kind = getField(m.MsgKind);
    // A last character outside Latin-1 gives 0.
    return kind.isEmpty() ? 0 : kind.back().toLatin1();
}

// Example: box 2 keeps category '1', since '1' − '0' + 1 = 2. Any box ≤ 0 keeps all, and only such
// boxes keep an empty category (0).
bool CategoryKeeps(int boxIndex, char category) { return boxIndex <= 0 || category - '0' + 1 == boxIndex; }

QString ConfirmationId(const CMessageNotificationField& m) {
    const QString key = getField(m.MsgKey);
    return key.isEmpty() ? getField(m.MsgNo) : key;
}

CMessageNotificationField FromPush(const CQhMessageNotificationPushField& p) {
    CMessageNotificationField m;
    // Zeroing leaves MsgKey, MsgNo and ReadFlag empty, so a push has no key until Answered.
    std::memset(&m, 0, sizeof m);
    m.MsgDate = p.MsgDate;
    m.MsgTime = p.MsgTime;
    std::memcpy(m.MsgKind, p.MsgKind, sizeof m.MsgKind);
    std::memcpy(m.Title, p.Title, sizeof m.Title);
    std::memcpy(m.Content, p.Content, sizeof m.Content);
    return m;
}

// Fields are compared as raw bytes, not as decoded text.
bool SameMessage(const CMessageNotificationField& a, const CMessageNotificationField& b) {
    return a.MsgDate == b.MsgDate && a.MsgTime == b.MsgTime && getFieldBytes(a.MsgKind) == getFieldBytes(b.MsgKind) &&
           getFieldBytes(a.Title) == getFieldBytes(b.Title) && getFieldBytes(a.Content) == getFieldBytes(b.Content);
}

QString RiskSentence(const QString& code) {
    if (code == QLatin1String("1")) return QStringLiteral("长时间未修改交易密码,存在风险,请及时修改！");
    if (code == QLatin1String("2")) return QStringLiteral("密码为初始密码，存在风险，请及时修改！");
    return QString();
}

QString NoticeText(const QString& notice) {
    QString text = notice;
    // Works on a copy, since replace changes its string.
    return text.replace(u'^', u'\n');
}

QString RiskLabel(const QString& riskType, const QString& first, const QString& second) {
    // Upper-casing lets "t" and "s" match too; a type holding both letters gives the first notice.
    const QString type = riskType.toUpper();
    if (type.contains(u'T')) return first;
    if (type.contains(u'S')) return second;
    return QString();
}

// Only pads: a value with more than six digits is not cut.
QString SixDigitTime(int time) { return QString::number(time).rightJustified(6, u'0'); }

}  // namespace pravex::messages
