/*
 * Builds a small structure in memory and solves it, so a test can compare the engine's results
 * with closed forms without input files. Nodes, bars, supports and springs are appended to the
 * tables in `dados`, then `Preparar` sizes the arrays that depend on their counts, and only after
 * that can nodal loads be set. `Resolver` runs the linear solution on those same tables, which the
 * query methods then read. Messages from the tables and from the solver end up in one list.
 */
#pragma once
// A structure put straight into the engine tables, as the readers would leave them: nodes,
// bars with one section, supports, settlements, springs and nodal loads.
#include "tr_Banda.h"
#include "tr_CalculosDados.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace segora_teste {

class FonteVazia : public segora::FonteEntrada {
public:
    std::optional<std::string> Ler(std::string_view) override { return std::nullopt; }
    void Copiar(std::string_view, std::string_view) override {}
};

struct Secao {
    float A = 20, E = 20000, Ix = 50, Iy = 300, Iz = 800, G = 8000, Giro = 0;
};

class EstruturaTeste {
public:
    // The message callback captures `this`, so a copied or moved object would still report into
    // the original one.
    explicit EstruturaTeste(int ndf = 6, int nec = 1)
        : dados(
              fonte,
              [this](const std::string& t, std::int32_t c) {
                  mensagens.push_back({t, c});
              },
              nullptr) {
        dados.ndf = ndf;
        dados.GrausBarra = 2 * ndf;
        dados.nec = nec;
        dados.Coordenadas.assign(3, {});
    }
    int No(double x, double y, double z) {
        dados.Coordenadas[0].push_back(x);
        dados.Coordenadas[1].push_back(y);
        dados.Coordenadas[2].push_back(z);
        return dados.nn++;
    }
    // Nodes 0-based; type 4 (space frame) unless given.
    int Barra(int i, int j, Secao s = {}, int tipo = 4, int liberacoes = 0, float ri = 0, float rj = 0) {
        // The bar tables run in parallel, so each needs one entry per bar. Node numbers are stored
        // 1-based, while the returned bar index is 0-based.
        dados.Conectividades.push_back({float(i + 1), float(j + 1)});
        dados.TiposBarra.push_back(float(tipo));
        dados.Propriedades.push_back({s.A, s.E, s.Ix, s.Iy, s.Iz, s.G, s.Giro});
        dados.AnguloGiro.push_back(s.Giro);
        dados.RigidezRotacional.push_back({ri, rj});
        dados.Descontinuidades.push_back(liberacoes);
        dados.Temperatura.push_back({0.0f, 0.0f});
        return dados.ne++;
    }
    // Restraint codes per component (1 fixed); settlements per component.
    void Apoio(int no, std::vector<float> codigos, std::vector<float> cedimentos = {}) {
        // Short lists are padded with zeros, so `{0, 1}` with six components fixes only the second
        // one, without settlement.
        codigos.resize(dados.ndf, 0.0f);
        cedimentos.resize(dados.ndf, 0.0f);
        std::vector<float> linha{float(no + 1)};
        linha.insert(linha.end(), codigos.begin(), codigos.end());
        dados.Apoios.push_back(linha);
        dados.Cedimentos.push_back(cedimentos);
        ++dados.nbn;
    }
    void Engaste(int no) { Apoio(no, std::vector<float>(dados.ndf, 1.0f)); }
    void Mola(int no, std::vector<float> constantes) {
        // Missing constants become 1, which the solution counts as no spring. The row keeps the
        // node 0-based, unlike a support row.
        constantes.resize(dados.ndf, 1.0f);
        std::vector<float> linha{float(no)};
        linha.insert(linha.end(), constantes.begin(), constantes.end());
        dados.ApoiosElasticos.push_back(linha);
        ++dados.nve;
    }
    // Sizes the load, result and end-force tables; call after the nodes and bars.
    void Preparar() {
        // One row per node and component, one column per state: 2 nodes with 6 components give 12
        // rows. The assignments reset the tables, so loads set earlier would be lost.
        dados.NumEquacoes = dados.nn * dados.ndf;
        dados.Cargas.assign(dados.NumEquacoes, std::vector<double>(dados.nec, 0.0));
        dados.Engastamento = dados.Cargas;
        dados.Reacoes.assign(dados.NumEquacoes, std::vector<float>(dados.nec, 0.0f));
        dados.EsforcosBarras.assign(dados.ne * dados.GrausBarra, std::vector<float>(dados.nec, 0.0f));
    }
    // A distributed load as the engine holds it (type 1..7, axis code 1..8), bar 0-based.
    void CargaDistribuida(int barra, int tipo, int eixo, float qi, float qf = 0) {
        segora::S_CargaDistribuida c;
        c.Barra = float(barra + 1);
        c.Tipo = float(tipo);
        c.Eixo = float(eixo);
        c.QInicial = qi;
        c.QFinal = qf;
        dados.CargasDistribuidas.push_back(c);
    }
    // The nodal loads of `Carga` as the readers leave them: one concentrated-load record per
    // node and state, which the second-order cycles read back.
    void RegistrarCargasNodais() {
        // Each node takes seven rows, its 1-based number and then up to six components: component
        // 2 of node 1 goes to row 7 + 1 + 2 = 10. Call it before solving, while `Cargas` still
        // holds loads.
        dados.MaxCargasConcentradas = dados.nn;
        dados.NumCargasConcentradas.assign(dados.nec, static_cast<float>(dados.nn));
        dados.NumCargasDistribuidas.assign(dados.nec, 0.0f);
        dados.CargasConcentradas.assign(7 * dados.nn, std::vector<float>(dados.nec, 0.0f));
        for (int n = 0; n < dados.nn; ++n)
            for (int s = 0; s < dados.nec; ++s) {
                dados.CargasConcentradas[7 * n][s] = static_cast<float>(n + 1);
                for (int c = 0; c < dados.ndf; ++c)
                    dados.CargasConcentradas[7 * n + 1 + c][s] = static_cast<float>(Carga(n, c, s));
            }
    }
    double& Carga(int no, int componente, int estado = 0) {
        return dados.Cargas[no * dados.ndf + componente][estado];
    }
    // The solution overwrites the loads with displacements in the same table, so a test that needs
    // the loads afterwards must copy them first.
    double Deslocamento(int no, int componente, int estado = 0) const {
        return dados.Cargas[no * dados.ndf + componente][estado];
    }
    float Reacao(int no, int componente, int estado = 0) const {
        return dados.Reacoes[no * dados.ndf + componente][estado];
    }
    // The second end's rows start at `ndf`: with six components, bar 1 and `linha` 11 give row 12
    // + 11 = 23.
    float Esforco(int barra, int linha, int estado = 0) const {
        return dados.EsforcosBarras[barra * dados.GrausBarra + linha][estado];
    }
    bool TemMensagem(const std::string& trecho, std::int32_t codigo) const {
        for (const auto& [t, c] : mensagens)
            if (c == codigo && t.find(trecho) != std::string::npos) return true;
        return false;
    }
    int ContarMensagens(std::int32_t codigo) const {
        int n = 0;
        for (const auto& m : mensagens)
            n += m.second == codigo;
        return n;
    }

    // Declared before `dados` because members are built in this order and `dados` receives it in
    // its constructor.
    FonteVazia fonte;
    std::vector<std::pair<std::string, std::int32_t>> mensagens;
    segora::TCalculosDados dados;
};

// The linear solution of the structure, its messages kept.
inline bool Resolver(EstruturaTeste& e) {
    segora::TSolucaoLinear s(
        e.dados, [&e](const std::string& t, std::int32_t c) { e.mensagens.push_back({t, c}); }, nullptr);
    return s.Executar();
}

} // namespace segora_teste
