// The program in English, as a trader who switched the language sees it:
// every text the login window and the logged-in main window show (captions,
// labels, buttons, tabs, menus, tool tips, grid and board headers, the order
// panel's lists, the depth frame, grid cells of orders and trades) is walked
// and nothing Chinese may be left; no header is cut. The same holds for every
// trade page and board behind its tab, and for every window and box that the
// menus, the tool bar and the grids' own menus open.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>

#include "base/Gbk.h"
#include "counter/Instruments.h"
#include "counter/SimulatedCounter.h"
#include "counter/TradingFront.h"
#include "app/ui/QuoteArea.h"
#include "grid/GridSet.h"
#include "i18n/LanguageSetting.h"
#include "login/LoginFakes.h"
#include "session/login/EmbeddedSite.h"
#include "session/login/ui/ufrmLogin.h"
#include "support/mainwindow/MainWindowHarness.h"

using namespace pravex;
using namespace pravex::login::test;

namespace {

bool hasChinese(const QString& text) {
    static const QRegularExpression han(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    return han.match(text).hasMatch();
}

// Texts the counter wrote (its messages' titles and contents): its data, in its own language.
QSet<QString>& counterTexts() {
    static QSet<QString> texts;
    return texts;
}

// Every text the widget tree shows, as "object: text", that is still Chinese.
QStringList chineseLeft(QWidget* top) {
    QStringList left;
    const auto note = [&](const QObject* o, const QString& what, const QString& text) {
        if (hasChinese(text) && !counterTexts().contains(text))
            left << QStringLiteral("%1.%2: %3").arg(o->objectName(), what, text);
    };
    QList<QWidget*> widgets = top->findChildren<QWidget*>();
    widgets.prepend(top);
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(top) && w != top) continue;
        note(w, QStringLiteral("toolTip"), w->toolTip());
        // The client's name (between 『』) is the counter's data, as are contract names.
        if (w->isWindow()) note(w, QStringLiteral("title"), w->windowTitle().section(QStringLiteral("『"), 0, 0));
        if (auto* l = qobject_cast<QLabel*>(w)) note(w, QStringLiteral("text"), l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) note(w, QStringLiteral("text"), b->text());
        if (auto* g = qobject_cast<QGroupBox*>(w)) note(w, QStringLiteral("title"), g->title());
        if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i) note(w->parent() ? w->parent() : w, QStringLiteral("tab"), t->tabText(i));
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i) note(w, QStringLiteral("item"), c->itemText(i));
        if (auto* v = qobject_cast<QTableView*>(w); v && v->model()) {
            const QAbstractItemModel* m = v->model();
            for (int c = 0; c < m->columnCount(); ++c) {
                if (v->isColumnHidden(c)) continue;
                if (v->horizontalHeader()->isVisible()) note(w, QStringLiteral("header"), m->headerData(c, Qt::Horizontal).toString());
                for (int r = 0; r < std::min(m->rowCount(), 50); ++r) note(w, QStringLiteral("cell"), m->index(r, c).data().toString());
            }
        }
        for (QAction* a : w->actions()) {
            note(w, QStringLiteral("action"), a->text());
            note(w, QStringLiteral("actionTip"), a->isEnabled() ? QString() : a->toolTip());
        }
    }
    if (auto* mw = qobject_cast<QMainWindow*>(top)) {
        std::function<void(QMenu*)> walk = [&](QMenu* menu) {
            note(menu, QStringLiteral("menu"), menu->title());
            for (QAction* a : menu->actions()) {
                if (a->menu()) walk(a->menu());
                else note(a, QStringLiteral("item"), a->text());
            }
        };
        for (QAction* a : mw->menuBar()->actions())
            if (a->menu()) walk(a->menu());
    }
    left.removeDuplicates();
    return left;
}

