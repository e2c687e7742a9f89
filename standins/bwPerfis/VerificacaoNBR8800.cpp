#include "VerificacaoNBR8800.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace nbr8800 {

namespace {

constexpr double Pi2 = std::numbers::pi * std::numbers::pi;
constexpr double Infinito = std::numeric_limits<double>::infinity();

// Euler force π²EI/L², none (infinite) for a braced length of 0.
double Euler(double I, double L) { return L > 0 ? Pi2 * E * I / (L * L) : Infinito; }

// Flexural-torsional buckling of a singly symmetric section (E.1.4): the flexural mode about
// the symmetry axis (Ns) couples with torsion (Nt); x0 is the shear centre's offset.
double FlexoTorcao(double Ns, double Nt, double x0, double r0) {
    if (std::isinf(Ns)) return Nt;
    if (std::isinf(Nt)) return Ns;
    const double k = 1.0 - (x0 / r0) * (x0 / r0);
    const double soma = Ns + Nt;
    return soma / (2.0 * k) * (1.0 - std::sqrt(std::max(0.0, 1.0 - 4.0 * Ns * Nt * k / (soma * soma))));
}

// Torsional buckling (E.1.1 c): (π²ECw/Lz² + GIt) / r0².
double Torsao(const Perfil& p, double Lz, double r0) {
    if (Lz <= 0) return Infinito;
    return (Pi2 * E * p.Cw / (Lz * Lz) + G * p.It) / (r0 * r0);
}

// Reduction factor of 5.3.3.
double FatorChi(double lambda0) {
    return lambda0 <= 1.5 ? std::pow(0.658, lambda0 * lambda0) : 0.877 / (lambda0 * lambda0);
}

// The least elastic buckling force of the section (Annex E).
double ForcaFlambagem(const Perfil& p, const Comprimentos& l, Resistencias& r) {
    switch (p.Tipo) {
    case TipoPerfil::I: { // E.1.1, two axes of symmetry
        const double r0 = std::sqrt(p.rx * p.rx + p.ry * p.ry);
        r.NeForte = Euler(p.Ix, l.Forte);
        r.NeFraca = Euler(p.Iy, l.Fraca);
        return std::min({r.NeForte, r.NeFraca, Torsao(p, l.Torcao, r0)});
    }
    case TipoPerfil::U: { // E.1.4 with the major axis as the axis of symmetry
        const double r0 = std::sqrt(p.rx * p.rx + p.ry * p.ry + p.x0 * p.x0);
        r.NeForte = Euler(p.Ix, l.Forte);
        r.NeFraca = Euler(p.Iy, l.Fraca);
        return std::min(r.NeFraca, FlexoTorcao(r.NeForte, Torsao(p, l.Torcao, r0), p.x0, r0));
    }
    case TipoPerfil::L: { // E.1.4 on the principal axes; the symmetry axis is the major one
        // The principal axes lie at 45° to the bar's axes: the longer of the two lengths serves both.
        const double L = std::max(l.Forte, l.Fraca);
        const double Imin = p.A * p.rMin * p.rMin;
        const double Imax = 2.0 * p.Ix - Imin;
        const double r0 = std::sqrt(Imax / p.A + p.rMin * p.rMin + p.x0 * p.x0);
        r.NeForte = Euler(p.Ix, l.Forte);
        r.NeFraca = Euler(p.Iy, l.Fraca);
        return std::min(Euler(Imin, L), FlexoTorcao(Euler(Imax, L), Torsao(p, l.Torcao, r0), p.x0, r0));
    }
    }
    return Infinito;
}

// Qs of unstiffened elements (F.2): flanges of rolled I and U shapes (group 4) and legs of
// single angles (group 3).
double FatorQs(const Perfil& p, double fy) {
    const double raiz = std::sqrt(E / fy);
    if (p.Tipo == TipoPerfil::L) {
        const double bt = p.d / p.tw;
        if (bt <= 0.45 * raiz) return 1.0;
        if (bt <= 0.91 * raiz) return 1.340 - 0.76 * bt / raiz;
        return 0.53 * E / (fy * bt * bt);
    }
    const double bt = (p.Tipo == TipoPerfil::I ? p.bf / 2.0 : p.bf) / p.tf;
    if (bt <= 0.56 * raiz) return 1.0;
    if (bt <= 1.03 * raiz) return 1.415 - 0.74 * bt / raiz;
    return 0.69 * E / (fy * bt * bt);
}

// Qa of the web, a stiffened element (F.3, group 2): effective width under σ = χ fy with χ
// found for Q = 1. The element is fully effective while b/t <= 1.49 √(E/σ): below that the
// effective-width formula falls and turns negative (a very slender member's small σ).
double FatorQa(const Perfil& p, double fy, double sigma) {
    if (p.Tipo == TipoPerfil::L) return 1.0;
    const double bt = p.h / p.tw;
    if (bt <= 1.49 * std::sqrt(E / fy)) return 1.0;
    if (!(sigma > 0)) return 1.0;
    const double raiz = std::sqrt(E / sigma);
    if (bt <= 1.49 * raiz) return 1.0;
    const double t = p.tw / 10.0, b = p.h / 10.0;
    const double bef = std::min(b, 1.92 * t * raiz * (1.0 - 0.34 / bt * raiz));
    return (p.A - (b - bef) * t) / p.A;
}

// Resistance between the plastic and the elastic limit by the slenderness λ (Annex G, Table G.1).
double MomentoPorEsbeltez(double lambda, double lp, double lr, double Mpl, double Mr, double Mcr) {
    if (lambda <= lp) return Mpl;
    if (lambda <= lr) return Mpl - (Mpl - Mr) * (lambda - lp) / (lr - lp);
    return Mcr;
}

// Local buckling of the flange (FLM) of rolled shapes, either axis (Table G.1).
double MomentoFLM(const Perfil& p, double fy, double W, double Mpl) {
    const double sr = 0.3 * fy; // residual stress, Table G.1 note 1
    const double lambda = (p.Tipo == TipoPerfil::I ? p.bf / 2.0 : p.bf) / p.tf;
    const double lp = 0.38 * std::sqrt(E / fy);
    const double lr = 0.83 * std::sqrt(E / (fy - sr));
    return MomentoPorEsbeltez(lambda, lp, lr, Mpl, (fy - sr) * W, 0.69 * E * W / (lambda * lambda));
}

// Lateral-torsional buckling (FLT) of I shapes and of U shapes without torsion (Table G.1).
double MomentoFLT(const Perfil& p, double fy, double Lb, double Cb, double Mpl) {
    if (Lb <= 0) return Mpl;
    const double sr = 0.3 * fy;
    const double lambda = Lb / p.ry;
    const double lp = 1.76 * std::sqrt(E / fy);
    const double beta1 = (fy - sr) * p.Wx / (E * p.It);
    const double lr = 1.38 * std::sqrt(p.Iy * p.It) / (p.ry * p.It * beta1) *
                      std::sqrt(1.0 + std::sqrt(1.0 + 27.0 * p.Cw * beta1 * beta1 / p.Iy));
    const double Mr = (fy - sr) * p.Wx;
    const double Mcr = Cb * Pi2 * E * p.Iy / (Lb * Lb) * std::sqrt(p.Cw / p.Iy * (1.0 + 0.039 * p.It * Lb * Lb / p.Cw));
    if (lambda <= lp) return Mpl;
    if (lambda <= lr) return std::min(Mpl, Cb * (Mpl - (Mpl - Mr) * (lambda - lp) / (lr - lp)));
    return std::min(Mpl, Mcr);
}

// Shear (5.4.3.1): plastic, inelastic or elastic web buckling by λ against kv.
double Cortante(double Aw, double lambda, double kv, double fy) {
    const double Vpl = 0.60 * Aw * fy;
    const double lp = 1.10 * std::sqrt(kv * E / fy);
    const double lr = 1.37 * std::sqrt(kv * E / fy);
    if (lambda <= lp) return Vpl / GamaA1;
    if (lambda <= lr) return lp / lambda * Vpl / GamaA1;
    return 1.24 * (lp / lambda) * (lp / lambda) * Vpl / GamaA1;
}

} // namespace

