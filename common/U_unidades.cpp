/*
 * Converts values between force and length units, compares and formats numbers, and solves small
 * plane-geometry problems. The public conversions turn codes into texts where needed and end in
 * one routine, Converter, which works from factor tables. The geometry builds on AnguloDirecao2D:
 * angles between directions, the parallel test and, through that, the segment intersection. Angles
 * are in radians except where a tolerance is in degrees. The two current-unit variables are the
 * only mutable shared state, and the conversions here do not read them, so callers pass the units
 * themselves.
 */
#include "U_unidades.h"

#include "Numeros.h"
#include "Sistema.h"
#include "Texto.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

std::int16_t UnidadeComprimentoAtual = UNID_CM;
std::int16_t UnidadeForcaAtual = UNID_KGF;

// An unknown code gives an empty text, which Converter takes as no force, or as a length factor of
// 1.
std::string UnidadeParaTexto(std::int16_t codigo) {
    switch (codigo) {
    case UNID_M:
        return "m";
    case UNID_CM:
        return "cm";
    case UNID_MM:
        return "mm";
    case UNID_KGF:
        return "kgf";
    case UNID_KN:
        return "kN";
    case UNID_TF:
        return "tf";
    case UNID_MPA:
        return "MPa";
    case UNID_N:
        return "N";
    default:
        return {};
    }
}

namespace {

struct Fator {
    const char* nome;
    double fator;
};

// Counts of the unit per reference unit (m, m², m³, m⁴; tf).
constexpr Fator kComprimentos[] = {{"mm", 1000.0}, {"cm", 100.0}, {"m", 1.0}};
constexpr Fator kAreas[] = {{"mm2", 1e6}, {"mm²", 1e6}, {"cm2", 1e4}, {"cm²", 1e4}, {"m2", 1.0}, {"m²", 1.0}};
constexpr Fator kVolumes[] = {{"mm3", 1e9}, {"cm3", 1e6}, {"m3", 1.0}};
constexpr Fator kQuartas[] = {{"mm4", 1e12}, {"cm4", 1e8}, {"m4", 1.0}};
// 1 tf = 10 kN = 1000 kgf: the system's convention, not g = 9.80665.
constexpr Fator kForcas[] = {{"kgf", 1000.0}, {"kn", 10.0}, {"tf", 1.0}};

// Matches the whole name, case included, so callers pass lower-case names. On a miss `fator` keeps
// its value, which is how FatorForca falls back to 1.
template <std::size_t N> bool Procurar(const Fator (&tabela)[N], const std::string& nome, double& fator) {
    for (const Fator& f : tabela)
        if (nome == f.nome) {
            fator = f.fator;
            return true;
        }
    return false;
}

// No name occurs in two tables, so the search order does not matter. The power is part of the
// name: "cm2" gives 10000 where "cm" gives 100. An empty or unknown name counts as 1, the same as
// metres.
double FatorComprimento(const std::string& nome) {
    double f = 1.0;
    if (Procurar(kComprimentos, nome, f) || Procurar(kAreas, nome, f) || Procurar(kVolumes, nome, f) ||
        Procurar(kQuartas, nome, f))
        return f;
    return 1.0;
}

double FatorForca(const std::string& nome) {
    double f = 1.0;
    Procurar(kForcas, nome, f);
    return f;
}

// Looks for the unit anywhere in the text, while FatorForca needs the exact name. A plain "n" is
// not found.
bool ForcaPresente(const std::string& nome) {
    return nome.find("kgf") != std::string::npos || nome.find("kn") != std::string::npos ||
           nome.find("tf") != std::string::npos;
}

long double Converter(std::string_view fDe, std::string_view cDe, std::string_view fPara,
                      std::string_view cPara, long double valor, bool regraN) {
    if (valor == 0) return 0;
    std::string forcaDe = plat::MinusculasAnsi(fDe);
    std::string comprDe = plat::MinusculasAnsi(cDe);
    std::string forcaPara = plat::MinusculasAnsi(fPara);
    std::string comprPara = plat::MinusculasAnsi(cPara);

    if (regraN) {
        // Newtons have no table entry, so they are rewritten as kN with the value scaled: 500 N
        // enters as 0.5 kN. Without this rule "n" is no known force, and the call ends in the
        // length-only ratio below.
        if (forcaDe == "n") {
            valor *= 0.001L;
            forcaDe = "kn";
        }
        if (forcaPara == "n") {
            valor *= 1000.0L;
            forcaPara = "kn";
        }
    }
    // A stress in MPa is taken as kN/m².
    if (forcaDe == "mpa" || comprDe == "mpa") {
        // The length name is replaced too, whatever the caller gave. 1 MPa becomes 1000 kN/m2, and
        // to kgf and cm2 that is 1000 * (1 / 10000) * (1000 / 10) = 10.
        valor *= 1000.0L;
        forcaDe = "kn";
        comprDe = "m2";
    }
    if (forcaPara == "mpa" || comprPara == "mpa") {
        valor *= 0.001L;
        forcaPara = "kn";
        comprPara = "m2";
    }

    // ".m", ".cm": force times length, converted as the product of the two factors.
    if (!comprDe.empty() && comprDe[0] == '.') {
        // Drops the dot and keeps at most two characters, such as "cm" or "m2". The target loses
        // its first character as well, so it must also be written with a dot.
        comprDe = comprDe.substr(1, 2);
        comprPara = comprPara.empty() ? std::string() : comprPara.substr(1, 2);
        // The inner calls get names without a dot and forces already rewritten from N or MPa, so
        // they recurse once and scale nothing twice. Both factors are rounded to single precision,
        // which limits this branch to about seven digits. For 1 kN.m to tf.cm, f is 0.1 and l is
        // 100, giving 10.
        const float f = static_cast<float>(Converter(forcaDe, "", forcaPara, "", 1.0L, regraN));
        const float l = static_cast<float>(Converter("", comprDe, "", comprPara, 1.0L, regraN));
        return valor * f * l;
    }

    const long double lf = FatorComprimento(comprDe);
    const long double lt = FatorComprimento(comprPara);
    if (ForcaPresente(forcaDe) && ForcaPresente(forcaPara)) {
        const long double ff = FatorForca(forcaDe);
        const long double ft = FatorForca(forcaPara);
        // Force per length: the length ratio is inverted because the unit stands in the
        // denominator. 1 tf/m2 to kgf/cm2 is 1 * (1 / 10000) * (1000 / 1) = 0.1. With empty
        // lengths only the force ratio remains.
        return valor * (lf / lt) * (ft / ff);
    }
    // Taken unless both sides name a force, so a force on one side only is ignored. 2 m to cm is 2
    // * (100 / 1) = 200.
    return valor * (lt / lf);
}

} // namespace

