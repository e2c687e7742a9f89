/*
 * Runs a structural analysis on a worker thread, from input files and host queries to result files
 * and reports. Execute calls AnaliseLinear, which fills Dados, loads and solves the system through
 * Solucao, then combines the load states through Combinacoes; when second-order copies exist and
 * are permitted, it goes on to AnaliseNaoLinear, which reuses those same three objects. The steps
 * depend on their order, as each reads what earlier ones left in Dados. Host calls and messages
 * pass through the interface thread, while termination is polled between steps. File access sits
 * behind Fonte and Destino, so a caller can supply its own.
 */
#include "tr_Calculos.h"

#include "frm_relatorio.h"
#include "tr_Banda.h"
#include "tr_Cargas.h"
#include "tr_NaoLinear.h"
#include "tr_Relatorio.h"

#include "OperacoesHost.h"
#include "S_OpcoesModelo.h"
#include "U_TiposBarra.h"
#include "U_unidades.h"

#include "Arquivos.h"
#include "Ini.h"
#include "Texto.h"

#include <QCoreApplication>
#include <QObject>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <stdexcept>

namespace segora {

// Process-wide, so shared by all TCalculos objects. AnaliseLinear clears it when the host gives no
// model record or the record has AnaliseSegundaOrdem at 0; the second-order pass runs only while
// it is exactly 1.
std::int32_t SegundaOrdemPermitida = 1;

// ---- input files ----

std::string FonteEntradaArquivos::Localizar(std::string_view extensao) const {
    const std::string exato = base_ + std::string(extensao);
    // The exact spelling wins without a folder scan, even if another file differs from it only in
    // letter case.
    if (plat::ArquivoExiste(exato)) return exato;
    // The two deliverables may spell an extension in different letter case.
    const std::string pasta = plat::ExtrairPasta(exato);
    const std::string nome = plat::ExtrairNomeArquivo(exato);
    std::error_code ec;
    // Given an error_code, the iterator's constructor yields an end iterator for a folder it
    // cannot open instead of throwing, so the loop is skipped and the exact name is returned. An
    // empty folder part means the current directory.
    for (const auto& e :
         std::filesystem::directory_iterator(plat::CaminhoNativo(pasta.empty() ? "." : pasta), ec)) {
        const std::string candidato = plat::ExtrairNomeArquivo(plat::CaminhoAnsi(e.path()));
        if (plat::IguaisSemCaixa(candidato, nome) && e.is_regular_file(ec)) return pasta + candidato;
    }
    // Nothing matched: the expected name goes back, so that Ler fails on it and answers nullopt,
    // and Copiar finds no file and does nothing.
    return exato;
}

// nullopt means the file could not be read; a file that was read but is empty gives an empty
// string instead.
std::optional<std::string> FonteEntradaArquivos::Ler(std::string_view extensao) {
    std::string conteudo;
    if (!plat::LerArquivoInteiro(Localizar(extensao), conteudo)) return std::nullopt;
    return conteudo;
}

// A missing source is skipped silently. The source is found in any letter case, but the copy takes
// the extension exactly as passed.
void FonteEntradaArquivos::Copiar(std::string_view extensao, std::string_view extensaoCopia) {
    const std::string origem = Localizar(extensao);
    if (plat::ArquivoExiste(origem)) plat::CopiarArquivo(origem, base_ + std::string(extensaoCopia));
}

// ---- result files ----

bool DestinoResultadosArquivos::Gravar(const std::string& nome, const std::string& conteudo) {
    return plat::GravarArquivoInteiro(base_ + nome, conteudo);
}

// Deletes from the base path's folder the files named base + known result extension + optional
// digits. Input files share the same base name, so an extension added to this list must not be one
// that an input uses.
void RemoverResultadosAnteriores(const std::string& caminhoBase) {
    using namespace ArquivosAnalise;
    std::vector<std::string> extensoes = {ExtEsforcos,
                                          ExtEsforcosDeformada,
                                          ExtReacoes,
                                          ext_resultados::SolicitacoesDimensionamento,
                                          ext_resultados::DeslocamentosHipotese,
                                          ext_resultados::EsforcosHipotese,
                                          ext_resultados::ReacoesHipotese,
                                          ext_resultados::EnvoltoriaDeslocamentos,
                                          ext_resultados::EnvoltoriaEsforcos,
                                          ext_resultados::ReacoesEstado,
                                          ext_resultados::ReacoesCombinacao,
                                          ".rvf",
                                          "2Ord.rvf",
                                          ".r2SolHip",
                                          ".r2RecHip",
                                          ".r2DeslHip"};
    for (const char* e : ExtDiagramas)
        extensoes.emplace_back(e);
    const std::string pasta = plat::ExtrairPasta(caminhoBase);
    const std::string raiz = plat::ExtrairNomeArquivo(caminhoBase);
    std::error_code ec;
    for (const auto& e :
         std::filesystem::directory_iterator(plat::CaminhoNativo(pasta.empty() ? "." : pasta), ec)) {
        if (!e.is_regular_file(ec)) continue;
        const std::string nome = plat::ExtrairNomeArquivo(plat::CaminhoAnsi(e.path()));
        // The length test comes first because a name no longer than the base has no extension left
        // to compare. With base "Ponte", "PONTE.rvf" passes and leaves ".rvf" as the rest.
        if (nome.size() <= raiz.size() || !plat::IguaisSemCaixa(nome.substr(0, raiz.size()), raiz)) continue;
        const std::string resto = nome.substr(raiz.size());
        for (const std::string& x : extensoes) {
            // The extension, in any letter case, then the combination's number or nothing.
            if (resto.size() < x.size() || !plat::IguaisSemCaixa(resto.substr(0, x.size()), x)) continue;
            // all_of is true on an empty range, so ".rvf" alone matches as well as ".rvf12", while
            // ".rvfx" does not match that entry. The scan goes on to the next extension when the
            // tail holds anything but digits.
            if (std::all_of(resto.begin() + static_cast<std::ptrdiff_t>(x.size()), resto.end(),
                            [](char c) { return c >= '0' && c <= '9'; })) {
                plat::ApagarArquivo(pasta + nome);
                break;
            }
        }
    }
}

// ---- helpers ----

std::string HoraAtual() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    // localtime_r fills the caller's own tm; plain localtime shares one static buffer, which
    // another thread could overwrite while this worker formats it.
    localtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%H:%M:%S", &tm);
    return buf;
}

