/*
 * Keeps the parts of a structural model consistent with one another as it is edited, loaded,
 * analysed and designed. Loads, adjacency, columns and connections refer to nodes and bars that
 * the geometry owns, so Limpar, Atualizar and the destructor follow a fixed order: what refers
 * goes before what is referred to. The naming and state methods check a request first, let
 * Carregamentos carry it out, then make the temperature state follow. The design part binds the
 * profiles library, keeps the analysed sections by bar Id and reduces a bar's design record to a
 * largest ratio.
 */
#include "C_Modelo.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "FormatarValor.h"
#include "Sistema.h"
#include "Texto.h"
#include "U_TiposBarra.h"
#include "U_unidades.h"
#include "Ui.h"

namespace {

// One generator serves all models of the program. It is null until DefinirGeradorContorno is
// called, and Atualizar tests it before each use.
FuncaoGerarContorno geradorContorno = nullptr;

// The axes take two options from the model they are handed by the host.
S_OpcoesEixos LerOpcoesEixos(const void* modelo) {
    S_OpcoesEixos opcoes;
    // The pointer must be a CModelo passed as void; with null the axes get the default values of
    // S_OpcoesEixos.
    if (modelo) {
        const S_OpcoesModelo& o = static_cast<const CModelo*>(modelo)->Opcoes;
        opcoes.EixosNumeradosParalelosX = o.EixosNumeradosParalelosX;
        opcoes.PercentualProlongamento = o.PercentualProlongamento;
    }
    return opcoes;
}

// Fixed section and material of a rigid-diaphragm bar, in kgf and cm.
constexpr long double InerciaDiafragmaCm4 = 100.0L * 100.0L * 100.0L * 100.0L / 12.0L;
constexpr long double AreaDiafragmaCm2 = 20.0L;
constexpr long double ElasticidadeDiafragmaKgfCm2 = 2000000.0L;
constexpr float DilatacaoDiafragma = 1.2e-5f;
constexpr float PoissonDiafragma = 0.3f;

} // namespace

void DefinirGeradorContorno(FuncaoGerarContorno gerador) {
    geradorContorno = gerador;
}

FuncaoGerarContorno GeradorContorno() {
    return geradorContorno;
}

// Geometria is declared before Carregamentos, so the two lists whose addresses are passed here are
// already constructed, and they are destroyed after the loads. Swapping the two members in the
// class would break both.
CModelo::CModelo() : Carregamentos(&Geometria.Nos, &Geometria.Barras) {
    DefinirLeituraOpcoesEixos(&LerOpcoesEixos);
    Geometria.Carregamentos = &Carregamentos;
    Travamentos.Modelo = this;
    Travamentos.Geometria = &Geometria;
    // CasasDecimais and FormatoNumero start at 2 and "0.##" without touching the program-wide
    // formatter: a second view's model must not change what the first one shows.
}

CModelo::~CModelo() {
    // The design manager's adjacency points at bars, which the geometry frees.
    Travamentos.LimparAdjacencia();
    LimparDiagramasCombinacoes(DiagramasTipo4);
    LimparDiagramasCombinacoes(DiagramasTipo5);
    LimparDiagramasCombinacoes(DiagramasTipo6);
    DiagramaAtual.Limpar();
    // Loads point at nodes and bars: they go before the geometry.
    Carregamentos.Limpar();
    Combinacoes.Limpar();
}

