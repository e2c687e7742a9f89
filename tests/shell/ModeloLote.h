#pragma once
// Models in metres and kilonewtons built for the batch runs: bars, loads, the combination and its
// second-order copy, the project saved; and what a run leaves of its displacements and end
// forces, kept as the run writes them.
#include "ProgramaTeste.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "C_Carga.h"
#include "C_Gfx3D.h"
#include "C_Modelo.h"

struct ModeloLote {
    ModeloLote() : v(0, 0, -256, nullptr), m(*v.Modelo) {
        UnidadeComprimentoAtual = 0; // m
        UnidadeForcaAtual = 257;     // kN
    }
    ~ModeloLote() {
        UnidadeComprimentoAtual = comprimento;
        UnidadeForcaAtual = forca;
    }
    // A truss bar (A = 10 cm² unless changed).
    CLinha* Barra(double x1, double y1, double z1, double x2, double y2, double z2) {
        CListaLinhas& barras = m.Geometria.Barras;
        CLinha* b = barras.Barra(barras.AdicionarBarraCoordenadas(
            static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(z1), static_cast<float>(x2),
            static_cast<float>(y2), static_cast<float>(z2)));
        b->Tipo = 3;
        b->ModuloElasticidade = 2.05e8f; // kN/m²
        b->ModuloCisalhamento = 7.9e7f;
        b->Dimensionamento->Area = 1e-3f; // m²
        return b;
    }
    // A frame bar of a W 200 (strong axis about local y).
    CLinha* W200(double x1, double y1, double z1, double x2, double y2, double z2) {
        CLinha* b = Barra(x1, y1, z1, x2, y2, z2);
        b->Tipo = 4;
        S_DadosDimensionamento& s = *b->Dimensionamento;
        s.Area = 3.42e-3f, s.Iy = 2.611e-5f, s.Iz = 3.3e-6f, s.Ix = 7.65e-8f;
        return b;
    }
    void Carga(CPonto* no, double fx, double fy, double fz) { Concentrada(no, {fx, fy, fz}, {}); }
    void Momento(CPonto* no, double mx, double my, double mz) { Concentrada(no, {}, {mx, my, mz}); }
    void Concentrada(CPonto* no, const std::array<double, 3>& f, const std::array<double, 3>& mo) {
        auto* c = new CCConcentrada(no);
        for (int i = 0; i < 3; ++i) {
            c->F[i] = static_cast<float>(f[i]);
            c->M[i] = static_cast<float>(mo[i]);
        }
        c->Estado = 0;
        m.Carregamentos.Concentradas.Add(c);
    }
    // A plane Warren truss of truss bars, six 2 m panels 1.5 m deep, `ponto(s, h)` placing the
    // point s along it and h up its plane (each coordinate rounded to the millimetre): the bottom
    // chord's nodes (7, then the top chord's 6), the top chord's, then the diagonals.
    struct Banzos {
        std::vector<CPonto*> baixo, cima;
    };
    template <class Ponto> Banzos Warren(const Ponto& ponto) {
        const auto barra = [&](double s1, double h1, double s2, double h2) {
            const std::array<double, 3> a = ponto(s1, h1), b = ponto(s2, h2);
            const auto mm = [](double v) { return std::round(v * 1000) / 1000; };
            return Barra(mm(a[0]), mm(a[1]), mm(a[2]), mm(b[0]), mm(b[1]), mm(b[2]));
        };
        Banzos w;
        for (int k = 0; k < 6; ++k) {
            CLinha* b = barra(2 * k, 0, 2 * k + 2, 0);
            if (k == 0) w.baixo.push_back(b->NoInicial);
            w.baixo.push_back(b->NoFinal);
        }
        for (int k = 0; k < 5; ++k) {
            CLinha* b = barra(2 * k + 1, 1.5, 2 * k + 3, 1.5);
            if (k == 0) w.cima.push_back(b->NoInicial);
            w.cima.push_back(b->NoFinal);
        }
        for (int k = 0; k < 6; ++k) {
            barra(2 * k, 0, 2 * k + 1, 1.5);
            barra(2 * k + 1, 1.5, 2 * k + 2, 0);
        }
        return w;
    }
    int Numero(const CPonto* no) const { return m.Geometria.Nos.IndexOf(no) + 1; }
    // The combination C1 of state 0 at full value; with `segundaOrdem` its copy C1_NL too.
    void Salvar(const std::string& caminho, bool segundaOrdem = false) {
        S_Combinacao* k = m.AdicionarCombinacao("C1");
        k->Ativo[0] = true;
        k->Gama[0] = k->Psi0[0] = k->Psi12[0] = 1;
        if (segundaOrdem) {
            k->SegundaOrdem = true;
            m.Opcoes.AnaliseSegundaOrdem = 1;
        }
        ASSERT_TRUE(v.SalvarNativo(caminho));
    }
    // The model as the program reads it: the project read back into a view of its own (the file
    // keeps coordinates to a tenth of a millimetre).
    std::unique_ptr<CGfx3D> Relido(const std::string& caminho) {
        auto r = std::make_unique<CGfx3D>(0, 0, -256, nullptr);
        EXPECT_TRUE(r->LerNativo(caminho, true)) << caminho;
        return r;
    }
    std::int16_t comprimento = UnidadeComprimentoAtual, forca = UnidadeForcaAtual;
    CGfx3D v;
    CModelo& m;
};

// The values of a result file kept by a run (single precision after `cabecalho` bytes); empty
// when the run did not write it.
inline std::vector<double> ValoresGuardados(const GuardaArquivos& guarda, const std::string& nome,
                                            std::size_t cabecalho) {
    std::string s;
    if (!plat::LerArquivoInteiro(guarda.Caminho(nome), s) || s.size() < cabecalho) return {};
    std::vector<float> v((s.size() - cabecalho) / 4);
    std::memcpy(v.data(), s.data() + cabecalho, v.size() * 4);
    return {v.begin(), v.end()};
}
