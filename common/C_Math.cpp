/*
 * Composes transform matrices, with one set of template bodies serving a float and a long double
 * matrix. The elementary builders fill a 4×4 identity and multiply it in on the left, so the order
 * of calls is the order in which a point meets them. The view operations build on the same pieces
 * and remember the scale beside the entries, so that it can be divided out later. Points then go
 * forward through the matrix, or are solved back from the screen onto a coordinate plane.
 */
#include "C_Math.h"

#include <cmath>
#include <numbers>

// A negative size becomes 0: (-1, 4) gives a 0 × 4 matrix with no entries. The row count is
// widened first, so the product is not computed in int.
template <class T, class D>
CMatrizBase<T, D>::CMatrizBase(int linhas, int colunas)
    : linhas_(linhas > 0 ? linhas : 0), colunas_(colunas > 0 ? colunas : 0),
      dados_(static_cast<std::size_t>(linhas_) * colunas_, T(0)) {}

template <class T, class D>
CMatrizBase<T, D>::CMatrizBase(const CMatrizBase& outra)
    : linhas_(outra.linhas_), colunas_(outra.colunas_), dados_(outra.dados_) {}

// PreMultiplicar relies on the scale and offsets staying put: a product comes back with scale 1,
// and taking that over would make a view forget the scale held in its entries.
template <class T, class D> CMatrizBase<T, D>& CMatrizBase<T, D>::operator=(const CMatrizBase& outra) {
    linhas_ = outra.linhas_;
    colunas_ = outra.colunas_;
    dados_ = outra.dados_;
    return *this;
}

template <class T, class D> void CMatrizBase<T, D>::Identidade() {
    if (linhas_ == 0 || linhas_ != colunas_) return;
    for (int i = 0; i < linhas_; ++i)
        for (int j = 0; j < colunas_; ++j)
            (*this)[i][j] = i == j ? T(1) : T(0);
}

template <class T, class D> D CMatrizBase<T, D>::Multiplicar(const D& a, const D& b) {
    // PreMultiplicar passes its 4×4 factor as a, so a matrix that does not have four rows keeps
    // its entries unchanged.
    if (a.colunas_ != b.linhas_) return D(b);
    D r(a.linhas_, b.colunas_);
    for (int i = 0; i < a.linhas_; ++i)
        for (int j = 0; j < b.colunas_; ++j) {
            T soma = 0;
            for (int k = 0; k < a.colunas_; ++k)
                soma += a[i][k] * b[k][j];
            r[i][j] = soma;
        }
    return r;
}

template <class T, class D> D CMatrizBase<T, D>::Matriz4() {
    D t(4, 4);
    t.Identidade();
    return t;
}

template <class T, class D> void CMatrizBase<T, D>::PreMultiplicar(const D& fator) {
    Eu() = Multiplicar(fator, Eu());
}

// Sines and cosines are taken in double precision whatever the entry type.
template <class T, class D> void CMatrizBase<T, D>::RotacionarX(T angulo) {
    const double a = static_cast<double>(angulo);
    D t = Matriz4();
    t[1][1] = T(std::cos(a));
    t[1][2] = T(-std::sin(a));
    t[2][1] = T(std::sin(a));
    t[2][2] = T(std::cos(a));
    PreMultiplicar(t);
}

template <class T, class D> void CMatrizBase<T, D>::RotacionarY(T angulo) {
    const double a = static_cast<double>(angulo);
    D t = Matriz4();
    t[0][0] = T(std::cos(a));
    t[0][2] = T(std::sin(a));
    t[2][0] = T(-std::sin(a));
    t[2][2] = T(std::cos(a));
    PreMultiplicar(t);
}

template <class T, class D> void CMatrizBase<T, D>::RotacionarZ(T angulo) {
    const double a = static_cast<double>(angulo);
    D t = Matriz4();
    t[0][0] = T(std::cos(a));
    t[0][1] = T(-std::sin(a));
    t[1][0] = T(std::sin(a));
    t[1][1] = T(std::cos(a));
    PreMultiplicar(t);
}

template <class T, class D> void CMatrizBase<T, D>::Escalar(T sx, T sy, T sz) {
    D t = Matriz4();
    t[0][0] = sx;
    t[1][1] = sy;
    t[2][2] = sz;
    PreMultiplicar(t);
}

template <class T, class D> void CMatrizBase<T, D>::Transladar(T tx, T ty, T tz) {
    D t = Matriz4();
    t[0][3] = tx;
    t[1][3] = ty;
    t[2][3] = tz;
    PreMultiplicar(t);
}

// The member bodies live in this source file, so each entry type used elsewhere needs its own
// instantiation here.
template class CMatrizBase<float, CMath>;
template class CMatrizBase<long double, CMathPf>;

// ---------------------------------------------------------------------------------------------

namespace {

constexpr float kMeioPi = static_cast<float>(std::numbers::pi / 2);

// The rotation that brings a general direction (x, y, z) onto +z (y and z not both 0),
// or its inverse, the transposed rotation.
CMath RotacaoAlinhamento(float x, float y, float z, bool transposta) {
    // d is the length within the yz plane and divides below, hence the condition on y and z. Row 2
    // is the unit direction and the other rows are perpendicular to it: (3, 0, 4) has d = 4 and l
    // = 5, the rows are (0.8, 0, -0.6), (0, 1, 0) and (0.6, 0, 0.8), and the vector becomes (0, 0,
    // 5).
    const float d = std::sqrt(y * y + z * z);
    const float l = std::sqrt(d * d + x * x);
    const float r[3][3] = {
        {d / l, -x * y / (d * l), -x * z / (d * l)}, {0, z / d, -y / d}, {x / l, y / l, z / l}};
    CMath t(4, 4);
    t.Identidade();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            t[i][j] = transposta ? r[j][i] : r[i][j];
    return t;
}

} // namespace