std::string FormatoCasas(int casas) {
    // Three places give "0.###" and zero gives "0.". The clamp must precede the cast, since a
    // negative count turned into size_t would ask for an enormous string.
    return "0." + std::string(static_cast<std::size_t>(std::clamp(casas, 0, 16)), '#');
}

std::string NomeUnidade(std::int32_t codigo) {
    return UnidadeParaTexto(static_cast<std::int16_t>(codigo));
}

// ---- thread ----

TCalculos::TCalculos()
    : receptor_(std::make_unique<QObject>()), thread_([this] {
          Execute();
          // The callback is queued to receptor_, so it runs in the thread that object lives in and
          // not on this worker. Without a Qt application there is no event loop to deliver it, and
          // it is not called.
          if (aoTerminar_ && QCoreApplication::instance())
              QMetaObject::invokeMethod(
                  receptor_.get(), [this] { aoTerminar_(); }, Qt::QueuedConnection);
      }) {}

TCalculos::~TCalculos() {
    // The worker uses this object and posts to receptor_, so it must have ended before either goes
    // away. Destroying the receptor then drops a completion call still in the queue, which would
    // otherwise run on a dead object.
    if (iniciada_) thread_.Esperar();
    receptor_.reset();
}

void TCalculos::Iniciar() {
    // A second call while iniciada_ is set does nothing, so the worker is not started twice.
    if (iniciada_) return;
    iniciada_ = true;
    thread_.Iniciar();
}

void TCalculos::Esperar() {
    if (!iniciada_) return;
    thread_.Esperar();
    // The worker has ended, but its completion call may still be queued; this delivers it now, so
    // aoTerminar_ has run by the time the wait returns. Qt requires sendPostedEvents to be called
    // from the receiver's own thread.
    if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents(receptor_.get());
}

void TCalculos::Execute() {
    try {
        // The returned value is dropped: callers learn the outcome from Erro, SucessoLinear and
        // SucessoSegundaOrdem.
        AnaliseLinear();
    } catch (const std::exception& e) {
        // Reporting the error calls the owner's handler, which may throw in its turn; that second
        // exception is swallowed so that it cannot escape from the worker through this handler.
        try {
            MensagemCod(std::string("Erro durante a análise: ") + e.what(), MSG_ERRO);
        } catch (...) {
        }
    } catch (...) {
        try {
            MensagemCod("Erro inesperado durante a análise.", MSG_ERRO);
        } catch (...) {
        }
    }
    // A report the run did not finish is dropped with its unfinished file.
    if (Relatorio) Relatorio->Saida.Limpar();
}

void TCalculos::MensagemCod(const std::string& texto, std::int32_t codigo) {
    if (!OnMensagem) return;
    // The lambda holds texto by reference, so the call has to be finished before this method
    // returns.
    plat::ExecutarNaThreadInterface([&] { OnMensagem(texto, codigo); });
}