// Headers whose text does not fit their section.
QStringList cutHeaders(QWidget* top) {
    QStringList cut;
    for (QTableView* v : top->findChildren<QTableView*>()) {
        if (!v->isVisibleTo(top) || !v->horizontalHeader()->isVisible() || !v->model()) continue;
        QHeaderView* h = v->horizontalHeader();
        for (int c = 0; c < h->count(); ++c)
            if (!h->isSectionHidden(c) && h->sectionSize(c) < h->sectionSizeHint(c))
                cut << v->objectName() + u':' + v->model()->headerData(c, Qt::Horizontal).toString();
    }
    return cut;
}

class MainWindowEnglish : public ::testing::Test, protected pravex::test::MainWindowHarness {
protected:
    void SetUp() override {
        i18n::LanguageSetting english;
        english.language = i18n::kEnglish;
        english.packName = QStringLiteral("ZEZAvo1033");
        const QString locales = pravex::test::sourceDir() + QStringLiteral("/locales");
        auto translator = i18n::LoadTransLibrary(english, locales);
        ASSERT_TRUE(translator->active()) << locales.toStdString();
        i18n::Translator::install(translator);
        options.translate = true;
        options.size = {1600, 1000};
        options.files = {{QStringLiteral("counter/counter.ini"), pravex::test::stillCounterIni()},
                         {QStringLiteral("UserInfo.ini"), "[Language]\nLType=1033\n"}};
        options.onLoginDialog = [this](login::TfrmLogin& dialog) {
            loginLeft = chineseLeft(&dialog);
            pravex::test::snapshot(dialog, "login-window-en.png");
        };
        open();
        config->UserLType = i18n::kEnglish;  // as read from UserInfo.ini at start
    }
    void TearDown() override {
        close();
        i18n::Translator::install(std::make_shared<i18n::Translator>());
    }

    // An order that fills and one that rests, so that the grids hold dictionary texts.
    void fillAndRest() {
        counter::SimulatedCounter* sim = wiring->Sessions().Embedded().Counter();
        const counter::Instrument* inst = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            for (const counter::Instrument* i : sim->engine().instruments().ofKind(counter::InstrumentKind::Future))
                if (i->exchange == QLatin1String("F3") && store.GetFutuContract(toGbk(i->code))) inst = i;
            return inst != nullptr;
        }, 30000));
        sim->setQuote(pravex::test::bookAtSettlement(*inst));
        for (double price : {inst->preSettle + inst->tick, inst->preSettle - 5 * inst->tick}) {
            counter::OrderRequest req;
            req.code = inst->code;
            req.volume = 1;
            req.price = price;
            sim->trading().publishFrom([&] { return sim->engine().insertOrder(kAccount, req).events; });
        }
        ASSERT_TRUE(WaitFor([&] {
            return wiring->Grids().Set()->Entrust().rowCount() >= 2 && wiring->Grids().Set()->QueryHoldF().rowCount() >= 1;
        }, 10000));
    }

    QStringList loginLeft;
};

TEST_F(MainWindowEnglish, NoChineseIsLeftOnTheLoginWindowAndTheMainWindow) {
    ASSERT_TRUE(logIn());
    EXPECT_TRUE(loginLeft.isEmpty()) << loginLeft.join(QLatin1Char('\n')).toStdString();

    ASSERT_NO_FATAL_FAILURE(fillAndRest());
    wiring->Quotes()->ShowLevelPriceBox()->setChecked(true);
    wiring->Quotes()->Boards()->setCurrentIndex(3);  // Shanghai
    QCoreApplication::processEvents();

    const QStringList left = chineseLeft(main.get());
    EXPECT_TRUE(left.isEmpty()) << left.size() << " texts:\n" << left.join(QLatin1Char('\n')).toStdString();
    const QStringList cut = cutHeaders(main.get());
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
    pravex::test::snapshot(*main, "main-window-day-en.png");
}

