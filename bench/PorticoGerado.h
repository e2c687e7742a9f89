#pragma once
// The large regular space frame of the benches, built in a view's model: nx x ny columns 5 m
// apart, nz node levels 3 m apart (the ground level fixed, the beams on the levels above it),
// a gravity load on every beam and a lateral load at every node of one face, in two load
// states and two combinations. 20 x 20 x 12 gives 4,800 nodes and 12,760 bars.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "ModeloExemplo.h"

// The examples' units and the benches' two load states: the permanent one and the wind along
// `vento` ("Vento X"); answers the loads.
inline CCarregamentos& EstadosDosExemplos(CGfx3D& v, const char* vento) {
    UnidadesDosExemplos();
    CCarregamentos& c = v.Modelo->Carregamentos;
    c.RenomearEstado(0, "Permanente");
    c.AdicionarEstado(vento);
    return c;
}

inline void GerarPortico(CGfx3D& v, int nx, int ny, int nz) {
    CCarregamentos& c = EstadosDosExemplos(v, "Vento X");
    CModelo& m = *v.Modelo;
    CGeometria& g = m.Geometria;

    constexpr float Vao = 5.0f, Pe = 3.0f;
    // Built as an import builds: nodes found by cells, bars numbered as they come, and each
    // beam's load added knowing the new bar has none yet.
    std::optional<CLoteGeometria> lote(std::in_place, g.Nos, g.Barras);
    const std::vector<CCDistribuida*> semCargas;
    for (int k = 1; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const float x = Vao * i, y = Vao * j, z = Pe * k;
                CLinha* pilar = BarraW310(g, x, y, z - Pe, x, y, z);
                if (k == 1)
                    for (int r = 0; r < 6; ++r)
                        pilar->NoInicial->Restricoes[r] = 1;
                if (i == 0) {
                    auto* vento = new CCConcentrada(pilar->NoFinal);
                    vento->Estado = 1;
                    vento->F[0] = 5.0f;
                    c.Concentradas.Add(vento);
                }
                if (i + 1 < nx)
                    c.Distribuidas.AdicionarForca(-10.0, -10.0, EIXO_GRAVIDADE, 1, 0,
                                                  BarraW310(g, x, y, z, x + Vao, y, z), semCargas);
                if (j + 1 < ny)
                    c.Distribuidas.AdicionarForca(-10.0, -10.0, EIXO_GRAVIDADE, 1, 0,
                                                  BarraW310(g, x, y, z, x, y + Vao, z), semCargas);
            }
    lote.reset();

    CombinacoesDosExemplos(m, "ELU 2");
    std::snprintf(m.Obra, sizeof m.Obra, "Pórtico %dx%dx%d", nx, ny, nz);
    m.Atualizar(false);
}

// Every combination analysed to second order as well.
inline void SegundaOrdem(CModelo& m) {
    for (int c = 0; c < m.Combinacoes.Count(); ++c)
        m.Combinacao(c)->SegundaOrdem = true;
    m.Opcoes.AnaliseSegundaOrdem = 1;
}

// Every combination's loads times `fator`, in both of its second-order passes: the factors of
// the forces (γ) and of the displacements (ψ1,2).
inline void MultiplicarCargas(CModelo& m, float fator) {
    for (int c = 0; c < m.Combinacoes.Count(); ++c) {
        S_Combinacao* k = m.Combinacao(c);
        for (int e = 0; e < MaximoEstadosCombinacao; ++e) {
            k->Gama[e] *= fator;
            k->Psi12[e] *= fator;
        }
    }
}

// How the purlin on the roof stands (TercaNoTelhado).
enum class TorcaoTerca { Livre, Presa };

