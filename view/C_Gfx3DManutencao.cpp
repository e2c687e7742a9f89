// The maintenance commands typed in the command line: listings, unlocking, rounding,
// cleaning and converting the model, finding a bar or node by its index, opening folders.
// Every one that changes model data takes an undo snapshot first, so it can be undone and the
// model counts as modified.
#include "C_Gfx3D.h"

#include <cmath>
#include <cstdlib>
#include <unordered_set>

#include "Arquivos.h"
#include "FilaEntrada.h"
#include "Numeros.h"
#include "Sistema.h"
#include "Texto.h"
#include "U_TiposBarra.h"
#include "U_unidades.h"

namespace {

// Compares the whole text without regard to case, so "LimparLig" as the help spells it matches
// "limparlig" below.
bool E(const std::string& texto, const char* nome) {
    return plat::IguaisSemCaixa(texto, nome);
}

// The consistency test is an optional service: when none is set, the commands go on without it.
void Testar(CGfx3D& v) {
    if (v.ServicosAnalise.TestarConsistencia) v.ServicosAnalise.TestarConsistencia();
}

// 1 cm in the current length unit.
double UmCentimetro() {
    // Any unit other than metre and millimetre is treated as centimetre. LimparModelo uses the
    // result as its minimum bar length.
    switch (UnidadeComprimentoAtual) {
    case UNID_M:
        return 0.01;
    case UNID_MM:
        return 10.0;
    default:
        return 1.0;
    }
}

// The smallest multiple of 10^-casas not below c. The coordinate is a float: a value that
// already is such a multiple (1.24 stored as 1.2400000095) must stay where it is, so a product
// within the float's own rounding of a whole number counts as that number.
float ArredondarAcima(float c, int casas) {
    const double escala = std::pow(10.0, casas);
    // With 2 places, 1.24 gives about 124.000001, which is within the tolerance of 124 and stays
    // 1.24; 1.241 gives 124.1 and goes up to 1.25. Negative values move toward zero: -1.241
    // becomes -1.24.
    const double x = static_cast<double>(c) * escala;
    const double inteiro = std::round(x);
    // The tolerance grows with the product, at about two float steps. Beyond roughly two million
    // it exceeds one half, so each product counts as whole and the coordinate keeps its value.
    const double folga = std::abs(x) * 2.4e-7 + 1e-9;
    const double r = std::abs(x - inteiro) <= folga ? inteiro : std::ceil(x);
    return static_cast<float>(r / escala);
}

const char* const LinhasAjuda[] = {
    "***",
    "->Atenção este comandos podem causar danos a sua estrutura pois foram feitos para auxiliar no "
    "desenvolvimento do programa!<-",
    "unlockpav: troca tipo da barras de PAV para Portico",
    "purge: apaga layers vazios",
    "LimparModelo: Testa consistência, apaga nos sobrepostos, apaga barras com L=0",
    "arredondarxyz: elimina casas depois da virgula apartir de uma posição",
    "LocBarra: localizar barra",
    "LocPonto: localizar ponto",
    "LimparLig: apaga todas ligações",
    "Set1: Atribui o valor 1 as propriedades A,Ix,Iy e Iz de todas barras.",
    "pasta: Abre a pasta onde esta o arquivo em uso",
    "executavel: Abre a pasta onde esta o executavel do qm3D",
    "SuperErase: Apaga qualquer coisa. (só em Geometria)",
    "DRFIM: Empurra para o final da lista as barras de DF.",
    "DRTOTE: Converte barras do tipo DR para TE.",
    "arredondarxyz: Arredonda de acordo com critério do usuário.",
    "unlockhipoteses: destrava todas hipoteses.",
    "unlockvm: destrava todas VM.",
    "xza: cria barras de treliça super-ridigas entre todos nós.",
    "***",
};

} // namespace

// Carries the bar selection across FinalizarComando by parking it in Aux. Whatever Aux held for
// the bars is overwritten, so callers must be done with it.
void CGfx3D::ManterSelecaoBarras() {
    CListaLinhas& barras = Modelo->Geometria.Barras;
    for (CEntidade* e : barras)
        e->Aux = e->Selecionado ? 1 : 0;
    FinalizarComando();
    for (CEntidade* e : barras)
        e->Selecionado = e->Aux != 0;
    AtualizarTela();
}