TEST_F(MainWindowEnglish, NoChineseIsLeftOnAnyPageWindowOrBoxTheMainWindowOpens) {
    ASSERT_TRUE(logIn());
    counterTexts().clear();
    for (const counter::CounterMessage& m : wiring->Sessions().Embedded().Counter()->messages().forAccount(kAccount))
        counterTexts() << m.title << m.content;
    QStringList left;
    const auto walk = [&](QWidget* top, const QString& where) {
        for (const QString& text : chineseLeft(top)) left << where + QStringLiteral(" | ") + text;
    };

    // The pages behind the tabs: each shown in turn.
    for (QTabWidget* tabs : {static_cast<QTabWidget*>(main->pcTrade), static_cast<QTabWidget*>(wiring->Quotes()->Boards())}) {
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            walk(main.get(), tabs->objectName() + u' ' + tabs->tabText(i));
        }
        tabs->setCurrentIndex(0);
    }
    for (QAction* a : main->pmTrayPopMenu->actions())
        if (hasChinese(a->text())) left << QStringLiteral("tray menu | ") + a->text();

    // Every window and box opened by a menu item, a tool button or a grid's
    // menu: a modal one is read and closed while it runs, others after the
    // click. A working order and a position are selected, so that the order
    // and position actions open their windows.
    ASSERT_NO_FATAL_FAILURE(fillAndRest());
    main->pcTrade->setCurrentIndex(0);
    for (QTableView* view : main->findChildren<QTableView*>())
        if (view->model() && view->model()->rowCount() > 0) view->selectRow(0);
    QList<QAction*> actions;
    std::function<void(QMenu*)> items = [&](QMenu* menu) {
        for (QAction* a : menu->actions())
            if (!a->menu()) actions << a;
            else if (a->menu() != main->mniLanguages) items(a->menu());
    };
    for (QAction* a : main->menuBar()->actions())
        if (a->menu()) items(a->menu());
    actions << main->tbMain->actions();
    for (QAbstractItemView* view : main->findChildren<QAbstractItemView*>()) actions << view->actions();
    // Leaving, locking and the language switch end the session under test.
    const QSet<QString> leaving = {QStringLiteral("mniExit"), QStringLiteral("mniLock")};

    QString opener;
    QSet<QWidget*> read;
    QSet<QString> kinds;  // classes of the windows read
    const auto readAndClose = [&](QWidget* w) {
        if (read.contains(w)) return;
        read.insert(w);
        kinds.insert(QString::fromLatin1(w->metaObject()->className()).section(QStringLiteral("::"), -1));
        walk(w, opener);
        if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->reject();
        else w->close();
    };
    QTimer modalWatch;
    modalWatch.setInterval(20);
    QObject::connect(&modalWatch, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) readAndClose(modal);
    });
    modalWatch.start();
    QSet<QWidget*> before;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) before.insert(w);
    int opened = 0;
    for (const QPointer<QAction> a : actions) {
        if (!a || a->isSeparator() || !a->isEnabled() || leaving.contains(a->objectName())) continue;
        opener = (a->objectName().isEmpty() ? a->text() : a->objectName());
        // A window closed before may come back at the same address.
        read.clear();
        a->trigger();
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        // Closing one window may delete another (a child window, a deferred
        // delete run by a nested event loop): each is held by a guard.
        QList<QPointer<QWidget>> shown;
        for (QWidget* w : QApplication::topLevelWidgets()) shown << w;
        for (const QPointer<QWidget>& w : shown)
            if (w && w->isVisible() && !before.contains(w) && w != main.get() && !qobject_cast<QMenu*>(w.data()))
                readAndClose(w);
        opened += read.size();
        if (a && a->isCheckable() && a->isChecked()) a->trigger();  // back as it was
    }
    modalWatch.stop();
    EXPECT_GT(opened, 0);
    for (const char* kind : {"TfrmEntrustConfig", "TfrmHoldDone", "TfrmLockHold", "QMessageBox", "QFileDialog"})
        EXPECT_TRUE(kinds.contains(QLatin1String(kind))) << kind << " never opened";
    left.removeDuplicates();
    EXPECT_TRUE(left.isEmpty()) << left.size() << " texts:\n" << left.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
