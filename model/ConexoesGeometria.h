#pragma once
// Small geometry of the connection code: bar directions, the direction away from a node and
// the angle between two directions, the bar's profile name and steel values.
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "C_Entidade.h"
#include "C_Math.h"

using Vetor3 = std::array<double, 3>;

// End point minus start point.
inline Vetor3 Direcao(const CLinha& b) {
    if (!b.NoInicial || !b.NoFinal) return {0, 0, 0};
    return {double(b.NoFinal->X) - b.NoInicial->X, double(b.NoFinal->Y) - b.NoInicial->Y,
            double(b.NoFinal->Z) - b.NoInicial->Z};
}
// Pointing away from the node: start to end when the bar starts there, else end to start.
inline Vetor3 DirecaoDe(const CLinha& b, const CPonto* no) {
    Vetor3 d = Direcao(b);
    if (b.NoInicial != no)
        for (double& c : d)
            c = -c;
    return d;
}
// 0 to pi.
inline double Angulo(const Vetor3& a, const Vetor3& b) {
    return AnguloEntreVetores3D(a[0], a[1], a[2], b[0], b[1], b[2]);
}
inline bool TocaNo(const CLinha& b, const CPonto* no) {
    return no && (b.NoInicial == no || b.NoFinal == no);
}
inline std::string_view NomePerfil(const CLinha& b) {
    const char* p = b.Dimensionamento->Perfil;
    return {p, strnlen(p, sizeof b.Dimensionamento->Perfil)};
}
inline std::string_view NomeAco(const CLinha& b) {
    const char* p = b.Dimensionamento->Aco;
    return {p, strnlen(p, sizeof b.Dimensionamento->Aco)};
}
// A fixed text field up to its first zero byte.
inline std::string TextoCampo(const char* campo, std::size_t tamanho) {
    return std::string(campo, strnlen(campo, tamanho));
}