void CModelo::Limpar() {
    LimparDiagramasCombinacoes(DiagramasTipo4);
    LimparDiagramasCombinacoes(DiagramasTipo5);
    LimparDiagramasCombinacoes(DiagramasTipo6);
    // The adjacency and the loads refer to bars and nodes, so both are emptied before the geometry
    // frees them, as in the destructor.
    Travamentos.LimparAdjacencia();
    Carregamentos.Limpar();
    Geometria.Limpar();
    Grupos.Limpar();
    Pilares.Limpar();
    NomeArquivo.clear();
    DiagramaAtual.Limpar();
    ProximoNumeroBarra = -1;
    ProximoNumeroNo = -1;
    Combinacoes.Limpar();
    Analisado = false;
    Analisado2Ordem = false;
    // The entries are keyed by bar Id; one left behind could be taken for the analysed section of
    // a bar in the next project that has the same Id.
    SecoesAnalisadas.clear();
    Opcoes.AtualizarPesoProprio = false;
    NomeEstadoPesoProprio.clear();
    Opcoes.ToleranciaConvergencia = 0.01f;
    Opcoes.Reservado1 = 10;
    Opcoes.MaxCiclos = 10;
    Opcoes.Reservado2 = 1;
}

void CModelo::Atualizar(bool estruturaAlterada) {
    // Edits free bars and nodes directly; loads still pointing at them go first, before
    // anything below looks at a load's bar or node.
    Carregamentos.Distribuidas.RemoverOrfas();
    Carregamentos.Concentradas.RemoverOrfas();
    Travamentos.LimparAdjacencia();

    PrepararDiafragmasRigidos();

    // Loose nodes go before the renumbering, so that the numbers of the remaining nodes run
    // without gaps.
    Geometria.RemoverNosSoltos();
    Geometria.Barras.Renumerar();
    Geometria.Nos.Renumerar();

    if (estruturaAlterada) {
        // With `estruturaAlterada` false the flags keep their values, so an update that changes
        // nothing structural does not discard the results.
        Analisado = false;
        Analisado2Ordem = false;
    }

    // Columns and connections are checked once the node list is final; done earlier, they could
    // keep an entry for a node removed above.
    Pilares.Validar(Geometria.Nos);
    Geometria.Ligacoes.RemoverInvalidas(Geometria.Barras, Geometria.Nos);

    Geometria.Nos.AtualizarLimites();
    Geometria.Eixos.AtualizarExtensao();

    Carregamentos.Distribuidas.RemoverEstadosInvalidos(true, Carregamentos.NumeroEstados());

    Carregamentos.Distribuidas.Renumerar();
    Carregamentos.Concentradas.Renumerar();
    Geometria.Layers.Renumerar();

    GerarPesoProprio();

    for (CEntidade* e : Geometria.Barras) {
        auto* barra = static_cast<CLinha*>(e);
        if (geradorContorno) geradorContorno(*barra);
        // The group pointer is looked up again from IdGrupo at every update, since the group may
        // have been deleted. If it is not found, the stored Id becomes -1 too, so a later group
        // cannot match it.
        barra->Grupo = Grupos.BuscarPorId(barra->IdGrupo);
        if (!barra->Grupo) barra->IdGrupo = -1;
    }
}

bool CModelo::LiberarNosSoltos() {
    // The cleaning below is needed only when a node really went; otherwise nothing can be left
    // pointing at a freed one.
    if (Geometria.Barras.LiberarNosSoltos() == 0) return false;
    Carregamentos.Concentradas.RemoverOrfas();
    Travamentos.LimparAdjacencia();
    Pilares.Validar(Geometria.Nos);
    Geometria.Ligacoes.RemoverInvalidas(Geometria.Barras, Geometria.Nos);
    Geometria.Nos.AtualizarLimites();
    return true;
}

void CModelo::RenumerarListas() {
    Geometria.Eixos.Renumerar();
    Geometria.Ligacoes.Renumerar();
    Geometria.Layers.Renumerar();
    Geometria.Barras.Renumerar();
    Geometria.Nos.Renumerar();
    Carregamentos.Concentradas.Renumerar();
    Carregamentos.Distribuidas.Renumerar();
}

