/*
 * Gives the password and lock windows a shared OK/Cancel row, a default ShowBox that goes through
 * ShowMessageBox, and a one-time translation of the form the first time it is shown.
 */
#include "security/ui/SecurityDialog.h"

#include "i18n/ui/FormTranslator.h"
#include "security/ui/WindowCommon.h"

#include <QBoxLayout>
#include <QPushButton>

namespace pravex::security::ui {

SecurityDialog::SecurityDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
    ShowBox = [this](const QString& text, const QString& caption, BoxIcon icon) { ShowMessageBox(this, text, caption, icon); };
}

void SecurityDialog::addButtonRow(QBoxLayout* layout, QWidget* first) {
    auto* row = new QHBoxLayout;
    if (first) row->addWidget(first);
    btnOK = new QPushButton(tr("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(tr("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Only OK reacts to Enter; Cancel is not auto-default, so Enter never closes the window.
    btnCancel->setAutoDefault(false);
    row->addStretch();
    row->addWidget(btnOK);
    row->addWidget(btnCancel);
    layout->addLayout(row);
    btnOK->setDefault(true);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void SecurityDialog::showEvent(QShowEvent* e) {
    if (!translated_) {
        translated_ = true;
        // Done on first show rather than in the constructor, so the widgets that subclasses build
        // after this base constructor are translated too.
        TranslateForm(this, QStringLiteral("PravexClient"));
    }
    QDialog::showEvent(e);
}

}  // namespace pravex::security::ui
