/*
 * Hides every visible top-level window, runs the lock window modally, and then either shows the
 * hidden windows again or calls the exit callback. While the lock runs, an application-wide event
 * filter catches windows that appear, hides them right after they show, and adds them to the same
 * list. hidden_ holds QPointers, so a window destroyed in the meantime is skipped on restore.
 */
#include "security/ui/ScreenLock.h"

#include "security/ui/TfrmLock.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace pravex::security::ui {

ScreenLock::ScreenLock(QWidget* owner, std::function<QByteArray()> currentPassword, std::function<void()> exitProgram)
    : QObject(owner), owner_(owner), currentPassword_(std::move(currentPassword)), exitProgram_(std::move(exitProgram)) {}

void ScreenLock::LockScreen() {
    // A second call while locked returns at once, so the nested modal loop never starts twice.
    if (locked_) return;
    locked_ = true;
    if (OnLockChanged) OnLockChanged(true);
    hidden_.clear();
    // Every window the trader could read or use, whoever made it.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) continue;
        hidden_.emplace_back(w);
        w->hide();
    }
    // The password is read once, when the lock starts; the lock window compares against this copy.
    QByteArray current = currentPassword_ ? currentPassword_() : QByteArray();
    bool unlocked = false;
    {
        // The lock window lives only in this scope: the filter is removed and lockWindow_ goes
        // null before any window comes back.
        TfrmLock lock(std::move(current), owner_);
        lockWindow_ = &lock;
        qApp->installEventFilter(this);
        if (QScreen* s = QGuiApplication::primaryScreen())
            lock.move(s->availableGeometry().center() - lock.rect().center());
        if (OnLockWindow) OnLockWindow(lock);
        // Blocks here in a nested event loop until the lock window accepts (right password) or
        // rejects (too many tries, or the user chose to quit).
        unlocked = lock.exec() == QDialog::Accepted;
        qApp->removeEventFilter(this);
    }
    locked_ = false;
    if (OnLockChanged) OnLockChanged(false);
    if (unlocked) {
        restore();
        return;
    }
    // On exit the windows stay hidden; only the list is dropped.
    hidden_.clear();
    if (exitProgram_) exitProgram_();
}

bool ScreenLock::belongsToLock(const QWidget* w) const {
    for (; w; w = w->parentWidget())
        if (w == lockWindow_) return true;
    return false;
}

bool ScreenLock::eventFilter(QObject* watched, QEvent* event) {
    if (!locked_ || event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (!w->isWindow() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip || belongsToLock(w)) return false;
    // A hidden modal window would block the lock window itself.
    if (w->isModal()) return false;
    // Hidden once its showing has finished; it comes back with the others.
    if (std::none_of(hidden_.begin(), hidden_.end(), [w](const QPointer<QWidget>& h) { return h == w; }))
        hidden_.emplace_back(w);
    // The lambda has w as its context, so it is dropped if w is destroyed first. locked_ is
    // checked again because the lock may end before the lambda runs.
    QTimer::singleShot(0, w, [this, w] {
        if (locked_) w->hide();
    });
    return false;
}

void ScreenLock::restore() {
    QWidget* front = FrontWindow ? FrontWindow() : nullptr;
    const auto wasHidden = [&](QWidget* w) {
        return w && std::any_of(hidden_.begin(), hidden_.end(), [w](const QPointer<QWidget>& h) { return h == w; });
    };
    // Fallback order: FrontWindow if the lock hid it, else the owner if the lock hid it, else no
    // window takes the focus.
    if (!wasHidden(front)) front = wasHidden(owner_) ? owner_.data() : nullptr;
    if (front) front->show();
    for (const QPointer<QWidget>& w : hidden_)
        if (w && w != front) w->show();
    // The front window is raised only if it really came back visible.
    if (front && front->isVisible()) {
        front->raise();
        front->activateWindow();
    }
    hidden_.clear();
}

}  // namespace pravex::security::ui
