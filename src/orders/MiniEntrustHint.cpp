/*
 * Maps the ticket's answer and hint lines and the counter's insert answer to one mini-window line,
 * red on failure.
 */
#include "orders/MiniEntrustHint.h"

namespace pravex::orders {

namespace {
MiniHintLine line(const QString& text, bool red) { return MiniHintLine{text, text, red}; }
}  // namespace

MiniHintLine MiniHintFromReturnMsg(int kind, const QString& text) { return line(text, kind == 0); }

MiniHintLine MiniHintFromEntrustHint(int kind, const QString& text) { return line(text, kind < 0); }

MiniHintLine MiniHintFromInsertAnswer(const QString& text, bool ok, const QString& refusalPrefix) {
    if (ok) return line(text, false);
    const QString marked = refusalPrefix + QLatin1Char('!');
    if (!text.startsWith(marked)) return line(text, true);
    // Only a refused answer starting with prefix and "!" splits: "P!no funds" shows "P！" with tool
    // tip "no funds".
    return MiniHintLine{refusalPrefix + QStringLiteral("！"), text.mid(marked.size()), true};
}

}  // namespace pravex::orders