void CModelo::PrepararDiafragmasRigidos() {
    // A load without a bar does not match here and stays; the null test also protects the read of
    // Tipo.
    Carregamentos.Distribuidas.LiberarSe([](CEntidade* e) {
        const CLinha* barra = static_cast<CCDistribuida*>(e)->Barra;
        return barra && barra->Tipo == TIPO_DIAFRAGMA_RIGIDO;
    });

    // The program's current units are the starting values handed to LerUnidadesHost; the names
    // used for the conversions come from what the variables hold after it.
    int comprimento = UnidadeComprimentoAtual, forca = UnidadeForcaAtual;
    LerUnidadesHost(Operacao, comprimento, forca);
    const std::string nomeComprimento = UnidadeParaTexto(static_cast<std::int16_t>(comprimento));
    const std::string nomeForca = UnidadeParaTexto(static_cast<std::int16_t>(forca));
    // The target unit is the length name with the exponent appended. The inertia is 100^4 / 12,
    // about 8333333 cm4; with a length unit written "m" the target is "m4" and the value about
    // 0.0833.
    const auto inercia =
        static_cast<float>(ConverterUnidades("", "cm4", "", nomeComprimento + "4", InerciaDiafragmaCm4));
    const auto area =
        static_cast<float>(ConverterUnidades("", "cm2", "", nomeComprimento + "2", AreaDiafragmaCm2));
    // Kept in long double because the shear modulus is derived from it as well; each result is
    // rounded to float once, when it is stored.
    const long double elasticidade =
        ConverterUnidades("kgf", "cm2", nomeForca, nomeComprimento + "2", ElasticidadeDiafragmaKgfCm2);

    for (CEntidade* e : Geometria.Barras) {
        auto* barra = static_cast<CLinha*>(e);
        if (barra->Tipo != TIPO_DIAFRAGMA_RIGIDO) continue;
        S_DadosDimensionamento& d = *barra->Dimensionamento;
        // The whole array is cleared, so no part of an earlier profile name remains on a bar whose
        // section values are fixed.
        std::memset(d.Perfil, 0, sizeof d.Perfil);
        d.Ix = inercia;
        d.Iy = inercia;
        d.Iz = inercia;
        d.Area = area;
        barra->ModuloElasticidade = static_cast<float>(elasticidade);
        barra->CoeficienteDilatacao = DilatacaoDiafragma;
        barra->Poisson = PoissonDiafragma;
        // Isotropic relation G = E / (2 (1 + ν)): 2000000 / 2.6 gives about 769231 kgf/cm2, here
        // in the current units.
        barra->ModuloCisalhamento = static_cast<float>(elasticidade / (2.0L * (1.0L + PoissonDiafragma)));
    }
}

void CModelo::SetCasasDecimais(std::int32_t casas) {
    CasasDecimais = casas;
    // 3 places give "0.###". A negative count gives "0.", because the clamp keeps it from turning
    // into a huge size_t length.
    FormatoNumero = "0." + std::string(static_cast<std::size_t>(std::max(casas, 0)), '#');
    // Every value shown follows the report's places, from the settings, the preferences or a
    // plug-in alike.
    DefinirFormatoValores(FormatoNumero, CasasDecimais);
}

void CModelo::AplicarPerfilPadrao(CLinha& barra) {
    char* perfil = barra.Dimensionamento->Perfil;
    // The length is bounded by the array, since a name that fills it may have no terminator.
    const std::string_view nome(perfil, strnlen(perfil, sizeof barra.Dimensionamento->Perfil));
    if (nome.size() > 3 && !plat::IguaisSemCaixa(nome, "Não definido")) return;
    // Clearing first supplies the terminator, as the copy below brings only the characters.
    // PerfilPadrao must therefore stay shorter than the array.
    std::memset(perfil, 0, sizeof barra.Dimensionamento->Perfil);
    std::memcpy(perfil, PerfilPadrao, std::strlen(PerfilPadrao));
}