void TCalculos::HabilitarCancelar() {
    if (!HabilitarBotao) return;
    // The flag is read here on the worker, so the interface thread works from a local value and
    // not from a field the analysis may change.
    const bool estado = CancelarHabilitado;
    plat::ExecutarNaThreadInterface([&] { HabilitarBotao(estado); });
}

// Answers 0 when there is no host or its service is unbound, the same as a host that answers 0.
// Callers therefore preset their buffer and keep that value when nothing is written to it.
int TCalculos::Operacao(int indice, int codigo, void* buffer) {
    if (!PlugIn || !PlugIn->HostOperacao.Funcao) return 0;
    int r = 0;
    const auto par = PlugIn->HostOperacao;
    // r is written on the interface thread and read just below, which relies on this call
    // returning only after the lambda has run.
    plat::ExecutarNaThreadInterface([&] { r = par.Funcao(par.Contexto, indice, codigo, buffer); });
    return r;
}

void TCalculos::LerUnidades() {
    NomeUnidadeComprimento = PlugIn ? NomeUnidade(PlugIn->UnidadeComprimento) : std::string();
    NomeUnidadeForca = PlugIn ? NomeUnidade(PlugIn->UnidadeForca) : std::string();
}

void TCalculos::IniciarArquivoResumo() {
    // Touches no file: it only clears the success flags. The summary itself is updated later by
    // GravarResumoGeral, once the loads are known.
    SucessoLinear = SucessoSegundaOrdem = false;
}

void TCalculos::GravarResumoGeral() {
    const TCalculosDados& d = *Dados;
    // An existing summary is updated, not emptied: keys of states beyond the count stay.
    plat::ArquivoIni ini(ArquivoResumo());
    // The keys that follow are collected as one batch that TerminarLote closes; a write added to
    // this method belongs between the two calls.
    ini.IniciarLote();
    const auto num = [&](const char* chave, long v) { ini.GravarTexto("Geral", chave, std::to_string(v)); };
    num("nnv", NumNosAnalise);
    num("nn", d.nn);
    num("ne", d.ne);
    num("nbn", d.nbn);
    num("nve", d.nve);
    num("nec", d.nec);
    num("ndf", d.ndf);
    num("PorEsp", d.PorEsp);
    num("TreEsp", d.TreEsp);
    num("TemCabo", d.TemCabo);
    num("Grelha", d.Grelha);
    num("PilCon", d.PilCon);
    num("TrePla", 0);
    num("PorPla", 0);
    num("MulTip", d.MulTip);
    num("Terca", d.Terca);
    num("Tolvek", d.Tolvek);
    for (int i = 0; i < d.nec; ++i) {
        // The key suffix is the 0-based state, so the first state is "ncc_est0", whereas
        // LerCargasDistribuidas numbers states from 1.
        num(("ncc_est" + std::to_string(i)).c_str(), static_cast<long>(d.NumCargasConcentradas[i]));
        num(("ncd_est" + std::to_string(i)).c_str(), static_cast<long>(d.NumCargasDistribuidas[i]));
    }
    ini.GravarTexto("Geral", "for", NomeUnidadeForca);
    ini.GravarTexto("Geral", "com", NomeUnidadeComprimento);
    ini.TerminarLote();
}

void TCalculos::LerCombinacoesHost() {
    hipotesesHost_.clear();
    std::int32_t n = 0;
    // n stays 0 if the host does not answer, which leaves an empty list rather than an error.
    Operacao(0, OP_LEITURA | OP_NUM_COMBINACOES, &n);
    for (int i = 0; i < n; ++i) {
        void* registro = nullptr;
        // Only positions inside the list: any other would append a new combination.
        Operacao(i, OP_LEITURA | OP_COMBINACAO, &registro);
        if (!registro) continue;
        Hipotese h;
        h.LerRegistroHost(*static_cast<const S_Combinacao*>(registro));
        hipotesesHost_.push_back(std::move(h));
    }
    // Hipoteses now points at this object's own vector. Since AnaliseLinear asks the host only
    // when the pointer is null, a list given by the caller is never replaced from here.
    Hipoteses = &hipotesesHost_;
}