double CoeficienteCt(const Perfil& p) { return p.Tipo == TipoPerfil::L ? 0.75 : 0.85; }

Resistencias Calcular(const Perfil& p, const Aco& aco, const Comprimentos& l, double Cb) {
    Resistencias r;
    const double fy = aco.fy, fu = aco.fu;
    if (!(Cb > 0)) Cb = 1.0; // not set (-1) or unreadable
    Cb = std::min(Cb, 3.0);

    // Tension (5.2.2): gross-section yielding and net-section rupture, Ae = Ct An.
    r.NtRd = std::min(p.A * fy / GamaA1, CoeficienteCt(p) * p.A * fu / GamaA2);

    // Compression (5.3.2): NcRd = χ Q Ag fy / γa1, λ0 = sqrt(Q Ag fy / Ne) (5.3.3).
    r.Ne = ForcaFlambagem(p, l, r);
    const auto lambda0 = [&](double Q) { return std::isinf(r.Ne) ? 0.0 : std::sqrt(Q * p.A * fy / r.Ne); };
    r.Qs = FatorQs(p, fy);
    r.Qa = FatorQa(p, fy, FatorChi(lambda0(1.0)) * fy);
    r.Q = r.Qs * r.Qa;
    r.Lambda0 = lambda0(r.Q);
    r.Chi = FatorChi(r.Lambda0);
    r.NcRd = r.Chi * r.Q * p.A * fy / GamaA1;
    if (std::isinf(r.Ne)) r.Ne = 0;
    if (std::isinf(r.NeForte)) r.NeForte = 0;
    if (std::isinf(r.NeFraca)) r.NeFraca = 0;
    if (p.Tipo == TipoPerfil::L) {
        const double L = std::max(l.Forte, l.Fraca);
        r.EsbeltezForte = r.EsbeltezFraca = L / p.rMin;
    } else {
        r.EsbeltezForte = l.Forte / p.rx;
        r.EsbeltezFraca = l.Fraca / p.ry;
    }

    const double tw = p.tw / 10.0, tf = p.tf / 10.0, d = p.d / 10.0, bf = p.bf / 10.0;
    if (p.Tipo == TipoPerfil::L) {
        // Angles: elastic moment of the leg reduced by its local buckling; shear of one leg
        // (5.4.3.1 with kv = 1.2).
        r.MRdForte = r.Qs * p.Wx * fy / GamaA1;
        r.MRdFraca = r.Qs * p.Wy * fy / GamaA1;
        r.VRdAlma = r.VRdMesa = Cortante(d * tw, p.d / p.tw, 1.2, fy);
        return r;
    }

    // Major axis (Annex G, Table G.1): FLT, FLM and FLA; MRd <= 1.50 W fy / γa1 (5.4.2.2).
    const double MplForte = p.Zx * fy;
    double Mk = std::min(MomentoFLT(p, fy, l.Lb, Cb, MplForte), MomentoFLM(p, fy, p.Wx, MplForte));
    const double lambdaAlma = p.h / p.tw;
    const double lpAlma = 3.76 * std::sqrt(E / fy), lrAlma = 5.70 * std::sqrt(E / fy);
    r.AlmaEsbelta = lambdaAlma > lrAlma;
    Mk = std::min(Mk, MomentoPorEsbeltez(lambdaAlma, lpAlma, lrAlma, MplForte, fy * p.Wx, fy * p.Wx));
    r.MRdForte = std::min(Mk, 1.50 * p.Wx * fy) / GamaA1;

    // Minor axis: flange local buckling only (Table G.1).
    const double MplFraca = p.Zy * fy;
    r.MRdFraca = std::min(MomentoFLM(p, fy, p.Wy, MplFraca), 1.50 * p.Wy * fy) / GamaA1;

    // Shear along the web: Aw = d tw, kv = 5.0 without stiffeners (5.4.3.1); along the
    // flanges: Aw = 2 bf tf, kv = 1.2, λ = bf/(2tf) for I, bf/tf for U (5.4.3.5).
    r.VRdAlma = Cortante(d * tw, lambdaAlma, 5.0, fy);
    r.VRdMesa = Cortante(2.0 * bf * tf, (p.Tipo == TipoPerfil::I ? p.bf / 2.0 : p.bf) / p.tf, 1.2, fy);
    return r;
}

