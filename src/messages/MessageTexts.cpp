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
    QString digits = QString::number(time);
    // Six digits of hhmmss; a longer time carries milliseconds after them.
    if (digits.size() > 9) return unknown;
    digits = digits.size() <= 6 ? digits.rightJustified(6, u'0') : digits.rightJustified(9, u'0').left(6);
    const QTime t(digits.left(2).toInt(), digits.mid(2, 2).toInt(), digits.mid(4, 2).toInt());
    if (!d.isValid() || !t.isValid() || time == 0) return unknown;
    return d.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + t.toString(QStringLiteral("HH:mm:ss"));
}

char CategoryOf(const CMessageNotificationField& m) {
    const QString kind = getField(m.MsgKind);
    return kind.isEmpty() ? 0 : kind.back().toLatin1();
}

bool CategoryKeeps(int boxIndex, char category) { return boxIndex <= 0 || category - '0' + 1 == boxIndex; }

QString ConfirmationId(const CMessageNotificationField& m) {
    const QString key = getField(m.MsgKey);
    return key.isEmpty() ? getField(m.MsgNo) : key;
}

CMessageNotificationField FromPush(const CQhMessageNotificationPushField& p) {
    CMessageNotificationField m;
    std::memset(&m, 0, sizeof m);
    m.MsgDate = p.MsgDate;
    m.MsgTime = p.MsgTime;
    std::memcpy(m.MsgKind, p.MsgKind, sizeof m.MsgKind);
    std::memcpy(m.Title, p.Title, sizeof m.Title);
    std::memcpy(m.Content, p.Content, sizeof m.Content);
    return m;
}

}  // namespace pravex::messages
