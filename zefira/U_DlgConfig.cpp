/*
 * Builds a fixed-size modal form in code and moves texts between the caller's ANSI strings and Qt
 * widgets. Preencher loads the widgets before the dialog is shown, and Devolver reads them back
 * afterwards. The dialog keeps no copy of the values and writes nothing on its own, so after
 * Cancel the caller keeps its data by simply not calling Devolver.
 */
#include "U_DlgConfig.h"

#include "Texto.h"
#include "TextoQt.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zefira {

namespace {
QString Q(std::string_view ansi) {
    return plat::AnsiParaQString(ansi);
}
} // namespace

TdlgConfig::TdlgConfig(QWidget* dono) : QDialog(dono) {
    setObjectName(QStringLiteral("dlgConfig"));
    setWindowTitle(Q("Configuração"));
    auto* l = new QVBoxLayout(this);
    // Appends a label and then its edit to the column, so the order of the calls below is the
    // order on screen. The dialog is the parent and deletes both.
    auto edit = [&](const char* rotulo, const char* nome) {
        l->addWidget(new QLabel(Q(rotulo), this));
        auto* e = new QLineEdit(this);
        e->setObjectName(plat::AnsiParaQString(nome));
        l->addWidget(e);
        return e;
    };
    txtTrabalho = edit("Trabalho", "txtTrabalho");
    txtCliente = edit("Cliente", "txtCliente");
    txtObra = edit("Obra", "txtObra");
    txtResponsavel = edit("Responsável", "txtResponsavel");
    auto* linha = new QFrame(this);
    linha->setFrameShape(QFrame::HLine);
    l->addWidget(linha);
    auto* u = new QHBoxLayout;
    u->addWidget(new QLabel(Q("Unidade:"), this));
    cmbUniForca = new QComboBox(this);
    cmbUniForca->setObjectName(QStringLiteral("cmbUniForca"));
    // These texts are also the values Devolver hands back, so rewording an item changes what the
    // caller stores.
    for (const char* item : {"kgf", "tf", "kN", "N"})
        cmbUniForca->addItem(Q(item));
    u->addWidget(cmbUniForca);
    u->addWidget(new QLabel(Q("/ m²"), this));
    u->addStretch(1);
    l->addLayout(u);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(botoes);
    // This must come after the last widget is added: the hint is computed from the layout's
    // contents, and the size is frozen from here on.
    setFixedSize(sizeHint());
}

void TdlgConfig::Preencher(const std::string& trabalho, const std::string& cliente, const std::string& obra,
                           const std::string& responsavel, const std::string& unidadeForca) {
    txtTrabalho->setText(Q(trabalho));
    txtCliente->setText(Q(cliente));
    txtObra->setText(Q(obra));
    txtResponsavel->setText(Q(responsavel));
    // Drops the choice of an earlier fill, which would otherwise stay when nothing matches below.
    // "KN" selects "kN" and comes back in that spelling; "lbf" matches nothing, so Devolver
    // answers "kgf" in its place.
    cmbUniForca->setCurrentIndex(-1);
    for (int i = 0; i < cmbUniForca->count(); ++i)
        if (plat::IguaisSemCaixa(plat::QStringParaAnsi(cmbUniForca->itemText(i)), unidadeForca))
            cmbUniForca->setCurrentIndex(i);
}

void TdlgConfig::Devolver(std::string& trabalho, std::string& cliente, std::string& obra,
                          std::string& responsavel, std::string& unidadeForca) const {
    trabalho = plat::QStringParaAnsi(txtTrabalho->text());
    cliente = plat::QStringParaAnsi(txtCliente->text());
    obra = plat::QStringParaAnsi(txtObra->text());
    responsavel = plat::QStringParaAnsi(txtResponsavel->text());
    unidadeForca = cmbUniForca->currentIndex() < 0 ? std::string("kgf")
                                                   : plat::QStringParaAnsi(cmbUniForca->currentText());
}

} // namespace zefira