// False covers both a failure and a requested termination. The termination checks leave Erro
// alone, while failed input, invalid coordinates and a report that cannot be saved raise it, so
// Erro tells these apart.
bool TCalculos::AnaliseLinear() {
    const auto T = [this] { return thread_.TerminoSolicitado(); };
    const auto mensageiro = [this](const std::string& t, std::int32_t c) { MensagemCod(t, c); };
    // 1-3
    MensagemCod(">>>ANÁLISE LINEAR<<<", MSG_NEGRITO);
    CancelarHabilitado = false;
    HabilitarCancelar();
    SucessoLinear = SucessoSegundaOrdem = TemCopiasSegundaOrdem = Erro = false;
    CopiasDescartadas.clear();
    EmSegundaOrdem = false;
    PassoSolicitacoes = true;
    LerUnidades();

    // 4: thresholds in model units; the fixed switches.
    LimitesMotor lim;
    // Arguments run source force, source length, target force, target length, value. In a kN model
    // 0.01 kgf becomes about 0.000098 kN. The area limit below becomes 0.000001 m2 in a metre
    // model; LerDadosBarra treats a cable whose area is not above it as slack in second order.
    lim.ForcaNula = static_cast<float>(ConverterUnidades("kgf", "", NomeUnidadeForca, "", 0.01L));
    lim.AreaMinimaCabo =
        static_cast<double>(ConverterUnidades("", "cm2", "", NomeUnidadeComprimento + "2", 0.01L));
    RelatorioAtivo = true;
    ReordenarAtivo = true;
    ReacoesTodosGraus = false;
    LarguraColunaRelatorio = 85;

    // 5
    std::int32_t casas = CasasDecimais;
    // The caller's CasasDecimais survives when the host does not answer, because only a non-zero
    // reply replaces it.
    if (Operacao(0, OP_LEITURA | OP_CASAS_DECIMAIS, &casas)) CasasDecimais = casas;
    void* modelo = nullptr;
    Operacao(0, OP_LEITURA | OP_ENDERECO_MODELO, &modelo);
    // The model's address is that of its options record.
    Modelo = static_cast<S_OpcoesModelo*>(modelo);
    if (!Modelo || Modelo->AnaliseSegundaOrdem == 0) SegundaOrdemPermitida = 0;
    FormatoNumero = FormatoCasas(CasasDecimais);

    // 6: an earlier run's results must never pass for this one's.
    IniciarArquivoResumo();
    RemoverResultadosAnteriores(CaminhoBase);

    // 7
    Mensagem("Carregando os dados da estrutura: " + HoraAtual());
    // A source or destination set beforehand is kept; the file-based ones are only defaults built
    // on CaminhoBase.
    if (!Fonte) Fonte = std::make_unique<FonteEntradaArquivos>(CaminhoBase);
    if (!Destino) Destino = std::make_unique<DestinoResultadosArquivos>(CaminhoBase);
    Dados = std::make_unique<TCalculosDados>(*Fonte, mensageiro, T);
    // Must come before AlocarEstruturas and the use of nec: the state count is taken from what
    // this reads.
    if (!Dados->LerPri()) {
        Erro = true;
        return false;
    }

    // 8
    lim.Milimetro = static_cast<double>(ConverterUnidades("", "mm", "", NomeUnidadeComprimento, 1.0L));
    // One tenth of a millimetre, so 0.0001 in a metre model; MatrizRotacaoBarra halves it to
    // 0.00005 before handing it to EixosLocais.
    lim.ToleranciaEixo = static_cast<double>(ConverterUnidades("", "mm", "", NomeUnidadeComprimento, 0.1L));
    lim.InerciaMinima =
        static_cast<double>(ConverterUnidades("", "mm4", "", NomeUnidadeComprimento + "4", 1.0L));
    const int nec = Dados->nec;
    if (!Dados->AlocarEstruturas()) {
        Erro = true;
        return false;
    }

    // 9
    CancelarHabilitado = true;
    HabilitarCancelar();

    // 10: the readers look at the termination request before every file.
    Dados->Limites = lim;
    if (!Dados->LerEntrada()) {
        // The reader also returns false on termination, so its own flag decides whether this
        // counts as an error.
        Erro = Dados->Erro;
        return false;
    }

    // 11
    lim.MolaMinima =
        static_cast<double>(ConverterUnidades("kgf", "cm", NomeUnidadeForca, NomeUnidadeComprimento, 1e-5L));
    // The earlier assignment copied lim before MolaMinima was set, so the record is assigned
    // again. In a model in kN and m, 0.00001 kgf/cm comes to about 0.0000098 kN/m.
    Dados->Limites = lim;

    // 12: the combinations; the factors start as the driver gives them.
    Mensagem("Janela de seleção das Combinações: " + HoraAtual());
    if (!Hipoteses) LerCombinacoesHost();
    Combinacoes = std::make_unique<TCombinacoes>(*Dados, *Hipoteses, *Destino, mensageiro, T);
    for (int k = 0; k < nec; ++k) {
        if (T()) return false;
        Combinacoes->FatorGama[k] = 0.0f;
        Combinacoes->FatorPsi12[k] = 1.0f;
        Combinacoes->FatorPsi0[k] = 1.0f;
    }

    // 13
    if (T()) return false;
    Mensagem("Adicionando propriedades da estrutura ao relatório: " + HoraAtual());
    // Written to its file as it is built; where that file cannot be made, it is held and the
    // save says so.
    if (Relatorio) Relatorio->Saida.GravarEm(CaminhoBase + ".rvf");
    RelatorioEntrada();

    // 14
    if (T()) return false;
    Mensagem("Montando vetor de forças equivalentes: " + HoraAtual());
    MontarCargasNodais(*Dados);
    // The nodes of a truss model have no rotations: a moment there would be dropped unseen.
    if (const std::vector<int> nos = NosComMomentoSemRotacao(*Dados); !nos.empty()) {
        // At most 50 nodes are named and the rest are counted: 73 nodes give 50 messages and one
        // more that says 23.
        for (std::size_t i = 0; i < nos.size() && i < 50; ++i)
            MensagemCod("Estrutura de treliça: o nó " + std::to_string(nos[i]) +
                            " tem momento aplicado, mas os nós desta estrutura não têm rotações; a análise "
                            "não pode prosseguir.",
                        MSG_ERRO);
        if (nos.size() > 50)
            MensagemCod("Mais " + std::to_string(nos.size() - 50) + " nós com momento aplicado.", MSG_ERRO);
        Erro = true;
        return false;
    }

    // 15
    if (T()) return false;
    Mensagem("Montando vetor de engastamento perfeito: " + HoraAtual());
    GravarResumoGeral();
    for (int k = 1; k <= nec; ++k) {
        if (T()) return false;
        // Loads one state's distributed loads into Dados, where the assembly below finds them, so
        // reading and assembling must alternate state by state. Reading counts states from 1 and
        // assembly from 0, hence k and k - 1.
        if (!Dados->LerCargasDistribuidas(k)) {
            Erro = true;
            return false;
        }
        if (T()) return false;
        if (!MontarEngastamentoEstado(*Dados, k - 1, EfeitoTemperatura, EstadoTemperatura, mensageiro)) {
            Erro = true;
            return false;
        }
    }

    // 16
    if (T()) return false;
    Mensagem("Montando vetor de cargas da estrutura: " + HoraAtual());
    SomarEngastamento(*Dados);
    Renumerado = true;

    // 17-23
    Solucao = std::make_unique<TSolucaoLinear>(*Dados, mensageiro, T);
    // The sparse factor; the band answers where the factor cannot (mechanisms, instability).
    Solucao->Metodo = MetodoSolucao::Esparsa;
    TSolucaoLinear& solucao = *Solucao;
    // Runs one solver step between two termination checks. The && chain below stops at the first
    // false, so no step works on the output of one that failed; the node order is restored before
    // the bar forces are calculated. A step's failure becomes an error only if Dados->Erro says
    // so.
    const auto etapa = [&](const char* rotulo, bool (TSolucaoLinear::*passo)()) {
        if (T()) return false;
        Mensagem(rotulo + HoraAtual());
        if (!(solucao.*passo)()) {
            Erro = Dados->Erro;
            return false;
        }
        return !T();
    };
    if (!etapa("Reordenando nós: ", &TSolucaoLinear::ReordenarNos) || !solucao.ReordenarCargas() ||
        !etapa("Alocando espaço em memória: ", &TSolucaoLinear::AlocarMatrizBanda) ||
        !etapa("Gerando matriz de Rigidez: ", &TSolucaoLinear::MontarMatrizRigidez) ||
        !etapa("Aplicando condições de contorno: ", &TSolucaoLinear::AplicarContorno) ||
        !etapa("Solução do Sistema: ", &TSolucaoLinear::ResolverSistema) ||
        !etapa("Desfazendo reordenamento: ", &TSolucaoLinear::DesfazerReordenamento) ||
        !etapa("Calculando esforços: ", &TSolucaoLinear::CalcularEsforcos))
        return false;
    // A bar whose length could not be had (a coordinate that is not a number) spoils everything.
    if (Dados->Erro) {
        Erro = true;
        MensagemCod("Coordenadas inválidas nos dados da estrutura: a análise não pode prosseguir.", MSG_ERRO);
        return false;
    }

    // 24
    if (T()) return false;
    ZerarForcasNulas(*Dados);

    // 25
    if (T()) return false;
    if (!Combinacoes->Preparar()) {
        Erro = true;
        return false;
    }
    NumCombinacoesLineares = Combinacoes->NumCombinacoesLineares;
    // Entries beyond the linear ones are second-order copies, which the loop below skips by
    // GeradaSegundaOrdem: 7 entries with 4 linear combinations mean copies exist. The count is
    // valid only after Preparar.
    TemCopiasSegundaOrdem = static_cast<int>(Hipoteses->size()) > NumCombinacoesLineares;

    // 26
    if (Relatorio && RelatorioAtivo) NovoRelatorio().RelTituloResultados();

    // 27: each linear combination, its files and the envelope.
    Mensagem("Combinações e Envoltória: " + HoraAtual());
    const int combinacoes = static_cast<int>(Hipoteses->size());
    for (int i = 0; i < combinacoes; ++i) {
        if (T()) return false;
        const Hipotese& h = (*Hipoteses)[i];
        if (h.GeradaSegundaOrdem) continue;
        // The factors must be set before combining, and the report must be written before the next
        // turn, because it reads the combined results from Dados, which hold one combination at a
        // time.
        Combinacoes->AplicarFatoresCombinacao(i);
        Mensagem("Combinação " + std::to_string(i + 1) + ": " + HoraAtual());
        if (!Combinacoes->CombinarResultados(i)) return false;
        RelatorioCombinacao(i);
    }

    // 28
    if (T() || !Combinacoes->GravarSolicitacoesDimensionamento()) return false;

    // 29
    if (T()) return false;
    Mensagem("Adicionando dados da envoltória ao relatório: " + HoraAtual());
    if (!Combinacoes->GravarEnvoltorias() || T()) return false;
    RelatorioEnvoltoria();
    if (T() || !Combinacoes->GravarReacoesCombinacoes(combinacoes) || T()) return false;
    RelatorioReacoes();
    if (T()) return false;
    RelatorioVigasMistas();

    // 30-31: the report, when the run has its form, is saved only by a run that got here.
    if (T()) return false;
    Mensagem("Formatando relatório: " + HoraAtual());
    if (Relatorio) Relatorio->Formatar();
    Mensagem("Salvando relatório: " + HoraAtual());
    if (!SalvarRelatorio()) return false;

    // 32-33
    if (T()) return false;
    MensagemCod("Análise finalizada com sucesso: " + HoraAtual(), MSG_NEGRITO);
    // Set before the second-order pass, so that a failure there does not take back the linear
    // results already saved.
    SucessoLinear = true;

    // 33
    if (TemCopiasSegundaOrdem && SegundaOrdemPermitida == 1) AnaliseNaoLinear();
    // Speaks for the linear analysis alone; the second-order outcome is found in
    // SucessoSegundaOrdem and CopiasDescartadas.
    return true;
}