// A small purlin on the roof of the generated frame (nx >= 3, ny >= 2): two 5 m frame bars along X,
// 1.5 m above the roof and halfway between its first two rows, each of its nodes on a tripod
// of truss bars to three roof nodes, under 1 kN/m of the permanent state. Nothing holds its
// twist (the tripods take no moment), unless `torcao` holds it at its first node.
inline void TercaNoTelhado(CGfx3D& v, int nz, TorcaoTerca torcao) {
    CModelo& m = *v.Modelo;
    CGeometria& g = m.Geometria;
    constexpr float Vao = 5.0f, Pe = 3.0f;
    const float topo = Pe * (nz - 1), z = topo + 1.5f, y = Vao / 2;
    for (int k = 0; k < 2; ++k) {
        CLinha* b = g.Barras.Barra(g.Barras.AdicionarBarraCoordenadas(Vao * k, y, z, Vao * (k + 1), y, z));
        b->Tipo = 4;
        S_DadosDimensionamento& s = *b->Dimensionamento;
        s.Area = 1.0e-3f, s.Iy = 2.0e-6f, s.Iz = 3.0e-7f, s.Ix = 1.0e-8f;
        m.Carregamentos.Distribuidas.AdicionarForca(-1.0, -1.0, EIXO_GRAVIDADE, 1, 0, b);
        if (k == 0 && torcao == TorcaoTerca::Presa) b->NoInicial->Restricoes[3] = 1;
    }
    for (int k = 0; k <= 2; ++k) {
        const float x = Vao * k, adiante = k < 2 ? x + Vao : x - Vao;
        for (const auto& [xp, yp] : {std::pair{x, 0.0f}, std::pair{x, Vao}, std::pair{adiante, 0.0f}}) {
            CLinha* perna = g.Barras.Barra(g.Barras.AdicionarBarraCoordenadas(x, y, z, xp, yp, topo));
            perna->Tipo = 3;
            perna->Dimensionamento->Area = 5.0e-4f;
        }
    }
    m.Atualizar(false);
}

// Where the benches put frame bars whose twist nothing holds (TercasLivres), each case on the
// generated frame (nx >= 4, ny >= 4, nz >= 3): purlins of two 5 m frame bars standing 1.5 m
// above a level of the frame on tripods of truss bars to its nodes, or a column that spins.
enum class CasoTorcao {
    Borda, // TercaNoTelhado's purlin: along X over the roof's first bay
    Meio,  // along X over the middle of the roof
    Nivel, // along X over a level halfway up
    AoLongoDeY,
    Graus30, // in plan, from X
    Graus45,
    Duas,      // one along X at the edge, one along Y in the middle
    Dez,       // five along X and five along Y over the roof
    Liberada,  // along X, torsion released where its bars meet: two twists, each of its own
    LiberadaY, // the same along Y: its first node's turn about Y has no stiffness at all
    Pilar,     // a column of two frame bars on a pinned foot, its head held by truss bars alone
    Coluna,    // the same column, loaded down at its head only: it shortens and bends nothing
    Torta,     // at 31 degrees in plan, its nodes where the trigonometry puts them: the rounding
               // to the millimetre kinks it, so that its twist is nearly, not exactly, free
    Carregada, // TercaNoTelhado's purlin, free, with a torque of 1 kN·m about its axis at its
               // middle node when `torcao` says Livre (a run refused); none when Presa
};
struct NomeCasoTorcao {
    const char* Nome;
    CasoTorcao Caso;
};
inline constexpr NomeCasoTorcao CasosTorcao[] = {
    {"borda", CasoTorcao::Borda},       {"meio", CasoTorcao::Meio},
    {"nivel", CasoTorcao::Nivel},       {"y", CasoTorcao::AoLongoDeY},
    {"30", CasoTorcao::Graus30},        {"45", CasoTorcao::Graus45},
    {"duas", CasoTorcao::Duas},         {"dez", CasoTorcao::Dez},
    {"liberada", CasoTorcao::Liberada}, {"liberada-y", CasoTorcao::LiberadaY},
    {"pilar", CasoTorcao::Pilar},       {"coluna", CasoTorcao::Coluna},
    {"torta", CasoTorcao::Torta},       {"carregada", CasoTorcao::Carregada},
};

