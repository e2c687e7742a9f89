#pragma once
// Units of measure and numeric helpers shared by the editor and the analysis library, so that
// both sides of the plug-in interface name and convert units the same way. No widgets here:
// the helpers that touch controls live in U_unidadesControles.h.
#include <cstdint>
#include <string>
#include <string_view>

// Unit codes (16-bit). Lengths are below 256, forces and stresses from 256 on; any other code
// has no name and means "no unit" (callers pass 255 for no length and 511 for no force).
enum : std::int16_t {
    UNID_M = 0,
    UNID_CM = 1,
    UNID_MM = 2,
    UNID_SEM_COMPRIMENTO = 255,
    UNID_KGF = 256,
    UNID_KN = 257,
    UNID_TF = 258,
    UNID_MPA = 259,
    UNID_N = 260,
    UNID_SEM_FORCA = 511,
};

// The model's current units, process-wide (each deliverable holds its own copy).
extern std::int16_t UnidadeComprimentoAtual; // 1 (cm) at start
extern std::int16_t UnidadeForcaAtual;       // 256 (kgf) at start

// "m", "cm", "mm", "kgf", "kN", "tf", "MPa", "N"; empty for any other code.
std::string UnidadeParaTexto(std::int16_t codigo);

// Converts a value from (force, length) to (force, length), units given by name. Names are
// read without regard to case; empty names leave that kind of unit out. A length name may
// carry a power ("cm2", "m²", "mm4"); a length name that starts with '.' means force times
// length (a moment). 1 tf = 10 kN = 1000 kgf exactly.
long double ConverterUnidades(std::string_view forcaDe, std::string_view comprimentoDe,
                              std::string_view forcaPara, std::string_view comprimentoPara,
                              long double valor);
// The same without the rule for the unit "N".
long double ConverterUnidadesSemN(std::string_view forcaDe, std::string_view comprimentoDe,
                                  std::string_view forcaPara, std::string_view comprimentoPara,
                                  long double valor);
// The same with unit codes: the form used across the system.
long double ConverterUnidadesCod(std::int16_t forcaDe, std::int16_t comprimentoDe, std::int16_t forcaPara,
                                 std::int16_t comprimentoPara, long double valor);
long double ConverterUnidadesShort(short forcaDe, short comprimentoDe, short forcaPara, short comprimentoPara,
                                   long double valor);
long double ConverterUnidadesInt(int forcaDe, int comprimentoDe, int forcaPara, int comprimentoPara,
                                 long double valor);
// Force per length squared: both length names get "2" appended.
long double ConverterUnidadesArea(std::int16_t forcaDe, std::int16_t comprimentoDe, std::int16_t forcaPara,
                                  std::int16_t comprimentoPara, long double valor);

// TextoParaNumero, TextoParaFloat and FiltrarTeclaNumerica: the reading of typed numbers.
#include "NumeroDigitado.h"

// Picture formatting; an empty format means "0.0#"; 0 gives "0" and magnitudes below 1e-5 are
// written in scientific notation.
std::string FormatarNumero(float valor, std::string_view formato = "0.0#");

// Tolerant comparisons.
bool DentroDaTolerancia(float a, float b, float tol);          // a-|tol| <= b <= a+|tol|, single precision
bool Iguais(double a, double b);                               // as floats, within 0.001
bool IguaisDouble(double a, double b);                         // equal, or |a-b| < 0.001
bool DentroDaToleranciaDouble(double x, double y, double tol); // x-|tol| <= y <= x+|tol|

// A list is emptied through its own clear operation; the items are not freed.
template <class Lista> void LimparLista(Lista* lista) {
    if (!lista) return;
    if constexpr (requires { lista->Clear(); })
        lista->Clear();
    else
        lista->clear();
}

// Version numbers of one of our files; all four 0 when it has none.
void LerVersaoArquivo(std::string_view caminho, int& maior, int& menor, int& revisao, int& compilacao);

// Plane (2D) directions and segments.
double AnguloDirecao2D(double x1, double y1, double x2, double y2);                             // 0..2π
double AnguloEntreDirecoes2D(double xa, double ya, double xv, double yv, double xb, double yb); // 0..π
bool SegmentosParalelos(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                        double y4);
bool DirecoesColineares(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                        double y3, double tolGraus);
bool CalcularIntersecao2D(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                          double y4, double& x, double& y, double tol);
bool SegmentosSeCruzam(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4);
bool IntersecaoSegmentos2DPonto(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                double y4, double& x, double& y);

// A segment turned about its start point.
struct S_VetorRotacionado2D {
    double InicioX, InicioY; // start
    double FimX, FimY;       // end: start plus the turned offset
    double DeltaX, DeltaY;   // the offset before turning
};
S_VetorRotacionado2D RotacionarVetor2D(double x0, double y0, double x1, double y1, double angulo, double tol);
