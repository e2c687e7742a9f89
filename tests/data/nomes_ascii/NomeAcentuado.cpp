// Object names beside one another: only the narrow literal with an accent fails the check.
#include <QWidget>

void Nomear(QWidget& w) {
    w.setObjectName("Versao");
    w.setObjectName(QStringLiteral("Versão"));
    w.setObjectName("Versão");
}
