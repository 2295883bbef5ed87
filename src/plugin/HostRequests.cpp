/*
 * Maps plug-in window requests onto IPluginWindow calls and computes the parts that need no
 * window. ServeWindowRequest decodes the request text with the local 8-bit codec and dispatches on
 * the message number, using subKind or value where a message has variants. FillQuoteSnapshot and
 * FundFigureCells turn board rows and fund figures into record and grid form, and HelpPagePath
 * keeps a help topic inside the help folder.
 */
#include "plugin/HostRequests.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cstring>

namespace pravex::plugin {

namespace {

// Plug-in texts are in the platform's encoding, as the host's other requests take them.
QString decoded(const QByteArray& text) { return QString::fromLocal8Bit(text); }

// Requests 3016 and 4019: where the text goes by sub-kind.
void logBySubKind(IPluginWindow& w, int subKind, const QString& text) {
    // Sub-kinds 0 goes to the application log. Sub-kinds 1, 2 and 5 all go to the order log at
    // different levels. Sub-kinds 3 and 4 go to the hint line as kind 0 and kind -1. Any other
    // sub-kind is dropped with no output.
    switch (subKind) {
    case 0: w.AppLog(text, 2); break;
    case 1: w.OrderLog(text, 5); break;
    case 2: w.OrderLog(text, 2); break;
    case 3: w.ShowEntrustHint(0, text); break;
    case 4: w.ShowEntrustHint(-1, text); break;
    case 5: w.OrderLog(text, 1); break;
    default: break;
    }
}

// Copies `text` into a fixed field, zero-terminated, at most `limit` bytes of text.
void putField(char* field, std::size_t size, const QString& text, std::size_t limit) {
    const QByteArray bytes = text.toLocal8Bit();
    // Copies the smallest of the encoded length, the field size minus one for the terminator, and
    // the caller's limit. For example, a 20-byte code into a 32-byte field with limit 16 copies 16
    // bytes. The limit counts encoded bytes.
    const std::size_t n = std::min({std::size_t(bytes.size()), size - 1, limit});
    // Zeroing the whole field first leaves the terminator, and every byte after the text, at zero.
    std::memset(field, 0, size);
    std::memcpy(field, bytes.constData(), n);
}

}  // namespace

void FillQuoteSnapshot(PravexQuoteSnapshot& r, const BoardQuote& q) {
    // Only a side that is exactly "-" after trimming is replaced; an empty side is copied as
    // empty.
    const auto orLast = [&q](const QString& side) { return side.trimmed() == QLatin1String("-") ? q.last : side; };
    putField(r.code, sizeof r.code, q.code, 16);
    // With the field size as the limit, only the terminator rule cuts these texts.
    putField(r.lastPrice, sizeof r.lastPrice, q.last, sizeof r.lastPrice);
    putField(r.bidPrice, sizeof r.bidPrice, orLast(q.bid), sizeof r.bidPrice);
    putField(r.askPrice, sizeof r.askPrice, orLast(q.ask), sizeof r.askPrice);
    putField(r.downLimit, sizeof r.downLimit, q.down, sizeof r.downLimit);
    putField(r.upLimit, sizeof r.upLimit, q.up, sizeof r.upLimit);
}

std::vector<FundCell> FundFigureCells(const QString& figures) {
    const QStringList f = figures.split(QLatin1Char('|'));
    // QStringList::value gives an empty string for a missing index, so a short text still fills
    // every cell. For example, "a|b" puts "b/a" in column 3, row 1 and "/" in column 3, row 2.
    const auto at = [&f](int i) { return f.value(i).trimmed(); };
    // Field 8 is not shown.
    return {{3, 1, at(1) + QLatin1Char('/') + at(0)},
            {3, 2, at(3) + QLatin1Char('/') + at(2)},
            {1, 2, at(4)},
            {1, 0, at(5)},
            {1, 6, at(6), true},
            {5, 0, at(7)},
            {5, 4, at(9)},
            {7, 4, at(10)}};
}

std::optional<QString> HelpPagePath(const QString& helpDir, const QString& topic) {
    QString t = topic.trimmed();
    t.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Backslashes become "/" first, so a topic like "html\page.htm" is checked and joined as a
    // relative path.
    if (t.isEmpty() || helpDir.isEmpty() || QDir::isAbsolutePath(t)) return std::nullopt;
    // Any ".." component is refused before the file system is touched, even one that would resolve
    // back inside the folder.
    if (t.split(QLatin1Char('/')).contains(QStringLiteral(".."))) return std::nullopt;
    const QFileInfo page(QDir(helpDir).filePath(t));
    // isFile is false for a missing path and for a directory.
    if (!page.isFile()) return std::nullopt;
    // Canonical paths resolve links on both sides, so a link inside the folder that points outside
    // fails the prefix test. The trailing "/" stops a sibling folder whose name starts with the
    // help folder's name from matching.
    const QString root = QDir(helpDir).canonicalPath() + QLatin1Char('/');
    const QString real = page.canonicalFilePath();
    // canonicalPath is empty for a help folder that does not exist, which leaves root as just "/";
    // the size check rejects that case.
    if (root.size() < 2 || !real.startsWith(root)) return std::nullopt;
    return real;
}

bool ServeWindowRequest(IPluginWindow& w, int message, const QByteArray& raw, int subKind, std::int64_t value) {
    // The raw text is decoded for every request, including messages that ignore it.
    const QString text = decoded(raw);
    switch (message) {
    case 6:
    case 3036: w.OpenHelp(text); return true;
    case 1002: w.OrderByText(value, text); return true;
    case 3001: w.Subscribe(text); return true;
    case 3002: w.PositionProfits(text); return true;
    case 3003: w.FundFigures(text); return true;
    case 3006: w.ShowTradePage(PluginTradePage::Orders); return true;
    case 3007:
        // Sub-kinds -2 and -1 go to the hint line unchanged, 0 goes to the order log at level 5,
        // and 1 goes to the hint line as kind 0. Any other sub-kind is still reported as served.
        if (subKind == -2 || subKind == -1) w.ShowEntrustHint(subKind, text);
        else if (subKind == 0) w.OrderLog(text, 5);
        else if (subKind == 1) w.ShowEntrustHint(0, text);
        return true;
    case 3008: w.ShowCombinationQuotes(); return true;
    case 3009: w.RestoreLevelPrice(); return true;
    case 3010:
    case 3028: w.SelectContract(text, true); return true;
    case 3011: w.ReloadParkedOrders(); return true;
    case 3012: w.ShowTradePage(PluginTradePage::Parked); return true;
    case 3014: w.ShowReturnMsg(text, subKind == 0); return true;
    case 3015: w.SelectContract(text, false); return true;
    case 3016:
    case 4019: logBySubKind(w, subKind, text); return true;
    case 3017:
        // Only sub-kind 0 subscribes, but the request counts as served either way.
        if (subKind == 0) w.Subscribe(text);
        return true;
    case 3018: w.SetStayOnTop(value == 0); return true;  // the menu command toggles the given state
    case 3019: w.HideOrderPanel(); return true;
    case 3021: w.EnterProgramDirectory(); return true;
    case 3024: w.StatementConfirmed(); return true;
    // Only the low byte of value is passed on, as the status character.
    case 3025: w.PlayStatusSound(char(value)); return true;
    case 3037: w.SubscribeTradeCard(text); return true;
    case 4001: w.ToggleStayOnTop(); return true;
    case 4003: w.RefreshTradePages(); return true;
    case 4010: w.ArrangeTradePage(); return true;
    // value is narrowed to 32 bits.
    case 4013: w.KeepConditionValue(std::int32_t(value)); return true;
    case 4021: w.RestoreHedge(); return true;
    case 5000: w.EndApplication(); return true;
    // false leaves messages outside this list to the caller.
    default: return false;
    }
}

}  // namespace pravex::plugin
