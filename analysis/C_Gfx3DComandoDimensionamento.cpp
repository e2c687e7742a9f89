// The commands of the page "Dimensionamento": design groups, combined members, composite
// beams and node bracing, member design and copies of a design, erasing design data, and the
// composite-beam design through the composite-beam program's library.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Arquivos.h"
#include "C_Gfx3D.h"
#include "F_Ferramentas.h"
#include "S_PlugInModule.h"
#include "Sistema.h"
#include "Texto.h"
#include "Ui.h"

namespace {

constexpr std::uint32_t TodosOsTipos = 1023u;
constexpr std::uint32_t TiposNos0a10 = (1u << 11) - 1;
constexpr std::uint32_t SoVigaMista = 1u << 22;  // whole composite beams only
constexpr std::uint32_t SemVigaMista = 1u << 23; // bars of composite beams cannot be picked

constexpr const char* SemBarras = "Não existem barras selecionadas";
constexpr const char* SelecaoIncorreta = "Seleção incorreta.";

std::uint32_t Tipos(std::initializer_list<int> tipos) {
    std::uint32_t m = 0;
    for (int t : tipos)
        m |= CGfx3D::MascaraTipo(t);
    return m;
}

CListaLinhas& Barras(CGfx3D& v) {
    return v.Modelo->Geometria.Barras;
}

std::vector<CLinha*> Selecionadas(CGfx3D& v) {
    return Barras(v).Selecionados<CLinha>();
}

int Pedido(CGfx3D& v, const char* nome, const std::string& argumento) {
    return v.OnMensagemGfx ? v.OnMensagemGfx(nome, argumento.c_str()) : 0;
}

// Asks for bars until the user picks at least one; false when the prompt was cancelled.
bool PedirBarras(CGfx3D& v, std::string_view pergunta, std::uint32_t tipos, const char* semSelecao) {
    for (;;) {
        if (v.SelecionarEntidades(pergunta, EntradaComando::Barras, tipos)) return false;
        if (Barras(v).ContarSelecionadas() > 0) return true;
        if (semSelecao) v.EscreverMensagem(semSelecao);
    }
}

// As PedirBarras, telling Esc at the prompt (Cancelada) from a command that took it over
// (Interrompida: another command's prompt or end changed the prompt count, or a new model, undo
// or a deletion reset it).
enum class Escolha { Barras, Cancelada, Interrompida };
Escolha EscolherBarras(CGfx3D& v, std::string_view pergunta, std::uint32_t tipos) {
    for (;;) {
        const std::int32_t propria = v.Comando.ContadorPrompts + 1;
        if (v.SelecionarEntidades(pergunta, EntradaComando::Barras, tipos))
            return v.Comando.ContadorPrompts == propria ? Escolha::Cancelada : Escolha::Interrompida;
        if (Barras(v).ContarSelecionadas() > 0) return Escolha::Barras;
    }
}

// The four section values the analysis takes from a bar's record.
std::array<float, 4> SecaoAnalisada(const S_DadosDimensionamento& d) {
    return {d.Area, d.Ix, d.Iy, d.Iz};
}

// Typed values carry a few digits; a difference past 0.1% is another section.
bool SecaoDiferente(const std::array<float, 4>& analisada, const std::array<float, 4>& perfil) {
    for (std::size_t k = 0; k < analisada.size(); ++k)
        if (std::fabs(perfil[k] - analisada[k]) >
            1e-3f * std::max(std::fabs(perfil[k]), std::fabs(analisada[k])))
            return true;
    return false;
}

// Why a ratio sits at the profiles library's cap, by the kind of ratio.
std::string MotivoRazaoNoLimite(int tipos) {
    if (tipos & RazaoPerfisInteracao)
        return "instável, a compressão alcança a carga crítica de flambagem elástica num plano de flexão";
    if (tipos & RazaoPerfisCortante) return "sem resistência ao cortante";
    return "razão não calculada pela biblioteca de perfis";
}

// The design of the selected bars (mode 2), as "DB" and "GrupoDim" run it. The model update
// after it would drop the second-order results: they stay valid for the sections designed.
int DimensionarSelecionadas(CGfx3D& v, int limiar) {
    v.SalvarDesfazer();
    const int r = v.DimensionarENomear(2);
    Barras(v).DefinirSelecao(false);
    const bool segundaOrdem = v.Modelo->Analisado2Ordem;
    v.ModeloAlterado(r >= limiar);
    v.Modelo->Analisado2Ordem = segundaOrdem;
    v.FinalizarComando();
    return 1;
}

void ZerarResultados(S_DadosDimensionamento& d) {
    d.ResNMax = d.ResNMin = d.ResVy = d.ResVz = d.ResMy = d.ResMz = 0;
    std::fill(std::begin(d.Razoes), std::end(d.Razoes), 0.0f);
}

void ApagarDimensionamento(CLinha& b) {
    S_DadosDimensionamento& d = *b.Dimensionamento;
    d.DestravadoLateral = d.DestravadoZ = d.DestravadoY = d.ComprimentoMembro = -1;
    d.Cb = d.Cmy = d.Cmz = -1;
    ZerarResultados(d);
    d.MascaraRazoes = 0;
    d.GiroPerfil = 0;
    d.Area = d.Ix = d.Iy = d.Iz = 1.0f;
    d.Aco[0] = 0;
    d.Perfil[0] = 0;
    d.ProximoRegistro = d.Esforcos = 0;
    b.EsforcosCombinacoes.clear();
}

int ListaMaterial(CGfx3D& v) {
    if (!PedirBarras(v, "Seleciona barras:", TodosOsTipos, SelecaoIncorreta)) return 1;
    const plat::ResultadoTexto nome = plat::Ui().PedirTexto("Nome da lista de material", "Lista", "");
    if (nome.ok) {
        if (v.OnListaMaterial)
            v.OnListaMaterial(nome.texto);
        else
            v.EscreverMensagem("A lista de material não está disponível nesta versão.");
    }
    v.FinalizarComando();
    return 1;
}

int GrupoAdicionarBarras(CGfx3D& v) {
    CListaGrupos& grupos = v.Modelo->Grupos;
    int p = Pedido(v, "PEGAR_GRUPODIM_INDEX", " ");
    if ((p < 0 || p >= grupos.Count()) && grupos.Count() == 0) {
        v.EscreverMensagem("Primeiro selecione um grupo.");
        return 1;
    }
    if (p < 0 || p >= grupos.Count()) p = 0;
    CGrupo* grupo = grupos.Grupo(p);
    if (!PedirBarras(v, "Seleciona barras para adicionar ao grupo " + grupo->Nome, TodosOsTipos | SemVigaMista,
                     nullptr))
        return 1;
    v.SalvarDesfazer();
    for (CLinha* b : Selecionadas(v))
        b->IdGrupo = grupo->Id;
    v.ModeloAlterado(false);
    v.FinalizarComando();
    return 1;
}

int GrupoRemoverBarras(CGfx3D& v) {
    if (!PedirBarras(v, "Seleciona barras remover dos grupos", TodosOsTipos | SemVigaMista, SelecaoIncorreta))
        return 1;
    v.SalvarDesfazer();
    for (CLinha* b : Selecionadas(v)) {
        b->IdGrupo = -1;
        b->Grupo = nullptr;
    }
    v.ModeloAlterado(false);
    v.FinalizarComando();
    return 1;
}

int GrupoNovo(CGfx3D& v) {
    CListaGrupos& grupos = v.Modelo->Grupos;
    const plat::ResultadoTexto nome = plat::Ui().PedirTexto("Criar Grupo", "Nome", grupos.NomeLivre("Grupo"));
    // A box cancelled ends the command as the user asked: the text was taken, not unknown.
    if (!nome.ok) {
        v.FinalizarComando();
        return 1;
    }
    // A name its block would cut is refused before anything is asked or made.
    if (const std::string recusa = RecusaNomeDeGrupo(nome.texto); !recusa.empty()) {
        v.RecusarComando(recusa);
        v.FinalizarComando();
        return 1;
    }
    // The group is made once its bars are picked, as one undo step: a save at the prompt (typed,
    // the button, the automatic one) writes the model as it stands, and the group made after it
    // marks the model modified again. Esc at the prompt makes the group named, empty; a command
    // that took the prompt over (another command, undo, a new model) leaves nothing made.
    const Escolha escolha = EscolherBarras(v, "Selecione barras para adicionar ao grupo", TodosOsTipos);
    if (escolha == Escolha::Interrompida) return 1;
    v.SalvarDesfazer();
    CGrupo* grupo = grupos.Adicionar(nome.texto);
    grupo->Marcador = 1;
    if (escolha == Escolha::Barras)
        for (CLinha* b : Selecionadas(v))
            b->IdGrupo = grupo->Id;
    v.ModeloAlterado(false);
    v.FinalizarComando();
    return 1;
}

int Apagar(CGfx3D& v) {
    if (!PedirBarras(v, "Selecione barras para apagar dimensionamento", TodosOsTipos, SelecaoIncorreta)) return 1;
    // The step holds the model as it was, analysed if it was; the sections go back to 1, which
    // the analysis reads.
    v.SalvarDesfazer();
    for (CLinha* b : Selecionadas(v))
        ApagarDimensionamento(*b);
    v.ModeloAlterado(true);
    v.FinalizarComando();
    return 1;
}

int Travamento(CGfx3D& v) {
    if (v.SelecionarEntidades("Selecione nós", EntradaComando::Nos, TiposNos0a10)) return 1;
    CListaPontos& nos = v.Modelo->Geometria.Nos;
    nos.PrepararEdicao();
    TFrm_Ferramentas* form = Frm_Ferramentas;
    if (!form) {
        v.FinalizarComando();
        return 1;
    }
    form->Controle("cb_travY").Marcado = nos.Modelo->TravadoY;
    form->Controle("cb_travZ").Marcado = nos.Modelo->TravadoZ;
    AtualizarRotulosUnidades(*form);
    form->DefinirModo(9);
    if (form->Executar()) {
        v.SalvarDesfazer();
        const bool y = form->Controle("cb_travY").Marcado, z = form->Controle("cb_travZ").Marcado;
        for (int i = 0; i < nos.Count(); ++i)
            if (CPonto* no = nos.No(i); no->Selecionado) {
                no->TravadoY = y;
                no->TravadoZ = z;
            }
        v.ModeloAlterado(false);
    }
    v.FinalizarComando();
    return 1;
}

int AutoCombinar(CGfx3D& v) {
    const plat::Botao r = plat::Ui().CaixaMensagem("Apagar as combinadas existentes?", "Auto Combinar",
                                                   plat::BotoesMsg::YesNoCancel, plat::IconeMsg::Pergunta);
    if (r == plat::IDCANCEL) return 0;
    v.SalvarDesfazer();
    v.Modelo->Travamentos.AutoCombinar(r == plat::IDYES ? 1 : 0);
    Pedido(v, "ATUALIZAR_LISTA_CMB", std::to_string(static_cast<int>(Barras(v).Combinadas.size()) - 1));
    v.ModeloAlterado(false);
    v.FinalizarComando();
    return 1;
}

int Combinar(CGfx3D& v) {
    if (v.SelecionarEntidades("Selecione barras para combinar", EntradaComando::Barras,
                              CGfx3D::MascaraExcetoTipo(9) | SemVigaMista))
        return 1;
    if (Barras(v).ContarSelecionadas() >= 2) {
        v.SalvarDesfazer();
        if (v.Modelo->Travamentos.CriarCombinada()) {
            Pedido(v, "ATUALIZAR_LISTA_CMB", std::to_string(static_cast<int>(Barras(v).Combinadas.size()) - 1));
            v.ModeloAlterado(false);
        }
        v.FinalizarComando();
    } else {
        v.EscreverMensagem(SemBarras);
    }
    return 1;
}

int NovaVigaMista(CGfx3D& v) {
    if (v.SelecionarEntidades("Selecione barras: ", EntradaComando::Barras, Tipos({4, 8}))) return 1;
    if (Barras(v).ContarSelecionadas() >= 1) {
        v.SalvarDesfazer();
        if (v.Modelo->Travamentos.CriarVigaMista()) {
            Pedido(v, "ATUALIZAR_LISTA_VM", std::to_string(static_cast<int>(Barras(v).VigasMistas.size()) - 1));
            v.ModeloAlterado(false);
        }
        v.FinalizarComando();
    } else {
        v.EscreverMensagem(SemBarras);
    }
    return 1;
}

int AutoDimensionar(CGfx3D& v) {
    if (v.SelecionarEntidades("Selecione barras para auto dimensionar", EntradaComando::Barras,
                              TodosOsTipos | SemVigaMista))
        return 1;
    if (Barras(v).ContarSelecionadas() >= 1) {
        v.SalvarDesfazer();
        const int r = v.DimensionarENomear(6);
        // New sections make the analysis results out of date, as after "DB".
        const bool segundaOrdem = v.Modelo->Analisado2Ordem;
        v.ModeloAlterado(r > 1);
        v.Modelo->Analisado2Ordem = segundaOrdem;
        v.FinalizarComando();
    } else {
        v.EscreverMensagem(SemBarras);
    }
    return 1;
}

int DimensionarBarras(CGfx3D& v) {
    for (;;) {
        if (v.SelecionarEntidades("Selecione barras para dimensionar", EntradaComando::Barras,
                                  TodosOsTipos | SemVigaMista))
            return 1;
        // Groups are designed whole, by "GrupoDim": their bars leave this selection.
        bool desmarcou = false;
        for (CLinha* b : Selecionadas(v))
            if (b->IdGrupo > 0) {
                b->Selecionado = false;
                desmarcou = true;
            }
        if (desmarcou) {
            plat::Ui().MostrarMensagem("Seleção incorreta. Não é permitido dimensionar grupos com este comando, as "
                                       "barras que pertencem a grupos serão desselecionadas.");
            v.Redesenhar();
            continue;
        }
        if (Barras(v).ContarSelecionadas() > 0) break;
        v.EscreverMensagem(SemBarras);
    }
    return DimensionarSelecionadas(v, 2);
}

int DimensionarGrupo(CGfx3D& v) {
    const int p = Pedido(v, "PEGAR_GRUPODIM_INDEX", " ");
    const CGrupo* grupo = v.Modelo->Grupos.Grupo(p);
    if (!grupo) {
        v.EscreverMensagem("Erro: Grupo não encontrado.");
        return 0;
    }
    int n = 0;
    CListaLinhas& barras = Barras(v);
    for (int i = 0; i < barras.Count(); ++i) {
        CLinha* b = barras.Barra(i);
        b->Selecionado = b->IdGrupo == grupo->Id;
        n += b->Selecionado ? 1 : 0;
    }
    if (n == 0) {
        v.EscreverMensagem("Erro: Nenhuma barra selecionada.");
        return 0;
    }
    v.Redesenhar();
    return DimensionarSelecionadas(v, 2);
}

// The lateral bracing mark is design data the project keeps: one undo step, the model
// modified, the analysis standing.
int InverterTL(CGfx3D& v) {
    if (v.SelecionarEntidades("Selecione nós", EntradaComando::Nos, TiposNos0a10)) return 1;
    CListaPontos& nos = v.Modelo->Geometria.Nos;
    if (nos.ContarSelecionados() > 0) {
        v.SalvarDesfazer();
        for (int i = 0; i < nos.Count(); ++i)
            if (CPonto* no = nos.No(i); no->Selecionado) no->TravamentoLateral = !no->TravamentoLateral;
        v.ModeloAlterado(false);
    }
    v.FinalizarComando();
    return 1;
}

// "CP": one bar's design onto other bars, or one composite beam's program data onto others.
int CopiarDimensionamento(CGfx3D& v) {
    for (;;) {
        if (v.SelecionarEntidades("Selecione 1 Barra para copiar dimensionamento", EntradaComando::Barras,
                                  TodosOsTipos))
            return 1;
        if (Barras(v).ContarSelecionadas() == 1) break;
        v.EscreverMensagem(SelecaoIncorreta);
    }
    CLinha* s = Selecionadas(v).front();
    Barras(v).DefinirSelecao(false);
    CTravamentos& t = v.Modelo->Travamentos;
    constexpr const char* NaoDimensionada = "A barra selecionada para copiar dimensionamento não esta dimensionada!";

    if (s->IdVigaMista < 1) {
        if (!v.BarraDimensionada(*s)) {
            v.EscreverMensagem(NaoDimensionada);
            v.FinalizarComando();
            return 1;
        }
        if (v.SelecionarEntidades("Selecione Barras para aplicar o dimensionamento", EntradaComando::Barras,
                                  TodosOsTipos | SemVigaMista))
            return 1;
        v.SalvarDesfazer();
        for (CLinha* b : Selecionadas(v)) {
            if (b == s) continue;
            CLinha::CopiarDadosDimensionamento(*s->Dimensionamento, *b->Dimensionamento, true);
            ZerarResultados(*b->Dimensionamento);
        }
        v.DimensionarENomear(5);
        v.ModeloAlterado(true);
        v.FinalizarComando();
        return 1;
    }

    CVM* origem = t.VigaMista(s->IdVigaMista);
    if (!origem || origem->Dados->Analisado == 0) {
        v.EscreverMensagem(NaoDimensionada);
        v.FinalizarComando();
        return 1;
    }
    if (v.SelecionarEntidades("Selecione Barras para aplicar o dimensionamento", EntradaComando::Barras,
                              TodosOsTipos | SoVigaMista))
        return 1;
    v.SalvarDesfazer();
    // Each other beam once; the source's own beam would only lose its analysed state.
    std::set<std::int32_t> copiadas{s->IdVigaMista};
    for (CLinha* b : Selecionadas(v)) {
        if (b->IdVigaMista < 1 || !copiadas.insert(b->IdVigaMista).second) continue;
        if (CVM* destino = t.VigaMista(b->IdVigaMista); destino && t.CopiarDadosVigaMista(*origem, *destino))
            destino->Dados->Analisado = 0;
    }
    v.ModeloAlterado(true);
    v.FinalizarComando();
    return 1;
}

// "COPY_PLANO": the design of the bars of one plane onto the coincident bars of other planes.
int CopiarPlano(CGfx3D& v) {
    if (!v.AssociarPlanos(true)) return 0;
    CListaLinhas& barras = Barras(v);
    v.SalvarDesfazer();
    // Aux holds the position of the reference bar each bar coincides with.
    for (int i = 0; i < barras.Count(); ++i) {
        CLinha* b = barras.Barra(i);
        const CLinha* r = b->Aux >= 0 ? barras.Barra(b->Aux) : nullptr;
        if (!r) continue;
        CLinha::CopiarDadosDimensionamento(*r->Dimensionamento, *b->Dimensionamento, true);
        if (b->NoInicial && r->NoInicial) {
            b->NoInicial->TravadoY = r->NoInicial->TravadoY;
            b->NoInicial->TravadoZ = r->NoInicial->TravadoZ;
        }
        if (b->NoFinal && r->NoFinal) {
            b->NoFinal->TravadoY = r->NoFinal->TravadoY;
            b->NoFinal->TravadoZ = r->NoFinal->TravadoZ;
        }
        ZerarResultados(*b->Dimensionamento);
        b->Selecionado = true;
    }
    const int r = v.DimensionarENomear(5);
    v.ModeloAlterado(r > 1);
    v.FinalizarComando();
    return 1;
}

int RedefinirVigaMista(CGfx3D& v) {
    const int id = Pedido(v, "PEGAR_VM_INDEX", " ");
    if (id < 0) {
        v.EscreverMensagem("Selecione na lista uma viga mista para redefinir.");
        v.FinalizarComando();
        return 1;
    }
    CTravamentos& t = v.Modelo->Travamentos;
    const CVM* viga = t.VigaMista(id);
    if (!viga || viga->Bloqueada) return 1;

    // The beam keeps its bars while the new ones are asked for: a save at the prompt (typed, a
    // button, the automatic one, the close's question) writes the beam as it is, and only an
    // accepted selection changes it, in one undo step.
    Pedido(v, "SETAR_VM_INDEX", "-1");
    v.AtualizarTela();
    if (v.SelecionarEntidades("Redefina a seleção de barras da viga mista: ", EntradaComando::Barras, Tipos({4, 8})))
        return 1;
    const std::vector<CLinha*> novas = Selecionadas(v);
    // The beam's own bars may be picked again; only another beam's are refused.
    const auto deOutraViga = [id](const CLinha* b) { return b->IdVigaMista >= 1 && b->IdVigaMista != id; };
    if (novas.empty()) {
        v.EscreverMensagem(SemBarras);
    } else if (!t.VerificarVigaMista(novas, true)) {
        // Its own messages said why.
    } else if (std::any_of(novas.begin(), novas.end(), deOutraViga)) {
        plat::Ui().MostrarMensagem("Algumas barras selecionadas já pertencem a uma viga mista.");
    } else {
        v.SalvarDesfazer();
        for (CEntidade* e : Barras(v))
            if (auto* b = static_cast<CLinha*>(e); b->IdVigaMista == id) b->IdVigaMista = -1;
        for (CLinha* b : novas)
            b->IdVigaMista = id;
        v.ModeloAlterado(true);
        Pedido(v, "SETAR_VM_INDEX", std::to_string(id - 1));
    }
    v.FinalizarComando();
    return 1;
}

// The analysis run the composite-beam design offers when its construction combinations have
// no results; the selected bars survive it (the structure test deselects everything).
void AnalisarParaVigasMistas(CGfx3D& v) {
    const std::vector<CLinha*> selecionadas = Selecionadas(v);
    const std::uint8_t textos = v.Exibir->DesenharTextos;
    v.Exibir->DesenharTextos = 0;
    CGfx3D::SServicosAnalise& s = v.ServicosAnalise;
    if (s.ObterModuloAnalise) v.PreencherServicos(s.ObterModuloAnalise());
    if (s.Analisar) s.Analisar("");
    v.DefinirEstado(0, 0, 0, 0);
    if (v.OnExecutarComando) v.OnExecutarComando("SAVE");
    v.Exibir->DesenharTextos = textos;
    for (CLinha* b : selecionadas)
        if (Barras(v).IndexOf(b) >= 0) b->Selecionado = true;
}

// The composite-beam program's library run as a plug-in over the exchange files, from the model
// `antes`. A library that cannot be loaded or offers no usable record is reported and never
// called.
void RodarProgramaVigaMista(CGfx3D& v, const CGfx3D::SAntesExterno& antes) {
    if (v.BibliotecaPlugin.Carregada()) v.BibliotecaPlugin.Liberar();
    v.ModuloPlugin = nullptr;
    const std::string caminho = v.Modelo->Travamentos.CaminhoBibliotecaVigaMista();
    S_PlugInModule* modulo = nullptr;
    if (v.BibliotecaPlugin.Carregar(plat::ExtrairNomeArquivo(caminho), plat::ExtrairPasta(caminho)))
        modulo = ModuloDaBiblioteca(v.BibliotecaPlugin);
    if (!modulo || !modulo->Executar) {
        v.BibliotecaPlugin.Liberar();
        v.EscreverMensagem("Erro carregando plugin: " + caminho);
        v.EscreverMensagem("A versão do QuelmarAC deve ser igual ou superior a 2009.");
        return;
    }
    v.ModuloPlugin = modulo;
    v.PreencherServicos(modulo);
    try {
        const CGfx3D::CPluginEmExecucao ativo(v, &antes);
        modulo->Executar();
    } catch (...) {
        v.EscreverMensagem("Erro no plugin");
    }
    v.ModuloPlugin = nullptr;
    v.BibliotecaPlugin.Liberar();
    v.RemoverNosSoltosDoPlugin();
}

int DimensionarVigasMistas(CGfx3D& v) {
    // Its program runs as a plug-in, in the library slot of the one that runs now.
    if (v.Flags.PluginAtivo) {
        v.RecusarComando(CGfx3D::MensagemPluginEmExecucao);
        return 1;
    }
    if (!v.VigaMistaInstalada) {
        plat::Ui().MostrarMensagem("Não foi encontrado o programa QuelmarAC!");
        return 0;
    }
    v.UltimoComando = "DIM_VM";
    for (;;) {
        if (v.SelecionarEntidades("Selecione barras de Viga Mista para dimensionamento", EntradaComando::Barras,
                                  Tipos({2, 4, 8}) | SoVigaMista))
            return 1;
        if (Barras(v).ContarSelecionadas() > 0) break;
        v.EscreverMensagem(SelecaoIncorreta);
    }
    CTravamentos& t = v.Modelo->Travamentos;
    for (const auto& viga : Barras(v).VigasMistas) {
        const std::int32_t id = viga->Dados->Id;
        ListaBarras lista;
        t.BarrasVigaMista(id, false, lista);
        if (lista.empty()) {
            v.EscreverMensagem("A VM " + std::to_string(id) + " não possui barras associadas e não pode ser dimensionada.");
            v.FinalizarComando();
            return 0;
        }
        if (lista.front()->Selecionado && !t.VerificarVigaMista(lista, false)) {
            v.EscreverMensagem("Foi selecionada uma viga mista inconsistente e não pode ser dimensionada.");
            v.FinalizarComando();
            return 0;
        }
    }
    const bool combinacoes = t.PosicaoCombinacaoVigaMista(1) >= 0 && t.PosicaoCombinacaoVigaMista(2) >= 0 &&
                             t.PosicaoCombinacaoVigaMista(3) >= 0;
    if (!combinacoes && plat::Ui().CaixaMensagem("A estrutura não foi analisada!\nDeseja analisar agora?",
                                                 "Quelmar3D", plat::BotoesMsg::YesNo,
                                                 plat::IconeMsg::Pergunta) == plat::IDYES)
        AnalisarParaVigasMistas(v);
    // The model before the program's run, analysed if it was: the run and what is read back after
    // it become one undo step at its end, as a plug-in's run does, since the program may ask and
    // wait meanwhile; a save then (its request, or the user's at one of its prompts) leaves the
    // model modified only where it is not what the file holds.
    const CGfx3D::SAntesExterno antes = v.GuardarAntesExterno();
    v.ModeloAlterado(true);
    if (!t.GravarVigasMistas(v.Modelo->NomeArquivo)) {
        v.ConcluirAlteracaoExterna(antes);
        v.FinalizarComando();
        return 0;
    }
    RodarProgramaVigaMista(v, antes);
    t.LerVigasMistas();
    // What the design changed leaves the analysis out of date; a run that changed nothing, nothing.
    if (v.ConcluirAlteracaoExterna(antes)) v.ModeloAlterado(true);
    v.FinalizarComando();
    return 1;
}

} // namespace

