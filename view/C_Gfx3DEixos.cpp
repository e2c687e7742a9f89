// The geometry page's commands for alignment axes and rigid diaphragms. A rigid diaphragm is
// a central node (MarcaAnalise 1) joined to its nodes by bars of type 10; axes are named
// through the input box, and a name is checked before anything changes, so a cancelled
// name leaves no unnamed axis behind. Every change is one undo step and marks the model
// modified.
#include "C_Gfx3D.h"

#include <cmath>
#include <string>
#include <vector>

#include "Texto.h"
#include "U_TiposBarra.h"
#include "U_unidades.h"
#include "Ui.h"

namespace {

constexpr std::uint32_t TodasAsBarras = 2047;
constexpr const char* TituloNomeEixo = "Nome do Eixo";
constexpr const char* PerguntaDirecao = "Selecione a direção do eixo (<X>/Y):";
constexpr const char* ListaDirecao = "*X Y";
constexpr const char* NomeUsado = "O nome já está sendo usado.";
// Further than any run of names of one family ("1" to "999", "A" to "ZZZ").
constexpr int MaximoTentativasNome = 20000;

double Centimetros(double cm) {
    return static_cast<double>(
        ConverterUnidadesCod(UNID_SEM_FORCA, UNID_CM, UNID_SEM_FORCA, UnidadeComprimentoAtual, cm));
}

// The name typed in the input box, in upper case; empty for Cancel.
std::string PedirNomeEixo(std::string_view pergunta) {
    const plat::ResultadoTexto r = plat::Ui().PedirTexto(TituloNomeEixo, pergunta, "");
    return r.ok ? plat::MaiusculasAnsi(plat::Aparar(r.texto)) : std::string();
}

// Asks until the name suits an axis of the kind and no other axis has it; empty for Cancel.
std::string PedirNomeLivre(const CListaEixos& eixos, std::int32_t tipo, std::string_view pergunta) {
    for (;;) {
        std::string nome = PedirNomeEixo(pergunta);
        if (nome.empty()) return nome;
        if (!eixos.ValidarNome(tipo, nome)) continue;
        if (eixos.BuscarPorNome(nome)) {
            plat::Ui().MostrarMensagem(NomeUsado);
            continue;
        }
        return nome;
    }
}

CLayer* LayerAtual(CGeometria& g) {
    return g.Layers.Layer(g.Layers.GetLayerAtual());
}

} // namespace

// ---- Rigid diaphragms ----------------------------------------------------------------------

int CGfx3D::ComandoNovoDiafragma() {
    UltimoComando = "NovoDR";
    CGeometria& g = Modelo->Geometria;
    const double t = Centimetros(1);
    g.Nos.DefinirSelecao(false);
    for (;;) {
        if (SelecionarEntidades("Selecione os nós do diafragma rígido", EntradaComando::Nos, TodasAsBarras))
            return 1;
        if (g.Nos.ContarSelecionados() > 0) break;
        EscreverMensagem("Seleção incorreta.");
    }
    double x, y, z;
    CentroNosSelecionados(0, x, y, z);
    // The centre gets a node of its own, beside any node already there. Nodes are looked up
    // in single precision: far out a step of 2 cm no longer moves the point, so the search
    // stops there (and after a bounded number of steps) and the model is refused.
    constexpr int MaximoPassos = 100000;
    bool livre = false;
    for (int passo = 0; passo < MaximoPassos; ++passo) {
        const float fx = float(x), fy = float(y), fz = float(z);
        if (!std::isfinite(fx) || !std::isfinite(fy) || !std::isfinite(fz)) break;
        if (!g.Nos.BuscarNo(fx, fy, fz, float(t))) {
            livre = true;
            break;
        }
        x += Centimetros(2);
        if (float(x) == fx) break;
    }
    if (!livre) {
        RecusarComando("Não há lugar para o nó central do diafragma rígido na precisão do modelo "
                         "(coordenadas grandes demais): nada foi alterado.");
        FinalizarComando();
        return 1;
    }
    SalvarDesfazer();
    const std::vector<CPonto*> nos = g.Nos.Selecionados<CPonto>();
    CPonto* centro = g.Nos.BuscarOuAdicionarNo(float(x), float(y), float(z), float(t));
    centro->MarcaAnalise = 1;
    for (CPonto* no : nos) {
        if (g.Barras.BuscarPorNos(no->Numero, centro->Numero) != -1) continue;
        if (CLinha* barra = g.Barras.Barra(g.Barras.AdicionarBarraNos(no, centro)))
            barra->Tipo = TIPO_DIAFRAGMA_RIGIDO;
    }
    // The structure changed: results of an earlier analysis no longer hold.
    FinalizarComandoAlterado();
    return 1;
}

