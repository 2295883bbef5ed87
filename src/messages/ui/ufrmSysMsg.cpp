/*
 * A stay-on-top dialog that renders TMessageCenter's system-message view on two pages: the system
 * notice at tab index 0 and a personal message at index 1. Every refresh goes through fill(),
 * which asks the centre for a fresh view and copies it into all the widgets, including the page to
 * select. A tab change made by the user is sent back to the centre and refilled, while filling_
 * stops fill()'s own page switch from doing the same. Every way of closing ends in done(), which
 * calls OnClosed.
 */
#include "messages/ui/ufrmSysMsg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "messages/MessageCenter.h"
#include "messages/ui/PlainText.h"

namespace pravex::messages::ui {

namespace {
constexpr const char* kClass = "TfrmSysMsg";
QString tr2(const char* text) { return GetTransInfo(QString::fromUtf8(text)); }

// Empty text and the untranslated 未知 both become the translated 未知; any other text is shown as is.
QString orUnknown(const QString& text) { return text.isEmpty() || text == QStringLiteral("未知") ? tr2("未知") : text; }
}  // namespace

TfrmSysMsg::TfrmSysMsg(TMessageCenter& center, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), center_(center) {
    setObjectName(QStringLiteral("frmSysMsg"));
    setWindowTitle(tr2("消息通知"));
    pcSysMsg = new QTabWidget(this);
    pcSysMsg->setObjectName(QStringLiteral("pcSysMsg"));

    auto* system = new QWidget;
    memNotice = PlainBox(system, "memNotice");
    lblIdentity = PlainLabel(system, "lblIdentity");
    lblLastLogin = PlainLabel(system, "lblLastLogin");
    lblLastAddress = PlainLabel(system, "lblLastAddress");
    lblRisk = PlainLabel(system, "lblRisk");
    lblRisk->setStyleSheet(QStringLiteral("color: red"));
    auto* systemLayout = new QVBoxLayout(system);
    auto* heading = new QLabel(tr2("系统消息"), system);
    heading->setStyleSheet(QStringLiteral("font-weight: bold"));
    systemLayout->addWidget(heading);
    systemLayout->addWidget(memNotice, 1);
    auto* facts = new QFormLayout;
    facts->addRow(tr2("预留验证信息："), lblIdentity);
    facts->addRow(tr2("上次登录时间："), lblLastLogin);
    facts->addRow(tr2("上次登录地址："), lblLastAddress);
    systemLayout->addLayout(facts);
    systemLayout->addWidget(lblRisk);

    auto* personal = new QWidget;
    const MessageFace face = AddMessageFace(personal);
    lblTitle = face.title;
    lblTime = face.time;
    memContent = face.content;

    // Tab indexes follow insertion order, and fill() selects a page by passing SysMsgView::page as
    // one of these indexes.
    pcSysMsg->addTab(system, tr2("系统通知"));
    pcSysMsg->addTab(personal, tr2("个人消息"));

    btnNext = new QPushButton(tr2("下一条"), this);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnOK = new QPushButton(tr2("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnNext);
    buttons->addWidget(btnOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcSysMsg, 1);
    layout->addLayout(buttons);
    resize(460, 360);

    connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    // accept ends in done(), so 确定 also reaches OnClosed.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(pcSysMsg, &QTabWidget::currentChanged, this, [this](int page) {
        // filling_ is set during fill(); without it, fill's setCurrentIndex would call
        // SetSysMsgPage and then fill() again.
        if (filling_) return;
        center_.SetSysMsgPage(page);
        fill();
    });
}

void TfrmSysMsg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The dialog is refilled on each showing, so it never shows a view left over from its last
    // opening.
    RefreshData();
}

void TfrmSysMsg::RefreshData() { logsys::guarded(kClass, "RefreshData", [&] { fill(); }); }

void TfrmSysMsg::fill() {
    const SysMsgView v = center_.RenderSysMsg();
    filling_ = true;
    pcSysMsg->setCurrentIndex(v.page);
    filling_ = false;
    memNotice->setPlainText(v.notice);
    // With no identity text, a translated hint to set one up is shown instead.
    lblIdentity->setText(v.identity.isEmpty() ? tr2("您尚未设置预留验证信息！可到特色服务菜单进行设置。") : v.identity);
    lblLastLogin->setText(orUnknown(v.lastLogin));
    lblLastAddress->setText(orUnknown(v.lastAddress));
    lblRisk->setText(v.riskLabel);
    lblTitle->setText(v.title);
    lblTime->setText(v.time);
    memContent->setPlainText(v.content);
    // btnNext sits outside the tabs, so its visibility comes from the view rather than from the
    // current page.
    btnNext->setVisible(v.nextVisible);
}

void TfrmSysMsg::btnNextClick() {
    logsys::guarded(kClass, "btnNextClick", [&] {
        // The centre advances first; fill() then reads the view that results.
        center_.NextSysMsg();
        fill();
    });
}

void TfrmSysMsg::done(int result) {
    // QDialog routes accept, reject, Esc and the window's close button through done(), so OnClosed
    // runs for each of them, after the dialog has been hidden.
    QDialog::done(result);
    if (OnClosed) OnClosed();
}

}  // namespace pravex::messages::ui
