/*
 * Supplies the after-login step list as a fresh copy on each call, so the login sequence can
 * consume its own list without changing the default.
 */
#include "app/SessionState.h"

namespace pravex::app {

QStringList DefaultAfterLoginSteps() {
    return {QStringLiteral("105"),    QStringLiteral("104"),    QStringLiteral("100"),    QStringLiteral("1500"),
            QStringLiteral("330851"), QStringLiteral("103"),    QStringLiteral("338302"), QStringLiteral("338303"),
            QStringLiteral("338301"), QStringLiteral("338300"), QStringLiteral("1528"),   QStringLiteral("1532"),
            QStringLiteral("1535"),   QStringLiteral("338401"), QStringLiteral("338400"), QStringLiteral("250096"),
            QStringLiteral("331100"), QStringLiteral("338329"), QStringLiteral("338417")};
}

}  // namespace pravex::app
