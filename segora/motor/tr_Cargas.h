#pragma once
// Load vectors of every state: concentrated loads straight into the loads table; distributed
// loads and temperature changes as fixed-end forces of each bar (local axes), corrected for
// semi-rigid ends and releases and turned into equivalent nodal loads; loads on axial-only
// bars as nodal shares.
//
// Fixed-end vector F of a bar: what the fixed ends exert on the loaded bar, local axes,
// entries 0..5 at the start (forces x, y, z, moments x, y, z) and 6..11 at the end: a uniform
// load q in local +y gives F1 = F7 = -qL/2, F5 = -qL²/12, F11 = +qL²/12.
#include "tr_CalculosDados.h"
#include "tr_Rigidez.h"

#include <array>
#include <vector>

namespace segora {

// Concentrated loads of every state into Cargas (a later record of a node replaces an earlier).
void MontarCargasNodais(TCalculosDados& d);
// Nodes (1-based, ascending) given a moment in a model of 3 degrees of freedom per node, whose
// nodes have no rotation to take it; empty in any other model.
std::vector<int> NosComMomentoSemRotacao(const TCalculosDados& d);
// Fixed-end forces and equivalent nodal loads of state s (0-based) from the loads in
// CargasDistribuidas and the temperature change; false, with its message, when a release
// correction fails.
bool MontarEngastamentoEstado(TCalculosDados& d, int s, bool efeitoTemperatura, int estadoTemperatura,
                              const TCalculosDados::Mensageiro& mensagem);
// Cargas += Engastamento, every equation and state.
void SomarEngastamento(TCalculosDados& d);

// Factor of a load given over the projection: projected length over the bar length.
double FatorProjecao(const TCalculosDados& d, const S_CargaDistribuida& c);
// Start (0..2) and end (3..5) local components of a global-axis load, intensities times escala.
std::array<double, 6> ComponentesLocaisCarga(const TCalculosDados& d, const S_CargaDistribuida& c,
                                             double escala);
// Local intensities of a force load along a frame bar: start x, y, z (0..2) and end (3..5);
// zeros for a torsion moment or an axis the load type does not take.
std::array<double, 6> IntensidadesLocaisCarga(const TCalculosDados& d, const S_CargaDistribuida& c);
// Adds the fixed-end forces of one load on a frame bar to F.
void EngastamentoCarga(const TCalculosDados& d, const S_CargaDistribuida& c, VetorBarra& f);
// Adds the fixed-end forces of a linear load along a frame bar of length L to F, its local
// intensities as IntensidadesLocaisCarga gives them.
void EngastamentoIntensidades(double L, const std::array<double, 6>& q, VetorBarra& f);
// Nodal shares of a load on an axial-only bar, into column s of Cargas.
void EngastamentoTrelica(TCalculosDados& d, const S_CargaDistribuida& c, int s);
// Condenses the released entries of a frame bar's fixed-end vector; false when it cannot.
bool AplicarDescontinuidadesCarga(const DadosBarra& b, VetorBarra& f);

} // namespace segora
