#pragma once
// The calculation thread of one analysis run: the linear driver's fixed step sequence over
// the engine tables. Calls into the host and the progress window go through the worker's
// synchronised calls, so they run on the user-interface thread.
#include "Hipotese.h"
#include "S_PlugInModule.h"
#include "tr_Banda.h"
#include "tr_CalculosDados.h"
#include "tr_Combinacoes.h"
#include "tr_Relatorio.h"

#include "Thread.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QObject;
struct S_OpcoesModelo;

namespace segora {

class TFrel;

// Room for the base path (the host writes at most TamanhoCaminhoHost bytes).
constexpr std::size_t TamanhoCaminhoBase = 5000;

// The process-wide second-order switch: 1 at the start of every run, narrowed by the driver.
extern std::int32_t SegundaOrdemPermitida;

// The input set's files on disk, found without regard to letter case.
class FonteEntradaArquivos : public FonteEntrada {
public:
    explicit FonteEntradaArquivos(std::string caminhoBase) : base_(std::move(caminhoBase)) {}
    std::optional<std::string> Ler(std::string_view extensao) override;
    void Copiar(std::string_view extensao, std::string_view extensaoCopia) override;
    // stem + extension, or the name in the folder that differs only in letter case.
    std::string Localizar(std::string_view extensao) const;

private:
    std::string base_;
};

// The result files on disk: stem + name, each written whole or not at all.
class DestinoResultadosArquivos : public DestinoResultados {
public:
    explicit DestinoResultadosArquivos(std::string caminhoBase) : base_(std::move(caminhoBase)) {}
    bool Gravar(const std::string& nome, const std::string& conteudo) override;

private:
    std::string base_;
};

// Removes the result files an earlier run left beside the input set (stem + a result
// extension + the combination number), so that no reader ever takes them for this run's.
void RemoverResultadosAnteriores(const std::string& caminhoBase);

// Time of day as text, as the run's messages show it.
std::string HoraAtual();
// "0." and one "#" per decimal place.
std::string FormatoCasas(int casas);

class TCalculos {
public:
    using Sink = std::function<void(const std::string&, std::int32_t)>;
    TCalculos();
    ~TCalculos(); // waits for a running thread (events flowing)

    // Control fields given by the run driver.
    std::string CaminhoBase;
    S_PlugInModule* PlugIn = nullptr;
    Sink OnMensagem;                          // the window's message sink (user-interface thread)
    std::function<void(bool)> HabilitarBotao; // the "Cancelar" button's enabled state
    bool SucessoLinear = false, SucessoSegundaOrdem = false, TemCopiasSegundaOrdem = false;
    std::vector<int> CopiasDescartadas; // positions + 1 of the copies with a discarded pass
    bool EfeitoTemperatura = false;
    std::int32_t EstadoTemperatura = 0;
    std::int32_t MaxCiclos = 10;
    double ToleranciaConvergencia = 0.01;
    bool AplicarFatorRigidez = false;
    std::int32_t NumNosAnalise = 0;
    std::int32_t NumCombinacoesLineares = 0;

    char SecoesRelatorio[51] = {};
    char CabecalhoCliente[100] = {}, CabecalhoObra[100] = {}, CabecalhoTrabalho[100] = {},
         CabecalhoResponsavel[100] = {};
    // The report form and its document; none: the run writes no report.
    TFrel* Relatorio = nullptr;
    // The combinations, originals then "_NL" copies; owned by the options dialog. Without it
    // the driver reads the host's own.
    const std::vector<Hipotese>* Hipoteses = nullptr;

    // Set by the driver.
    std::string NomeUnidadeForca, NomeUnidadeComprimento;
    S_OpcoesModelo* Modelo = nullptr;
    std::int32_t CasasDecimais = 1;
    std::string FormatoNumero = "0.#";
    bool Erro = false, Renumerado = false, CancelarHabilitado = false;
    bool RelatorioAtivo = true, ReordenarAtivo = true, ReacoesTodosGraus = false;
    int LarguraColunaRelatorio = 85;
    bool EmSegundaOrdem = false, PassoSolicitacoes = true;

    std::unique_ptr<FonteEntrada> Fonte; // input files; the driver makes one from CaminhoBase when none
    std::unique_ptr<TCalculosDados> Dados;
    std::unique_ptr<DestinoResultados>
        Destino; // result files; the driver makes one from CaminhoBase when none
    std::unique_ptr<TCombinacoes> Combinacoes; // factors, combined results and envelope
    std::unique_ptr<TSolucaoLinear> Solucao;   // renumbering and band, kept for the second order

    // The end event runs on the user-interface thread once the thread has ended, however it
    // ended; it is dropped when this object goes first.
    void AoTerminar(std::function<void()> evento) { aoTerminar_ = std::move(evento); }
    void Iniciar();
    void PedirTermino() { thread_.SolicitarTermino(); }
    bool Terminou() const { return thread_.Terminado(); }
    bool Iniciada() const { return iniciada_; }
    // Keeps events flowing until the thread has ended, and delivers the end event.
    void Esperar();
    bool TerminoPedido() const { return thread_.TerminoSolicitado(); }

    // Messages towards the progress window (codes of CodigoMensagem).
    void Mensagem(const std::string& texto) { MensagemCod(texto, MSG_NORMAL); }
    void MensagemCod(const std::string& texto, std::int32_t codigo);
    void HabilitarCancelar();
    // The host's operation service, run on the user-interface thread; 0 when unbound.
    int Operacao(int indice, int codigo, void* buffer);

    void LerUnidades();
    bool AnaliseLinear();
    // The second-order analysis of the generated copies, after a successful linear one; saves
    // its report under the base path + "2Ord.rvf". Sets SucessoSegundaOrdem once every copy
    // has its results; a copy with a pass that did not converge (results discarded, zero) goes
    // into CopiasDescartadas and the answer is then false.
    bool AnaliseNaoLinear();
    // The report header and the chapters on the input data.
    void RelatorioEntrada();
    // The results chapters: one combination's (its combined tables), the envelope with the
    // states' reactions, and the reactions of every combination.
    void RelatorioCombinacao(int posicao);
    void RelatorioEnvoltoria();
    void RelatorioReacoes();
    // The composite beams' chapter, from the host's records.
    void RelatorioVigasMistas();
    // The second-order chapter of one pass of the copy at that position.
    void RelatorioNaoLinear(int posicao, bool solicitacoes);
    // The report in the native format under the base path + ".rvf", then emptied; a failure is
    // shown and stops the run.
    bool SalvarRelatorio();

private:
    // A section writer over this run's tables and report settings.
    TRelatorioAnalise NovoRelatorio();
    std::vector<S_Combinacao> RegistrosCombinacoes() const;
    S_Combinacao RegistroCombinacao(int posicao) const;
    ResultadosCombinacao ResultadosCombinados() const;
    void Execute();
    void IniciarArquivoResumo();
    void GravarResumoGeral();
    // The host's combinations, in its order, when no list was handed over.
    void LerCombinacoesHost();
    std::string ArquivoResumo() const { return CaminhoBase + ".rpri"; }

    std::vector<Hipotese> hipotesesHost_;
    std::function<void()> aoTerminar_;
    std::unique_ptr<QObject> receptor_; // lives on the user-interface thread
    bool iniciada_ = false;
    plat::ThreadTrabalho thread_;
};

// Name of a unit code (16 bits), empty for any other.
std::string NomeUnidade(std::int32_t codigo);

} // namespace segora