long double ConverterUnidades(std::string_view forcaDe, std::string_view comprimentoDe,
                              std::string_view forcaPara, std::string_view comprimentoPara,
                              long double valor) {
    return Converter(forcaDe, comprimentoDe, forcaPara, comprimentoPara, valor, true);
}

long double ConverterUnidadesSemN(std::string_view forcaDe, std::string_view comprimentoDe,
                                  std::string_view forcaPara, std::string_view comprimentoPara,
                                  long double valor) {
    return Converter(forcaDe, comprimentoDe, forcaPara, comprimentoPara, valor, false);
}

// Going through the texts keeps codes under the same N and MPa rules as named units.
long double ConverterUnidadesCod(std::int16_t forcaDe, std::int16_t comprimentoDe, std::int16_t forcaPara,
                                 std::int16_t comprimentoPara, long double valor) {
    return ConverterUnidades(UnidadeParaTexto(forcaDe), UnidadeParaTexto(comprimentoDe),
                             UnidadeParaTexto(forcaPara), UnidadeParaTexto(comprimentoPara), valor);
}

long double ConverterUnidadesShort(short forcaDe, short comprimentoDe, short forcaPara, short comprimentoPara,
                                   long double valor) {
    return ConverterUnidadesCod(forcaDe, comprimentoDe, forcaPara, comprimentoPara, valor);
}

// Codes must fit in 16 bits; a larger one wraps and could be taken for another unit.
long double ConverterUnidadesInt(int forcaDe, int comprimentoDe, int forcaPara, int comprimentoPara,
                                 long double valor) {
    return ConverterUnidadesCod(static_cast<std::int16_t>(forcaDe), static_cast<std::int16_t>(comprimentoDe),
                                static_cast<std::int16_t>(forcaPara),
                                static_cast<std::int16_t>(comprimentoPara), valor);
}

// Appending "2" selects the area factors: 1 kgf/cm2 to tf/m2 is 1 * (10000 / 1) * (1 / 1000) = 10.
long double ConverterUnidadesArea(std::int16_t forcaDe, std::int16_t comprimentoDe, std::int16_t forcaPara,
                                  std::int16_t comprimentoPara, long double valor) {
    return ConverterUnidades(UnidadeParaTexto(forcaDe), UnidadeParaTexto(comprimentoDe) + "2",
                             UnidadeParaTexto(forcaPara), UnidadeParaTexto(comprimentoPara) + "2", valor);
}

