/*
 * Keeps the load states of a model together with the loads that belong to them. Loads and
 * combinations refer to a state by its position in the name list, so deleting, moving or
 * reordering states has to change names, loads and combinations in the same call. Locks go by name
 * instead, and those whose name no longer exists are dropped after a deletion or a reordering.
 * Self-weight generation rewrites the bar loads of one named state, and the state names and locked
 * names are stored in two separate blocks.
 */
#include "C_Carregamentos.h"

#include <cstring>

#include "C_Combinacoes.h"
#include "C_NativeIO.h"
#include "Texto.h"
#include "U_unidades.h"

namespace {

constexpr std::int32_t VersaoBlocoEstados = 9;
constexpr std::int32_t VersaoBlocoEstadosTravados = 1;

// Bar types that carry no self-weight load: concrete elements, cables, rigid diaphragms.
constexpr std::int32_t TipoConcreto = 7;
constexpr std::int32_t TipoCabo = 9;
constexpr std::int32_t TipoDiafragma = 10;
// Profile names of up to this many characters name no real profile.
constexpr std::size_t NomePerfilMinimo = 4;
// Weights (kgf/m) outside this range are not profile weights.
constexpr float PesoMaximo = 10000.0f;

// Reads a list of names (count, then each text) into `nomes`; false when the stream breaks.
bool LerNomes(CNativeIn& entrada, plat::ListaTextos& nomes) {
    // Names are appended, so the caller passes an empty list; those read before a failure stay in
    // it.
    std::int32_t n = 0;
    if (!entrada.LerInt(n)) return false;
    for (std::int32_t i = 0; i < n; ++i) {
        std::string nome;
        if (!entrada.LerTexto(nome)) return false;
        nomes.Add(nome);
    }
    return true;
}

void SalvarNomes(CNativeOut& saida, const plat::ListaTextos& nomes) {
    saida.EscreverInt(nomes.Count());
    for (const std::string& nome : nomes.Linhas())
        saida.EscreverTexto(nome);
}

// The weight per length of the bar's profile when it gets a self-weight load, else 0.
float PesoProprioBarra(const CLinha& barra) {
    if (barra.Tipo == TipoConcreto || barra.Tipo == TipoCabo || barra.Tipo == TipoDiafragma) return 0;
    const S_DadosDimensionamento& d = *barra.Dimensionamento;
    // The length is bounded by the array, so a name that fills it without a terminator is not read
    // past its end. Four characters give no weight, five go on.
    if (strnlen(d.Perfil, sizeof d.Perfil) <= NomePerfilMinimo) return 0;
    const float w = d.PesoLinear;
    // Written as a negation so that NaN is refused too. The second test drops weights below about
    // 0.1: 0.05 gives 0.0005 and returns 0, while 0.2 gives 0.002 and passes.
    if (!(w > 0 && w < PesoMaximo) || double(w) * 0.01 < 0.001) return 0;
    return w;
}

} // namespace

CCarregamentos::CCarregamentos(CListaPontos* nos, CListaLinhas* barras)
    : Concentradas(nos), Distribuidas(barras) {
    Limpar();
}

CCarregamentos::~CCarregamentos() = default;

void CCarregamentos::DefinirOperacao(const OperacaoHost& operacao) {
    Concentradas.Operacao = operacao;
    Distribuidas.Operacao = operacao;
}

// The current state is held here and in both lists; changing it only through this method keeps the
// three equal.
void CCarregamentos::SetEstadoAtual(int estado) {
    estadoAtual_ = estado;
    Concentradas.EstadoAtual = estado;
    Distribuidas.EstadoAtual = estado;
}

void CCarregamentos::DefinirSelecao(bool selecionado) {
    Concentradas.DefinirSelecao(selecionado);
    Distribuidas.DefinirSelecao(selecionado);
}

void CCarregamentos::Limpar() {
    Concentradas.LiberarTodas();
    Distribuidas.LiberarTodas();
    NomesEstados.Clear();
    // There is at least one state from here on: ExcluirEstado refuses to delete the last one, and
    // CarregarEstados adds this name when a file brings none.
    NomesEstados.Add(NomeEstadoInicial);
    EstadosTravados.Clear();
    SetEstadoAtual(0);
}

// ---------------------------------------------------------------------------------------
// States

