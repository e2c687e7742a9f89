/*
 * Runs the modal dialog that asks what a DXF drawing should contain and moves its answers between
 * the options file, the controls and the caller's S_OpcoesDxf. PedirOpcoesDxf drives it:
 * construction loads the file into the controls, the modal run ends in btOKClick or
 * btCancelarClick, and Opcoes reads the controls after a confirmed run. Loading and saving must
 * agree on section and key names.
 */
#include "F_DxfExport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "Arquivos.h"
#include "Ini.h"
#include "Numeros.h"
#include "Sistema.h"
#include "Texto.h"
#include "TextoQt.h"
#include "Ui.h"
#include "FormularioQt.h"

namespace {

constexpr const char* Secao = "DxfExport";
constexpr const char* NomeArquivoOpcoes = "quelmar3d_dxf.cfg";
constexpr double AlturaPadrao = 20.0;

// An empty string means that no override is set. The reference lets DefinirCaminhoOpcoes write the
// one static that all dialogs share.
std::string& CaminhoDefinido() {
    static std::string caminho;
    return caminho;
}

QCheckBox* Caixa(const char* nome, const char* texto, QWidget* pai) {
    auto* c = new QCheckBox(plat::AnsiParaQString(texto), pai);
    c->setObjectName(nome);
    return c;
}

} // namespace

// Resolved afresh on each call: a path changed while a dialog is open makes OK write to a
// different file from the one FormCreate read.
std::string TFrm_DxfExport::CaminhoOpcoes() {
    if (!CaminhoDefinido().empty()) return CaminhoDefinido();
    return plat::PastaConfiguracao() + NomeArquivoOpcoes;
}

void TFrm_DxfExport::DefinirCaminhoOpcoes(std::string_view caminho) {
    CaminhoDefinido() = std::string(caminho);
}

// The widgets belong to their Qt parents, so there is nothing to delete by hand; the two row
// layouts get an owner when addLayout takes them.
TFrm_DxfExport::TFrm_DxfExport(QWidget* pai) : QDialog(pai) {
    setObjectName("Frm_DxfExport");
    setWindowTitle(plat::AnsiParaQString("DXF"));
    setModal(true);

    GroupBox1 = new QGroupBox(plat::AnsiParaQString("Exportar"), this);
    GroupBox1->setObjectName("GroupBox1");
    cbLayer = Caixa("cbLayer", "Layers", GroupBox1);
    cbNos = Caixa("cbNos", "Número dos nós", GroupBox1);
    cbBarras = Caixa("cbBarras", "Número das barras", GroupBox1);
    cbPerfis = Caixa("cbPerfis", "Perfis adotados", GroupBox1);
    cbPerc = Caixa("cbPerc", "% Sd/Rd", GroupBox1);
    auto* caixas = new QVBoxLayout(GroupBox1);
    for (QCheckBox* c : {cbLayer, cbNos, cbBarras, cbPerfis, cbPerc})
        caixas->addWidget(c);

    Label1 = new QLabel(plat::AnsiParaQString("Altura do texto:"), this);
    Label1->setObjectName("Label1");
    edTextSize = new QLineEdit(plat::AnsiParaQString("20"), this);
    edTextSize->setObjectName("edTextSize");
    btOK = new QPushButton(plat::AnsiParaQString("OK"), this);
    btOK->setObjectName("btOK");
    btOK->setDefault(true);
    btCancelar = new QPushButton(plat::AnsiParaQString("Cancelar"), this);
    btCancelar->setObjectName("btCancelar");

    auto* altura = new QHBoxLayout;
    altura->addWidget(Label1);
    altura->addWidget(edTextSize);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btOK);
    botoes->addWidget(btCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(altura);
    layout->addLayout(botoes);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btCancelar, &QPushButton::clicked, this, [this] { btCancelarClick(); });
    // Has to come last, since it writes to the controls created above.
    FormCreate();
}

