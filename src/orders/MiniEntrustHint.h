#pragma once
// The mini order window's one output line. The ticket's answer line and
// order hint line, and the counter's answer to an order insert, all end up
// there while the window is open: red for a failure, black otherwise; the
// tool tip repeats the text (so a long line can still be read), except for
// a refused insert, whose line stays short and whose tool tip carries the
// counter's reason. Pure functions; any thread.
#include <QString>

namespace pravex::orders {

struct MiniHintLine {
    QString text;
    QString toolTip;
    bool red = false;
    bool operator==(const MiniHintLine&) const = default;
};

// The ticket's answer line: kind 0 a failure, 1 a success.
MiniHintLine MiniHintFromReturnMsg(int kind, const QString& text);
// The ticket's order hint line: a negative kind is a failure, 0 a success.
MiniHintLine MiniHintFromEntrustHint(int kind, const QString& text);
// The session's line for the mini window after an order insert answer:
// `refusalPrefix` (the translated "委托指令发送失败") and "!" in front of the
// counter's reason when refused, the accepting text otherwise.
MiniHintLine MiniHintFromInsertAnswer(const QString& text, bool ok, const QString& refusalPrefix);

}  // namespace pravex::orders
