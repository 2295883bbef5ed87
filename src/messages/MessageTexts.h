#pragma once
// Texts of the message window and the full list: the last login time, the
// category filter and the read confirmation's identifier. Any thread.
#include <QString>

#include "vendor/records/Messages.h"

namespace pravex::messages {

// "yyyy-mm-dd hh:mm:ss" from the login answer's date (yyyymmdd) and time
// (hhmmss, or hhmmss followed by milliseconds); "未知" when either is
// missing or is no date or time.
QString LastLoginText(int date, int time);

// The category digit ('0' system, '1' risk control, '2' other): the last
// character of the field's text; 0 when the field is empty.
char CategoryOf(const CMessageNotificationField& m);
// The full list's category box: entry 0 "全部" keeps every message, entry
// i keeps those whose category digit is i − 1.
bool CategoryKeeps(int boxIndex, char category);

// The identifier a read confirmation names: the key, else the number; empty
// (nothing is sent) when the message has neither.
QString ConfirmationId(const CMessageNotificationField& m);

// A pushed message as a query-sized record: date, time, category, title and content.
CMessageNotificationField FromPush(const CQhMessageNotificationPushField& p);
// Whether two records are the same message: date, time, category, title and content.
bool SameMessage(const CMessageNotificationField& a, const CMessageNotificationField& b);

// The sentence of page "注意" for a password-risk code (untranslated, the
// page indents it by six spaces), empty for none.
QString RiskSentence(const QString& code);
// The login notice: every "^" starts a new line.
QString NoticeText(const QString& notice);
// The risk label: the first notice when the risk type holds a "T", else the
// second when it holds an "S", else nothing.
QString RiskLabel(const QString& riskType, const QString& first, const QString& second);
// hhmmss as six digits ("93000" → "093000").
QString SixDigitTime(int time);

}  // namespace pravex::messages
