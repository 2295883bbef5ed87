#pragma once
// Widget forms of the ticket's questions and of the order-status sound output.
#include <QWidget>
#include <memory>

#include "orders/EntrustSound.h"
#include "orders/OrderPorts.h"

namespace pravex::orders::ui {

// Modal message boxes over a parent window.
class QtOrderPrompts final : public IOrderPrompts {
public:
    explicit QtOrderPrompts(QWidget* parent) : parent_(parent) {}
    // The window the boxes open over (the mini order window while it is open).
    void setParent(QWidget* parent) { parent_ = parent; }
    bool confirm(const QString& title, const QString& text) override;
    bool deliveryPrompt(const QString& text, bool& dontAskAgain) override;
    void warn(const QString& title, const QString& text) override;

private:
    QWidget* parent_;
};

// Plays through Qt Multimedia when it is built in and an output device
// exists; otherwise silently does nothing. Never blocks.
class QtSoundOutput final : public ISoundOutput {
public:
    QtSoundOutput();
    ~QtSoundOutput() override;
    bool playFile(const QString& path) override;
    void beep() override;
    bool available() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace pravex::orders::ui
