#pragma once
// The checks of the exercise dialogs and of the cancel of an application,
// free of widgets. The volume box of both dialogs takes whole numbers only; a
// sign, a decimal point or letters never reach the counter. Texts come back
// translated. Any thread.
#include <QString>
#include <QVector>
#include <optional>

namespace pravex::options {

// What the dialog's two buttons ask for.
enum class ExecFlag : char { GiveUp = '0', Exercise = '1' };

// A whole number of lots written with digits only (blanks around allowed);
// nullopt for anything else, also for an empty text.
std::optional<int> ParseLots(const QString& text);

struct ApplicationCheck {
    QString error;   // empty: accepted
    int volume = 0;  // the volume to send when accepted
    bool ok() const { return error.isEmpty(); }
};

// "期权申请" (every exchange but F3 and F5). `remaining` is the row's "总可用".
// An empty box is a volume of 0, allowed only for a give-up on F2 and F6; a
// give-up on F6 is always sent with 0, whatever the box holds.
ApplicationCheck CheckApplication(const QString& exchange, ExecFlag flag, const QString& volumeText, int remaining);

// "持仓选择" of the F3/F5 dialog.
enum class PositionChoice { Old = 0, Today = 1, TodayThenOld = 6 };

// "期权申请设置" (F3 and F5): `today` is the row's "今可用".
ApplicationCheck CheckApplicationSH(PositionChoice choice, const QString& volumeText, int remaining, int today);

// One request of an F3/F5 application: volume and position choice ('2' old, '4' today).
struct ApplicationPart {
    int volume = 0;
    char position = '2';
    bool operator==(const ApplicationPart&) const = default;
};
// The requests an accepted F3/F5 application sends, in order: "both" sends
// today's lots first, then the rest from the old positions.
QVector<ApplicationPart> SplitApplication(PositionChoice choice, int volume, int remaining, int today);

// What the cancel of an application does with a row of the flow grid.
struct CancelDecision {
    enum Kind { Ignore, Refuse, Ask } kind = Ignore;
    QString text;  // Refuse: the warning; Ask: the question
};
// `status` is the row's "委托状态" as shown; `serialNo` its "流水号".
CancelDecision DecideCancel(const QString& contract, const QString& status, const QString& serialNo);

// "委托状态为%s时不可撤单！" with the status put in as plain text: a status
// holding "%" or "%1" stays as it is.
QString CancelRefusedText(const QString& status);

// The confirmation of both dialogs ("确认递交申请").
QString ConfirmationText(ExecFlag flag, const QString& exchangeName, const QString& code, bool inTheMoney,
                         const QString& volumeText);

}  // namespace pravex::options