bool CModelo::DefinirEstadoPesoProprio(std::string_view nome, bool ligar) {
    // The name is checked only when switching on; switching off must work whatever name is passed.
    if (ligar && !RecusaNomePesoProprio(nome).empty()) return false;
    return Carregamentos.DefinirEstadoPesoProprio(NomeEstadoPesoProprio, Opcoes.AtualizarPesoProprio, nome,
                                                  ligar);
}

std::vector<std::string> CModelo::NomesEstadosTravados() const {
    std::vector<std::string> nomes = Carregamentos.EstadosTravados.Linhas();
    // The stage names are added to a copy, so the locked list in Carregamentos does not change.
    // They count as generated only while a composite beam exists.
    if (!Geometria.Barras.VigasMistas.empty())
        nomes.insert(nomes.end(), std::begin(EstadosVigaMista), std::end(EstadosVigaMista));
    return nomes;
}

namespace {

bool NaLista(const std::vector<std::string>& nomes, std::string_view nome) {
    return std::any_of(nomes.begin(), nomes.end(),
                       [nome](const std::string& n) { return plat::IguaisSemCaixa(n, nome); });
}

std::string JaExiste(const CCarregamentos& c, int outro) {
    return "Já existe o estado de ações \"" + c.NomeEstado(outro) + "\".";
}

} // namespace

std::string CModelo::RecusaNomeEstado(int estado, std::string_view nome) const {
    const CCarregamentos& c = Carregamentos;
    if (plat::Aparar(nome).empty()) return "O estado de ações precisa de um nome.";
    if (std::string recusa = RecusaNomeLongo(nome); !recusa.empty()) return recusa;
    // The analysis writes the states' names one to a line.
    if (std::string recusa = RecusaNomeComControle(nome); !recusa.empty()) return recusa;
    // Passing `estado` leaves the state itself out of the search, so it does not collide with its
    // own name.
    if (const int outro = c.OutroEstadoComNome(nome, estado); outro >= 0) return JaExiste(c, outro);
    const std::string reservado = "O nome \"" + std::string(nome) + "\" é reservado a um estado que o programa gera.";
    // No state has the self-weight's name here (it would have been found above): a new one
    // made under it would take the self-weight the moment the generation is switched on.
    if (estado < 0) return plat::IguaisSemCaixa(nome, NomeEstadoPesoProprio) ? reservado : std::string();
    const std::vector<std::string> travados = NomesEstadosTravados();
    const std::string atual = c.NomeEstado(estado);
    // This looks at the present name, so a generated state is refused even when the new name
    // equals the old one.
    if (NaLista(travados, atual))
        return "O estado \"" + atual + "\" é gerado pelo programa e não pode ser renomeado.";
    // A state that already bears the self-weight name, possible while its generation is off, may
    // still change the letter case of that name.
    const bool pesoProprio = plat::IguaisSemCaixa(nome, NomeEstadoPesoProprio) &&
                             !plat::IguaisSemCaixa(atual, NomeEstadoPesoProprio);
    if (NaLista(travados, nome) || pesoProprio) return reservado;
    return {};
}

std::string CModelo::RecusaNomePesoProprio(std::string_view nome) const {
    // The length is taken after trimming: " A " counts as one character and is refused.
    if (plat::Aparar(nome).size() < 2) return "Nome inválido para o estado de peso próprio!";
    if (std::string recusa = RecusaNomeLongo(nome); !recusa.empty()) return recusa;
    if (std::string recusa = RecusaNomeComControle(nome); !recusa.empty()) return recusa;
    const CCarregamentos& c = Carregamentos;
    // The state that now has the self-weight name is left out of the search, so switching on again
    // under the same name is accepted.
    if (const int outro = c.OutroEstadoComNome(nome, c.BuscarEstado(NomeEstadoPesoProprio)); outro >= 0)
        return JaExiste(c, outro);
    return {};
}