bool TCalculos::AnaliseNaoLinear() {
    const auto T = [this] { return thread_.TerminoSolicitado(); };
    // This pass works on the objects the linear run left behind, so it refuses to start without
    // them.
    if (T() || SegundaOrdemPermitida != 1 || !Dados || !Solucao || !Combinacoes || !Hipoteses) return false;
    CancelarHabilitado = false;
    HabilitarCancelar();
    EmSegundaOrdem = true;
    Mensagem(std::string(96, '-'));
    MensagemCod(">>>ANÁLISE NÃO LINEAR<<<", MSG_NEGRITO);
    if (Dados->ndf == 3) {
        Mensagem("!! Em estruturas formadas por elementos de treliça e cabos (sem elementos");
        Mensagem("de pórticos) a Análise será realizada em uma única iteração com propósito");
        Mensagem("de avaliar as solicitações nos elementos de cabo. !!: " + HoraAtual());
    }
    // 0 stands for no modulus factor: it results when the option is off, the model record is
    // absent or its factor is not positive, and the report then leaves out the modulus line.
    const float fator = AplicarFatorRigidez && Modelo && Modelo->FatorRigidez > 0 ? Modelo->FatorRigidez : 0.0f;
    const std::string relatorio2Ord = CaminhoBase + "2Ord.rvf";
    if (Relatorio) {
        // The same report object is started afresh for the second file, so the linear report must
        // already have been saved.
        Relatorio->IniciarRelatorio();
        Relatorio->Saida.GravarEm(relatorio2Ord);
        if (RelatorioAtivo) {
            Relatorio->Cabecalho();
            const char* chaves = Relatorio->SecoesRelatorio;
            // The section keys are characters, and positions 5 to 7 are read directly, so a
            // non-null string must have at least eight. The title is printed if one of those three
            // is '1'.
            if (chaves && (chaves[5] == '1' || chaves[6] == '1' || chaves[7] == '1')) {
                Relatorio->LinhaEmBranco();
                Relatorio->Quebra();
                Relatorio->LinhaEmBranco();
                Relatorio->LinhaEmBranco();
                Relatorio->Paragrafo("RESULTADOS ANÁLISE NÃO LINEAR", TX_TITULO, PR_ESQUERDA);
                Relatorio->LinhaEmBranco();
            }
            if (fator > 0)
                Relatorio->Paragrafo("Módulo de elasticidade utilizado: " + NovoRelatorio().FormatarNumero(fator) + "*E",
                                     TX_NORMAL, PR_ESQUERDA);
        }
    }
    CancelarHabilitado = true;
    HabilitarCancelar();

    OpcoesNaoLinear op;
    op.MaxCiclos = MaxCiclos;
    op.Tolerancia = ToleranciaConvergencia;
    op.FatorModulo = fator;
    op.EfeitoTemperatura = EfeitoTemperatura;
    op.EstadoTemperatura = EstadoTemperatura;
    TAnaliseNaoLinear nl(
        *Dados, *Solucao, *Combinacoes, *Hipoteses, op, [this](const std::string& t, std::int32_t c) { MensagemCod(t, c); },
        T);
    nl.AoTerminarPasso = [this](int p, bool solicitacoes, FimPasso fim) {
        // Records a copy whose step ended in none of the three accepted ways, by its 1-based
        // number. The search avoids duplicates when the same copy is announced again: position 3
        // failing twice leaves a single 4.
        if (fim != FimPasso::Convergiu && fim != FimPasso::Aceito && fim != FimPasso::SemDeslocamentos &&
            std::find(CopiasDescartadas.begin(), CopiasDescartadas.end(), p + 1) == CopiasDescartadas.end())
            CopiasDescartadas.push_back(p + 1);
        RelatorioNaoLinear(p, solicitacoes);
    };
    const bool ok = nl.Executar();
    // Cleared before the return below, so the flag does not stay set after a failed or terminated
    // pass.
    EmSegundaOrdem = false;
    if (!ok || T()) return false;
    Mensagem("Salvando relatório: " + HoraAtual());
    if (Relatorio && !Relatorio->Saida.Salvar(relatorio2Ord)) {
        MensagemCod("Não foi possível gravar o relatório " + relatorio2Ord + ".", MSG_ERRO);
        return false;
    }
    Mensagem(std::string(96, '-'));
    // The copies have their results, the discarded ones zero: the host keeps them all and is
    // told which were discarded, so that no failure passes for a result.
    SucessoSegundaOrdem = true;
    // Here the method returns false although SucessoSegundaOrdem is already true: the files are
    // complete, but some combinations in them were discarded.
    if (!nl.TodosValidos) {
        MensagemCod("Análise finalizada: combinações com resultados descartados.", MSG_ERRO);
        return false;
    }
    MensagemCod("Análise finalizada", MSG_NEGRITO);
    return true;
}