// Selects the bars reachable from one picked bar through shared nodes. Returns 0 only when the
// model has no bars; an abandoned pick returns 1 like a finished one.
int CGfx3D::SelecionarEstruturaConectada() {
    CGeometria& g = Modelo->Geometria;
    g.Barras.DefinirSelecao(false);
    g.Nos.DefinirSelecao(false);
    if (g.Barras.Vazia()) return 0;
    CLinha* escolhida = nullptr;
    while (!escolhida) {
        Redesenhar();
        if (SelecionarEntidades("Selecione 1 Barra", EntradaComando::Barras, 0)) return 1;
        // Exactly one bar is needed as the seed; with none or several the message is written and
        // the question is asked again.
        if (g.Barras.ContarSelecionadas() == 1)
            escolhida = g.Barras.Barra(g.Barras.PrimeiroSelecionado());
        else
            EscreverMensagem("Seleção incorreta.");
    }
    // From here the selection flags of bars and nodes serve as the visited marks of the search, so
    // they must start with nothing but the seed and its ends.
    g.Barras.DefinirSelecao(false);
    escolhida->Selecionado = true;
    if (escolhida->NoInicial) escolhida->NoInicial->Selecionado = true;
    if (escolhida->NoFinal) escolhida->NoFinal->Selecionado = true;
    // Grows from the picked bar through shared nodes until a whole pass adds nothing.
    for (bool cresceu = true; cresceu;) {
        // Several passes may be needed because the list order is arbitrary. With bars 1-2, 3-4 and
        // 2-3 in that order and 1-2 picked, the first pass adds 2-3, the second adds 3-4 and the
        // third adds nothing and ends the loop.
        cresceu = false;
        for (CEntidade* e : g.Barras) {
            auto* b = static_cast<CLinha*>(e);
            if (b->Selecionado) continue;
            const bool toca = (b->NoInicial && b->NoInicial->Selecionado) || (b->NoFinal && b->NoFinal->Selecionado);
            if (!toca) continue;
            b->Selecionado = true;
            if (b->NoInicial) b->NoInicial->Selecionado = true;
            if (b->NoFinal) b->NoFinal->Selecionado = true;
            cresceu = true;
        }
    }
    // The nodes were selected only as marks of the search; the result is made of bars alone.
    g.Nos.DefinirSelecao(false);
    EscreverMensagem("Barras selecionadas: " + std::to_string(g.Barras.ContarSelecionadas()));
    ManterSelecaoBarras();
    return 1;
}

// Selects the bars that share neither end with another bar, by counting in each node's Aux how
// many bar ends meet there.
int CGfx3D::SelecionarBarrasSoltas() {
    CGeometria& g = Modelo->Geometria;
    g.Barras.DefinirSelecao(false);
    g.Nos.DefinirSelecao(false);
    if (g.Barras.Vazia()) return 0;
    // Resetting takes a loop of its own: done while counting, a later bar would wipe the count an
    // earlier one had left on a shared node.
    for (CEntidade* e : g.Barras) {
        auto* b = static_cast<CLinha*>(e);
        if (b->NoInicial) b->NoInicial->Aux = 0;
        if (b->NoFinal) b->NoFinal->Aux = 0;
    }
    for (CEntidade* e : g.Barras) {
        auto* b = static_cast<CLinha*>(e);
        if (b->NoInicial) ++b->NoInicial->Aux;
        if (b->NoFinal) ++b->NoFinal->Aux;
    }
    for (CEntidade* e : g.Barras) {
        auto* b = static_cast<CLinha*>(e);
        // Bars 1-2, 2-3 and 4-5 give node 2 a count of 2 and the others 1, so only 4-5 is
        // selected. A bar lacking an end is left out, as is one with both ends on the same node,
        // which counts 2.
        b->Selecionado = b->NoInicial && b->NoFinal && b->NoInicial->Aux == 1 && b->NoFinal->Aux == 1;
    }
    g.Nos.DefinirSelecao(false);
    EscreverMensagem("Barras selecionadas: " + std::to_string(g.Barras.ContarSelecionadas()));
    ManterSelecaoBarras();
    return 1;
}

