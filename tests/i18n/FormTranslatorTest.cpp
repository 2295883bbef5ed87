/*
 * Checks that TranslateForm rewrites the Chinese texts of a form's named controls through a
 * Translator, leaving texts without a translation and unnamed pages as they are. Each test builds
 * its own form and calls TranslateForm with the program key PravexClient, then reads the controls
 * back. Some texts are found by a key made from the form and control name, others by the text
 * itself. A caption entry is preferred over an edit-label entry. Combo boxes keep their selection,
 * and picture labels load an image from the pack's picture folder.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>

#include "TestPacks.h"
#include "i18n/ui/FormTranslator.h"
#include "support/TempHome.h"

using namespace pravex::i18n;

namespace {

// A small "main window" form whose controls are named like the real ones.
struct Form {
    QDialog form;
    QLabel* lblCode;
    QPushButton* btnBuy;
    QCheckBox* chkShowHold;
    QGroupBox* grpDirection;
    QRadioButton* rbBuy;
    QRadioButton* rbSell;
    QTabWidget* pcMain;
    QMenu* mniLanguages;
    QAction* mniChinese;
    QToolBar* tbMain;
    QComboBox* cbbBillType;
    QComboBox* cbbCode;
    QTableView* AdvGridEntrust;
    // The model has three columns and no rows. Only its header labels take part in translation.
    QStandardItemModel model{0, 3};
    QPlainTextEdit* mmoNote;

    // Most controls carry the same text 买入, so each kind of control shows on its own whether it is
    // translated. btnBuy's 卖出 is expected to stay as it is.
    Form() {
        form.setObjectName("frmMain");
        form.setWindowTitle("交易终端");
        lblCode = named(new QLabel("买入", &form), "lblCode");
        btnBuy = named(new QPushButton("卖出", &form), "btnBuy");
        chkShowHold = named(new QCheckBox("买入", &form), "chkShowHold");
        chkShowHold->setToolTip("可用资金");
        grpDirection = named(new QGroupBox("买入", &form), "grpDirection");
        rbBuy = named(new QRadioButton("买入", grpDirection), "rbBuy");
        rbSell = named(new QRadioButton("卖出", grpDirection), "rbSell");
        pcMain = named(new QTabWidget(&form), "pcMain");
        // Only the named page's tab text is expected to change. The unnamed page with the same
        // text stays Chinese.
        pcMain->addTab(named(new QWidget, "tsBuy"), "买入");
        pcMain->addTab(new QWidget, "买入");  // unnamed page: untouched
        mniLanguages = named(new QMenu("语言", &form), "mniLanguages");
        mniChinese = named(new QAction("买入", &form), "mniChinese");
        mniLanguages->addAction(mniChinese);
        tbMain = named(new QToolBar(&form), "tbMain");
        // Toolbar actions have no object names but are still translated. The separator takes index
        // 1, which is why the checks read actions 0 and 2.
        tbMain->addAction("买入");
        tbMain->addSeparator();
        tbMain->addAction("全部成交");
        cbbBillType = named(new QComboBox(&form), "cbbBillType");
        cbbBillType->addItems({"日账单", "买入", "其他"});
        // Index 1 is selected so the test can check that translation keeps the selection and emits
        // no index change.
        cbbBillType->setCurrentIndex(1);
        cbbCode = named(new QComboBox(&form), "cbbCode");
        // Editable, so the current text must follow the translated item.
        cbbCode->setEditable(true);
        cbbCode->addItems({"买入", "卖出"});
        cbbCode->setCurrentIndex(0);
        AdvGridEntrust = named(new QTableView(&form), "AdvGridEntrust");
        model.setHorizontalHeaderLabels({"买入", "代码", "全部成交"});
        AdvGridEntrust->setModel(&model);
        mmoNote = named(new QPlainTextEdit(&form), "mmoNote");
        mmoNote->setPlainText("买入\n原文\n可用资金");
    }

    // Sets the object name and hands back the same typed pointer, so each control is made and
    // named in one expression.
    template <typename W>
    static W* named(W* w, const char* name) {
        w->setObjectName(name);
        return w;
    }
};

}  // namespace

TEST(TranslateForm, TranslatesEveryKindOfControl) {
    Form f;
    const Translator t = pravex::test::english();
    EXPECT_TRUE(TranslateForm(&f.form, "PravexClient", t));

    EXPECT_EQ(f.form.windowTitle(), "交易终端");  // no translation: as designed
    EXPECT_EQ(f.lblCode->text(), "Buy");
    EXPECT_EQ(f.btnBuy->text(), "卖出");
    EXPECT_EQ(f.chkShowHold->text(), "Buy");
    EXPECT_EQ(f.chkShowHold->toolTip(), "Available funds");
    EXPECT_EQ(f.grpDirection->title(), "Buy");
    EXPECT_EQ(f.rbBuy->text(), "Buy");
    EXPECT_EQ(f.pcMain->tabText(0), "Buy");
    EXPECT_EQ(f.pcMain->tabText(1), "买入");
    // The menu's title comes from the key of form and control, not from its text 语言.
    EXPECT_EQ(f.mniLanguages->title(), "Language");  // by form key
    EXPECT_EQ(f.mniChinese->text(), "Buy");
    const auto tb = f.tbMain->actions();
    EXPECT_EQ(tb[0]->text(), "Buy");
    EXPECT_EQ(tb[2]->text(), "Filled");
    EXPECT_EQ(f.model.headerData(0, Qt::Horizontal).toString(), "Buy");
    EXPECT_EQ(f.model.headerData(1, Qt::Horizontal).toString(), "代码");
    EXPECT_EQ(f.model.headerData(2, Qt::Horizontal).toString(), "Filled");
    // A memo is translated line by line: 原文 has no entry and stays between the translated lines.
    EXPECT_EQ(f.mmoNote->toPlainText(), "Buy\n原文\nAvailable funds");
}

TEST(TranslateForm, ComboBoxesKeepTheirSelectedIndex) {
    Form f;
    int changes = 0;
    // Any currentIndexChanged emitted while items are rewritten would raise this count, which must
    // stay 0.
    QObject::connect(f.cbbBillType, &QComboBox::currentIndexChanged, [&changes] { ++changes; });
    TranslateForm(&f.form, "PravexClient", pravex::test::english());

    // items[0] by form key, items[1] by text, items[2] unknown.
    EXPECT_EQ(f.cbbBillType->itemText(0), "Daily bill");
    EXPECT_EQ(f.cbbBillType->itemText(1), "Buy");
    EXPECT_EQ(f.cbbBillType->itemText(2), "其他");
    EXPECT_EQ(f.cbbBillType->currentIndex(), 1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(f.cbbCode->currentIndex(), 0);
    EXPECT_EQ(f.cbbCode->currentText(), "Buy");
}

// Both labels have lbledt names. The first is expected to take the caption row's text where both
// rows exist; the second falls back to its edit-label row.
TEST(TranslateForm, CaptionRowWinsOverEditLabelRow) {
    QDialog form;
    form.setObjectName("frmMain");
    auto* both = new QLabel("买价", &form);
    both->setObjectName("lbledtBuyPrice");
    auto* editLabelOnly = new QLabel("卖价", &form);
    editLabelOnly->setObjectName("lbledtSellPrice");
    TranslateForm(&form, "PravexClient", pravex::test::english());
    EXPECT_EQ(both->text(), "Bid (caption row)");
    EXPECT_EQ(editLabelOnly->text(), "Ask (edit label row)");
}

TEST(TranslateForm, InactiveTranslationLeavesFormUntouched) {
    Form f;
    // A Chinese translator changes nothing even with a pack and still returns true. A null form
    // also returns true.
    EXPECT_TRUE(TranslateForm(&f.form, "PravexClient", Translator(kChinese, pravex::test::smallPack())));
    EXPECT_EQ(f.lblCode->text(), "买入");
    EXPECT_EQ(f.mniLanguages->title(), "语言");
    EXPECT_EQ(f.cbbBillType->itemText(0), "日账单");
    EXPECT_EQ(f.model.headerData(0, Qt::Horizontal).toString(), "买入");
    EXPECT_TRUE(TranslateForm(nullptr, "PravexClient", pravex::test::english()));
}

TEST(TranslateForm, PictureLabelsTakeThePacksPicture) {
    pravex::test::TempHome home;
    QImage red(8, 6, QImage::Format_RGB32);
    red.fill(Qt::red);
    QDir().mkpath(home.file("locales/ZEZAvo1033"));
    // The picture's file name joins the upper-cased program key, the form name and the control
    // name. Only imgBG matches it, so imgOther keeps its 2×2 pixmap.
    ASSERT_TRUE(red.save(home.file("locales/ZEZAvo1033/PRAVEXCLIENT_frmLogin_imgBG.jpg"), "JPEG"));
    home.write("locales/ZEZAvo1033.tsv", "[messages]\n");
    const Translator t(kEnglish, LanguagePack::loadFile(home.file("locales/ZEZAvo1033.tsv")));

    QDialog login;
    login.setObjectName("frmLogin");
    auto* imgBG = new QLabel(&login);
    imgBG->setObjectName("imgBG");
    QPixmap original(2, 2);
    original.fill(Qt::blue);
    imgBG->setPixmap(original);
    auto* imgOther = new QLabel(&login);
    imgOther->setObjectName("imgOther");
    imgOther->setPixmap(original);

    TranslateForm(&login, "PravexClient", t);
    EXPECT_EQ(imgBG->pixmap().size(), QSize(8, 6));
    EXPECT_EQ(imgOther->pixmap().size(), QSize(2, 2));
    // Asking for a BMP picture when only the JPEG exists returns false.
    EXPECT_FALSE(LoadTransImage("PRAVEXCLIENT_frmLogin_imgBG", "BMP", imgOther, t));
}
