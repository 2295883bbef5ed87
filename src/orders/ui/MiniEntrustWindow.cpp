/*
 * Builds the mini order window: the order panel in its Mini role, a stay-on-top check box and a
 * selectable hint label, stacked top to bottom. ShowHint shows one line coloured red or black.
 * SetStayOnTop sets the box without running its handler, and a trader's click goes through
 * chkTopShowClick, which applies the flag and then tells OnStayOnTop. Minimising can turn into
 * hiding through HideOnMinimise, and closing emits closed.
 */
#include "orders/ui/MiniEntrustWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "i18n/Translation.h"
#include "logsys/AppLog.h"

namespace pravex::orders::ui {

namespace {
constexpr const char* kClass = "TfrmMiniEntrust";
QString tx(const QString& t) { return i18n::Translator::current().GetTransInfo(t); }
}  // namespace

TfrmMiniEntrust::TfrmMiniEntrust(TEntrustTicket& ticket, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmMiniEntrust"));
    setWindowTitle(tx(QStringLiteral("迷你委托")));
    // While shown, input to the application's other windows is blocked.
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    panel_ = new TEntrustInputPanel(ticket, this, PanelRole::Mini);
    panel_->setObjectName(QStringLiteral("pnlMiniEntrust"));
    layout->addWidget(panel_);
    chkTopShow = new QCheckBox(tx(QStringLiteral("窗体置顶")), this);
    chkTopShow->setObjectName(QStringLiteral("chkTopShow"));
    layout->addWidget(chkTopShow);
    lblHint = new QLabel(this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setFrameShape(QFrame::StyledPanel);
    lblHint->setMinimumHeight(22);
    lblHint->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lblHint);
    connect(chkTopShow, &QCheckBox::clicked, this, [this](bool on) { chkTopShowClick(on); });
    // Taken after all children are added, so the width fits the panel, box and hint; only the
    // height can still change.
    setFixedWidth(sizeHint().width());
}

void TfrmMiniEntrust::ShowHint(const MiniHintLine& line) {
    lblHint->setStyleSheet(line.red ? QStringLiteral("color: #FF0000;") : QStringLiteral("color: #000000;"));
    lblHint->setText(line.text);
    lblHint->setToolTip(line.toolTip);
}

void TfrmMiniEntrust::SetStayOnTop(bool on) {
    chkTopShow->setChecked(on);
    applyStayOnTop(on);
}

void TfrmMiniEntrust::chkTopShowClick(bool on) {
    logsys::guarded(kClass, "chkTopShowClick", [&] {
        applyStayOnTop(on);
        if (OnStayOnTop) OnStayOnTop(on);
    });
}

void TfrmMiniEntrust::applyStayOnTop(bool on) {
    // Nothing to do when the flag already matches, which avoids a needless hide and show.
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == on) return;
    // Read before the flag changes, because the change itself hides the window.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // A new flag hides the window; it comes back where it was.
    if (visible) show();
}

void TfrmMiniEntrust::Restore() {
    logsys::guarded(kClass, "Restore", [&] {
        showNormal();
        raise();
        activateWindow();
    });
}

void TfrmMiniEntrust::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange) return;
    // Only the step into the minimised state is handled; further state changes while already
    // minimised are ignored.
    const bool wasMinimised = static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMinimized;
    if (!isMinimized() || wasMinimised) return;
    logsys::guarded(kClass, "WMSysCommand", [&] {
        // Hidden once the minimise has finished, so the window comes back
        // from the tray in its normal state.
        if (HideOnMinimise && HideOnMinimise()) QTimer::singleShot(0, this, [this] {
            // Clearing just the minimised bit keeps any other state bits, such as maximised.
            setWindowState(windowState() & ~Qt::WindowMinimized);
            hide();
        });
    });
}

void TfrmMiniEntrust::closeEvent(QCloseEvent* e) {
    // The base handler accepts the event; closed is emitted on every call, after it.
    QWidget::closeEvent(e);
    logsys::guarded(kClass, "FormClose", [&] { emit closed(); });
}

}  // namespace pravex::orders::ui