double RazaoInteracao(const Resistencias& r, const Solicitacao& s, double CmForte, double CmFraca) {
    const double N = std::fabs(s.N);
    double MForte = std::fabs(s.MForte), MFraca = std::fabs(s.MFraca);
    if (s.N < 0) {
        // B1 of Annex D: the member's own second-order effect on a first-order moment.
        const auto B1 = [N](double Cm, double Ne) {
            if (!(Cm > 0)) Cm = 1.0;
            if (Ne <= 0) return 1.0; // braced all along in that plane
            if (N >= Ne) return Infinito;
            return std::max(1.0, Cm / (1.0 - N / Ne));
        };
        const double b1Forte = MForte > 0 ? B1(CmForte, r.NeForte) : 1.0;
        const double b1Fraca = MFraca > 0 ? B1(CmFraca, r.NeFraca) : 1.0;
        if (std::isinf(b1Forte) || std::isinf(b1Fraca)) return RazaoInstavel;
        MForte *= b1Forte;
        MFraca *= b1Fraca;
    }
    const double NRd = s.N >= 0 ? r.NtRd : r.NcRd;
    if (NRd <= 0 || r.MRdForte <= 0 || r.MRdFraca <= 0) return RazaoInstavel;
    const double n = N / NRd;
    const double m = MForte / r.MRdForte + MFraca / r.MRdFraca;
    const double razao = n >= 0.2 ? n + 8.0 / 9.0 * m : n / 2.0 + m; // H1 a) and b)
    // A ratio that cannot be computed must not read as a passing one.
    if (!(razao >= 0)) return RazaoInstavel;
    return std::min(razao, RazaoMaxima);
}

double RazaoCortante(const Resistencias& r, double Vweb, double Vmesa) {
    if (!(r.VRdAlma > 0) || !(r.VRdMesa > 0)) return RazaoInstavel;
    const double razao = std::max(std::fabs(Vweb) / r.VRdAlma, std::fabs(Vmesa) / r.VRdMesa);
    if (!(razao >= 0)) return RazaoInstavel;
    return std::min(razao, RazaoMaxima);
}

double RazaoEsbeltez(const Resistencias& r, bool comprimida, bool tracionada) {
    const double esbeltez = std::max(r.EsbeltezForte, r.EsbeltezFraca);
    if (comprimida) return esbeltez / 200.0;
    if (tracionada) return esbeltez / 300.0;
    return 0.0;
}

} // namespace nbr8800
