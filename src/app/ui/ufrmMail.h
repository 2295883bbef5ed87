#pragma once
// The suggestions window shown instead of the exit question: the user may
// leave a suggestion ("提交并退出"), go back ("取消") or stop being asked
// ("不再提示"). Accepted means the program is to end.
#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace pravex::app {

class TfrmMail : public QDialog {
    Q_OBJECT
public:
    // `suggestionsDir`: where submitted texts are kept. `setNoHint`: stores the
    // "do not ask again" choice (bNoHintBeforOut).
    TfrmMail(QString suggestionsDir, std::function<void(bool)> setNoHint, QWidget* parent = nullptr);

    QPlainTextEdit* memMail = nullptr;
    QCheckBox* chkNoHint = nullptr;
    QPushButton* btnSubmit = nullptr;
    QPushButton* btnCancel = nullptr;

    // The file the last submitted text went to (empty when none).
    const QString& SavedFile() const { return savedFile_; }

    void btnSubmitClick();
    void btnCancelClick();

private:
    void storeNoHint();

    QString suggestionsDir_;
    std::function<void(bool)> setNoHint_;
    QString savedFile_;
};

}  // namespace pravex::app
