// The program in English, as a trader who switched the language sees it:
// every text the login window and the logged-in main window show (captions,
// labels, buttons, tabs, menus, tool tips, grid and board headers, the order
// panel's lists, the depth frame, grid cells of orders and trades) is walked
// and nothing Chinese may be left; no header is cut.
#include <gtest/gtest.h>

#include <QAbstractButton>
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

// Every text the widget tree shows, as "object: text", that is still Chinese.
QStringList chineseLeft(QWidget* top) {
    QStringList left;
    const auto note = [&](const QObject* o, const QString& what, const QString& text) {
        if (hasChinese(text)) left << QStringLiteral("%1.%2: %3").arg(o->objectName(), what, text);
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

    QStringList loginLeft;
};

TEST_F(MainWindowEnglish, NoChineseIsLeftOnTheLoginWindowAndTheMainWindow) {
    ASSERT_TRUE(logIn());
    EXPECT_TRUE(loginLeft.isEmpty()) << loginLeft.join(QLatin1Char('\n')).toStdString();

    // An order that fills and one that rests, so that the grids hold dictionary texts.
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
    ASSERT_TRUE(WaitFor([&] { return wiring->Grids().Set()->Entrust().rowCount() >= 2; }, 10000));
    wiring->Quotes()->ShowLevelPriceBox()->setChecked(true);
    wiring->Quotes()->Boards()->setCurrentIndex(3);  // Shanghai
    QCoreApplication::processEvents();

    const QStringList left = chineseLeft(main.get());
    EXPECT_TRUE(left.isEmpty()) << left.size() << " texts:\n" << left.join(QLatin1Char('\n')).toStdString();
    const QStringList cut = cutHeaders(main.get());
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
    pravex::test::snapshot(*main, "main-window-day-en.png");
}

}  // namespace
