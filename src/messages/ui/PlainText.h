#pragma once
// Labels and boxes for counter text: shown as it is, never as rich text.
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace pravex::messages::ui {

inline QLabel* PlainLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

inline QPlainTextEdit* PlainBox(QWidget* parent, const char* name) {
    auto* e = new QPlainTextEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    return e;
}

// One message on a page: its title (bold), its time and its content.
struct MessageFace {
    QLabel* title = nullptr;
    QLabel* time = nullptr;
    QPlainTextEdit* content = nullptr;
};

inline MessageFace AddMessageFace(QWidget* page) {
    MessageFace f{PlainLabel(page, "lblTitle"), PlainLabel(page, "lblTime"), PlainBox(page, "memContent")};
    f.title->setStyleSheet(QStringLiteral("font-weight: bold"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(f.title);
    layout->addWidget(f.time);
    layout->addWidget(f.content, 1);
    return f;
}

}  // namespace pravex::messages::ui
