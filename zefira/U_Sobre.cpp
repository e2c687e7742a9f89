#include "U_Sobre.h"

#include "Arquivos.h"
#include "Sistema.h"
#include "Texto.h"
#include "TextoQt.h"
#include "U_Redad.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <cstdio>
#include <sstream>

namespace zefira {

const char* const kEnderecoSite = "https://www.brenhal.com.br";

namespace {

QString Q(std::string_view ansi) {
    return plat::AnsiParaQString(ansi);
}

// The area over the picture that opens the maker's page when the button is released on it.
class AreaSite : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            plat::AbrirDocumento(kEnderecoSite);
        QWidget::mouseReleaseEvent(e);
    }
};

QLabel* Rotulo(QWidget* pai, const char* nome, const char* texto, int x, int y) {
    auto* l = new QLabel(Q(texto), pai);
    l->setObjectName(plat::AnsiParaQString(nome));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
    l->adjustSize();
    l->move(x, y);
    return l;
}

} // namespace

TdlgAbout::TdlgAbout(QWidget* dono) : TfrmSplash(dono) {
    setObjectName(QStringLiteral("dlgAbout"));
    labBuild = Rotulo(this, "labBuild", "Build: 30 Mar 1983", 359, 8);
    labVer = Rotulo(this, "labVer", "Versão 0.0.0.0", 379, 24);
    AlinharRotulos();
    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setGeometry(376, 232, 75, 25);
    OK->setAutoDefault(false);
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    Shape1 = new AreaSite(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(8, 216, 257, 41);
    Shape1->setCursor(Qt::PointingHandCursor);
    Shape1->setToolTip(Q("Acessar o site da Brenhal Vevavevivu Zoze."));
}

std::string TdlgAbout::DataCompilacao() {
    // __DATE__ is "Mmm dd yyyy" with the day padded by a blank.
    char mes[4] = {};
    int dia = 0, ano = 0;
    std::sscanf(__DATE__, "%3s %d %d", mes, &dia, &ano);
    return std::string(mes) + " " + std::to_string(dia) + " " + std::to_string(ano);
}

void TdlgAbout::FormActivate() {
    const std::string modulo = plat::JuntarCaminho(PastaDoModulo(), "zefira.so");
    if (!plat::ArquivoExiste(modulo)) return;
    const plat::VersaoArquivo v = plat::LerVersaoArquivo(modulo);
    char texto[64];
    std::snprintf(texto, sizeof texto, "Versão %d.%d.%d.%d", v.Maior, v.Menor, v.Revisao, v.Compilacao);
    labVer->setText(Q(texto));
    labBuild->setText(Q("Build: " + DataCompilacao()));
    AlinharRotulos();
}

void TdlgAbout::AlinharRotulos() {
    // Right-aligned inside the box whatever their text: the designed places would put longer
    // version and date texts past its edge.
    for (QLabel* l : {labVer, labBuild}) {
        l->adjustSize();
        l->move(width() - kMargemRotulos - l->width(), l->y());
    }
}

void TdlgAbout::showEvent(QShowEvent* e) {
    TfrmSplash::showEvent(e);
    FormActivate();
}

void TdlgAbout::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // Enter does not close the box as a dialog's default button would.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
    TfrmSplash::keyPressEvent(e);
}

} // namespace zefira