namespace detalhe {

inline float Milimetro(double x) {
    return static_cast<float>(std::round(x * 1000) / 1000);
}

// A purlin of two 5 m bars from (x0, y0) at `graus` in plan, 1.5 m above the level at height
// `nivel`, each node on a tripod of truss bars to three of that level's nodes around it; its
// twist held at its first node about the global axis nearest its own when `torcao` says so.
inline void TercaSobreTripes(CGfx3D& v, int nx, int ny, float nivel, double x0, double y0, double graus,
                             TorcaoTerca torcao, bool liberada = false, bool torta = false) {
    CModelo& m = *v.Modelo;
    CGeometria& g = m.Geometria;
    constexpr double Vao = 5.0;
    const double t = graus * std::acos(-1.0) / 180;
    // The step on whole millimetres, so that the three nodes stay in line as the analysis reads
    // them; unless `torta`: as the trigonometry gives it.
    const double dx = torta ? Vao * std::cos(t) : std::round(Vao * std::cos(t) * 1000) / 1000,
                 dy = torta ? Vao * std::sin(t) : std::round(Vao * std::sin(t) * 1000) / 1000;
    const float z = nivel + 1.5f;
    for (int k = 0; k < 2; ++k) {
        CLinha* b = g.Barras.Barra(g.Barras.AdicionarBarraCoordenadas(
            Milimetro(x0 + k * dx), Milimetro(y0 + k * dy), z, Milimetro(x0 + (k + 1) * dx),
            Milimetro(y0 + (k + 1) * dy), z));
        b->Tipo = 4;
        S_DadosDimensionamento& s = *b->Dimensionamento;
        s.Area = 1.0e-3f, s.Iy = 2.0e-6f, s.Iz = 3.0e-7f, s.Ix = 1.0e-8f;
        m.Carregamentos.Distribuidas.AdicionarForca(-1.0, -1.0, EIXO_GRAVIDADE, 1, 0, b);
        if (k == 0 && torcao == TorcaoTerca::Presa && (dx == 0 || dy == 0))
            b->NoInicial->Restricoes[dy == 0 ? 3 : 4] = 1;
        if (k == 0 && dx != 0 && dy != 0) {
            // Skewed, no support holds the twist alone: a short bar in line before the first
            // node, fixed at its far end, released along it there and in bending at the purlin, with
            // the least section the model takes but in torsion, that holds the twist there or,
            // released in torsion too, nothing (its shear, 3EI/L³ on 1 mm⁴, is a part in 1e8 of
            // the tripods'). Free and held then have the same nodes and bars.
            CLinha* braco = g.Barras.Barra(g.Barras.AdicionarBarraCoordenadas(
                Milimetro(x0 - dx / 5), Milimetro(y0 - dy / 5), z, Milimetro(x0), Milimetro(y0), z));
            braco->Tipo = 4;
            S_DadosDimensionamento& s = *braco->Dimensionamento;
            s.Area = 1.01e-6f, s.Iy = 1.1e-12f, s.Iz = 1.1e-12f, s.Ix = 1.0e-5f;
            std::fill_n(braco->NoInicial->Restricoes, 6, 1);
            for (int l : {0, 10, 11})
                braco->Liberacoes[l] = true;
            if (torcao == TorcaoTerca::Livre) braco->Liberacoes[9] = true;
        }
        if (k == 0 && liberada) b->Liberacoes[9] = true;
    }
    for (int k = 0; k <= 2; ++k) {
        const double x = x0 + k * dx, y = y0 + k * dy;
        const int i = std::clamp(static_cast<int>(std::floor(x / Vao + 1e-6)), 0, nx - 2),
                  j = std::clamp(static_cast<int>(std::floor(y / Vao + 1e-6)), 0, ny - 2);
        for (const auto& [a, b] : {std::pair{i, j}, std::pair{i + 1, j}, std::pair{i, j + 1}}) {
            CLinha* perna = g.Barras.Barra(g.Barras.AdicionarBarraCoordenadas(
                Milimetro(x), Milimetro(y), z, float(Vao * a), float(Vao * b), nivel));
            perna->Tipo = 3;
            perna->Dimensionamento->Area = 5.0e-4f;
        }
    }
}

} // namespace detalhe

