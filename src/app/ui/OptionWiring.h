#pragma once
// The option holder's windows in the main window: the trade page "期权执行"
// (expiring positions, applications and their flow), "询价" from the boards
// and the chain, and the hedge window "对冲设置". Made after login with the
// grids; GUI thread.
#include <QColor>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "base/Prompts.h"
#include "options/exercise/ui/ExercisePage.h"
#include "options/exercise/ui/HedgeWindows.h"

class QAction;

namespace pravex::data {
class TBasicInfo_Impl;
}
namespace pravex::login {
class LoginSessions;
}
namespace pravex::options::ui {
class TfrmDoApp;
class TfrmDoAppSH;
class TfrmOptColorSet;
}  // namespace pravex::options::ui

namespace pravex::app {

class TfrmMain;
class TradeGrids;

class OptionWiring final {
public:
    struct Context {
        TfrmMain& main;
        data::TBasicInfo_Impl& store;
        login::LoginSessions& sessions;
        TradeGrids& grids;
        bool offerTodayAndOld = false;  // "OpenDropTodayAndHis": "6 平今+平仓" in the F3/F5 dialog
    };
    explicit OptionWiring(Context context);
    ~OptionWiring();
    OptionWiring(const OptionWiring&) = delete;
    OptionWiring& operator=(const OptionWiring&) = delete;

    // Message boxes (tests answer them).
    Prompts prompts;
    // Called with an application dialog before it runs; a dialog already
    // closed by the hook is not run again (tests).
    std::function<void(options::ui::TfrmDoApp&)> OnApplicationDialog;
    std::function<void(options::ui::TfrmDoAppSH&)> OnApplicationSHDialog;
    // Called with the hedge window before it shows.
    std::function<void(options::ui::TfrmOptOffsetSet&)> OnHedgeWindow;
    // Called with the colour dialog instead of running it (tests): its choice() decides.
    std::function<void(options::ui::TfrmOptColorSet&)> OnColorDialog;
    // The row look of the positions changed in FutuOptColorSetConfig.ini: the grids take it.
    std::function<void()> OnLookChanged;
    // One of the page's two grids took (true) or lost (false) the focus: the
    // trade refresh waits meanwhile.
    std::function<void(bool)> OnGridFocus;

    options::ui::TExercisePage* Page() const { return page_.data(); }
    options::ui::TfrmOptOffsetSet* HedgeWindow() const { return hedge_.data(); }

    // The page's queries: positions, expiring positions of the box's exchange and the flow.
    void Query();
    // "申请递交": the current expiring position.
    void btnOptionExectAskClick();
    // "取消申请": the current application of the flow.
    void btnOptionDropClick();
    // "询价" of a contract from a board or the chain.
    void AskQuote(const QString& code);
    // "对冲设置": the hedge window, application-modal; it closes itself.
    void mniOptOffsetSetClick();
    // "风格配置": striped rows or moneyness colours for the positions; the query runs again.
    void mniOptColorSetClick();
    // "申请修改" on the flow: applications can be changed on the financial exchange only.
    void mniModiAppClick();
    // The position grid's current row takes red in the colour look (the file's
    // choice); in the striped look the exercise profit is right-aligned.
    void ApplyLook();

private:
    bool loggedIn() const;
    QAction* addItem(QWidget* view, const char* name, const char* text, void (OptionWiring::*handler)());
    void refreshHedgeWindow();

    Context ctx_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    QPointer<options::ui::TExercisePage> page_;
    QPointer<options::ui::TfrmOptOffsetSet> hedge_;
    QPointer<QAction> hedgeItem_;
    std::optional<QColor> plainHighlight_;  // the position grid's own current-row colour
};

}  // namespace pravex::app
