// The application dialogs on their own (offscreen): what the buttons leave
// for the caller, and the refusals that keep the dialog open.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "options/exercise/ui/ApplicationDialogs.h"

namespace pravex::options::ui {
namespace {

// Collects the text of each warning shown through Prompts. The Warn function keeps a pointer to
// this object, so it must outlive the dialog it is given to.
struct Recorded {
    QStringList warnings;
    Prompts prompts() {
        Prompts p;
        p.Warn = [this](const QString&, const QString& text) { warnings << text; };
        return p;
    }
};

// A row for contract X1 with `remaining` lots, `today` of them opened today.
ApplicationRow row(const char* exchange, int remaining, int today = 0) {
    ApplicationRow r;
    r.Code = QStringLiteral("X1");
    r.Exchange = QString::fromLatin1(exchange);
    r.Remaining = remaining;
    r.Today = today;
    return r;
}

// With the preference on, the position box has three choices: old, today and both, by the cases'
// indexes. A refusal keeps the dialog open with result 0, shows exactly one warning and clears the
// amount. An accepted application leaves the flag and parts for the caller, today's lots first.
TEST(ApplicationDialogs, OldAndTodayDialogSendsTodayFirstAndRefusesWhatIsNotThere) {
    using Parts = QVector<ApplicationPart>;
    const struct {
        const char* what;
        int choice;  // index in "持仓选择"
        const char* volume;
        Parts parts;  // empty: refused
        const char* warning;
    } cases[] = {
        {"both", 2, "10", Parts{{4, '4'}, {6, '2'}}, nullptr},
        {"today", 1, "4", Parts{{4, '4'}}, nullptr},
        {"too many today", 1, "5", {}, "今仓可用持仓不足,请检查申请手数！"},
        {"too many old", 0, "9", {}, "老仓可用持仓不足,请检查申请手数！"},
        {"nothing", 0, "", {}, "申请数量应大于0！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Recorded rec;
        TfrmDoAppSH d(row("F3", 12, 4), true, rec.prompts());
        ASSERT_EQ(d.cbbPosition->count(), 3);
        d.cbbPosition->setCurrentIndex(c.choice);
        d.edtAmount->setText(QString::fromLatin1(c.volume));
        d.btnExec->click();
        if (c.parts.isEmpty()) {
            EXPECT_EQ(d.result(), 0);
            EXPECT_EQ(rec.warnings, QStringList{QString::fromUtf8(c.warning)});
            EXPECT_TRUE(d.edtAmount->text().isEmpty());
        } else {
            EXPECT_EQ(d.result(), int(QDialog::Accepted));
            EXPECT_EQ(d.Flag(), ExecFlag::Exercise);
            EXPECT_EQ(d.Parts(), c.parts);
        }
    }
    Recorded rec;
    EXPECT_EQ(TfrmDoAppSH(row("F5", 12, 4), false, rec.prompts()).cbbPosition->count(), 2) << "both only when the preference is on";
}

// F6's drop button cancels the automatic exercise and sends volume 0 whatever was typed. F4's is a
// plain give-up: the futures hedge box is disabled, every lot is proposed, and an empty amount is
// refused on exercise.
TEST(ApplicationDialogs, TheSixthExchangeCancelsTheAutomaticExerciseWithNoVolume) {
    Recorded rec;
    TfrmDoApp f6(row("F6", 5), rec.prompts());
    EXPECT_EQ(f6.btnDrop->text(), QStringLiteral("取消自动行权"));
    EXPECT_TRUE(f6.chkFuturesHedge->isEnabled());
    f6.edtAmount->setText(QStringLiteral("3"));
    f6.btnDrop->click();
    EXPECT_EQ(f6.result(), int(QDialog::Accepted));
    EXPECT_EQ(f6.Flag(), ExecFlag::GiveUp);
    EXPECT_EQ(f6.Volume(), 0);

    TfrmDoApp f4(row("F4", 5), rec.prompts());
    EXPECT_EQ(f4.btnDrop->text(), QStringLiteral("放弃行权"));
    EXPECT_FALSE(f4.chkFuturesHedge->isEnabled());
    EXPECT_EQ(f4.edtAmount->text(), QStringLiteral("5")) << "the financial exchange proposes every lot";
    f4.edtAmount->clear();
    f4.btnExec->click();
    EXPECT_EQ(f4.result(), 0);
    EXPECT_EQ(rec.warnings.last(), QStringLiteral("申请手数必须大于 0,请确认！"));
}

}  // namespace
}  // namespace pravex::options::ui
