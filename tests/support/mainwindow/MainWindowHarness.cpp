/*
 * Builds the real main window on a temporary home and drives it the way a user would, so tests can
 * log in, place orders and change preferences against a simulated counter. open() makes the client
 * config, writes the requested files, builds the shutdown routine around a RecordingProcess, then
 * the main form and, when wired, the login wiring. startLogin() and logIn() show the window and
 * fill in the login dialog from a timer. buyOneLot() and editPreferences() go through the wiring
 * and the menu, so they run only after a login. The free helpers start a counter from the sample
 * configuration, rewrite counter.ini text, type orders into the panel, close message boxes and
 * build quote books.
 */
#include "support/mainwindow/MainWindowHarness.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QComboBox>
#include <QTest>
#include <QTimer>

#include "app/ui/ScriptedLoginDriver.h"
#include "app/ui/OrderPanel.h"
#include "counter/SimulatedCounter.h"
#include "data/toolkit/ToolKit.h"
#include "orders/ui/EntrustConfigDialog.h"
#include "orders/ui/EntrustInputPanel.h"
#include "login/LoginFakes.h"
#include "session/login/EmbeddedSite.h"
#include "session/login/ui/TPasswordEdit.h"
#include "session/login/ui/ufrmLogin.h"

namespace pravex::test {

// startLogin types these when options.account is empty, and buyOneLot reads the counter funds of
// kAccount.
const QString MainWindowHarness::kAccount = QStringLiteral("100001");
const QString MainWindowHarness::kPassword = QStringLiteral("demo100001");

MainWindowHarness::~MainWindowHarness() { close(); }

void MainWindowHarness::open() {
    // The site's "CommFiled" flags are read back through the toolkit, as the program does.
    config = login::test::MakeConfig(home, options.sites, QString(),
                                     [](const QString& text) { return TToolKit::UnscrambleText(text); });
    // A loginSite of 0 writes nothing, so the config keeps what MakeConfig gave it; a positive
    // site is set both in the stored file and in the live `index`, so the two agree.
    if (options.loginSite > 0) {
        config->WriteClientInteger(QStringLiteral("LoginServer"), QStringLiteral("index"), options.loginSite);
        config->index = options.loginSite;
    }
    // The files go to disk after the config exists but before the window is built, so the window
    // finds them when it is constructed.
    for (const auto& [path, bytes] : options.files) home.write(path, bytes);

    // The raw pointer is taken before ownership moves into the shutdown routine; `process` stays
    // valid only while `shutdown` lives.
    auto p = std::make_unique<RecordingProcess>();
    p->startsAgain = options.restartSucceeds;
    process = p.get();
    shutdown = std::make_unique<app::ShutdownRoutine>(std::move(p));
    app::MainFormDeps deps;
    deps.config = config.get();
    deps.shutdown = shutdown.get();
    deps.homeDir = home.path();
    deps.useTray = false;
    deps.translate = options.translate;
    // The form gets raw pointers to config and shutdown; both members are declared before `main`,
    // so they are destroyed after it.
    main = std::make_unique<app::TfrmMain>(deps);
    // startLogin, logIn and buyOneLot all use `wiring`, so they need `options.wired`.
    if (options.wired) wiring = std::make_unique<app::LoginWiring>(*main, *config, store, home.path());
}

void MainWindowHarness::startLogin() {
    wiring->OnLoginDialog = [this](login::TfrmLogin& dialog) {
        // The single-shot timer is tied to the dialog, so the submission runs 50 ms after the
        // dialog comes up and is dropped if the dialog is destroyed first; onLoginDialog runs
        // before the credentials are typed.
        QTimer::singleShot(50, &dialog, [this, &dialog] {
            if (options.onLoginDialog) options.onLoginDialog(dialog);
            if (options.account.isEmpty())
                app::SubmitLoginDialog(dialog, kAccount, kPassword);
            else
                app::SubmitLoginDialog(dialog, options.account, options.password);
        });
    };
    main->resize(options.size);
    main->show();
}

bool MainWindowHarness::logIn(int timeoutMs) {
    // ready_ is cleared and OnReady is set before the login starts, so a true left over from an
    // earlier login is not reused and this login's signal is not missed.
    ready_ = false;
    wiring->OnReady = [this] { ready_ = true; };
    startLogin();
    return login::test::WaitFor([this] { return ready_; }, timeoutMs);
}

void MainWindowHarness::close() {
    // The wiring holds a reference to the window, so it must go first.
    wiring.reset();
    main.reset();
}

// Example: for account 100001 the text "[Account.100001]\nRights=ab\r\n" becomes
// "[Account.100001]\nRights=xy\r\n". The first "\nRights=" after the header counts only when it
// comes before the next "\n[", so another account's line is never changed. The value ends at CR or
// LF, which keeps CRLF endings.
QByteArray withRights(QByteArray ini, const QString& account, const QByteArray& rights) {
    const qsizetype section = ini.indexOf("[Account." + account.toLatin1() + ']');
    if (section < 0) return ini;
    const qsizetype next = ini.indexOf("\n[", section + 1);
    const qsizetype line = ini.indexOf("\nRights=", section);
    if (line < 0 || (next >= 0 && line > next)) return ini;
    // sizeof counts the terminating NUL, hence the -1: the value starts 8 characters after the
    // newline.
    const qsizetype value = line + qsizetype(sizeof "\nRights=") - 1;
    qsizetype end = value;
    while (end < ini.size() && ini[end] != '\r' && ini[end] != '\n') ++end;
    return ini.replace(value, end - value, rights);
}

// Both `load` and `start` report through `error`, and either failure gives null. historyPageRows
// replaces the sample's page size only when it is positive.
std::shared_ptr<counter::SimulatedCounter> startSampleCounter(const QString& home, int tradeDate, QString* error,
                                                              int historyPageRows) {
    counter::CounterConfig cfg;
    if (!counter::CounterConfig::load(login::EmbeddedSite::DefaultSampleConfig(), cfg, error)) return nullptr;
    cfg.useInProcessFronts();
    cfg.tradeDate = tradeDate;
    // An interval of 0 stops the quote generator, so only books set by the test move the market.
    cfg.quoteIntervalMs = 0;
    cfg.database = QDir(home).filePath(QStringLiteral("counter.db"));
    if (historyPageRows > 0) cfg.historyPageRows = historyPageRows;
    auto sim = std::make_shared<counter::SimulatedCounter>(cfg, home);
    if (!sim->start(error)) return nullptr;
    return sim;
}

// Only the exact text "QuoteIntervalMs=500" is replaced, so a sample with any other interval stays
// unchanged.
QByteArray stillCounterIni() {
    QFile sample(login::EmbeddedSite::DefaultSampleConfig());
    if (!sample.open(QIODevice::ReadOnly)) return {};
    QByteArray ini = sample.readAll();
    ini.replace("QuoteIntervalMs=500", "QuoteIntervalMs=0");
    return ini;
}

std::shared_ptr<counter::SimulatedCounter> startSampleCounter(
    const QString& dir, const std::function<void(counter::CounterConfig&)>& adjust, QString* error) {
    counter::CounterConfig cfg;
    if (!counter::CounterConfig::load(login::EmbeddedSite::DefaultSampleConfig(), cfg, error)) return nullptr;
    cfg.useInProcessFronts();
    cfg.quoteIntervalMs = 0;
    cfg.database = QDir(dir).filePath(QStringLiteral("counter.db"));
    // `adjust` runs after the defaults, so it can override even the database path or the quote
    // interval.
    if (adjust) adjust(cfg);
    auto sim = std::make_shared<counter::SimulatedCounter>(cfg, dir);
    if (!sim->start(error)) return nullptr;
    return sim;
}

// Must run before open(), which writes `options.files`. Assigning the list drops any files set
// earlier. ConfirmEntrust=0 lets the demo account's orders go out without a confirmation prompt.
void MainWindowHarness::useStillCounter() {
    options.size = {1400, 900};
    options.files = {{QStringLiteral("counter/counter.ini"), stillCounterIni()},
                     {kAccount + QStringLiteral("/MyTrade.ini"), "[Param]\nConfirmEntrust=0\n"}};
}

const counter::Instrument* MainWindowHarness::buyOneLot() {
    counter::SimulatedCounter* sim = wiring->Sessions().Embedded().Counter();
    if (!sim || !wiring->Orders()) return nullptr;
    const counter::Instrument* inst = nullptr;
    for (const counter::Instrument* i : sim->engine().instruments().ofKind(counter::InstrumentKind::Future))
        if (i->exchange == QLatin1String("F2") && (!inst || i->expireDate > inst->expireDate)) inst = i;
    if (!inst || !login::test::WaitFor([&] { return wiring->Orders()->Market().contract(inst->code).has_value(); }, 20000))
        return nullptr;
    // With the book at settlement the best ask is preSettle + tick, so the order price below meets
    // it. Example: preSettle 3000 and tick 1 give "3001" (formatted with no decimals).
    sim->setQuote(bookAtSettlement(*inst));
    // Leaving the code box loads the contract, which needs the active window.
    main->activateWindow();
    if (!QTest::qWaitForWindowActive(main.get())) return nullptr;
    const double marginBefore = sim->engine().funds(kAccount).margin;
    sendOrderAtPanel(*wiring->Orders()->Panel(), inst->code, QString::number(inst->preSettle + inst->tick, 'f', 0), 1);
    // The fill is detected by the account's margin rising above its value before the order, within
    // 15 s.
    if (!login::test::WaitFor([&] { return sim->engine().funds(kAccount).margin > marginBefore; }, 15000)) return nullptr;
    return inst;
}

bool MainWindowHarness::editPreferences(const std::function<void(orders::ui::TfrmEntrustConfig&)>& edit) {
    bool opened = false;
    // The timer is armed before the menu action, so it fires while the modal dialog is up. A
    // different modal widget is closed and `opened` stays false. Replacing `ask` answers every
    // question with yes, so no further dialog blocks.
    QTimer::singleShot(50, main.get(), [&] {
        auto* dialog = qobject_cast<orders::ui::TfrmEntrustConfig*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (QWidget* other = QApplication::activeModalWidget()) other->close();
            return;
        }
        opened = true;
        dialog->ask = [](const QString&) { return true; };
        edit(*dialog);
        dialog->btnOkClick();
    });
    main->mniEntrustConfig->trigger();
    return opened;
}

