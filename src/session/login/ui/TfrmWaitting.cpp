/*
 * Two frameless, always-on-top tool windows, each centred on the primary screen once in its
 * constructor: a one-line connecting notice, and a progress panel whose step text, bar and
 * percentage SetProgress sets together.
 */
#include "session/login/ui/TfrmWaitting.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace pravex::login {

namespace {
void centre(QWidget* w) {
    // With no primary screen the window keeps its default position; centring relies on the fixed
    // size set before this call.
    if (QScreen* s = QGuiApplication::primaryScreen()) w->move(s->geometry().center() - w->rect().center());
}
}  // namespace

TfrmWaitting::TfrmWaitting(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmWaitting"));
    setFixedSize(341, 25);
    setStyleSheet(QStringLiteral("background:#1d4f91;color:white;"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(6, 0, 6, 0);
    lblText = new QLabel(QStringLiteral("正在连接交易服务器，请稍候..."), this);
    l->addWidget(lblText);
    centre(this);
}

TfrmWaitting2::TfrmWaitting2(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmWaitting2"));
    setFixedSize(360, 90);
    setStyleSheet(QStringLiteral("QWidget#frmWaitting2{background:white;border:1px solid #1d4f91;}"));
    auto* v = new QVBoxLayout(this);
    lblCaption = new QLabel(QStringLiteral("正在初始化环境，请稍候..."), this);
    lblStep = new QLabel(this);
    auto* h = new QHBoxLayout;
    pbProgress = new QProgressBar(this);
    // The bar's 0..100 range matches the percent values of kAfterLoginProgress.
    pbProgress->setRange(0, 100);
    pbProgress->setTextVisible(false);
    lblPercent = new QLabel(QStringLiteral("0%"), this);
    h->addWidget(pbProgress);
    h->addWidget(lblPercent);
    v->addWidget(lblCaption);
    v->addLayout(h);
    v->addWidget(lblStep);
    centre(this);
}

// A step at 40 shows its text, a bar at 40 of 100 and the label "40%".
void TfrmWaitting2::SetProgress(const QString& text, int percent) {
    lblStep->setText(text);
    pbProgress->setValue(percent);
    lblPercent->setText(QStringLiteral("%1%").arg(percent));
}

}  // namespace pravex::login