inline void TercasLivres(CGfx3D& v, int nx, int ny, int nz, CasoTorcao caso, TorcaoTerca torcao) {
    using detalhe::TercaSobreTripes;
    constexpr float Vao = 5.0f, Pe = 3.0f;
    const float topo = Pe * (nz - 1);
    const double meioX = Vao * (nx / 2 - 1), meioY = Vao * (ny / 2 - 1);
    switch (caso) {
    case CasoTorcao::Borda:
        TercaNoTelhado(v, nz, torcao);
        return;
    case CasoTorcao::Meio:
        TercaSobreTripes(v, nx, ny, topo, meioX, meioY + Vao / 2, 0, torcao);
        break;
    case CasoTorcao::Nivel:
        TercaSobreTripes(v, nx, ny, Pe * (nz / 2), meioX, meioY + Vao / 2, 0, torcao);
        break;
    case CasoTorcao::AoLongoDeY:
        TercaSobreTripes(v, nx, ny, topo, meioX + Vao / 2, meioY, 90, torcao);
        break;
    case CasoTorcao::Graus30:
        TercaSobreTripes(v, nx, ny, topo, meioX + 0.7, meioY + 0.9, 30, torcao);
        break;
    case CasoTorcao::Graus45:
        TercaSobreTripes(v, nx, ny, topo, meioX + 0.7, meioY + 0.9, 45, torcao);
        break;
    case CasoTorcao::Torta:
        TercaSobreTripes(v, nx, ny, topo, meioX + 0.7, meioY + 0.9, 31, torcao, false, true);
        break;
    case CasoTorcao::Carregada: {
        TercaNoTelhado(v, nz, TorcaoTerca::Livre);
        if (torcao == TorcaoTerca::Presa) return;
        CModelo& m = *v.Modelo;
        CGeometria& g = m.Geometria;
        // The purlin's middle node: its first bar's end.
        for (int b = 0; b < g.Barras.Count(); ++b) {
            CLinha* barra = g.Barras.Barra(b);
            if (barra->Tipo != 4 || barra->NoFinal->X != Vao || barra->NoFinal->Z != topo + 1.5f) continue;
            auto* torcor = new CCConcentrada(barra->NoFinal);
            torcor->Estado = 0;
            torcor->M[0] = 1.0f;
            m.Carregamentos.Concentradas.Add(torcor);
            break;
        }
        break;
    }
    case CasoTorcao::Duas:
        TercaNoTelhado(v, nz, torcao);
        TercaSobreTripes(v, nx, ny, topo, meioX + Vao / 2, meioY, 90, torcao);
        break;
    case CasoTorcao::Dez:
        for (int k = 0; k < 5; ++k) {
            TercaSobreTripes(v, nx, ny, topo, Vao * ((3 * k) % (nx - 2)), Vao * k + Vao / 2, 0, torcao);
            TercaSobreTripes(v, nx, ny, topo, Vao * k + Vao / 2, Vao * ((3 * k + 1) % (ny - 2)), 90, torcao);
        }
        break;
    case CasoTorcao::Liberada:
    case CasoTorcao::LiberadaY:
        // Each half twists alone: held at both halves' first nodes.
        if (caso == CasoTorcao::Liberada)
            TercaSobreTripes(v, nx, ny, topo, meioX, meioY + Vao / 2, 0, torcao, true);
        else
            TercaSobreTripes(v, nx, ny, topo, meioX + Vao / 2, meioY, 90, torcao, true);
        if (torcao == TorcaoTerca::Presa) {
            CGeometria& g = v.Modelo->Geometria;
            CLinha* segunda = g.Barras.Barra(g.Barras.Count() - 1 - 9);
            segunda->NoInicial->Restricoes[caso == CasoTorcao::Liberada ? 3 : 4] = 1;
        }
        break;
    case CasoTorcao::Pilar:
    case CasoTorcao::Coluna: {
        // In the middle of the first bay: a pinned foot, its head among the first level's nodes
        // on three truss bars, a side load at its middle (or a load down at its head).
        CModelo& m = *v.Modelo;
        CGeometria& g = m.Geometria;
        const float x = Vao / 2, y = Vao / 2;
        CLinha* baixo = g.Barras.Barra(g.Barras.AdicionarBarraCoordenadas(x, y, 0, x, y, Pe / 2));
        CLinha* cima = g.Barras.Barra(g.Barras.AdicionarBarraCoordenadas(x, y, Pe / 2, x, y, Pe));
        for (CLinha* b : {baixo, cima}) {
            b->Tipo = 4;
            S_DadosDimensionamento& s = *b->Dimensionamento;
            s.Area = 1.0e-3f, s.Iy = 2.0e-6f, s.Iz = 3.0e-7f, s.Ix = 1.0e-8f;
        }
        std::fill_n(baixo->NoInicial->Restricoes, 3, 1);
        if (torcao == TorcaoTerca::Presa) baixo->NoInicial->Restricoes[5] = 1;
        for (const auto& [a, b] : {std::pair{0.0f, 0.0f}, std::pair{Vao, 0.0f}, std::pair{0.0f, Vao}}) {
            CLinha* t = g.Barras.Barra(g.Barras.AdicionarBarraCoordenadas(x, y, Pe, a, b, Pe));
            t->Tipo = 3;
            t->Dimensionamento->Area = 5.0e-4f;
        }
        auto* carga = new CCConcentrada(caso == CasoTorcao::Pilar ? baixo->NoFinal : cima->NoFinal);
        carga->Estado = 0;
        carga->F[caso == CasoTorcao::Pilar ? 0 : 2] = caso == CasoTorcao::Pilar ? 2.0f : -10.0f;
        m.Carregamentos.Concentradas.Add(carga);
        break;
    }
    }
    v.Modelo->Atualizar(false);
}
