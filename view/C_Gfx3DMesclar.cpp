// Structure merge and the view services between the model and the main window: another
// project's structure (or only its layers) merged into the model through a second, short-lived
// view that reads the file; the refresh after a change of the model; the structure generator
// of a new project; the title, the autosave timer and the version line.
#include <QTableWidget>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Aplicacao.h"
#include "Arquivos.h"
#include "C_Gfx3D.h"
#include "C_ConversaoUnidades.h"
#include "C_ModeloEdicao.h"
#include "ContextoGlobal.h"
#include "FilaEntrada.h"
#include "Sistema.h"
#include "Texto.h"
#include "U_unidades.h"
#include "Ui.h"

namespace {

constexpr std::int32_t CursorNormal = 2;
constexpr const char* PrefixoTitulo = "Quelmar 3D :: ";
constexpr const char* ComandoGeradorEstrutura = "PLUGIN$ORBISTEL.DLL$-2";

// The first name made of the state's name, "(", n = 1, 2, ... and ")" that the target lacks.
std::string NomeEstadoLivre(const CCarregamentos& alvo, const std::string& nome) {
    for (int n = 1;; ++n) {
        std::string candidato = nome + "(" + std::to_string(n) + ")";
        if (alvo.BuscarEstado(candidato) < 0) return candidato;
    }
}

// The target layer of the same name: exactly, else without regard to case (the layer merge
// took that one as the same layer and added none).
CLayer* LayerCorrespondente(const CListaLayer& layers, const std::string& nome) {
    if (CLayer* exato = layers.Buscar(nome)) return exato;
    for (CEntidade* e : layers) {
        auto* layer = static_cast<CLayer*>(e);
        if (plat::IguaisSemCaixa(layer->Nome, nome)) return layer;
    }
    return nullptr;
}

// Member design adds the recount of composite beams to its manager; until then there is
// nothing to recount.
template <class Travamentos> void VerificarVigasMistas(Travamentos& t) {
    if constexpr (requires { t.VerificarVigasMistas(false); }) t.VerificarVigasMistas(false);
}

} // namespace

// ---- Merge ----------------------------------------------------------------------------------

void CGfx3D::ImportarLayers(CGfx3D& origem, CGfx3D& destino) {
    if (!origem.Modelo || !destino.Modelo) return;
    CListaLayer& alvo = destino.Modelo->Geometria.Layers;
    for (CEntidade* e : origem.Modelo->Geometria.Layers) {
        const auto* layer = static_cast<const CLayer*>(e);
        if (LayerCorrespondente(alvo, layer->Nome)) continue;
        if (CLayer* novo = alvo.Adicionar(layer->Nome)) novo->Cor = layer->Cor;
    }
}

bool CGfx3D::CabemEstados(const CGfx3D& origem, const CGfx3D& destino) {
    if (!origem.Modelo || !destino.Modelo) return false;
    // Every state of the merged structure becomes a state of the model, renamed or not.
    return origem.Modelo->Carregamentos.NumeroEstados() + destino.Modelo->Carregamentos.NumeroEstados() <=
           MaximoEstados;
}

