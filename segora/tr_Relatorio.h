#pragma once
// The sections of the calculation report: the structure, its supports and loads, and the
// results of the combinations, written through the report builder from the engine tables.
// A section whose data are missing writes nothing rather than stale values.
#include "S_Combinacao.h"
#include "S_DadosVigaMista.h"
#include "tr_Combinacoes.h"
#include "frm_relatorio.h"
#include "tr_CalculosDados.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace segora {

// One distributed load as the engine reads it: load type 1-7 and axis 1-8.
struct CargaDistribuidaRelatorio {
    int Barra = 0; // from 1
    int Tipo = 0;
    float Qi = 0, Qf = 0;
    int Eixo = 0;
};

// Results of one combination, laid out like the result files.
struct ResultadosCombinacao {
    std::vector<float> Deslocamentos; // ndf per node, global axes
    std::vector<float> Esforcos;      // 2 ndf per bar: start, then end; local axes
    std::vector<float> Reacoes;       // ndf per node, global axes
};

struct EnvoltoriaRelatorio {
    std::vector<float> DeslocamentosMax, DeslocamentosMin; // ndf per node
    std::vector<float> EsforcosMax, EsforcosMin;           // 2 ndf per bar
    Matriz<float> ReacoesEstados;                          // ndf per node rows, one column per state
};

// Reads the end forces and the reactions of the combination at that position from the result
// files the analysis writes; a missing or short file leaves its table empty.
ResultadosCombinacao LerResultadosArquivos(FonteEntrada& fonte, int posicao, int ndf, int nn, int ne);

// What the composite-beam chapter asks the host: the number of beams, the record at a
// position, the recomputing of a beam's design values (by its id) and the beam id of a bar.
struct ConsultaVigasMistas {
    std::function<int()> Quantidade;
    std::function<const S_DadosVigaMista*(int posicao)> Registro;
    std::function<void(std::int32_t id)> Calcular;
    std::function<std::int32_t(int barra)> IdBarra;
};

class TRelatorioAnalise {
public:
    TRelatorioAnalise(TFrel& rel, const TCalculosDados& dados, FonteEntrada& fonte);

    std::string NomeUnidadeForca, NomeUnidadeComprimento;
    std::string FormatoNumero = "0.#";
    int LarguraColuna = 85;
    int NumNosAnalise = 0; // nnv
    int EstadoTemperatura = 0; // 0-based state of the temperature effect
    // The distributed loads of a state (1-based), as the engine reads them; nothing when they
    // cannot be had.
    std::function<std::optional<std::vector<CargaDistribuidaRelatorio>>(int)> CargasDistribuidas;

    std::string FormatarNumero(double v) const;
    static std::string FormatarInteiro(std::int32_t v) { return std::to_string(v); }

    void RelCaracteristicas();
    void RelVinculacao();
    void RelAcoesBarras();
    void RelAcoesNodais();
    void RelTituloResultados();
    void RelResultadosCombinacao(const S_Combinacao& c, int posicao, const ResultadosCombinacao& r);
    void RelEnvoltoria(const EnvoltoriaRelatorio& e);
    // The reactions of each combination that is not a generated copy; one column per combination.
    void RelReacoes(const std::vector<S_Combinacao>& combinacoes, const Matriz<float>& reacoesPorCombinacao);
    // The chapter "VIGAS MISTAS": each composite beam's design values, recomputed by the host
    // from the linear results, and the bars that make it up. Only with its switch and a beam.
    void RelVigasMistas(const ConsultaVigasMistas& host);
    // The second-order chapter of one pass of the copy at that position: end forces and
    // reactions (forces pass) or displacements, each table with its ".r2" file, which is
    // skipped when it cannot be written.
    void RelCombinacaoNaoLinear(const S_Combinacao& c, int posicao, bool solicitacoes, const ResultadosCombinacao& r,
                                DestinoResultados& destino);

private:
    char Chave(int posicao) const;
    bool Ligada(int posicao) const { return Chave(posicao) == '1'; }
    bool Desligada(int posicao) const { return Chave(posicao) == '0'; }
    int W(double fator) const { return static_cast<int>(fator * LarguraColuna); }
    std::string FL() const { return NomeUnidadeForca + "-" + NomeUnidadeComprimento; }
    std::vector<std::string> NomesEstados() const;
    static std::string NomeEstado(const std::vector<std::string>& nomes, int i);
    // States of a combination as the factor list walks them.
    std::vector<int> EstadosListados(const S_Combinacao& c, const std::vector<std::string>& nomes) const;

    void TituloCapitulo(const std::string& texto);
    void TituloSecao(const std::string& texto);
    void LinhaUnidades(const std::string& unidade);
    void Tabela(const std::vector<std::string>& cabecalhos, int largura0, int largura);
    void Linha(const std::vector<std::string>& celulas);
    void RegraVazia(const char* mensagem);
    std::vector<std::string> CabecalhosGraus(const char* c0, const char* const (&nomes)[6]) const;
    void LegendaTipos();
    // Support lookup of a node: its reaction of DOF k or 0.
    bool TemApoio(int no) const;
    float ReacaoApoiada(int no, int k, float valor) const;
    void TabelaReacoes(const std::function<float(int, int)>& reacao);
    // The legend and the end-force table of a combination (rigid diaphragms left out), each
    // value also handed to `aoValor`; answers the lines written (the table is left open).
    int TabelaEsforcosCombinacao(const std::vector<float>& esforcos, const std::function<void(float)>& aoValor);

    TFrel& rel_;
    const TCalculosDados& d_;
    FonteEntrada& fonte_;
};

} // namespace segora