void sendOrderAtPanel(orders::ui::TEntrustInputPanel& panel, const QString& code, const QString& price, int volume) {
    // Each box gets focus and its text is selected, so the typed text replaces what was there;
    // moving focus also triggers each box's leave handling.
    panel.cbbEntrustCode->setFocus();
    panel.cbbEntrustCode->lineEdit()->selectAll();
    QTest::keyClicks(panel.cbbEntrustCode, code);
    panel.edtEntrustPrice->setFocus();  // leaving the code box loads the contract
    panel.edtEntrustPrice->selectAll();
    QTest::keyClicks(panel.edtEntrustPrice, price);
    panel.edtEntrustAmount->setFocus();
    panel.edtEntrustAmount->selectAll();
    QTest::keyClicks(panel.edtEntrustAmount, QString::number(volume));
    QTest::mouseClick(panel.btnEntrust, Qt::LeftButton);
}

MessageBoxCloser::MessageBoxCloser() : timer_(std::make_unique<QTimer>()) {
    timer_->setInterval(100);
    // Only QMessageBox instances are closed; other modal widgets stay open. The timer dies with
    // this object, so the lambda never outlives `this`.
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            texts << box->text();
            box->close();
        }
    });
    timer_->start();
}

MessageBoxCloser::~MessageBoxCloser() = default;

void snapshot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("PRAVEX_SCREENSHOT_DIR");
    // With the variable unset or empty nothing is written; otherwise the directory is created, and
    // `name` (with its extension) names the file.
    if (dir.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name));
}

counter::Quote bookAtSettlement(const counter::Instrument& inst) {
    counter::Quote q;
    q.code = inst.code;
    q.exchange = inst.exchange;
    q.preSettle = inst.preSettle;
    q.upLimit = inst.upLimit();
    q.downLimit = inst.downLimit();
    q.last = inst.preSettle;
    // Level k has bid preSettle − k·tick and ask preSettle + (k+1)·tick. Example: preSettle 3000
    // and tick 1 give bids 3000…2996 and asks 3001…3005, a one-tick spread.
    for (std::size_t k = 0; k < 5; ++k) {
        q.bid[k] = inst.preSettle - double(k) * inst.tick;
        q.ask[k] = inst.preSettle + double(k + 1) * inst.tick;
        q.bidVol[k] = q.askVol[k] = 100;
    }
    return q;
}

}  // namespace pravex::test
