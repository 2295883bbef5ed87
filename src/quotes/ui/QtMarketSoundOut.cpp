/*
 * Plays alert sound files through Qt Multimedia when the build defines PRAVEX_HAVE_MULTIMEDIA.
 * Without it, playing and stopping do nothing and Audible reports false. One QSoundEffect is
 * created on first play and kept in Impl, then reused for every file.
 */
#include "quotes/ui/QtMarketSoundOut.h"

#include <QApplication>
#include <QFileInfo>
#include <QUrl>

#if defined(PRAVEX_HAVE_MULTIMEDIA)
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#endif

namespace pravex::quotes::ui {

struct QtMarketSoundOut::Impl {
#if defined(PRAVEX_HAVE_MULTIMEDIA)
    std::unique_ptr<QSoundEffect> effect;
#endif
};

QtMarketSoundOut::QtMarketSoundOut() : d_(std::make_unique<Impl>()) {}
QtMarketSoundOut::~QtMarketSoundOut() = default;

bool QtMarketSoundOut::FileExists(const QString& path) const { return !path.isEmpty() && QFileInfo(path).isFile(); }

bool QtMarketSoundOut::Audible() const {
#if defined(PRAVEX_HAVE_MULTIMEDIA)
    return !QMediaDevices::audioOutputs().isEmpty();
#else
    return false;
#endif
}

void QtMarketSoundOut::PlayFile(const QString& path) {
#if defined(PRAVEX_HAVE_MULTIMEDIA)
    // A missing file or a machine with no audio output is skipped silently.
    if (!FileExists(path) || !Audible()) return;
    if (!d_->effect) d_->effect = std::make_unique<QSoundEffect>();
    // Stops the current sound before the source changes, so a new play cuts off the previous one.
    d_->effect->stop();
    // The path is made absolute against the current directory at the time of the call.
    d_->effect->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    d_->effect->play();  // returns at once; the effect plays on Qt's audio thread
#else
    Q_UNUSED(path);
#endif
}

void QtMarketSoundOut::Stop() {
#if defined(PRAVEX_HAVE_MULTIMEDIA)
    if (d_->effect) d_->effect->stop();
#endif
}

// The platform offers no tone of a given pitch; the system bell stands in.
void QtMarketSoundOut::Beep(int, int) { QApplication::beep(); }

}  // namespace pravex::quotes::ui