std::string FormatarNumero(float valor, std::string_view formato) {
    if (formato.empty()) formato = "0.0#";
    // Zero ignores the format, and must be caught before the small-number test, which it would
    // also meet.
    if (valor == 0) return "0";
    // In double: the float nearest to 0.00001 lies just below it and takes the scientific form.
    if (std::fabs(static_cast<double>(valor)) < 0.00001) return plat::FormatarFloat(valor, "#.##E-0");
    return plat::FormatarFloat(valor, formato);
}

bool DentroDaTolerancia(float a, float b, float tol) {
    const float t = std::fabs(tol);
    const float menor = a - t;
    const float maior = a + t;
    return menor <= b && b <= maior;
}

// Compares in single precision. Near 100000 neighbouring singles are about 0.008 apart, so the
// 0.001 is lost and only values that round to the same single match.
bool Iguais(double a, double b) {
    return DentroDaTolerancia(static_cast<float>(a), static_cast<float>(b), 0.001f);
}

bool IguaisDouble(double a, double b) {
    // The exact test comes first so that equal infinities match; their difference is NaN and would
    // fail the second test.
    return a == b || std::fabs(a - b) < 0.001;
}

bool DentroDaToleranciaDouble(double x, double y, double tol) {
    const double t = std::fabs(tol);
    return x - t <= y && y <= x + t;
}

void LerVersaoArquivo(std::string_view caminho, int& maior, int& menor, int& revisao, int& compilacao) {
    const plat::VersaoArquivo v = plat::LerVersaoArquivo(caminho);
    maior = v.Maior;
    menor = v.Menor;
    revisao = v.Revisao;
    compilacao = v.Compilacao;
}

// ---------------------------------------------------------------------------------------------
// Plane functions

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kGrausPorRad = 180.0 / kPi;
} // namespace

// Direction from point 1 to point 2, counterclockwise from the x axis, from 0 to below a full
// turn. Differences under 0.001 count as none, so coincident points give 0, the same as a
// direction to the right.
double AnguloDirecao2D(double x1, double y1, double x2, double y2) {
    const bool mesmoX = IguaisDouble(x1, x2);
    const bool mesmoY = IguaisDouble(y1, y2);
    if (mesmoX && mesmoY) return 0;
    if (mesmoY) return x1 < x2 ? 0.0 : kPi;
    if (mesmoX) return y2 > y1 ? kPi / 2 : 3 * kPi / 2;
    const double s = std::atan((y2 - y1) / (x2 - x1));
    if (x2 > x1 && y2 > y1) return s;
    // The arctangent only covers a half turn, so the quadrant is restored from the signs. From
    // (0,0) to (-1,1) it gives -45 degrees, and 180 - 45 = 135.
    if (x2 < x1 && y2 > y1) return kPi - std::fabs(s);
    if (x2 < x1 && y2 < y1) return s + kPi;
    return 2 * kPi - std::fabs(s);
}

double AnguloEntreDirecoes2D(double xa, double ya, double xv, double yv, double xb, double yb) {
    const double d = std::fabs(AnguloDirecao2D(xv, yv, xa, ya) - AnguloDirecao2D(xv, yv, xb, yb));
    // Takes the shorter way round: directions at 350 and 10 degrees differ by 340, so the result
    // is 20.
    return d <= kPi ? d : 2 * kPi - d;
}

bool SegmentosParalelos(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                        double y4) {
    double a1 = AnguloDirecao2D(x1, y1, x2, y2) * kGrausPorRad;
    double a2 = AnguloDirecao2D(x3, y3, x4, y4) * kGrausPorRad;
    // Folds opposite directions together, 270 onto 90. The limit is 179.5 rather than 180 so that
    // 179.8 becomes -0.2 and still matches 0.1 within the half degree.
    if (a1 >= 179.5) a1 -= 180;
    if (a2 >= 179.5) a2 -= 180;
    return std::fabs(a1 - a2) <= 0.5;
}

bool DirecoesColineares(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                        double y3, double tolGraus) {
    // Moves the second segment so that it starts at point 0, then measures the angle there. Only
    // directions are compared: parallel lines lying apart also pass, and so do opposite senses,
    // through the 180 test.
    const double xm = x0 + (x3 - x2);
    const double ym = y0 + (y3 - y2);
    const double ang = AnguloEntreDirecoes2D(x1, y1, x0, y0, xm, ym) * kGrausPorRad;
    return std::fabs(ang) <= tolGraus || std::fabs(ang - 180) <= tolGraus;
}