void CMath::AlinharComVetor(const float* v) {
    if (!v) return;
    const float x = v[0], y = v[1], z = v[2];
    if (x == 0 && y == 0) return;
    // Along x the general rotation would divide by d = 0, so a quarter turn about y replaces it:
    // (1, 0, 0) turned by -π/2 gets z = -sin(-π/2) = 1.
    if (y == 0 && z == 0)
        RotacionarY(x >= 0 ? -kMeioPi : kMeioPi);
    else if (x == 0 && z == 0)
        RotacionarX(kMeioPi);
    else
        PreMultiplicar(RotacaoAlinhamento(x, y, z, false));
}

void CMath::DesalinharDeVetor(const float* v) {
    if (!v) return;
    const float x = v[0], y = v[1], z = v[2];
    if (x == 0 && y == 0) return;
    // The cases must stay in step with AlinharComVetor, each turn reversed, or the two calls no
    // longer cancel for the same v.
    if (y == 0 && z == 0)
        RotacionarY(x >= 0 ? kMeioPi : -kMeioPi);
    else if (x == 0 && z == 0)
        RotacionarX(-kMeioPi);
    else
        PreMultiplicar(RotacaoAlinhamento(x, y, z, true));
}

void CMath::DefinirVista(float escala, float anguloX, float anguloY, float anguloZ) {
    if (linhas_ != 4 || colunas_ != 4) return;
    const double a = anguloX, b = anguloY, c = anguloZ;
    // In the product mb × ma × mc a point is turned about z first, then x, then y together with
    // the reversal.
    CMath ma = Matriz4(), mb = Matriz4(), mc = Matriz4();
    ma[1][1] = float(std::cos(a));
    ma[1][2] = float(-std::sin(a));
    ma[2][1] = float(std::sin(a));
    ma[2][2] = float(std::cos(a));
    // The screen's y grows downwards: the y axis is reversed.
    mb[0][0] = float(std::cos(b));
    mb[0][2] = float(std::sin(b));
    mb[2][0] = float(-std::sin(b));
    mb[2][2] = float(std::cos(b));
    mb[1][1] = -1;
    mc[0][0] = float(std::cos(c));
    mc[0][1] = float(-std::sin(c));
    mc[1][0] = float(std::sin(c));
    mc[1][1] = float(std::cos(c));
    *this = Multiplicar(Multiplicar(mb, ma), mc);
    (*this)[3][3] = 1;
    for (float& e : dados_)
        e *= escala;
    // Assigning the product left the old scale in place, so it is recorded here for DefinirEscala
    // to divide out.
    escala_ = escala;
    offsetX_ = offsetY_ = offsetZ_ = 0;
}

void CMath::DefinirEscala(float escala) {
    CMath t = Matriz4();
    // The old scale is divided out before the new one goes in, so escala_ must not be 0. Going
    // from 2 to 6, an entry 2 becomes 1 and then 6. Column 3 is scaled too, so the translation
    // grows with the view.
    t[0][0] = t[1][1] = t[2][2] = 1 / escala_;
    PreMultiplicar(t);
    t[0][0] = t[1][1] = t[2][2] = escala;
    PreMultiplicar(t);
    escala_ = escala;
}

void CMath::TransformarPonto(const CMath& m, float x, float y, float z, float& xo, float& yo, float& zo) {
    if (m.Linhas() < 3 || m.Colunas() < 4) {
        xo = x;
        yo = y;
        zo = z;
        return;
    }
    xo = m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3];
    yo = m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3];
    zo = m[2][0] * x + m[2][1] * y + m[2][2] * z + m[2][3];
}

bool CMath::DesprojetarNoPlano(CMath& m, float px, float py, float sx, float sy, float& x, float& y, float& z,
                               int tipoPlano) {
    // The offsets are written first so that each early return leaves them as the result.
    x = m.offsetX_;
    y = m.offsetY_;
    z = m.offsetZ_;
    if (m.Linhas() < 2 || m.Colunas() < 4) return false;
    const double r1 = double(sx) - px - m[0][3];
    const double r2 = double(sy) - py - m[1][3];
    // Columns of the two unknowns: type 1 solves x and z, type 2 y and z, others x and y.
    int ca = 0, cb = 1;
    if (tipoPlano == 1) {
        // Seen from the front the xz plane is edge-on; a small entry keeps it solvable.
        if (std::fabs(m[1][2]) < 0.000001f) m[1][2] = 0.001f;
        ca = 0;
        cb = 2;
    } else if (tipoPlano == 2) {
        ca = 1;
        cb = 2;
    }
    const double a11 = m[0][ca], a12 = m[0][cb], a21 = m[1][ca], a22 = m[1][cb];
    // Cramer's rule for the two unknowns. With entries 2 and -2 on the diagonal, r1 = 40 and r2 =
    // 10, det is -4, u = -80 / -4 = 20 and w = 20 / -4 = -5.
    const double det = a11 * a22 - a12 * a21;
    if (det == 0) return false;
    const double u = (r1 * a22 - a12 * r2) / det;
    const double w = (a11 * r2 - a21 * r1) / det;
    if (!std::isfinite(u) || !std::isfinite(w)) return false;
    float* alvos[3] = {&x, &y, &z};
    *alvos[ca] += float(u);
    *alvos[cb] += float(w);
    // The fixed coordinate is 0.
    const int fixa = 3 - ca - cb;
    *alvos[fixa] = 0;
    return true;
}

double CMath::AnguloEntreVetores3D(double ax, double ay, double az, double bx, double by, double bz) const {
    // The leading :: is needed: without it the member would call itself without end.
    return ::AnguloEntreVetores3D(ax, ay, az, bx, by, bz);
}