bool CModelo::ReorganizarEstados(const std::vector<int>& origens, const std::vector<std::string>& nomes) {
    // The count is taken before the change because the old count is the value that meant "no
    // temperature state"; afterwards it could not be recognised.
    const int antes = Carregamentos.NumeroEstados();
    const std::vector<int> destino = Carregamentos.Reorganizar(origens, nomes, &Combinacoes);
    if (destino.empty()) return false;
    MoverEstadoTemperatura(antes, destino);
    return true;
}

bool CModelo::ExcluirEstado(int estado) {
    const int antes = Carregamentos.NumeroEstados();
    if (!Carregamentos.ExcluirEstado(estado, &Combinacoes)) return false;
    // Old position to new position, -1 for the deleted one. With 4 states and state 1 deleted this
    // is {0, -1, 1, 2}.
    std::vector<int> destino(static_cast<std::size_t>(antes));
    for (int i = 0; i < antes; ++i)
        destino[static_cast<std::size_t>(i)] = i < estado ? i : i == estado ? -1 : i - 1;
    MoverEstadoTemperatura(antes, destino);
    return true;
}

void CModelo::MoverEstadoTemperatura(int antes, const std::vector<int>& destino) {
    // The count of states means none; older files' -1 stays as it was.
    std::int32_t& t = Opcoes.EstadoTemperatura;
    const int nenhum = Carregamentos.NumeroEstados();
    // "None" has to move with the count: with 4 states it is 4, and after growing to 5 states a 4
    // left in place would select the last one. The test also keeps `t` inside `destino` for the
    // lookup below.
    if (t >= antes)
        t = nenhum;
    else if (t >= 0)
        t = destino[static_cast<std::size_t>(t)] >= 0 ? destino[static_cast<std::size_t>(t)] : nenhum;
}

void CModelo::GerarPesoProprio() {
    if (Opcoes.AtualizarPesoProprio) Carregamentos.GerarPesoProprio(NomeEstadoPesoProprio);
}

void CModelo::LimparDiagramasCombinacoes(std::vector<std::unique_ptr<S_Diagrama>>& lista) {
    // The vector owns the sets through unique_ptr, so clearing it frees them; pointers into a set
    // are invalid from here on.
    lista.clear();
}

void CModelo::DefinirOperacao(const OperacaoHost& operacao) {
    // Each of these objects has its own Operacao, so a service assigned to the model's member
    // alone would not reach the lists.
    Operacao = operacao;
    Travamentos.Operacao = operacao;
    Geometria.Nos.Operacao = operacao;
    Geometria.Barras.Operacao = operacao;
    Geometria.Eixos.Operacao = operacao;
    Carregamentos.DefinirOperacao(operacao);
}

float CModelo::RazaoLigacao(int posicao) const {
    const CLigacao* l = Geometria.Ligacoes.Ligacao(posicao);
    if (!l) return -1.0f;
    float maior = 0.0f;
    for (const EST_hipotese& h : l->Registro.Hipoteses) {
        // The comparison is negated because any comparison with NaN is false; `h.Razao < 0` would
        // let NaN through.
        if (!(h.Razao >= 0.0f)) return -1.0f; // negative or not a number: not verified
        maior = std::max(maior, h.Razao);
    }
    return maior;
}

// ---- Member design -------------------------------------------------------------------

void CModelo::CarregarBibliotecaPerfis() {
    constexpr const char* nome = "Perfis\\bwPerfis.dll";
    // The pointer leads into the library's code, so it is cleared before the library is unloaded.
    // On either early return below it stays null instead of dangling.
    Geometria.Barras.OrientacaoPerfil = nullptr;
    ModuloPerfis.Liberar();
    // A program without the library runs without member design; only a library that is
    // there and cannot be loaded (damaged, wrong platform) is worth a box.
    const std::string caminho = plat::ResolverBiblioteca(nome);
    if (caminho.empty()) return;
    if (!ModuloPerfis.Carregar(nome)) {
        plat::Ui().MostrarMensagem("Não foi possível carregar o módulo:" + caminho);
        return;
    }
    Geometria.Barras.OrientacaoPerfil = reinterpret_cast<FuncaoBwOrientacao>(ModuloPerfis.Simbolo(NomeBwOrientacao));
}