TRelatorioAnalise TCalculos::NovoRelatorio() {
    // Dereferences Relatorio, Dados and Fonte, so callers check the report and data first. The
    // settings are assigned at this moment, so a fresh object is made for each use; its load
    // reader captures this and must not outlive it.
    TRelatorioAnalise r(*Relatorio, *Dados, *Fonte);
    r.NomeUnidadeForca = NomeUnidadeForca;
    r.NomeUnidadeComprimento = NomeUnidadeComprimento;
    r.FormatoNumero = FormatoNumero;
    r.LarguraColuna = LarguraColunaRelatorio;
    r.NumNosAnalise = NumNosAnalise;
    r.EstadoTemperatura = EstadoTemperatura;
    // The chapter on bar loads reads each state's loads as the engine reads them.
    r.CargasDistribuidas = [this](int estado) -> std::optional<std::vector<CargaDistribuidaRelatorio>> {
        // Reading a state overwrites Dados->CargasDistribuidas, so the loads held there afterwards
        // are those of the last state reported. The assembly in AnaliseLinear reads each state
        // anew and does not depend on them.
        if (!Dados->LerCargasDistribuidas(estado)) return std::nullopt;
        std::vector<CargaDistribuidaRelatorio> v;
        v.reserve(Dados->CargasDistribuidas.size());
        for (const S_CargaDistribuida& c : Dados->CargasDistribuidas)
            v.push_back({static_cast<int>(c.Barra), static_cast<int>(c.Tipo), c.QInicial, c.QFinal,
                         static_cast<int>(c.Eixo)});
        return v;
    };
    return r;
}

