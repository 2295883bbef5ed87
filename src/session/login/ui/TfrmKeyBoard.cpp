/*
 * An on-screen keyboard dialog whose buttons never take focus, so the attached password box keeps
 * it while clicks append or remove characters through TPasswordEdit's own methods. Shuffle
 * relabels the fixed buttons, and showEvent calls it at every showing, so the grid stays while the
 * characters move.
 */
#include "session/login/ui/TfrmKeyBoard.h"

#include <QGridLayout>
#include <QPushButton>
#include <QRandomGenerator>
#include <algorithm>

#include "session/login/ui/TPasswordEdit.h"

namespace pravex::login {

TfrmKeyBoard::TfrmKeyBoard(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmKeyBoard"));
    setFixedSize(378, 145);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(2);
    grid->setContentsMargins(3, 3, 3, 3);
    auto makeKey = [this](QList<QPushButton*>& list) {
        auto* b = new QPushButton(this);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, b] { keyClick(b); });
        list.push_back(b);
        return b;
    };
    // Digits fill row 0; the 26 letters run ten per row over rows 1 to 3, leaving columns 6 to 9
    // of row 3 for Backspace and Caps Lock.
    for (int i = 0; i < 10; ++i) grid->addWidget(makeKey(digits_), 0, i);
    for (int i = 0; i < 26; ++i) {
        QPushButton* b = makeKey(letters_);
        b->setProperty("tag", 2);
        grid->addWidget(b, 1 + i / 10, i % 10);
    }
    btnBackspace = new QPushButton(QStringLiteral("Backspace回格"), this);
    btnCaps = new QPushButton(QStringLiteral("Caps Lock 大写"), this);
    btnEnter = new QPushButton(QStringLiteral("Enter 回车"), this);
    btnCancel = new QPushButton(QStringLiteral("Cancel 取消"), this);
    for (QPushButton* b : {btnBackspace, btnCaps, btnEnter, btnCancel}) b->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(btnBackspace, 3, 6, 1, 2);
    grid->addWidget(btnCaps, 3, 8, 1, 2);
    grid->addWidget(btnEnter, 4, 0, 1, 5);
    grid->addWidget(btnCancel, 4, 5, 1, 5);
    connect(btnBackspace, &QPushButton::clicked, this, [this] {
        if (edit_) edit_->RemoveLast();
    });
    connect(btnCaps, &QPushButton::clicked, this, [this] {
        upper_ = !upper_;
        // Caps only changes the case of the current labels; keyClick sends each label's first
        // character, so the case typed follows the labels.
        for (QPushButton* b : letters_) b->setText(upper_ ? b->text().toUpper() : b->text().toLower());
    });
    connect(btnEnter, &QPushButton::clicked, this, [this] {
        if (edit_) edit_->setFocus();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    Shuffle();
}

void TfrmKeyBoard::Shuffle() {
    QString digits = QStringLiteral("0123456789");
    QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    auto* rng = QRandomGenerator::system();
    // QRandomGenerator meets the uniform-random-bit-generator rules std::shuffle needs, and the
    // system generator is used for the order.
    std::shuffle(digits.begin(), digits.end(), *rng);
    std::shuffle(letters.begin(), letters.end(), *rng);
    // Labels come back lowercase, so the Caps state is reset with them.
    upper_ = false;
    for (int i = 0; i < digits_.size(); ++i) digits_[i]->setText(digits.mid(i, 1));
    for (int i = 0; i < letters_.size(); ++i) letters_[i]->setText(letters.mid(i, 1));
}

void TfrmKeyBoard::showEvent(QShowEvent* e) {
    Shuffle();
    QDialog::showEvent(e);
}

void TfrmKeyBoard::keyClick(QPushButton* key) {
    // Keys with empty text, and clicks with no attached box, type nothing.
    if (edit_ && !key->text().isEmpty()) edit_->AppendChar(key->text().at(0));
}

}  // namespace pravex::login
