#pragma once
// Small dense matrices for the view's 4×4 transforms and the bar list's copy, mirror, rotate
// and scale operations, and the free geometry helpers (directions, angles, planes, segment
// intersections).
//
// Convention: a point is a column vector; transforming (x, y, z) gives row i times
// (x, y, z, 1) for i = 0, 1, 2, so the translation sits in column 3. Every builder
// pre-multiplies (M becomes T × M): the transform composed last is applied last.
#include <array>
#include <optional>
#include <vector>

// Storage and the operations shared by the single and the extended precision matrix.
template <class T, class Derivada> class CMatrizBase {
public:
    CMatrizBase() = default;
    CMatrizBase(int linhas, int colunas);
    // A copy takes size and entries; its scale is 1 and its offsets 0.
    CMatrizBase(const CMatrizBase& outra);
    // Assignment takes size and entries; the matrix keeps its own offsets and scale.
    CMatrizBase& operator=(const CMatrizBase& outra);

    int Linhas() const { return linhas_; }
    int Colunas() const { return colunas_; }
    T* operator[](int linha) { return dados_.data() + static_cast<std::size_t>(linha) * colunas_; }
    const T* operator[](int linha) const {
        return dados_.data() + static_cast<std::size_t>(linha) * colunas_;
    }
    T& operator()(int linha, int coluna) { return (*this)[linha][coluna]; }
    T operator()(int linha, int coluna) const { return (*this)[linha][coluna]; }

    // The scale built into a view matrix and the point that back-projection adds back.
    T Escala() const { return escala_; }
    T OffsetX() const { return offsetX_; }
    T OffsetY() const { return offsetY_; }
    T OffsetZ() const { return offsetZ_; }

    // Identity; nothing for an empty or non-square matrix.
    void Identidade();
    // A × B with scale 1; a copy of B when A's column count differs from B's row count.
    static Derivada Multiplicar(const Derivada& a, const Derivada& b);

    void RotacionarX(T angulo);
    void RotacionarY(T angulo);
    void RotacionarZ(T angulo);
    void Escalar(T sx, T sy, T sz);
    void Transladar(T tx, T ty, T tz);

protected:
    static Derivada Matriz4(); // a 4×4 identity, the factor every builder fills
    void PreMultiplicar(const Derivada& fator);
    Derivada& Eu() { return static_cast<Derivada&>(*this); }

    int linhas_ = 0;
    int colunas_ = 0;
    std::vector<T> dados_;
    T offsetX_ = 0, offsetY_ = 0, offsetZ_ = 0;
    T escala_ = 1;
};

// Single precision matrix; as a 4×4 it is the view matrix.
class CMath : public CMatrizBase<float, CMath> {
public:
    using CMatrizBase::CMatrizBase;
    CMath() = default;

    // The view's orbit uses these; they are the rotations above.
    void GirarX(float angulo) { RotacionarX(angulo); }
    void GirarY(float angulo) { RotacionarY(angulo); }
    void GirarZ(float angulo) { RotacionarZ(angulo); }
    // Rotation that brings direction v (three floats) onto +z, and its inverse; nothing for null.
    void AlinharComVetor(const float* v);
    void DesalinharDeVetor(const float* v);

    // View matrix of scale s and angles about x, y and z (the y axis reversed); 4×4 only.
    void DefinirVista(float escala, float anguloX, float anguloY, float anguloZ);
    // Replaces the scale built into rows 0 to 2.
    void DefinirEscala(float escala);

    static void TransformarPonto(const CMath& m, float x, float y, float z, float& xo, float& yo, float& zo);
    // The point on a coordinate plane (1: y = 0, 2: x = 0, other: z = 0) that projects to the
    // screen point; false, with the offsets as the result, when the plane is seen edge-on.
    static bool DesprojetarNoPlano(CMath& m, float px, float py, float sx, float sy, float& x, float& y,
                                   float& z, int tipoPlano);

    // The free AnguloEntreVetores3D, for callers that hold a matrix as its context.
    double AnguloEntreVetores3D(double ax, double ay, double az, double bx, double by, double bz) const;
};

// Extended precision matrix (the bar list's plane mirror).
class CMathPf : public CMatrizBase<long double, CMathPf> {
public:
    using CMatrizBase::CMatrizBase;
    CMathPf() = default;
};

// A plane through three points; the normal is (p0 − p1) × (p0 − p2), not normalised.
struct S_Plano {
    double P0[3];
    double P1[3];
    double P2[3];
    double Normal[3];
};

void RotacionarPonto2D(float& x, float& y, float angulo);
void RotacionarPontoEmTorno(float& x, float& y, float cx, float cy, float angulo);
// Divides by the length when it is at least 1e-10.
void NormalizarVetor(float* v);
void ProdutoVetorial(const float* a, const float* b, float* c);
// pontos: three points (nine floats); n = (p1 − p0) × (p2 − p0).
void NormalPor3Pontos(const float* pontos, float* n);
// Direction angle 0..2π of (x2 − x1, y2 − y1); 0 for a zero length.
float AnguloVetor2D(float x1, float y1, float x2, float y2);
long double AnguloVetor2DPf(long double x1, long double y1, long double x2, long double y2);
// Angle 0..2π at (x0, y0) from direction 1 to direction 2, measured clockwise (from +x towards
// −y); 0 when either direction has zero length.
float AnguloEntreVetores2D(float x0, float y0, float x1, float y1, float x2, float y2);
// acos that forgives arguments just past ±1 (normalised dot products).
float ArcoCossenoSeguro(float c);
// Angle 0..π between two space vectors; near-parallel vectors give exactly 0 or π.
double AnguloEntreVetores3D(double ax, double ay, double az, double bx, double by, double bz);
float InterpolarLinear(float xa, float xb, float ya, float yb, float x);
void CalcularNormalPlano(S_Plano& plano);
// The plane of the first of the four triples whose normal is longer than tol and that holds
// the fourth point within tol; none when no triple does.
std::optional<S_Plano> PlanoPor4Pontos(double tol, double x1, double y1, double z1, double x2, double y2,
                                       double z2, double x3, double y3, double z3, double x4, double y4,
                                       double z4);
double DistanciaPontoPlano(const S_Plano& plano, double x, double y, double z);
// Crossing of the lines AB and CD: −1 parallel (no point written), else 2·(on CD) + (on AB).
int ClassificarIntersecao2D(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                            double dy, double& x, double& y);
// True, with the crossing point, when the two plane segments cross.
bool IntersecaoSegmentos2D(double& x, double& y, double x1, double y1, double x2, double y2, double x3,
                           double y3, double x4, double y4);
// Crossing of two space segments (x, y, z), or none. With `recortar` the crossing must lie
// within both segments.
std::optional<std::array<double, 3>> IntersecaoSegmentos3DTol(double x1, double y1, double z1, double x2,
                                                              double y2, double z2, double x3, double y3,
                                                              double z3, double x4, double y4, double z4,
                                                              bool recortar, double tol);
std::optional<std::array<double, 3>> IntersecaoSegmentos3D(double x1, double y1, double z1, double x2,
                                                           double y2, double z2, double x3, double y3,
                                                           double z3, double x4, double y4, double z4,
                                                           bool recortar);
