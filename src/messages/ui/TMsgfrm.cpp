/*
 * A frameless, always-on-top pop-up that mirrors TMessageCenter's pop-up view. The constructor
 * builds two tab pages, the risk warning at index 0 and the current message at index 1, and wires
 * the buttons. Each button handler first changes the centre's state, then redraws through Render
 * or closes. Render copies the whole view into the widgets, then either hides the window or moves
 * it to the bottom-right corner and shows it. The slide that closing starts is tracked in slide_,
 * so a Render that arrives while it runs can cancel it.
 */
#include "messages/ui/TMsgfrm.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "messages/MessageCenter.h"
#include "messages/ui/PlainText.h"

namespace pravex::messages::ui {

namespace {
constexpr const char* kClass = "TMsgfrm";
QString tr2(const char* text) { return GetTransInfo(QString::fromUtf8(text)); }
}  // namespace

TMsgfrm::TMsgfrm(TMessageCenter& center, QWidget* parent)
    // A window that is never activated: a message must not take the keyboard
    // from an order being typed.
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), center_(center) {
    setObjectName(QStringLiteral("Msgfrm"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // place() computes the corner position from this fixed 320x220 size.
    setFixedSize(320, 220);

    auto* caption = new QLabel(tr2("消息通知"), this);
    btnClose = new QToolButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setText(QStringLiteral("X"));
    auto* top = new QHBoxLayout;
    top->addWidget(caption, 1);
    top->addWidget(btnClose);

    pcMsg = new QTabWidget(this);
    pcMsg->setObjectName(QStringLiteral("pcMsg"));
    // The pages are created without a parent; addTab reparents them into pcMsg, which then owns
    // them.
    pageAttention_ = new QWidget;
    lblRisk = PlainLabel(pageAttention_, "lblRisk");
    lblRisk->setStyleSheet(QStringLiteral("color: red"));
    (new QVBoxLayout(pageAttention_))->addWidget(lblRisk, 1);
    pageMessages_ = new QWidget;
    const MessageFace face = AddMessageFace(pageMessages_);
    lblTitle = face.title;
    lblTime = face.time;
    memContent = face.content;
    // Insertion order fixes the indexes that Render passes to setTabVisible: 0 is the attention
    // page and 1 is the messages page.
    pcMsg->addTab(pageAttention_, tr2("注意"));
    pcMsg->addTab(pageMessages_, tr2("消息"));

    pnlNav = new QWidget(this);
    btnPrior = new QPushButton(tr2("上一条"), pnlNav);
    btnPrior->setObjectName(QStringLiteral("btnPrior"));
    btnNext = new QPushButton(tr2("下一条"), pnlNav);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    lblCount = new QLabel(pnlNav);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    auto* nav = new QHBoxLayout(pnlNav);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->addWidget(btnPrior);
    nav->addWidget(lblCount);
    nav->addWidget(btnNext);
    chkNoMore = new QCheckBox(tr2("不再提示"), this);
    chkNoMore->setObjectName(QStringLiteral("chkNoMore"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(pcMsg, 1);
    layout->addWidget(pnlNav);
    layout->addWidget(chkNoMore);

    connect(btnPrior, &QPushButton::clicked, this, [this] { btnPriorClick(); });
    connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    connect(btnClose, &QToolButton::clicked, this, [this] { btnCloseClick(); });
    // The navigation belongs to the messages, not to the risk warning.
    connect(pcMsg, &QTabWidget::currentChanged, this, [this](int) { pnlNav->setVisible(pcMsg->currentWidget() == pageMessages_); });
}

void TMsgfrm::place() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    // Right edge 2 pixels from the screen's, bottom edge on the task bar.
    const QRect area = screen->availableGeometry();
    // QRect::right() is left + width - 1, hence the + 1. On an available area of 1920x1040 at the
    // origin, x = 1919 - 2 - 320 + 1 = 1598 and y = 1039 - 220 + 1 = 820, so the window covers
    // columns 1598 to 1917 and rows 820 to 1039.
    move(area.right() - 2 - width() + 1, area.bottom() - height() + 1);
}

void TMsgfrm::Render() {
    logsys::guarded(kClass, "Render", [&] {
        // The slide is started with DeleteWhenStopped, so stopping it here also deletes it and the
        // QPointer clears; the window stays where the slide left it until place() moves it back.
        if (slide_) slide_->stop();  // shown again while sliding away
        const PopupView& v = center_.Popup();
        // An empty risk sentence clears the label; any other sentence is translated and indented
        // by six spaces.
        lblRisk->setText(v.riskSentence.isEmpty() ? QString() : QStringLiteral("      ") + GetTransInfo(v.riskSentence));
        pcMsg->setTabVisible(0, v.attentionVisible);
        pcMsg->setTabVisible(1, v.messagesVisible);
        // A selected page is switched to only when its tab is visible; otherwise the tab widget
        // keeps its current page.
        if (v.selected == PopupPage::Attention && v.attentionVisible) pcMsg->setCurrentWidget(pageAttention_);
        else if (v.selected == PopupPage::Messages && v.messagesVisible) pcMsg->setCurrentWidget(pageMessages_);
        // This is set here as well as on currentChanged, because that signal does not fire when
        // the current page stays the same.
        pnlNav->setVisible(pcMsg->currentWidget() == pageMessages_ && v.messagesVisible);
        lblTitle->setText(v.title);
        lblTime->setText(v.time);
        memContent->setPlainText(v.content);
        lblCount->setText(v.position);
        if (!v.visible) {
            hide();
            return;
        }
        // The window is placed on every showing, so a change in the primary screen's available
        // area is picked up.
        place();
        show();
        raise();
    });
}

void TMsgfrm::btnPriorClick() {
    // MovePopup runs outside any guarded block; only the redraw inside Render is guarded.
    center_.MovePopup(-1);
    Render();
}

void TMsgfrm::btnNextClick() {
    center_.MovePopup(+1);
    Render();
}

void TMsgfrm::btnCloseClick() {
    logsys::guarded(kClass, "btnCloseClick", [&] {
        // The centre learns of the close, with the 不再提示 state, before any animation starts.
        center_.ClosePopup(chkNoMore->isChecked());
        // Slides down out of sight, then hides.
        slide_ = new QPropertyAnimation(this, "pos", this);
        slide_->setDuration(500);
        slide_->setStartValue(pos());
        // The slide ends one window height lower: from y 820 with height 220 it ends at y 1040,
        // just below an available area whose bottom row is 1039.
        slide_->setEndValue(pos() + QPoint(0, height()));
        connect(slide_, &QPropertyAnimation::finished, this, [this] { hide(); });
        slide_->start(QAbstractAnimation::DeleteWhenStopped);
        // The hook runs right after the slide starts, not when it finishes.
        if (OnClosed) OnClosed();
    });
}

}  // namespace pravex::messages::ui