bool CalcularIntersecao2D(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                          double y4, double& x, double& y, double tol) {
    // Parallel segments never meet here, overlapping collinear ones included.
    if (SegmentosParalelos(x1, y1, x2, y2, x3, y3, x4, y4)) return false;

    const bool vert1 = DentroDaToleranciaDouble(x1, x2, tol);
    const bool hor1 = DentroDaToleranciaDouble(y1, y2, tol);
    const bool vert2 = DentroDaToleranciaDouble(x3, x4, tol);
    const bool hor2 = DentroDaToleranciaDouble(y3, y4, tol);
    // Slopes of vertical segments are infinite; the cases below never use them.
    const double m1 = (y2 - y1) / (x2 - x1);
    const double c1 = y1 - x1 * m1;
    const double m2 = (y4 - y3) / (x4 - x3);
    const double c2 = y3 - x3 * m2;

    double px, py;
    if (vert1 && hor2) {
        px = x1;
        py = y3;
    } else if (vert2 && hor1) {
        px = x3;
        py = y1;
    } else if (vert1 && y1 != y2 && x3 != x4 && y3 != y4) {
        // The first segment is vertical, so its x goes into the second line. From (0,0) to (4,2)
        // with x1 = 2, m2 is 0.5 and y is 1. The condition excludes y3 == y4, which would make the
        // division by m2 fail.
        py = c2 + m2 * x1;
        px = (py - c2) / m2;
    } else if (vert2 && !vert1 && !hor1 && !hor2) {
        py = c1 + m1 * x3;
        px = (py - c1) / m1;
    } else if (hor2 && !vert2 && !vert1 && !hor1) {
        px = (y3 - c1) / m1;
        py = c1 + m1 * px;
    } else if (hor1 && !vert1 && !vert2 && !hor2) {
        px = (y1 - c2) / m2;
        py = c2 + m2 * px;
    } else {
        if (hor1 || vert1 || vert2 || hor2) return false; // a degenerate segment
        // Equates both lines. For (0,0)-(2,2) and (0,2)-(2,0), m1 = 1, c1 = 0, m2 = -1 and c2 = 2,
        // so x = -2 / -2 = 1 and y = 1.
        px = (c1 - c2) / (m2 - m1);
        py = c2 + m2 * px;
    }
    if (!std::isfinite(px) || !std::isfinite(py)) return false;
    // Written before the range test, so a false result may still leave the crossing of the
    // extended lines here; the earlier exits leave both outputs untouched.
    x = px;
    y = py;

    // Fixed slack at the segment ends, independent of `tol`, which only decides what counts as
    // vertical or horizontal.
    constexpr double folga = 0.001;
    auto dentro = [](double v, double a, double b) {
        return v >= std::min(a, b) - folga && v <= std::max(a, b) + folga;
    };
    return dentro(px, x1, x2) && dentro(px, x3, x4) && dentro(py, y1, y2) && dentro(py, y3, y4);
}

bool SegmentosSeCruzam(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4) {
    double x, y;
    return CalcularIntersecao2D(x1, y1, x2, y2, x3, y3, x4, y4, x, y, 0.001);
}

bool IntersecaoSegmentos2DPonto(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                double y4, double& x, double& y) {
    return CalcularIntersecao2D(x1, y1, x2, y2, x3, y3, x4, y4, x, y, 0.001);
}

S_VetorRotacionado2D RotacionarVetor2D(double x0, double y0, double x1, double y1, double angulo,
                                       double tol) {
    // DeltaX and DeltaY return the offset before the turn.
    S_VetorRotacionado2D r{};
    r.DeltaX = x1 - x0;
    r.DeltaY = y1 - y0;
    const double c = std::cos(angulo);
    const double s = std::sin(angulo);
    double rx = c * r.DeltaX - s * r.DeltaY;
    double ry = s * r.DeltaX + c * r.DeltaY;
    auto zerar = [tol](double& v) {
        if (std::fabs(v) <= tol) v = 0;
    };
    // Clears rounding residue: turning (1,0) by a quarter turn gives x near 6e-17, which becomes
    // 0. The start is a by-value copy, and the offset was taken before this, so snapping the start
    // does not alter the vector.
    zerar(x0);
    zerar(y0);
    zerar(rx);
    zerar(ry);
    r.FimX = x0 + rx;
    r.FimY = y0 + ry;
    // A start coordinate within tol of the turned offset's component takes that component;
    // the end point keeps the start as it was.
    r.InicioX = std::fabs(x0 - rx) <= tol ? rx : x0;
    r.InicioY = std::fabs(y0 - ry) <= tol ? ry : y0;
    return r;
}