bool CGfx3D::ImportarEstrutura(CGfx3D& origem, CGfx3D& destino, std::int16_t comprimento,
                               std::int16_t forca) {
    if (!CabemEstados(origem, destino)) return false;
    CModelo& s = *origem.Modelo;
    CModelo& t = *destino.Modelo;
    CListaPontos& nosT = t.Geometria.Nos;
    CListaLinhas& barrasT = t.Geometria.Barras;
    CCarregamentos& cargasT = t.Carregamentos;
    const CCarregamentos& cargasS = s.Carregamentos;

    // The source's units are the current ones: reading its file set them.
    const CConversaoUnidades conversao(UnidadeComprimentoAtual, UnidadeForcaAtual, comprimento, forca);
    const double f = static_cast<double>(conversao.Comprimento());

    // Beside the present structure: 10 % of its X extent past its largest X, level with its
    // smallest Y and Z.
    CPonto minT(false), maxT(false), minS(false), maxS(false);
    nosT.Limites(minT, maxT);
    s.Geometria.Nos.Limites(minS, maxS);
    const double dx = maxT.X + 0.1 * (static_cast<double>(maxT.X) - minT.X) - f * minS.X;
    const double dy = minT.Y - f * minS.Y;
    const double dz = minT.Z - f * minS.Z;

    for (CListaEntidades* lista :
         {static_cast<CListaEntidades*>(&nosT), static_cast<CListaEntidades*>(&barrasT),
          static_cast<CListaEntidades*>(&cargasT.Concentradas),
          static_cast<CListaEntidades*>(&cargasT.Distribuidas),
          static_cast<CListaEntidades*>(&s.Geometria.Nos), static_cast<CListaEntidades*>(&s.Geometria.Barras),
          static_cast<CListaEntidades*>(&s.Carregamentos.Concentradas),
          static_cast<CListaEntidades*>(&s.Carregamentos.Distribuidas)})
        lista->Renumerar();

    // Nodes and bars are looked up as an import looks them up: by cells and by node pairs,
    // the new ones numbered as they come.
    std::optional<CLoteGeometria> lote(std::in_place, nosT, barrasT);
    // Nodes: joined to a target node within the node tolerance, or appended.
    std::unordered_map<const CPonto*, CPonto*> nos;
    for (CEntidade* e : s.Geometria.Nos) {
        const auto* no = static_cast<const CPonto*>(e);
        CPonto* alvo =
            nosT.BuscarOuAdicionarNo(static_cast<float>(f * no->X + dx), static_cast<float>(f * no->Y + dy),
                                     static_cast<float>(f * no->Z + dz), ToleranciaNos);
        alvo->Aux = no->Numero;
        CPonto convertido = *no;
        conversao.Vinculacao(convertido);
        convertido.CopiarVinculacaoPara(*alvo);
        nos[no] = alvo;
    }
    const auto noAlvo = [&nos](const CPonto* no) -> CPonto* {
        const auto achado = nos.find(no);
        return achado == nos.end() ? nullptr : achado->second;
    };

    // The composite beams of this model: a merged bar's beam id names the other project's
    // beam, which does not come with it.
    std::unordered_set<std::int32_t> vigasMistas;
    for (const auto& viga : barrasT.VigasMistas)
        vigasMistas.insert(viga->Dados->Id);
    for (CEntidade* e : barrasT)
        if (static_cast<CLinha*>(e)->IdVigaMista > 0)
            vigasMistas.insert(static_cast<CLinha*>(e)->IdVigaMista);

    // Bars: between the nodes their ends became (the bar already there, when there is one).
    std::unordered_map<const CLinha*, CLinha*> barras;
    for (CEntidade* e : s.Geometria.Barras) {
        auto* barra = static_cast<CLinha*>(e);
        const CPonto* a = noAlvo(barra->NoInicial);
        const CPonto* b = noAlvo(barra->NoFinal);
        if (!a || !b) continue;
        CLinha* alvo = barrasT.Barra(barrasT.AdicionarBarra(-1, a->Numero, b->Numero));
        if (!alvo) continue;
        // The copy takes the source's layer too, which goes with the source view: the bar
        // keeps the layer it has unless the model has one of that name.
        CLayer* layer = alvo->Layer;
        const int numero = alvo->Numero; // the copy would take the source's number
        barra->CopiarPara(alvo);
        barra->CopiarDimensionamentoPara(*alvo);
        alvo->Numero = numero;
        conversao.Barra(*alvo);
        if (!vigasMistas.count(alvo->IdVigaMista)) alvo->IdVigaMista = -1;
        alvo->Layer = layer;
        if (barra->Layer)
            if (CLayer* mesmoNome = LayerCorrespondente(t.Geometria.Layers, barra->Layer->Nome))
                alvo->Layer = mesmoNome;
        barras[barra] = alvo;
    }
    lote.reset();
    barrasT.Renumerar();

    // Combined members: each of the other project's comes with a fresh id. One whose bars fell
    // on bars that already belong to a member here cannot come: that is said, not hidden.
    int combinadasPerdidas = 0;
    for (const std::int32_t id : s.Geometria.Barras.Combinadas) {
        std::vector<CLinha*> membro;
        bool livre = true;
        for (CEntidade* e : s.Geometria.Barras) {
            auto* barra = static_cast<CLinha*>(e);
            if (barra->IdCombinada != id) continue;
            const auto achada = barras.find(barra);
            if (achada == barras.end() ||
                std::find(membro.begin(), membro.end(), achada->second) != membro.end()) {
                livre = false;
                continue;
            }
            livre = livre && achada->second->IdCombinada < 0;
            membro.push_back(achada->second);
        }
        if (!livre || membro.empty()) {
            ++combinadasPerdidas;
            continue;
        }
        std::int32_t novo = 0;
        while (std::find(barrasT.Combinadas.begin(), barrasT.Combinadas.end(), novo) !=
               barrasT.Combinadas.end())
            ++novo;
        for (CLinha* b : membro) {
            b->IdCombinada = novo;
            b->MarcaCombinada = 0;
        }
        barrasT.Combinadas.push_back(novo);
    }
    if (combinadasPerdidas > 0)
        destino.EscreverMensagem(std::to_string(combinadasPerdidas) +
                                 " barra(s) combinada(s) da estrutura importada não foram trazidas: suas "
                                 "barras coincidem com barras desta estrutura.");

    // States: each one added, under a new name "name(n)" when the model has its name.
    std::vector<int> estados(static_cast<std::size_t>(cargasS.NumeroEstados()), -1);
    for (int i = 0; i < cargasS.NumeroEstados(); ++i) {
        std::string nome = cargasS.NomeEstado(i);
        if (cargasT.BuscarEstado(nome) >= 0) nome = NomeEstadoLivre(cargasT, nome);
        estados[static_cast<std::size_t>(i)] = cargasT.AdicionarEstado(nome);
    }
    const auto estadoAlvo = [&estados](int estado) {
        return estado >= 0 && estado < static_cast<int>(estados.size())
                   ? estados[static_cast<std::size_t>(estado)]
                   : -1;
    };

    for (CEntidade* e : cargasS.Concentradas) {
        auto* carga = static_cast<CCConcentrada*>(e);
        CPonto* no = noAlvo(carga->No);
        const int estado = estadoAlvo(carga->Estado);
        if (!no || estado < 0) continue;
        auto* nova = new CCConcentrada(no);
        carga->CopiarPara(nova);
        conversao.Concentrada(*nova);
        nova->Estado = estado;
        nova->Numero = cargasT.Concentradas.Add(nova);
    }
    // Each target bar's loads in list order, so that a load does not read the whole list.
    std::unordered_map<const CLinha*, std::vector<CCDistribuida*>> distribuidasDa;
    for (CEntidade* e : cargasT.Distribuidas)
        distribuidasDa[static_cast<CCDistribuida*>(e)->Barra].push_back(static_cast<CCDistribuida*>(e));
    for (CEntidade* e : cargasS.Distribuidas) {
        const auto* carga = static_cast<const CCDistribuida*>(e);
        const auto barra = barras.find(carga->Barra);
        const int estado = estadoAlvo(carga->Estado);
        if (barra == barras.end() || estado < 0) continue;
        CopiarCargaDistribuida(cargasT.Distribuidas, *carga, conversao.Distribuida(*carga, carga->Qi),
                               conversao.Distribuida(*carga, carga->Qf), estado, barra->second,
                               &distribuidasDa[barra->second]);
    }

    nosT.Renumerar();
    barrasT.Renumerar();
    cargasT.Concentradas.Renumerar();
    cargasT.Distribuidas.Renumerar();
    return true;
}

