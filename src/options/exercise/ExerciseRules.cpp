/*
 * Turns the volume text of the exercise dialogs into a checked lot count, splits an F3/F5
 * application into today and old parts, decides what the cancel of a flow grid row does, and
 * builds the confirmation text. Each function is stateless, and every message is passed through
 * the current translator before it is returned, so callers show it as is. The dialogs call
 * CheckApplication or CheckApplicationSH first. For F3/F5 they then pass the accepted volume to
 * SplitApplication.
 */
#include "options/exercise/ExerciseRules.h"

#include <cstdint>
#include <limits>

#include "data/toolkit/BusinessToolKit.h"
#include "i18n/Translation.h"
#include "orders/PriceMath.h"

namespace pravex::options {
namespace {

QString tr(const QString& text) { return i18n::Translator::current().GetTransInfo(text); }

// A refusal carries volume 0 next to its translated message.
ApplicationCheck refuse(const char* text) { return ApplicationCheck{tr(QString::fromUtf8(text)), 0}; }

ApplicationCheck accept(int volume) { return ApplicationCheck{QString(), volume}; }

bool takesEmptyGiveUp(const QString& exchange) {
    return exchange == QLatin1String("F2") || exchange == QLatin1String("F6");
}

}  // namespace

std::optional<int> ParseLots(const QString& text) {
    const std::optional<long long> v = orders::ParseVolume(text);
    // Values above the 32-bit maximum become nullopt, so the narrowing cast below cannot wrap.
    if (!v || *v > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return int(*v);
}

ApplicationCheck CheckApplication(const QString& exchange, ExecFlag flag, const QString& volumeText, int remaining) {
    const bool empty = volumeText.trimmed().isEmpty();
    // An empty box counts as 0 lots and skips parsing, and text that fails to parse is refused
    // with the same message as 0. Example: on F1 an empty box gives 0, passes the remaining check
    // and is refused at the zero check. On F6 a give-up with an empty box is accepted.
    const std::optional<int> lots = empty ? std::optional<int>(0) : ParseLots(volumeText);
    if (!lots) return refuse("申请手数必须大于 0,请确认！");
    if (*lots > remaining) return refuse("申请手数大于买可用！");
    const bool emptyAllowed = takesEmptyGiveUp(exchange);
    if (*lots == 0 && !emptyAllowed) return refuse("申请手数必须大于 0,请确认！");
    if (emptyAllowed && flag == ExecFlag::Exercise) {
        if (empty) return refuse("申请手数不能为空,请确认！");
        // Exercising nothing is no application.
        if (*lots == 0) return refuse("申请手数必须大于 0,请确认！");
    }
    // An F6 give-up is sent with 0 whatever was typed, as long as the checks above passed.
    if (exchange == QLatin1String("F6") && flag == ExecFlag::GiveUp) return accept(0);
    return accept(*lots);
}

ApplicationCheck CheckApplicationSH(PositionChoice choice, const QString& volumeText, int remaining, int today) {
    const std::optional<int> lots = ParseLots(volumeText);
    if (!lots || *lots <= 0) return refuse("申请数量应大于0！");
    switch (choice) {
    case PositionChoice::Old:
        // Old lots available are the total less today's: remaining 10 and today 4 allow at most 6.
        if (*lots > remaining - today) return refuse("老仓可用持仓不足,请检查申请手数！");
        break;
    case PositionChoice::Today:
        if (*lots > today) return refuse("今仓可用持仓不足,请检查申请手数！");
        break;
    case PositionChoice::TodayThenOld:
        if (*lots > remaining) return refuse("总可用持仓不足,请检查申请手数！");
        break;
    }
    return accept(*lots);
}

QVector<ApplicationPart> SplitApplication(PositionChoice choice, int volume, int remaining, int today) {
    if (volume <= 0) return {};
    switch (choice) {
    case PositionChoice::Old: return {{volume, '2'}};
    case PositionChoice::Today: return {{volume, '4'}};
    case PositionChoice::TodayThenOld: break;
    }
    QVector<ApplicationPart> parts;
    int left = volume;
    // Today's lots go first, capped at the volume, and the rest goes to old positions only if any
    // exist. Example: volume 10, remaining 15, today 4 gives {4,'4'} then {6,'2'}. With today 12
    // it gives the single part {10,'4'}.
    if (today > 0) {
        const int first = today < volume ? today : volume;
        parts.push_back({first, '4'});
        left -= first;
    }
    if (remaining - today > 0 && left > 0) parts.push_back({left, '2'});
    return parts;
}

QString CancelRefusedText(const QString& status) {
    // The template is a translation and the status comes from the counter:
    // neither is read as a format.
    QString text = tr(QStringLiteral("委托状态为%s时不可撤单！"));
    // Only the first "%s" is replaced. A translation without it gets the status appended at the
    // end.
    const qsizetype at = text.indexOf(QLatin1String("%s"));
    if (at >= 0) text.replace(at, 2, status);
    else text += status;
    return text;
}

CancelDecision DecideCancel(const QString& contract, const QString& status, const QString& serialNo) {
    if (contract.trimmed().isEmpty()) return {CancelDecision::Refuse, tr(QStringLiteral("请选择要取消申请的持仓！！"))};
    const QString s = status.trimmed();
    // A row without a status is ignored silently, with no warning.
    if (s.isEmpty()) return {CancelDecision::Ignore, {}};
    bool cancellable = false;
    // The allowed states are compared in their translated form, because the status is taken from
    // the grid as shown.
    for (const char* allowed : {"未报", "已报", "部成", "撤废"})
        if (s == tr(QString::fromUtf8(allowed))) cancellable = true;
    if (!cancellable) return {CancelDecision::Refuse, CancelRefusedText(s)};
    return {CancelDecision::Ask, tr(QStringLiteral("确认撤销申请,流水号:")) + serialNo.trimmed() + QStringLiteral("?")};
}

QString ConfirmationText(ExecFlag flag, const QString& exchangeName, const QString& code, bool inTheMoney,
                         const QString& volumeText) {
    const QString nl = QStringLiteral("\n\r");
    // The flag's own character ('0' or '1') is handed to ExecFlagText, and the lines are separated
    // by "\n\r".
    return TBusinessToolKit::ExecFlagText(QString(QChar::fromLatin1(char(flag)))) + tr(QStringLiteral("递交申请信息:")) +
           nl + tr(QStringLiteral("交易类别: ")) + exchangeName + nl + tr(QStringLiteral("合约代码: ")) + code + nl +
           tr(QStringLiteral("类型: ")) + TBusinessToolKit::InTheMoneyText(inTheMoney ? QStringLiteral("1") : QStringLiteral("0")) +
           nl + tr(QStringLiteral("申请手数: ")) + volumeText.trimmed();
}

}  // namespace pravex::options