std::vector<S_Combinacao> TCalculos::RegistrosCombinacoes() const {
    std::vector<S_Combinacao> r;
    // A null list gives an empty result, since the condition tests the pointer before its size.
    for (int i = 0; Hipoteses && i < static_cast<int>(Hipoteses->size()); ++i)
        r.push_back(RegistroCombinacao(i));
    return r;
}

S_Combinacao TCalculos::RegistroCombinacao(int posicao) const {
    S_Combinacao c;
    // The record gets its initial values first, then the hypothesis writes over them. posicao is
    // not checked and must lie inside the list.
    InicializarCombinacao(c);
    (*Hipoteses)[static_cast<std::size_t>(posicao)].GravarRegistroHost(c);
    return c;
}

ResultadosCombinacao TCalculos::ResultadosCombinados() const {
    // What the combination step just combined and wrote to the combination's files (in a
    // second-order pass, its single column with all factors 1).
    ResultadosCombinacao r;
    r.Deslocamentos = Dados->DeslocamentosCombinacao;
    r.Esforcos = Dados->EsforcosCombinacao;
    r.Reacoes = Dados->ReacoesCombinacao;
    return r;
}

void TCalculos::RelatorioCombinacao(int posicao) {
    // Without a report the call does nothing, so the combination loop need not test for one.
    if (!Relatorio || !RelatorioAtivo || !Dados || !Hipoteses) return;
    NovoRelatorio().RelResultadosCombinacao(RegistroCombinacao(posicao), posicao, ResultadosCombinados());
}