// The index typed is the position in the list starting at 1. A number out of range changes neither
// selection nor zoom; the screen is just redrawn.
int CGfx3D::LocalizarPorIndice(bool barras) {
    CGeometria& g = Modelo->Geometria;
    std::int32_t n = 0;
    const int r = PedirInteiro(barras ? "Digite o indice da barra" : "Digite o indice do ponto", n);
    // The state is cleared before the result is examined, so an answered and an abandoned question
    // both leave no prompt behind.
    DefinirEstado(0, 0, 0, 0);
    if (r) return 1;
    // The cast gives both branches the common base type, without which the conditional expression
    // would not compile.
    CListaEntidades& lista = barras ? static_cast<CListaEntidades&>(g.Barras) : g.Nos;
    if (n >= 1 && n <= lista.Count()) {
        SelecionarTudo(false);
        lista.Item(n - 1)->Selecionado = true;
        ZoomSelecao();
    }
    AtualizarTela();
    return 1;
}

int CGfx3D::ArredondarCoordenadas() {
    std::int32_t casas = 0;
    const int r = PedirInteiro("Quantas casas decimais manter depois da vírgula?", casas);
    DefinirEstado(0, 0, 0, 0);
    if (r) return 1;
    // More places than a float holds change nothing; fewer than none round to whole numbers.
    if (casas < 0) casas = 0;
    if (casas > 9) casas = 9;
    // Taken once the answer is in, so a cancelled question leaves no empty undo step.
    SalvarDesfazer();
    for (CEntidade* e : Modelo->Geometria.Nos) {
        auto* no = static_cast<CPonto*>(e);
        no->X = ArredondarAcima(no->X, casas);
        no->Y = ArredondarAcima(no->Y, casas);
        no->Z = ArredondarAcima(no->Z, casas);
    }
    // Rounding can put two nodes in the same place, as 1.2 and 1.7 both become 2 with no decimals,
    // so the test has to see the new coordinates.
    Testar(*this);
    FinalizarComandoAlterado(0);
    return 1;
}

// Cleans in a fixed order: bars under 1 cm are joined at their ends and deleted, then loads and
// connections left without support are dropped, with a consistency test before and after.
int CGfx3D::LimparModelo() {
    CModelo& m = *Modelo;
    CGeometria& g = m.Geometria;
    SalvarDesfazer();
    EscreverMensagem("Limpando Modelo");
    Testar(*this);
    m.Carregamentos.Concentradas.Consolidar();
    // The join and the deletion below act on whatever is selected, so a selection left by the user
    // would be deleted along with the short bars.
    g.Barras.DefinirSelecao(false);
    g.Barras.VerificarComprimentoMinimo(UmCentimetro(), false, true);
    // A short bar's two ends become one node first, so the bars on either side stay joined.
    m.UnirExtremidadesSelecionadas();
    g.Barras.ExcluirSelecionados();
    // Has to follow the deletion of the bars, since only then is it known which loads and
    // connections have lost what they refer to.
    m.Carregamentos.Concentradas.RemoverOrfas();
    m.Carregamentos.Distribuidas.RemoverOrfas();
    g.Ligacoes.RemoverInvalidas(g.Barras, g.Nos);
    Testar(*this);
    FinalizarComandoAlterado();
    return 1;
}

// Removes the layers that no bar and no axis uses. Layer "0" stays in any case, and so does the
// last layer left.
int CGfx3D::ApagarLayersVazios() {
    CGeometria& g = Modelo->Geometria;
    CListaLayer& layers = g.Layers;
    layers.Renumerar();
    std::unordered_set<const CLayer*> emUso;
    for (CEntidade* e : g.Barras)
        emUso.insert(static_cast<CLinha*>(e)->Layer);
    for (CEntidade* e : g.Eixos)
        emUso.insert(static_cast<CEixo*>(e)->Layer);
    // The current layer is kept as a list position: remember the layer itself, so removing
    // one before it does not hand new bars to its neighbour.
    const CLayer* atual = layers.Count() ? layers.Layer(layers.GetLayerAtual()) : nullptr;
    bool alterou = false;
    // Runs backwards so that removing position i does not shift the layers still to be visited.
    for (int i = layers.Count() - 1; i >= 0 && layers.Count() > 1; --i) {
        const CLayer* layer = layers.Layer(i);
        if (emUso.count(layer) || layer->Nome == "0") continue;
        // A single snapshot, taken just before the first removal; when there is nothing to remove,
        // no undo step is added.
        if (!alterou) SalvarDesfazer();
        alterou = true;
        // Forgets the current layer before it is released, so the pointer is not used afterwards.
        if (layer == atual) atual = nullptr;
        layers.Liberar(i);
    }
    layers.Renumerar();
    if (alterou) {
        // If the current layer was removed, "0" takes over, or position 0 when there is no such
        // layer. Otherwise only the position is corrected: with layers "0", "A", "B" and "B"
        // current, removing "A" moves it from 2 to 1.
        if (!atual) atual = layers.Buscar("0");
        const int posicao = atual ? layers.IndexOf(atual) : 0;
        layers.SetLayerAtual(posicao < 0 ? 0 : posicao);
    }
    EnviarMensagemGfx("UPDATE_IHM", nullptr);
    return 1;
}