void TFrm_DxfExport::FormCreate() {
    const std::string icone = plat::PastaPrograma() + "Imagens/icone.ico";
    if (plat::ArquivoExiste(icone)) setWindowIcon(QIcon(plat::AnsiParaQString(icone)));

    plat::ArquivoIni ini(CaminhoOpcoes());
    cbLayer->setChecked(ini.LerBool(Secao, "Layer", true));
    cbNos->setChecked(ini.LerBool(Secao, "Nos", false));
    cbBarras->setChecked(ini.LerBool(Secao, "Barras", false));
    cbPerfis->setChecked(ini.LerBool(Secao, "Perfil", false));
    cbPerc->setChecked(ini.LerBool(Secao, "Perc", false));
    double altura = ini.LerReal(Secao, "Text", AlturaPadrao);
    // A stored infinity or NaN would reach the edit as text that btOKClick refuses.
    if (!std::isfinite(altura)) altura = AlturaPadrao;
    // OK reads back and stores what the edit shows, so digits dropped by this pattern are gone
    // from the file after the next confirmation.
    edTextSize->setText(plat::AnsiParaQString(plat::FormatarFloat(altura, "0.##")));
    AvisoOpcoes = ini.AvisoLeitura("O arquivo de opções do DXF");
}

bool TFrm_DxfExport::AlturaTexto(float& altura) const {
    const auto v = plat::LerRealEstrito(plat::QStringParaAnsi(edTextSize->text()));
    // Tested after narrowing: 1e39 is a finite double but becomes infinite as a float. On failure
    // altura keeps its old value.
    if (!v || !std::isfinite(static_cast<float>(*v))) return false;
    altura = static_cast<float>(*v);
    return true;
}

bool TFrm_DxfExport::Opcoes(S_OpcoesDxf& opcoes) const {
    // The height goes first because it is the one answer that can fail; returning here leaves
    // opcoes untouched.
    if (!AlturaTexto(opcoes.AlturaTexto)) return false;
    opcoes.Layers = cbLayer->isChecked();
    opcoes.Nos = cbNos->isChecked();
    opcoes.Barras = cbBarras->isChecked();
    opcoes.Perfis = cbPerfis->isChecked();
    opcoes.Perc = cbPerc->isChecked();
    return true;
}

void TFrm_DxfExport::btOKClick() {
    const std::string texto = plat::QStringParaAnsi(edTextSize->text());
    const auto altura = plat::LerRealEstrito(texto);
    // Same test as AlturaTexto, so Opcoes succeeds once the dialog was accepted. The text is
    // needed here for the message, and the value is saved as a double, not narrowed.
    if (!altura || !std::isfinite(static_cast<float>(*altura))) {
        plat::Ui().MostrarMensagem("'" + texto + "' is not a valid floating point value");
        return;
    }
    plat::ArquivoIni ini(CaminhoOpcoes());
    ini.IniciarLote();
    ini.GravarBool(Secao, "Layer", cbLayer->isChecked());
    ini.GravarBool(Secao, "Nos", cbNos->isChecked());
    ini.GravarBool(Secao, "Barras", cbBarras->isChecked());
    ini.GravarBool(Secao, "Perfil", cbPerfis->isChecked());
    ini.GravarBool(Secao, "Perc", cbPerc->isChecked());
    ini.GravarReal(Secao, "Text", *altura);
    // The options are a convenience: an options file that cannot be written does not stop
    // the export.
    ini.TerminarLote();
    accept();
}

void TFrm_DxfExport::btCancelarClick() {
    reject();
}

bool PedirOpcoesDxf(S_OpcoesDxf& opcoes, const std::function<void(const std::string&)>& avisar) {
    TFrm_DxfExport dialogo;
    if (!dialogo.AvisoOpcoes.empty() && avisar) avisar(dialogo.AvisoOpcoes);
    // Cancel returns before Opcoes runs, so the caller's options stay as they were.
    if (plat::ExecutarModal(dialogo) != plat::IDOK) return false;
    return dialogo.Opcoes(opcoes);
}
