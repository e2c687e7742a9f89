#pragma once
// Member check of rolled steel sections under NBR 8800:2008 (limit states of a frame member:
// tension, compression with local buckling, bending with lateral-torsional and local buckling,
// shear, combined forces). Units: kN, cm, kN/cm², kN·cm. Axes are the section's: "forte" is the
// major axis (a W's x axis, the bar's local z when not turned), "fraca" the minor one; the web
// lies along the major-axis bending plane. Equal angles bend about axes parallel to their legs.
#include "BibliotecaPerfis.h"
#include "CatalogoPerfis.h"

namespace nbr8800 {

constexpr double E = 20000.0;   // kN/cm² (4.5.2.9)
constexpr double G = 7700.0;    // kN/cm² (4.5.2.9)
constexpr double GamaA1 = 1.10; // yielding and instability (4.8.2, Table 3)
constexpr double GamaA2 = 1.35; // rupture (4.8.2, Table 3)

struct Aco {
    double fy = 0, fu = 0; // kN/cm²
};

// Lengths between braced points, cm; 0 = braced all along (no buckling in that mode).
struct Comprimentos {
    double Forte = 0;  // flexural buckling about the major axis (displacement along the web)
    double Fraca = 0;  // flexural buckling about the minor axis
    double Torcao = 0; // torsional buckling
    double Lb = 0;     // lateral-torsional buckling of the compression flange
};

// Net section in tension (5.2.3, 5.2.5): the holes of the connections are not known here, so
// An = Ag; Ct assumes a connection through part of the section's elements with three or more
// bolts per line (or equivalent welds): 0.85 for I and U shapes, 0.75 for angles connected by
// one leg.
double CoeficienteCt(const Perfil& p);

struct Resistencias {
    double NtRd = 0, NcRd = 0;          // kN
    double MRdForte = 0, MRdFraca = 0;  // kN·cm
    double VRdAlma = 0, VRdMesa = 0;    // kN: along the web, along the flanges (angles: along a leg)
    double Q = 1, Qs = 1, Qa = 1;       // local buckling factors in compression (Annex F)
    double Ne = 0;                      // governing elastic buckling force, kN (0 = none)
    double Lambda0 = 0, Chi = 1;        // reduced slenderness and its factor (5.3.3)
    double EsbeltezForte = 0, EsbeltezFraca = 0; // L/r of the flexural modes
    double NeForte = 0, NeFraca = 0;    // Euler forces in each bending plane for B1, kN (0 = none)
    bool AlmaEsbelta = false;           // web past the limit of rolled shapes (Annex H not covered)
};

Resistencias Calcular(const Perfil& p, const Aco& aco, const Comprimentos& l, double Cb);

// Forces of one combination: N tension positive (kN); moments kN·cm.
struct Solicitacao {
    double N = 0;
    double MForte = 0, MFraca = 0;
};

// Combined axial force and bending (5.5.1.2, equations H1) with the moments of a compressed
// member amplified by B1 = Cm / (1 - NSd/Ne) >= 1 (Annex D); Cm <= 0 counts as 1.0. A member
// at or past its Euler force in a bending plane gets the ratio RazaoInstavel; a computed ratio
// is only kept within RazaoMaxima, which a single-precision record holds.
constexpr double RazaoInstavel = RazaoInstavelPerfis;
constexpr double RazaoMaxima = 1.0e6;
double RazaoInteracao(const Resistencias& r, const Solicitacao& s, double CmForte, double CmFraca);

// Shear of one combination against the resistances along the web (Vweb) and along the
// flanges (Vmesa), forces in kN (5.4.3); RazaoInstavel when a resistance is not positive.
double RazaoCortante(const Resistencias& r, double Vweb, double Vmesa);

// Slenderness ratio against its limit: L/r of 200 in compression (5.3.4), 300 in tension
// (5.2.8); 0 without axial force.
double RazaoEsbeltez(const Resistencias& r, bool comprimida, bool tracionada);

} // namespace nbr8800