std::string CCarregamentos::NomeEstado(int estado) const {
    return EstadoValido(estado) ? NomesEstados[estado] : std::string();
}

int CCarregamentos::BuscarEstado(std::string_view nome) const {
    return NomesEstados.IndexOf(nome);
}

// Gives -1 when the list is full. Equal names are not looked for here; ObterEstado searches first.
int CCarregamentos::AdicionarEstado(std::string_view nome) {
    if (NumeroEstados() >= MaximoEstados) return -1;
    return NomesEstados.Add(nome);
}

int CCarregamentos::ObterEstado(std::string_view nome) {
    const int estado = BuscarEstado(nome);
    return estado >= 0 ? estado : AdicionarEstado(nome);
}

// Skipping `exceto` lets a state take its own name again in other capitals; -1 skips none.
int CCarregamentos::OutroEstadoComNome(std::string_view nome, int exceto) const {
    for (int i = 0; i < NumeroEstados(); ++i)
        if (i != exceto && plat::IguaisSemCaixa(NomesEstados[i], nome)) return i;
    return -1;
}

bool CCarregamentos::RenomearEstado(int estado, std::string_view nome) {
    if (!EstadoValido(estado)) return false;
    // A lock on the old name does not follow. DefinirEstadoPesoProprio locks the new name itself
    // and then drops the old one.
    NomesEstados[estado] = std::string(nome);
    return true;
}

bool CCarregamentos::ExcluirEstado(int estado, CListaCombinacoes* combinacoes) {
    if (!EstadoValido(estado) || NumeroEstados() <= 1) return false;
    Concentradas.RemoverEstado(estado);
    Distribuidas.RemoverEstado(estado);
    if (combinacoes) combinacoes->RemoverEstado(estado);
    NomesEstados.Delete(estado);
    RemoverTravadosInexistentes();
    int atual = estadoAtual_;
    // States after the deleted one move down a place: deleting 1 while 3 is current makes 2
    // current. Deleting the last state while it is current falls back to the one before it.
    if (atual > estado) --atual;
    if (atual >= NumeroEstados()) atual = NumeroEstados() - 1;
    if (atual < 0) atual = 0;
    SetEstadoAtual(atual);
    return true;
}

// Names and combinations stay, so the two states exchange their loads under unchanged names.
void CCarregamentos::TrocarCargasEstados(int a, int b) {
    Concentradas.TrocarEstados(a, b);
    Distribuidas.TrocarEstados(a, b);
}

// Swapping all three together keeps each state's loads and factors with its name. Callers check
// both positions first; the current position is not changed.
void CCarregamentos::TrocarVizinhos(int a, int b, CListaCombinacoes* combinacoes) {
    std::swap(NomesEstados[a], NomesEstados[b]);
    TrocarCargasEstados(a, b);
    if (combinacoes) combinacoes->TrocarEstados(a, b);
}

bool CCarregamentos::TrocarEstados(int a, int b, CListaCombinacoes* combinacoes) {
    if (!EstadoValido(a) || !EstadoValido(b)) return false;
    if (a != b) TrocarVizinhos(a, b, combinacoes);
    return true;
}

// Swaps between neighbours keep the other states in order. Moving 0 to 2 in A B C D gives B A C D,
// then B C A D; one direct swap would give C B A D.
bool CCarregamentos::MoverEstado(int de, int para, CListaCombinacoes* combinacoes) {
    if (!EstadoValido(de) || !EstadoValido(para)) return false;
    while (de < para) {
        TrocarVizinhos(de, de + 1, combinacoes);
        ++de;
    }
    while (de > para) {
        TrocarVizinhos(de, de - 1, combinacoes);
        --de;
    }
    return true;
}

