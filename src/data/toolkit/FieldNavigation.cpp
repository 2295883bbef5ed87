/*
 * Moves the focus between named form fields on arrow or Enter keys. Both public forms call
 * navigate with their own forward and back keys, and navigate calls step to find the next field
 * that canFocus_ accepts.
 */
#include "data/toolkit/FieldNavigation.h"

namespace pravex {

QString FieldNavigator::step(int from, int delta) const {
    const int n = int(fields_.size());
    // k stops before n, so the current field is never chosen; when no other field can take the
    // focus, the result is empty.
    for (int k = 1; k < n; ++k) {
        // The double modulo keeps backward steps in range: with n = 4, from 0 and delta -1, the
        // result is 3.
        const int i = ((from + delta * k) % n + n) % n;
        if (!canFocus_ || canFocus_(fields_[i])) return fields_[i];
    }
    return QString();
}

NavResult FieldNavigator::navigate(const QString& current, NavKey key, const NavState& state, NavKey forward,
                                   NavKey back) const {
    NavResult result;
    if (state.shift || state.alt) return result;
    if (state.comboBox && state.listOpen) return result;
    const int at = int(fields_.indexOf(current));
    if (at < 0) return result;
    const bool arrow = key == forward || key == back;
    if (key == forward || key == NavKey::Enter) {
        result.focus = step(at, +1);
    } else if (key == back) {
        if (at == 0) {
            result.swallow = true;
            return result;
        }
        result.focus = step(at, -1);
    } else {
        return result;
    }
    // Enter is not an arrow key, so it is never swallowed.
    if (state.comboBox && arrow) result.swallow = true;
    return result;
}

NavResult FieldNavigator::NextControlByUpDown(const QString& current, NavKey key, const NavState& state) const {
    return navigate(current, key, state, NavKey::Down, NavKey::Up);
}

NavResult FieldNavigator::NextControlByLeftRight(const QString& current, NavKey key, const NavState& state) const {
    return navigate(current, key, state, NavKey::Right, NavKey::Left);
}

}  // namespace pravex