bool CGfx3D::MesclarArquivo(std::string_view arquivo) {
    if (RecusarTrocaDoModelo()) return false;
    // A merge started while another one reads its file (from a message box's loop) would
    // build a second source view over the first.
    if (Mesclando || !Modelo) return false;
    // Whatever happens below, the model's units, the program's host record (which served the
    // source view) and the flag come back; declared first, so the source view goes before.
    struct Restaurar {
        CGfx3D& vista;
        std::int16_t comprimento = UnidadeComprimentoAtual;
        std::int16_t forca = UnidadeForcaAtual;
        ~Restaurar() {
            UnidadeComprimentoAtual = comprimento;
            UnidadeForcaAtual = forca;
            vista.PreencherServicos(ContextoGlobal());
            vista.Mesclando = 0;
        }
    };
    Mesclando = 1;
    // The merge adds and frees entities (consolidated loads): a prompt that waits is ended
    // first, so none holds an entity that the merge frees.
    if (!Ocioso() || Comando.Suspenso || ComandoSuspenso.Estado != 0) FinalizarComando();

    const std::int16_t comprimento = UnidadeComprimentoAtual;
    const std::int16_t forca = UnidadeForcaAtual;
    bool mesclado = false;
    {
        Restaurar restaurar{*this};
        // Building the view points the program's host record at it and resets the units.
        auto origem = std::make_unique<CGfx3D>(Formulario);
        // The other project's embedded work files, and the source view's teardown, must not
        // touch this model's work folder (its analysis results).
        origem->UsarWorkSpacePropria();
        origem->OrigemX = Janela ? (Janela->width() - 103) / 2 : 0;
        origem->OrigemY = Janela ? Janela->height() / 2 : 0;
        origem->Escala = -256.0f;
        origem->OnMensagemGfx = OnMensagemGfx;
        origem->JanelaPrincipal = JanelaPrincipal;
        origem->OnEscreverMensagem = OnEscreverMensagem;
        origem->Modelo->Mensagem = Modelo->Mensagem;
        origem->Exibir->Coordenadas = Exibir->Coordenadas;
        origem->Exibir->Eixos = Exibir->Eixos;
        origem->Exibir->Sombra = Exibir->Sombra;
        origem->JanelaTopo = 0;
        origem->JanelaBase = 1;
        origem->JanelaEsquerda = 0;
        origem->JanelaDireita = 1;
        EscreverMensagem("Iniciando importação...");
        origem->DesenhoAtivo = 0;
        origem->Janela = Janela;
        origem->DefinirCursor(CursorNormal);
        origem->Grid = Grid;
        origem->CanvasTela = CanvasTela;
        // Both views work with the same settings. What the file holds that its reader or
        // writer refuses was said when this view read it, and is not said again for the merge.
        GravarConfiguracao({}, false);
        origem->LerConfiguracao({}, false);

        // Every type the program opens can be merged. A file that cannot be read was
        // reported by its reader and leaves the source empty: nothing is merged.
        std::string nome(arquivo);
        origem->AbrirArquivo(nome, 1);
        if (origem->Modelo && origem->Modelo->Geometria.Nos.Count() > 0) {
            if (!CabemEstados(*origem, *this)) {
                plat::Ui().MostrarMensagem(
                    "A estrutura importada tem estados de carregamento demais: o modelo "
                    "ficaria com mais de " +
                    std::to_string(MaximoEstados) + " estados. Nada foi importado.");
            } else {
                // The snapshot is taken in the model's own units.
                const std::int16_t cOrigem = UnidadeComprimentoAtual, fOrigem = UnidadeForcaAtual;
                UnidadeComprimentoAtual = comprimento;
                UnidadeForcaAtual = forca;
                SalvarDesfazer();
                UnidadeComprimentoAtual = cOrigem;
                UnidadeForcaAtual = fOrigem;

                EscreverMensagem("Copiando estrutura.");
                ImportarLayers(*origem, *this);
                ImportarEstrutura(*origem, *this, comprimento, forca);
                Modelo->Carregamentos.Concentradas.Consolidar();
                mesclado = true;
            }
        }
        // The source view goes at the end of this block, then the units and the host record
        // come back. No prompt of it can be waiting: it never received an input.
    }
    if (mesclado) ModeloAlterado(1); // the analysis results no longer fit the structure
    AtualizarTitulo(Modelo->NomeArquivo);
    ExecutarComando("ZEN", plat::OrigemTeclado);
    EscreverMensagem("Importação finalizada.");
    DefinirCursor(CursorNormal);
    return mesclado;
}