std::vector<int> CCarregamentos::Reorganizar(const std::vector<int>& origens, const std::vector<std::string>& nomes,
                                             CListaCombinacoes* combinacoes) {
    const int n = static_cast<int>(origens.size());
    if (n == 0 || n > MaximoEstados || nomes.size() != origens.size()) return {};
    // The inverse of `origens`: for each old position the new one, or -1 when the state goes. With
    // three states, `origens` {2, 0, -1} gives {1, -1, 0}: old state 1 is dropped and new state 2
    // starts empty.
    std::vector<int> destino(static_cast<std::size_t>(NumeroEstados()), -1);
    for (int j = 0; j < n; ++j) {
        const int o = origens[static_cast<std::size_t>(j)];
        if (o == -1) continue;
        // An old state may be used once only, since its loads cannot go to two places. All
        // refusals come before the first change, so an empty result means that nothing was
        // touched.
        if (!EstadoValido(o) || destino[static_cast<std::size_t>(o)] >= 0) return {};
        destino[static_cast<std::size_t>(o)] = j;
    }

    for (CListaCargas* lista : {static_cast<CListaCargas*>(&Concentradas), static_cast<CListaCargas*>(&Distribuidas)}) {
        // Loads of states outside the list have no place to go either.
        const bool apagou = lista->LiberarSe([&](CEntidade* e) {
            const int estado = static_cast<CCarga*>(e)->Estado;
            return estado < 0 || estado >= static_cast<int>(destino.size()) ||
                   destino[static_cast<std::size_t>(estado)] < 0;
        });
        for (int i = 0; i < lista->Count(); ++i) {
            CCarga* carga = lista->Carga(i);
            // The loads left all have a state with a new position, so the index is in range and
            // the result is never -1.
            carga->Estado = destino[static_cast<std::size_t>(carga->Estado)];
        }
        // Changing states moves no load in its list; only freeing does.
        if (apagou) lista->Renumerar();
    }
    if (combinacoes) combinacoes->Reorganizar(origens);

    // Worked out before the names are replaced, because the current position still refers to the
    // old list.
    const int atual = EstadoValido(estadoAtual_) ? destino[static_cast<std::size_t>(estadoAtual_)] : -1;
    NomesEstados.Clear();
    // Kept states take their names from `nomes` too, so a reordering can also rename.
    for (const std::string& nome : nomes)
        NomesEstados.Add(nome);
    RemoverTravadosInexistentes();
    SetEstadoAtual(atual >= 0 ? atual : 0);
    return destino;
}

bool CCarregamentos::EstadoTravado(int estado) const {
    return EstadoValido(estado) && EstadosTravados.IndexOf(NomesEstados[estado]) >= 0;
}

void CCarregamentos::TravarEstado(std::string_view nome) {
    if (EstadosTravados.IndexOf(nome) < 0) EstadosTravados.Add(nome);
}

void CCarregamentos::DestravarEstado(std::string_view nome) {
    // Goes through the whole list from the end, so a deletion does not shift entries still to be
    // checked.
    for (int i = EstadosTravados.Count() - 1; i >= 0; --i)
        if (plat::IguaisSemCaixa(EstadosTravados[i], nome)) EstadosTravados.Delete(i);
}

void CCarregamentos::RemoverTravadosInexistentes() {
    // From the end, so two such names next to each other both go.
    for (int i = EstadosTravados.Count() - 1; i >= 0; --i)
        if (NomesEstados.IndexOf(EstadosTravados[i]) < 0) EstadosTravados.Delete(i);
}

// ---------------------------------------------------------------------------------------
// Self-weight

bool CCarregamentos::DefinirEstadoPesoProprio(std::string& nomePesoProprio, bool& atualizar,
                                              std::string_view nomePedido, bool ligar) {
    // The name may be the self-weight state's own, which is assigned below: a copy of it.
    const std::string nome(nomePedido);
    if (ligar) {
        // Looked up before any renaming; -1 means there is no self-weight state yet, and then the
        // name check below skips no state.
        const int antigo = BuscarEstado(nomePesoProprio);
        // Generation rewrites every load of the self-weight state: a name that already
        // belongs to another state would turn that state's loads into self-weight.
        if (OutroEstadoComNome(nome, antigo) >= 0) return false;
        // Renaming in place keeps the state's position, and with it its loads and combination
        // factors. The caller's variables are set only after this step has succeeded.
        if (antigo >= 0)
            RenomearEstado(antigo, nome);
        else if (AdicionarEstado(nome) < 0)
            return false;
        atualizar = true;
        nomePesoProprio = nome;
        TravarEstado(nome);
    } else {
        // Turning it off keeps the state and its loads and only lifts the lock; the requested name
        // is not used.
        atualizar = false;
        DestravarEstado(nomePesoProprio);
    }
    // After a rename this drops the lock left under the old name.
    RemoverTravadosInexistentes();
    return true;
}

