#pragma once
// The geometry of the model: the six entity lists (nodes, bars, layers, alignment axes,
// connections, stored views), the structure-generation record and the node distances of the
// preferences, with the helpers that walk chains of bars.
#include <cstdint>
#include <vector>

#include "C_Eixo.h"
#include "C_Layer.h"
#include "C_ListaLigacoes.h"
#include "C_ListaLinhas.h"
#include "C_ListaPontos.h"
#include "C_ListaVistas.h"
#include "S_DadosGeracao.h"
#include "ServicosShell.h"

class CCarregamentos;

// The bars at each node, indexed by the node's Numero (the member-design manager keeps one
// for the consistency step and the combined members).
using AdjacenciaNos = std::vector<std::vector<CLinha*>>;
// Builds it from the bars and the node numbers as they stand: the caller renumbers first.
AdjacenciaNos MontarAdjacencia(const CListaLinhas& barras, const CListaPontos& nos);

class CGeometria {
public:
    // Creates the lists, links the bar and axis lists to the nodes and layers, and makes
    // sure that layer "0" exists.
    CGeometria();
    ~CGeometria();
    CGeometria(const CGeometria&) = delete;
    CGeometria& operator=(const CGeometria&) = delete;

    // Empties bars, nodes, axes, connections, stored views and layers (layer "0" comes back),
    // then the bar list's combined members.
    void Limpar();
    // Selection of every bar, node and axis.
    void DefinirSelecao(bool selecionado);
    // Drops the loose nodes, renumbers the nodes and recomputes the bounds, drops the
    // connections that lost their node or bars and renumbers them, then renumbers bars and
    // nodes.
    void Renumerar();
    // The bar list's pass over loose nodes, followed by what depends on it: the layers of
    // the axes count as in use too, and the concentrated loads on freed nodes go with them.
    void RemoverNosSoltos();

    // The bars that continue `barra` in a straight line: `anterior` at `no` (the bar's start
    // node when `no` is it, else its end node), `proximo` at the other end; each the Numero
    // of the first such bar in the adjacency of that node, -1 when none. Straight means
    // within the combined-member angle tolerance, asked of the host (its default without
    // one).
    void BuscarBarrasColineares(const AdjacenciaNos& adjacencia, const CLinha* barra, const CPonto* no,
                                int& anterior, int& proximo) const;
    // Orders bars as a chain: from the first bar that has exactly one end shared with
    // another bar of the list, by distance of the midpoints from that bar's midpoint. A
    // list without such a bar (a closed ring, unconnected bars) stays as it is.
    static void OrdenarCadeia(std::vector<CLinha*>& barras);
    // True when the list holds a bar with the same Numero.
    static bool ContemBarra(const std::vector<CLinha*>& barras, const CLinha* barra);
    // Consistency step of the analysis run: looks at every node where two or more bars meet
    // for a degree of freedom that all of them release there, and writes one line for each
    // such node through the writer when it is bound. Every node's Aux becomes 0. Answers
    // true: such a node does not stop the run.
    bool VerificarLiberacoesNos(const AdjacenciaNos& adjacencia, const EscritorMensagem& mensagem);

    // Combined-member angle tolerance in degrees, as the host answers it.
    double AnguloFolgaCombinadas() const;

    // Declared so that bars (and everything that points at bars) go before the nodes and
    // layers they point at.
    CListaLayer Layers;
    CListaPontos Nos;
    CListaLinhas Barras;
    CListaEixos Eixos;
    CListaLigacoes Ligacoes;
    CListaVistas Vistas;
    // Outside code's additions to the nodes and bars (declared after them: it ends its batch
    // while they still stand).
    CLoteExterno LoteExterno{Nos, Barras};

    S_DadosGeracao DadosGeracao;
    // The record's two lists (its pointer slots stay zero).
    std::vector<std::int32_t> ListaGeracao1;
    std::vector<std::int32_t> ListaGeracao2;

    float Reservado = 1.0f;
    float DistanciaMinimaEntreNos = 1.0f;
    float DistanciaMinimaEntre2Nos = 1.0f; // kept between 0 and 500 by the preferences
    static constexpr float DistanciaMinimaMaximaMm = 500.0f;

    // The model's loads, not owned; bound by the model so that freeing loose nodes also
    // drops the concentrated loads on them.
    CCarregamentos* Carregamentos = nullptr;
};
