#pragma once
// Where a move, copy, scale, rotation or mirror puts a point once the model stores it. The
// operations and the checks that refuse a result before the undo step both take a node's
// image from here: near a huge base point two ways of computing it round differently, and a
// check that computed its own would pass bars the operation then collapses.
#include <array>
#include <cmath>

class STransformacao {
public:
    // The identity.
    STransformacao() = default;

    static STransformacao Translacao(double dx, double dy, double dz) {
        STransformacao t;
        t.m_[0][3] = dx;
        t.m_[1][3] = dy;
        t.m_[2][3] = dz;
        return t;
    }
    // Scaling by the factor about the base point.
    static STransformacao Escala(const float base[3], double fator) {
        STransformacao t;
        for (int i = 0; i < 3; ++i) {
            t.m_[i][i] = fator;
            t.m_[i][3] = static_cast<long double>(base[i]) * (1.0L - fator);
        }
        return t;
    }
    // The first three rows of a 4 x 4 matrix that acts on columns (x, y, z, 1).
    template <class Matriz> static STransformacao DeMatriz(const Matriz& m) {
        STransformacao t;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j)
                t.m_[i][j] = static_cast<long double>(m(i, j));
        return t;
    }

    // The stored image of the point; a coordinate past the float range comes out infinite.
    std::array<float, 3> Imagem(float x, float y, float z) const {
        std::array<float, 3> r{};
        for (int i = 0; i < 3; ++i) {
            // A zero coefficient adds nothing, also for a point at infinity.
            long double s = m_[i][3];
            if (m_[i][0] != 0) s += m_[i][0] * x;
            if (m_[i][1] != 0) s += m_[i][1] * y;
            if (m_[i][2] != 0) s += m_[i][2] * z;
            r[static_cast<std::size_t>(i)] = static_cast<float>(s);
        }
        return r;
    }

private:
    long double m_[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
};
