/*
 * Qt versions of the order ports. QtOrderPrompts shows modal questions, warnings and the delivery
 * prompt over parent_, with texts translated through the current Translator. QtSoundOutput plays a
 * sound file through QSoundEffect when the build has multimedia support, and reports false
 * otherwise.
 */
#include "orders/ui/QtOrderPorts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "i18n/Translation.h"

#if defined(PRAVEX_HAVE_MULTIMEDIA)
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#endif

namespace pravex::orders::ui {
namespace {
QString tr(const QString& t) { return i18n::Translator::current().GetTransInfo(t); }
}  // namespace

// No is the default button, so pressing Enter or Escape, or closing the box, gives false; only an
// explicit Yes gives true.
bool QtOrderPrompts::confirm(const QString& title, const QString& text) {
    return QMessageBox::question(parent_, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

bool QtOrderPrompts::deliveryPrompt(const QString& text, bool& dontAskAgain) {
    QDialog dlg(parent_);
    dlg.setObjectName(QStringLiteral("TfrmPrompt"));
    dlg.setWindowTitle(tr(QStringLiteral("操作提示")));
    auto* layout = new QVBoxLayout(&dlg);
    auto* label = new QLabel(text, &dlg);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* never = new QCheckBox(tr(QStringLiteral("不再提示")), &dlg);
    layout->addWidget(never);
    auto* buttons = new QDialogButtonBox(&dlg);
    buttons->addButton(tr(QStringLiteral("确定")), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr(QStringLiteral("取消")), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    // Blocks in a local event loop; closing through the title bar counts as a rejection.
    const bool ok = dlg.exec() == QDialog::Accepted;
    // Written whether the dialog was accepted or cancelled, so a ticked box is reported in both
    // cases.
    dontAskAgain = never->isChecked();
    return ok;
}

void QtOrderPrompts::warn(const QString& title, const QString& text) { QMessageBox::warning(parent_, title, text); }

// Holds the one effect, created on the first playFile and reused after; empty without multimedia.
struct QtSoundOutput::Impl {
#if defined(PRAVEX_HAVE_MULTIMEDIA)
    std::unique_ptr<QSoundEffect> effect;
#endif
};

QtSoundOutput::QtSoundOutput() : d_(std::make_unique<Impl>()) {}
QtSoundOutput::~QtSoundOutput() = default;

bool QtSoundOutput::available() const {
#if defined(PRAVEX_HAVE_MULTIMEDIA)
    // True when at least one audio output device is listed.
    return !QMediaDevices::audioOutputs().isEmpty();
#else
    return false;
#endif
}

bool QtSoundOutput::playFile(const QString& path) {
#if defined(PRAVEX_HAVE_MULTIMEDIA)
    // Returns false before touching the effect when the file is missing or there is no output
    // device.
    if (!QFileInfo::exists(path) || !available()) return false;
    if (!d_->effect) d_->effect = std::make_unique<QSoundEffect>();
    // Stopped first so a sound still playing is cut off before the source is replaced.
    d_->effect->stop();
    d_->effect->setSource(QUrl::fromLocalFile(path));
    d_->effect->play();  // asynchronous
    // True means playback was started, not that it finished or was heard.
    return true;
#else
    Q_UNUSED(path);
    return false;
#endif
}

// Works with or without multimedia support.
void QtSoundOutput::beep() { QApplication::beep(); }

}  // namespace pravex::orders::ui