void CCarregamentos::GerarPesoProprio(std::string_view nomePesoProprio) {
    CListaLinhas* barras = Distribuidas.Barras;
    if (!barras) return;
    int comprimento = UnidadeComprimentoAtual, forca = UnidadeForcaAtual;
    LerUnidadesHost(Distribuidas.Operacao, comprimento, forca);
    auto converter = [&](float w) {
        return static_cast<double>(ConverterUnidadesCod(UNID_KGF, UNID_M, static_cast<std::int16_t>(forca),
                                                        static_cast<std::int16_t>(comprimento), w));
    };

    // In this method a bar's Aux is a mark: 1 once a load of the self-weight state has been met on
    // it, 0 until then. Whatever Aux held before is lost.
    for (CEntidade* e : *barras)
        e->Aux = 0;

    // The self-weight state holds exactly what generation gives: one load per bar that has a
    // weight, with that weight. Older loads there are rewritten, surplus ones freed.
    const int n = NumeroEstados();
    // Returning true frees the load. If bar A has two loads in this state, B none and C one but no
    // weight, A keeps its first, C loses its load, and B gets one in the pass further down.
    Distribuidas.LiberarSe([&](CEntidade* e) {
        auto* carga = static_cast<CCDistribuida*>(e);
        if (carga->Estado < 0 || carga->Estado >= n) return false;
        if (!plat::IguaisSemCaixa(NomesEstados[carga->Estado], nomePesoProprio)) return false;
        CLinha* barra = carga->Barra;
        // A load without a bar, or a second one on a bar already marked, is surplus.
        if (!barra || barra->Aux == 1) return true;
        barra->Aux = 1;
        const float w = PesoProprioBarra(*barra);
        if (w <= 0) return true;
        // Form 1 is uniform, so only Qi counts and Qf is cleared. These values must match those
        // given to AdicionarForca below, or rewritten and new loads would differ.
        carga->Forma = 1;
        carga->DeForca = true;
        carga->Qi = -converter(w);
        carga->Qf = 0;
        carga->Eixo = EIXO_GRAVIDADE;
        return false;
    });

    const int estado = BuscarEstado(nomePesoProprio);
    // Without a state of that name nothing is added.
    if (estado >= 0) {
        for (CEntidade* e : *barras) {
            auto* barra = static_cast<CLinha*>(e);
            if (barra->Aux != 0) continue;
            const float w = PesoProprioBarra(*barra);
            if (w > 0) Distribuidas.AdicionarForca(-converter(w), 0, EIXO_GRAVIDADE, 1, estado, barra);
        }
    }
    Distribuidas.Renumerar();
}

// ---------------------------------------------------------------------------------------
// Blocks

void CCarregamentos::SalvarEstados(CNativeOut& saida) const {
    saida.IniciarBloco("Estados");
    saida.EscreverInt(VersaoBlocoEstados);
    SalvarNomes(saida, NomesEstados);
    saida.FinalizarBloco();
}

bool CCarregamentos::CarregarEstados(CNativeIn& entrada) {
    if (!entrada.LerInicioBloco("Estados")) return false;
    std::int32_t versao = 0;
    if (!entrada.LerInt(versao)) return false;
    // Read aside, so a stream that breaks among the names leaves the present ones in place.
    plat::ListaTextos nomes;
    if (!LerNomes(entrada, nomes)) return false;
    NomesEstados = nomes;
    if (NomesEstados.Count() == 0) NomesEstados.Add(NomeEstadoInicial);
    // The list read may be shorter than the one the current position was chosen in.
    if (!EstadoValido(estadoAtual_)) SetEstadoAtual(0);
    return entrada.LerFimBloco();
}

void CCarregamentos::SalvarEstadosTravados(CNativeOut& saida) const {
    saida.IniciarBloco("EstadosTravados");
    saida.EscreverInt(VersaoBlocoEstadosTravados);
    SalvarNomes(saida, EstadosTravados);
    saida.FinalizarBloco();
}

bool CCarregamentos::CarregarEstadosTravados(CNativeIn& entrada) {
    if (!entrada.LerInicioBloco("EstadosTravados")) return false;
    // The version is read to reach the names but does not change how they are read.
    std::int32_t versao = 0;
    if (!entrada.LerInt(versao)) return false;
    // Unlike the state names, this list is filled directly: a failed read leaves it with only the
    // names read so far.
    EstadosTravados.Clear();
    return LerNomes(entrada, EstadosTravados) && entrada.LerFimBloco();
}