const std::array<float, 4>* CModelo::SecaoAnalisada(const CLinha& barra) const {
    const auto s = SecoesAnalisadas.find(barra.Id);
    return s == SecoesAnalisadas.end() ? nullptr : &s->second;
}

void CModelo::GuardarSecoesAnalisadas() {
    // Built anew on each call, so bars deleted since the last analysis leave no entry.
    SecoesAnalisadas.clear();
    for (const CEntidade* e : Geometria.Barras) {
        const auto* b = static_cast<const CLinha*>(e);
        const S_DadosDimensionamento& d = *b->Dimensionamento;
        SecoesAnalisadas[b->Id] = {d.Area, d.Ix, d.Iy, d.Iz};
    }
}

bool CModelo::BarraDimensionada(const CLinha& barra) const {
    const S_DadosDimensionamento* d = barra.Dimensionamento.get();
    // A mask of zero means that no ratio was computed; a negative one is refused as well.
    if (!d || d->MascaraRazoes <= 0) return false;
    // A ratio the library could not compute is no ratio: the bar reads as not designed.
    const int n = std::min(4, std::popcount(static_cast<std::uint32_t>(d->MascaraRazoes & 0xFFFF)));
    // The ratios are packed: they fill Razoes from index 0 in the order of the set bits. A mask of
    // binary 1011 has three bits set, so indices 0 to 2 are tested.
    for (int k = 0; k < n; ++k)
        if (!std::isfinite(d->Razoes[k])) return false;
    // The largest ratio also takes in the force over resistance pairs, so an infinite quotient
    // there makes the bar read as not designed.
    return std::isfinite(MaiorRazaoDimensionamento(*d));
}

int RazoesNoLimitePerfis(const S_DadosDimensionamento& d) {
    int mascara = 0, k = 0;
    // `k` moves on at every set bit, whether or not its ratio matches, which keeps it in step with
    // the packed ratios. With mask binary 101 and the cap in Razoes[1], the answer is binary 100.
    for (int bit = 0; bit < 16 && k < 4; ++bit)
        if (d.MascaraRazoes & (1 << bit))
            if (d.Razoes[k++] == RazaoInstavelPerfis) mascara |= 1 << bit;
    return mascara;
}

float MaiorRazaoDimensionamento(const S_DadosDimensionamento& d) {
    float r = 0.0f;
    int k = 0;
    for (int bit = 0; bit < 16 && k < 4; ++bit)
        if (d.MascaraRazoes & (1 << bit)) {
            const float v = d.Razoes[k++];
            // NaN is taken over explicitly and then stays, because no later comparison with it is
            // true. The caller thus sees that a ratio is missing, not the largest of the others.
            if (std::fabs(v) > r || std::isnan(v)) r = std::isnan(v) ? v : std::fabs(v);
        }
    const float pares[6][2] = {{d.SolNMax, d.ResNMax}, {d.SolNMin, d.ResNMin}, {d.SolVy, d.ResVy},
                               {d.SolVz, d.ResVz},     {d.SolMy, d.ResMy},     {d.SolMz, d.ResMz}};
    // Signs are dropped, so a force of -50 against a resistance of 100 counts as 0.5. Skipping
    // tiny resistances avoids a division by zero where the record holds none.
    for (const auto& [sol, res] : pares)
        if (std::fabs(res) >= 0.00001f && std::fabs(sol / res) > r) r = std::fabs(sol / res);
    // NaN is tested on its own, since the comparison with 0.00001 would be false for it and turn
    // it into 0.
    return std::isnan(r) || std::fabs(r) >= 0.00001f ? r : 0.0f;
}
