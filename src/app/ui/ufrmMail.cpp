/*
 * Collects a suggestion and the "不再提示" tick in a small dialog. Submit saves the trimmed text to a
 * new time-stamped file under suggestionsDir_ and then closes with accept; Cancel closes with
 * reject. Both pass the tick to setNoHint_ before closing, and savedFile_ records the file only
 * when it was written.
 */
#include "app/ui/ufrmMail.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "logsys/AppLog.h"

namespace pravex::app {

TfrmMail::TfrmMail(QString suggestionsDir, std::function<void(bool)> setNoHint, QWidget* parent)
    : QDialog(parent), suggestionsDir_(std::move(suggestionsDir)), setNoHint_(std::move(setNoHint)) {
    setObjectName(QStringLiteral("frmMail"));
    setWindowTitle(QStringLiteral("意见和建议"));
    auto* layout = new QVBoxLayout(this);
    auto* lbl = new QLabel(QStringLiteral("欢迎留下您的意见和建议:"), this);
    lbl->setObjectName(QStringLiteral("lblMail"));
    layout->addWidget(lbl);
    memMail = new QPlainTextEdit(this);
    memMail->setObjectName(QStringLiteral("memMail"));
    memMail->clear();
    layout->addWidget(memMail);
    auto* buttons = new QHBoxLayout;
    chkNoHint = new QCheckBox(QStringLiteral("不再提示"), this);
    chkNoHint->setObjectName(QStringLiteral("chkNoHint"));
    btnSubmit = new QPushButton(QStringLiteral("提交并退出"), this);
    btnSubmit->setObjectName(QStringLiteral("btnSubmit"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(chkNoHint);
    buttons->addStretch();
    buttons->addWidget(btnSubmit);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnSubmit, &QPushButton::clicked, this, [this] { btnSubmitClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    resize(420, 260);
}

void TfrmMail::storeNoHint() {
    // Only a ticked box is passed on; an unticked one never resets an earlier setting. A failing
    // callback is logged by guarded and does not stop the dialog from closing.
    if (chkNoHint->isChecked() && setNoHint_) logsys::guarded("TfrmMail", "chkNoHint", [&] { setNoHint_(true); });
}

void TfrmMail::btnSubmitClick() {
    logsys::guarded("TfrmMail", "btnSubmitClick", [&] {
        const QString text = memMail->toPlainText().trimmed();
        // Empty or blank text, or no folder, saves nothing but still closes the dialog.
        if (!text.isEmpty() && !suggestionsDir_.isEmpty()) {
            QDir().mkpath(suggestionsDir_);
            // Milliseconds in the name, e.g. Suggestion_20240101_093015_042.txt, keep two submits
            // in one second apart.
            const QString file = suggestionsDir_ + QStringLiteral("/Suggestion_") +
                                 QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss_zzz")) +
                                 QStringLiteral(".txt");
            QFile f(file);
            // NewOnly refuses an existing file, so a name clash is logged instead of overwriting
            // an earlier suggestion.
            if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                f.write(text.toUtf8());
                savedFile_ = file;
            } else {
                logsys::logLine(("cannot save the suggestion to " + file).toUtf8().constData(), 1);
            }
        }
    });
    // Runs outside the guarded block, so the tick is stored and the dialog closes even when saving
    // failed.
    storeNoHint();
    accept();
}

void TfrmMail::btnCancelClick() {
    storeNoHint();
    reject();
}

}  // namespace pravex::app
