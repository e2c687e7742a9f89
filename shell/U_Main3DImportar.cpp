// The "Arquivo" menu's import and export items, the toolbar's drawing export, copy and
// paste, the sub-structure merge, and the helpers of the program's file dialogs.
#include "U_Main3D.h"

#include <QTabBar>

#include "Arquivos.h"
#include "ContextoGlobal.h"
#include "Sistema.h"
#include "Texto.h"

namespace {

// The filters are read from a copy of at most this many characters.
constexpr std::size_t MaximoFiltro = 1023;

// The filter's texts between "|": description 1, pattern 1, description 2, ...
std::vector<std::string> PartesFiltro(const std::string& filtro) {
    const std::string copia = filtro.substr(0, MaximoFiltro);
    std::vector<std::string> partes;
    std::size_t inicio = 0;
    for (;;) {
        const std::size_t barra = copia.find('|', inicio);
        partes.push_back(
            copia.substr(inicio, barra == std::string::npos ? std::string::npos : barra - inicio));
        if (barra == std::string::npos) break;
        inicio = barra + 1;
    }
    return partes;
}

// The pattern of entry n (from 1); "" when the filter has no such entry.
std::string PadraoEntrada(const std::vector<std::string>& partes, int n) {
    const std::size_t i = 2 * static_cast<std::size_t>(n - 1) + 1;
    return n >= 1 && i < partes.size() ? partes[i] : std::string();
}

bool IguaisAscii(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto minuscula = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (minuscula(a[i]) != minuscula(b[i])) return false;
    }
    return true;
}

} // namespace

void TFrm_Main::AjustarFiltroDialogo(plat::DialogoArquivo& dialogo, bool dialogoAbrir,
                                     const std::string& tipo) {
    const std::vector<std::string> partes = PartesFiltro(dialogo.Filtro);
    int primeira = 1;
    if (dialogoAbrir) {
        // The first entry lists every supported type.
        if (IguaisAscii(tipo, "SUP")) {
            dialogo.IndiceFiltro = 1;
            return;
        }
        primeira = 2;
    }
    const int entradas = static_cast<int>((partes.size() + 1) / 2);
    for (int n = primeira; n <= entradas; ++n)
        if (IguaisAscii(PadraoEntrada(partes, n), tipo)) {
            dialogo.IndiceFiltro = n;
            return;
        }
    dialogo.IndiceFiltro = 1;
}

std::string TFrm_Main::ExtensaoDoFiltro(const std::string& filtro, int indice) {
    const std::string padrao = PadraoEntrada(PartesFiltro(filtro), indice);
    return padrao.find('.') != std::string::npos ? padrao.substr(1) : std::string();
}

void TFrm_Main::sd_principalTypeChange(int indice) {
    sd_principal.IndiceFiltro = indice;
    const std::string extensao = ExtensaoDoFiltro(sd_principal.Filtro, indice);
    if (!extensao.empty()) sd_principal.ExtensaoPadrao = extensao;
}

// ---------------------------------------------------------------------------------------------
// Menu items

void TFrm_Main::mnu_KadrinoClick() {
    // An import like the others: refused while a plug-in runs, with their message.
    if (!Gfx3D || Gfx3D->RecusarTrocaDoModelo()) return;
    // Without the drawing-import plug-in beside the program the built-in importer reads the
    // drawing, as opening a ".dxf" does.
    if (plat::ResolverBiblioteca("KADRINO.dll").empty()) {
        ExecutarComando("dxfin");
        return;
    }
    ExecutarComando("PLUGIN$KADRINO.DLL");
    ExecutarComando("ZEN");
    MensagemGfx("UPDATE_IHM", nullptr);
}

void TFrm_Main::mnu_ImpSubClick() {
    // Refused while a plug-in runs, before the dialog: nothing is asked.
    if (!Gfx3D || Gfx3D->RecusarTrocaDoModelo()) return;
    OpenDialog1.Titulo = "Abrir";
    OpenDialog1.Filtro = FiltroImportacao();
    OpenDialog1.IndiceFiltro = 1;
    const plat::ResultadoArquivo r = plat::Ui().DialogoAbrir(OpenDialog1);
    if (r.ok) ImportarSubestrutura(r.caminho);
    MensagemGfx("PAGINA", "0");
    MensagemGfx("UPDATE_IHM", nullptr);
}

void TFrm_Main::ImportarSubestrutura(const std::string& arquivo) {
    if (!Gfx3D) return;
    CGfx3D& v = *Gfx3D;
    // The second view, the unit codes, the undo snapshot and the program's own host record
    // are the view's business; it gives the record back to itself afterwards.
    v.MesclarArquivo(arquivo);
    // The analysis module's record serves the main view again.
    if (v.ServicosAnalise.ObterModuloAnalise)
        if (S_PlugInModule* modulo = v.ServicosAnalise.ObterModuloAnalise()) v.PreencherServicos(modulo);
    // The second view's reading told this window about its own (empty) undo history.
    v.AtualizarBotoesDesfazer();
    v.AtualizarTitulo(v.Modelo->NomeArquivo);
    // The hourglass of the no-project state stays; otherwise the cursor is the default again.
    if (!SemProjeto) unsetCursor();
}

void TFrm_Main::mnu_ExpDXFClick() {
    if (!Gfx3D) return;
    // A drawing export is not a save: the project keeps its name and stays out of the list.
    const int tag = Tag;
    Tag = -1;
    const std::string nome = Gfx3D->Modelo->NomeArquivo;
    ExecutarComando("DXFOUT");
    if (Gfx3D) Gfx3D->Modelo->NomeArquivo = nome;
    Tag = tag;
}

void TFrm_Main::mnu_CopiarClick() {
    if (Gfx3D) Gfx3D->ExecutarComando("COPY", plat::OrigemTeclado);
}

void TFrm_Main::mnu_ColarClick() {
    if (Gfx3D) Gfx3D->ExecutarComando("PASTE", plat::OrigemTeclado);
}