// The design checks each bar's profile, which the analysis may not have used: a bar still on
// the new-bar profile, or analysed with section values other than its profile's, is named
// (both when both hold), and so is a bar the library could not check, with the reason. The
// analysed section is the one the last analysis kept; without one (an opened model), the
// bar's values before this run.
int CGfx3D::DimensionarENomear(int modo) {
    std::vector<std::pair<CLinha*, std::array<float, 4>>> antes;
    for (CLinha* b : Selecionadas(*this)) {
        const std::array<float, 4>* guardada = Modelo->SecaoAnalisada(*b);
        antes.emplace_back(b, guardada ? *guardada : SecaoAnalisada(*b->Dimensionamento));
    }
    const int r = Modelo->Dimensionar(modo);
    if (r <= 0) return r; // nothing designed now: earlier results are not this run's
    for (const auto& [b, analisada] : antes) {
        // The run leaves selected only the bars it designed.
        if (!b->Selecionado || !Modelo->BarraDimensionada(*b)) continue;
        const S_DadosDimensionamento& d = *b->Dimensionamento;
        const std::string perfil(d.Perfil, strnlen(d.Perfil, sizeof d.Perfil));
        // The run numbered the record with the bar's position.
        const std::string barra = "Barra " + std::to_string(d.NumeroBarra) + ": perfil " + perfil;
        if (SecaoDiferente(analisada, SecaoAnalisada(d))) EscreverMensagem(barra + ", seção diferente da analisada");
        if (perfil == PerfilPadrao) EscreverMensagem(barra + ", o perfil padrão das barras novas");
        if (const int tipos = RazoesNoLimitePerfis(d)) EscreverMensagem(barra + " " + MotivoRazaoNoLimite(tipos));
    }
    return r;
}

