/*
 * Paints a verification code into a new RGB image of the given size, taking every random choice
 * (slant, colour, offsets, noise) from the caller's generator.
 */
#include "session/login/ui/ConfirmCodeImage.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QRandomGenerator>
#include <QToolTip>

#include "logsys/AppLog.h"

namespace pravex::login {

namespace {
// Keeps only the two highest bits of a byte, so the result is 0, 64, 128 or 192.
int topBits(QRandomGenerator& r) { return int(r.bounded(256)) & 0xC0; }
}  // namespace

QImage DrawConfirmCode(const QString& code, QSize size, QRandomGenerator& random) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    logsys::guarded("TfrmLogin", "GetPicPass", [&] {
        const int w = size.width(), h = size.height();
        QPainter p(&image);
        // The tooltip background fills all but a one-pixel margin, which the frame lines drawn
        // last cover.
        p.fillRect(QRect(QPoint(1, 1), QPoint(w - 2, h - 2)), QToolTip::palette().color(QPalette::ToolTipBase));
        QFont font(QStringLiteral("Arial Black"));
        font.setPointSize(18);
        font.setWeight(QFont::Black);
        int x = 1;
        for (const QChar c : code) {
            font.setItalic(random.bounded(2) == 1);
            p.setFont(font);
            p.setPen(QColor(0, 0, topBits(random)));
            // Each character starts 0 to 9 pixels after the previous one's advance, with a top of
            // -1 to 6 pixels, in a box as tall as the image.
            const int at = x + int(random.bounded(10));
            const int y = int(random.bounded(8)) - 1;
            const QFontMetrics fm(font);
            p.drawText(QRect(at, y, fm.horizontalAdvance(c) + 2, h), Qt::AlignLeft | Qt::AlignVCenter, QString(c));
            x = at + fm.horizontalAdvance(c);
        }
        for (int i = 0; i < 51; ++i) {
            const quint32 v = 15780518u + random.bounded(100u);  // Windows colour 0x00BBGGRR
            p.setPen(QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)));
            // Noise strokes start at 2..w-1 and 2..h-1 (2..120 across a 121-wide label) and run 2
            // to 6 pixels up and to the left.
            const int x1 = int(random.bounded(std::max(1, w - 2))) + 2;
            const int y1 = int(random.bounded(std::max(1, h - 2))) + 2;
            p.drawLine(x1, y1, x1 - 2 - int(random.bounded(5)), y1 - 2 - int(random.bounded(5)));
        }
        p.setPen(QColor(topBits(random), topBits(random), topBits(random)));
        p.drawLine(0, 0, w, 0);
        p.drawLine(w - 1, 0, w, 65);
        p.drawLine(0, 0, 0, h);
        p.drawLine(0, h - 1, 240, h);
    });
    return image;
}

}  // namespace pravex::login
