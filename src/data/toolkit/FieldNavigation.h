#pragma once
// Keyboard navigation between the fields of an entry form, as pure logic over
// the fields' names in tab order (the widget layer maps keys and focus).
//
// Up/Down form: with Shift or Alt held, or on a combo box whose list is open,
// nothing happens. Down or Enter moves to the next field (wrapping), Up to the
// previous one, except that Up on the first field is swallowed. On a combo box
// (list closed) Up and Down are also swallowed after moving, so its selection
// does not change. The Left/Right form is the same with Right/Enter and Left.
#include <QString>
#include <QStringList>
#include <functional>

namespace pravex {

enum class NavKey { Up, Down, Left, Right, Enter, Other };

struct NavState {
    bool shift = false;
    bool alt = false;
    bool comboBox = false;  // the field with focus is a combo box
    bool listOpen = false;  // ... and its drop-down list is open
};

struct NavResult {
    QString focus;         // field to focus; empty when the focus stays
    bool swallow = false;  // the key is consumed
};

class FieldNavigator {
public:
    explicit FieldNavigator(QStringList fields) : fields_(std::move(fields)) {}

    // Fields that cannot take the focus now (hidden, disabled) are skipped.
    void setCanFocus(std::function<bool(const QString&)> canFocus) { canFocus_ = std::move(canFocus); }

    NavResult NextControlByUpDown(const QString& current, NavKey key, const NavState& state) const;
    NavResult NextControlByLeftRight(const QString& current, NavKey key, const NavState& state) const;

    const QStringList& fields() const { return fields_; }

private:
    NavResult navigate(const QString& current, NavKey key, const NavState& state, NavKey forward, NavKey back) const;
    QString step(int from, int delta) const;

    QStringList fields_;
    std::function<bool(const QString&)> canFocus_;
};

}  // namespace pravex
