#pragma once
// The site editor of the communication settings: Chinese and English name,
// address, port, kind and national-cipher type.
#include <QDialog>

#include "session/sites/CommConfig.h"

class QLineEdit;
class QComboBox;

namespace pravex::sites {

class TfrmSetConfig final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetConfig(const SiteEditorValues& values, QWidget* parent = nullptr);
    SiteEditorValues Values() const;

    QLineEdit* edtChName;
    QLineEdit* edtEnName;
    QLineEdit* edtAddress;
    QLineEdit* edtPort;
    QComboBox* cbbKind;
    QComboBox* cbbCipher;

public slots:
    void btnOkClick();

signals:
    // A check failed; the text is what the message box shows.
    void inputRejected(const QString& text);
};

}  // namespace pravex::sites