int CGfx3D::ComandoLinhaDiafragma() {
    Comando.Suspenso = 0;
    NomeComando = "DR_AddLinha";
    UltimoComando = "DR_AddLinha";
    CGeometria& g = Modelo->Geometria;
    for (;;) {
        float p1[3] = {};
        if (PedirPonto("Ponto Inicial:", p1)) return 1;
        float p2[3] = {};
        const int final = PedirPontoFinal("Ponto Final:", p1, p2);
        if (final == 1) return 1;
        if (final == 2) continue;
        // The two nodes are looked up before any is made: a refused bar leaves no node behind.
        const CPonto* a = g.Nos.BuscarNo(p1[0], p1[1], p1[2], ToleranciaNos);
        const CPonto* b = g.Nos.BuscarNo(p2[0], p2[1], p2[2], ToleranciaNos);
        if ((a && a == b) || (!a && !b && std::hypot(p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]) <= ToleranciaNos)) {
            FinalizarComando();
            return 0;
        }
        if (!(a && a->MarcaAnalise == 1) && !(b && b->MarcaAnalise == 1)) {
            EscreverMensagem("A barra deve ser conectada ao nó central do diafragma rígido.");
            DefinirElastico(0, 0, 0);
            AtualizarTela();
            FinalizarComando();
            return 0;
        }
        SalvarDesfazer();
        const int n1 = g.Nos.DefinirOuAdicionarNo(-1, p1[0], p1[1], p1[2], ToleranciaNos);
        const int n2 = g.Nos.DefinirOuAdicionarNo(-1, p2[0], p2[1], p2[2], ToleranciaNos);
        if (CLinha* barra = g.Barras.Barra(g.Barras.AdicionarBarraNos(g.Nos.No(n1), g.Nos.No(n2)))) {
            if (CLayer* layer = LayerAtual(g)) barra->Layer = layer;
            barra->Tipo = TIPO_DIAFRAGMA_RIGIDO;
        }
        FinalizarComandoAlterado();
        return 1;
    }
}

int CGfx3D::ComandoCentralizarDiafragma() {
    UltimoComando = "DR_PontoMedio";
    CGeometria& g = Modelo->Geometria;
    const double t = Centimetros(1);
    CPonto* c = nullptr;
    for (;;) {
        if (SelecionarEntidades("Selecione um nó para recalcular sua posição", EntradaComando::Nos, TodasAsBarras))
            return 1;
        if (g.Nos.ContarSelecionados() == 1) {
            c = static_cast<CPonto*>(g.Nos.Item(g.Nos.PrimeiroSelecionado()));
            if (c->MarcaAnalise == 1) break;
        }
        EscreverMensagem("Seleção incorreta.");
        g.Nos.DefinirSelecao(false);
    }
    // The diaphragm's nodes: those its bars join to the centre at the centre's own height.
    for (CEntidade* e : g.Nos)
        e->Aux = 0;
    for (CEntidade* e : g.Barras) {
        auto* b = static_cast<CLinha*>(e);
        if (!b->NoInicial || !b->NoFinal || (b->NoInicial != c && b->NoFinal != c)) continue;
        if (b->NoInicial->Z != c->Z || b->NoFinal->Z != c->Z) continue;
        b->NoInicial->Aux = 1;
        b->NoFinal->Aux = 1;
    }
    c->Aux = 0;
    double x, y, z;
    // A centre without nodes at its height has nothing to be centred on: it stays.
    if (CentroNosSelecionados(1, x, y, z)) {
        for (;;) {
            const CPonto* outro = g.Nos.BuscarNo(float(x), float(y), float(z), float(t));
            if (!outro || outro->MarcaAnalise == 1) break;
            x += Centimetros(2);
        }
        SalvarDesfazer();
        c->X = float(x);
        c->Y = float(y);
        FinalizarComandoAlterado();
        return 1;
    }
    FinalizarComando();
    return 1;
}

int CGfx3D::ComandoDesfazerDiafragmas() {
    CListaLinhas& barras = Modelo->Geometria.Barras;
    bool algum = false;
    for (CEntidade* e : barras)
        if (static_cast<CLinha*>(e)->Tipo == TIPO_DIAFRAGMA_RIGIDO) algum = true;
    if (algum) {
        SalvarDesfazer();
        for (CEntidade* e : barras) {
            auto* b = static_cast<CLinha*>(e);
            if (b->Tipo == TIPO_DIAFRAGMA_RIGIDO) b->Tipo = 0;
        }
        FinalizarComandoAlterado();
        return 1;
    }
    FinalizarComando();
    return 1;
}

