#pragma once
// The screen lock: hides every visible top-level window of the program
// (main, mini, plug-in, message and alarm windows alike), shows the lock
// window modally and, once unlocked, shows the same windows again - the
// front window (the mini order window when there is one) first, and it takes
// the focus; otherwise the owner does. A window the program opens while
// locked (a message pop-up, an alarm) is hidden at once and comes back with
// the others; a modal one stays, since hidden it would block the lock. While
// locked the tray brings nothing back (Locked()). Not unlocked: the program
// ends through the exit the owner gives. GUI thread.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

namespace pravex::security::ui {

class TfrmLock;

class ScreenLock : public QObject {
    Q_OBJECT
public:
    // `currentPassword`: the session's encoded trading password when the lock
    // starts. `exitProgram`: ends the program (lock exit). `owner`: the lock
    // window's parent (the main window; hidden too).
    ScreenLock(QWidget* owner, std::function<QByteArray()> currentPassword, std::function<void()> exitProgram);

    // "锁定" and the idle lock; does nothing while locked.
    void LockScreen();
    bool Locked() const { return locked_; }
    // The windows hidden by the running lock.
    const std::vector<QPointer<QWidget>>& Hidden() const { return hidden_; }

    // Called with the lock window before it is shown (tests drive it).
    std::function<void(TfrmLock&)> OnLockWindow;
    // Called when the lock starts and ends (the tray's entries follow it).
    std::function<void(bool locked)> OnLockChanged;
    // The window that comes back first after an unlock and takes the focus
    // (the mini order window when it exists); null: the owner.
    std::function<QWidget*()> FrontWindow;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restore();
    bool belongsToLock(const QWidget* w) const;

    QPointer<QWidget> owner_;
    std::function<QByteArray()> currentPassword_;
    std::function<void()> exitProgram_;
    std::vector<QPointer<QWidget>> hidden_;
    QPointer<QWidget> lockWindow_;
    bool locked_ = false;
};

}  // namespace pravex::security::ui