void TCalculos::RelatorioNaoLinear(int posicao, bool solicitacoes) {
    if (!Relatorio || !RelatorioAtivo || !Dados || !Hipoteses || !Destino) return;
    NovoRelatorio().RelCombinacaoNaoLinear(RegistroCombinacao(posicao), posicao, solicitacoes, ResultadosCombinados(),
                                           *Destino);
}

void TCalculos::RelatorioEnvoltoria() {
    if (!Relatorio || !RelatorioAtivo || !Dados) return;
    EnvoltoriaRelatorio e;
    // Element 0 holds the maxima and element 1 the minima. With any other size the envelope was
    // not built, and the report's fields keep their initial state.
    if (Dados->EnvoltoriaDeslocamentos.size() == 2) {
        e.DeslocamentosMax = Dados->EnvoltoriaDeslocamentos[0];
        e.DeslocamentosMin = Dados->EnvoltoriaDeslocamentos[1];
    }
    if (Dados->EnvoltoriaEsforcos.size() == 2) {
        e.EsforcosMax = Dados->EnvoltoriaEsforcos[0];
        e.EsforcosMin = Dados->EnvoltoriaEsforcos[1];
    }
    e.ReacoesEstados = Dados->Reacoes;
    NovoRelatorio().RelEnvoltoria(e);
}

void TCalculos::RelatorioReacoes() {
    if (!Relatorio || !RelatorioAtivo || !Dados || !Combinacoes) return;
    NovoRelatorio().RelReacoes(RegistrosCombinacoes(), Combinacoes->ReacoesPorCombinacao);
}

void TCalculos::RelatorioVigasMistas() {
    if (!Relatorio || !RelatorioAtivo || !Dados) return;
    // The report reaches the host only through these four functions, each of which goes through
    // Operacao and so runs on the interface thread.
    ConsultaVigasMistas host;
    host.Quantidade = [this] {
        std::int32_t n = 0;
        return Operacao(0, OP_LEITURA | OP_NUM_VIGAS_MISTAS, &n) ? static_cast<int>(n) : 0;
    };
    host.Registro = [this](int posicao) -> const S_DadosVigaMista* {
        // Stays null when the host has no record at that position, and the null is passed on to
        // the report.
        void* registro = nullptr;
        Operacao(posicao, OP_LEITURA | OP_VIGA_MISTA, &registro);
        return static_cast<const S_DadosVigaMista*>(registro);
    };
    host.Calcular = [this](std::int32_t id) { Operacao(id, OP_CALCULAR_VIGA_MISTA, nullptr); };
    host.IdBarra = [this](int barra) {
        // Preset to -1, the answer for a bar when the host gives no reply.
        std::int32_t id = -1;
        return Operacao(barra, OP_LEITURA | OP_VIGA_MISTA_BARRA, &id) ? id : -1;
    };
    NovoRelatorio().RelVigasMistas(host);
}

void TCalculos::RelatorioEntrada() {
    if (!Relatorio || !Dados) return;
    Relatorio->Cabecalho();
    TRelatorioAnalise r = NovoRelatorio();
    // Termination is polled between chapters. The early return carries no result, so AnaliseLinear
    // polls again right after the call.
    const auto T = [this] { return thread_.TerminoSolicitado(); };
    r.RelCaracteristicas();
    if (T()) return;
    r.RelVinculacao();
    if (T()) return;
    r.RelAcoesBarras();
    if (T()) return;
    r.RelAcoesNodais();
}

bool TCalculos::SalvarRelatorio() {
    // A run without a report counts as saved, so AnaliseLinear goes on to its success message.
    if (!Relatorio) return true;
    const std::string arquivo = CaminhoBase + ".rvf";
    if (!Relatorio->Saida.Salvar(arquivo)) {
        MensagemCod("Não foi possível gravar o relatório " + arquivo + ".", MSG_ERRO);
        Erro = true;
        return false;
    }
    return true;
}

} // namespace segora