// ---- Alignment axes ------------------------------------------------------------------------

int CGfx3D::ComandoAdicionarEixo() {
    Comando.Suspenso = 0;
    NomeComando = "ADDEIXO";
    UltimoComando = "ADDEIXO";
    CGeometria& g = Modelo->Geometria;
    CListaEixos& eixos = g.Eixos;
    if (PedirOpcao(PerguntaDirecao, ListaDirecao, nullptr)) return 1;
    const std::int32_t tipo = Comando.RespostaInteira + EixoParaleloX;
    std::string anterior;
    for (;;) {
        float p[3] = {};
        if (PedirPonto("Selecione o ponto base para o eixo.", p)) return 1;
        std::string nome;
        if (anterior.empty()) {
            nome = PedirNomeLivre(eixos, tipo, "Digite o nome do primeiro eixo: ");
            if (nome.empty()) return 1;
        } else {
            nome = CListaEixos::ProximoNome(anterior);
            for (int i = 0; !nome.empty() && eixos.BuscarPorNome(nome); ++i) {
                if (i >= MaximoTentativasNome) nome.clear();
                else nome = CListaEixos::ProximoNome(nome);
            }
            if (nome.empty()) {
                EscreverMensagem("Não há nome livre para o eixo.");
                return 1;
            }
        }
        SalvarDesfazer();
        if (CEixo* eixo = eixos.Eixo(eixos.AdicionarEixo(tipo, p[0], p[1], p[2]))) {
            if (CLayer* layer = LayerAtual(g)) eixo->SetLayer(layer);
            eixo->DefinirNome(nome);
            eixos.MarcarLayersEmUso();
        }
        anterior = nome;
        DefinirElastico(0, 0, 0);
        AtualizarTela();
    }
}

int CGfx3D::ComandoRenomearEixo() {
    UltimoComando = "RENOMEAREIXO";
    CListaEixos& eixos = Modelo->Geometria.Eixos;
    if (SelecionarEntidades("Selecione 1 eixo para renomear", EntradaComando::UmEixo, 0)) return 1;
    CEixo* eixo = eixos.Eixo(eixos.PrimeiroSelecionado());
    if (!eixo) {
        // Nothing picked: nothing to rename.
        FinalizarComando();
        return 1;
    }
    eixos.DefinirSelecao(false);
    eixo->Selecionado = true;
    Redesenhar();
    const std::string nome = PedirNomeLivre(eixos, eixo->Tipo, "Digite o nome do eixo: ");
    if (nome.empty()) return 1;
    SalvarDesfazer();
    eixo->DefinirNome(nome);
    eixos.DefinirSelecao(false);
    ModeloAlterado(0);
    return 1;
}

int CGfx3D::ComandoAlturaEixos() {
    float z = 0;
    if (PedirReal("Altura Z dos eixos:", z)) return 1;
    SalvarDesfazer();
    for (CEntidade* e : Modelo->Geometria.Eixos)
        static_cast<CEixo*>(e)->SetZ(z);
    ModeloAlterado(0);
    return 1;
}

int CGfx3D::ComandoRenomearEixos() {
    UltimoComando = "RENOMEARTODOSEIXOS";
    CListaEixos& eixos = Modelo->Geometria.Eixos;
    if (PedirOpcao(PerguntaDirecao, ListaDirecao, nullptr)) return 1;
    const std::int32_t tipo = Comando.RespostaInteira + EixoParaleloX;
    const bool numeradosX = eixos.OpcoesModelo().EixosNumeradosParalelosX;
    const bool numerico = (tipo == EixoParaleloX) == numeradosX;
    const std::string dica = numerico ? "(1-9)" : "(A-Z)";
    if (SelecionarEntidades("Selecione eixos para renomear", EntradaComando::Eixos, 0)) return 1;
    std::string nome;
    for (;;) {
        nome = PedirNomeEixo("Digite o nome do primeiro eixo " + dica + ": ");
        if (nome.empty()) return 1;
        if (eixos.ValidarNome(tipo, nome)) break;
    }
    SalvarDesfazer();
    eixos.RenomearEixos(tipo, nome);
    eixos.DefinirSelecao(false);
    ModeloAlterado(0);
    return 1;
}