int CGfx3D::ComandoDimensionamento(const std::string& texto) {
    if (CursorAmpulheta()) {
        FinalizarComando();
        return 0;
    }
    if (!Modelo) return 0;
    // The texts in the order they are tried, whole and in any letter case. "DIM_VM" stores
    // itself only once the composite-beam program was found.
    const struct {
        const char* Texto;
        int (*Acao)(CGfx3D&);
        bool Guardar;
    } comandos[] = {
        {"ListaMaterial", &ListaMaterial, true},
        {"lm", &ListaMaterial, true},
        {"GrupoAddBarras", &GrupoAdicionarBarras, true},
        {"GrupoRemBarras", &GrupoRemoverBarras, true},
        {"GrupoNovo", &GrupoNovo, true},
        {"COPY_PLANO", &CopiarPlano, true},
        {"DIM_VM", &DimensionarVigasMistas, false},
        {"REDEFINIR_VM", &RedefinirVigaMista, true},
        {"ERASE", &Apagar, true},
        {"TRAVAMENTO", &Travamento, true},
        {"AutoCombinar", &AutoCombinar, true},
        {"COMB", &Combinar, true},
        {"VIGAMISTA", &NovaVigaMista, true},
        {"AUTO_DIM", &AutoDimensionar, true},
        {"DB", &DimensionarBarras, true},
        {"GrupoDim", &DimensionarGrupo, true},
        {"TA", nullptr, false},
        {"ADIM", nullptr, false},
        {"CP", &CopiarDimensionamento, true},
        {"TL", &InverterTL, true},
    };
    for (const auto& c : comandos) {
        if (!plat::IguaisSemCaixa(texto, c.Texto)) continue;
        if (!c.Acao) return 1;
        if (c.Guardar) UltimoComando = texto;
        return c.Acao(*this);
    }
    return 0;
}
