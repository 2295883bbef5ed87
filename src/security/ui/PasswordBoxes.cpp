/*
 * Builds the old, new and confirm boxes in a grid, with the strength meter between the new and
 * confirm rows. It keeps the three meter labels coloured from PasswordStrength of the new box. The
 * meter is repainted on every text change of the new box, and again after ClearAll wipes the
 * boxes. Windows may append rows of their own to the grid, and the old row and the meter are shown
 * or hidden together.
 */
#include "security/ui/PasswordBoxes.h"

#include "security/PasswordStrength.h"
#include "session/login/ui/TPasswordEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace pravex::security::ui {

namespace {

// The length cap is the only difference between the boxes: 16 for the old box, 8 for the new and
// confirm boxes.
login::TPasswordEdit* passwordBox(QWidget* parent, const char* name, int maxLength) {
    auto* e = new login::TPasswordEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    return e;
}

QLabel* meterLabel(QWidget* parent, const char* name, const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignCenter);
    l->setFixedSize(40, 16);
    // Without autofill the label would not paint its Window palette colour, and paint() would have
    // no visible effect.
    l->setAutoFillBackground(true);
    return l;
}

void paint(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::Window, colour);
    label->setPalette(p);
}

}  // namespace

PasswordBoxes::PasswordBoxes(QWidget* parent) : QWidget(parent) {
    grid = new QGridLayout(this);
    // Zero margins keep the boxes flush inside the layout of the window that holds them.
    grid->setContentsMargins(0, 0, 0, 0);
    edtOldPass = passwordBox(this, "edtOldPass", kMaxOldLength);
    edtNewPass = passwordBox(this, "edtNewPass", kMaxNewLength);
    edtConfirmPass = passwordBox(this, "edtConfirmPass", kMaxNewLength);
    lblOldPass = new QLabel(QStringLiteral("原密码："), this);
    lblOldPass->setObjectName(QStringLiteral("lblOldPass"));
    lblStrength = new QLabel(QStringLiteral("密码强度："), this);
    lblStrength->setObjectName(QStringLiteral("lblStrength"));
    auto* lblNewPass = new QLabel(QStringLiteral("新密码："), this);
    lblNewPass->setObjectName(QStringLiteral("lblNewPass"));
    auto* lblConfirmPass = new QLabel(QStringLiteral("确认密码："), this);
    lblConfirmPass->setObjectName(QStringLiteral("lblConfirmPass"));
    lblLow = meterLabel(this, "lblLow", "低");
    lblMiddle = meterLabel(this, "lblMiddle", "中");
    lblHigh = meterLabel(this, "lblHigh", "高");
    grid->addWidget(lblOldPass, 0, 0);
    grid->addWidget(edtOldPass, 0, 1);
    grid->addWidget(lblNewPass, 1, 0);
    grid->addWidget(edtNewPass, 1, 1);
    auto* meter = new QHBoxLayout;
    meter->setSpacing(2);
    meter->addWidget(lblLow);
    meter->addWidget(lblMiddle);
    meter->addWidget(lblHigh);
    meter->addStretch();
    grid->addWidget(lblStrength, 2, 0);
    grid->addLayout(meter, 2, 1);
    grid->addWidget(lblConfirmPass, 3, 0);
    grid->addWidget(edtConfirmPass, 3, 1);
    // Every edit of the new box, including a wipe, repaints the meter.
    connect(edtNewPass, &QLineEdit::textChanged, this, [this] { PaintStrength(); });
    // Paints the empty state at once, so all three labels start in the button colour.
    PaintStrength();
}

// The boxes wipe themselves when they are destroyed, after this object has
// stopped being a PasswordBoxes: their last text change must not reach it.
PasswordBoxes::~PasswordBoxes() { disconnect(edtNewPass, nullptr, this, nullptr); }

void PasswordBoxes::ClearAll() {
    edtOldPass->Wipe();
    edtNewPass->Wipe();
    edtConfirmPass->Wipe();
    PaintStrength();
}

void PasswordBoxes::ShowOldAndMeter(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(lblOldPass), static_cast<QWidget*>(edtOldPass), static_cast<QWidget*>(lblStrength),
                       static_cast<QWidget*>(lblLow), static_cast<QWidget*>(lblMiddle), static_cast<QWidget*>(lblHigh)})
        w->setVisible(on);
}

void PasswordBoxes::PaintStrength() {
    // The labels fill from the left: strength 2 colours low and middle only. An unlit label takes
    // the button face colour of this widget's palette.
    const QColor face = palette().color(QPalette::Button);
    const int strength = PasswordStrength(edtNewPass->Password());
    paint(lblLow, strength >= 1 ? QColor(224, 240, 255) : face);
    paint(lblMiddle, strength >= 2 ? QColor(255, 153, 0) : face);
    paint(lblHigh, strength >= 3 ? QColor(51, 204, 0) : face);
}

}  // namespace pravex::security::ui