// ---- View services ---------------------------------------------------------------------------

void CGfx3D::ModeloAlterado(std::uint8_t atualizar) {
    if (!Modelo) return;
    VerificarVigasMistas(Modelo->Travamentos);
    Modelo->Atualizar(atualizar != 0);
    AtualizarTela();
    // The sheet is refilled whether it is shown or not.
    RecarregarPlanilha(true, false);
}

void CGfx3D::RecarregarPlanilha(bool resultados, bool cargas) {
    const char* texto = nullptr;
    switch (TipoPlanilha()) {
    case 1:
        texto = "PLAN_PROP";
        break;
    case 3:
        texto = "PLAN_CONET";
        break;
    case 4:
        texto = "PLAN_COORD";
        break;
    case 5:
        if (resultados) texto = "PLAN_DIM";
        break;
    case 6:
        if (cargas) texto = "PLAN_CD";
        break;
    default:
        break;
    }
    if (texto) ExecutarPlanilha(texto);
}

int CGfx3D::AbrirGeradorEstrutura() {
    const int resultado = ExecutarComando(ComandoGeradorEstrutura, plat::OrigemTeclado);
    if (Modelo) Modelo->Carregamentos.Concentradas.Consolidar();
    return resultado;
}

void CGfx3D::AtualizarTitulo(std::string_view caminho) {
    plat::DefinirTituloAplicacao(PrefixoTitulo + plat::TrocarExtensao(caminho, ".bw3"));
    EnviarMensagemGfx("CAPTION", nullptr);
}

void CGfx3D::ConfigurarAutoSave() {
    if (!JanelaPrincipal || !Modelo) return;
    const S_OpcoesModelo& o = Modelo->Opcoes;
    // Out of the range the preferences allow (a timer of 0 would fire on every idle turn, and a
    // huge one overflows): the default interval.
    const int minutos = o.AutoSaveTempo >= AutoSaveMinimo && o.AutoSaveTempo <= AutoSaveMaximo
                            ? o.AutoSaveTempo
                            : AutoSavePadrao;
    JanelaPrincipal->ReiniciarAutoSave(minutos, o.AutoSave != 0);
}

void CGfx3D::VersaoPrograma() {
    const std::string programa = plat::PastaPrograma() + "quelmar3d";
    // Without version information nothing is written.
    if (!plat::ArquivoExiste(programa + ".versao")) return;
    const plat::VersaoArquivo v = plat::LerVersaoArquivo(programa);
    // The build date as the compiler spells it: "Mmm dd yyyy", the day padded with a blank.
    EscreverMensagem("Versão: " + std::to_string(v.Maior) + "." + std::to_string(v.Menor) + "." +
                     std::to_string(v.Revisao) + "." + std::to_string(v.Compilacao) + "-" + __DATE__);
}