// Tries the typed text against one command after another, and the first match ends the search. -1
// is returned when none matches, but also after "CURSOR#".
int CGfx3D::ComandoManutencao(const std::string& texto) {
    CModelo& m = *Modelo;
    CGeometria& g = m.Geometria;

    if (E(texto, "???")) {
        for (const char* linha : LinhasAjuda)
            EscreverMensagem(linha);
        FinalizarComando();
        return 1;
    }
    // The only command recognised by a part of the text. The search runs on an uppercase copy,
    // while the number is cut from the text as typed.
    if (plat::MaiusculasAnsi(texto).find("CURSOR#") != std::string::npos) {
        // The number after the first '#'; a text that is no number leaves the cursor alone.
        const std::string resto = texto.substr(texto.find('#') + 1);
        // 1000 is the value returned for text that is no number, so typing 1000 itself leaves the
        // cursor alone too.
        const int n = TextoParaInteiro(plat::Aparar(resto), 1000);
        if (n != 1000) DefinirCursor(static_cast<std::int8_t>(n));
        return -1;
    }
    if (E(texto, "QORVIN")) {
        // The plugin comes first, so that the zoom and the 3D view are applied to the model as the
        // plugin leaves it.
        ExecutarComando("PLUGIN$qorvin.DLL", plat::OrigemInterna);
        FinalizarComando();
        ExecutarComando("ZEN", plat::OrigemInterna);
        ExecutarComando("VISTA_3D", plat::OrigemInterna);
        return 1;
    }
    if (E(texto, "b2")) {
        if (ServicosAnalise.ResultadosPilares) ServicosAnalise.ResultadosPilares();
        FinalizarComando();
        return 1;
    }
    if (E(texto, "SE")) return SelecionarEstruturaConectada();
    if (E(texto, "BS")) return SelecionarBarrasSoltas();
    if (E(texto, "DRtote")) {
        EscreverMensagem("->DR para TEM<-");
        SalvarDesfazer();
        // Rigid diaphragm bars become type 3, and nodes whose analysis mark is 1 go back to 0;
        // other marks are kept.
        for (CEntidade* e : g.Barras) {
            auto* b = static_cast<CLinha*>(e);
            if (b->Tipo == TIPO_DIAFRAGMA_RIGIDO) b->Tipo = 3;
        }
        for (CEntidade* e : g.Nos) {
            auto* no = static_cast<CPonto*>(e);
            if (no->MarcaAnalise == 1) no->MarcaAnalise = 0;
        }
        EscreverMensagem("Comando finalizado.");
        FinalizarComando();
        return 1;
    }
    if (E(texto, "DRFIM")) {
        EscreverMensagem("->DRFIM<-");
        SalvarDesfazer();
        g.Barras.MoverDiafragmasParaFim();
        EscreverMensagem("DRFIM finalizado");
        FinalizarComando();
        return 1;
    }
    if (E(texto, "Set1")) {
        EscreverMensagem("->Set1<-");
        SalvarDesfazer();
        for (CEntidade* e : g.Barras) {
            auto* b = static_cast<CLinha*>(e);
            // Bars without design data have nowhere to hold the properties and are passed over.
            if (!b->Dimensionamento) continue;
            S_DadosDimensionamento& d = *b->Dimensionamento;
            d.Area = d.Iy = d.Iz = d.Ix = 1.0f;
        }
        EscreverMensagem("Set1 finalizado");
        FinalizarComando();
        return 1;
    }
    if (E(texto, "pasta") || E(texto, "executavel")) {
        const bool doArquivo = E(texto, "pasta");
        EscreverMensagem(doArquivo ? "->Pasta<-" : "->Executavel<-");
        const std::string pasta = doArquivo ? plat::ExtrairPasta(m.NomeArquivo) : plat::PastaPrograma();
        // An empty folder name is never handed to the system; the message then shows the model's
        // file name instead of the folder.
        if (pasta.empty() || !plat::AbrirDocumento(pasta))
            EscreverMensagem("Não foi possível abrir a pasta: " + (pasta.empty() ? m.NomeArquivo : pasta));
        EscreverMensagem(doArquivo ? "Pasta: finalizado" : "Finalizado");
        FinalizarComando();
        return 1;
    }
    // Both list the number and id of every bar; "ident" lists those of the nodes first.
    if (E(texto, "teste") || E(texto, "ident")) {
        EscreverMensagem("***");
        if (E(texto, "ident")) {
            EscreverMensagem("->Pontos<-");
            for (CEntidade* e : g.Nos)
                EscreverMensagem("Ponto " + std::to_string(e->Numero) + ": " + std::to_string(e->Id));
        }
        EscreverMensagem("->Linhas<-");
        for (CEntidade* e : g.Barras)
            EscreverMensagem("Linha " + std::to_string(e->Numero) + ": " + std::to_string(e->Id));
        EscreverMensagem("***");
        FinalizarComando();
        return 1;
    }
    if (E(texto, "girar")) return 1;
    if (E(texto, "limparlig")) {
        EscreverMensagem("Apagando todas ligações...");
        // With no connections there is nothing to undo, so no snapshot is taken. PAV_CLEAR below
        // follows the same rule.
        if (!g.Ligacoes.Vazia()) SalvarDesfazer();
        g.Ligacoes.Limpar();
        EscreverMensagem("Todas ligações apagadas.");
        return 1;
    }
    if (E(texto, "locbarra")) return LocalizarPorIndice(true);
    if (E(texto, "locponto")) return LocalizarPorIndice(false);
    if (E(texto, "scaleby")) {
        std::int32_t porcento = 0;
        const int r = PedirInteiro("Escala Tela em %", porcento);
        DefinirEstado(0, 0, 0, 0);
        if (r) return 1;
        // Only 1 to 1000 percent reaches the main window; any other number just redraws the
        // screen.
        if (JanelaPrincipal && porcento > 0 && porcento <= 1000) JanelaPrincipal->EscalarJanela(porcento);
        AtualizarTela();
        return 1;
    }
    if (E(texto, "unlockhipoteses") || E(texto, "unlockvm")) {
        SalvarDesfazer();
        // The two unlock commands share the snapshot, the test and the ending; only what they
        // unlock differs.
        if (E(texto, "unlockvm")) {
            for (auto& viga : m.Geometria.Barras.VigasMistas)
                viga->Bloqueada = 0;
        } else {
            m.Combinacoes.Destravar();
        }
        Testar(*this);
        FinalizarComandoAlterado(0);
        return 1;
    }
    if (E(texto, "arredondarxyz")) return ArredondarCoordenadas();
    if (E(texto, "LimparModelo")) return LimparModelo();
    if (E(texto, "unlockpav")) {
        SalvarDesfazer();
        for (CEntidade* e : g.Barras) {
            auto* b = static_cast<CLinha*>(e);
            // Only type 8 is converted, and to type 4; the previous type is not recorded, so undo
            // is the way back.
            if (b->Tipo == 8) b->Tipo = 4;
        }
        FinalizarComando();
        return 1;
    }
    if (E(texto, "purge")) return ApagarLayersVazios();
    if (E(texto, "VERSAO")) {
        VersaoPrograma();
        return 1;
    }
    if (E(texto, "PAV_CLEAR")) {
        if (!m.DadosPavimento.empty()) SalvarDesfazer();
        m.DadosPavimento.clear();
        EscreverMensagem("Pavimento3D Limpo!");
        return 1;
    }
    if (E(texto, "gir")) {
        float x = 800, y = 1000, z = 500;
        Projetar(x, y, z);
        // Shifts the origin by the gap between the projected point and pixel (950, 75): if x +
        // JanelaEsquerda comes to 700, OrigemX grows by 250.
        OrigemX = static_cast<std::int32_t>(std::trunc(OrigemX + 950 - (x + JanelaEsquerda)));
        OrigemY = static_cast<std::int32_t>(std::trunc(OrigemY + 75 - (y + JanelaTopo)));
        AtualizarTela();
        return 1;
    }
    if (E(texto, "V3D")) return ComandoV3D();
    return -1;
}
